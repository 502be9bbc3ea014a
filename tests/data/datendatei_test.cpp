/*
 * Tests reading the yearly data file from a buffer or from the System folder.
 * LosungErmittelnAusPuffer and xLosungErmitteln check the header and the index entry, then load
 * one day's record into an RtfDokument; TagestextAufteilen then splits that document's cleaned
 * text into the six Tagestext fields, so it must run after a successful read. DatendateiErzeugen
 * and TagesdatensatzErzeugen write the same format and are checked by round trips.
 * DatendateiKopfPruefen, JahreErmitteln and the command line are tested against files laid out in
 * a temporary program folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "core/base/datei.h"
#include "core/data/datendatei.h"
#include "core/data/datendatei_schreiber.h"
#include "core/data/zeichensatz.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// A data file laid out by hand, independent of the writer: records stored in reverse day order,
// separated by '#' filler, no padding.
std::string DateiVonHand(int jahr, const std::vector<std::string>& saetze) {
    // The header is 99 bytes, followed by one 8-byte index entry per day: position, then length.
    std::string d(99 + 8 * saetze.size(), '\0');
    // Offsets 4, 8 and 12 hold the identifier, the year and the day count; offset 0 is filled in
    // last.
    test::Int32Setzen(d, 4, 6666);
    test::Int32Setzen(d, 8, jahr);
    test::Int32Setzen(d, 12, static_cast<std::int64_t>(saetze.size()));
    // Counts down, so the last day's record is stored first and the first day's record ends
    // exactly at the file's end.
    for (std::size_t n = saetze.size(); n-- > 0;) {
        d += "####";
        // Positions are 1-based: after "####" the record's first byte sits at index d.size(), so
        // d.size() + 1. For one record: 107 bytes of header and index, 111 after the filler, so
        // position 112.
        test::Int32Setzen(d, 99 + 8 * n, static_cast<std::int64_t>(d.size() + 1));
        test::Int32Setzen(d, 99 + 8 * n + 4, static_cast<std::int64_t>(saetze[n].size()));
        d += saetze[n];
    }
    // The length field can only be set once every record is appended and the size is final.
    test::Int32Setzen(d, 0, static_cast<std::int64_t>(d.size()));
    return d;
}

// A one-day file whose record is the given RTF.
std::string EinTag(const std::string& rtf) {
    return DateiVonHand(2005, {rtf});
}

// The cleaned plain text of day 1 of a one-day file, as UTF-8.
std::string Bereinigt(const std::string& rtf) {
    RtfDokument d;
    const Datendateiergebnis e = LosungErmittelnAusPuffer(EinTag(rtf), 1, "2005", d);
    EXPECT_TRUE(e) << e.Beschreibung;
    return U32ZuUtf8(d.Text());
}

// A temporary program folder with its System folder.
struct Programmordner : test::TempOrdner {
    // The readers take the System folder rather than the program folder, so it must exist before
    // files are placed in it.
    Programmordner() { fs::create_directories(System()); }
    fs::path System() const { return Pfad() / "System"; }
};

// Fields in order: Losung introduction, Losung, its reference, Lehrtext introduction, Lehrtext,
// its reference. A verse that follows an introduction keeps its leading blank.
const Tagestext kBeispiel{"Jesus Christus spricht:",  " Ich bin der gute Hirte.",
                          "Johannes 10,11",           "",
                          "Der HERR ist mein Hirte.", "Psalm 23,1"};

// ---- header and index checks ----

struct KopfFall {
    const char* name;
    // Byte offset where the bytes are written over the generated file.
    std::size_t offset;
    std::string bytes; // written over the file at offset
    Datendateifehler fehler;
    // Offset the reader is expected to report, which may differ from the overwritten one.
    std::size_t fehlerOffset;
    const char* beschreibung;
};

class KopfVerweigert : public ::testing::TestWithParam<KopfFall> {};

// A one-day file whose record "{\rtf1 x}" (9 bytes) lies at 1-based position 108.
TEST_P(KopfVerweigert, LesenScheitertMitGrundStelleUndBeschreibung) {
    const KopfFall& f = GetParam();
    // The writer pads to 200000 bytes, as the expected messages show, and adds no filler.
    std::string d = DatendateiErzeugen(2005, {"{\\rtf1 x}"});
    // Replaces exactly as many bytes as it inserts, so the file size stays the same.
    d.replace(f.offset, f.bytes.size(), f.bytes);
    RtfDokument rtf;
    const Datendateiergebnis e = LosungErmittelnAusPuffer(d, 1, "2005", rtf);
    EXPECT_EQ(e.Fehler, f.fehler);
    EXPECT_EQ(e.Offset, f.fehlerOffset);
    EXPECT_EQ(e.Beschreibung, f.beschreibung);
}

using F = Datendateifehler;

// The index entry of day 1 is at 99 (position) and 103 (length), and its record starts at 0-based
// 107. A non-positive position or length reports the entry itself at 99. A positive one that
// overruns reports position minus one: 200001 gives 200000, 0x7FFFFFFF gives 2147483646. The flag
// at 16 is read as two signed bytes, so FF FF reports -1. The length field must match the size
// exactly, so both 200001 and 199999 fail.
INSTANTIATE_TEST_SUITE_P(
    Faelle, KopfVerweigert,
    ::testing::Values(
        KopfFall{"LaengeEinsZuGross", 0, test::Le32(200001), F::Laenge, 0,
                 "Längenfeld (Offset 0) ist 200001, die Datei hat 200000 Bytes"},
        KopfFall{"LaengeEinsZuKlein", 0, test::Le32(199999), F::Laenge, 0,
                 "Längenfeld (Offset 0) ist 199999, die Datei hat 200000 Bytes"},
        KopfFall{"KennungVertauscht", 4, std::string("\x1A\x0A\x00\x00", 4), F::Kennung, 4,
                 "Dateikennung (Offset 4) ist 2586 statt 6666"},
        KopfFall{"FalschesJahr", 8, test::Le32(2004), F::Jahr, 8,
                 "Jahr (Offset 8) ist 2004 statt 2005"},
        KopfFall{"FlagNichtNull", 16, std::string("\x01\x00", 2), F::Kennzeichen, 16,
                 "Kennzeichen (Offset 16) ist 1 statt 0"},
        KopfFall{"FlagNegativ", 16, std::string("\xFF\xFF", 2), F::Kennzeichen, 16,
                 "Kennzeichen (Offset 16) ist -1 statt 0"},
        KopfFall{"PositionNull", 99, test::Le32(0), F::Indexeintrag, 99,
                 "Indexeintrag von Tag 1 (Offset 99): Position 0, Länge 9"},
        KopfFall{"PositionNegativ", 99, test::Le32(-5), F::Indexeintrag, 99,
                 "Indexeintrag von Tag 1 (Offset 99): Position -5, Länge 9"},
        KopfFall{"LaengeNull", 103, test::Le32(0), F::Indexeintrag, 99,
                 "Indexeintrag von Tag 1 (Offset 99): Position 108, Länge 0"},
        KopfFall{"LaengeNegativ", 103, test::Le32(-1), F::Indexeintrag, 99,
                 "Indexeintrag von Tag 1 (Offset 99): Position 108, Länge -1"},
        KopfFall{"LaengeRiesig", 103, test::Le32(0x7FFFFFFF), F::DatensatzUeberEnde, 107,
                 "Datensatz von Tag 1 (Offset 107, Länge 2147483647) reicht über das Dateiende "
                 "(200000 Bytes)"},
        KopfFall{"PositionHinterDemEnde", 99, test::Le32(200001), F::DatensatzUeberEnde, 200000,
                 "Datensatz von Tag 1 (Offset 200000, Länge 9) reicht über das Dateiende "
                 "(200000 Bytes)"},
        KopfFall{"PositionRiesig", 99, test::Le32(0x7FFFFFFF), F::DatensatzUeberEnde, 2147483646,
                 "Datensatz von Tag 1 (Offset 2147483646, Länge 9) reicht über das Dateiende "
                 "(200000 Bytes)"},
        KopfFall{"TageNull", 12, test::Le32(0), F::TagAusserhalb, 12,
                 "Tag 1 liegt außerhalb des Index (1 bis 0)"}),
    tf::test::NachName());

// Header layout: length field, identifier, year, day count and a two-byte flag in the first 18
// bytes. The bytes after that up to the index at 99 must all be zero.
TEST(Datendatei, KennungAufDerPlatteUndKopfaufbau) {
    const std::string d = DatendateiErzeugen(2005, {"{\\rtf1 a}", "{\\rtf1 bc}"});
    ASSERT_EQ(d.size(), 200000u);
    EXPECT_EQ(d.substr(0, 18),
              std::string(
                  "\x40\x0D\x03\x00\x0A\x1A\x00\x00\xD5\x07\x00\x00\x02\x00\x00\x00\x00\x00", 18));
    EXPECT_EQ(d.substr(18, 81), std::string(81, '\0'));
    // Index: day 1 at 1-based position 116, day 2 right behind it.
    EXPECT_EQ(d.substr(99, 16), test::Le32(116) + test::Le32(9) + test::Le32(125) + test::Le32(10));
    EXPECT_EQ(d.substr(115, 19), "{\\rtf1 a}{\\rtf1 bc}");
}

TEST(Datendatei, WahreGroesseUngleichLaengenfeldWirdAbgelehnt) {
    std::string d = DatendateiErzeugen(2005, {TagesdatensatzErzeugen(kBeispiel)});
    RtfDokument rtf;
    ASSERT_TRUE(LosungErmittelnAusPuffer(d, 1, "2005", rtf));
    // One more byte than the length field states is enough to refuse a file that reads otherwise.
    d += '\0';
    EXPECT_FALSE(LosungErmittelnAusPuffer(d, 1, "2005", rtf));
}

TEST(Datendatei, JahrWirdAlsDezimaltextVerglichen) {
    const std::string d = DatendateiErzeugen(2005, {TagesdatensatzErzeugen(kBeispiel)});
    RtfDokument rtf;
    // The year must match "2005" as exact text, so zero-padded, signed, space-padded and
    // non-numeric forms all fail.
    for (const char* jahr : {"02005", " 2005", "2005 ", "+2005", "abcd"})
        EXPECT_FALSE(LosungErmittelnAusPuffer(d, 1, jahr, rtf)) << jahr;
}

TEST(Datendatei, TagesnummerAusserhalbDesIndexWirdAbgelehnt) {
    const std::string d = DatendateiErzeugen(2005, {TagesdatensatzErzeugen(kBeispiel)});
    RtfDokument rtf;
    // Day numbers are accepted only from 1 to the day count, here 1, including at the int32
    // extremes.
    for (const std::int32_t n : {0, -1, 2, INT32_MIN, INT32_MAX})
        EXPECT_FALSE(LosungErmittelnAusPuffer(d, n, "2005", rtf)) << n;
    EXPECT_TRUE(LosungErmittelnAusPuffer(d, 1, "2005", rtf));
}

TEST(Datendatei, AbgeschnitteneDateienWerdenAbgelehntNichtGelesen) {
    const std::string ganz = DateiVonHand(2005, {"{\\rtf1 x}"});
    RtfDokument rtf;
    // Every proper prefix must be refused.
    for (std::size_t n = 0; n < ganz.size(); ++n) {
        std::string d = ganz.substr(0, n);
        // From 4 bytes on, the length field is rewritten to match, so the refusal has to come from
        // the later header, index or bounds checks.
        if (n >= 4)
            test::Int32Setzen(d, 0, static_cast<std::int64_t>(n)); // consistent length field
        EXPECT_FALSE(LosungErmittelnAusPuffer(d, 1, "2005", rtf)) << n;
    }
    EXPECT_TRUE(LosungErmittelnAusPuffer(ganz, 1, "2005", rtf));
}

TEST(Datendatei, DatensatzBisGenauZumDateiendeWirdGelesen) {
    // DateiVonHand stores the only record last, with nothing after it.
    const std::string d = DateiVonHand(2005, {"{\\rtf1 x}"});
    RtfDokument rtf;
    ASSERT_TRUE(LosungErmittelnAusPuffer(d, 1, "2005", rtf));
    EXPECT_EQ(rtf.Text(), U"x");
}

TEST(Datendatei, KaputtesRtfIstEinLesefehler) {
    RtfDokument rtf;
    // '#' is filler, so after removing it the record starts with "kein RTF". The message counts
    // its position without filler (byte 0), while Offset is the record's place in the file.
    const Datendateiergebnis e = LosungErmittelnAusPuffer(EinTag("#kein RTF"), 1, "2005", rtf);
    EXPECT_EQ(e.Fehler, Datendateifehler::Rtf);
    EXPECT_EQ(e.Offset, 111u); // the record, behind the index (107 bytes) and four fillers
    EXPECT_EQ(e.Beschreibung, "RTF von Tag 1 ist fehlerhaft: Kein RTF-Dokument (\"{\\rtf\" "
                              "fehlt) (Byte 0 ohne Füllzeichen)");
}

// ---- cleaning ----

struct ReinigungsFall {
    const char* name;
    // The RTF of a one-day record.
    std::string rtf;
    // The expected cleaned text as UTF-8.
    std::string text;
};

class Reinigung : public ::testing::TestWithParam<ReinigungsFall> {};

TEST_P(Reinigung, BereinigterText) {
    EXPECT_EQ(Bereinigt(GetParam().rtf), GetParam().text);
}

// \par becomes CR LF, '#' is removed even inside control words, and \~ and \'a0 vanish entirely.
// The blank that ends a control word is its delimiter: "\par  Wort" leaves one blank, which is
// dropped, while three blanks left over cut off the rest of the text. A line start with no break
// before it keeps its blank.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Reinigung,
    ::testing::Values(
        ReinigungsFall{"FuellzeichenUeberall", "#{\\rt#f1 \\p#ar A#B\\b#0#}#", "\r\nAB"},
        ReinigungsFall{"GeschuetztesLeerzeichenWeg", "{\\rtf1 Psalm\\~23,1 und Psalm\\'a023}",
                       "Psalm23,1 und Psalm23"},
        ReinigungsFall{"EinBlankAmZeilenanfangWeg", "{\\rtf1 \\par  Wort\\par}", "\r\nWort\r\n"},
        ReinigungsFall{"ZweiBlanksBleiben", "{\\rtf1 \\par   Wort\\par}", "\r\n  Wort\r\n"},
        ReinigungsFall{"BlankVorUmbruchWeg", "{\\rtf1 A\\par  \\par B}", "A\r\n\r\nB"},
        ReinigungsFall{"BlankAmEndeWeg", "{\\rtf1 A\\par  }", "A\r\n"},
        ReinigungsFall{"ErsterZeilenanfangOhneUmbruchBleibt", "{\\rtf1  A}", " A"},
        ReinigungsFall{"GeschuetztVorBlank", "{\\rtf1 \\par\\~ Wort}", "\r\nWort"},
        ReinigungsFall{"BlankVorGeschuetzt", "{\\rtf1 \\par  \\~Wort}", "\r\nWort"},
        ReinigungsFall{"DreiBlanksSchneiden", "{\\rtf1 Wort   zweites}", "Wort"},
        ReinigungsFall{"DreiBlanksAmZeilenanfang", "{\\rtf1 A\\par    B\\par C}", "A\r\n"},
        ReinigungsFall{"GeschuetztZwischenBlanksSchneidetNicht", "{\\rtf1 A \\~ B}", "A  B"},
        ReinigungsFall{"NurDasNoetige",
                       "{\\rtf1 \\par  Ein\\~Wort\\par    zwei  drei\\par  \\'a0vier\\par}",
                       "\r\nEinWort\r\n"}),
    tf::test::NachName());

TEST(Reinigung, NurGeschuetzteUndEinzelneFuehrendeLeerzeichenGehen) {
    // Only the single leading blank goes; the two after the second \par stay, as do the
    // non-breaking marks' neighbours.
    const std::string rtf = "{\\rtf1 \\par  Wort\\~eins\\par   zwei\\~\\~drei\\par  vier\\par}";
    EXPECT_EQ(Bereinigt(rtf), "\r\nWorteins\r\n  zweidrei\r\nvier\r\n");
}

// ---- split ----

Tagestextergebnis AufteilenVon(const std::string& rtf) {
    RtfDokument d;
    // Splitting is only meaningful on a record that read cleanly, hence the expectation here
    // rather than in each test.
    const Datendateiergebnis e = LosungErmittelnAusPuffer(EinTag(rtf), 1, "2005", d);
    EXPECT_TRUE(e) << e.Beschreibung;
    return TagestextAufteilen(d, 1);
}

TEST(Aufteilen, NeunzehnZeichenSindKeinText) {
    // CR LF AAA CR LF B CR LF CR LF C CR LF DD CR LF = 19 characters.
    const Tagestextergebnis kurz =
        AufteilenVon("{\\rtf1 \\par AAA\\par B\\par\\par C\\par DD\\par}");
    EXPECT_EQ(kurz.Fehler, Tagestextfehler::KeinText);
    EXPECT_EQ(kurz.Offset, 19u);
    EXPECT_EQ(kurz.Beschreibung, "kein Losungstext vorhanden!");
    const Tagestextergebnis t = AufteilenVon("{\\rtf1 \\par AAAA\\par B\\par\\par C\\par DD\\par}");
    ASSERT_TRUE(t) << t.Beschreibung;
    EXPECT_EQ(t.Text, (Tagestext{"", "AAAA", "B", "", "C", "DD"}));
}

TEST(Aufteilen, FehlenderUmbruchNenntDieStelleDerSuche) {
    const struct {
        const char* rtf;
        std::size_t offset;
    } faelle[] = {
        // The Lehrtext reference has no break: looked for from its start at 37.
        {"{\\rtf1 \\par Losung Losung\\par Stelle\\par\\par Lehrtext\\par Stelle}", 37},
        {"{\\rtf1 Ein langer Text ganz ohne Umbruch}", 1},
    };
    for (const auto& f : faelle) {
        const Tagestextergebnis t = AufteilenVon(f.rtf);
        EXPECT_EQ(t.Fehler, Tagestextfehler::UmbruchFehlt) << f.rtf;
        EXPECT_EQ(t.Offset, f.offset) << f.rtf;
        EXPECT_EQ(t.Beschreibung,
                  "Der Text von Tag 1 lässt sich nicht aufteilen: ein Zeilenumbruch fehlt.");
    }
}

TEST(Aufteilen, FetteEinleitungWirdAbgetrennt) {
    const auto tag = AufteilenVon(
        "{\\rtf1 \\par Jesus spricht:\\b  Ich bin das Licht.\\b0\\par Joh 8,12\\par\\par"
        "\\b Selig sind: die Sanftm\\'fctigen.\\b0\\par Mt 5,5\\par}");
    ASSERT_TRUE(tag);
    const Tagestext& t = tag.Text;
    EXPECT_EQ(t.LosungEinleitung, "Jesus spricht:");
    EXPECT_EQ(t.Losung, " Ich bin das Licht.");
    EXPECT_EQ(t.LosungStelle, "Joh 8,12");
    EXPECT_EQ(t.LehrtextEinleitung, ""); // bold from the start: the colon does not cut
    EXPECT_EQ(t.Lehrtext, "Selig sind: die Sanftmütigen.");
    EXPECT_EQ(t.LehrtextStelle, "Mt 5,5");
}

TEST(Aufteilen, FettpruefungSiehtNurDasZweiteZeichen) {
    // First character bold, second not: counts as not bold; a non-bold line without colon is all
    // verse.
    const auto tag = AufteilenVon(
        "{\\rtf1 \\par{\\b A}b: c\\par Stelle 1\\par\\par X{\\b y: z}\\par Stelle 2\\par}");
    ASSERT_TRUE(tag);
    const Tagestext& t = tag.Text;
    EXPECT_EQ(t.LosungEinleitung, "Ab:");
    EXPECT_EQ(t.Losung, " c");
    EXPECT_EQ(t.LehrtextEinleitung, "");
    EXPECT_EQ(t.Lehrtext, "Xy: z");
}

TEST(Aufteilen, TextOhneUmbruchAmAnfangVerliertZweiZeichen) {
    // The split skips two characters at the start as if they were a CR LF, so "xy" is lost.
    const auto t =
        AufteilenVon("{\\rtf1 xyLosung\\par Stelle 1\\par\\par Lehrtext\\par Stelle 2\\par}");
    ASSERT_TRUE(t);
    EXPECT_EQ(t.Text.Losung, "Losung");
    // With a single character before the break, the Losung comes out empty but the reference after
    // the break is still found.
    const auto kurz =
        AufteilenVon("{\\rtf1 x\\par Stelle 1\\par\\par Lehrtext\\par Stelle 2\\par}");
    ASSERT_TRUE(kurz);
    EXPECT_EQ(kurz.Text.Losung, "");
    EXPECT_EQ(kurz.Text.LosungStelle, "Stelle 1");
}

// ---- writer round trip ----

struct RundreiseFall {
    const char* name;
    Tagestext text;
};

class DatensatzRundreise : public ::testing::TestWithParam<RundreiseFall> {};

TEST_P(DatensatzRundreise, LiestSichGenauZurueck) {
    const Tagestext& t = GetParam().text;
    const std::string satz = TagesdatensatzErzeugen(t);
    // Storing the record twice and reading day 2 exercises an index entry that is not the first.
    const std::string d = DatendateiErzeugen(2024, {satz, satz});
    RtfDokument rtf;
    const Datendateiergebnis e = LosungErmittelnAusPuffer(d, 2, "2024", rtf);
    ASSERT_TRUE(e) << e.Beschreibung;
    const Tagestextergebnis zurueck = TagestextAufteilen(rtf, 2);
    ASSERT_TRUE(zurueck) << U32ZuUtf8(rtf.Text());
    EXPECT_EQ(zurueck.Text, t);
}

// Cases cover characters outside Windows-1252, RTF braces and backslash, the '#' filler character,
// a tab, and an empty verse; each must read back exactly as written.
INSTANTIATE_TEST_SUITE_P(
    Faelle, DatensatzRundreise,
    ::testing::Values(
        RundreiseFall{"MitEinleitung", kBeispiel},
        RundreiseFall{"LehrtextMitEinleitung",
                      {"", "Der HERR ist mein Hirte, mir wird nichts mangeln.", "Psalm 23,1",
                       "Paulus schreibt:", " Freuet euch in dem Herrn allewege!", "Philipper 4,4"}},
        RundreiseFall{"ZeichenAusserhalbVonWindows1252",
                      {"Ἰησοῦς λέγει:", " Ἐγώ εἰμι τὸ φῶς τοῦ κόσμου.", "Johannes 8,12", "",
                       "שָׁלוֹם 😀 €‚ƒ„…", "Åbo – Œuvre — “ok”"}},
        RundreiseFall{
            "RtfSteuerzeichenUndFuellzeichen",
            {"Zeichen:", " {Klammern} \\ Rückstrich # Raute\tTab", "Stelle #1", "", "x", "y"}},
        RundreiseFall{"NurEinleitung", {"Nur Einleitung:", "", "Stelle", "", "Ä", "S"}}),
    tf::test::NachName());

// ---- data-file test of the generation run and the file variant ----

TEST(Datendatei, DateivarianteLiestUndLehntFehlendeDateiAb) {
    Programmordner tmp;
    RtfDokument rtf;
    // With no file present, the description names the full path the reader looked for.
    const Datendateiergebnis fehlt = xLosungErmitteln(tmp.System(), 1, "2005", rtf);
    EXPECT_EQ(fehlt.Fehler, Datendateifehler::DateiFehlt);
    EXPECT_EQ(fehlt.Beschreibung,
              "Datendatei nicht vorhanden: " + (tmp.System() / DatendateiName("2005")).string());

    ASSERT_TRUE(DateiErsetzen(tmp.System() / DatendateiName("2005"),
                              DatendateiErzeugen(2005, {TagesdatensatzErzeugen(kBeispiel)})));
    ASSERT_TRUE(xLosungErmitteln(tmp.System(), 1, "2005", rtf));
    EXPECT_EQ(TagestextAufteilen(rtf, 1).Text, kBeispiel);
    // The file holds one day only, so day 2 lies outside its index.
    EXPECT_FALSE(xLosungErmitteln(tmp.System(), 2, "2005", rtf));
}

// A file far too large for its length field is refused by its header, without reading it.
TEST(Datendatei, RiesigeDateiWirdAmKopfAbgelehnt) {
    Programmordner tmp;
    const fs::path datei = tmp.System() / DatendateiName("2005");
    ASSERT_TRUE(test::DateiAnlegen(datei, DatendateiErzeugen(2005, {"{\\rtf1 x}"})));
    // 3 << 30 is 3221225472 bytes, far beyond the 200000 the length field states.
    fs::resize_file(datei, 3ull << 30); // sparse: nothing is written to disk
    RtfDokument rtf;
    const Datendateiergebnis e = xLosungErmitteln(tmp.System(), 1, "2005", rtf);
    EXPECT_EQ(e.Fehler, Datendateifehler::Laenge);
    EXPECT_EQ(e.Beschreibung, "Längenfeld (Offset 0) ist 200000, die Datei hat 3221225472 Bytes");
    // The run's header check refuses the same file for the same reason.
    EXPECT_EQ(DatendateiKopfPruefen(tmp.System(), "2005").Fehler, Datendateifehler::Laenge);
}

TEST(Datendatei, KopfpruefungDesLaufs) {
    Programmordner tmp;
    const fs::path datei = tmp.System() / DatendateiName("2005");
    const auto fehler = [&](const char* jahr) {
        return DatendateiKopfPruefen(tmp.System(), jahr).Fehler;
    };
    const auto tage = [&](const char* jahr) {
        return DatendateiKopfPruefen(tmp.System(), jahr).Tage;
    };
    EXPECT_EQ(fehler("2005"), Datendateifehler::DateiFehlt);

    // 365 generated records must reach at least the 200000-byte minimum by themselves.
    std::vector<std::string> saetze(365, TagesdatensatzErzeugen(kBeispiel));
    std::string d = DatendateiErzeugen(2005, saetze);
    ASSERT_GE(d.size(), 200000u);
    test::DateiAnlegen(datei, d);
    EXPECT_EQ(fehler("2005"), Datendateifehler::Keiner);
    EXPECT_EQ(tage("2005"), 365);
    // A different year means a different file name, which does not exist here.
    EXPECT_EQ(fehler("2004"), Datendateifehler::DateiFehlt); // other file name

    // The flag is not part of this test, but the reader refuses it.
    d[16] = '\x01';
    test::DateiAnlegen(datei, d);
    // The header check still reports the day count, since it does not look at the flag.
    EXPECT_EQ(tage("2005"), 365);
    RtfDokument rtf;
    EXPECT_EQ(xLosungErmitteln(tmp.System(), 1, "2005", rtf).Fehler, Datendateifehler::Kennzeichen);

    // 200000 bytes pass, 199999 do not (length field kept consistent).
    std::string klein = DatendateiErzeugen(2005, {TagesdatensatzErzeugen(kBeispiel)});
    ASSERT_EQ(klein.size(), 200000u);
    test::DateiAnlegen(datei, klein);
    EXPECT_EQ(tage("2005"), 1);
    // With the length field kept consistent, only the 200000-byte minimum can refuse the file.
    klein.pop_back();
    test::Int32Setzen(klein, 0, 199999);
    test::DateiAnlegen(datei, klein);
    EXPECT_EQ(fehler("2005"), Datendateifehler::ZuKlein);

    const std::string falscheKennung = [&] {
        // An empty file with no records, so only the identifier can be at fault.
        std::string x = DatendateiErzeugen(2005, {});
        x.replace(4, 4, std::string("\x1A\x0A\x00\x00", 4));
        return x;
    }();
    test::DateiAnlegen(datei, falscheKennung);
    EXPECT_EQ(fehler("2005"), Datendateifehler::Kennung);
}

// ---- year discovery ----

TEST(Jahre, MusterKuerzungUndReihenfolge) {
    Programmordner tmp;
    // Every year text is written through DatendateiName, so only the year part varies. A folder
    // named like a data file, other suffixes, other extensions and the ASCII spelling of the
    // prefix are all placed as well.
    for (const char* jahr : {"2005", "2004", "abcd",
                             "\xC3\xA4"
                             "005",
                             " 205", "205 ", "20055", "2 05"})
        test::DateiAnlegen(tmp.System() / DatendateiName(jahr), "x");
    test::DateiAnlegen(tmp.System() / "T\xC3\xA4gliche Losungen 2006 00.txt", "x");
    test::DateiAnlegen(tmp.System() / "T\xC3\xA4gliche Losungen 2007 01.wwo", "x");
    test::DateiAnlegen(tmp.System() / "Taegliche Losungen 2008 00.wwo", "x");
    fs::create_directories(tmp.System() / DatendateiName("2003"));
    // Four-character years are found, counting "ä" as one character even though it is two bytes;
    // leading or trailing blanks and five characters are not. Results sorted by byte value, so "2
    // 05" comes first and "ä005" last.
    EXPECT_EQ(JahreErmitteln(tmp.System()),
              (std::vector<std::string>{"2 05", "2004", "2005", "abcd",
                                        "\xC3\xA4"
                                        "005"}));
    // A missing folder yields an empty list rather than an error.
    EXPECT_TRUE(JahreErmitteln(tmp.Pfad() / "fehlt").empty());
}

TEST(Jahre, Dateiname) {
    EXPECT_EQ(DatendateiName("2005"), "T\xC3\xA4gliche Losungen 2005 00.wwo");
}

// ---- hand-made fixture and the command line ----

std::string FixtureDatei() {
    // Built by hand, so records carry '#' filler and are stored in reverse order. Day 2 holds a
    // text too short to split, and day 3 is a generated record.
    return DateiVonHand(2005, {test::Fixture("data/tag1_bereinigung.rtf"),
                               test::Fixture("data/tag2_zu_kurz.rtf"),
                               TagesdatensatzErzeugen(kBeispiel)});
}

TEST(Beispieldatei, BereinigterTextUndAufteilung) {
    RtfDokument rtf;
    const Datendateiergebnis e = LosungErmittelnAusPuffer(FixtureDatei(), 1, "2005", rtf);
    ASSERT_TRUE(e) << e.Beschreibung;
    EXPECT_EQ(U32ZuUtf8(rtf.Text()),
              "\r\nDer HERR ist mein Hirte, mir wird nichts mangeln.\r\nPsalm23,1\r\n\r\n"
              "Jesus Christus spricht: Ich bin der gute Hirte.\r\n  Johannes 10,11\r\n");
    const Tagestextergebnis t = TagestextAufteilen(rtf, 1);
    ASSERT_TRUE(t);
    EXPECT_EQ(t.Text, (Tagestext{"", "Der HERR ist mein Hirte, mir wird nichts mangeln.",
                                 "Psalm23,1", "Jesus Christus spricht:", " Ich bin der gute Hirte.",
                                 "  Johannes 10,11"}));

    ASSERT_TRUE(LosungErmittelnAusPuffer(FixtureDatei(), 2, "2005", rtf));
    // Day 2 reads as valid RTF but fails only when split.
    EXPECT_EQ(TagestextAufteilen(rtf, 2).Fehler, Tagestextfehler::KeinText);
}

test::Ausgabe Ausfuehren(const Programmordner& tmp, std::string_view argumente) {
    // Runs the program with the temporary folder as program folder and a "daten" subfolder as data
    // folder.
    return test::TagesfunkeAufrufen(tmp.Pfad(), tmp.Pfad() / "daten", argumente);
}

TEST(Kommandozeile, TagUndJahre) {
    Programmordner tmp;
    test::DateiAnlegen(tmp.System() / DatendateiName("2005"), FixtureDatei());

    const test::Ausgabe tag1 = Ausfuehren(tmp, "day 2005 1");
    // Exit code 0: one line per field on standard output, with each value printed as stored,
    // leading blanks included.
    EXPECT_EQ(tag1.Code, 0) << tag1.Fehler;
    EXPECT_EQ(tag1.Aus, "LosungEinleitung: \n"
                        "Losung: Der HERR ist mein Hirte, mir wird nichts mangeln.\n"
                        "LosungStelle: Psalm23,1\n"
                        "LehrtextEinleitung: Jesus Christus spricht:\n"
                        "Lehrtext:  Ich bin der gute Hirte.\n"
                        "LehrtextStelle:   Johannes 10,11\n");

    const test::Ausgabe kurz = Ausfuehren(tmp, "day 2005 2");
    // A day that reads but cannot be split gives exit code 1, no output, and the split's message
    // on the error stream.
    EXPECT_EQ(kurz.Code, 1);
    EXPECT_EQ(kurz.Aus, "");
    EXPECT_EQ(kurz.Fehler, "kein Losungstext vorhanden!\n");

    // Day 4 is past the three-day index, day 0 is below it, and 2004 has no file; all three give
    // the same generic message and exit code 1.
    for (const char* fehlt : {"day 2005 4", "day 2005 0", "day 2004 1"}) {
        const test::Ausgabe l = Ausfuehren(tmp, fehlt);
        EXPECT_EQ(l.Code, 1) << fehlt;
        EXPECT_NE(
            l.Fehler.find("Die Datendatei für die Losungen ist nicht vorhanden oder beschädigt!"),
            std::string::npos)
            << fehlt;
    }
    // A missing, non-numeric, trailing or extra argument, including an argument to "years", is a
    // usage error with exit code 2.
    for (const char* falsch :
         {"day 2005", "day 2005 x", "day 2005 1 2", "day 2005 1x", "years 2005"})
        EXPECT_EQ(Ausfuehren(tmp, falsch).Code, 2) << falsch;

    const test::Ausgabe jahre = Ausfuehren(tmp, "years");
    EXPECT_EQ(jahre.Code, 0);
    EXPECT_EQ(jahre.Aus, "2005\n");
}

} // namespace
} // namespace tf
