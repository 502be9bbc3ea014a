// The winter reminder: its season and the timer's choice as tables, and the desktop
// notification against a stand-in notification service on a private session bus: shown,
// clicked (the editor starts), closed, a service that never answers, no service, no bus, a bus
// that never answers. Every wait is bounded, and the text reaches stderr whenever the desktop
// does not take it.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "core/publish/benachrichtigung.h"
#include "tests/support/hilfen.h"
#include "tests/support/server/benachrichtigungsdienst.h"

namespace tf::publish {
namespace {

using namespace std::chrono_literals;
using namespace tf::test;
using Dienst = testserver::Benachrichtigungsdienst;
using Uhr = std::chrono::steady_clock;

// ---- Season and the timer's choice --------------------------------------------------------

struct Zeitfall {
    // One row of the timer table: the date, the two switches, whether any profile exists, and the
    // expected step and notification.
    const char* Name;
    Datum Heute;
    bool Erinnern;
    bool Automatisch;
    bool Profile;
    Zeitgeberschritt Schritt;
    bool Benachrichtigen;
};

class Zeitgeber : public ::testing::TestWithParam<Zeitfall> {};

TEST_P(Zeitgeber, EntscheidetNachJahreszeitSchalternUndProfilen) {
    const Zeitfall& f = GetParam();
    Herausgeberangaben a;
    a.Erinnern = f.Erinnern;
    a.Automatisch = f.Automatisch;
    const Zeitgeberauftrag auftrag = ZeitgeberEntscheiden(f.Heute, a, f.Profile);
    EXPECT_EQ(auftrag.Schritt, f.Schritt);
    EXPECT_EQ(auftrag.Benachrichtigen, f.Benachrichtigen);
    // The reminder check must agree with the table: true only when reminders are on, a profile
    // exists and the step is not Nichts; AutomatischOhneErinnern has step Jahreswechsel but still
    // gives false.
    EXPECT_EQ(ErinnerungErlaubt(f.Heute, a, f.Profile),
              f.Erinnern && f.Profile && f.Schritt != Zeitgeberschritt::Nichts);
}

constexpr auto kNichts = Zeitgeberschritt::Nichts;
constexpr auto kPruefen = Zeitgeberschritt::Pruefen;
constexpr auto kAlles = Zeitgeberschritt::Jahreswechsel;

// The season runs from 15 November to 15 January inclusive across the year change; inside it
// Automatisch turns Pruefen into Jahreswechsel, notification follows Erinnern, and with both
// switches off nothing happens.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Zeitgeber,
    ::testing::Values(
        Zeitfall{"VorDerZeit14November", {2026, 11, 14}, true, false, true, kNichts, false},
        Zeitfall{"Beginn15November", {2026, 11, 15}, true, false, true, kPruefen, true},
        Zeitfall{"Silvester", {2026, 12, 31}, true, false, true, kPruefen, true},
        Zeitfall{"Neujahr", {2027, 1, 1}, true, false, true, kPruefen, true},
        Zeitfall{"Ende15Januar", {2027, 1, 15}, true, false, true, kPruefen, true},
        Zeitfall{"NachDerZeit16Januar", {2027, 1, 16}, true, false, true, kNichts, false},
        Zeitfall{"Sommer", {2027, 7, 1}, true, true, true, kNichts, false},
        Zeitfall{"OhneProfile", {2026, 12, 1}, true, true, false, kNichts, false},
        Zeitfall{"ErinnernAus", {2026, 12, 1}, false, false, true, kNichts, false},
        Zeitfall{"Automatisch", {2026, 12, 1}, true, true, true, kAlles, true},
        Zeitfall{"AutomatischOhneErinnern", {2026, 12, 1}, false, true, true, kAlles, false}),
    NachName{});

// ---- The notification ---------------------------------------------------------------------

// A stand-in for the editor: records its arguments and the activation token it was given.
struct Editorattrappe {
    // The script writes its arguments and the activation token to a side file and then moves it
    // into place, so a caller that sees Aufruf sees every line.
    TempOrdner T;
    fs::path Programm = T.Pfad() / "editor";
    fs::path Aufruf = T.Pfad() / "aufruf";
    Editorattrappe() {
        DateiAnlegen(Programm, "#!/bin/sh\nprintf '%s\\n' \"$@\" \"$XDG_ACTIVATION_TOKEN\" > " +
                                   ShellWort((T.Pfad() / "neu").string()) + " && mv " +
                                   ShellWort((T.Pfad() / "neu").string()) + " " +
                                   ShellWort(Aufruf.string()) + "\n");
        // owner_all makes the script executable for the owner.
        fs::permissions(Programm, fs::perms::owner_all);
    }
};

// The same message is sent and compared against, both in the service's record and in the stderr
// text.
Nachricht Beispiel() {
    return {"Tagesfunke: Losungen 2027",
            "Profil „gemeinde“: 2027 ist noch nicht online.\nJetzt: tagesfunke next-year"};
}

// Bounds: 5 s to connect, 1 s per answer, 30 s to wait for a click; an empty editor means no
// actions are offered.
Benachrichtigungsweg Weg(const fs::path& editor = {}) {
    Benachrichtigungsweg w;
    w.Busadresse = Dienst::Busadresse();
    w.Verbindungsfrist = 5s;
    w.Antwortfrist = 1s;
    w.Klickfrist = 30s;
    w.Editor = editor;
    w.Editorargumente = {"--seite", "veroeffentlichen"};
    return w;
}

// One delivery case: how the service behaves, whether an editor is passed and exists, the expected
// result and the start of stderr.
struct Zustellfall {
    const char* Name;
    std::optional<Dienst::Verhalten> Verhalten; // nullopt: no service on the bus
    bool MitEditor;
    bool EditorVorhanden;
    Zustellung Erwartet;
    const char* FehlerBeginn; // what stderr starts with; "" for nothing at all
};

class Zustellen : public ::testing::TestWithParam<Zustellfall> {};

TEST_P(Zustellen, WegZurueckgabeUndStandardfehler) {
    const Zustellfall& f = GetParam();
    std::optional<Dienst> dienst;
    if (f.Verhalten)
        dienst.emplace(*f.Verhalten);
    Editorattrappe attrappe;
    // A missing editor is a path in the same folder that is never created.
    const fs::path editor = f.EditorVorhanden ? attrappe.Programm : attrappe.T.Pfad() / "fehlt";
    const Benachrichtigungsweg weg = Weg(f.MitEditor ? editor : fs::path());
    std::ostringstream fehler;

    const auto beginn = Uhr::now();
    const Zustellbericht b = Benachrichtigen(Beispiel(), weg, fehler);
    const auto dauer = Uhr::now() - beginn;

    EXPECT_EQ(b.Weg, f.Erwartet) << b.Grund;
    // A closed, clicked or action-less notification and a silent service end the wait early.
    EXPECT_LT(dauer, 10s);
    EXPECT_TRUE(fehler.str().starts_with(f.FehlerBeginn)) << fehler.str();
    // An empty prefix matches anything with starts_with, so this case separately demands stderr be
    // exactly empty.
    if (std::string_view(f.FehlerBeginn).empty()) {
        EXPECT_EQ(fehler.str(), "");
    }
    if (dienst) {
        const auto m = dienst->Mitteilungen();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].Anwendung, "Editor für Tagesfunke");
        EXPECT_EQ(m[0].Titel, Beispiel().Titel);
        EXPECT_EQ(m[0].Text, Beispiel().Text);
        EXPECT_EQ(m[0].DesktopEintrag, "tagesfunke-editor");
        // Actions are offered only with an editor: the "default" key with its label.
        const std::vector<std::string> aktionen =
            f.MitEditor ? std::vector<std::string>{"default", "Editor öffnen"}
                        : std::vector<std::string>{};
        EXPECT_EQ(m[0].Aktionen, aktionen);
    }
    // After a click the editor runs as a child, which is reaped here; its call file holds both
    // arguments and then the token, expected to be testmarke.
    if (b.Weg == Zustellung::Geklickt) {
        int status = -1;
        ASSERT_EQ(::waitpid(b.Editorprozess, &status, 0), b.Editorprozess);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(DateiInhalt(attrappe.Aufruf), "--seite\nveroeffentlichen\ntestmarke\n");
    } else {
        EXPECT_EQ(b.Editorprozess, -1);
        EXPECT_FALSE(fs::exists(attrappe.Aufruf));
    }
}

