// Demo data: the text source, the files the build generates from it, and reading them back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/data/datendatei.h"
#include "tests/support/hilfen.h"
#include "tools/demoquelle.h"

namespace fs = std::filesystem;

namespace {

// The demo text source lives in the source tree, while the generated data files are looked for in
// the build tree's System folder, so the build tests below need the build to have written them
// first.
const fs::path kQuelle = fs::path(TF_SOURCE_DIR) / "resources" / "demo" / "demolosungen.txt";
const fs::path kSystem = fs::path(TF_BINARY_DIR) / "System";

// EXPECT rather than ASSERT because the helper returns a value; a parse failure is recorded and
// the test goes on with whatever pairs were parsed.
std::vector<tf::Tagestext> Paare() {
    const tf::demo::Demoquelle q = tf::demo::DemoquelleLesen(tf::test::DateiInhalt(kQuelle));
    EXPECT_TRUE(q) << q.Beschreibung;
    return q.Paare;
}

// Reads day n (1-based) of the given year from the built data files into an RTF document, then
// splits it into the six text fields; each failure is recorded, but the text is still returned.
tf::Tagestext TagLesen(const std::string& jahr, int n) {
    tf::RtfDokument rtf;
    const auto ergebnis = tf::xLosungErmitteln(kSystem, n, jahr, rtf);
    EXPECT_TRUE(ergebnis) << ergebnis.Beschreibung;
    const tf::Tagestextergebnis t = tf::TagestextAufteilen(rtf, n);
    EXPECT_TRUE(t) << t.Beschreibung;
    return t.Text;
}

// At least 60 pairs are required, and the first line of the source must be the marker that these
// are demo data.
TEST(Demodaten, QuelleHatGenugPaareUndIstAlsDemoMarkiert) {
    const auto paare = Paare();
    EXPECT_GE(paare.size(), 60u);
    EXPECT_TRUE(
        tf::test::DateiInhalt(kQuelle).starts_with("# DEMODATEN - NICHT DIE ECHTEN LOSUNGEN"));
}

// Every pair goes through a record and comes back unchanged, so the source holds nothing the
// reader would remove or cut.
TEST(Demodaten, JedesPaarLiestSichUnveraendertZurueck) {
    // Builds one record per pair and one 2026 data file from them in memory, so this checks the
    // round trip without needing the built files.
    const auto paare = Paare();
    std::vector<std::string> saetze;
    for (const auto& t : paare)
        saetze.push_back(tf::TagesdatensatzErzeugen(t));
    const std::string datei = tf::DatendateiErzeugen(2026, saetze);
    // Day numbers are 1-based: pair i is stored as day i + 1.
    for (std::size_t i = 0; i < paare.size(); ++i) {
        tf::RtfDokument rtf;
        ASSERT_TRUE(
            tf::LosungErmittelnAusPuffer(datei, static_cast<std::int32_t>(i + 1), "2026", rtf));
        EXPECT_EQ(tf::TagestextAufteilen(rtf, static_cast<std::int32_t>(i + 1)).Text, paare[i])
            << "pair " << i + 1 << ": " << paare[i].LosungStelle;
    }
}

// Byte-for-byte comparison against what the generator produces from the current source, so editing
// the source without rebuilding the target fails here.
TEST(Demodaten, GebauteDateienEntsprechenDerQuelle) {
    const auto paare = Paare();
    for (const int jahr : {2026, 2027}) {
        const fs::path datei = kSystem / tf::DatendateiName(std::to_string(jahr));
        ASSERT_TRUE(fs::exists(datei)) << datei << " missing: build the target tf_demodaten";
        EXPECT_TRUE(tf::test::DateiInhalt(datei) == tf::demo::DemodateiErzeugen(paare, jahr))
            << datei << " is out of date with " << kQuelle;
    }
}

// Neither 2026 nor 2027 is a leap year, so the header check must report 365 days for both.
TEST(Demodaten, DateienBestehenDieKopfpruefungDesLaufsMit365Tagen) {
    EXPECT_EQ(tf::DatendateiKopfPruefen(kSystem, "2026").Tage, 365);
    EXPECT_EQ(tf::DatendateiKopfPruefen(kSystem, "2027").Tage, 365);
}

TEST(Demodaten, ErsterTag2026) {
    const tf::Tagestext t = TagLesen("2026", 1);
    EXPECT_EQ(t.LosungEinleitung, "");
    EXPECT_EQ(t.Losung, "Der HERR ist mein Hirte; mir wird nichts mangeln.");
    EXPECT_EQ(t.LosungStelle, "Psalm 23,1");
    EXPECT_EQ(t.LehrtextEinleitung, "Jesus spricht:");
    // A verse that follows an introduction starts with one space; the parser adds it (see the last
    // test), while the verse of day 1's Losung, which has no introduction, gets none.
    EXPECT_EQ(
        t.Lehrtext,
        " Ich bin ein guter Hirte. Der gute Hirte l\u00e4\u00dft sein Leben f\u00fcr die Schafe.");
    EXPECT_EQ(t.LehrtextStelle, "Johannes 10,11");
}

TEST(Demodaten, TagMitLosungseinleitung) {
    const tf::Tagestext t = TagLesen("2026", 5);
    EXPECT_EQ(t.LosungEinleitung, "Der HERR spricht:");
    EXPECT_TRUE(t.Losung.starts_with(" F\u00fcrchte dich nicht,")) << t.Losung;
    EXPECT_EQ(t.LosungStelle, "Jesaja 43,1");
    EXPECT_EQ(t.LehrtextEinleitung, "");
    EXPECT_EQ(t.LehrtextStelle, "Johannes 3,16");
}

TEST(Demodaten, LetzteTageWiederholenDiePaareInFolge) {
    const auto paare = Paare();
    ASSERT_FALSE(paare.empty());
    // Day 365 is pair index 364; with fewer pairs than days they repeat in order, e.g. 100 pairs
    // give 364 % 100 = 64, pair 65.
    EXPECT_EQ(TagLesen("2026", 365), paare[364 % paare.size()]);
    EXPECT_EQ(TagLesen("2027", 365), paare[364 % paare.size()]);
    tf::RtfDokument rtf;
    // Day 366 does not exist in a year of 365 days and must be rejected.
    EXPECT_FALSE(tf::xLosungErmitteln(kSystem, 366, "2026", rtf));
}

TEST(Demodaten, SchaltjahrBekommt366Tage) {
    // A single pair is enough: the generator repeats it for every day of 2028, a leap year, so day
    // 366 is found and day 367 is not.
    std::vector<tf::Tagestext> paare{
        tf::Tagestext{"", "Vers eins.", "Psalm 1,1", "", "Vers zwei.", "Johannes 1,1"}};
    const std::string datei = tf::demo::DemodateiErzeugen(paare, 2028);
    tf::RtfDokument rtf;
    EXPECT_TRUE(tf::LosungErmittelnAusPuffer(datei, 366, "2028", rtf));
    EXPECT_FALSE(tf::LosungErmittelnAusPuffer(datei, 367, "2028", rtf));
}

// One rejected source: the case name used in the test's name, the input text and the exact message
// expected.
struct Quellfehler {
    const char* name;
    const char* text;
    const char* meldung;
};

const Quellfehler kQuellfehler[] = {
    {"NtZuerst", "NT Johannes 1,1 | Vers.\n", "Zeile 1: eine NT-Zeile braucht eine AT-Zeile davor"},
    {"ZweimalAt", "AT Psalm 1,1 | Vers.\nAT Psalm 1,2 | Vers.\n",
     "Zeile 2: nach einer AT-Zeile muss eine NT-Zeile folgen"},
    {"LetztesAtAllein", "AT Psalm 1,1 | Vers.\n",
     "Zeile 2: die letzte AT-Zeile hat keine NT-Zeile"},
    {"FalscherZeilenanfang", "# Kommentar\n\nXX Psalm 1,1 | Vers.\n",
     "Zeile 3: Zeile muss mit \"AT \" oder \"NT \" beginnen"},
    {"Raute", "AT Psalm 1,1 | Vers #1.\n", "Zeile 1: '#' im Text"},
    {"GeschuetztesLeerzeichen", "AT Psalm\u00a01,1 | Vers.\n",
     "Zeile 1: gesch\u00fctztes Leerzeichen im Text"},
    {"DreiLeerzeichen", "AT Psalm 1,1 | Vers   eins.\n", "Zeile 1: drei Leerzeichen im Text"},
    {"NichtWindows1252", "AT Psalm 1,1 | Vers \u2192 eins.\n",
     "Zeile 1: Zeichen au\u00dferhalb von Windows-1252"},
    {"EinFeld", "AT Psalm 1,1\n", "Zeile 1: erwartet: Stelle | [Einleitung: |] Vers"},
    {"VierFelder", "AT Psalm 1,1 | a: | b | c\n",
     "Zeile 1: erwartet: Stelle | [Einleitung: |] Vers"},
    {"LeererVers", "AT Psalm 1,1 |  \n", "Zeile 1: leeres Feld"},
    {"EinleitungOhneDoppelpunkt", "AT Psalm 1,1 | Gott spricht | Vers.\n",
     "Zeile 1: die Einleitung muss mit ihrem einzigen ':' enden"},
    {"EinleitungMitZweiDoppelpunkten", "AT Psalm 1,1 | Er: sprach: | Vers.\n",
     "Zeile 1: die Einleitung muss mit ihrem einzigen ':' enden"},
    {"Leer", "# nur Kommentar\n", "Zeile 2: keine Losungen gefunden"},
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const Quellfehler& q, std::ostream* os) {
    *os << q.name;
}

class Quellfehlerfaelle : public ::testing::TestWithParam<Quellfehler> {};

// The parse must fail, and its description must match the expected message exactly.
TEST_P(Quellfehlerfaelle, WirdMitZeileUndGrundAbgelehnt) {
    const tf::demo::Demoquelle q = tf::demo::DemoquelleLesen(GetParam().text);
    EXPECT_FALSE(q);
    EXPECT_EQ(q.Beschreibung, GetParam().meldung);
}

INSTANTIATE_TEST_SUITE_P(Demoquelle, Quellfehlerfaelle, ::testing::ValuesIn(kQuellfehler),
                         tf::test::NachName());

// Checks the trimming rules: an extra space after "AT", CRLF line ends and spaces around the
// fields are removed, the introduction keeps its colon, and the verse after an introduction gets
// exactly one leading space.
TEST(Demoquelle, EinleitungBehaeltDoppelpunktUndVersBekommtLeerzeichen) {
    const auto p = tf::demo::DemoquelleLesen(
        "AT  Psalm 1,1 |Vers eins.\r\nNT Lukas 1,1 | Jesus spricht:  |  Vers zwei. \r\n");
    ASSERT_TRUE(p);
    ASSERT_EQ(p.Paare.size(), 1u);
    EXPECT_EQ(p.Paare[0], (tf::Tagestext{"", "Vers eins.", "Psalm 1,1",
                                         "Jesus spricht:", " Vers zwei.", "Lukas 1,1"}));
}

} // namespace
