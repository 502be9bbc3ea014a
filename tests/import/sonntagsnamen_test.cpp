// The names of Sundays and feasts: kept at import in the names file beside the data file, shown
// by the modern edition only, and left out when the names file does not belong to the data file.
#include <gtest/gtest.h>

#include "core/data/datendatei.h"
#include "core/data/namensdatei.h"
#include "core/generator/lauf.h"
#include "core/import/import.h"
#include "vorlagen.h"

namespace tf {
namespace {

using namespace tf::test;

const std::string kEstomihi =
    "Sonntag vor der Passionszeit – Estomihi (Sei mir ein starker Fels! Psalm 31,3)";

// 2026 with its generated Sunday names, and besides: New Year's Day and Good Friday, the long
// bracketed form on 15 February, a name to be cleaned on Easter Sunday and an empty field on
// the first Sunday (4 January).
std::vector<QuellTag> JahrMitNamen() {
    std::vector<QuellTag> tage = JahrErzeugen(2026);
    tage[0].Sonntag = "Neujahr";
    tage[3].Sonntag = "";
    tage[45].Sonntag = kEstomihi;
    tage[92].Sonntag = "Karfreitag";
    tage[94].Sonntag = " \xEF\xBB\xBF#Osterfest#\t ";
    return tage;
}

// What the names file must hold for JahrMitNamen: every day with a name, cleaned.
std::vector<Sonntagsname> ErwarteteNamen() {
    std::vector<Sonntagsname> namen;
    const std::vector<QuellTag> tage = JahrMitNamen();
    for (const QuellTag& q : tage)
        if (!q.Sonntag.empty())
            namen.push_back({{q.Jahr, q.Monat, q.Tag}, q.Sonntag});
    for (Sonntagsname& n : namen)
        if (n.Datum == Datum{2026, 4, 5})
            n.Name = "Osterfest";
    return namen;
}

struct Arbeitsplatz {
    TempOrdner tmp;
    Arbeitsbereich ab;
    Arbeitsplatz() {
        ab.Programmordner = tmp.Pfad();
        ab.Systemordner = tmp.Pfad() / "System";
        ab.Datenordner = tmp.Pfad() / "Daten" / "losung";
        fs::create_directories(ab.Datenordner);
        InstallationsdateienKopieren(ab.Systemordner);
    }
    fs::path Namensdatei() const { return ab.Systemordner / NamensdateiName("2026"); }
    ImportErgebnis Importieren(const std::string& bytes) const {
        return LosungenAusBytesImportieren(bytes, ab.Systemordner);
    }
    Erstellungsergebnis Erstellen() const {
        Erstellungsauftrag auftrag{ab, StandardEinstellung(), Jahr::AusText("2026")};
        auftrag.Ausgaben.Setzen(tf::Ausgabe::Modern, true);
        return TagesfunkeErstellen(auftrag);
    }
    std::string Modern(std::string_view name) const {
        return DateiInhalt(ab.Datenordner / "modern" / "2026" / name);
    }
};

struct Format {
    const char* name;
    std::string (*bytes)(const std::vector<QuellTag>&);
};

class NamenBeimImport : public ::testing::TestWithParam<Format> {};

// The names file holds exactly the named days and names the data file written with it.
TEST_P(NamenBeimImport, NamensdateiHaeltGenauDieBenanntenTage) {
    Arbeitsplatz p;
    const ImportErgebnis e = p.Importieren(GetParam().bytes(JahrMitNamen()));
    ASSERT_TRUE(e) << e.Beschreibung;
    const std::vector<Sonntagsname> erwartet = ErwarteteNamen();
    EXPECT_EQ(e.Sonntagsnamen, static_cast<int>(erwartet.size()));
    const std::string text = DateiInhalt(p.Namensdatei());
    EXPECT_EQ(text, NamensdateiText({2026, DatendateiKennung(DateiInhalt(e.Datei)), erwartet}));
    EXPECT_NE(text.find("\n2026-02-15 " + kEstomihi + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n2026-04-05 Osterfest\n"), std::string::npos);
    EXPECT_EQ(text.find("2026-01-04"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Formate, NamenBeimImport,
                         ::testing::Values(Format{"Xml",
                                                  [](const std::vector<QuellTag>& tage) {
                                                      XmlArt art;
                                                      art.Sonntag = 2;
                                                      return XmlErzeugen(tage, art);
                                                  }},
                                           Format{"Csv",
                                                  [](const std::vector<QuellTag>& tage) {
                                                      return CsvErzeugen(tage, true);
                                                  }}),
                         test::NachName());

// A year imported again without names loses its names file, so the data file never goes with
// the names of an earlier import.
TEST(NamenBeimImport, ErneuterImportOhneNamenEntferntDieNamensdatei) {
    for (const int sonntag : {0, 1}) {
        SCOPED_TRACE(sonntag ? "empty elements" : "no elements");
        Arbeitsplatz p;
        XmlArt mit;
        mit.Sonntag = 2;
        ASSERT_TRUE(p.Importieren(XmlErzeugen(JahrMitNamen(), mit)));
        ASSERT_TRUE(fs::exists(p.Namensdatei()));
        XmlArt ohne;
        ohne.Sonntag = sonntag;
        const ImportErgebnis e = p.Importieren(XmlErzeugen(JahrMitNamen(), ohne));
        ASSERT_TRUE(e) << e.Beschreibung;
        EXPECT_EQ(e.Sonntagsnamen, 0);
        EXPECT_FALSE(fs::exists(p.Namensdatei()));
    }
}

// After the import the modern edition names Good Friday on its page, in the calendar, the JSON
// and the iCalendar file; the classic edition is the same byte for byte as without names.
TEST(NamenInDerAusgabe, NurDieModerneAusgabeZeigtSie) {
    XmlArt mit, ohne;
    mit.Sonntag = 2;
    ohne.Sonntag = 0;
    Arbeitsplatz a, b;
    ASSERT_TRUE(a.Importieren(XmlErzeugen(JahrMitNamen(), mit)));
    ASSERT_TRUE(b.Importieren(XmlErzeugen(JahrMitNamen(), ohne)));
    const Erstellungsergebnis ra = a.Erstellen();
    const Erstellungsergebnis rb = b.Erstellen();
    ASSERT_TRUE(ra) << ra.Beschreibung;
    ASSERT_TRUE(rb) << rb.Beschreibung;
    EXPECT_TRUE(ra.Hinweise.empty());
    EXPECT_TRUE(rb.Hinweise.empty());

    EXPECT_EQ(Baum(a.ab.Datenordner / "2026"), Baum(b.ab.Datenordner / "2026"));
    EXPECT_EQ(DateiInhalt(a.ab.Datenordner / "heute.html"),
              DateiInhalt(b.ab.Datenordner / "heute.html"));

    EXPECT_NE(a.Modern("0403.html").find("<p class=\"sonntagsname\">Karfreitag</p>"),
              std::string::npos);
    EXPECT_NE(a.Modern("index.html").find("title=\"Freitag, 3. April 2026: Karfreitag\""),
              std::string::npos);
    EXPECT_NE(a.Modern("losungen-2026.json")
                  .find("\"seite\": \"0403.html\", \"sonntagsname\": \"Karfreitag\""),
              std::string::npos);
    EXPECT_NE(a.Modern("losungen-2026.ics").find("SUMMARY:Karfreitag: Losung "), std::string::npos);
    EXPECT_EQ(b.Modern("losungen-2026.json").find("sonntagsname"), std::string::npos);
}

struct Fremd {
    const char* name;
    // The names file's bytes, from the data file's bytes.
    std::string (*bytes)(const std::string& datendatei);
    std::string grund;
};

class FremdeNamensdatei : public ::testing::TestWithParam<Fremd> {};

// A names file that is damaged or belongs to another year or data file is left out with one
// line in the run's notes; the edition is written without names.
TEST_P(FremdeNamensdatei, WirdMitHinweisUebergangen) {
    const Fremd& f = GetParam();
    Arbeitsplatz p;
    XmlArt art;
    art.Sonntag = 2;
    const ImportErgebnis e = p.Importieren(XmlErzeugen(JahrMitNamen(), art));
    ASSERT_TRUE(e) << e.Beschreibung;
    ASSERT_TRUE(DateiAnlegen(p.Namensdatei(), f.bytes(DateiInhalt(e.Datei))));

    const Erstellungsergebnis r = p.Erstellen();
    ASSERT_TRUE(r) << r.Beschreibung;
    EXPECT_EQ(r.Hinweise, std::vector<std::string>{
                              "Die Datei „Tägliche Losungen 2026 00 Namen.txt“ wird nicht "
                              "verwendet (" +
                              f.grund + "); die moderne Ausgabe erscheint ohne Sonntagsnamen."});
    EXPECT_EQ(p.Modern("0403.html").find("sonntagsname"), std::string::npos);
    EXPECT_EQ(p.Modern("losungen-2026.json").find("sonntagsname"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, FremdeNamensdatei,
    ::testing::Values(
        Fremd{"Beschaedigt",
              [](const std::string& d) {
                  return NamensdateiText({2026, DatendateiKennung(d), {}}) + "2026-04-03 Kar\x01"
                                                                             "freitag\n";
              },
              "beschädigt, Zeile 4: Der Name ist leer, zu lang oder enthält Steuerzeichen"},
        Fremd{"AbgeschnittenerKopf",
              [](const std::string&) { return std::string("tagesfunke-sonntagsn"); },
              "beschädigt, Zeile 1: Die Datei ist keine Namensdatei, erwartet wird "
              "„tagesfunke-sonntagsnamen 1“"},
        Fremd{"AnderesJahr",
              [](const std::string& d) {
                  return NamensdateiText(
                      {2025, DatendateiKennung(d), {{{2025, 4, 18}, "Karfreitag"}}});
              },
              "sie gehört zum Jahr 2025"},
        Fremd{"AndereDatendatei",
              [](const std::string& d) {
                  return NamensdateiText(
                      {2026, DatendateiKennung(d + "x"), {{{2026, 4, 3}, "Karfreitag"}}});
              },
              "sie gehört zu einer anderen Datendatei des Jahres"}),
    test::NachName());

} // namespace
} // namespace tf
