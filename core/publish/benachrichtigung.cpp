/*
 * Decides when the winter reminder is due and what the daily timer runs, and delivers a reminder
 * as a freedesktop desktop notification over GIO's D-Bus. Benachrichtigen connects to the session
 * bus, subscribes to the service's signals, calls Notify and then waits for a click or a close.
 * Each wait is one WartenBis loop on a private main context, bounded by a deadline. The
 * asynchronous callbacks write only into one heap Zustand, which the waits poll. A click on the
 * default action spawns the editor detached; any failure before the service returns an id prints
 * Fehlertext to the error stream instead.
 */
#include "core/publish/benachrichtigung.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include "core/base/systemfehler.h"

// Declared for EditorStarten, which copies the process environment into the child's.
extern char** environ;

namespace tf::publish {

namespace {

// The notification service's bus name, object path and interface; kAktion is the action key, the
// only action offered and the only one SignalZu counts as a click.
const char* const kDienst = "org.freedesktop.Notifications";
const char* const kPfad = "/org/freedesktop/Notifications";
const char* const kSchnittstelle = "org.freedesktop.Notifications";
const char* const kAktion = "default";

using Uhr = std::chrono::steady_clock;

// Owned GLib objects.
struct GObjektFrei {
    // Deleters that release GLib objects and errors when the owning unique_ptr goes: GObjekt
    // unrefs, GFehler frees.
    void operator()(gpointer p) const { g_object_unref(p); }
};
template <class T> using GObjekt = std::unique_ptr<T, GObjektFrei>;
struct GFehlerFrei {
    void operator()(GError* e) const { g_error_free(e); }
};
using GFehler = std::unique_ptr<GError, GFehlerFrei>;

// The session bus of the environment, never one started for us (no autolaunch): the address
// in DBUS_SESSION_BUS_ADDRESS, else the socket $XDG_RUNTIME_DIR/bus. Empty when there is none.
std::string Sitzungsbus() {
    // An address from the environment is used as it is; only the fallback below is checked to be
    // an existing socket.
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a)
        return a;
    const char* laufzeit = std::getenv("XDG_RUNTIME_DIR");
    if (!laufzeit || !*laufzeit)
        return {};
    const std::string socket = std::string(laufzeit) + "/bus";
    struct stat st {};
    // stat follows links; a missing path or anything but a socket means no bus, rather than a
    // connection attempt that fails later.
    if (::stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
        return {};
    // The path is escaped for the D-Bus address syntax, so a runtime folder containing characters
    // such as ',' or ';' still yields one valid "unix:path=" entry; the GLib string is freed after
    // copying.
    gchar* wert = g_dbus_address_escape_value(socket.c_str());
    std::string adresse = std::string("unix:path=") + wert;
    g_free(wert);
    return adresse;
}

// What the asynchronous steps leave behind. Lives on the heap: a step that does not end after
// its cancellation keeps it, and with it nothing dangles.
struct Zustand {
    // Raised before each asynchronous start and lowered first thing in its callback;
    // Benachrichtigen deletes the state only once this is back at 0.
    int Offen = 0; // steps whose callback has not run yet
    GObjekt<GDBusConnection> Verbindung;
    GFehler Verbindungsfehler;
    // Set in the callback whatever the outcome, so the wait ends on failure as well as success;
    // Verbindung tells which.
    bool Verbunden = false;
    std::optional<guint32> Kennung; // the notification's id from the service
    GFehler Antwortfehler;
    // Set on success and on failure alike; Kennung tells which.
    bool Beantwortet = false;
    // Signals in the order they came, before or after the answer.
    struct Signal {
        guint32 Kennung;
        bool Geschlossen; // NotificationClosed; else ActionInvoked
        std::string Aktion;
    };
    std::vector<Signal> Signale;
    // A later token for the same id overwrites an earlier one.
    std::map<guint32, std::string> Aktivierungsmarken; // ActivationToken per notification
};

// On failure the finish call returns null and fills the error, so Verbindung stays empty and
// Verbindungsfehler holds the reason.
void Verbunden(GObject*, GAsyncResult* ergebnis, gpointer daten) {
    auto* z = static_cast<Zustand*>(daten);
    --z->Offen;
    GError* fehler = nullptr;
    z->Verbindung.reset(g_dbus_connection_new_for_address_finish(ergebnis, &fehler));
    z->Verbindungsfehler.reset(fehler);
    z->Verbunden = true;
}

void Beantwortet(GObject* quelle, GAsyncResult* ergebnis, gpointer daten) {
    auto* z = static_cast<Zustand*>(daten);
    --z->Offen;
    GError* fehler = nullptr;
    // The call asked for the reply type "(u)", so a reply that arrives has exactly that shape and
    // the read below matches it; Kennung is set only when a reply came.
    GVariant* antwort = g_dbus_connection_call_finish(G_DBUS_CONNECTION(quelle), ergebnis, &fehler);
    z->Antwortfehler.reset(fehler);
    if (antwort) {
        guint32 kennung = 0;
        g_variant_get(antwort, "(u)", &kennung);
        z->Kennung = kennung;
        g_variant_unref(antwort);
    }
    z->Beantwortet = true;
}

// Types are checked before g_variant_get, because a mismatching format would not read the values;
// other names or shapes are dropped. "&s" borrows the string from werte, so it is copied into a
// std::string before the handler returns. The close reason is read but not kept.
void SignalEmpfangen(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                     GVariant* werte, gpointer daten) {
    auto* z = static_cast<Zustand*>(daten);
    const std::string_view n = name;
    if (n == "ActionInvoked" && g_variant_is_of_type(werte, G_VARIANT_TYPE("(us)"))) {
        guint32 kennung = 0;
        const gchar* aktion = nullptr;
        g_variant_get(werte, "(u&s)", &kennung, &aktion);
        z->Signale.push_back({kennung, false, aktion});
    } else if (n == "NotificationClosed" && g_variant_is_of_type(werte, G_VARIANT_TYPE("(uu)"))) {
        guint32 kennung = 0, grund = 0;
        g_variant_get(werte, "(uu)", &kennung, &grund);
        z->Signale.push_back({kennung, true, {}});
    } else if (n == "ActivationToken" && g_variant_is_of_type(werte, G_VARIANT_TYPE("(us)"))) {
        guint32 kennung = 0;
        const gchar* marke = nullptr;
        g_variant_get(werte, "(u&s)", &kennung, &marke);
        z->Aktivierungsmarken[kennung] = marke;
    }
}

// A timeout that only wakes the blocking iteration in WartenBis; G_SOURCE_REMOVE makes it fire at
// most once.
gboolean Geweckt(gpointer) {
    return G_SOURCE_REMOVE;
}

// Runs the context until `fertig()` holds or `ende` has come; false then.
template <class Bedingung>
bool WartenBis(GMainContext* kontext, Uhr::time_point ende, Bedingung fertig) {
    // Each round attaches a timer for the remaining time, so the blocking g_main_context_iteration
    // returns no later than the deadline. Callbacks of finished steps run inside that iteration,
    // and then fertig() is asked again. Example: 2.7 ms left truncates to 2, plus 1 gives 3 ms, so
    // the timer never fires early. The timer is destroyed every round, so no stale one wakes a
    // later wait.
    while (!fertig()) {
        const auto jetzt = Uhr::now();
        if (jetzt >= ende)
            return false;
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(ende - jetzt);
        GSource* wecker = g_timeout_source_new(static_cast<guint>(rest.count()) + 1);
        g_source_set_callback(wecker, Geweckt, nullptr, nullptr);
        g_source_attach(wecker, kontext);
        g_main_context_iteration(kontext, TRUE);
        g_source_destroy(wecker);
        g_source_unref(wecker);
    }
    return true;
}

// The first signal about notification `kennung`: a click on its action, or its closing.
const Zustand::Signal* SignalZu(const Zustand& z, guint32 kennung) {
    // Signals about other notifications, and actions other than the default one, are passed over;
    // an earlier close wins over a later click.
    for (const Zustand::Signal& s : z.Signale)
        if (s.Kennung == kennung && (s.Geschlossen || s.Aktion == kAktion))
            return &s;
    return nullptr;
}

// Builds the Notify arguments as one floating GVariant, which g_dbus_connection_call takes over.
// Actions are pairs of key and visible label and stay empty without an action. The replaces id 0
// asks for a new notification, and anzeigedauer is the expiration timeout (Benachrichtigen passes
// -1).
GVariant* NotifyWerte(const Nachricht& nachricht, bool mitAktion, gint32 anzeigedauer) {
    GVariantBuilder aktionen;
    g_variant_builder_init(&aktionen, G_VARIANT_TYPE("as"));
    if (mitAktion) {
        g_variant_builder_add(&aktionen, "s", kAktion);
        g_variant_builder_add(&aktionen, "s", kEditorOeffnenText);
    }
    GVariantBuilder hinweise;
    g_variant_builder_init(&hinweise, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hinweise, "{sv}", "desktop-entry",
                          g_variant_new_string("tagesfunke-editor"));
    g_variant_builder_add(&hinweise, "{sv}", "urgency", g_variant_new_byte(1));
    return g_variant_new("(susssasa{sv}i)", "Editor für Tagesfunke", 0u, "tagesfunke",
                         nachricht.Titel.c_str(), nachricht.Text.c_str(), &aktionen, &hinweise,
                         anzeigedauer);
}

// Starts the editor detached: a session of its own, stdin from /dev/null, no shell. The
// desktop's activation token, when it sent one, lets the window come to the front.
pid_t EditorStarten(const Benachrichtigungsweg& weg, const std::string& marke, std::string& grund) {
    // argv points into the strings of argumente, so that vector must outlive posix_spawn and must
    // not grow after the pointers are taken; the editor path is also argv[0].
    std::vector<std::string> argumente{weg.Editor.string()};
    argumente.insert(argumente.end(), weg.Editorargumente.begin(), weg.Editorargumente.end());
    std::vector<char*> argv;
    for (std::string& a : argumente)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> umgebung;
    // With a token, any inherited XDG_ACTIVATION_TOKEN and DESKTOP_STARTUP_ID are dropped and both
    // are set to the new token, so the child sees one value; without a token the environment
    // passes on unchanged.
    for (char** e = environ; e && *e; ++e) {
        const std::string_view v = *e;
        if (!marke.empty() &&
            (v.starts_with("XDG_ACTIVATION_TOKEN=") || v.starts_with("DESKTOP_STARTUP_ID=")))
            continue;
        umgebung.emplace_back(v);
    }
    if (!marke.empty()) {
        umgebung.push_back("XDG_ACTIVATION_TOKEN=" + marke);
        umgebung.push_back("DESKTOP_STARTUP_ID=" + marke);
    }
    std::vector<char*> envp;
    for (std::string& e : umgebung)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A new session detaches the editor from our terminal; an empty mask and default handling for
    // every signal keep this process's blocked or ignored signals from carrying over.
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t leer, alle;
    sigemptyset(&leer);
    sigfillset(&alle);
    posix_spawnattr_setsigmask(&attr, &leer);
    posix_spawnattr_setsigdefault(&attr, &alle);
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    // Only stdin is redirected; stdout and stderr are inherited.
    posix_spawn_file_actions_addopen(&aktionen, 0, "/dev/null", O_RDONLY, 0);

    pid_t pid = -1;
    // posix_spawn runs the path as given, with no PATH search, and returns an error number instead
    // of setting errno, so r is passed to Systemfehlertext.
    const int r = ::posix_spawn(&pid, argv[0], &aktionen, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&aktionen);
    posix_spawnattr_destroy(&attr);
    if (r != 0) {
        grund = "Der Editor „" + weg.Editor.string() +
                "“ konnte nicht gestartet werden: " + Systemfehlertext(r) + ".";
        return -1;
    }
    return pid;
}

Zustellbericht AufStandardfehler(const Nachricht& nachricht, std::string grund,
                                 std::ostream& fehler) {
    // Flushed so that the text reaches standard error even if the process ends right after; the
    // report carries no editor pid.
    fehler << Fehlertext(nachricht) << std::flush;
    return {Zustellung::Standardfehler, -1, std::move(grund)};
}

std::string Fehlerwort(const GFehler& f) {
    // No GError means the step did not finish in time.
    return f ? f->message : "keine Antwort";
}

} // namespace

bool InErinnerungszeit(const Datum& heute) {
    // Both bounds are inclusive: 15 November and 15 January are in, 14 November and 16 January are
    // out.
    return (heute.Monat == 11 && heute.Tag >= 15) || heute.Monat == 12 ||
           (heute.Monat == 1 && heute.Tag <= 15);
}

bool ErinnerungErlaubt(const Datum& heute, const Herausgeberangaben& angaben,
                       bool profileVorhanden) {
    return angaben.Erinnern && profileVorhanden && InErinnerungszeit(heute);
}

Zeitgeberauftrag ZeitgeberEntscheiden(const Datum& heute, const Herausgeberangaben& angaben,
                                      bool profileVorhanden) {
    // Automatisch outranks Erinnern. With both, the whole turn of the year runs with a reminder;
    // with only Automatisch it runs silently; with only Erinnern just the check runs; with
    // neither, nothing runs.
    if (!profileVorhanden || !InErinnerungszeit(heute))
        return {};
    if (angaben.Automatisch)
        return {Zeitgeberschritt::Jahreswechsel, angaben.Erinnern};
    if (angaben.Erinnern)
        return {Zeitgeberschritt::Pruefen, true};
    return {};
}

Benachrichtigungsweg BenachrichtigungswegNeben(const std::filesystem::path& programmordner) {
    Benachrichtigungsweg weg;
    const std::filesystem::path editor = programmordner / "tagesfunke-editor";
    // Only an executable editor beside the program is used; otherwise Editor stays empty and
    // Benachrichtigen offers no action.
    if (::access(editor.c_str(), X_OK) == 0) {
        weg.Editor = editor;
        weg.Editorargumente = {"--seite", "veroeffentlichen"};
    }
    return weg;
}

std::string Fehlertext(const Nachricht& nachricht) {
    std::string s = nachricht.Titel + "\n" + nachricht.Text;
    // s is never empty here because of the "\n" between title and text; a text already ending in
    // '\n' gets no second one.
    if (s.back() != '\n')
        s += '\n';
    return s;
}

Zustellbericht Benachrichtigen(const Nachricht& nachricht, const Benachrichtigungsweg& weg,
                               std::ostream& fehler) {
    // An address set in weg wins; with no address at all, the text goes straight to standard
    // error.
    const std::string adresse = weg.Busadresse.empty() ? Sitzungsbus() : weg.Busadresse;
    if (adresse.empty())
        return AufStandardfehler(nachricht, "kein Sitzungsbus", fehler);

    // Everything below runs in a context of its own, so that no other loop of the process
    // (the window's, libsecret's) sees our steps, and none of theirs runs here.
    GMainContext* kontext = g_main_context_new();
    // Making kontext the thread default makes the asynchronous GIO calls below dispatch their
    // callbacks on it, so only WartenBis on kontext drives them.
    g_main_context_push_thread_default(kontext);
    auto* z = new Zustand;
    GCancellable* abbruch = g_cancellable_new();
    guint abo = 0;
    Zustellbericht bericht;
    // Stays true until the service returns an id; every path that leaves it true ends in the
    // standard-error fallback, with bericht.Grund as the reason.
    bool beiFehler = true;

    const auto verbindungsende = Uhr::now() + weg.Verbindungsfrist;
    ++z->Offen;
    // The flags authenticate as a client and make this a message bus connection, which registers
    // with the bus; the state goes to the callback as user data.
    g_dbus_connection_new_for_address(
        adresse.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, abbruch, Verbunden, z);
    // Three outcomes: no callback within Verbindungsfrist, a callback without a connection, or a
    // connection.
    if (!WartenBis(kontext, verbindungsende, [&] { return z->Verbunden; })) {
        bericht.Grund = "der Sitzungsbus antwortet nicht";
    } else if (!z->Verbindung) {
        bericht.Grund = "kein Sitzungsbus: " + Fehlerwort(z->Verbindungsfehler);
    } else {
        GDBusConnection* v = z->Verbindung.get();
        // So that the bus closing does not end the whole process.
        g_dbus_connection_set_exit_on_close(v, FALSE);
        // Subscribed before the call, so that no signal about our notification is missed.
        abo = g_dbus_connection_signal_subscribe(v, kDienst, kSchnittstelle, nullptr, kPfad,
                                                 nullptr, G_DBUS_SIGNAL_FLAGS_NONE, SignalEmpfangen,
                                                 z, nullptr);
        // An action, and the click wait after it, needs both a positive Klickfrist and an editor.
        const bool mitAktion = weg.Klickfrist.count() > 0 && !weg.Editor.empty();
        ++z->Offen;
        // The call's own timeout is Antwortfrist in milliseconds, and WartenBis bounds the same
        // length again; a reply without an id counts as no answer.
        g_dbus_connection_call(v, kDienst, kPfad, kSchnittstelle, "Notify",
                               NotifyWerte(nachricht, mitAktion, -1), G_VARIANT_TYPE("(u)"),
                               G_DBUS_CALL_FLAGS_NONE, static_cast<gint>(weg.Antwortfrist.count()),
                               abbruch, Beantwortet, z);
        if (!WartenBis(kontext, Uhr::now() + weg.Antwortfrist, [&] { return z->Beantwortet; }) ||
            !z->Kennung) {
            bericht.Grund =
                "der Benachrichtigungsdienst antwortet nicht: " + Fehlerwort(z->Antwortfehler);
        } else {
            beiFehler = false;
            bericht.Weg = Zustellung::Gezeigt;
            const guint32 kennung = *z->Kennung;
            if (mitAktion) {
                // The wait's result is ignored. SignalZu is asked again afterwards: no signal or a
                // close leaves Weg at Gezeigt, and only the click starts the editor.
                WartenBis(kontext, Uhr::now() + weg.Klickfrist,
                          [&] { return SignalZu(*z, kennung) != nullptr; });
                const Zustand::Signal* s = SignalZu(*z, kennung);
                if (s && !s->Geschlossen) {
                    const auto marke = z->Aktivierungsmarken.find(kennung);
                    // The service's activation token for this id is passed on when one came;
                    // otherwise an empty string leaves the environment as it is.
                    bericht.Editorprozess = EditorStarten(
                        weg, marke == z->Aktivierungsmarken.end() ? std::string() : marke->second,
                        bericht.Grund);
                    bericht.Weg =
                        bericht.Editorprozess > 0 ? Zustellung::Geklickt : Zustellung::EditorFehlt;
                    // Written here because the notification was shown, so no fallback text
                    // follows; Grund carries the same sentence.
                    if (bericht.Weg == Zustellung::EditorFehlt)
                        fehler << bericht.Grund << "\n" << std::flush;
                }
            }
        }
    }

    // Ends what still runs; a step that does not end within a short bound keeps its state.
    g_cancellable_cancel(abbruch);
    // Cancelled first so pending steps finish quickly; the subscription is removed only when a
    // connection exists.
    if (abo != 0 && z->Verbindung)
        g_dbus_connection_signal_unsubscribe(z->Verbindung.get(), abo);
    // Outstanding callbacks get up to 500 ms. Only then are the connection closed and the state
    // deleted; otherwise the state stays on the heap so that a late callback still finds it.
    const bool beendet = WartenBis(kontext, Uhr::now() + std::chrono::milliseconds(500),
                                   [&] { return z->Offen == 0; });
    if (beendet) {
        if (z->Verbindung)
            g_dbus_connection_close_sync(z->Verbindung.get(), nullptr, nullptr);
        delete z;
    }
    g_object_unref(abbruch);
    // Let the unsubscription's and the close's leftovers run before the context goes.
    for (int i = 0; i < 100 && g_main_context_iteration(kontext, FALSE); ++i) {
    }
    // Restores the previous thread default before the context is released.
    g_main_context_pop_thread_default(kontext);
    g_main_context_unref(kontext);

    // The fallback text goes out here, once, for every failure before an id was returned.
    if (beiFehler)
        return AufStandardfehler(nachricht, std::move(bericht.Grund), fehler);
    return bericht;
}

} // namespace tf::publish
