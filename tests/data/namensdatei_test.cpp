// The names file beside a year's data file: writer, reader and its refusals, and whether it
// belongs to the data file.
#include "core/data/namensdatei.h"

#include <gtest/gtest.h>

#include "tests/support/hilfen.h"

namespace tf {
namespace {

// A year, the size and checksum identifying its data file, and names by date in ascending order.
const Namensliste kListe{2026,
                         {524288, 0x9f0c2b7e4d1a3c55ULL},
                         {{{2026, 1, 1}, "Neujahr"},
                          {{2026, 2, 15},
                           "Sonntag vor der Passionszeit – Estomihi (Sei mir ein starker Fels! "
                           "Psalm 31,3)"},
                          {{2026, 4, 3}, "Karfreitag"}}};

// Header, year and data-file lines come first. The checksum is 16 lowercase hex digits, then one
// "YYYY-MM-DD Name" line per entry.
const std::string kText = "tagesfunke-sonntagsnamen 1\n"
                          "jahr 2026\n"
                          "datendatei 524288 9f0c2b7e4d1a3c55\n"
                          "2026-01-01 Neujahr\n"
                          "2026-02-15 Sonntag vor der Passionszeit – Estomihi (Sei mir ein "
                          "starker Fels! Psalm 31,3)\n"
                          "2026-04-03 Karfreitag\n";

TEST(Namensdatei, SchreibenUndLesen) {
    EXPECT_EQ(NamensdateiText(kListe), kText);
    const Namensergebnis r = NamensdateiLesen(kText);
    ASSERT_TRUE(r) << r.Beschreibung;
    EXPECT_EQ(r.Liste, kListe);
    // CR LF as an editor may leave it, and a file without names.
    std::string crlf;
    for (const char c : kText)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(NamensdateiLesen(crlf).Liste, kListe);
    // A list with no names must survive writing and reading unchanged.
    const Namensliste leer{2026, kListe.Datendatei, {}};
    EXPECT_EQ(NamensdateiLesen(NamensdateiText(leer)).Liste, leer);
}

struct Defekt {
    const char* name;
    std::string bytes;
    Namensfehler fehler;
    std::string meldung;
};

const std::string kKopf = "tagesfunke-sonntagsnamen 1\njahr 2026\ndatendatei 1 00000000000000ff\n";

class DefekteNamensdatei : public ::testing::TestWithParam<Defekt> {};

TEST_P(DefekteNamensdatei, WirdMitZeileAbgelehnt) {
    const Defekt& d = GetParam();
    const Namensergebnis r = NamensdateiLesen(d.bytes);
    EXPECT_EQ(r.Fehler, d.fehler);
    EXPECT_EQ(r.Beschreibung, d.meldung);
    // On any failure the reader returns no names, never a partial list.
    EXPECT_TRUE(r.Liste.Namen.empty() || r.Fehler == Namensfehler::Keiner);
}

// A missing line reports "endet zu früh", a malformed one its expected form, each with the 1-based
// line number. Size is checked first and gives no line. The checksum must be exactly 16 lowercase
// hex digits. 2026-02-29 fails because 2026 is not a leap year. Duplicates and backward dates both
// fail at the second of the two lines. Names fail when empty, on ESC, double blanks, invalid UTF-8
// or 301 characters.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, DefekteNamensdatei,
    ::testing::Values(
        Defekt{"Leer", "", Namensfehler::Kopf, "Zeile 1: Die Datei endet zu früh."},
        Defekt{"FremdesFormat", "Neujahr;Karfreitag\n", Namensfehler::Kopf,
               "Zeile 1: Die Datei ist keine Namensdatei, erwartet wird „tagesfunke-sonntagsnamen "
               "1“."},
        Defekt{"AndereVersion", "tagesfunke-sonntagsnamen 2\n", Namensfehler::Kopf,
               "Zeile 1: Die Datei ist keine Namensdatei, erwartet wird „tagesfunke-sonntagsnamen "
               "1“."},
        Defekt{"NurKopf", "tagesfunke-sonntagsnamen 1\n", Namensfehler::Jahr,
               "Zeile 2: Die Datei endet zu früh."},
        Defekt{"JahrFehlerhaft", "tagesfunke-sonntagsnamen 1\njahr 26\n", Namensfehler::Jahr,
               "Zeile 2: Erwartet wird „jahr JJJJ“."},
        Defekt{"KennungFehlt", "tagesfunke-sonntagsnamen 1\njahr 2026\n", Namensfehler::Kennung,
               "Zeile 3: Die Datei endet zu früh."},
        Defekt{"KennungKurz", "tagesfunke-sonntagsnamen 1\njahr 2026\ndatendatei 1 ff\n",
               Namensfehler::Kennung, "Zeile 3: Erwartet wird „datendatei GRÖSSE PRÜFSUMME“."},
        Defekt{"KennungGross",
               "tagesfunke-sonntagsnamen 1\njahr 2026\ndatendatei 1 00000000000000FF\n",
               Namensfehler::Kennung, "Zeile 3: Erwartet wird „datendatei GRÖSSE PRÜFSUMME“."},
        Defekt{"GroesseKeineZahl",
               "tagesfunke-sonntagsnamen 1\njahr 2026\ndatendatei -1 00000000000000ff\n",
               Namensfehler::Kennung, "Zeile 3: Erwartet wird „datendatei GRÖSSE PRÜFSUMME“."},
        Defekt{"OhneName", kKopf + "2026-04-03\n", Namensfehler::Zeile,
               "Zeile 4: Erwartet wird „JJJJ-MM-TT Name“."},
        Defekt{"Tabulator", kKopf + "2026-04-03\tKarfreitag\n", Namensfehler::Zeile,
               "Zeile 4: Erwartet wird „JJJJ-MM-TT Name“."},
        Defekt{"DatumUngueltig", kKopf + "2026-02-29 Name\n", Namensfehler::Datum,
               "Zeile 4: Das Datum ist ungültig oder gehört nicht zum Jahr 2026."},
        Defekt{"DatumAnderesJahr", kKopf + "2025-04-18 Karfreitag\n", Namensfehler::Datum,
               "Zeile 4: Das Datum ist ungültig oder gehört nicht zum Jahr 2026."},
        Defekt{"Doppelt", kKopf + "2026-04-03 Karfreitag\n2026-04-03 Karfreitag\n",
               Namensfehler::Reihenfolge,
               "Zeile 5: Der Tag kommt doppelt oder außer der Reihe vor."},
        Defekt{"Rueckwaerts", kKopf + "2026-04-05 Ostersonntag\n2026-04-03 Karfreitag\n",
               Namensfehler::Reihenfolge,
               "Zeile 5: Der Tag kommt doppelt oder außer der Reihe vor."},
        Defekt{"NameLeer", kKopf + "2026-04-03 \n", Namensfehler::Name,
               "Zeile 4: Der Name ist leer, zu lang oder enthält Steuerzeichen."},
        Defekt{"NameMitSteuerzeichen", kKopf + "2026-04-03 Kar\x1b[2Jfreitag\n", Namensfehler::Name,
               "Zeile 4: Der Name ist leer, zu lang oder enthält Steuerzeichen."},
        Defekt{"NameMitDoppelblank", kKopf + "2026-04-03 Kar  freitag\n", Namensfehler::Name,
               "Zeile 4: Der Name ist leer, zu lang oder enthält Steuerzeichen."},
        Defekt{"NameKeinUtf8", kKopf + "2026-04-03 Kar\xFF\n", Namensfehler::Name,
               "Zeile 4: Der Name ist leer, zu lang oder enthält Steuerzeichen."},
        Defekt{"NameZuLang", kKopf + "2026-04-03 " + std::string(301, 'x') + "\n",
               Namensfehler::Name,
               "Zeile 4: Der Name ist leer, zu lang oder enthält Steuerzeichen."},
        Defekt{"ZuGross", std::string(kNamensdateiHoechstgroesse + 1, 'x'), Namensfehler::ZuGross,
               "Die Datei ist zu groß."}),
    test::NachName());

TEST(Namensdatei, BereinigenBegrenztAufDreihundertZeichen) {
    // Tabs, CR LF and runs of blanks become single blanks, and blanks at both ends are dropped.
    EXPECT_EQ(SonntagsnameBereinigen("  1. Sonntag\tim\r\nAdvent  "), "1. Sonntag im Advent");
    const std::string genau(kSonntagsnameHoechstlaenge, 'x');
    // A name of exactly kSonntagsnameHoechstlaenge characters is kept as is.
    EXPECT_EQ(SonntagsnameBereinigen(genau), genau);
    // Cut at a character, not inside its bytes; no blank before the ellipsis.
    std::string lang = "x", erwartet = "x";
    for (int i = 0; i < 160; ++i)
        lang += "ä ";
    for (int i = 0; i < 148; ++i)
        erwartet += "ä ";
    // The input has 1 + 160 * 2 = 321 characters. Cutting leaves a blank as the 299th character,
    // which is dropped, so the result is 298 characters ending in "ä" plus the ellipsis.
    EXPECT_EQ(SonntagsnameBereinigen(lang), erwartet + "ä…"); // 299 characters and "…"
}

TEST(Namensdatei, GehoertZurDatendatei) {
    test::TempOrdner tmp;
    namespace fs = std::filesystem;
    const std::string datendatei = "Die Bytes einer Datendatei";
    Namensliste liste = kListe;
    // The identifier is computed from the data file's bytes, so the names file is tied to that
    // exact content.
    liste.Datendatei = DatendateiKennung(datendatei);
    const fs::path pfad = tmp.Pfad() / NamensdateiName("2026");
    EXPECT_EQ(pfad.filename().string(), "Tägliche Losungen 2026 00 Namen.txt");

    EXPECT_EQ(NamenZurDatendatei(tmp.Pfad(), 2026, datendatei).Fehler, Namensfehler::Fehlt);
    ASSERT_TRUE(test::DateiAnlegen(pfad, NamensdateiText(liste)));
    const Namensergebnis gut = NamenZurDatendatei(tmp.Pfad(), 2026, datendatei);
    ASSERT_TRUE(gut) << gut.Beschreibung;
    EXPECT_EQ(gut.Liste, liste);

    const std::string anfang =
        "Die Datei „Tägliche Losungen 2026 00 Namen.txt“ wird nicht verwendet (";
    const std::string ende = "); die moderne Ausgabe erscheint ohne Sonntagsnamen.";
    // One extra byte in the data file changes its identifier, so the same names file no longer
    // matches.
    const Namensergebnis andere = NamenZurDatendatei(tmp.Pfad(), 2026, datendatei + " ");
    EXPECT_EQ(andere.Fehler, Namensfehler::FremdeDatendatei);
    EXPECT_EQ(andere.Beschreibung,
              anfang + "sie gehört zu einer anderen Datendatei des Jahres" + ende);

    // The data-file identifier stays the same, so only the year can make this file foreign.
    liste.Jahr = 2025;
    liste.Namen = {{{2025, 4, 18}, "Karfreitag"}};
    ASSERT_TRUE(test::DateiAnlegen(pfad, NamensdateiText(liste)));
    const Namensergebnis jahr = NamenZurDatendatei(tmp.Pfad(), 2026, datendatei);
    EXPECT_EQ(jahr.Fehler, Namensfehler::FremdesJahr);
    EXPECT_EQ(jahr.Beschreibung, anfang + "sie gehört zum Jahr 2025" + ende);

    ASSERT_TRUE(test::DateiAnlegen(pfad, "tagesfunke-sonntagsnamen 1\njahr 2026\n"));
    // The parse error is embedded without its final period, followed by the common ending.
    EXPECT_EQ(NamenZurDatendatei(tmp.Pfad(), 2026, datendatei).Beschreibung,
              anfang + "beschädigt, Zeile 3: Die Datei endet zu früh" + ende);
}

} // namespace
} // namespace tf
