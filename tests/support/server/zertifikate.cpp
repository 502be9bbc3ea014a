/*
 * Creates throwaway certificates in their own folder by running the openssl command once per
 * certificate against one written configuration, whose sections set each kind's extensions. Each
 * result is then read back with libcrypto to compute its SHA-256 fingerprint. The CA is made first
 * because the server and other-name certificates are signed with its files. Art maps the enum to
 * the stored certificates. The folder is removed by the destructor or, when construction fails, by
 * the constructor itself.
 */
#include "tests/support/server/zertifikate.h"

#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include <memory>
#include <random>
#include <stdexcept>

namespace tf::testserver {

namespace {

// One openssl configuration for all certificates; each kind has its extension section.
const char* const kKonfiguration = R"([req]
distinguished_name = dn
prompt = no
[dn]
CN = unused
[ca]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[server]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1,DNS:localhost
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[selbst]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1,DNS:localhost
subjectKeyIdentifier = hash
[anders]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = DNS:anderer-name.invalid
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
)";

// Uses the standard base64 alphabet without '=' padding: each 3 bytes become 4 characters, and a
// trailing 1 or 2 bytes become 2 or 3. A 32-byte SHA-256 digest gives ten full groups (40
// characters) plus two bytes left at i = 30, so 43 characters in all.
std::string Base64OhneFuellung(const std::string& bytes) {
    static const char zeichen[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string t;
    std::size_t i = 0;
    // The condition i + 2 < size keeps a full group of three in range; whatever is left (0, 1 or 2
    // bytes) goes to the branches below.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        t += {zeichen[(n >> 18) & 63], zeichen[(n >> 12) & 63], zeichen[(n >> 6) & 63],
              zeichen[n & 63]};
    }
    // Missing low bytes count as zeros, and only the characters that carry real bits are emitted.
    if (i + 1 == bytes.size()) {
        const unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        t += {zeichen[(n >> 18) & 63], zeichen[(n >> 12) & 63]};
    } else if (i + 2 == bytes.size()) {
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8);
        t += {zeichen[(n >> 18) & 63], zeichen[(n >> 12) & 63], zeichen[(n >> 6) & 63]};
    }
    return t;
}

// The common openssl arguments of a new key: P-256, not encrypted.
std::vector<std::string> NeuerSchluessel(const fs::path& schluessel) {
    return {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
            "-keyout",  schluessel.string()};
}

} // namespace

std::string ZertifikatsFingerabdruck(const fs::path& pem) {
    // Each step depends on the one before: a file that cannot be opened leaves the certificate
    // null, which sets laenge to -1 and leads to the exception. The unique_ptrs free whatever was
    // made in either case.
    std::unique_ptr<BIO, decltype(&BIO_free)> ein(BIO_new_file(pem.c_str(), "r"), &BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> zertifikat(
        ein ? PEM_read_bio_X509(ein.get(), nullptr, nullptr, nullptr) : nullptr, &X509_free);
    unsigned char* der = nullptr;
    // With der null, i2d_X509 allocates the DER buffer itself, which is why the buffer is released
    // with OPENSSL_free after hashing.
    const int laenge = zertifikat ? i2d_X509(zertifikat.get(), &der) : -1;
    if (laenge <= 0)
        throw std::runtime_error("Zertifikat unlesbar: " + pem.string());
    unsigned char abdruck[SHA256_DIGEST_LENGTH];
    SHA256(der, static_cast<std::size_t>(laenge), abdruck);
    OPENSSL_free(der);
    return "SHA256:" + Base64OhneFuellung(std::string(reinterpret_cast<char*>(abdruck), sizeof abdruck));
}

Testzertifikate::Testzertifikate() : ordner_(NeuerOrdner("zertifikate")) {
    try {
        const fs::path konfiguration = ordner_ / "openssl.cnf";
        Schreiben(konfiguration, kKonfiguration, fs::perms::owner_read | fs::perms::owner_write);
        // Fixes every kind's file names before any file is created, so the issuer's paths are
        // known when the signed certificates are made.
        auto pfade = [&](const std::string& name) {
            return Zertifikat{ordner_ / (name + ".pem"), ordner_ / (name + ".key"), {}};
        };
        ca_ = pfade("ca");
        server_ = pfade("server");
        selbst_ = pfade("selbstsigniert");
        anders_ = pfade("anderer-name");

        // One openssl call per certificate: a new key, and the certificate signed by itself or
        // by the CA.
        auto erzeugen = [&](const Zertifikat& z, const std::string& name,
                            const std::string& abschnitt, const Zertifikat* aussteller) {
            // -days 2 makes the certificate valid for two days; the serial is drawn at random
            // between 1 and 1000000000.
            std::vector<std::string> a{"openssl", "req", "-x509", "-config", konfiguration.string(),
                                       "-extensions", abschnitt, "-subj", "/CN=" + name,
                                       "-days", "2", "-set_serial",
                                       std::to_string(1 + std::random_device{}() % 1000000000),
                                       "-out", z.Datei.string()};
            // With an issuer, openssl signs the new certificate with the issuer's certificate and
            // key instead of the certificate's own key.
            if (aussteller)
                a.insert(a.end(), {"-CA", aussteller->Datei.string(), "-CAkey",
                                   aussteller->Schluessel.string()});
            const auto s = NeuerSchluessel(z.Schluessel);
            a.insert(a.end(), s.begin(), s.end());
            Pflicht({a});
        };
        // The CA must come first: the server and other-name certificates below read its
        // certificate and key files.
        erzeugen(ca_, "Testzertifizierungsstelle", "ca", nullptr);
        erzeugen(server_, "127.0.0.1", "server", &ca_);
        erzeugen(selbst_, "127.0.0.1", "selbst", nullptr);
        erzeugen(anders_, kAndererName, "anders", &ca_);
        // Fingerprints are taken only after all files exist, and they are read from the written
        // PEM files.
        for (Zertifikat* z : {&ca_, &server_, &selbst_, &anders_})
            z->Fingerabdruck = ZertifikatsFingerabdruck(z->Datei);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the folder is removed here
        // before the exception is rethrown.
        OrdnerEntfernen(ordner_);
        throw;
    }
}

Testzertifikate::~Testzertifikate() { OrdnerEntfernen(ordner_); }

const Zertifikat& Testzertifikate::Art(Zertifikatsart art) const {
    switch (art) {
    case Zertifikatsart::Server:
        return server_;
    case Zertifikatsart::Selbstsigniert:
        return selbst_;
    case Zertifikatsart::AndererName:
        return anders_;
    }
    // Reached only for a value outside the enum's three named cases; the server certificate is
    // returned then.
    return server_;
}

} // namespace tf::testserver
