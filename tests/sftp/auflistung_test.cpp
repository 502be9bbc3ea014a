// Listing a folder over the protocol session: the modification times the server names, and
// the bounds that end a listing which a hostile server never ends.
#include <gtest/gtest.h>

#include <algorithm>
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

// A listing as a comparable text: the names with size and kind, sorted.
std::vector<std::string> Eintraege(const Auflistung& a) {
    std::vector<std::string> namen;
    for (const Ferneintrag& e : a.Eintraege)
        namen.push_back(e.Name + (e.Ordner ? "/" : " " + std::to_string(e.Groesse)));
    std::sort(namen.begin(), namen.end());
    return namen;
}

// Many folders in one batch give what one after another gives: a missing folder, an empty
// one, one of several READDIR answers, and more folders than may be open at once.
TEST(SftpAuflistung, SammelauflistungGleichtDenEinzelnen) {
    Attrappe server;
    server.Ordner.insert({"www", "www/leer", "www/gross"});
    for (int i = 0; i < 250; ++i)
        server.Dateien["www/gross/" + std::to_string(i) + ".html"] = std::string(i % 7, 'x');
    std::vector<std::string> ordner{"", "fehlt", "leer", "gross"};
    for (int i = 0; i < 9; ++i) {
        const std::string o = "o" + std::to_string(i);
        server.Ordner.insert("www/" + o);
        server.Dateien["www/" + o + "/a.html"] = std::string(static_cast<std::size_t>(i), 'x');
        ordner.push_back(o);
    }
    Grenzen grenzen;
    grenzen.Dateien = 3;
    Sitzung s(server, "example.org", "www", 2s, grenzen);
    ASSERT_TRUE(s.Beginnen());
    const std::vector<Auflistung> zusammen = s.Auflistungen(ordner);
    ASSERT_EQ(zusammen.size(), ordner.size());
    for (std::size_t i = 0; i < ordner.size(); ++i) {
        SCOPED_TRACE(ordner[i]);
        const Auflistung einzeln = s.Auflisten(ordner[i]);
        ASSERT_TRUE(zusammen[i]) << zusammen[i].Beschreibung;
        ASSERT_TRUE(einzeln) << einzeln.Beschreibung;
        EXPECT_EQ(zusammen[i].Vorhanden, einzeln.Vorhanden);
        EXPECT_EQ(Eintraege(zusammen[i]), Eintraege(einzeln));
    }
    EXPECT_FALSE(zusammen[1].Vorhanden);
    EXPECT_TRUE(zusammen[2].Vorhanden);
    EXPECT_TRUE(zusammen[2].Eintraege.empty());
    EXPECT_EQ(zusammen[3].Eintraege.size(), 250u);
    EXPECT_EQ(Eintraege(zusammen[4]), (std::vector<std::string>{"a.html 0"}));
    // Every folder opened is closed again (the missing one twice never opened).
    EXPECT_TRUE(s.OrdnerAnlegen("neu"));
    EXPECT_EQ(server.Arten[Typ::Close], server.Arten[Typ::Opendir] - 2);
}

// The connection breaks in the middle of a batch: the folders listed before keep their
// listing, the others carry the failure.
TEST(SftpAuflistung, AbbruchInDerSammelauflistungTrifftNurDieOffenenOrdner) {
    Attrappe::Optionen o;
    // INIT, OPENDIR and the READDIR requests of the first folder, its CLOSE; then the break.
    o.AbbruchNachAnfragen = 3 + kReaddirVoraus;
    Attrappe server(o);
    server.Ordner.insert({"a", "b", "c"});
    server.Dateien["a/1.html"] = "x";
    Grenzen grenzen;
    grenzen.Dateien = 1;
    Sitzung s(server, "example.org", "", 2s, grenzen);
    ASSERT_TRUE(s.Beginnen());
    const std::vector<Auflistung> l = s.Auflistungen({"a", "b", "c"});
    ASSERT_EQ(l.size(), 3u);
    ASSERT_TRUE(l[0]) << l[0].Beschreibung;
    EXPECT_EQ(Eintraege(l[0]), (std::vector<std::string>{"1.html 1"}));
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(l[i].Fehler, Uebertragungsfehler::Unterbrochen) << i;
        EXPECT_TRUE(l[i].Eintraege.empty());
    }
}

// The bound of name bytes holds for a batch as a whole: each folder keeps within it, the
// batch does not.
TEST(SftpAuflistung, DieNamensgrenzeGiltFuerDenGanzenStapel) {
    Attrappe server;
    server.Ordner.insert({"a", "b", "c"});
    for (const char* name : {"a/1.html", "b/2.html", "c/3.html"})
        server.Dateien[name] = "x";
    // ".", ".." and "1.html" are 9 bytes a folder; 20 allow two folders, not three.
    Grenzen grenzen;
    grenzen.Dateien = 1;
    Sitzung s(server, "example.org", "", 2s, grenzen, Listengrenzen{1000, 20, 100000});
    ASSERT_TRUE(s.Beginnen());
    const std::vector<Auflistung> l = s.Auflistungen({"a", "b", "c"});
    ASSERT_EQ(l.size(), 3u);
    EXPECT_TRUE(l[0]) << l[0].Beschreibung;
    EXPECT_TRUE(l[1]) << l[1].Beschreibung;
    EXPECT_EQ(l[2].Beschreibung, "Der Server example.org liefert für den Ordner „c“ Namen von "
                                 "zusammen mehr als 20 Bytes" + std::string(kSchluss));
    for (const char* o : {"a", "b", "c"})
        EXPECT_TRUE(s.Auflisten(o)) << o;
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
