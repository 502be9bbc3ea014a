/*
 * Decides whether a server certificate is trusted and records why in a Tlspruefung. The callback
 * installed into an OpenSSL context fingerprints the leaf certificate, accepts it if it matches
 * the user's one-time acceptance or the pin, and otherwise runs the normal chain and host check.
 * Pruefgrund turns the recorded error code into German text.
 */
#include "core/publish/curl/tls_pruefung.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <vector>

namespace tf::publish {
namespace {

// Sixteen bytes hold an IPv6 address. The answer chooses IP matching over host name matching.
bool IstIpAdresse(const std::string& host) {
    unsigned char puffer[16];
    return inet_pton(AF_INET, host.c_str(), puffer) == 1 || inet_pton(AF_INET6, host.c_str(), puffer) == 1;
}

// Replaces OpenSSL's chain check: a certificate whose fingerprint the user confirmed passes
// as it is; any other must chain to a trusted authority and name the host.
int ZertifikatPruefen(X509_STORE_CTX* ctx, void* arg) {
    // `arg` is the Tlspruefung given to TlspruefungEinrichten, so it must outlive every handshake
    // of that context.
    auto* p = static_cast<Tlspruefung*>(arg);
    X509* blatt = X509_STORE_CTX_get0_cert(ctx);
    if (!blatt)
        return 0;
    unsigned char* der = nullptr;
    // With a null pointer, i2d_X509 allocates the DER buffer itself, which is why it is released
    // with OPENSSL_free.
    const int laenge = i2d_X509(blatt, &der);
    if (laenge <= 0)
        return 0;
    p->Gesehen = Sha256Fingerabdruck(std::string_view(reinterpret_cast<const char*>(der),
                                                      static_cast<std::size_t>(laenge)));
    OPENSSL_free(der);
    // Reset so that flags from an earlier check with the same Tlspruefung do not carry over.
    p->NadelFalsch = false;
    p->PerVertrauen = false;
    // The acceptance is checked before the pin, so it wins over a differing pin. PerVertrauen
    // stays false when the accepted print is also the pinned one.
    if (!p->Vertraut.empty() && p->Gesehen == p->Vertraut) {
        p->PerVertrauen = p->Gesehen != p->Gepinnt;
        X509_STORE_CTX_set_error(ctx, X509_V_OK);
        return 1;
    }
    // With a pin, chain and host are never checked: only the fingerprint decides.
    if (!p->Gepinnt.empty()) {
        if (p->Gesehen == p->Gepinnt) {
            X509_STORE_CTX_set_error(ctx, X509_V_OK);
            return 1;
        }
        p->NadelFalsch = true;
        p->Pruefcode = X509_V_ERR_APPLICATION_VERIFICATION;
        X509_STORE_CTX_set_error(ctx, X509_V_ERR_APPLICATION_VERIFICATION);
        return 0;
    }
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx);
    if (IstIpAdresse(p->Host))
        X509_VERIFY_PARAM_set1_ip_asc(param, p->Host.c_str());
    else
        X509_VERIFY_PARAM_set1_host(param, p->Host.c_str(), p->Host.size());
    const int ok = X509_verify_cert(ctx);
    // A failed check always leaves a nonzero code, so a Pruefcode of 0 means the chain check
    // passed.
    p->Pruefcode = ok == 1 ? 0 : X509_STORE_CTX_get_error(ctx);
    if (ok != 1 && p->Pruefcode == 0)
        p->Pruefcode = X509_V_ERR_UNSPECIFIED;
    return ok == 1 ? 1 : 0;
}

} // namespace

std::string Sha256Fingerabdruck(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha256(), nullptr);
    // For 32 digest bytes this is 4*((32+2)/3)+1 = 45 bytes: 44 base64 characters plus the
    // terminating NUL that EVP_EncodeBlock writes. Dropping the single '=' leaves 43 characters.
    std::vector<unsigned char> b64(4 * ((n + 2) / 3) + 1);
    const int laenge = EVP_EncodeBlock(b64.data(), digest, static_cast<int>(n));
    std::string text(reinterpret_cast<const char*>(b64.data()), static_cast<std::size_t>(laenge));
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return "SHA256:" + text;
}

void TlspruefungEinrichten(void* sslKontext, Tlspruefung* pruefung) {
    SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(sslKontext), ZertifikatPruefen, pruefung);
}

// Error codes without a wording of their own fall through to the numeric message.
std::string Pruefgrund(int pruefcode, std::string_view host) {
    switch (pruefcode) {
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        return "es ist selbst signiert";
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return "es stammt von einer unbekannten Zertifizierungsstelle";
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return "es ist abgelaufen";
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return "es ist noch nicht gültig";
    case X509_V_ERR_CERT_REVOKED:
        return "es wurde widerrufen";
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return "es gilt nicht für „" + std::string(host) + "“";
    default:
        return "die Prüfung ergab den Fehler " + std::to_string(pruefcode);
    }
}

} // namespace tf::publish
