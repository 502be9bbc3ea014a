// Readers of remote folder listings: real server outputs, the shapes of LIST lines and of the
// times of each listing, broken and oversized inputs with their messages, and the writers read
// back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "core/publish/curl/ftp_auflistung.h"
#include "core/publish/curl/webdav_auflistung.h"
#include "tests/support/hilfen.h"

namespace tf::publish {
namespace {

using tf::test::Fixture;
using tf::test::NachName;

// The reference of LIST dates without a year: 2026-12-13 12:00:00 UTC.
constexpr std::int64_t kJetzt = 1797163200;

// A listing entry reduced to its comparable fields. The defaulted == lets whole vectors compare in
// one EXPECT_EQ, and Zeit stays unset where a case gives no time.
struct Erwartet {
    std::string Name;
    std::uint64_t Groesse;
    bool Ordner;
    std::optional<std::int64_t> Zeit = std::nullopt;
    bool operator==(const Erwartet&) const = default;
};

// Copies the entries and sorts them by name, so comparisons do not depend on the order in which
// the server or the reader produced them.
std::vector<Erwartet> Sortiert(const Auflistung& a) {
    std::vector<Erwartet> v;
    for (const Ferneintrag& e : a.Eintraege)
        v.push_back({e.Name, e.Groesse, e.Ordner, e.Zeit});
    std::sort(v.begin(), v.end(), [](const Erwartet& x, const Erwartet& y) { return x.Name < y.Name; });
    return v;
}

// gtest looks this up by name to print entries in failure messages. It prints the name, the size,
// " /" for a folder and "@" with the seconds when a time is known.
void PrintTo(const Erwartet& e, std::ostream* os) {
    *os << e.Name << " " << e.Groesse << (e.Ordner ? " /" : "");
    if (e.Zeit)
        *os << " @" << *e.Zeit;
}

// The folder of the fixtures: a page, a name with blanks and umlauts, a subfolder, a link, and
// (where the listing shows hidden names) a leftover temporary upload.
TEST(Fernlisten, MlsdDesFtpServers) {
    const Auflistung a = MlsdLesen(Fixture("fernlisten/mlsd_2026.txt"));
    ASSERT_TRUE(a) << a.Beschreibung;
    EXPECT_TRUE(a.Vorhanden);
    // Every expected entry carries this one modify time, to the second.
    constexpr std::int64_t kGeaendert = 1797142556; // 2026-12-13 06:15:56 UTC
    EXPECT_EQ(Sortiert(a), (std::vector<Erwartet>{{".0102.html.tfpub-AbCd1234", 1, false, kGeaendert},
                                                  {"0101.html", 1234, false, kGeaendert},
                                                  {"Größe mit Leerzeichen.html", 3, false, kGeaendert},
                                                  {"unter ordner", 0, true, kGeaendert},
                                                  {"verweis.html", 9, false, kGeaendert}}));
}

TEST(Fernlisten, ListDesFtpServers) {
    // The same server as above: "Dec 13 06:15" without a year, its minute of the MLSD time.
    const Auflistung a = ListLesen(Fixture("fernlisten/list_2026.txt"), kJetzt);
    ASSERT_TRUE(a) << a.Beschreibung;
    // LIST gives only minutes, so the MLSD time loses its 56 seconds: 1797142556 - 56 =
    // 1797142500.
    constexpr std::int64_t kGeaendert = 1797142500; // 2026-12-13 06:15 UTC
    EXPECT_EQ(Sortiert(a), (std::vector<Erwartet>{{"0101.html", 1234, false, kGeaendert},
                                                  {"Größe mit Leerzeichen.html", 3, false, kGeaendert},
                                                  {"unter ordner", 0, true, kGeaendert},
                                                  {"verweis.html", 9, false, kGeaendert}}));
}

TEST(Fernlisten, PropfindDesWebdavServers) {
    const Auflistung a = PropfindLesen(Fixture("fernlisten/propfind_2026.xml"), "/losung/2026/");
    ASSERT_TRUE(a) << a.Beschreibung;
    // No expectation here has a time, so Zeit must come back unset for every entry.
    EXPECT_EQ(Sortiert(a), (std::vector<Erwartet>{{"0101.html", 1234, false},
                                                  {"Größe mit Leerzeichen.html", 3, false},
                                                  {"leer.gif", 0, false},
                                                  {"unter ordner", 0, true}}));
    // The folder asked for without its final slash, and hrefs as absolute addresses.
    std::string absolut = Fixture("fernlisten/propfind_2026.xml");
    // Inserts scheme and host right after each opening href tag. p += 8 steps past the tag, so the
    // search resumes inside the inserted text and cannot find the same tag again.
    for (std::size_t p = 0; (p = absolut.find("<D:href>", p)) != std::string::npos; p += 8)
        absolut.insert(p + 8, "https://127.0.0.1:8443");
    const Auflistung b = PropfindLesen(absolut, "/losung/2026");
    ASSERT_TRUE(b) << b.Beschreibung;
    // Both spellings must read to the same entries. The reader must therefore compare paths rather
    // than whole addresses, and accept the folder with or without its final slash.
    EXPECT_EQ(Sortiert(b), Sortiert(a));
}

TEST(Fernlisten, PropfindMitAnderemPraefixUndStandardnamensraum) {
    // Uses the default namespace instead of the D: prefix. The resourcetype in a foreign namespace
    // must not make a.html a folder, the 404 response must be dropped, and the size " 17 " must
    // read as 17 despite the blanks.
    const std::string xml =
        "<?xml version=\"1.0\"?>\n"
        "<multistatus xmlns=\"DAV:\"><response><href>/</href><propstat><prop><resourcetype>"
        "<collection/></resourcetype></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
        "<response><href>/a.html</href><propstat><prop><getcontentlength> 17 </getcontentlength>"
        "<x:resourcetype xmlns:x=\"urn:fremd\"><x:collection/></x:resourcetype></prop>"
        "<status>HTTP/1.1 200 OK</status></propstat></response>"
        "<response><href>/weg.html</href><status>HTTP/1.1 404 Not Found</status></response>"
        "</multistatus>";
    // The response for "/" names the folder asked for itself, so it is not listed as an entry.
    const Auflistung a = PropfindLesen(xml, "/");
    ASSERT_TRUE(a) << a.Beschreibung;
    EXPECT_EQ(Sortiert(a), (std::vector<Erwartet>{{"a.html", 17, false}}));
}

// One LIST case. jetzt defaults to the common reference and is set only where the chosen year
// depends on it.
struct Listzeile {
    const char* name;
    const char* zeile;
    std::vector<Erwartet> eintraege;
    std::int64_t jetzt = kJetzt;
};

class ListZeilen : public ::testing::TestWithParam<Listzeile> {};

// Each line is read as a whole listing. Cases that expect no entries show that totals, ".", ".."
// and device lines are skipped without an error.
TEST_P(ListZeilen, Eintrag) {
    const Auflistung a = ListLesen(GetParam().zeile, GetParam().jetzt);
    ASSERT_TRUE(a) << a.Beschreibung;
    EXPECT_EQ(Sortiert(a), GetParam().eintraege);
}

// 2026-01-05 12:34 UTC, the time of most rows.
constexpr std::int64_t kJan5 = 1767616440;

// Shapes of a line, and the time each date gives: without a year, the latest year in which it
// lies at most a day after the reference (2026-12-13 12:00 UTC).
INSTANTIATE_TEST_SUITE_P(
    Formen, ListZeilen,
    ::testing::Values(
        Listzeile{"MitUhrzeit", "-rw-r--r--    1 ftp      ftp          4711 Jan  5 12:34 0105.html\r\n",
                  {{"0105.html", 4711, false, kJan5}}},
        Listzeile{"MitJahr", "-rw-r--r-- 1 ftp ftp 12 Dec 31  2025 kalender.html\n",
                  {{"kalender.html", 12, false, 1767139200 /* 2025-12-31 00:00 */}}},
        Listzeile{"OhneGruppe", "-rw-r--r-- 1 ftp 99 Mar 3 09:00 a.gif\n",
                  {{"a.gif", 99, false, 1772528400 /* 2026-03-03 09:00 */}}},
        Listzeile{"IsoDatum", "-rw-r--r-- 1 user group 5 2026-01-05 12:34 b.js\n", {{"b.js", 5, false, kJan5}}},
        Listzeile{"DeutscherMonat", "-rw-r--r-- 1 u g 7 Mär 17 08:15 c.css\n",
                  {{"c.css", 7, false, 1773735300 /* 2026-03-17 08:15 */}}},
        Listzeile{"DeutscherMonatMitJahr", "-rw-r--r-- 1 u g 7 DEZ 31  2024 d.css\n",
                  {{"d.css", 7, false, 1735603200 /* 2024-12-31 00:00 */}}},
        Listzeile{"HeuteSpaeterAlsDieReferenz", "-rw-r--r-- 1 u g 1 Dec 13 17:42 a\n",
                  {{"a", 1, false, 1797183720 /* 2026-12-13 17:42 */}}},
        Listzeile{"EinenTagNachDerReferenz", "-rw-r--r-- 1 u g 1 Dec 14 11:59 a\n",
                  {{"a", 1, false, 1797249540 /* 2026-12-14 11:59 */}}},
        Listzeile{"MehrAlsEinenTagDanachIstVorjahr", "-rw-r--r-- 1 u g 1 Dec 14 12:01 a\n",
                  {{"a", 1, false, 1765713660 /* 2025-12-14 12:01 */}}},
        Listzeile{"JahreswechselNachSilvester", "-rw-r--r-- 1 u g 1 Dec 31 23:59 a\n",
                  {{"a", 1, false, 1798761540 /* 2026-12-31 23:59 */}},
                  1798763400 /* 2027-01-01 00:30 */},
        Listzeile{"SchalttagImLetztenSchaltjahr", "-rw-r--r-- 1 u g 1 Feb 29 10:00 a\n",
                  {{"a", 1, false, 1709200800 /* 2024-02-29 10:00 */}}},
        Listzeile{"UnbekannterMonatOhneZeit", "-rw-r--r-- 1 u g 1 Foo  5 12:34 a\n", {{"a", 1, false}}},
        Listzeile{"UnmoeglicherTagOhneZeit", "-rw-r--r-- 1 u g 1 Feb 30 12:34 a\n", {{"a", 1, false}}},
        Listzeile{"UnmoeglicheStundeOhneZeit", "-rw-r--r-- 1 u g 1 Jan  5 24:00 a\n", {{"a", 1, false}}},
        Listzeile{"Leerzeichen", "-rw-r--r-- 1 u g 3 Jan  5 12:34  zwei  Leerzeichen \n",
                  {{" zwei  Leerzeichen ", 3, false, kJan5}}},
        Listzeile{"Ordner", "drwxr-xr-x 2 u g 4096 Jan  5 12:34 2026\n", {{"2026", 0, true, kJan5}}},
        Listzeile{"Verweis", "lrwxrwxrwx 1 u g 9 Jan  5 12:34 heute.html -> 2026/x.html\n",
                  {{"heute.html", 9, false, kJan5}}},
        Listzeile{"SummeUndPunkte",
                  "total 8\ndrwxr-xr-x 2 u g 4096 Jan  5 12:34 .\ndrwxr-xr-x 2 u g 4096 Jan  5 12:34 ..\n",
                  {}},
        Listzeile{"Geraete", "crw-rw-rw- 1 root root 1, 3 Jan  5 12:34 null\n", {}},
        Listzeile{"Leer", "", {}}),
    NachName{});

// The modify fact of MLSD and getlastmodified of WebDAV, each read as a whole listing.
struct Zeitfall {
    const char* name;
    char art; // 'M' MLSD fact, 'P' PROPFIND property
    const char* text;
    // The expected seconds, or nullopt where the text must be rejected. In that case the entry is
    // still listed, just without a time.
    std::optional<std::int64_t> zeit;
};

class Zeitangaben : public ::testing::TestWithParam<Zeitfall> {};

TEST_P(Zeitangaben, Zeit) {
    const Zeitfall& f = GetParam();
    // Each text is wrapped into a one-entry listing. For MLSD it becomes a fact before "; a"; for
    // PROPFIND it becomes the getlastmodified of a 200 response for "/a".
    const Auflistung a =
        f.art == 'M'
            ? MlsdLesen("type=file;size=1;" + std::string(f.text) + "; a\r\n")
            : PropfindLesen("<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/a</D:href><D:propstat><D:prop>"
                            "<D:getlastmodified>" + std::string(f.text) + "</D:getlastmodified></D:prop>"
                            "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response></D:multistatus>",
                            "/");
    // A bad time is never an error of the listing, so the listing must still succeed with its one
    // entry.
    ASSERT_TRUE(a) << a.Beschreibung;
    ASSERT_EQ(a.Eintraege.size(), 1u);
    EXPECT_EQ(a.Eintraege[0].Zeit, f.zeit);
}

// 5 seconds after 1797183720, the minute of the LIST case at 17:42, so cases that keep seconds
// differ from minute-only ones.
constexpr std::int64_t kZeit = 1797183725; // 2026-12-13 17:42:05 UTC

// What the cases require: MLSD needs all 14 digits; a fraction is dropped only when digits follow
// the dot; the fact name is matched in any case; second 60 rolls into the next minute. HTTP dates
// must be the form with a comma, a four-digit year and GMT. A one-digit day and blanks around the
// date are accepted; the old two-digit-year form, the asctime form, a missing seconds field and a
// numeric zone are not.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Zeitangaben,
    ::testing::Values(Zeitfall{"MlsdSekunden", 'M', "modify=20261213174205", kZeit},
                      Zeitfall{"MlsdBruchteilFaellt", 'M', "modify=20261213174205.987", kZeit},
                      Zeitfall{"MlsdGrossgeschrieben", 'M', "MODIFY=19700101000000", 0},
                      Zeitfall{"MlsdSchaltsekunde", 'M', "modify=20161231235960", 1483228800},
                      Zeitfall{"MlsdZuKurz", 'M', "modify=2026121317420", std::nullopt},
                      Zeitfall{"MlsdMonat13", 'M', "modify=20261313174205", std::nullopt},
                      Zeitfall{"MlsdBruchOhneZiffern", 'M', "modify=20261213174205.x", std::nullopt},
                      Zeitfall{"MlsdOhneAngabe", 'M', "perm=r", std::nullopt},
                      Zeitfall{"HttpDatum", 'P', "Sun, 13 Dec 2026 17:42:05 GMT", kZeit},
                      Zeitfall{"HttpDatumMitLeerraum", 'P', "\n  Sun, 13 Dec 2026 17:42:05 GMT \n", kZeit},
                      Zeitfall{"HttpEinstelligerTag", 'P', "Thu, 1 Jan 1970 00:00:00 GMT", 0},
                      Zeitfall{"HttpAltesFormat", 'P', "Sunday, 13-Dec-26 17:42:05 GMT", std::nullopt},
                      Zeitfall{"HttpAsctime", 'P', "Sun Dec 13 17:42:05 2026", std::nullopt},
                      Zeitfall{"HttpOhneSekunden", 'P', "Sun, 13 Dec 2026 17:42 GMT", std::nullopt},
                      Zeitfall{"HttpOrtszeit", 'P', "Sun, 13 Dec 2026 17:42:05 +0100", std::nullopt},
                      Zeitfall{"HttpUnmoeglicherTag", 'P', "Tue, 31 Feb 2026 00:00:00 GMT", std::nullopt},
                      Zeitfall{"HttpLeer", 'P', "", std::nullopt}),
    NachName{});

struct Kaputt {
    const char* name;
    char art; // 'M' MLSD, 'L' LIST, 'P' PROPFIND
    std::string bytes;
    std::size_t offset;
    const char* meldung;
};

class KaputteListen : public ::testing::TestWithParam<Kaputt> {};

// Every broken input must fail as a protocol error, and no entries read before the fault may
// remain in the result.
TEST_P(KaputteListen, Meldung) {
    const Kaputt& k = GetParam();
    const Auflistung a = k.art == 'M'   ? MlsdLesen(k.bytes)
                         : k.art == 'L' ? ListLesen(k.bytes, kJetzt)
                                        : PropfindLesen(k.bytes, "/losung/2026/");
    ASSERT_FALSE(a);
    EXPECT_EQ(a.Fehler, Uebertragungsfehler::Protokoll);
    EXPECT_EQ(a.Offset, k.offset);
    EXPECT_EQ(a.Beschreibung, k.meldung);
    EXPECT_TRUE(a.Eintraege.empty());
}

// The shared head of the PROPFIND cases. Their offset kMs.size() points just past it, at the start
// of the bad response.
const std::string kMs = "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\">";

// Line numbers in the messages count from 1. A size above the 64-bit maximum is "keine Zahl" just
// as letters are, and so is "-1". A name with a slash is refused. The encoded slash in x%2Fy
// counts as leaving the folder. Offset 21 for the foreign root is the length of the XML
// declaration.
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
    NachName{});

