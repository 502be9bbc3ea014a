#pragma once
// Trust in a server's TLS certificate: the system's (or a given) certificate authorities and
// the host name, or the user's confirmation of the certificate's SHA-256 fingerprint.
#include <string>
#include <string_view>

namespace tf::publish {

// "SHA256:" + base64 (without padding) of the SHA-256 digest of `bytes`; for a certificate
// the bytes are its DER encoding.
std::string Sha256Fingerabdruck(std::string_view bytes);

// What the check of one connection decided and saw; lives as long as the handle that uses it.
struct Tlspruefung {
    // Set before connecting.
    std::string Host;
    std::string Gepinnt;  // fingerprint pinned for host and port, or empty
    std::string Vertraut; // fingerprint the user accepts once, or empty
    // Filled by the check.
    std::string Gesehen;     // fingerprint of the server's certificate
    int Pruefcode = 0;       // the verification error (0: none)
    bool NadelFalsch = false;       // a pin exists and the certificate differs from it
    bool PerVertrauen = false;      // accepted only because of `Vertraut`
};

// Installs the check into an OpenSSL context (an SSL_CTX*), for curl's context callback.
void TlspruefungEinrichten(void* sslKontext, Tlspruefung* pruefung);

// Why a certificate was refused, as the end of a German sentence ("es ist selbst signiert").
std::string Pruefgrund(int pruefcode, std::string_view host);

} // namespace tf::publish
