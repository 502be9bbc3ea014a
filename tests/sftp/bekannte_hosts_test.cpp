// Lists of known hosts: which recorded keys belong to a host, the verdict about a shown key,
// fingerprints and the line that records a trusted host.
#include <gtest/gtest.h>

#include "core/publish/sftp/bekannte_hosts.h"

namespace tf {
namespace {

using namespace tf::publish::sftp;

// Two Ed25519 keys and their fingerprints as ssh-keygen -l prints them.
constexpr const char* kSchluessel1 = "AAAAC3NzaC1lZDI1NTE5AAAAINSn8DGiq9Qb0lwQWkd8Rg669rZK7KE7gf0TFFpE+N1U";
// Fingerprints are compared as whole strings, prefix included, so Fingerabdruck must give this
// exact form and not just the digest.
constexpr const char* kFinger1 = "SHA256:wNqzFmNUgaEAa5N+uWT487ijUkCvHL/tz+6Xuz/yQ5Q";
constexpr const char* kSchluessel2 = "AAAAC3NzaC1lZDI1NTE5AAAAINuwW3+4FC6jbg/9w8lmBs3V3qWGTgp4YzVPXC/GyeP5";
constexpr const char* kFinger2 = "SHA256:e9XQnzZvYf89kg5Ect30BtGCUa7jzCKIFmVL+81V1uU";
// ssh-keygen -H of "[gast.example]:2222 <key 1>" and "web.example <key 2>".
constexpr const char* kGehasht1 = "|1|5kOR3uOr0cLOtJgH3CeSV9GyOEY=|VGPdrN+zFquKIc7G7WsO8R6TzOs=";
// This second hashed name stands for another host, so a line carrying it must never match
// gast.example, whatever key follows it.
constexpr const char* kGehasht2 = "|1|3CYZKLieeXSWdTYHIWNumz0010E=|9KV8fDit0nNIg92ke/6POCNlLBo=";

// Parses base64 into a key; a failed parse marks the test failed through EXPECT_TRUE but still
// returns whatever s holds, so the calling check goes on and reports its own mismatch.
Hostschluessel Schluessel(const char* base64) {
    Hostschluessel s;
    EXPECT_TRUE(SchluesselLesen(base64, s));
    return s;
}

// Builds one known-hosts line: the host field, the type word ssh-ed25519, the base64 key and a
// newline, separated by single spaces.
std::string Zeile(const std::string& hosts, const char* schluessel) {
    return hosts + " ssh-ed25519 " + schluessel + "\n";
}

TEST(BekannteHosts, FingerabdrueckeWieSshKeygenSieZeigt) {
    EXPECT_EQ(Fingerabdruck(Schluessel(kSchluessel1).Blob), kFinger1);
    EXPECT_EQ(Fingerabdruck(Schluessel(kSchluessel2).Blob), kFinger2);
    EXPECT_EQ(Schluessel(kSchluessel1).Art, "ssh-ed25519");
}

// One matching case: Liste is the whole file text, Host and Port are what the connection asks for,
// and Gueltig is how many valid keys must be found.
struct Fall {
    std::string Name;
    std::string Liste;
    std::string Host;
    std::uint16_t Port;
    std::size_t Gueltig;
};

class HostZuordnung : public ::testing::TestWithParam<Fall> {};

TEST_P(HostZuordnung, FindetDieFuerDenHostVermerktenSchluessel) {
    const Fall& f = GetParam();
    const BekannteSchluessel b = SchluesselFuerHost(f.Liste, f.Host, f.Port);
    EXPECT_EQ(b.Gueltig.size(), f.Gueltig);
    // Every case records only key 1, so any key found must be exactly that one; the count alone
    // tells whether the line matched.
    for (const Hostschluessel& s : b.Gueltig)
        EXPECT_EQ(s, Schluessel(kSchluessel1));
}

// The cases trace the matching rules: port 0 counts as 22, a bare name matches only port 22 and a
// bracketed name only its own port, a negated pattern wins over a wildcard that also matches, a
// hashed name matches only the host and port it was hashed from, and a broken line is skipped
// without ending the search, as the broken-base64 case shows by still finding the next line.
INSTANTIATE_TEST_SUITE_P(
    Faelle, HostZuordnung,
    ::testing::Values(
        Fall{"Schlicht", Zeile("web.example", kSchluessel1), "web.example", 22, 1},
        Fall{"PortNullIstStandard", Zeile("web.example", kSchluessel1), "web.example", 0, 1},
        Fall{"OhneGrossKleinschreibung", Zeile("Web.Example", kSchluessel1), "WEB.example", 22, 1},
        Fall{"AndererHost", Zeile("web.example", kSchluessel1), "web2.example", 22, 0},
        Fall{"PortInKlammern", Zeile("[web.example]:2222", kSchluessel1), "web.example", 2222, 1},
        Fall{"SchlichterNameGiltNichtFuerAnderenPort", Zeile("web.example", kSchluessel1), "web.example", 2222, 0},
        Fall{"KlammernGeltenNichtFuerStandardport", Zeile("[web.example]:2222", kSchluessel1), "web.example", 22, 0},
        Fall{"Kommaliste", Zeile("a.example,web.example,10.0.0.1", kSchluessel1), "web.example", 22, 1},
        Fall{"Platzhalter", Zeile("*.example", kSchluessel1), "web.example", 22, 1},
        Fall{"Fragezeichen", Zeile("we?.example", kSchluessel1), "web.example", 22, 1},
        Fall{"Verneint", Zeile("*.example,!web.example", kSchluessel1), "web.example", 22, 0},
        Fall{"Gehasht", std::string(kGehasht1) + " ssh-ed25519 " + kSchluessel1 + "\n", "gast.example", 2222, 1},
        Fall{"GehashtAndererPort", std::string(kGehasht1) + " ssh-ed25519 " + kSchluessel1 + "\n", "gast.example", 22, 0},
        Fall{"GehashtAndererHost", std::string(kGehasht2) + " ssh-ed25519 " + kSchluessel1 + "\n", "gast.example", 2222, 0},
        Fall{"KommentareLeerzeilenCrLf", "# Kommentar\n\n   \nweb.example ssh-ed25519 " + std::string(kSchluessel1) + " kommentar\r\n", "web.example", 22, 1},
        Fall{"TabulatorenTrennen", std::string("web.example\tssh-ed25519\t") + kSchluessel1, "web.example", 22, 1},
        Fall{"KaputtesBase64Uebergangen", Zeile("web.example", "AAAA!!!") + Zeile("web.example", kSchluessel1), "web.example", 22, 1},
        Fall{"FalscheArtUebergangen", "web.example ssh-rsa " + std::string(kSchluessel1) + "\n", "web.example", 22, 0},
        Fall{"ZertifizierungsstelleUebergangen", "@cert-authority " + Zeile("*.example", kSchluessel1), "web.example", 22, 0},
        Fall{"WiderrufenIstNichtGueltig", "@revoked " + Zeile("web.example", kSchluessel1), "web.example", 22, 0},
        Fall{"AbgeschnitteneZeile", "web.example ssh-ed25519", "web.example", 22, 0}),
    [](const ::testing::TestParamInfo<Fall>& i) { return i.param.Name; });

// HostschluesselBeurteilen weighs the shown key against the keys from every list it is given; each
// BekannteSchluessel holds its valid keys first and its revoked keys second.
TEST(BekannteHosts, UrteilUeberDenGezeigtenSchluessel) {
    const Hostschluessel k1 = Schluessel(kSchluessel1);
    const Hostschluessel k2 = Schluessel(kSchluessel2);
    const BekannteSchluessel mitK1{{k1}, {}};
    const BekannteSchluessel leer{};

    // Nothing on record for the host at all gives Unbekannt, not Geaendert.
    EXPECT_EQ(HostschluesselBeurteilen({leer, leer}, k1).Befund, Hostbefund::Unbekannt);
    EXPECT_EQ(HostschluesselBeurteilen({leer, mitK1}, k1).Befund, Hostbefund::Bekannt);
    // A recorded key that differs from the shown one gives Geaendert, and Bekannt carries the
    // recorded key's fingerprint for the message.
    const Hosturteil geaendert = HostschluesselBeurteilen({mitK1, leer}, k2);
    EXPECT_EQ(geaendert.Befund, Hostbefund::Geaendert);
    EXPECT_EQ(geaendert.Bekannt, kFinger1);
    // One of several recorded keys is enough.
    EXPECT_EQ(HostschluesselBeurteilen({BekannteSchluessel{{k2}, {}}, mitK1}, k1).Befund,
              Hostbefund::Bekannt);
    // A revoked key is refused even where it is also recorded as valid.
    EXPECT_EQ(HostschluesselBeurteilen({mitK1, BekannteSchluessel{{}, {k1}}}, k1).Befund,
              Hostbefund::Widerrufen);
    // A key of another type on record: the shown one is not trusted on that ground.
    Hostschluessel rsa{"ssh-rsa", "\0\0\0\7ssh-rsa"};
    // A recorded key of another type does not vouch for the shown Ed25519 key: the verdict is
    // Geaendert, and Bekannt names the recorded key's fingerprint.
    const Hosturteil andereArt = HostschluesselBeurteilen({BekannteSchluessel{{rsa}, {}}}, k1);
    EXPECT_EQ(andereArt.Befund, Hostbefund::Geaendert);
    EXPECT_EQ(andereArt.Bekannt, Fingerabdruck(rsa.Blob));
}

// Hostzeile writes the host in lower case and uses the bracketed form only for a port other than
// 22, and the line it writes is found again for both ports.
TEST(BekannteHosts, VermerkzeileWirdWiedergefunden) {
    const Hostschluessel k1 = Schluessel(kSchluessel1);
    EXPECT_EQ(Hostzeile("Web.Example", 22, k1), Zeile("web.example", kSchluessel1));
    EXPECT_EQ(Hostzeile("127.0.0.1", 2222, k1), Zeile("[127.0.0.1]:2222", kSchluessel1));
    for (const std::uint16_t port : {22, 2222}) {
        const BekannteSchluessel b = SchluesselFuerHost(Hostzeile("web.example", port, k1),
                                                        "web.example", port);
        ASSERT_EQ(b.Gueltig.size(), 1u);
        EXPECT_EQ(b.Gueltig[0], k1);
    }
}

// Covers each padding case: 1 byte gives two characters and ==, 2 bytes give three and =, 3 bytes
// give four with none; the last case checks that bytes 0x00, 0xff and 0x10 survive, as AP8Q.
TEST(BekannteHosts, Base64InBeideRichtungen) {
    const struct {
        std::string bytes, text;
    } faelle[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                  {std::string("\0\xff\x10", 3), "AP8Q"}};
    for (const auto& f : faelle) {
        EXPECT_EQ(Base64(f.bytes), f.text);
        std::string zurueck;
        EXPECT_TRUE(Base64Lesen(f.text, zurueck)) << f.text;
        EXPECT_EQ(zurueck, f.bytes);
    }
    std::string x;
    // Each rejected text breaks one rule: too little padding, too much, data after a padded group,
    // a character outside the alphabet, padding at the start, and a character after padding.
    for (const char* kaputt : {"Zg=", "Z===", "Zg==Zg==", "Zm9*", "=Zg=", "Zg=a"})
        EXPECT_FALSE(Base64Lesen(kaputt, x)) << kaputt;
}

} // namespace
} // namespace tf