// The bounds of a listing, small here: every line or response counts, also those left out.
struct Grenzfall {
    const char* name;
    char art; // 'M' MLSD, 'L' LIST, 'P' PROPFIND
    std::string bytes;
    std::size_t offset;
    const char* meldung; // nullptr: within the bounds
};

// Bounds of 3 entries, 20 bytes of names together and 1000 bytes of listing text, as the messages
// of the cases below show.
const Listengrenzen kKlein{3, 20, 1000};
const std::string kMlsdDatei = "type=file;size=1; a\r\n";
const std::string kMlsdPunkt = "type=cdir; .\r\n";
const std::string kListPunkt = "drwxr-xr-x 2 u g 4096 Jan  5 12:34 .\n";
const std::string kListGeraet = "crw-rw-rw- 1 root root 1, 3 Jan  5 12:34 null\n";
// The name is 15 bytes long, so one fits the 20-byte bound and two (30) do not. The error offset
// is then the start of the second line.
const std::string kListLang = "-rw-r--r-- 1 u g 1 Jan  5 12:34 fuenfzehn_lang_\n";
// One response without a propstat, so it carries no properties. The status defaults to 200 OK.
std::string DavAntwort(const std::string& href, const std::string& status = "200 OK") {
    return "<D:response><D:href>" + href + "</D:href><D:status>HTTP/1.1 " + status + "</D:status></D:response>";
}
const std::string kDavKopf = "<D:multistatus xmlns:D=\"DAV:\">";
// Three responses: the folder itself, a file and a 404. All three count, so a fourth response
// exceeds the bound of 3.
const std::string kDavDrei = kDavKopf + DavAntwort("/losung/2026/") + DavAntwort("/losung/2026/a") +
                             DavAntwort("/losung/2026/weg", "404 Not Found");
