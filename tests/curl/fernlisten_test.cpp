// Readers of remote folder listings: real server outputs, the shapes of LIST lines, broken
// inputs with their messages, and the writers read back.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/publish/curl/ftp_auflistung.h"
#include "core/publish/curl/webdav_auflistung.h"
#include "tests/support/hilfen.h"

namespace tf::publish {
namespace {

using tf::test::Fixture;

struct Erwartet {
    std::string Name;
    std::uint64_t Groesse;
    bool Ordner;
    bool operator==(const Erwartet&) const = default;
};

std::vector<Erwartet> Sortiert(const Auflistung& a) {
    std::vector<Erwartet> v;
    for (const Ferneintrag& e : a.Eintraege)
        v.push_back({e.Name, e.Groesse, e.Ordner});
    std::sort(v.begin(), v.end(), [](const Erwartet& x, const Erwartet& y) { return x.Name < y.Name; });
    return v;
}

void PrintTo(const Erwartet& e, std::ostream* os) { *os << e.Name << " " << e.Groesse << (e.Ordner ? " /" : ""); }

// The folder of the fixtures: a page, a name with blanks and umlauts, a subfolder, a link, and
// (where the listing shows hidden names) a leftover temporary upload.
TEST(Fernlisten, MlsdDesFtpServers) {
    const Auflistung a = MlsdLesen(Fixture("fernlisten/mlsd_2026.txt"));
    ASSERT_TRUE(a) << a.Beschreibung;
    EXPECT_TRUE(a.Vorhanden);
    EXPECT_EQ(Sortiert(a), (std::vector<Erwartet>{{".0102.html.tfpub-AbCd1234", 1, false},
                                                  {"0101.html", 1234, false},
                                                  {"Größe mit Leerzeichen.html", 3, false},
                                                  {"unter ordner", 0, true},
                                                  {"verweis.html", 9, false}}));
}

TEST(Fernlisten, ListDesFtpServers) {
    const Auflistung a = ListLesen(Fixture("fernlisten/list_2026.txt"));
    ASSERT_TRUE(a) << a.Beschreibung;
    EXPECT_EQ(Sortiert(a), (std::vector<Erwartet>{{"0101.html", 1234, false},
                                                  {"Größe mit Leerzeichen.html", 3, false},
                                                  {"unter ordner", 0, true},
                                                  {"verweis.html", 9, false}}));
}

TEST(Fernlisten, PropfindDesWebdavServers) {
    const Auflistung a = PropfindLesen(Fixture("fernlisten/propfind_2026.xml"), "/losung/2026/");
    ASSERT_TRUE(a) << a.Beschreibung;
    EXPECT_EQ(Sortiert(a), (std::vector<Erwartet>{{"0101.html", 1234, false},
                                                  {"Größe mit Leerzeichen.html", 3, false},
                                                  {"leer.gif", 0, false},
                                                  {"unter ordner", 0, true}}));
    // The folder asked for without its final slash, and hrefs as absolute addresses.
    std::string absolut = Fixture("fernlisten/propfind_2026.xml");
    for (std::size_t p = 0; (p = absolut.find("<D:href>", p)) != std::string::npos; p += 8)
        absolut.insert(p + 8, "https://127.0.0.1:8443");
    const Auflistung b = PropfindLesen(absolut, "/losung/2026");
    ASSERT_TRUE(b) << b.Beschreibung;
    EXPECT_EQ(Sortiert(b), Sortiert(a));
}

TEST(Fernlisten, PropfindMitAnderemPraefixUndStandardnamensraum) {
    const std::string xml =
        "<?xml version=\"1.0\"?>\n"
        "<multistatus xmlns=\"DAV:\"><response><href>/</href><propstat><prop><resourcetype>"
        "<collection/></resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
        "<response><href>/a.html</href><propstat><prop><getcontentlength> 17 </getcontentlength>"
        "<x:resourcetype xmlns:x=\"urn:fremd\"><x:collection/></x:resourcetype></prop>"
        "<status>HTTP/1.1 200 OK</status></propstat></response>"
        "<response><href>/weg.html</href><status>HTTP/1.1 404 Not Found</status></response>"
        "</multistatus>";
    const Auflistung a = PropfindLesen(xml, "/");
    ASSERT_TRUE(a) << a.Beschreibung;
    EXPECT_EQ(Sortiert(a), (std::vector<Erwartet>{{"a.html", 17, false}}));
}

struct Listzeile {
    const char* name;
    const char* zeile;
    std::vector<Erwartet> eintraege;
};

class ListZeilen : public ::testing::TestWithParam<Listzeile> {};

TEST_P(ListZeilen, Eintrag) {
    const Auflistung a = ListLesen(GetParam().zeile);
    ASSERT_TRUE(a) << a.Beschreibung;
    EXPECT_EQ(Sortiert(a), GetParam().eintraege);
}

INSTANTIATE_TEST_SUITE_P(
    Formen, ListZeilen,
    ::testing::Values(
        Listzeile{"MitUhrzeit", "-rw-r--r--    1 ftp      ftp          4711 Jan  5 12:34 0105.html\r\n",
                  {{"0105.html", 4711, false}}},
        Listzeile{"MitJahr", "-rw-r--r-- 1 ftp ftp 12 Dec 31  2025 kalender.html\n", {{"kalender.html", 12, false}}},
        Listzeile{"OhneGruppe", "-rw-r--r-- 1 ftp 99 Mar 3 09:00 a.gif\n", {{"a.gif", 99, false}}},
        Listzeile{"IsoDatum", "-rw-r--r-- 1 user group 5 2026-01-05 12:34 b.js\n", {{"b.js", 5, false}}},
        Listzeile{"DeutscherMonat", "-rw-r--r-- 1 u g 7 Mär 17 08:15 c.css\n", {{"c.css", 7, false}}},
        Listzeile{"Leerzeichen", "-rw-r--r-- 1 u g 3 Jan  5 12:34  zwei  Leerzeichen \n",
                  {{" zwei  Leerzeichen ", 3, false}}},
        Listzeile{"Ordner", "drwxr-xr-x 2 u g 4096 Jan  5 12:34 2026\n", {{"2026", 0, true}}},
        Listzeile{"Verweis", "lrwxrwxrwx 1 u g 9 Jan  5 12:34 heute.html -> 2026/x.html\n",
                  {{"heute.html", 9, false}}},
        Listzeile{"SummeUndPunkte",
                  "total 8\ndrwxr-xr-x 2 u g 4096 Jan  5 12:34 .\ndrwxr-xr-x 2 u g 4096 Jan  5 12:34 ..\n",
                  {}},
        Listzeile{"Geraete", "crw-rw-rw- 1 root root 1, 3 Jan  5 12:34 null\n", {}},
        Listzeile{"Leer", "", {}}),
    [](const auto& fall) { return std::string(fall.param.name); });

struct Kaputt {
    const char* name;
    char art; // 'M' MLSD, 'L' LIST, 'P' PROPFIND
    std::string bytes;
    std::size_t offset;
    const char* meldung;
};

class KaputteListen : public ::testing::TestWithParam<Kaputt> {};

TEST_P(KaputteListen, Meldung) {
    const Kaputt& k = GetParam();
    const Auflistung a = k.art == 'M'   ? MlsdLesen(k.bytes)
                         : k.art == 'L' ? ListLesen(k.bytes)
                                        : PropfindLesen(k.bytes, "/losung/2026/");
    ASSERT_FALSE(a);
    EXPECT_EQ(a.Fehler, Uebertragungsfehler::Protokoll);
    EXPECT_EQ(a.Offset, k.offset);
    EXPECT_EQ(a.Beschreibung, k.meldung);
    EXPECT_TRUE(a.Eintraege.empty());
}

const std::string kMs = "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\">";

INSTANTIATE_TEST_SUITE_P(
    Faelle, KaputteListen,
    ::testing::Values(
        Kaputt{"MlsdOhneLeerzeichen", 'M', "type=file;size=1; a\r\ntype=file;size=2;b\r\n", 21,
               "Die Verzeichnisliste des Servers (MLSD) ist in Zeile 2 unverständlich: vor dem Namen fehlt das "
               "Leerzeichen."},
        Kaputt{"MlsdGroesseKeineZahl", 'M', "type=file;size=12a; a\n", 0,
               "Die Verzeichnisliste des Servers (MLSD) ist in Zeile 1 unverständlich: die Größe „12a“ ist keine "
               "Zahl."},
        Kaputt{"MlsdAngabeOhneGleich", 'M', "type=file;groesse; a\n", 0,
               "Die Verzeichnisliste des Servers (MLSD) ist in Zeile 1 unverständlich: die Angabe „groesse“ hat "
               "kein Gleichheitszeichen."},
        Kaputt{"MlsdOhneName", 'M', "type=file;size=1; \n", 0,
               "Die Verzeichnisliste des Servers (MLSD) ist in Zeile 1 unverständlich: der Name fehlt."},
        Kaputt{"MlsdSchraegstrich", 'M', "type=file;size=1; ../a\n", 0,
               "Die Verzeichnisliste des Servers (MLSD) ist in Zeile 1 unverständlich: der Name „../a“ enthält "
               "einen Schrägstrich oder ein Nullzeichen."},
        Kaputt{"ListDosForm", 'L', "01-05-26  12:34PM       <DIR>          2026\r\n", 0,
               "Die Verzeichnisliste des Servers (LIST) ist in Zeile 1 unverständlich: die Zeile „01-05-26  "
               "12:34PM       <DIR>          2026“ ist kein Verzeichniseintrag."},
        Kaputt{"ListUnbekannteArt", 'L', "total 1\nx--------- 1 u g 3 Jan 5 12:34 a\n", 8,
               "Die Verzeichnisliste des Servers (LIST) ist in Zeile 2 unverständlich: die Dateiart „x“ ist "
               "unbekannt."},
        Kaputt{"ListOhneDatum", 'L', "-rw-r--r-- 1 u g 3 a\n", 0,
               "Die Verzeichnisliste des Servers (LIST) ist in Zeile 1 unverständlich: die Zeile „-rw-r--r-- 1 u g "
               "3 a“ ist kein Verzeichniseintrag."},
        Kaputt{"ListOhneName", 'L', "-rw-r--r-- 1 u g 3 Jan 5 12:34\n", 0,
               "Die Verzeichnisliste des Servers (LIST) ist in Zeile 1 unverständlich: der Name fehlt."},
        Kaputt{"ListGroesseZuGross", 'L', "-rw-r--r-- 1 u g 99999999999999999999 Jan 5 12:34 a\n", 0,
               "Die Verzeichnisliste des Servers (LIST) ist in Zeile 1 unverständlich: die Größe "
               "„99999999999999999999“ ist keine Zahl."},
        Kaputt{"PropfindKeinXml", 'P', "<html><body>Fehler</body>", 24,
               "Die Antwort des Servers auf PROPFIND ist kein wohlgeformtes XML (Byte 24)."},
        Kaputt{"PropfindFremdeWurzel", 'P', "<?xml version=\"1.0\"?><multistatus/>", 21,
               "Die Antwort des Servers auf PROPFIND ist keine WebDAV-Statusliste (multistatus)."},
        Kaputt{"PropfindOhneHref", 'P', kMs + "<D:response><D:status>HTTP/1.1 200 OK</D:status></D:response>"
                                              "</D:multistatus>",
               kMs.size(), "Ein Eintrag der WebDAV-Antwort hat keine Adresse (href)."},
        Kaputt{"PropfindFalschKodiert", 'P', kMs + "<D:response><D:href>/losung/2026/a%2</D:href></D:response>"
                                                   "</D:multistatus>",
               kMs.size(), "Die Adresse „/losung/2026/a%2“ in der WebDAV-Antwort ist falsch kodiert."},
        Kaputt{"PropfindFremderOrdner", 'P', kMs + "<D:response><D:href>/anderswo/a.html</D:href></D:response>"
                                                   "</D:multistatus>",
               kMs.size(),
               "Die Adresse „/anderswo/a.html“ in der WebDAV-Antwort liegt nicht im Ordner „/losung/2026/“."},
        Kaputt{"PropfindEnkel", 'P', kMs + "<D:response><D:href>/losung/2026/x%2Fy</D:href></D:response>"
                                           "</D:multistatus>",
               kMs.size(),
               "Die Adresse „/losung/2026/x%2Fy“ in der WebDAV-Antwort liegt nicht im Ordner „/losung/2026/“."},
        Kaputt{"PropfindGroesseKeineZahl", 'P',
               kMs + "<D:response><D:href>/losung/2026/a</D:href><D:propstat><D:prop><D:getcontentlength>-1"
                     "</D:getcontentlength></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
                     "</D:response></D:multistatus>",
               kMs.size(), "Die Größe „-1“ von „a“ in der WebDAV-Antwort ist keine Zahl."}),
    [](const auto& fall) { return std::string(fall.param.name); });

// What the writers produce reads back as the same entries, names with blanks, umlauts and
// characters that mean something in addresses or XML included.
TEST(Fernlisten, SchreibenUndLesen) {
    const std::vector<Ferneintrag> eintraege = {
        {"0101.html", 1234, false},     {"unter ordner", 0, true}, {" führend und hinten ", 0, false},
        {"a%20b&<c>?#;x=y.html", 7, false}, {"groß", 18446744073709551615ull, false}};
    std::vector<Erwartet> erwartet;
    for (const Ferneintrag& e : eintraege)
        erwartet.push_back({e.Name, e.Groesse, e.Ordner});
    std::sort(erwartet.begin(), erwartet.end(), [](const Erwartet& x, const Erwartet& y) { return x.Name < y.Name; });
    const Auflistung mlsd = MlsdLesen(MlsdSchreiben(eintraege));
    const Auflistung list = ListLesen(ListSchreiben(eintraege));
    const Auflistung dav = PropfindLesen(PropfindSchreiben("/web space/losung", eintraege), "/web space/losung/");
    for (const Auflistung* a : {&mlsd, &list, &dav}) {
        ASSERT_TRUE(*a) << a->Beschreibung;
        EXPECT_EQ(Sortiert(*a), erwartet);
    }
}

} // namespace
} // namespace tf::publish
