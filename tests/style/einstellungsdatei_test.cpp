#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/style/einstellungsdatei.h"
#include "tests/style/testhilfen.h"

namespace {

namespace fs = std::filesystem;
using tf::Einstellung;
using tf::EinstellungsStand;
using tf::Lesefehler;
using tf::test::Int16An;
using tf::test::Int32An;

constexpr std::size_t kPosition = 158; // after the length word and the first-start record
constexpr std::size_t kU = 162;
constexpr std::size_t kElement0 = 166;

std::string ErsterStartBytes() {
    return tf::EinstellungsdateiBytes(tf::ErsterStartStand());
}

std::string Gespeichert(const std::string& name) {
    return std::string(tf::NamensPraefix) + name;
}

// Header values and a few record offsets of the file a first start saves unchanged.
TEST(Einstellungsdatei, ErsterStartErgibt3948Bytes) {
    const std::string b = ErsterStartBytes();
    ASSERT_EQ(b.size(), 3948u);
    EXPECT_EQ(Int32An(b, 0), 3948);
    // Current record: "z.B.: Lemon" with its key, 154 bytes from offset 4.
    EXPECT_EQ(Int16An(b, 4), 29);
    EXPECT_EQ(b.substr(6, 29), Gespeichert("z.B.: Lemon"));
    EXPECT_EQ(Int16An(b, 35), 0);  // BibLink
    EXPECT_EQ(Int16An(b, 39), 12); // BibQuelle length
    EXPECT_EQ(b.substr(41, 12), "../../bibel/");
    EXPECT_EQ(Int16An(b, 84), 9);   // Hintergrundfarbe
    EXPECT_EQ(Int16An(b, 96), 40);  // Titel1Farbe
    EXPECT_EQ(Int16An(b, 98), 51);  // Titel2Farbe
    EXPECT_EQ(Int16An(b, 112), 95); // Linkfarbe
    EXPECT_EQ(Int16An(b, 136), 2);  // StartseiteFenster
    EXPECT_EQ(Int16An(b, 140), 16); // Frameset length
    EXPECT_EQ(b.substr(142, 16), "../../index.html");
    EXPECT_EQ(Int32An(b, kPosition), 8);
    EXPECT_EQ(Int32An(b, kU), 23);
    EXPECT_EQ(b.substr(kElement0, 78), std::string(78, '\0'));
    EXPECT_EQ(Int16An(b, 244), 29); // preset 1 "z.B.: Beige"
    EXPECT_EQ(b.substr(246, 29), Gespeichert("z.B.: Beige"));
    // Golden copy, also the first seed of the fuzz corpus.
    EXPECT_EQ(b, tf::test::Fixture("style/erster_start.dat"));
}

TEST(Einstellungsdatei, FremdeZeichenAlsWindows1252) {
    EinstellungsStand s;
    s.Aktuell().Startseite = "ü€中";
    const std::string b = tf::EinstellungsdateiBytes(s);
    EXPECT_NE(b.find(std::string("\x03\x00\xFC\x80?", 5)), std::string::npos);
    const auto r = tf::EinstellungenAuswerten(b);
    ASSERT_TRUE(r.Lesen) << r.Lesen.Beschreibung;
    EXPECT_EQ(r.Stand.Aktuell().Startseite, "ü€?");
}

TEST(Einstellungsdatei, HinUndZurueckBytegleich) {
    EinstellungsStand s = tf::ErsterStartStand();
    s.Aktuell().Frei1 = 7;
    s.Aktuell().BibUebers = "UE/LB/";
    ASSERT_TRUE(s.AktuelleSpeichern("Grün"));
    s.Aktuell().Frei1 = -2;
    s.AuswahlAufheben();
    const std::string b = tf::EinstellungsdateiBytes(s);
    const auto r = tf::EinstellungenAuswerten(b);
    ASSERT_TRUE(r.Lesen);
    EXPECT_EQ(r.Stand.Aktuell().Frei1, -2);
    EXPECT_EQ(r.Stand.Vorgaben(), s.Vorgaben());
    EXPECT_EQ(r.Stand.Auswahl(), -1);
    // The current record's Name is emptied on loading; otherwise the bytes are the same.
    EinstellungsStand ohneName = s;
    ohneName.Aktuell().Name.clear();
    EXPECT_EQ(tf::EinstellungsdateiBytes(r.Stand), tf::EinstellungsdateiBytes(ohneName));
}

TEST(Einstellungsdatei, GespeicherteAuswahlWirdAngewandt) {
    EinstellungsStand s = tf::ErsterStartStand();
    ASSERT_TRUE(s.AuswahlSetzen(1)); // "z.B.: Blau", array element 2
    s.Aktuell().Titel1Farbe = 3;     // a change the file's selection overrides
    const auto r = tf::EinstellungenAuswerten(tf::EinstellungsdateiBytes(s));
    ASSERT_TRUE(r.Lesen);
    EXPECT_EQ(r.Stand.Auswahl(), 1);
    EXPECT_EQ(r.Stand.Aktuell(), s.Vorgaben()[2]);
}

struct AblehnungsFall {
    const char* Bezeichnung;
    std::string Bytes;
    Lesefehler Fehler;
};

class Ablehnung : public ::testing::TestWithParam<AblehnungsFall> {};

// Files failing the acceptance test are treated as missing: the first-start state.
TEST_P(Ablehnung, ErgibtErstenStart) {
    const auto r = tf::EinstellungenAuswerten(GetParam().Bytes);
    EXPECT_EQ(r.Lesen.Fehler, GetParam().Fehler);
    EXPECT_TRUE(r.Lesen.Abgelehnt());
    EXPECT_EQ(tf::EinstellungsdateiBytes(r.Stand), ErsterStartBytes());
}

std::vector<AblehnungsFall> AblehnungsFaelle() {
    std::string einLaenger = ErsterStartBytes() + '\0'; // says 3948, is 3949
    std::string platzhalter = ErsterStartBytes();       // writing stopped before the length
    tf::test::Int32Setzen(platzhalter, 0, 0);
    std::string negativ = ErsterStartBytes();
    tf::test::Int32Setzen(negativ, 0, -1);
    return {{"leer", "", Lesefehler::ZuKurz},
            {"drei_byte", std::string(3, '\x03'), Lesefehler::ZuKurz},
            {"ein_byte_zu_lang", einLaenger, Lesefehler::LaengeFalsch},
            {"laenge_null", platzhalter, Lesefehler::LaengeFalsch},
            {"laenge_negativ", negativ, Lesefehler::LaengeFalsch}};
}

INSTANTIATE_TEST_SUITE_P(Dateien, Ablehnung, ::testing::ValuesIn(AblehnungsFaelle()),
                         tf::test::NachName());

TEST(Einstellungsdatei, KeineDateiErgibtErstenStart) {
    const auto r = tf::EinstellungenAuswerten(std::nullopt);
    EXPECT_EQ(r.Lesen.Fehler, Lesefehler::DateiFehlt);
    EXPECT_EQ(tf::EinstellungsdateiBytes(r.Stand), ErsterStartBytes());
}

// Fixture: a current record with values outside the accepted sets, P = 0, U = 0.
TEST(Einstellungsdatei, UNullBehaeltReparierteAktuelleEinstellung) {
    const auto r = tf::EinstellungenAuswerten(tf::test::Fixture("style/u_null.dat"));
    ASSERT_TRUE(r.Lesen) << r.Lesen.Beschreibung;
    EXPECT_TRUE(r.Stand.List1().empty());
    EXPECT_EQ(r.Stand.U(), 0);
    EXPECT_EQ(r.Stand.Auswahl(), -1);
    Einstellung erwartet = tf::StandardEinstellung();
    erwartet.Frei1 = 7;
    erwartet.BibQuelle = "../bibel/";
    erwartet.Schriftfamilie = 3;
    erwartet.LeerVorLosung = 1;
    erwartet.ZeileKalender = 0;
    erwartet.Druckformat = 0;  // was 1 without ZeileKalender
    erwartet.Pfeilfarbe = 1;   // was 95
    erwartet.Titel1Farbe = 40; // was 141
    erwartet.StartseiteFenster = 2;
    EXPECT_EQ(r.Stand.Aktuell(), erwartet)
        << ::testing::PrintToString(tf::AbweichendeFelder(r.Stand.Aktuell(), erwartet));
}

TEST(Einstellungsdatei, LeereNamenFallenWeg) {
    EinstellungsStand s;
    for (const char* name : {"A", "   ", "", "  B  "}) {
        Einstellung v = tf::StandardEinstellung();
        v.Name = name;
        s.VorgabeAnhaengen(v);
    }
    const auto r = tf::EinstellungenAuswerten(tf::EinstellungsdateiBytes(s));
    ASSERT_TRUE(r.Lesen);
    EXPECT_EQ(r.Stand.U(), 2);
    EXPECT_EQ(r.Stand.List1(), (std::vector<std::string>{"A", "B"}));
    // Saved again, the dropped presets are gone and U shrinks.
    tf::Dateiinhalt inhalt;
    ASSERT_TRUE(tf::EinstellungsdateiLesen(tf::EinstellungsdateiBytes(r.Stand), inhalt));
    EXPECT_EQ(inhalt.U, 2);
}

// A state with presets "C", "A", "B" (array order) and the current record `aktuell`.
std::string DreiVorgaben(std::int32_t position, std::int16_t titel1) {
    EinstellungsStand s;
    for (const char* name : {"C", "A", "B"}) {
        Einstellung v = tf::StandardEinstellung();
        v.Name = name;
        v.Titel1Farbe = static_cast<std::int16_t>(name[0]);
        s.VorgabeAnhaengen(v);
    }
    s.Aktuell().Titel1Farbe = titel1;
    std::string b = tf::EinstellungsdateiBytes(s);
    tf::test::Int32Setzen(b, 4 + 78 + 12 + 3 + 16 + 16, position);
    return b;
}

TEST(Einstellungsdatei, AuswahlNurInnerhalbDerListe) {
    struct Fall {
        std::int32_t Position;
        int Auswahl;
        std::int16_t Titel1;
    };
    // Position 1 is "B" in list order (array element 3); outside -1..2 nothing is selected.
    for (const Fall f : {Fall{-1, -1, 7}, Fall{0, 0, 'A'}, Fall{1, 1, 'B'}, Fall{2, 2, 'C'},
                         Fall{3, -1, 7}, Fall{5, -1, 7}, Fall{-2, -1, 7}}) {
        const auto r = tf::EinstellungenAuswerten(DreiVorgaben(f.Position, 7));
        ASSERT_TRUE(r.Lesen) << r.Lesen.Beschreibung;
        EXPECT_EQ(r.Stand.Auswahl(), f.Auswahl) << f.Position;
        EXPECT_EQ(r.Stand.Aktuell().Titel1Farbe, f.Titel1) << f.Position;
    }
}

TEST(Einstellungsdatei, LeseergebnisNenntGrundUndStelle) {
    const struct {
        Lesefehler Fehler;
        const char* Beschreibung;
    } faelle[] = {
        {Lesefehler::Keiner, ""},
        {Lesefehler::DateiFehlt, "Datei fehlt oder ist nicht lesbar"},
        {Lesefehler::ZuKurz, "Datei kürzer als 4 Byte"},
        {Lesefehler::LaengeFalsch, "Längenangabe stimmt nicht mit der Dateigröße überein"},
        {Lesefehler::DatenEnde, "Dateiende innerhalb eines Werts bei Byte 162"},
        {Lesefehler::TextUeberEnde, "Textlänge über das Dateiende hinaus bei Byte 162"},
        {Lesefehler::ObergrenzeUngueltig, "ungültige Anzahl der Vorgaben bei Byte 162"},
    };
    for (const auto& f : faelle) {
        const tf::Leseergebnis e(f.Fehler, 162);
        EXPECT_EQ(e.Beschreibung, f.Beschreibung);
        EXPECT_EQ(static_cast<bool>(e), f.Fehler == Lesefehler::Keiner);
    }
    EXPECT_TRUE(tf::Leseergebnis());
}

struct BruchFall {
    const char* Bezeichnung;
    std::string Bytes;
    Lesefehler Fehler;
    std::size_t Offset;
};

class Bruch : public ::testing::TestWithParam<BruchFall> {};

// A file that passed the acceptance test and broke off: never a crash, every field of the
// current record valid, the presets list empty (also when presets before the break were read
// completely), nothing selected.
TEST_P(Bruch, AktuelleEinstellungGueltigKeineVorgaben) {
    const BruchFall& f = GetParam();
    const auto r = tf::EinstellungenAuswerten(f.Bytes);
    EXPECT_EQ(r.Lesen.Fehler, f.Fehler) << r.Lesen.Beschreibung;
    EXPECT_EQ(r.Lesen.Offset, f.Offset);
    EXPECT_TRUE(r.Lesen.Abgebrochen());
    EXPECT_TRUE(tf::EinstellungGueltig(r.Stand.Aktuell()))
        << ::testing::PrintToString(r.Stand.Aktuell());
    EXPECT_EQ(r.Stand.Aktuell().Name, "");
    EXPECT_TRUE(r.Stand.List1().empty());
    EXPECT_EQ(r.Stand.U(), 0);
    EXPECT_EQ(r.Stand.Auswahl(), -1);
}

std::string MitLaenge(std::string b) {
    tf::test::Int32Setzen(b, 0, static_cast<std::int32_t>(b.size()));
    return b;
}

std::vector<BruchFall> BruchFaelle() {
    std::vector<BruchFall> faelle;
    {
        std::string b = ErsterStartBytes();
        tf::test::Int16Setzen(b, 4, -1); // Name length 65535
        faelle.push_back({"textlaenge_ueber_ende", b, Lesefehler::TextUeberEnde, 4});
    }
    {
        std::string b = ErsterStartBytes();
        tf::test::Int32Setzen(b, kU, -1);
        faelle.push_back({"u_negativ", b, Lesefehler::ObergrenzeUngueltig, kU});
    }
    {
        std::string b = ErsterStartBytes();
        tf::test::Int32Setzen(b, kU, 0x7FFFFFFF);
        faelle.push_back({"u_riesig", b, Lesefehler::ObergrenzeUngueltig, kU});
    }
    {
        // 24 records need at least 24 * 78 bytes; 3782 are left, so 48 is one too many.
        std::string b = ErsterStartBytes();
        tf::test::Int32Setzen(b, kU, 48);
        faelle.push_back({"u_zu_gross", b, Lesefehler::ObergrenzeUngueltig, kU});
    }
    {
        // Cut inside the current record right after Titel1Farbe, which holds 0.
        std::string b = ErsterStartBytes();
        tf::test::Int16Setzen(b, 96, 0);
        b.resize(98);
        faelle.push_back({"abbruch_im_aktuellen_satz", MitLaenge(b), Lesefehler::DatenEnde, 98});
    }
    {
        std::string b = ErsterStartBytes();
        b.resize(kU + 2);
        faelle.push_back({"abbruch_in_u", MitLaenge(b), Lesefehler::DatenEnde, kU});
    }
    {
        // Cut inside the name of the last preset; presets 1 to 22 were read completely.
        faelle.push_back({"abgeschnitten", tf::test::Fixture("style/abgeschnitten.dat"),
                          Lesefehler::TextUeberEnde, 3777});
    }
    return faelle;
}

INSTANTIATE_TEST_SUITE_P(Dateien, Bruch, ::testing::ValuesIn(BruchFaelle()),
                         tf::test::NachName());

TEST(Einstellungsdatei, BruchImAktuellenSatzReparierteFelderUndStandardwerte) {
    std::string b = ErsterStartBytes();
    tf::test::Int16Setzen(b, 96, 0); // Titel1Farbe 0
    tf::test::Int16Setzen(b, 84, 1); // Hintergrundfarbe 1
    b.resize(98);
    const auto r = tf::EinstellungenAuswerten(MitLaenge(b));
    Einstellung erwartet = tf::StandardEinstellung();
    erwartet.BibLink = 0;          // read from the file
    erwartet.Hintergrundfarbe = 1; // read from the file
    erwartet.Titel1Farbe = 40;     // read as 0, repaired; the fields after it are standard
    EXPECT_EQ(r.Stand.Aktuell(), erwartet)
        << ::testing::PrintToString(tf::AbweichendeFelder(r.Stand.Aktuell(), erwartet));
}

class EinstellungsdateiAblage : public ::testing::Test {
  protected:
    fs::path Datei() const { return ordner.Pfad() / "ilOptions3.dat"; }
    std::vector<std::string> Dateinamen() const {
        std::vector<std::string> namen;
        for (const auto& e : fs::directory_iterator(ordner.Pfad()))
            namen.push_back(e.path().filename().string());
        std::sort(namen.begin(), namen.end());
        return namen;
    }
    tf::test::TempOrdner ordner;
};

TEST_F(EinstellungsdateiAblage, ErsterStartSchreibenUndLaden) {
    const auto ohne = tf::EinstellungLaden(ordner.Pfad());
    EXPECT_EQ(ohne.Lesen.Fehler, Lesefehler::DateiFehlt);
    EXPECT_TRUE(Dateinamen().empty()); // loading writes nothing
    ASSERT_TRUE(tf::ErsterStartSchreiben(ordner.Pfad()));
    EXPECT_EQ(tf::test::DateiInhalt(Datei()), ErsterStartBytes());
    EXPECT_EQ(Dateinamen(), std::vector<std::string>{"ilOptions3.dat"});
    const EinstellungsStand s = tf::StilLaden(ordner.Pfad());
    EXPECT_EQ(s.Auswahl(), 8);
    EXPECT_EQ(tf::EinstellungsdateiBytes(s), ErsterStartBytes());
}

TEST_F(EinstellungsdateiAblage, SpeichernErsetztDieAlteDateiOhneRest) {
    tf::test::DateiAnlegen(Datei(), "alt");
    EinstellungsStand s = tf::ErsterStartStand();
    ASSERT_TRUE(s.AktuelleSpeichern("Rot"));
    ASSERT_TRUE(tf::StilSpeichern(ordner.Pfad(), s));
    EXPECT_EQ(tf::test::DateiInhalt(Datei()), tf::EinstellungsdateiBytes(s));
    EXPECT_EQ(Dateinamen(), std::vector<std::string>{"ilOptions3.dat"});
    EXPECT_EQ(tf::StilLaden(ordner.Pfad()).AngezeigteNamen()[0], "Rot");
}

// A save that cannot complete leaves what was there and no temporary file.
TEST_F(EinstellungsdateiAblage, FehlgeschlagenesSpeichernLaesstAltesStehen) {
    fs::create_directory(Datei()); // the name is taken by a folder that cannot be replaced
    tf::test::DateiAnlegen(Datei() / "inhalt", "x");
    EXPECT_FALSE(tf::StilSpeichern(ordner.Pfad(), tf::ErsterStartStand()));
    EXPECT_EQ(tf::test::DateiInhalt(Datei() / "inhalt"), "x");
    EXPECT_EQ(Dateinamen(), std::vector<std::string>{"ilOptions3.dat"});
    EXPECT_FALSE(tf::StilSpeichern(ordner.Pfad() / "fehlt", tf::ErsterStartStand()));
}

TEST_F(EinstellungsdateiAblage, DefekteDateiWirdGesichertOhneAeltereZuUeberschreiben) {
    const std::string defekt = tf::test::Fixture("style/abgeschnitten.dat");
    tf::test::DateiAnlegen(Datei(), defekt);
    const auto r = tf::EinstellungLaden(ordner.Pfad());
    EXPECT_TRUE(r.Lesen.Abgebrochen());
    ASSERT_TRUE(r.Sicherung);
    EXPECT_EQ(r.Sicherung->filename(), "ilOptions3.dat.defekt");
    EXPECT_EQ(tf::test::DateiInhalt(*r.Sicherung), defekt);
    EXPECT_EQ(tf::test::DateiInhalt(Datei()), defekt); // loading leaves the file itself alone

    // The same broken file again: the existing backup is reused.
    EXPECT_EQ(tf::EinstellungLaden(ordner.Pfad()).Sicherung, r.Sicherung);
    EXPECT_EQ(Dateinamen(), (std::vector<std::string>{"ilOptions3.dat", "ilOptions3.dat.defekt"}));

    // Another broken file gets the next free name; the first backup stays.
    std::string anders = ErsterStartBytes();
    tf::test::Int32Setzen(anders, kU, -1);
    tf::test::DateiAnlegen(Datei(), anders);
    const auto r2 = tf::EinstellungLaden(ordner.Pfad());
    ASSERT_TRUE(r2.Sicherung);
    EXPECT_EQ(r2.Sicherung->filename(), "ilOptions3.dat.defekt1");
    EXPECT_EQ(tf::test::DateiInhalt(*r2.Sicherung), anders);
    EXPECT_EQ(tf::test::DateiInhalt(ordner.Pfad() / "ilOptions3.dat.defekt"), defekt);

    // Saving afterwards replaces the broken file, the backups remain.
    ASSERT_TRUE(tf::StilSpeichern(ordner.Pfad(), r2.Stand));
    EXPECT_EQ(Dateinamen(), (std::vector<std::string>{"ilOptions3.dat", "ilOptions3.dat.defekt",
                                                      "ilOptions3.dat.defekt1"}));
}

TEST_F(EinstellungsdateiAblage, AbgelehnteDateiWirdNichtGesichert) {
    tf::test::DateiAnlegen(Datei(), ErsterStartBytes() + "x");
    const auto r = tf::EinstellungLaden(ordner.Pfad());
    EXPECT_EQ(r.Lesen.Fehler, Lesefehler::LaengeFalsch);
    EXPECT_FALSE(r.Sicherung);
    EXPECT_EQ(Dateinamen(), std::vector<std::string>{"ilOptions3.dat"});
}

} // namespace
