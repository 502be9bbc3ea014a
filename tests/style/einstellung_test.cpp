/*
 * Tests the style settings record. The field table and its standard values come first, then the
 * standard reset and the repair of out-of-range numbers and blank texts, then the dependency rules
 * in tf::kFolgeregeln and the list of differing fields. Most tests start from
 * tf::StandardEinstellung() and change one field, so a failed equality points at the field a rule
 * touched. Repair and validity are checked together: a record that tf::EinstellungGueltig rejects
 * must pass it after tf::EinstellungReparieren.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/style/einstellung.h"
#include "core/style/vorgaben.h"
#include "tests/style/testhilfen.h"

namespace {

using tf::Einstellung;
using tf::test::Text;
using tf::test::Zahl;

// Field names in declared order with their standard values; the settings file depends on it.
TEST(Einstellung, FelderInDeklarierterReihenfolgeMitStandardwerten) {
    // There are 39 pairs, in the same order as tf::EinstellungFelder(). Each value is the text
    // FeldwertText produces for the standard record.
    const std::vector<std::pair<std::string, std::string>> erwartet = {
        {"Name", ""},
        {"BibLink", "1"},
        {"BibAusricht", "0"},
        {"BibQuelle", "../../bibel/"},
        {"BibFenster", "2"},
        {"BibUebers", "UE/"},
        {"Frei1", "0"},
        {"SbGrund", "0"},
        {"Sb3DLinie1", "0"},
        {"SbPfeil", "0"},
        {"Sb3DLinie4", "0"},
        {"SbFace", "0"},
        {"Sb3DLinie2", "0"},
        {"Sb3DLinie3", "0"},
        {"SbHintergrund", "0"},
        {"Schriftfamilie", "0"},
        {"Schriftfarbe", "1"},
        {"SchriftGross", "0"},
        {"Hintergrundfarbe", "9"},
        {"TextAusricht", "0"},
        {"LeerVorLosung", "1"},
        {"LeerVorLehrtext", "1"},
        {"LeerNachLehrtext", "1"},
        {"TitelSchriftfarbe", "1"},
        {"Titel1Farbe", "40"},
        {"Titel2Farbe", "51"},
        {"ZeileKalender", "1"},
        {"ZeileTagZurueck", "1"},
        {"Druckformat", "0"},
        {"Pfeilfarbe", "1"},
        {"KalZeile1", "1"},
        {"KalZeile2", "1"},
        {"Linkfarbe", "95"},
        {"LinkAusricht", "0"},
        {"StartseiteLink", "0"},
        {"Startseite", "../../index.html"},
        {"StartseiteFenster", "2"},
        {"FramesetNachladen", "0"},
        {"Frameset", "../../index.html"}};
    const Einstellung e = tf::StandardEinstellung();
    const auto felder = tf::EinstellungFelder();
    ASSERT_EQ(felder.size(), erwartet.size());
    int texte = 0;
    for (std::size_t i = 0; i < felder.size(); ++i) {
        EXPECT_EQ(felder[i].Name, erwartet[i].first);
        EXPECT_EQ(tf::FeldwertText(e, felder[i]), erwartet[i].second) << erwartet[i].first;
        // Each field descriptor must set exactly one of its Text and Zahl pointers.
        EXPECT_NE(felder[i].Text == nullptr, felder[i].Zahl == nullptr);
        if (felder[i].Text)
            ++texte;
    }
    // The five text fields are Name, BibQuelle, BibUebers, Startseite and Frameset.
    EXPECT_EQ(texte, 5);
    EXPECT_TRUE(tf::EinstellungGueltig(e));
}

// StandardwerteSetzen resets every field, including Name, to the standard record but keeps Frei1,
// as the expected record with only Frei1 = 7 shows.
TEST(Einstellung, StandardwerteSetzenBehaeltFrei1UndLeertName) {
    Einstellung e;
    e.Name = "99990000000000    Rot";
    e.Frei1 = 7;
    e.Titel1Farbe = 3;
    e.BibQuelle = "x";
    tf::StandardwerteSetzen(e);
    Einstellung erwartet = tf::StandardEinstellung();
    erwartet.Frei1 = 7;
    EXPECT_EQ(e, erwartet);
}

// One repair case: the field name, the value placed before repair, and the value expected
// afterwards.
struct ReparaturFall {
    const char* Feld;
    std::int16_t Geladen;
    std::int16_t Danach;
};

class Reparatur : public ::testing::TestWithParam<ReparaturFall> {};

// Only the field itself changes; every other field of a valid record stays.
TEST_P(Reparatur, ErsetztNurWerteAusserhalbDerZulaessigen) {
    const ReparaturFall& f = GetParam();
    Einstellung e = tf::StandardEinstellung();
    // Zahl returns a reference to the numeric field with this name, so one test body covers every
    // field.
    Zahl(e, f.Feld) = f.Geladen;
    tf::EinstellungReparieren(e);
    Einstellung erwartet = tf::StandardEinstellung();
    Zahl(erwartet, f.Feld) = f.Danach;
    EXPECT_EQ(e, erwartet);
}

// The cases trace the accepted ranges. Titel1Farbe keeps 140, but 0 and 141 become 40. The Sb
// fields keep 0 to 140 and fall back to 0. BibFenster keeps 4 but 5 becomes 2. Frei1 is never
// touched, even at -300.
INSTANTIATE_TEST_SUITE_P(
    Felder, Reparatur,
    ::testing::Values(ReparaturFall{"Titel1Farbe", 0, 40}, ReparaturFall{"Titel1Farbe", 141, 40},
                      ReparaturFall{"Titel1Farbe", 140, 140}, ReparaturFall{"Titel2Farbe", 200, 51},
                      ReparaturFall{"Linkfarbe", 0, 95}, ReparaturFall{"Hintergrundfarbe", 141, 9},
                      ReparaturFall{"Schriftfarbe", 0, 1},
                      ReparaturFall{"TitelSchriftfarbe", -5, 1}, ReparaturFall{"SbPfeil", 0, 0},
                      ReparaturFall{"SbPfeil", 140, 140}, ReparaturFall{"SbPfeil", -1, 0},
                      ReparaturFall{"SbPfeil", 141, 0}, ReparaturFall{"SbFace", 141, 0},
                      ReparaturFall{"SbHintergrund", 17, 17}, ReparaturFall{"BibLink", 2, 0},
                      ReparaturFall{"BibLink", -1, 0}, ReparaturFall{"KalZeile2", 2, 0},
                      ReparaturFall{"FramesetNachladen", 1, 1}, ReparaturFall{"Pfeilfarbe", 95, 1},
                      ReparaturFall{"Pfeilfarbe", 9, 9}, ReparaturFall{"Pfeilfarbe", 0, 1},
                      ReparaturFall{"TextAusricht", -1, 0}, ReparaturFall{"LinkAusricht", 3, 0},
                      ReparaturFall{"BibAusricht", 2, 2}, ReparaturFall{"BibFenster", 5, 2},
                      ReparaturFall{"BibFenster", 4, 4}, ReparaturFall{"StartseiteFenster", 4, 2},
                      ReparaturFall{"StartseiteFenster", 3, 3},
                      ReparaturFall{"Schriftfamilie", 3, 3}, ReparaturFall{"Schriftfamilie", 4, 0},
                      ReparaturFall{"Frei1", 7, 7}, ReparaturFall{"Frei1", -300, -300}),
    [](const ::testing::TestParamInfo<ReparaturFall>& p) {
        // gtest test names allow only letters, digits and underscores, so a negative value is
        // spelled out. For example, SbPfeil with -1 gives "SbPfeil_minus1".
        const int wert = p.param.Geladen;
        return std::string(p.param.Feld) + "_" +
               (wert < 0 ? "minus" + std::to_string(-wert) : std::to_string(wert));
    });

TEST(Einstellung, DruckformatNurMitZeileKalender) {
    struct Fall {
        std::int16_t ZeileKalender, Druckformat, DruckformatDanach;
    };
    // Druckformat 1 survives only with ZeileKalender 1. With 0, or with the out-of-range 2, it
    // becomes 0, and the record is valid afterwards.
    for (const Fall f : {Fall{0, 1, 0}, Fall{1, 1, 1}, Fall{0, 0, 0}, Fall{2, 1, 0}}) {
        Einstellung e = tf::StandardEinstellung();
        e.ZeileKalender = f.ZeileKalender;
        e.Druckformat = f.Druckformat;
        tf::EinstellungReparieren(e);
        EXPECT_EQ(e.Druckformat, f.DruckformatDanach) << f.ZeileKalender << "/" << f.Druckformat;
        EXPECT_TRUE(tf::EinstellungGueltig(e));
    }
}

// Every rule of the table: a record that breaks it is invalid and repaired to keep it; a
// record whose field holds another value is left alone.
TEST(Folgeregeln, ReparaturUndGueltigkeitFolgenDerTabelle) {
    // Each rule says that when Feld holds Wert, Folge must hold Folgewert.
    for (const tf::Folgeregel& regel : tf::kFolgeregeln) {
        Einstellung gebrochen = tf::StandardEinstellung();
        gebrochen.*regel.Feld = regel.Wert;
        // Choosing 1 when Folgewert is 0 and 0 otherwise always gives a value different from
        // Folgewert, so the rule is broken.
        gebrochen.*regel.Folge = static_cast<std::int16_t>(regel.Folgewert == 0 ? 1 : 0);
        EXPECT_FALSE(tf::EinstellungGueltig(gebrochen));
        tf::EinstellungReparieren(gebrochen);
        EXPECT_EQ(gebrochen.*regel.Folge, regel.Folgewert);
        EXPECT_TRUE(tf::EinstellungGueltig(gebrochen));

        Einstellung anders = tf::StandardEinstellung();
        // Feld gets a value other than Wert by the same choice, so the rule does not apply and
        // repair must leave the record unchanged.
        anders.*regel.Feld = static_cast<std::int16_t>(regel.Wert == 0 ? 1 : 0);
        anders.*regel.Folge = static_cast<std::int16_t>(regel.Folgewert == 0 ? 1 : 0);
        const Einstellung vorher = anders;
        tf::EinstellungReparieren(anders);
        EXPECT_EQ(anders, vorher);
    }
}

TEST(Folgeregeln, EingebauteVorgabenHaltenSieEin) {
    // For each built-in preset, no rule may be broken: whenever Feld equals Wert, Folge must
    // already equal Folgewert.
    for (const Einstellung& vorgabe : tf::EingebauteVorgaben())
        for (const tf::Folgeregel& regel : tf::kFolgeregeln)
            EXPECT_FALSE(vorgabe.*regel.Feld == regel.Wert && vorgabe.*regel.Folge != regel.Folgewert)
                << vorgabe.Name;
}

TEST(Einstellung, TexteGetrimmtUndLeereErsetzt) {
    struct Fall {
        const char* Feld;
        const char* Geladen;
        const char* Danach;
    };
    // Text fields are trimmed on both sides. An empty or blank value becomes the field's standard
    // text, for example "   " becomes "../../bibel/".
    for (const Fall f :
         {Fall{"BibQuelle", "  ../bibel/  ", "../bibel/"}, Fall{"BibQuelle", "   ", "../../bibel/"},
          Fall{"BibUebers", "", "UE/"}, Fall{"BibUebers", " UE/LB/", "UE/LB/"},
          Fall{"Startseite", " ", "../../index.html"}, Fall{"Frameset", "", "../../index.html"},
          Fall{"Frameset", "a b ", "a b"}}) {
        Einstellung e = tf::StandardEinstellung();
        Text(e, f.Feld) = f.Geladen;
        tf::EinstellungReparieren(e);
        EXPECT_EQ(Text(e, f.Feld), f.Danach) << f.Feld << " '" << f.Geladen << "'";
    }
}

// Name is exempt from trimming, unlike the other text fields.
TEST(Einstellung, ReparaturLaesstNamenUnberuehrt) {
    Einstellung e = tf::StandardEinstellung();
    e.Name = "  x  ";
    tf::EinstellungReparieren(e);
    EXPECT_EQ(e.Name, "  x  ");
}

// A record never filled (all zero, empty strings) is valid after repair.
TEST(Einstellung, LeererDatensatzWirdGueltig) {
    // A default-built record holds zeros and empty texts. Zero is out of range for fields such as
    // Titel1Farbe and Pfeilfarbe, so repair gives them their fallbacks, while BibLink keeps 0.
    Einstellung e;
    EXPECT_FALSE(tf::EinstellungGueltig(e));
    tf::EinstellungReparieren(e);
    EXPECT_TRUE(tf::EinstellungGueltig(e));
    EXPECT_EQ(e.Titel1Farbe, 40);
    EXPECT_EQ(e.BibLink, 0);
    EXPECT_EQ(e.Pfeilfarbe, 1);
}

TEST(Einstellung, AbweichendeFelderInReihenfolge) {
    const Einstellung a = tf::StandardEinstellung();
    Einstellung b = a;
    b.Frameset = "x";
    b.BibLink = 0;
    // Frameset was changed first, yet BibLink comes first in the result, because the names follow
    // the declared field order.
    EXPECT_EQ(tf::AbweichendeFelder(a, b), (std::vector<std::string_view>{"BibLink", "Frameset"}));
    EXPECT_TRUE(tf::AbweichendeFelder(a, a).empty());
}

} // namespace
