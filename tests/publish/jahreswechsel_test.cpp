// The turn of the year in core: the due year, the years outside the publisher's terms, the
// newest run preset of a year, what is due per profile, and a fetch refused for the terms.
#include <gtest/gtest.h>

#include <ctime>

#include "core/data/datendatei.h"
#include "core/publish/jahreswechsel.h"
#include "core/style/vorgaben.h"
#include "tests/publish/stand_hilfen.h"
#include "tests/support/hilfen.h"

namespace tf::publish {
namespace {

using namespace tf::test;
using test::VeroeffentlichtesProfil;

// Wraps MittagAm so that each case below can give its date as three numbers.
std::chrono::system_clock::time_point Am(int jahr, int monat, int tag) {
    return MittagAm({jahr, monat, tag});
}

// AlteJahrgaenge picks the online years outside the terms around the given year, and
// AlteJahrgaengeText turns them into the sentence, quoting the command it is handed. For example,
// with 2026 and the default terms, 2025 to 2027 are allowed, so 2022 and 2023 are named with the
// plural "sie".
TEST(Jahreswechsel, AlteJahrgaengeWerdenMitDenBedingungenGenannt) {
    struct Fall {
        std::vector<int> online;
        int jahr;
        Nutzungsbedingungen bedingungen;
        const char* satz;
    };
    // One year left takes the singular and "ihn". No year outside the terms, including an empty
    // list, gives an empty string. The terms {2, 0} give the text with two previous years and no
    // next year, so 2023 is outside while 2024 stays.
    const Fall faelle[] = {
        {{2022, 2023, 2025, 2026, 2027},
         2026,
         {},
         "Auf dem Server liegen noch die Jahrgänge 2022, 2023. Die Nutzungsbedingungen des "
         "Herausgebers erlauben nur das Vorjahr, das laufende und das nächste Jahr; "
         "„tagesfunke publish --retire“ entfernt sie."},
        {{2024, 2026},
         2026,
         {},
         "Auf dem Server liegt noch der Jahrgang 2024. Die Nutzungsbedingungen des "
         "Herausgebers erlauben nur das Vorjahr, das laufende und das nächste Jahr; "
         "„tagesfunke publish --retire“ entfernt ihn."},
        {{2025, 2026, 2027}, 2026, {}, ""},
        {{}, 2026, {}, ""},
        // Other terms are one change of the setting.
        {{2023, 2024, 2026},
         2026,
         {2, 0},
         "Auf dem Server liegt noch der Jahrgang 2023. Die Nutzungsbedingungen des "
         "Herausgebers erlauben nur die zwei Vorjahre und das laufende Jahr; "
         "„tagesfunke publish --retire“ entfernt ihn."},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(AlteJahrgaengeText(AlteJahrgaenge(f.online, f.jahr, f.bedingungen),
                                     "„tagesfunke publish --retire“", f.bedingungen),
                  f.satz)
            << ::testing::PrintToString(f.online);
}

// Up to and including 15 January, the due year is the current one, with the flag set. From 16
// January through December, it is the next year, with the flag clear.
TEST(Jahreswechsel, FaelligIstDasNaechsteJahrBisZum15JanuarDasLaufende) {
    struct Fall {
        Datum heute;
        Faelligkeit faellig;
    };
    // The cases sit on both sides of each boundary. 2027-01-15 still gives {2027, true}, while
    // 2027-01-16 already gives {2028, false}.
    const Fall faelle[] = {
        {{2026, 3, 1}, {2027, false}},  {{2026, 12, 31}, {2027, false}},
        {{2027, 1, 1}, {2027, true}},   {{2027, 1, 15}, {2027, true}},
        {{2027, 1, 16}, {2028, false}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(FaelligesJahr(f.heute), f.faellig) << DatumKurz(f.heute);
}

// The key of a run preset sorts by day first; the newest run is found by its date.
TEST(Jahreswechsel, LetzterLaufEinesJahresIstDerJuengsteSeinerVorgaben) {
    EinstellungsStand stand;
    // A state with no recorded run answers -1.
    EXPECT_EQ(stand.LetzterLauf(2026), -1);
    stand.Aktuell().Startseite = "alt";
    // LaufVermerken records the current settings as a run preset of the given year, stamped with
    // the given time. The Startseite text marks which preset was later picked.
    stand.LaufVermerken(2026, {2026, 2, 28, 9, 0, 0});
    stand.Aktuell().Startseite = "neu";
    stand.LaufVermerken(2026, {2026, 11, 3, 8, 0, 0});
    stand.Aktuell().Startseite = "anderes Jahr";
    // This run is dated later than every run of 2026, but it belongs to 2025, so it must not be
    // picked for 2026.
    stand.LaufVermerken(2025, {2026, 12, 1, 8, 0, 0});
    stand.Aktuell().Startseite = "gleicher Tag, früher";
    // This run is on the same day but one second before 08:00:00. It is recorded last, yet "neu"
    // must still win by its time.
    stand.LaufVermerken(2026, {2026, 11, 3, 7, 59, 59});
    // A preset saved by hand under a name starting with "für 2026:" carries no date and must not
    // count as the newest run.
    ASSERT_TRUE(stand.AktuelleSpeichern("für 2026: eigene"));
    const int pos = stand.LetzterLauf(2026);
    ASSERT_GE(pos, 0);
    // Selecting the position loads that preset into Aktuell, so the Startseite shows which run
    // LetzterLauf chose.
    ASSERT_TRUE(stand.AuswahlSetzen(pos));
    EXPECT_EQ(stand.Aktuell().Startseite, "neu");
    EXPECT_EQ(AngezeigterName(stand.List1()[static_cast<std::size_t>(pos)]),
              "für 2026: 03.11.2026 08:00:00");
}

// Profiles with records: what --check says, by date. "gemeinde" has 2026, "fertig" 2026 and
// 2027, "privat" 2024 only, "alt" 2022 and 2026.
class Faelligkeiten : public ::testing::Test {
  protected:
    void SetUp() override {
        orte_ = ProfilorteUnter(temp_.Pfad() / "konfig", temp_.Pfad() / "heim");
        // The four profiles are saved together in one file. The fixture stops if
        // VeroeffentlichtesProfil returns an empty value for any of them.
        std::vector<Profil> profile(4);
        ASSERT_FALSE(
            VeroeffentlichtesProfil(profile[0], "gemeinde", orte_, {"2026/0101.html", "heute.html"})
                .empty());
        ASSERT_FALSE(VeroeffentlichtesProfil(profile[1], "fertig", orte_,
                                             {"2026/0101.html", "2027/0101.html"})
                         .empty());
        ASSERT_FALSE(
            VeroeffentlichtesProfil(profile[2], "privat", orte_, {"2024/1231.html"}).empty());
        ASSERT_FALSE(
            VeroeffentlichtesProfil(profile[3], "alt", orte_, {"2022/0101.html", "2026/0101.html"})
                .empty());
        ASSERT_TRUE(ProfileSpeichern(orte_.Profildatei, profile));
        // Only the Systemordner is created. The check test then expects it to stay empty and the
        // Datenordner to stay absent.
        auftrag_.Bereich.Systemordner = temp_.Pfad() / "System";
        auftrag_.Bereich.Datenordner = temp_.Pfad() / "losung";
        fs::create_directories(auftrag_.Bereich.Systemordner);
    }
    TempOrdner temp_;
    Profilorte orte_;
    Jahreswechselauftrag auftrag_;
};

TEST_F(Faelligkeiten, PruefenSagtJeProfilWasFaelligIst) {
    // 2022 lies outside the terms at every date below, so this line appears in all three cases.
    const std::string altSatz =
        "Profil „alt“: Auf dem Server liegt noch der Jahrgang 2022. Die Nutzungsbedingungen des "
        "Herausgebers erlauben nur das Vorjahr, das laufende und das nächste Jahr; "
        "„tagesfunke publish --retire“ entfernt ihn.";
    const std::string schritt =
        "„tagesfunke next-year“ lädt 2027 herunter, erstellt und veröffentlicht es in einem "
        "Schritt.";
    struct Fall {
        const char* name;
        std::chrono::system_clock::time_point jetzt;
        bool faellig;
        std::vector<std::string> zeilen;
    };
    // The expectations judge the terms against the date's calendar year. In December 2026 and
    // January 2027, 2024 lies outside the allowed years. On 2025-06-01 the allowed years are 2024
    // to 2026, so the line is absent there.
    const std::string privatAlt =
        "Profil „privat“: Auf dem Server liegt noch der Jahrgang 2024. Die Nutzungsbedingungen "
        "des Herausgebers erlauben nur das Vorjahr, das laufende und das nächste Jahr; "
        "„tagesfunke publish --retire“ entfernt ihn.";
    // In December, 2027 is still missing ("fehlt noch"). After 1 January it is missing with an
    // error page. On 2025-06-01 the due year is 2026, which gemeinde, fertig and alt all have, so
    // nothing is due and no step line follows.
    const Fall faelle[] = {
        {"Dezember",
         Am(2026, 12, 14),
         true,
         {"Profil „gemeinde“: 2027 fehlt noch: Ab 1. Januar 2027 führt heute.html auf "
          "2027/0101.html.",
          "Profil „fertig“: 2027 ist online.",
          "Profil „privat“: 2026 ist nicht online; nichts zu tun.", privatAlt,
          "Profil „alt“: 2027 fehlt noch: Ab 1. Januar 2027 führt heute.html auf 2027/0101.html.",
          altSatz, schritt}},
        {"Januar",
         Am(2027, 1, 10),
         true,
         {"Profil „gemeinde“: 2027 fehlt: Seit 1. Januar führt heute.html auf 2027/0101.html, "
          "und die Besucher der Website sehen eine Fehlerseite.",
          "Profil „fertig“: 2027 ist online.",
          "Profil „privat“: 2026 ist nicht online; nichts zu tun.", privatAlt,
          "Profil „alt“: 2027 fehlt: Seit 1. Januar führt heute.html auf 2027/0101.html, und die "
          "Besucher der Website sehen eine Fehlerseite.",
          altSatz, schritt}},
        {"nichts fällig",
         Am(2025, 6, 1),
         false,
         {"Profil „gemeinde“: 2026 ist online.", "Profil „fertig“: 2026 ist online.",
          "Profil „privat“: 2025 ist nicht online; nichts zu tun.",
          "Profil „alt“: 2026 ist online.", altSatz}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auftrag_.Pruefen = true;
        auftrag_.Jetzt = f.jetzt;
        // A check must never fetch, so this callback fails the test if it is called.
        auftrag_.Abrufen = [](const Profilorte&, const Abrufauftrag&) -> Abrufergebnis {
            ADD_FAILURE() << "a check fetches nothing";
            return {};
        };
        const Jahreswechsel w = NaechstesJahr(orte_, auftrag_);
        EXPECT_EQ(w.EtwasFaellig(), f.faellig);
        EXPECT_EQ(w.Zeilen, f.zeilen);
        // The notification text is present exactly when something is due.
        EXPECT_EQ(w.Benachrichtigungstext.empty(), !f.faellig) << w.Benachrichtigungstext;
        // A check writes nothing: no system files, and no Datenordner.
        EXPECT_TRUE(fs::is_empty(auftrag_.Bereich.Systemordner));
        EXPECT_FALSE(fs::exists(auftrag_.Bereich.Datenordner));
    }
}

// The window's note after its start: the due profiles and the one step, in December and in
// the first half of January only.
TEST_F(Faelligkeiten, HinweiseBeimStartNennenDieFaelligenProfileUndDenEinenSchritt) {
    // These words name the step, and they are placed in front of the closing line.
    const std::string weg = "„Jetzt herunterladen“ oder „tagesfunke next-year“";
    const std::string schritt =
        weg + " lädt 2027 herunter, erstellt und veröffentlicht es in einem Schritt.";
    struct Fall {
        std::chrono::system_clock::time_point jetzt;
        std::vector<std::string> zeilen;
    };
    // Notes appear only from 1 December to 15 January, so 30 November and 16 January give none.
    // Only gemeinde and alt are named, because fertig already has 2027 and privat lacks 2026.
    const Fall faelle[] = {
        {Am(2026, 12, 1),
         {"Profil „gemeinde“: 2027 fehlt noch: Ab 1. Januar 2027 führt heute.html auf "
          "2027/0101.html.",
          "Profil „alt“: 2027 fehlt noch: Ab 1. Januar 2027 führt heute.html auf 2027/0101.html.",
          schritt}},
        {Am(2027, 1, 15),
         {"Profil „gemeinde“: 2027 fehlt: Seit 1. Januar führt heute.html auf 2027/0101.html, "
          "und die Besucher der Website sehen eine Fehlerseite.",
          "Profil „alt“: 2027 fehlt: Seit 1. Januar führt heute.html auf 2027/0101.html, und die "
          "Besucher der Website sehen eine Fehlerseite.",
          schritt}},
        {Am(2026, 11, 30), {}},
        {Am(2027, 1, 16), {}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Jahreswechselhinweise(orte_, f.jetzt, weg), f.zeilen);
    // Only "fertig" is kept, and it already has 2027 online, so even 1 December brings no note.
    ASSERT_TRUE(ProfileSpeichern(orte_.Profildatei, {ProfileLesen(orte_.Profildatei).Profile[1]}));
    EXPECT_TRUE(Jahreswechselhinweise(orte_, Am(2026, 12, 1), weg).empty());
}

// Without the data file and without the terms accepted, nothing is generated or sent, and the
// line says how to accept them.
TEST_F(Faelligkeiten, OhneAngenommeneBedingungenSagtDerLaufWieManSieAnnimmt) {
    // On 14 December, 2027 is due for gemeinde and alt.
    auftrag_.Jetzt = Am(2026, 12, 14);
    int abrufe = 0;
    // The stub checks the request: year 2027, today's date as "JJJJ-MM-TT", and the terms not
    // accepted. It then answers that the terms are still open.
    auftrag_.Abrufen = [&](const Profilorte& o, const Abrufauftrag& a) {
        ++abrufe;
        EXPECT_EQ(o.Profildatei, orte_.Profildatei);
        EXPECT_EQ(a.Jahr, 2027);
        EXPECT_EQ(a.Heute, "2026-12-14");
        EXPECT_FALSE(a.BedingungenAnnehmen);
        return Abrufergebnis(Abrufergebnis0{Abruffehler::BedingungenOffen, 0, "Bedingungen."});
    };
    const Jahreswechsel w = NaechstesJahr(orte_, auftrag_);
    // Two profiles need 2027, yet the data is fetched only once.
    EXPECT_EQ(abrufe, 1);
    EXPECT_FALSE(w.AllesOnline());
    ASSERT_FALSE(w.Zeilen.empty());
    // The fetch's message is followed by the command that accepts the terms and fetches the year.
    EXPECT_EQ(w.Zeilen.front(),
              "Bedingungen. Annehmen und herunterladen: „tagesfunke fetch 2027 --accept-terms“.");
    EXPECT_NE(std::find(w.Zeilen.begin(), w.Zeilen.end(),
                        "Profil „gemeinde“: 2027 ist nicht online: die Losungsdaten fehlen."),
              w.Zeilen.end());
    // A refused fetch leaves nothing generated, so the Datenordner does not exist.
    EXPECT_FALSE(fs::exists(auftrag_.Bereich.Datenordner));
    // The notification names both due profiles together in one sentence.
    EXPECT_EQ(w.Benachrichtigungstext,
              "Die Tagesfunke 2027 fehlen noch auf Ihrer Website (Profil „gemeinde“ und „alt“): "
              "Ab 1. Januar führt heute.html ins Leere. „tagesfunke next-year“ lädt das Jahr "
              "herunter, erstellt und veröffentlicht es in einem Schritt.");
}

} // namespace
} // namespace tf::publish
