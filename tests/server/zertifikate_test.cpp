// The temporary certificates: who trusts them, which name they carry, and their fingerprints.
#include <gtest/gtest.h>

#include "tests/support/server/zertifikate.h"

namespace tf::testserver {
namespace {

// One row per certificate kind, holding what openssl verify should report for it.
struct Fall {
    const char* Name;
    Zertifikatsart Art;
    bool VonCaBeglaubigt;
    bool Fuer127; // valid for 127.0.0.1
};

class Zertifikate : public ::testing::TestWithParam<Fall> {
  protected:
    // A single certificate set is created before the first case and deleted after the last, so all
    // three cases check against the same CA.
    static void SetUpTestSuite() { zertifikate_ = new Testzertifikate; }
    static void TearDownTestSuite() {
        delete zertifikate_;
        zertifikate_ = nullptr;
    }
    static Testzertifikate* zertifikate_;
};
Testzertifikate* Zertifikate::zertifikate_ = nullptr;

// True when openssl verify exits with 0 for the certificate against the given CA file.
bool Gueltig(const fs::path& ca, const fs::path& zertifikat, std::vector<std::string> mehr = {}) {
    std::vector<std::string> a{"openssl", "verify", "-CAfile", ca.string()};
    a.insert(a.end(), mehr.begin(), mehr.end());
    a.push_back(zertifikat.string());
    return Ausfuehren({a}).Code == 0;
}

TEST_P(Zertifikate, VertrauenNameUndFingerabdruck) {
    const Fall& f = GetParam();
    const Zertifikat& z = zertifikate_->Art(f.Art);
    const fs::path ca = zertifikate_->Zertifizierungsstelle();
    // A certificate not signed by the CA must fail verification against it.
    EXPECT_EQ(Gueltig(ca, z.Datei), f.VonCaBeglaubigt);
    if (f.VonCaBeglaubigt)
        EXPECT_EQ(Gueltig(ca, z.Datei, {"-verify_ip", "127.0.0.1"}), f.Fuer127);
    else // a self-signed certificate vouches for itself
        EXPECT_TRUE(Gueltig(z.Datei, z.Datei, {"-verify_ip", "127.0.0.1"}));
    // The key belongs to the certificate.
    const auto oeffentlich = [](const std::vector<std::string>& a) { return Pflicht({a}); };
    // The public key taken from the certificate and the one derived from the key file must match.
    EXPECT_EQ(oeffentlich({"openssl", "x509", "-in", z.Datei.string(), "-noout", "-pubkey"}),
              oeffentlich({"openssl", "pkey", "-in", z.Schluessel.string(), "-pubout"}));
    // The fingerprint is SHA-256 over the DER bytes, base64 without padding.
    std::string erwartet =
        Pflicht({{"sh", "-c",
                  "openssl x509 -in \"$0\" -outform DER | openssl dgst -sha256 -binary | "
                  "openssl base64 -A",
                  z.Datei.string()}});
    // Removes base64 padding and the trailing newline: a 32-byte SHA-256 digest encodes to 44
    // characters ending in one '=', which leaves 43.
    while (!erwartet.empty() && (erwartet.back() == '=' || erwartet.back() == '\n'))
        erwartet.pop_back();
    EXPECT_EQ(z.Fingerabdruck, "SHA256:" + erwartet);
}

INSTANTIATE_TEST_SUITE_P(Arten, Zertifikate,
                         ::testing::Values(Fall{"Server", Zertifikatsart::Server, true, true},
                                           Fall{"Selbstsigniert", Zertifikatsart::Selbstsigniert,
                                                false, true},
                                           Fall{"AndererName", Zertifikatsart::AndererName, true,
                                                false}),
                         [](const ::testing::TestParamInfo<Fall>& p) {
                             return std::string(p.param.Name);
                         });

} // namespace
} // namespace tf::testserver