// The tail that each bound message carries after its first part.
constexpr const char* kSchluss = "; die Auflistung wurde abgebrochen. Ist im Profil der richtige Ordner eingetragen?";

class GrenzenDerListen : public ::testing::TestWithParam<Grenzfall> {};

// A null meldung means the input must read without error. Otherwise the message is the bound part
// followed by kSchluss.
TEST_P(GrenzenDerListen, Meldung) {
    const Grenzfall& f = GetParam();
    // Each reader takes the bounds as its last argument. Without that argument the default bounds
    // tested below apply.
    const Auflistung a = f.art == 'M'   ? MlsdLesen(f.bytes, kKlein)
                         : f.art == 'L' ? ListLesen(f.bytes, kJetzt, kKlein)
                                        : PropfindLesen(f.bytes, "/losung/2026/", kKlein);
    if (!f.meldung) {
        EXPECT_TRUE(a) << a.Beschreibung;
        return;
    }
    ASSERT_FALSE(a);
    EXPECT_EQ(a.Fehler, Uebertragungsfehler::Protokoll);
    EXPECT_EQ(a.Offset, f.offset);
    EXPECT_EQ(a.Beschreibung, f.meldung + std::string(kSchluss));
    EXPECT_TRUE(a.Eintraege.empty());
}

