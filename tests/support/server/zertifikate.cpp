#include "tests/support/server/zertifikate.h"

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

std::string Base64OhneFuellung(const std::string& bytes) {
    static const char zeichen[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string t;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        t += {zeichen[(n >> 18) & 63], zeichen[(n >> 12) & 63], zeichen[(n >> 6) & 63],
              zeichen[n & 63]};
    }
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
    // "sha256 Fingerprint=AB:CD:..."
    const std::string ausgabe = Pflicht(
        {{"openssl", "x509", "-in", pem.string(), "-noout", "-fingerprint", "-sha256"}});
    const auto gleich = ausgabe.find('=');
    if (gleich == std::string::npos)
        throw std::runtime_error("openssl: kein Fingerabdruck für " + pem.string());
    std::string bytes;
    for (std::size_t i = gleich + 1; i + 1 < ausgabe.size(); i += 3)
        bytes += static_cast<char>(std::stoi(ausgabe.substr(i, 2), nullptr, 16));
    if (bytes.size() != 32)
        throw std::runtime_error("openssl: Fingerabdruck unlesbar: " + ausgabe);
    return "SHA256:" + Base64OhneFuellung(bytes);
}

Testzertifikate::Testzertifikate() : ordner_(NeuerOrdner("zertifikate")) {
    try {
        const fs::path konfiguration = ordner_ / "openssl.cnf";
        Schreiben(konfiguration, kKonfiguration, fs::perms::owner_read | fs::perms::owner_write);
        auto pfade = [&](const std::string& name) {
            return Zertifikat{ordner_ / (name + ".pem"), ordner_ / (name + ".key"), {}};
        };
        ca_ = pfade("ca");
        server_ = pfade("server");
        selbst_ = pfade("selbstsigniert");
        anders_ = pfade("anderer-name");

        auto selbstSigniert = [&](const Zertifikat& z, const std::string& name,
                                  const std::string& abschnitt) {
            std::vector<std::string> a{"openssl", "req", "-x509", "-config", konfiguration.string(),
                                       "-extensions", abschnitt, "-subj", "/CN=" + name, "-days",
                                       "2", "-out", z.Datei.string()};
            const auto s = NeuerSchluessel(z.Schluessel);
            a.insert(a.end(), s.begin(), s.end());
            Pflicht({a});
        };
        auto vonCa = [&](const Zertifikat& z, const std::string& name,
                         const std::string& abschnitt) {
            const std::string antrag = z.Datei.string() + ".csr";
            std::vector<std::string> a{"openssl", "req", "-new", "-config", konfiguration.string(),
                                       "-subj", "/CN=" + name, "-out", antrag};
            const auto s = NeuerSchluessel(z.Schluessel);
            a.insert(a.end(), s.begin(), s.end());
            Pflicht({a});
            Pflicht({{"openssl", "x509", "-req", "-in", antrag, "-CA", ca_.Datei.string(),
                      "-CAkey", ca_.Schluessel.string(), "-set_serial",
                      std::to_string(1 + std::random_device{}() % 1000000000), "-days", "2",
                      "-extfile", konfiguration.string(), "-extensions", abschnitt, "-out",
                      z.Datei.string()}});
        };
        selbstSigniert(ca_, "Testzertifizierungsstelle", "ca");
        vonCa(server_, "127.0.0.1", "server");
        selbstSigniert(selbst_, "127.0.0.1", "selbst");
        vonCa(anders_, kAndererName, "anders");
        for (Zertifikat* z : {&ca_, &server_, &selbst_, &anders_})
            z->Fingerabdruck = ZertifikatsFingerabdruck(z->Datei);
    } catch (...) {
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
    return server_;
}

} // namespace tf::testserver
