// Listing a folder over the protocol session: the modification times the server names, and
// the bounds that end a listing which a hostile server never ends.
#include <gtest/gtest.h>

#include <chrono>

#include "attrappe.h"
#include "core/publish/sftp/sitzung.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

using namespace tf::test;
using namespace tf::publish;
using namespace tf::publish::sftp;
using namespace std::chrono_literals;

constexpr const char* kSchluss =
    "; die Auflistung wurde abgebrochen. Ist im Profil der richtige Ordner eingetragen?";

TEST(SftpAuflistung, NenntDieAenderungszeitDesServers) {
    Attrappe server;
    server.Ordner.insert({"www", "www/2026"});
    server.Dateien["www/2026/0101.html"] = "abc";
    server.Dateien["www/2026/0102.html"] = "de";
    server.Zeiten["www/2026/0101.html"] = 1797183725;
    server.Zeiten["www/2026/0102.html"] = 4294967295u; // the last second the field can hold
    Sitzung s(server, "example.org", "www", 2s);
    ASSERT_TRUE(s.Beginnen());
    const Auflistung a = s.Auflisten("2026");
    ASSERT_TRUE(a) << a.Beschreibung;
    std::map<std::string, std::optional<std::int64_t>> zeiten;
    for (const Ferneintrag& e : a.Eintraege)
        zeiten[e.Name] = e.Zeit;
    EXPECT_EQ(zeiten, (std::map<std::string, std::optional<std::int64_t>>{
                          {"0101.html", 1797183725}, {"0102.html", 4294967295}}));

    Attrappe::Optionen o;
    o.MitZeiten = false;
    Attrappe ohne(o);
    ohne.Dateien["a.html"] = "x";
    Sitzung t(ohne, "example.org", "", 2s);
    ASSERT_TRUE(t.Beginnen());
    const Auflistung b = t.Auflisten("");
    ASSERT_EQ(b.Eintraege.size(), 1u);
    EXPECT_EQ(b.Eintraege[0].Zeit, std::nullopt);
}

// "." and ".." count against the bound of entries like any other name.
TEST(SftpAuflistung, AuchUebersprungeneNamenZaehlen) {
    for (const std::size_t grenze : {5u, 4u}) {
        Attrappe server;
        server.Ordner.insert("www");
        for (const char* name : {"www/a", "www/b", "www/c"})
            server.Dateien[name] = "1";
        Sitzung s(server, "example.org", "www", 2s, {}, Listengrenzen{grenze, 1000, 1000});
        ASSERT_TRUE(s.Beginnen());
        const Auflistung a = s.Auflisten("");
        if (grenze == 5) {
            ASSERT_TRUE(a) << a.Beschreibung;
            EXPECT_EQ(a.Eintraege.size(), 3u);
        } else {
            EXPECT_EQ(a.Beschreibung,
                      "Der Server example.org liefert für den Ordner „www“ mehr als 4 Einträge" +
                          std::string(kSchluss));
        }
    }
}

struct Feindlich {
    const char* Name;
    Attrappe::Verzeichnis Art;
    std::size_t JeAntwort;
    Listengrenzen Grenzen;
    std::size_t Lesevorgaenge; // READDIR answers read until the bound ends the listing
    std::string Meldung; // after "Der Server example.org liefert für den Ordner „www/2026“ "
};

class FeindlicherServer : public ::testing::TestWithParam<Feindlich> {};

// The listing ends with its message within its bound, and soon: the folder is closed and the
// session stays usable.
TEST_P(FeindlicherServer, AuflistungEndetAnIhrerGrenze) {
    const Feindlich& f = GetParam();
    Attrappe::Optionen o;
    o.Readdir = f.Art;
    o.EintraegeJeReaddir = f.JeAntwort;
    Attrappe server(o);
    server.Ordner.insert({"www", "www/2026"});
    Sitzung s(server, "example.org", "www", 2s, {}, f.Grenzen);
    ASSERT_TRUE(s.Beginnen());
    const auto anfang = std::chrono::steady_clock::now();
    const Auflistung a = s.Auflisten("2026");
    const auto dauer = std::chrono::steady_clock::now() - anfang;
    ASSERT_FALSE(a);
    EXPECT_EQ(a.Fehler, Uebertragungsfehler::Protokoll);
    EXPECT_EQ(a.Beschreibung,
              "Der Server example.org liefert für den Ordner „www/2026“ " + f.Meldung + kSchluss);
    EXPECT_TRUE(a.Eintraege.empty());
    // Requests sent ahead of the answers come on top, never more than that.
    EXPECT_GE(server.Arten[Typ::Readdir], f.Lesevorgaenge);
    EXPECT_LE(server.Arten[Typ::Readdir], f.Lesevorgaenge + kReaddirVoraus - 1);
    EXPECT_TRUE(s.OrdnerAnlegen("2027")); // takes in the answer to CLOSE as well
    EXPECT_EQ(server.Arten[Typ::Close], 1u);
    EXPECT_LT(dauer, 10s);
}

INSTANTIATE_TEST_SUITE_P(Faelle, FeindlicherServer,
                         ::testing::Values(Feindlich{"ImmerWiederPunkt",
                                                     Attrappe::Verzeichnis::EndlosPunkt,
                                                     100,
                                                     {},
                                                     1001,
                                                     "mehr als 100.000 Einträge"},
                                           Feindlich{"ImmerWiederPunktKleineGrenze",
                                                     Attrappe::Verzeichnis::EndlosPunkt,
                                                     100,
                                                     {250, 1000, 1000},
                                                     3,
                                                     "mehr als 250 Einträge"},
                                           Feindlich{"RiesigeNamen",
                                                     Attrappe::Verzeichnis::RiesenNamen,
                                                     1,
                                                     {},
                                                     17,
                                                     "Namen von zusammen mehr als 16 MB"},
                                           Feindlich{"EndloseEintraege",
                                                     Attrappe::Verzeichnis::EndlosEintraege,
                                                     100,
                                                     {},
                                                     1001,
                                                     "mehr als 100.000 Einträge"},
                                           Feindlich{"AntwortenOhneNamen",
                                                     Attrappe::Verzeichnis::EndlosLeer,
                                                     0,
                                                     {},
                                                     100'001,
                                                     "mehr als 100.000 Einträge"}),
                         NachName{});

} // namespace
} // namespace tf