// Worked offsets: four MLSD lines of 21 bytes fail at 63, the start of the fourth. 21 + 979
// newlines make exactly 1000 bytes and pass; one more newline makes 1001 and fails at 1000, where
// the excess begins. In LIST, the fourth line fails after two dot lines and one device line,
// although none of them is kept. For PROPFIND the fourth response fails at kDavDrei.size(), its
// start.
INSTANTIATE_TEST_SUITE_P(
    Faelle, GrenzenDerListen,
    ::testing::Values(
        Grenzfall{"MlsdDreiEintraegeGehen", 'M', kMlsdDatei + kMlsdDatei + kMlsdDatei, 0, nullptr},
        Grenzfall{"MlsdVierEintraege", 'M', kMlsdDatei + kMlsdDatei + kMlsdDatei + kMlsdDatei,
                  3 * kMlsdDatei.size(), "Der Server liefert mehr als 3 Einträge"},
        Grenzfall{"MlsdEndlosePunkte", 'M', kMlsdPunkt + kMlsdPunkt + kMlsdPunkt + kMlsdPunkt,
                  3 * kMlsdPunkt.size(), "Der Server liefert mehr als 3 Einträge"},
        Grenzfall{"ListPunkteUndGeraete", 'L', kListPunkt + kListGeraet + kListPunkt + kListGeraet,
                  2 * kListPunkt.size() + kListGeraet.size(), "Der Server liefert mehr als 3 Einträge"},
        Grenzfall{"ListNamenZusammenZuLang", 'L', kListLang + kListLang, kListLang.size(),
                  "Der Server liefert Namen von zusammen mehr als 20 Bytes"},
        Grenzfall{"MlsdTextGenauAnDerGrenze", 'M', kMlsdDatei + std::string(979, '\n'), 0, nullptr},
        Grenzfall{"MlsdTextZuGross", 'M', kMlsdDatei + std::string(980, '\n'), 1000,
                  "Der Server liefert eine Verzeichnisliste von mehr als 1.000 Bytes"},
        Grenzfall{"PropfindDreiAntwortenGehen", 'P', kDavDrei + "</D:multistatus>", 0, nullptr},
        Grenzfall{"PropfindVierteAntwort", 'P', kDavDrei + DavAntwort("/losung/2026/b") + "</D:multistatus>",
                  kDavDrei.size(), "Der Server liefert mehr als 3 Einträge"},
        Grenzfall{"PropfindZuGross", 'P', kDavKopf + std::string(1000, ' ') + "</D:multistatus>", 1000,
                  "Der Server liefert eine Verzeichnisliste von mehr als 1.000 Bytes"}),
    NachName{});