// The stderr form starts with the title on its own line and then the text.
const char* const kNachricht = "Tagesfunke: Losungen 2027\nProfil „gemeinde“";
const char* const kEditorFehlt = "Der Editor „";

// A click with no editor present gives EditorFehlt and a message naming the editor; a silent
// service and a missing service both put the text on stderr.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, Zustellen,
    ::testing::Values(Zustellfall{"GeklicktStartetDenEditor", Dienst::Verhalten::Klicken, true,
                                  true, Zustellung::Geklickt, ""},
                      Zustellfall{"GeschlossenEndetDasWarten", Dienst::Verhalten::Schliessen, true,
                                  true, Zustellung::Gezeigt, ""},
                      Zustellfall{"OhneEditorKeineAktionUndKeinWarten", Dienst::Verhalten::Zeigen,
                                  false, true, Zustellung::Gezeigt, ""},
                      Zustellfall{"EditorFehltWirdGenannt", Dienst::Verhalten::Klicken, true, false,
                                  Zustellung::EditorFehlt, kEditorFehlt},
                      Zustellfall{"DienstSchweigtGehtAufStandardfehler",
                                  Dienst::Verhalten::Schweigen, true, true,
                                  Zustellung::Standardfehler, kNachricht},
                      Zustellfall{"OhneDienstAufStandardfehler", std::nullopt, true, true,
                                  Zustellung::Standardfehler, kNachricht}),
    NachName{});

