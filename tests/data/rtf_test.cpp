/*
 * Exercises RtfDokument: Laden parses an RTF string into plain text, with each paragraph break as
 * CR LF, plus a format per character and an alignment per paragraph, which Text, Absaetze,
 * FormatBei and FettAn read back. Parameterised cases pin the plain text for many control words,
 * and the error kind and byte offset for rejected input. A failed Laden also empties a document
 * loaded before. Further tests cover editing with Loeschen, ZeichenErsetzen and Leeren, writing
 * the document out with Rtf and RtfText and reading it again, and loading from a file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/data/rtf.h"
#include "core/data/zeichensatz.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

// Compares in UTF-8 so that expected texts, including non-ASCII ones, can be written as ordinary
// string literals.
std::string TextUtf8(const RtfDokument& d) {
    return U32ZuUtf8(d.Text());
}

// One plain-text case: rtf is the input to Laden, and text is the expected result of Text
// converted to UTF-8.
struct TextFall {
    const char* name;
    std::string rtf;
    std::string text; // UTF-8
};

class RtfText : public ::testing::TestWithParam<TextFall> {};

TEST_P(RtfText, Klartext) {
    RtfDokument d;
    const RtfErgebnis e = d.Laden(GetParam().rtf);
    // RtfErgebnis tests true on success; on failure the message shows its description and the
    // offset where parsing stopped.
    ASSERT_TRUE(e) << e.Beschreibung << " at " << e.Offset;
    EXPECT_EQ(TextUtf8(d), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, RtfText,
    ::testing::Values(
        TextFall{"Absaetze", "{\\rtf1 A\\par B}", "A\r\nB"},
        TextFall{"LeererErsterAbsatz", "{\\rtf1 \\par A}", "\r\nA"},
        TextFall{"AbsatzAmEnde", "{\\rtf1 A\\par}", "A\r\n"},
        TextFall{"LineIstUmbruch", "{\\rtf1 A\\line B}", "A\r\nB"},
        TextFall{"BackslashZeilenende", "{\\rtf1 A\\\r\nB}", "A\r\nB"},
        TextFall{"RohesZeilenendeIgnoriert", "{\\rtf1 A\r\nB\rC\nD}", "ABCD"},
        TextFall{"TrennerLeerzeichen", "{\\rtf1 \\b  X\\b0 Y}", " XY"},
        TextFall{"Maskiert", "{\\rtf1 \\{x\\}\\\\}", "{x}\\"},
        TextFall{"Hexzeichen", "{\\rtf1 Gr\\'fc\\'DFe \\'80\\'84}", "Grüße €„"},
        TextFall{"GeschuetztesLeerzeichen", "{\\rtf1 Psalm\\~23}", "Psalm\u00A023"},
        TextFall{"Sonderzeichen",
                 "{\\rtf1 \\tab\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}",
                 "\t—–‘’“”•"},
        TextFall{"UnicodeMitErsatz", "{\\rtf1 a\\u8364?b}", "a€b"},
        TextFall{"UnicodeNegativ", "{\\rtf1 \\u-1316?}", "\uFADC"},
        TextFall{"UnicodeErsatzAlsHex", "{\\rtf1 \\u8212\\'97x}", "—x"},
        TextFall{"UnicodeUc2", "{\\rtf1 \\uc2\\u1488xyb}", "אb"},
        TextFall{"UnicodeUc0", "{\\rtf1 \\uc0\\u252 x}", "üx"},
        TextFall{"UnicodeErsatzEndetMitGruppe", "{\\rtf1 {\\u252}x}", "üx"},
        TextFall{"UcGiltNurInGruppe", "{\\rtf1 {\\uc2 }\\u252 xy}", "üy"},
        TextFall{"Ersatzpaar", "{\\rtf1 \\u-10179?\\u-8704?!}", "😀!"},
        TextFall{"EinzelnesErsatzzeichen", "{\\rtf1 \\u-10179?x}", "\uFFFDx"},
        TextFall{"Schriftentabelle", "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Times;}}A}", "A"},
        TextFall{"Farbtabelle", "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}A}", "A"},
        TextFall{"SternGruppe", "{\\rtf1{\\*\\generator Beispiel 1.0;}A{\\*\\unbekannt {x}y}B}",
                 "AB"},
        TextFall{"InfoUndStil", "{\\rtf1{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}A}", "A"},
        TextFall{"Bild", "{\\rtf1{\\pict\\wmetafile8 0a0b}A}", "A"},
        TextFall{"Binaerdaten", "{\\rtf1{\\pict\\bin3 a}}}B}", "B"},
        TextFall{"UnbekanntIgnoriert", "{\\rtf1\\viewkind4\\lang1031\\f0 X\\-Y}", "XY"},
        TextFall{"NachDokumentende", "{\\rtf1 A}B", "A"},
        TextFall{"OffeneGruppeAmEnde", "{\\rtf1 A{\\b B", "AB"},
        TextFall{"FuehrendeLeerzeichen", "  \r\n{\\rtf1 A}", "A"},
        TextFall{"Leer", "{\\rtf1}", ""}),
    tf::test::NachName());

// offset is the byte position in the input that the rejected result must report.
struct FehlerFall {
    const char* name;
    std::string rtf;
    RtfFehler fehler;
    std::size_t offset;
};

class RtfAblehnung : public ::testing::TestWithParam<FehlerFall> {};

// A valid document is loaded first, so the empty Text afterwards shows that a rejected Laden
// discards earlier content rather than keeping it.
TEST_P(RtfAblehnung, AbgelehntMitGrundStelleUndLeeremDokument) {
    RtfDokument d;
    ASSERT_TRUE(d.Laden("{\\rtf1 alt}"));
    const RtfErgebnis e = d.Laden(GetParam().rtf);
    EXPECT_EQ(e.Fehler, GetParam().fehler);
    EXPECT_EQ(e.Offset, GetParam().offset);
    EXPECT_TRUE(d.Text().empty());
}

// Offsets are byte indices: in {\rtf1 A\'zz the backslash of \' is at 8. For ZuTief the prefix
// {\rtf1 and a space has 7 bytes, and the offending brace is the last of kMaxTiefe extra ones, at
// 7 + kMaxTiefe - 1. So the outer group plus kMaxTiefe nested groups is one too many.
INSTANTIATE_TEST_SUITE_P(
    Faelle, RtfAblehnung,
    ::testing::Values(FehlerFall{"LeereEingabe", "", RtfFehler::KeinRtf, 0},
                      FehlerFall{"KlarText", "Hallo", RtfFehler::KeinRtf, 0},
                      FehlerFall{"HexUngueltig", "{\\rtf1 A\\'zz}", RtfFehler::Zeichenangabe, 8},
                      FehlerFall{"HexAbgeschnitten", "{\\rtf1 A\\'4", RtfFehler::Zeichenangabe, 8},
                      FehlerFall{"ZuTief", "{\\rtf1 " + std::string(RtfDokument::kMaxTiefe, '{'),
                                 RtfFehler::ZuTief, 7 + RtfDokument::kMaxTiefe - 1}),
    tf::test::NachName());

// Each error kind has a fixed description, and success gives an empty one; the same document is
// reused, with each call replacing the previous result.
TEST(Rtf, FehlerSagenWasFehlt) {
    RtfDokument d;
    EXPECT_EQ(d.Laden("Hallo").Beschreibung, "Kein RTF-Dokument (\"{\\rtf\" fehlt)");
    EXPECT_EQ(d.Laden("{\\rtf1 \\'zz}").Beschreibung, "Ungültige Zeichenangabe \\'");
    EXPECT_EQ(d.Laden("{\\rtf1 " + std::string(RtfDokument::kMaxTiefe, '{')).Beschreibung,
              "Gruppen zu tief verschachtelt");
    EXPECT_EQ(d.Laden("{\\rtf1 x}").Beschreibung, "");
}

// Counterpart of ZuTief: the outer group plus kMaxTiefe - 1 nested groups, kMaxTiefe in all, still
// loads, and the kMaxTiefe closing braces match every opening one.
TEST(Rtf, TiefsteAngenommeneVerschachtelung) {
    RtfDokument d;
    const std::string tief = "{\\rtf1 " + std::string(RtfDokument::kMaxTiefe - 1, '{') + "x" +
                             std::string(RtfDokument::kMaxTiefe, '}');
    ASSERT_TRUE(d.Laden(tief));
    EXPECT_EQ(TextUtf8(d), "x");
}

// Character state carries across \par: \pard resets only alignment, so italic from C runs on, and
// \cf1 indexes the colour table, whose entry 0 is the empty one before the first semicolon. \fs40
// stores Groesse 40 as written, a group's \b ends with the group, and \plain returns to the
// default format.
TEST(Rtf, FormateJeZeichenUndAusrichtungJeAbsatz) {
    RtfDokument d;
    ASSERT_TRUE(
        d.Laden("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\qc A\\b B\\b0\\par"
                "\\pard\\i C\\cf1 D\\par\\qr\\ul E\\ulnone\\fs40 F\\par\\qj{\\b G}H\\plain I}"));
    const std::vector<Absatz> a = d.Absaetze();
    ASSERT_EQ(a.size(), 4u);

    const Zeichenformat normal;
    Zeichenformat fett;
    fett.Fett = true;
    Zeichenformat kursiv;
    kursiv.Kursiv = true;
    Zeichenformat kursivRot = kursiv;
    // Farbe packs the colour as 0xRRGGBB, so red 255, green 0 and blue 0 give 0xFF0000.
    kursivRot.Farbe = 0xFF0000;

    EXPECT_EQ(a[0].Ausrichtung, Ausrichtung::Zentriert);
    ASSERT_EQ(a[0].Abschnitte.size(), 2u);
    EXPECT_EQ(a[0].Abschnitte[0].Text, U"A");
    EXPECT_EQ(a[0].Abschnitte[0].Format, normal);
    EXPECT_EQ(a[0].Abschnitte[1].Text, U"B");
    EXPECT_EQ(a[0].Abschnitte[1].Format, fett);

    EXPECT_EQ(a[1].Ausrichtung, Ausrichtung::Links);
    ASSERT_EQ(a[1].Abschnitte.size(), 2u);
    EXPECT_EQ(a[1].Abschnitte[0].Format, kursiv);
    EXPECT_EQ(a[1].Abschnitte[1].Format, kursivRot);

    EXPECT_EQ(a[2].Ausrichtung, Ausrichtung::Rechts);
    ASSERT_EQ(a[2].Abschnitte.size(), 2u);
    Zeichenformat kursivRotUnter = kursivRot;
    kursivRotUnter.Unterstrichen = true;
    EXPECT_EQ(a[2].Abschnitte[0].Format, kursivRotUnter);
    Zeichenformat kursivRotGross = kursivRot;
    kursivRotGross.Groesse = 40;
    EXPECT_EQ(a[2].Abschnitte[1].Format, kursivRotGross);

    EXPECT_EQ(a[3].Ausrichtung, Ausrichtung::Blocksatz);
    ASSERT_EQ(a[3].Abschnitte.size(), 3u);
    EXPECT_EQ(a[3].Abschnitte[0].Text, U"G");
    Zeichenformat alleGruppe = kursivRotGross;
    alleGruppe.Fett = true;
    EXPECT_EQ(a[3].Abschnitte[0].Format, alleGruppe);     // group state pushed ...
    EXPECT_EQ(a[3].Abschnitte[1].Format, kursivRotGross); // ... and popped
    EXPECT_EQ(a[3].Abschnitte[2].Text, U"I");
    EXPECT_EQ(a[3].Abschnitte[2].Format, normal); // \plain
}

// -1 marks automatic colour: \cf0 selects the empty first entry and \cf7 lies beyond the two
// entries, so both give -1, while \cf1 packs red 1, green 2, blue 3 into 0x010203.
TEST(Rtf, FarbindexAusserhalbDerTabelleIstAutomatisch) {
    RtfDokument d;
    ASSERT_TRUE(d.Laden("{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf0 A\\cf1 B\\cf7 C}"));
    EXPECT_EQ(d.FormatBei(0).Farbe, -1);
    EXPECT_EQ(d.FormatBei(1).Farbe, 0x010203);
    EXPECT_EQ(d.FormatBei(2).Farbe, -1);
}

// FettAn takes an insertion point and reads the character before it; at 0 it reads the first
// character, past the end the last one, and on an empty document it gives false.
TEST(Rtf, FettAnDerEinfuegestelle) {
    RtfDokument d;
    EXPECT_FALSE(d.FettAn(0));
    ASSERT_TRUE(d.Laden("{\\rtf1 \\b A\\b0 B\\b C}"));
    EXPECT_TRUE(d.FettAn(0));  // start: the first character
    EXPECT_TRUE(d.FettAn(1));  // after A
    EXPECT_FALSE(d.FettAn(2)); // after B
    EXPECT_TRUE(d.FettAn(3));  // after C
    EXPECT_TRUE(d.FettAn(99)); // beyond the end: the last character
}

// Positions count CR and LF separately. After B is removed, position 2 is the CR, and deleting it
// merges two paragraphs. In ACDE CR LF F the LF is at 5, and deleting only the LF takes the CR
// with it. A count past the end is cut off, and a start past the end changes nothing.
TEST(Rtf, LoeschenNachKlartextstelle) {
    RtfDokument d;
    ASSERT_TRUE(d.Laden("{\\rtf1 \\qc A\\b B\\b0 C\\par\\qr DE\\par\\pard F}"));
    ASSERT_EQ(d.Text(), U"ABC\r\nDE\r\nF");
    d.Loeschen(1, 1);
    EXPECT_EQ(d.Text(), U"AC\r\nDE\r\nF");
    EXPECT_FALSE(d.FettAn(2));
    d.Loeschen(2, 2); // the paragraph break: paragraphs merge, the first keeps its alignment
    EXPECT_EQ(d.Text(), U"ACDE\r\nF");
    std::vector<Absatz> a = d.Absaetze();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].Ausrichtung, Ausrichtung::Zentriert);
    EXPECT_EQ(a[1].Ausrichtung, Ausrichtung::Links);
    d.Loeschen(5, 1); // only the LF of a pair: the whole pair goes
    EXPECT_EQ(d.Text(), U"ACDEF");
    EXPECT_EQ(d.Absaetze().size(), 1u);
    d.Loeschen(3, 100); // clamped at the end
    EXPECT_EQ(d.Text(), U"ACD");
    d.Loeschen(10, 1); // beyond the end: nothing
    EXPECT_EQ(d.Text(), U"ACD");
}

// After Leeren, Absaetze still returns one paragraph, and it is left-aligned with no runs, even
// though Text is empty.
TEST(Rtf, LeerenGibtLeerenLinkenAbsatz) {
    RtfDokument d;
    ASSERT_TRUE(d.Laden("{\\rtf1 \\qc A\\par B}"));
    d.Leeren();
    EXPECT_TRUE(d.Text().empty());
    const std::vector<Absatz> a = d.Absaetze();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].Ausrichtung, Ausrichtung::Links);
    EXPECT_TRUE(a[0].Abschnitte.empty());
}

// The document written as RTF and read again: same text, same format per character, same
// alignment for every paragraph that holds characters.
::testing::AssertionResult GleichNachRundreise(const RtfDokument& d) {
    RtfDokument zurueck;
    const std::string rtf = d.Rtf();
    if (const RtfErgebnis e = zurueck.Laden(rtf); !e)
        return ::testing::AssertionFailure() << e.Beschreibung << " at " << e.Offset << ": " << rtf;
    if (zurueck.Text() != d.Text())
        return ::testing::AssertionFailure()
               << U32ZuUtf8(zurueck.Text()) << " != " << U32ZuUtf8(d.Text()) << " via " << rtf;
    const std::u32string& t = d.Text();
    for (std::size_t k = 0; k < t.size(); ++k)
        if (t[k] != U'\r' && t[k] != U'\n' && !(zurueck.FormatBei(k) == d.FormatBei(k)))
            return ::testing::AssertionFailure() << "format differs at " << k << " via " << rtf;
    const std::vector<Absatz> a = d.Absaetze();
    const std::vector<Absatz> b = zurueck.Absaetze();
    // The counts must match before the loop below indexes b with the positions of a.
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "paragraph count differs via " << rtf;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!a[k].Abschnitte.empty() && a[k].Ausrichtung != b[k].Ausrichtung)
            return ::testing::AssertionFailure()
                   << "alignment of paragraph " << k << " via " << rtf;
    return ::testing::AssertionSuccess();
}

class RtfRundreise : public ::testing::TestWithParam<TextFall> {};

TEST_P(RtfRundreise, GeschriebenesRtfLiestSichGleichZurueck) {
    RtfDokument d;
    ASSERT_TRUE(d.Laden(GetParam().rtf));
    ASSERT_EQ(TextUtf8(d), GetParam().text);
    EXPECT_TRUE(GleichNachRundreise(d));
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, RtfRundreise,
    ::testing::Values(
        TextFall{"Leer", "{\\rtf1}", ""},
        TextFall{"Formate",
                 "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\\qc\\fs32"
                 "\\b Titel\\b0\\par\\pard\\i kursiv\\cf1 rot\\cf2\\ul blau\\plain  normal}",
                 "Titel\r\nkursivrotblau normal"},
        TextFall{"LeereAbsaetze", "{\\rtf1 \\par\\qr A\\par\\par\\pard\\qc B\\par}",
                 "\r\nA\r\n\r\nB\r\n"},
        TextFall{"Sonderzeichen", "{\\rtf1 \\\\\\{\\}\\tab x\\~y\\'e4\\'df\\'80\\'b7}",
                 "\\{}\tx\u00A0yäß€·"},
        TextFall{"OhneWindows1252", "{\\rtf1 \\u1488?\\u-10179?\\u-8704?\\u8212?}", "א😀—"},
        TextFall{"Steuerzeichen", "{\\rtf1 a\\'01\\'7fb}",
                 "a\x01\x7f"
                 "b"}),
    tf::test::NachName());

TEST(Rtf, TextMaskierungen) {
    EXPECT_EQ(tf::RtfText(U"a\\{}\tb"), "a\\\\\\{\\}\\tab b");
    EXPECT_EQ(tf::RtfText(U"Grüße €·\u00A0"), "Gr\\'fc\\'dfe \\'80\\'b7\\'a0");
    EXPECT_EQ(tf::RtfText(U"א😀"), "\\u1488?\\u-10179?\\u-8704?");
}

// Only a character's code changes, so its bold format stays. Positions on a paragraph break or
// past the end, and CR, LF or NUL as the new character, are ignored, so the text and the paragraph
// count stay as they were.
TEST(Rtf, EinZeichenErsetzenBehaeltSeinFormat) {
    RtfDokument d;
    ASSERT_TRUE(d.Laden("{\\rtf1 a\\b &b&\\b0\\par c}"));
    d.ZeichenErsetzen(1, U' ');
    d.ZeichenErsetzen(3, U' ');
    EXPECT_EQ(d.Text(), U"a b \r\nc");
    EXPECT_TRUE(d.FormatBei(1).Fett);
    EXPECT_TRUE(d.FormatBei(3).Fett);
    for (const std::size_t stelle : {4u, 5u, 99u}) // the paragraph break, beyond the end
        d.ZeichenErsetzen(stelle, U'x');
    for (const char32_t neu : {U'\r', U'\n', U'\0'})
        d.ZeichenErsetzen(0, neu);
    EXPECT_EQ(d.Text(), U"a b \r\nc");
    EXPECT_EQ(d.Absaetze().size(), 2u);
}

// A file with \' escapes loads to its decoded text; a missing file gives Unlesbar with a fixed
// description and, like a rejected string, leaves the document empty.
TEST(Rtf, DateiLaden) {
    const test::TempOrdner ordner;
    const std::filesystem::path datei = ordner.Pfad() / "hilfe.rtf";
    ASSERT_TRUE(test::DateiAnlegen(datei, "{\\rtf1 Gr\\'fc\\'dfe\\par Zeile}"));
    RtfDokument d;
    ASSERT_TRUE(d.DateiLaden(datei));
    EXPECT_EQ(TextUtf8(d), "Grüße\r\nZeile");

    const RtfErgebnis fehlt = d.DateiLaden(ordner.Pfad() / "fehlt.rtf");
    EXPECT_EQ(fehlt.Fehler, RtfFehler::Unlesbar);
    EXPECT_EQ(fehlt.Beschreibung, "Datei kann nicht gelesen werden");
    EXPECT_TRUE(d.Text().empty());
}

} // namespace
} // namespace tf
