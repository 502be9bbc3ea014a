#pragma once
// The winter reminder outside the window: when it may be sent, and sending it.
//
// Rules:
// - A reminder is sent only from 15 November to 15 January (both included), only while
//   "Herausgeber.conf" says `erinnern = ja`, and only for a user with at least one profile.
// - The daily timer of the package runs `tagesfunke next-year --timer`. What it does follows
//   from the same rules and `automatisch`: nothing outside the season or without profiles; with
//   `automatisch = ja` the whole turn of the year, reporting what it did; else only the check,
//   reporting what is due. The unit files themselves hold no choice.
// - A reminder goes to the desktop through the freedesktop notification service on the session
//   bus, with one action "Editor öffnen". Every wait is bounded: connecting to the bus, the
//   service's answer, and the wait for a click, which ends early when the notification closes.
//   A click starts the editor detached (no shell, its own session) and returns at once.
// - Without a session bus, or when the bus or the service does not answer in time, the same
//   text goes to standard error instead (cron mails it; systemd keeps it in the journal).
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <vector>

#include "core/base/datum.h"
#include "core/publish/herausgeber.h"

namespace tf::publish {

// Whether `heute` lies in the reminder's season, 15 November to 15 January.
bool InErinnerungszeit(const Datum& heute);

// What a run of the timer does.
enum class Zeitgeberschritt {
    Nichts,       // out of season, no profiles, or neither reminder nor automatic run wanted
    Pruefen,      // `next-year --check --notify`
    Jahreswechsel // `next-year --notify`: the whole turn of the year
};
struct Zeitgeberauftrag {
    Zeitgeberschritt Schritt = Zeitgeberschritt::Nichts;
    bool Benachrichtigen = false; // the outcome goes out as a reminder
};
// The timer's run for `heute`, the choices of "Herausgeber.conf" and whether there are
// profiles. The automatic run is done also with `erinnern = nein`, then without a reminder.
Zeitgeberauftrag ZeitgeberEntscheiden(const Datum& heute, const Herausgeberangaben& angaben,
                                      bool profileVorhanden);
// Whether `--notify` sends a reminder at all (season, `erinnern`, profiles).
bool ErinnerungErlaubt(const Datum& heute, const Herausgeberangaben& angaben,
                       bool profileVorhanden);

struct Nachricht {
    std::string Titel; // e.g. "Tagesfunke: Losungen 2027"
    std::string Text;  // lines separated by '\n'
};

// The name of the action that opens the editor, as the desktop shows it.
inline constexpr const char* kEditorOeffnenText = "Editor öffnen";

// How and how long to try. The defaults suit a real desktop; tests shorten them.
struct Benachrichtigungsweg {
    // "unix:path=..." of the bus; empty: the session bus of the environment
    // (DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus).
    std::string Busadresse;
    std::chrono::milliseconds Verbindungsfrist{3000};
    std::chrono::milliseconds Antwortfrist{5000}; // the service's answer to the notification
    // How long to wait for a click; 0 means no action is offered and nothing waits.
    std::chrono::milliseconds Klickfrist{std::chrono::seconds(90)};
    // The program a click starts, and its arguments (e.g. {"--seite", "veroeffentlichen"});
    // an empty path offers no action.
    std::filesystem::path Editor;
    std::vector<std::string> Editorargumente;
};

// The way of the command line: the session bus of the environment, the default time limits,
// and a click starting "tagesfunke-editor --seite veroeffentlichen" from `programmordner` (the
// folder of the running `tagesfunke`); without an editor there, no action is offered.
Benachrichtigungsweg BenachrichtigungswegNeben(const std::filesystem::path& programmordner);

enum class Zustellung {
    Standardfehler, // no bus or no service in time: the text went to standard error
    Gezeigt,        // shown on the desktop, not clicked (closed, or the wait ran out)
    Geklickt,       // shown and clicked; the editor was started
    EditorFehlt,    // shown and clicked, but the editor could not be started
};

struct Zustellbericht {
    Zustellung Weg = Zustellung::Standardfehler;
    pid_t Editorprozess = -1; // the started editor (Geklickt), for a caller that reaps it
    std::string Grund;        // why it went to standard error, or why the editor did not start
};

// The text as it goes to standard error: the title, then the text, each line ending in '\n'.
std::string Fehlertext(const Nachricht& nachricht);

// Sends `nachricht` as a desktop notification, falling back to `fehler` (see the rules above).
// Never waits longer than the sum of the three time limits of `weg`.
Zustellbericht Benachrichtigen(const Nachricht& nachricht, const Benachrichtigungsweg& weg,
                               std::ostream& fehler);

} // namespace tf::publish