// A service that only shows the notification never ends the wait, so it lasts the shortened 300 ms
// click bound and still reports Gezeigt without any stderr.
TEST(Zustellen, UngeklicktEndetNachDerKlickfrist) {
    Dienst dienst(Dienst::Verhalten::Zeigen);
    Editorattrappe attrappe;
    Benachrichtigungsweg weg = Weg(attrappe.Programm);
    weg.Klickfrist = 300ms;
    std::ostringstream fehler;
    const auto beginn = Uhr::now();
    const Zustellbericht b = Benachrichtigen(Beispiel(), weg, fehler);
    const auto dauer = Uhr::now() - beginn;
    EXPECT_EQ(b.Weg, Zustellung::Gezeigt);
    EXPECT_GE(dauer, 300ms);
    EXPECT_LT(dauer, 5s);
    EXPECT_EQ(fehler.str(), "");
}

// Only an existing tagesfunke-editor beside the program becomes the editor; the bus address stays
// empty.
TEST(Zustellen, KlickStartetDenEditorNebenDemProgrammNurWennErDaIst) {
    TempOrdner t;
    EXPECT_EQ(BenachrichtigungswegNeben(t.Pfad()).Editor, fs::path());
    DateiAnlegen(t.Pfad() / "tagesfunke-editor", "#!/bin/sh\n");
    fs::permissions(t.Pfad() / "tagesfunke-editor", fs::perms::owner_all);
    const Benachrichtigungsweg weg = BenachrichtigungswegNeben(t.Pfad());
    EXPECT_EQ(weg.Editor, t.Pfad() / "tagesfunke-editor");
    EXPECT_EQ(weg.Editorargumente, (std::vector<std::string>{"--seite", "veroeffentlichen"}));
    EXPECT_TRUE(weg.Busadresse.empty());
}

// An empty Busadresse makes delivery use DBUS_SESSION_BUS_ADDRESS from the environment, pointed
// here at the service's bus.
TEST(Zustellen, DerSitzungsbusDerUmgebungWirdGenommen) {
    Dienst dienst(Dienst::Verhalten::Zeigen);
    const Umgebungsvariable bus("DBUS_SESSION_BUS_ADDRESS", Dienst::Busadresse().c_str());
    Benachrichtigungsweg weg = Weg();
    weg.Busadresse.clear();
    std::ostringstream fehler;
    EXPECT_EQ(Benachrichtigen(Beispiel(), weg, fehler).Weg, Zustellung::Gezeigt);
    EXPECT_EQ(dienst.Mitteilungen().size(), 1u);
}

// Without any session bus (a server, cron), or with one that cannot be reached or never
// answers, the text goes to stderr within the connect bound.
TEST(Zustellen, OhneErreichbarenBusAufStandardfehler) {
    TempOrdner t;
    // A socket that takes connections and never says a word.
    const fs::path stumm = t.Pfad() / "stumm";
    // A listening socket that never accepts or answers: connections succeed through the backlog of
    // 4, but no reply ever comes.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::snprintf(adresse.sun_path, sizeof adresse.sun_path, "%s", stumm.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    ASSERT_EQ(::listen(fd, 4), 0);

    struct Fall {
        const char* Name;
        std::string Busadresse;
        std::optional<std::string> Laufzeitordner; // XDG_RUNTIME_DIR when the address is empty
    };
    // Five ways to miss a bus: an empty address with a runtime folder that holds no bus socket, no
    // runtime folder, a missing socket, an address that cannot be parsed, and a bus that stays
    // silent.
    const Fall faelle[] = {
        {"ohne Sitzungsbus in der Umgebung", "", t.Pfad().string()},
        {"ohne XDG_RUNTIME_DIR", "", std::nullopt},
        {"Socket fehlt", "unix:path=" + (t.Pfad() / "fehlt").string(), {}},
        {"unsinnige Adresse", "kein-bus:", {}},
        {"Bus antwortet nicht", "unix:path=" + stumm.string(), {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.Name);
        // The environment's bus address is removed in every case, so the fallback cannot find a
        // real bus.
        const Umgebungsvariable bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
        const Umgebungsvariable laufzeit("XDG_RUNTIME_DIR",
                                f.Laufzeitordner ? f.Laufzeitordner->c_str() : nullptr);
        Benachrichtigungsweg weg = Weg();
        weg.Busadresse = f.Busadresse;
        // A 500 ms connect bound keeps each case under the 3 s checked below.
        weg.Verbindungsfrist = 500ms;
        std::ostringstream fehler;
        const auto beginn = Uhr::now();
        const Zustellbericht b = Benachrichtigen(Beispiel(), weg, fehler);
        EXPECT_LT(Uhr::now() - beginn, 3s);
        EXPECT_EQ(b.Weg, Zustellung::Standardfehler);
        // On stderr the message appears as the title line, then the text, then a final newline.
        EXPECT_EQ(fehler.str(), Fehlertext(Beispiel()));
        EXPECT_EQ(fehler.str(),
                  "Tagesfunke: Losungen 2027\nProfil „gemeinde“: 2027 ist noch nicht online.\n"
                  "Jetzt: tagesfunke next-year\n");
    }
    ::close(fd);
}

} // namespace
} // namespace tf::publish