// The bounds every listing has without being told: a server that answers with the entry "."
// over and over, with huge names, or with an endless text.
TEST(Fernlisten, StandardgrenzenBeendenEndloseListen) {
    // 100000 dot entries meet the default entry bound exactly. None of them is kept, yet each one
    // counts.
    std::string punkte;
    for (int i = 0; i < 100'000; ++i)
        punkte += kMlsdPunkt;
    const Auflistung genug = MlsdLesen(punkte);
    ASSERT_TRUE(genug) << genug.Beschreibung;
    EXPECT_TRUE(genug.Eintraege.empty());
    // One more line exceeds the bound, and the offset points at that extra line, which starts
    // right after the first 100000.
    const Auflistung punkt = MlsdLesen(punkte + kMlsdPunkt);
    EXPECT_EQ(punkt.Offset, punkte.size());
    EXPECT_EQ(punkt.Beschreibung, "Der Server liefert mehr als 100.000 Einträge" + std::string(kSchluss));

    // 17 names of 1000000 bytes each total 17000000 bytes, above the 16 MB bound that the message
    // names.
    std::string riesig;
    for (int i = 0; i < 17; ++i)
        riesig += "-rw-r--r-- 1 u g 1 Jan  5 12:34 " + std::string(1'000'000, static_cast<char>('a' + i)) + "\n";
    const Auflistung namen = ListLesen(riesig, kJetzt);
    EXPECT_EQ(namen.Beschreibung, "Der Server liefert Namen von zusammen mehr als 16 MB" + std::string(kSchluss));

    // The offset equals 50000000, so this bound is counted in bytes from the start of the input,
    // as the 1000 of kKlein is.
    const Auflistung gross = PropfindLesen(kDavKopf + std::string(50'000'000, ' ') + "</D:multistatus>", "/");
    EXPECT_EQ(gross.Offset, 50'000'000u);
    EXPECT_EQ(gross.Beschreibung,
              "Der Server liefert eine Verzeichnisliste von mehr als 50 MB" + std::string(kSchluss));
}

// What the writers produce reads back as the same entries, names with blanks, umlauts and
// characters that mean something in addresses or XML included.
TEST(Fernlisten, SchreibenUndLesen) {
    // Times whole minutes, so that LIST keeps them too; the first and last year it can write.
    const std::vector<Ferneintrag> eintraege = {
        {"0101.html", 1234, false, kJan5},
        {"unter ordner", 0, true, 1797183720},
        {" führend und hinten ", 0, false, -62167219200 /* 0000-01-01 00:00 */},
        {"a%20b&<c>?#;x=y.html", 7, false, 253402300740 /* 9999-12-31 23:59 */},
        {"groß", 18446744073709551615ull, false, 0}};
    // The expectation is the input itself, sorted by name as Sortiert sorts. Each writer and its
    // reader must round-trip every field, including the largest 64-bit size and the extreme times
    // of the list.
    std::vector<Erwartet> erwartet;
    for (const Ferneintrag& e : eintraege)
        erwartet.push_back({e.Name, e.Groesse, e.Ordner, e.Zeit});
    std::sort(erwartet.begin(), erwartet.end(), [](const Erwartet& x, const Erwartet& y) { return x.Name < y.Name; });
    const Auflistung mlsd = MlsdLesen(MlsdSchreiben(eintraege));
    const Auflistung list = ListLesen(ListSchreiben(eintraege), kJetzt);
    // The writer gets the folder without its final slash, while the reader is asked with the
    // slash. The written hrefs must read back as lying in that folder, despite the blank in its
    // path.
    const Auflistung dav = PropfindLesen(PropfindSchreiben("/web space/losung", eintraege), "/web space/losung/");
    // LIST is read with kJetzt as reference, yet times far from it must come back whole.
    // ListSchreiben must therefore write a date form that keeps the year.
    for (const Auflistung* a : {&mlsd, &list, &dav}) {
        ASSERT_TRUE(*a) << a->Beschreibung;
        EXPECT_EQ(Sortiert(*a), erwartet);
    }
}

} // namespace
} // namespace tf::publish
