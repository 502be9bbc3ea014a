/*
 * Unit tests for the preset list: the case-insensitive list order, stored names that carry a key
 * prefix before the displayed part, the built-in preset table, and the EinstellungsStand
 * operations that save, overwrite, delete, select or reset. Vorgaben keeps an empty slot 0 and
 * presets from slot 1 to U, with new ones appended at the end. List1 holds the stored names in
 * sorted order. Auswahl is a 0-based position in that sorted list, or -1 when nothing is selected,
 * and Aktuell holds the settings in use. PruefeKonsistenz checks after a scenario that the list
 * and the slots still agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/style/vorgaben.h"
#include "tests/style/testhilfen.h"

namespace {

using tf::Einstellung;
using tf::EinstellungsStand;
using tf::NamensPraefix;

// Builds the stored form of a displayed name. AngezeigterName strips the prefix again, so
// Gespeichert("Rot") displays as "Rot".
std::string Gespeichert(const std::string& name) {
    return std::string(NamensPraefix) + name;
}

// A state with `n` presets "P1".."Pn" whose Titel1Farbe is their number; nothing selected.
EinstellungsStand StandMit(int n) {
    EinstellungsStand s;
    for (int i = 1; i <= n; ++i) {
        Einstellung v = tf::StandardEinstellung();
        v.Name = Gespeichert("P" + std::to_string(i));
        // Titel1Farbe carries the preset's number, so after a deletion a test can tell which
        // preset ended up in which slot.
        v.Titel1Farbe = static_cast<std::int16_t>(i);
        s.VorgabeAnhaengen(v);
    }
    return s;
}

std::vector<std::string> NamenDerVorgaben(const EinstellungsStand& s) {
    std::vector<std::string> namen;
    // Reads slots 1..U in storage order and skips the empty slot 0; the result is not sorted.
    for (int i = 1; i <= s.U(); ++i)
        namen.push_back(s.Vorgaben()[static_cast<std::size_t>(i)].Name);
    return namen;
}

// List1 lists exactly the names of Vorgaben 1..U, sorted; element 0 stays empty.
void PruefeKonsistenz(const EinstellungsStand& s) {
    // Slot 0 must equal a default-constructed Einstellung and never holds a real preset.
    EXPECT_EQ(s.Vorgaben().at(0), Einstellung{});
    auto namen = NamenDerVorgaben(s);
    auto liste = s.List1();
    // The order check uses ListenTextVergleich, so names that differ only in case may stand in
    // either order.
    EXPECT_TRUE(std::is_sorted(liste.begin(), liste.end(), [](const auto& a, const auto& b) {
        return tf::ListenTextVergleich(a, b) < 0;
    }));
    // Both sides are then sorted bytewise, so the comparison only checks that the same names are
    // present, each as often, whatever their order.
    std::sort(namen.begin(), namen.end());
    std::sort(liste.begin(), liste.end());
    EXPECT_EQ(namen, liste);
}

TEST(ListenTextVergleich, OhneGrossKleinschreibung) {
    struct Fall {
        const char* A;
        const char* B;
        int Erwartet;
    };
    // Results must be exactly -1, 0 or 1, not just the right sign. Case folding covers umlauts and
    // other accented capitals, and a prefix sorts before its extension. "z" before "ü" shows that
    // umlauts are not placed next to their base letter.
    for (const Fall f :
         {Fall{"a", "B", -1}, Fall{"B", "a", 1}, Fall{"Rot", "rot", 0}, Fall{"Ä", "ä", 0},
          Fall{"Š", "š", 0}, Fall{"Grau", "Grau in Grau", -1}, Fall{"Schwarz", "Scrollbar", -1},
          Fall{"z", "ü", -1}, Fall{"31122024235959    für 2024", "99990000000000    A", -1},
          Fall{"", "", 0}, Fall{"", "a", -1}}) {
        EXPECT_EQ(tf::ListenTextVergleich(f.A, f.B), f.Erwartet) << f.A << " / " << f.B;
    }
}

// These cases fix the prefix at 18 characters. AngezeigterName returns the text from the 19th
// character on, counted in characters, and returns an empty string for shorter input.
TEST(AngezeigterName, AbDemNeunzehntenZeichen) {
    EXPECT_EQ(tf::AngezeigterName(Gespeichert("Rot")), "Rot");
    EXPECT_EQ(tf::AngezeigterName(Gespeichert("")), "");
    EXPECT_EQ(tf::AngezeigterName("kurz"), "");
    // Characters, not bytes: an umlaut inside the key counts once.
    EXPECT_EQ(tf::AngezeigterName("ü23456789012345678Grün"), "Grün");
}

// The key is day, month, year, hour, minute and second, zero-padded, followed by four spaces, so
// it fills the 18 characters that AngezeigterName skips. For example, 5 March 2024 07:08:09 gives
// 05032024070809. The displayed part names the year argument and repeats the time with dots and
// colons.
TEST(LaufVorgabeName, SchluesselUndDatumMitZweiStellen) {
    EXPECT_EQ(tf::LaufVorgabeName(2005, tf::Zeitpunkt{2024, 3, 5, 7, 8, 9}),
              "05032024070809    für 2005: 05.03.2024 07:08:09");
    EXPECT_EQ(tf::LaufVorgabeName(2025, tf::Zeitpunkt{2024, 12, 31, 23, 59, 0}),
              "31122024235900    für 2025: 31.12.2024 23:59:00");
}

TEST(ErsterStart, DreiundzwanzigSortierteVorgabenUndLemonAngewandt) {
    // The first-start state lists 23 built-in presets in sorted display order, and "z.B.: Lemon"
    // is both selected and applied.
    const EinstellungsStand s = tf::ErsterStartStand();
    EXPECT_EQ(s.U(), 23);
    const std::vector<std::string> erwartet = {"z.B.: Beige",
                                               "z.B.: Blau",
                                               "z.B.: Braun",
                                               "z.B.: Gelbgrün",
                                               "z.B.: Grau",
                                               "z.B.: Grau in Grau",
                                               "z.B.: Hell",
                                               "z.B.: Lavendel",
                                               "z.B.: Lemon",
                                               "z.B.: Orange",
                                               "z.B.: Reduziert",
                                               "z.B.: Reduziert rechtsbündig",
                                               "z.B.: Schreibmaschine",
                                               "z.B.: Schwarz Neon",
                                               "z.B.: Schwarz und Grün",
                                               "z.B.: Scrollbar Blau 2D",
                                               "z.B.: Scrollbar Blau 2D stark",
                                               "z.B.: Scrollbar Blau 3D",
                                               "z.B.: Scrollbar Blau 3D flach",
                                               "z.B.: Scrollbar Blau 3D tief",
                                               "z.B.: Standard Dunkelblau",
                                               "z.B.: Zeitung",
                                               "z.B.: Zentriert hell"};
    EXPECT_EQ(s.AngezeigteNamen(), erwartet);
    // Auswahl 8 is the ninth sorted name, Lemon, while its slot in Vorgaben is 7: the slots keep
    // table order from 1 on, and the list is sorted separately.
    EXPECT_EQ(s.Auswahl(), 8);
    EXPECT_EQ(s.Aktuell(), s.Vorgaben()[7]);
    EXPECT_EQ(s.Aktuell().Name, Gespeichert("z.B.: Lemon"));
    PruefeKonsistenz(s);
}

TEST(EingebauteVorgaben, GemeinsameFelderUndGueltig) {
    const auto vorgaben = tf::EingebauteVorgaben();
    ASSERT_EQ(vorgaben.size(), 23u);
    for (const Einstellung& v : vorgaben) {
        // Adds the preset's name to every failure reported inside this loop.
        SCOPED_TRACE(v.Name);
        EXPECT_TRUE(v.Name.starts_with(NamensPraefix));
        EXPECT_TRUE(tf::EinstellungGueltig(v));
        EXPECT_EQ(v.BibLink, 0);
        EXPECT_EQ(v.BibAusricht, 0);
        EXPECT_EQ(v.BibQuelle, "../../bibel/");
        EXPECT_EQ(v.BibFenster, 2);
        EXPECT_EQ(v.BibUebers, "UE/");
        EXPECT_EQ(v.Frei1, 0);
        EXPECT_EQ(v.SbFace, 0);
        EXPECT_EQ(v.LeerNachLehrtext, 1);
        EXPECT_EQ(v.StartseiteFenster, 2);
        EXPECT_EQ(v.FramesetNachladen, 0);
        EXPECT_EQ(v.Startseite, "../../index.html");
        EXPECT_EQ(v.Frameset, "../../index.html");
    }
}

// Spot checks of rows that differ from the usual ones, field by field against the tables.
TEST(EingebauteVorgaben, AusgewaehlteZeilen) {
    const auto v = tf::EingebauteVorgaben();
    const Einstellung& rechts = v[11]; // 12 "Reduziert rechtsbündig"
    EXPECT_EQ(rechts.Name, Gespeichert("z.B.: Reduziert rechtsbündig"));
    EXPECT_EQ(rechts.Hintergrundfarbe, 17);
    EXPECT_EQ(rechts.Linkfarbe, 80);
    EXPECT_EQ(rechts.Titel1Farbe, 17);
    EXPECT_EQ(rechts.TextAusricht, 2);
    EXPECT_EQ(rechts.LinkAusricht, 2);
    EXPECT_EQ(rechts.LeerVorLosung, 1);
    EXPECT_EQ(rechts.LeerVorLehrtext, 0);
    EXPECT_EQ(rechts.ZeileKalender, 0);
    EXPECT_EQ(rechts.KalZeile1, 0);

    const Einstellung& neon = v[14]; // 15 "Schwarz Neon"
    EXPECT_EQ(neon.Hintergrundfarbe, 1);
    EXPECT_EQ(neon.Schriftfarbe, 65);
    EXPECT_EQ(neon.TitelSchriftfarbe, 18);
    EXPECT_EQ(neon.Pfeilfarbe, 9);
    EXPECT_EQ(neon.Druckformat, 1);
    EXPECT_EQ(neon.KalZeile2, 0);

    const Einstellung& zeitung = v[12]; // 13 "Zeitung"
    EXPECT_EQ(zeitung.Schriftfamilie, 1);
    EXPECT_EQ(zeitung.SchriftGross, 1);
    EXPECT_EQ(zeitung.Linkfarbe, 1);
    EXPECT_EQ(zeitung.Druckformat, 1);

    EXPECT_EQ(v[9].Schriftfamilie, 2); // 10 "Schreibmaschine"
    EXPECT_EQ(v[9].StartseiteLink, 1);
    EXPECT_EQ(v[9].ZeileTagZurueck, 0);

    // 19 to 23: standard style but title colours, scrollbar colours and BibLink.
    Einstellung tief = tf::StandardEinstellung();
    tief.Name = Gespeichert("z.B.: Scrollbar Blau 3D tief");
    tief.BibLink = 0;
    tief.Titel1Farbe = 91;
    tief.Titel2Farbe = 105;
    tief.SbGrund = 105;
    tief.Sb3DLinie1 = 1;
    tief.SbPfeil = 9;
    tief.Sb3DLinie4 = 100;
    tief.Sb3DLinie2 = 100;
    tief.Sb3DLinie3 = 9;
    // This compares the whole struct, so any field of row 23 not set above that differs from
    // StandardEinstellung fails the test.
    EXPECT_EQ(v[22], tief);
    // The other rows of that group are only spot-checked on fields that differ from row 23.
    EXPECT_EQ(v[18].SbHintergrund, 91);
    EXPECT_EQ(v[21].Sb3DLinie1, 111);
    EXPECT_EQ(v[21].Sb3DLinie4, 104);
}

TEST(Vorgabenliste, SpeichernFuegtSortiertEinUndWendetAn) {
    EinstellungsStand s = tf::ErsterStartStand();
    s.Aktuell().Titel1Farbe = 12;
    // With the selection cleared, Aktuell keeps the edited colour but no preset is selected, so
    // Namensvorschlag has nothing to offer.
    s.AuswahlAufheben();
    EXPECT_EQ(s.Namensvorschlag(), "");
    // The name is trimmed before use: it is stored, displayed and proposed as "Rot", and
    // NameVorhanden trims its argument the same way.
    ASSERT_TRUE(s.AktuelleSpeichern("  Rot  "));
    EXPECT_EQ(s.U(), 24);
    const auto namen = s.AngezeigteNamen();
    ASSERT_GE(s.Auswahl(), 0);
    EXPECT_EQ(namen[static_cast<std::size_t>(s.Auswahl())], "Rot");
    EXPECT_EQ(s.Auswahl(), 0); // "Rot" sorts before "z.B.: ..."
    EXPECT_EQ(s.Aktuell().Name, Gespeichert("Rot"));
    EXPECT_EQ(s.Aktuell().Titel1Farbe, 12);
    // The new preset is appended at slot 24 even though it comes first in the sorted list.
    EXPECT_EQ(s.Vorgaben()[24], s.Aktuell());
    EXPECT_EQ(s.Namensvorschlag(), "Rot");
    EXPECT_TRUE(s.NameVorhanden(" Rot"));
    PruefeKonsistenz(s);
}

TEST(Vorgabenliste, SpeichernUnterVorhandenemNamenUeberschreibt) {
    EinstellungsStand s = tf::ErsterStartStand();
    ASSERT_TRUE(s.AktuelleSpeichern("Rot"));
    s.Aktuell().Linkfarbe = 12;
    s.AuswahlAufheben();
    // Saving under an existing name replaces that preset in place: U stays 24, slot 24 gets the
    // new Linkfarbe, and the selection moves to that entry.
    ASSERT_TRUE(s.AktuelleSpeichern("Rot"));
    EXPECT_EQ(s.U(), 24);
    EXPECT_EQ(s.Vorgaben()[24].Linkfarbe, 12);
    EXPECT_EQ(s.Auswahl(), 0);

    // A built-in preset is overwritten the same way.
    ASSERT_TRUE(s.AuswahlSetzen(1));
    EXPECT_EQ(s.Namensvorschlag(), "z.B.: Beige");
    ASSERT_TRUE(s.AuswahlSetzen(2));
    EXPECT_EQ(s.Namensvorschlag(), "z.B.: Blau");
    s.Aktuell().Schriftfarbe = 5;
    // Overwriting keeps slot 2 and the stored name with its prefix.
    ASSERT_TRUE(s.AktuelleSpeichern("z.B.: Blau"));
    EXPECT_EQ(s.U(), 24);
    EXPECT_EQ(s.Vorgaben()[2].Schriftfarbe, 5);
    EXPECT_EQ(s.Vorgaben()[2].Name, Gespeichert("z.B.: Blau"));
    PruefeKonsistenz(s);
}

TEST(Vorgabenliste, NamenUnterscheidenGrossKleinschreibung) {
    EinstellungsStand s = tf::ErsterStartStand();
    ASSERT_TRUE(s.AktuelleSpeichern("Rot"));
    // ListenTextVergleich treats "Rot" and "rot" as equal, yet saving matches names exactly, so a
    // second preset is added. The one saved earlier stays first, and the selection follows the new
    // one to position 1.
    ASSERT_TRUE(s.AktuelleSpeichern("rot"));
    EXPECT_EQ(s.U(), 25);
    const auto namen = s.AngezeigteNamen();
    EXPECT_EQ(namen[0], "Rot");
    EXPECT_EQ(namen[1], "rot");
    EXPECT_EQ(s.Auswahl(), 1);
    PruefeKonsistenz(s);
}

TEST(Vorgabenliste, LeererNameSpeichertNichts) {
    EinstellungsStand s = tf::ErsterStartStand();
    // A full copy taken beforehand, so the checks below can show that the failed saves changed
    // nothing.
    const EinstellungsStand vorher = s;
    EXPECT_FALSE(s.AktuelleSpeichern(""));
    EXPECT_FALSE(s.AktuelleSpeichern("   "));
    EXPECT_EQ(s.List1(), vorher.List1());
    EXPECT_EQ(s.Vorgaben(), vorher.Vorgaben());
    EXPECT_EQ(s.Auswahl(), vorher.Auswahl());
}

TEST(Vorgabenliste, LoeschenVerschiebtSpaetereNachUnten) {
    EinstellungsStand s = StandMit(5);
    // StandMit's sorted list is P1..P5, so position 2 is P3, which is stored in slot 3.
    ASSERT_TRUE(s.AuswahlSetzen(2)); // "P3"
    const Einstellung aktuell = s.Aktuell();
    ASSERT_TRUE(s.MarkierteLoeschen());
    EXPECT_EQ(s.U(), 4);
    EXPECT_EQ(NamenDerVorgaben(s),
              (std::vector<std::string>{Gespeichert("P1"), Gespeichert("P2"), Gespeichert("P4"),
                                        Gespeichert("P5")}));
    // P4 moved down from slot 4 to slot 3, and its Titel1Farbe of 4 shows that it is P4.
    EXPECT_EQ(s.Vorgaben()[3].Titel1Farbe, 4);
    // Deleting clears the selection but keeps Aktuell, so the deleted preset's settings stay in
    // use.
    EXPECT_EQ(s.Auswahl(), -1);
    EXPECT_EQ(s.Aktuell(), aktuell);
    PruefeKonsistenz(s);
    EXPECT_FALSE(s.MarkierteLoeschen()); // nothing selected
    EXPECT_EQ(s.U(), 4);
}

TEST(Vorgabenliste, LoeschenDerEinzigenVorgabe) {
    EinstellungsStand s = StandMit(1);
    ASSERT_TRUE(s.AuswahlSetzen(0));
    ASSERT_TRUE(s.MarkierteLoeschen());
    EXPECT_EQ(s.U(), 0);
    EXPECT_TRUE(s.List1().empty());
    // Slot 0 remains after the last preset is gone, so a size of 1 means no presets.
    EXPECT_EQ(s.Vorgaben().size(), 1u);
}

TEST(Vorgabenliste, StandardZuruecksetzen) {
    EinstellungsStand s = tf::ErsterStartStand();
    // Frei1 is set to show that the reset keeps it while every other field returns to the
    // defaults. The preset list is not touched.
    s.Aktuell().Frei1 = 7;
    const auto vorgaben = s.Vorgaben();
    s.StandardZuruecksetzen();
    Einstellung erwartet = tf::StandardEinstellung();
    erwartet.Frei1 = 7;
    EXPECT_EQ(s.Aktuell(), erwartet);
    EXPECT_EQ(s.Auswahl(), -1);
    EXPECT_EQ(s.Vorgaben(), vorgaben);
}

TEST(Vorgabenliste, RollbalkenZuruecksetzen) {
    EinstellungsStand s = tf::ErsterStartStand();
    ASSERT_TRUE(s.VorgabeAnwendenNachName("z.B.: Scrollbar Blau 3D tief"));
    // SbFace is set by hand because every built-in preset leaves it at 0; this makes the reset of
    // that field visible.
    s.Aktuell().SbFace = 33;
    Einstellung erwartet = s.Aktuell();
    s.RollbalkenZuruecksetzen();
    // Only the eight scrollbar fields go to 0. Everything else, including the name, must stay as
    // before, and the selection is cleared.
    erwartet.SbGrund = erwartet.Sb3DLinie1 = erwartet.SbPfeil = erwartet.Sb3DLinie4 = 0;
    erwartet.SbFace = erwartet.Sb3DLinie2 = erwartet.Sb3DLinie3 = erwartet.SbHintergrund = 0;
    EXPECT_EQ(s.Aktuell(), erwartet);
    EXPECT_EQ(s.Auswahl(), -1);
}

TEST(Vorgabenliste, AnwendenNachAngezeigtemNamen) {
    EinstellungsStand s = tf::ErsterStartStand();
    // Lookup is by displayed name; the preset in slot 2 sits at sorted position 1.
    ASSERT_TRUE(s.VorgabeAnwendenNachName("z.B.: Blau"));
    EXPECT_EQ(s.Aktuell(), s.Vorgaben()[2]);
    EXPECT_EQ(s.Auswahl(), 1);
    const Einstellung vorher = s.Aktuell();
    // Matching is case-sensitive here, unlike the list order, and a failed lookup changes neither
    // Aktuell nor Auswahl.
    EXPECT_FALSE(s.VorgabeAnwendenNachName("z.B.: blau"));
    EXPECT_FALSE(s.VorgabeAnwendenNachName("Gibt es nicht"));
    EXPECT_EQ(s.Aktuell(), vorher);
    EXPECT_EQ(s.Auswahl(), 1);
}

TEST(Vorgabenliste, AuswahlAusserhalbHebtAuswahlAuf) {
    EinstellungsStand s = tf::ErsterStartStand();
    const Einstellung vorher = s.Aktuell();
    // 23 is one past the last position of the 23 presets, which run from 0 to 22. Each invalid
    // position returns false, clears the selection and leaves Aktuell unchanged.
    for (int position : {-1, 23, 1000}) {
        // Reselects before each case so that every failure starts from a valid selection.
        ASSERT_TRUE(s.AuswahlSetzen(8));
        EXPECT_FALSE(s.AuswahlSetzen(position));
        EXPECT_EQ(s.Auswahl(), -1);
        EXPECT_EQ(s.Aktuell(), vorher);
    }
}

TEST(Vorgabenliste, AnhaengenVerschiebtAuswahlMit) {
    EinstellungsStand s = tf::ErsterStartStand(); // "z.B.: Lemon" at 8
    Einstellung v = tf::StandardEinstellung();
    v.Name = Gespeichert("A");
    // The stored name of "A" sorts before the built-in ones, so the list grows in front of Lemon,
    // and Auswahl moves from 8 to 9 to keep pointing at it.
    s.VorgabeAnhaengen(v);
    EXPECT_EQ(s.Auswahl(), 9);
    EXPECT_EQ(s.Namensvorschlag(), "z.B.: Lemon");
}

TEST(Vorgabenliste, LaufVermerkenWaehltAusOhneAnzuwenden) {
    EinstellungsStand s = tf::ErsterStartStand();
    s.Aktuell().Titel2Farbe = 3;
    s.AuswahlAufheben();
    const tf::Zeitpunkt zeit{2024, 12, 31, 23, 59, 58};
    // Stores the current settings under the run name for that time and selects the new entry
    // without applying it, so Aktuell keeps Lemon's name.
    s.LaufVermerken(2025, zeit);
    const std::string name = tf::LaufVorgabeName(2025, zeit);
    EXPECT_EQ(s.U(), 24);
    EXPECT_EQ(s.List1()[0], name); // above every "9999" key
    EXPECT_EQ(s.Auswahl(), 0);
    EXPECT_EQ(s.Aktuell().Name, Gespeichert("z.B.: Lemon"));
    EXPECT_EQ(s.Vorgaben()[24].Name, name);
    EXPECT_EQ(s.Vorgaben()[24].Titel2Farbe, 3);

    // A second run within the same second overwrites its preset.
    s.Aktuell().Titel2Farbe = 4;
    // The same year and time give the same name, so this call overwrites slot 24 instead of
    // appending.
    s.LaufVermerken(2025, zeit);
    EXPECT_EQ(s.U(), 24);
    EXPECT_EQ(s.Vorgaben()[24].Titel2Farbe, 4);
    EXPECT_EQ(s.Auswahl(), 0);
    PruefeKonsistenz(s);
}

} // namespace
