// Pinned certificates: the file, its broken forms, and the fingerprint form they use.
#include <gtest/gtest.h>

#include "core/publish/curl/tls_pruefung.h"
#include "core/publish/curl/zertifikatsnadeln.h"
#include "tests/support/hilfen.h"

namespace tf::publish {
namespace {

using tf::test::DateiAnlegen;
using tf::test::DateiInhalt;
using tf::test::TempOrdner;

constexpr const char* kLeer = "SHA256:47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU"; // of no bytes
constexpr const char* kAbc = "SHA256:ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0";  // of "abc"

TEST(Zertifikatsnadeln, FingerabdruckWieSshKeygen) {
    EXPECT_EQ(Sha256Fingerabdruck(""), kLeer);
    EXPECT_EQ(Sha256Fingerabdruck("abc"), kAbc);
    EXPECT_TRUE(IstFingerabdruck(kAbc));
    EXPECT_FALSE(IstFingerabdruck(std::string(kAbc) + "="));
    EXPECT_FALSE(IstFingerabdruck("SHA1:ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0"));
}

TEST(Zertifikatsnadeln, SpeichernErsetztDieNadelDesselbenServers) {
    TempOrdner t;
    const auto datei = t.Pfad() / "neu" / "zertifikate";
    ASSERT_TRUE(NadelSpeichern(datei, {"Web.Example.org", 21, kLeer}));
    ASSERT_TRUE(NadelSpeichern(datei, {"127.0.0.1", 8443, kLeer}));
    ASSERT_TRUE(NadelSpeichern(datei, {"web.example.org", 21, kAbc}));
    const Nadelliste l = NadelnLaden(datei);
    ASSERT_TRUE(l) << l.Beschreibung;
    EXPECT_EQ(l.Nadeln, (std::vector<Zertifikatsnadel>{{"web.example.org", 21, kAbc}, {"127.0.0.1", 8443, kLeer}}));
    EXPECT_EQ(GepinnterFingerabdruck(l.Nadeln, "WEB.example.org", 21), kAbc);
    EXPECT_EQ(GepinnterFingerabdruck(l.Nadeln, "web.example.org", 990), "");
    // A missing file is no pin at all.
    EXPECT_TRUE(NadelnLaden(t.Pfad() / "fehlt"));
    EXPECT_TRUE(NadelnLaden(t.Pfad() / "fehlt").Nadeln.empty());
}

TEST(Zertifikatsnadeln, KaputteDateiWirdNichtUeberschrieben) {
    TempOrdner t;
    const auto datei = t.Pfad() / "zertifikate";
    const std::string kaputt = "127.0.0.1 8443\n";
    ASSERT_TRUE(DateiAnlegen(datei, kaputt));
    const Ergebnis<Nadelfehler> e = NadelSpeichern(datei, {"127.0.0.1", 8443, kAbc});
    EXPECT_EQ(e.Fehler, Nadelfehler::Zeile);
    EXPECT_EQ(e.Beschreibung, "Die Zertifikatsnadeln in „" + datei.string() +
                                  "“ sind in Zeile 1 unverständlich: erwartet werden Host, Port und Fingerabdruck.");
    EXPECT_EQ(DateiInhalt(datei), kaputt);
}

struct KaputteNadel {
    const char* name;
    const char* bytes;
    std::size_t offset;
    const char* meldung;
};

class KaputteNadeln : public ::testing::TestWithParam<KaputteNadel> {};

TEST_P(KaputteNadeln, Meldung) {
    const Nadelliste l = NadelnLesen(GetParam().bytes);
    EXPECT_EQ(l.Fehler, Nadelfehler::Zeile);
    EXPECT_EQ(l.Offset, GetParam().offset);
    EXPECT_EQ(l.Beschreibung, GetParam().meldung);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, KaputteNadeln,
    ::testing::Values(
        KaputteNadel{"ZuWenigFelder", "# Kopf\n\nhost 21\n", 8,
                     "Die Zertifikatsnadeln sind in Zeile 3 unverständlich: erwartet werden Host, Port und "
                     "Fingerabdruck."},
        KaputteNadel{"PortNull", "host 0 SHA256:47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU\n", 0,
                     "Die Zertifikatsnadeln sind in Zeile 1 unverständlich: der Port „0“ ist keine Zahl von 1 bis "
                     "65535."},
        KaputteNadel{"PortZuGross", "host 65536 SHA256:47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU\n", 0,
                     "Die Zertifikatsnadeln sind in Zeile 1 unverständlich: der Port „65536“ ist keine Zahl von 1 "
                     "bis 65535."},
        KaputteNadel{"KeinFingerabdruck", "host 21 MD5:abc\r\n", 0,
                     "Die Zertifikatsnadeln sind in Zeile 1 unverständlich: „MD5:abc“ ist kein "
                     "SHA-256-Fingerabdruck."}),
    [](const auto& fall) { return std::string(fall.param.name); });

} // namespace
} // namespace tf::publish
