#pragma once
// The generation run: preconditions, then writing one year's edition. The window adds the
// question, the lock, the progress bar and the boxes; the command line runs it without
// questions. Both call TagesfunkeErstellen and get the same files.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/datei.h"
#include "core/base/ergebnis.h"
#include "core/data/datendatei.h"
#include "core/data/jahr.h"
#include "core/generator/dateinamen.h"
#include "core/style/einstellung.h"
#include "core/workspace/arbeitsbereich.h"

namespace tf {

// The run's reports.
inline constexpr std::string_view kErstelltMeldung = "Die Tagesfunke wurden erstellt!";
inline constexpr std::string_view kFramesetFehlt =
    "Sie haben die Funktion 'Mein Frameset ggf. nachladen' aktiviert, aber keinen Dateinamen "
    "eingegeben!";
inline constexpr std::string_view kStartseiteFehlt =
    "Sie haben die Funktion 'Hyperlink zu meiner Startseite einrichten' aktiviert, aber keinen "
    "Dateinamen eingegeben!";
inline constexpr std::string_view kJahrFehlt =
    "Sie müssen in der Liste erst das Jahr auswählen, für das die Tagesfunke erstellt werden "
    "sollen!";

// Maximum of the progress display, whatever the day count.
inline constexpr int kFortschrittMaximum = 366;

// DatendateiBeschaedigtMeldung and that the run could not be done.
std::string DatendateiMeldung(std::string_view jahr);

// Why a run did not write the whole edition.
enum class Laufgrund : std::uint8_t {
    Keiner,
    FramesetFehlt,   // FramesetNachladen set, but no frameset file named
    StartseiteFehlt, // StartseiteLink set, but no start page named
    KeinJahr,        // no year chosen
    Datendatei,      // the data file is missing or damaged (its header, or a day while writing)
    Unvollstaendig,  // the run went through, but files could not be written or removed
};

// The preconditions' verdict: the reason with its German description; Tage is the data file's
// day count when they hold.
struct Vorbedingungsergebnis : Ergebnis<Laufgrund> {
    using Ergebnis<Laufgrund>::Ergebnis;
    int Tage = 0;
};

// Frameset field, start-page field, a year chosen, the data file's header and day count.
Vorbedingungsergebnis VorbedingungenPruefen(const Arbeitsbereich& ab, const Einstellung& stil,
                                            const std::optional<Jahr>& jahr);

// What a run did. Fehler Keiner: every file written (Beschreibung empty; kErstelltMeldung is
// the report). Otherwise Beschreibung is the German message.
struct Erstellungsergebnis : Ergebnis<Laufgrund> {
    using Ergebnis<Laufgrund>::Ergebnis;
    std::vector<int> TageOhneText;  // days reported as "kein Losungstext vorhanden!"
    std::vector<int> TageUnteilbar; // days whose text lacks a line break (skipped silently)
    int FehlgeschlageneDateien = 0;
    std::filesystem::path ErsteFehlerhafteDatei;
    Dateiergebnis ErsterDateifehler; // the first failure with its cause
    std::filesystem::path Jahrgangsordner;
    // The folders of the editions written beside the classic one (the modern edition's).
    std::vector<std::filesystem::path> WeitereAusgaben;
    // Notes on what the run left out without failing, one line each in German (a names file
    // that does not belong to the data file); shown after the run's message.
    std::vector<std::string> Hinweise;
};

// What a run tells its caller while it works. Every member may be empty.
struct Laufbegleitung {
    // The preconditions hold and nothing is written yet (the day count is given): the moment
    // to record the run as a preset (EinstellungsStand::LaufVermerken).
    std::function<void(int tage)> Begonnen;
    // Progress: the day number n of kFortschrittMaximum.
    std::function<void(int wert, int maximum)> Fortschritt;
    // A day without text (day number), reported right after that day and before the next one
    // is read, so the window can show its box while the run waits.
    std::function<void(int tag)> TagOhneText;
};

struct Erstellungsauftrag {
    Arbeitsbereich Bereich;
    Einstellung Stil;
    std::optional<Jahr> Jahrgang; // nullopt = no year chosen
    // The editions to write; the classic edition is always written, the others (the modern
    // one into Datenordner/modern/YEAR) when they are in the set.
    Ausgabenmenge Ausgaben{Ausgabe::Klassisch};
};

// The whole run without questions: preconditions, then the day pages and print pages, the
// images, "heute.html", the calendar and the frameset script, with Modern then the modern
// edition, with the names of Sundays and feasts from the names file beside the data file
// (namensdatei.h) when it belongs to that data file; one that does not is left out with a note
// in Hinweise. Never throws for file failures: they are counted in the result.
Erstellungsergebnis TagesfunkeErstellen(const Erstellungsauftrag& auftrag,
                                        const Laufbegleitung& begleitung = {});

} // namespace tf
