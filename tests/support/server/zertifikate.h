#pragma once
// Temporary TLS certificates for the test servers, made with the openssl command (one call
// each; the fingerprints with libcrypto): a CA, a server certificate for 127.0.0.1 and
// localhost signed by it, a self-signed certificate for the same names (to be pinned), and one
// signed by the CA for another name (name mismatch).
#include <string>

#include "tests/support/server/prozess.h"

namespace tf::testserver {

enum class Zertifikatsart { Server, Selbstsigniert, AndererName };

struct Zertifikat {
    fs::path Datei;     // certificate, PEM
    fs::path Schluessel; // its private key, PEM, unencrypted
    // SHA-256 of the certificate's DER bytes: "SHA256:" + base64 without padding.
    std::string Fingerabdruck;
};

class Testzertifikate {
  public:
    Testzertifikate();
    ~Testzertifikate(); // removes the folder
    Testzertifikate(const Testzertifikate&) = delete;
    Testzertifikate& operator=(const Testzertifikate&) = delete;

    // The CA's certificate (PEM): the file a client verifies against.
    const fs::path& Zertifizierungsstelle() const { return ca_.Datei; }
    const Zertifikat& Ca() const { return ca_; }
    const Zertifikat& Server() const { return server_; }
    const Zertifikat& Selbstsigniert() const { return selbst_; }
    const Zertifikat& AndererName() const { return anders_; }
    const Zertifikat& Art(Zertifikatsart art) const;
    // The name in AndererName().
    static constexpr const char* kAndererName = "anderer-name.invalid";

  private:
    fs::path ordner_;
    Zertifikat ca_, server_, selbst_, anders_;
};

// The SHA-256 fingerprint of a PEM certificate's DER bytes, "SHA256:" + base64 without padding.
std::string ZertifikatsFingerabdruck(const fs::path& pem);

} // namespace tf::testserver
