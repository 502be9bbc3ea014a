#pragma once
// The turn of the year in one step: `tagesfunke next-year`, its `--check`, the window's December
// note and its "Jetzt veröffentlichen" offer. Its rules:
// - The due year: from 16 January to 31 December the next year; from 1 to 15 January the
//   current one, whose heute.html already leads to the missing page (the text says so plainly).
// - A profile is concerned when its record holds the year before the due year; it is done when
//   its record holds the due year as well.
// - For the concerned profiles that are not done, in this order:
//   1. the data file of the due year is fetched from the publisher when it is missing (only
//      after the terms were accepted; otherwise the text says how to accept them);
//   2. the year is generated with the style of the newest run of the year before (its run
//      preset; without one, the current style), with the modern edition when one of these
//      profiles has the modern edition of the year before online; the run is recorded as a
//      preset and the settings saved, as `generate` does. A year that a recorded run already
//      generated (with every edition needed) is taken as it is;
//   3. the year and heute.html go to each such profile through Veroeffentlichen, with the
//      editions that profile has of the year before, without questions: a password comes from
//      the keyring or ~/.netrc, and a server that is not trusted yet is not trusted now;
//   4. one line per profile says where it stands, and what is still online outside the terms.
// - Checking (Pruefen) fetches, writes and sends nothing: a line per profile says what is due.
// - Every step may be repeated: a run killed at any moment is completed by the next one, and
//   the website holds the old or the new state of each file (the sync's guarantees).
//
// The years outside the publisher's terms: the terms allow the years of kNutzungsbedingungen
// around the current one; the years online before them are named (AlteJahrgaenge) and removed
// by `publish --retire` (Veroeffentlichungsauftrag::Ausmustern).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/datum.h"
#include "core/publish/abruf.h"
#include "core/publish/bericht.h"
#include "core/publish/profil.h"
#include "core/workspace/arbeitsbereich.h"

namespace tf::publish {

// How many years around the current one the publisher's terms allow on a website.
struct Nutzungsbedingungen {
    int Zurueck = 1; // years before the current one
    int Voraus = 1;  // years after it
};
inline constexpr Nutzungsbedingungen kNutzungsbedingungen{};

// The years of `online` before the first year the terms allow in `jahr`, ascending.
std::vector<int> AlteJahrgaenge(const std::vector<int>& online, int jahr,
                                const Nutzungsbedingungen& b = kNutzungsbedingungen);

// "Auf dem Server liegen noch die Jahrgänge 2022, 2023. Die Nutzungsbedingungen des
// Herausgebers erlauben nur das Vorjahr, das laufende und das nächste Jahr; " + `entfernen` +
// " entfernt sie." (one year: "liegt noch der Jahrgang 2022"); empty without old years.
// `entfernen` is the frontend's way: "„tagesfunke publish --retire“".
std::string AlteJahrgaengeText(const std::vector<int>& alt, std::string_view entfernen,
                               const Nutzungsbedingungen& b = kNutzungsbedingungen);

// The year that is due on `heute`, and whether it is late (1 to 15 January: its 1 January has
// passed).
struct Faelligkeit {
    int Jahr = 0;
    bool Verspaetet = false;
    bool operator==(const Faelligkeit&) const = default;
};
Faelligkeit FaelligesJahr(const Datum& heute);

// The local date of a point in time.
Datum DatumVon(std::chrono::system_clock::time_point t);
// Noon local time of a date (the inverse of DatumVon, clear of any change of the clocks).
std::chrono::system_clock::time_point MittagAm(const Datum& d);

// Where a profile stands at the turn of the year.
enum class Wechselstand : std::uint8_t {
    NichtBetroffen,  // the year before the due year is not online with it
    Online,          // the due year was online already
    Faellig,         // the due year is missing (checking), or the run stopped before it
    Veroeffentlicht, // this run put the due year online
    Gescheitert,     // this run tried and failed
};

struct Profilwechsel {
    std::string Profil;
    Wechselstand Stand = Wechselstand::NichtBetroffen;
    bool Modern = false;  // the modern edition of the year before is online with it
    std::vector<int> Alt; // its years online outside the terms (after the run)
    std::string Zeile;    // the summary line: "Profil „NAME“: ..."
};

struct Jahreswechsel {
    Faelligkeit Faellig;
    bool Lesbar = true;                 // the profile file could be read (else Zeilen says why)
    std::vector<Profilwechsel> Profile; // in the order of the profile file
    // For the user: what the steps did or why they stopped, then the profiles' lines.
    std::vector<std::string> Zeilen;
    // One paragraph for a desktop notification; empty when there is nothing to say.
    std::string Benachrichtigungstext;

    // Some concerned profile lacks the due year (after a run: still lacks it).
    bool EtwasFaellig() const;
    // Every concerned profile has the due year online (also when none is concerned).
    bool AllesOnline() const { return Lesbar && !EtwasFaellig(); }
};

// How the frontend names its ways in the texts.
struct Wechselworte {
    // How to accept the terms and fetch; "{JAHR}" is replaced by the year.
    std::string_view BedingungenAnnehmen = "„tagesfunke fetch {JAHR} --accept-terms“";
    Berichtsworte Bericht; // also the one step (NaechstesJahr) and AlteEntfernen
};

struct Jahreswechselauftrag {
    Arbeitsbereich Bereich;
    bool Pruefen = false; // --check: change nothing
    std::chrono::system_clock::time_point Jetzt = std::chrono::system_clock::now();
    // Fetches a year (JahrgangAbrufen; tests put a stand-in here). Empty: a missing data file
    // cannot be fetched.
    std::function<Abrufergebnis(const Profilorte&, const Abrufauftrag&)> Abrufen;
    Wechselworte Worte;
    const std::atomic<bool>* Abbrechen = nullptr;
    // A line about the work as it goes on (the step begun, a note of a publish run).
    std::function<void(const std::string&)> Meldung;
};

Jahreswechsel NaechstesJahr(const Profilorte& orte, const Jahreswechselauftrag& auftrag);

// What the window says once after its start about the turn of the year, line by line: in
// December and from 1 to 15 January, the check's line of each profile the due year is missing
// from, then what does it in one step (`einSchritt`, e.g. "„Jetzt herunterladen“ oder
// „tagesfunke next-year“") . Empty at other times, when nothing is due, and when the profile
// file cannot be read (the publishing page says why).
std::vector<std::string> Jahreswechselhinweise(const Profilorte& orte,
                                               std::chrono::system_clock::time_point jetzt,
                                               std::string_view einSchritt);

} // namespace tf::publish
