/*
 * Serves the notification interface on the private session bus that PrivaterSitzungsbus provides.
 * The constructor opens its own connection inside a fresh main context, registers the object and
 * claims the well-known name, then starts a thread that runs that context's loop, so every method
 * call is handled on that thread. Notify records each call under the mutex, where Mitteilungen
 * copies it for the test thread, and then answers or holds the call according to Verhalten. The
 * destructor first stops the loop from inside the context, failing held calls, and only after the
 * join releases the name and closes the connection.
 */
#include "tests/support/server/benachrichtigungsdienst.h"

#include <stdexcept>

#include "tests/support/server/sitzungsbus.h"

namespace tf::testserver {

namespace {

const char* const kName = "org.freedesktop.Notifications";
const char* const kPfad = "/org/freedesktop/Notifications";

// Introspection data for the interface: the in-arguments of Notify must match the format string
// that Notify unpacks, and only interfaces[0] of this node is registered.
const char* const kSchnittstelle = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="ActivationToken"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>)";

// Emits a broadcast signal with no destination from the object path; kName is passed as the
// interface name, which is the same text as the bus name.
void Senden(GDBusConnection* v, const char* signal, GVariant* werte) {
    g_dbus_connection_emit_signal(v, nullptr, kPfad, kName, signal, werte, nullptr);
}

} // namespace

std::string Benachrichtigungsdienst::Busadresse() {
    return PrivaterSitzungsbus().Adresse;
}

// Each step runs only when the one before succeeded, and fehler keeps the first GError. On any
// failure the resources built so far are released and a runtime_error carrying the reason and
// Buslog() is thrown, so no half-built object is returned.
Benachrichtigungsdienst::Benachrichtigungsdienst(Verhalten verhalten) : verhalten_(verhalten) {
    const std::string adresse = Busadresse();
    kontext_ = g_main_context_new();
    schleife_ = g_main_loop_new(kontext_, FALSE);
    // Pushed during setup so that the connection and the registration are bound to kontext_ and
    // not to the caller's default context; popped again before the thread takes the context over.
    g_main_context_push_thread_default(kontext_);
    GError* fehler = nullptr;
    verbindung_ = g_dbus_connection_new_for_address_sync(
        adresse.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &fehler);
    GDBusNodeInfo* knoten = nullptr;
    if (verbindung_) {
        // Keeps a closing bus connection from ending the whole test process.
        g_dbus_connection_set_exit_on_close(verbindung_, FALSE);
        knoten = g_dbus_node_info_new_for_xml(kSchnittstelle, &fehler);
    }
    if (knoten) {
        // Only the method-call callback is set; the property get and set callbacks stay null.
        static const GDBusInterfaceVTable tabelle{
            &Benachrichtigungsdienst::Aufgerufen, nullptr, nullptr, {}};
        // Registered in the thread-default context: the calls arrive on the service's thread.
        objekt_ = g_dbus_connection_register_object(verbindung_, kPfad, knoten->interfaces[0],
                                                    &tabelle, this, nullptr, &fehler);
        g_dbus_node_info_unref(knoten);
    }
    GVariant* antwort = nullptr;
    // DO_NOT_QUEUE makes the request fail at once, instead of waiting in line, when another owner
    // holds the name; any reply other than PRIMARY_OWNER counts as failure below.
    if (objekt_)
        antwort = g_dbus_connection_call_sync(
            verbindung_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", g_variant_new("(su)", kName, 4u /* DO_NOT_QUEUE */),
            G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &fehler);
    g_main_context_pop_thread_default(kontext_);
    guint32 ergebnis = 0;
    if (antwort) {
        g_variant_get(antwort, "(u)", &ergebnis);
        g_variant_unref(antwort);
    }
    if (ergebnis != 1 /* PRIMARY_OWNER */) {
        // Without a GError, the only cause left is a reply other than PRIMARY_OWNER, which means
        // the name is already held.
        const std::string grund = fehler ? fehler->message : "der Name ist schon vergeben";
        if (fehler)
            g_error_free(fehler);
        if (objekt_)
            g_dbus_connection_unregister_object(verbindung_, objekt_);
        if (verbindung_)
            g_object_unref(verbindung_);
        g_main_loop_unref(schleife_);
        g_main_context_unref(kontext_);
        throw std::runtime_error(
            "Der Benachrichtigungsdienst meldet sich nicht am Bus an: " + grund + "\n" + Buslog());
    }
    // The loop runs on kontext_, so Aufgerufen, Notify and the held calls in offen_ are touched
    // only on this thread.
    faden_ = std::thread([this] {
        g_main_context_push_thread_default(kontext_);
        g_main_loop_run(schleife_);
        g_main_context_pop_thread_default(kontext_);
    });
}

Benachrichtigungsdienst::~Benachrichtigungsdienst() {
    // The lambda runs on the service thread, which owns offen_. It answers each held Schweigen
    // call with an error so that waiting callers are released, then quits the loop so that join
    // returns.
    g_main_context_invoke(
        kontext_,
        [](gpointer selbst) -> gboolean {
            auto* d = static_cast<Benachrichtigungsdienst*>(selbst);
            for (GDBusMethodInvocation* aufruf : d->offen_)
                g_dbus_method_invocation_return_dbus_error(
                    aufruf, "org.freedesktop.DBus.Error.Failed", "Dienst beendet");
            d->offen_.clear();
            g_main_loop_quit(d->schleife_);
            return G_SOURCE_REMOVE;
        },
        this);
    faden_.join();
    // The name is given back before the connection goes, so that the next stand-in of the
    // process gets it at once.
    GVariant* antwort = g_dbus_connection_call_sync(
        verbindung_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "ReleaseName", g_variant_new("(s)", kName), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        5000, nullptr, nullptr);
    if (antwort)
        g_variant_unref(antwort);
    g_dbus_connection_unregister_object(verbindung_, objekt_);
    g_dbus_connection_close_sync(verbindung_, nullptr, nullptr);
    g_object_unref(verbindung_);
    g_main_loop_unref(schleife_);
    g_main_context_unref(kontext_);
}

// Returns a copy taken under the lock, because Notify appends on the service thread at the same
// time.
std::vector<Benachrichtigungsdienst::Mitteilung> Benachrichtigungsdienst::Mitteilungen() const {
    std::lock_guard<std::mutex> l(sperre_);
    return mitteilungen_;
}

// Dispatches by method name; CloseNotification and any other method get an empty reply.
void Benachrichtigungsdienst::Aufgerufen(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                         const gchar* methode, GVariant* werte,
                                         GDBusMethodInvocation* aufruf, gpointer selbst) {
    auto* d = static_cast<Benachrichtigungsdienst*>(selbst);
    const std::string_view m = methode;
    if (m == "Notify") {
        d->Notify(werte, aufruf);
    } else if (m == "GetCapabilities") {
        // Null-terminated, as the "^as" format requires.
        const char* faehigkeiten[] = {"actions", "body", nullptr};
        g_dbus_method_invocation_return_value(aufruf, g_variant_new("(^as)", faehigkeiten));
    } else if (m == "GetServerInformation") {
        g_dbus_method_invocation_return_value(
            aufruf, g_variant_new("(ssss)", "Testdienst", "Tagesfunke", "1", "1.2"));
    } else {
        g_dbus_method_invocation_return_value(aufruf, nullptr);
    }
}

// The "&s" format borrows strings from werte without copying, so they are copied into std::string
// right away. "as" hands out an iterator and "@a{sv}" a referenced variant, and both are freed
// here. The final i goes straight into Anzeigedauer.
void Benachrichtigungsdienst::Notify(GVariant* werte, GDBusMethodInvocation* aufruf) {
    Mitteilung n;
    const gchar *anwendung = nullptr, *symbol = nullptr, *titel = nullptr, *text = nullptr;
    guint32 ersetzt = 0;
    GVariantIter* aktionen = nullptr;
    GVariant* hinweise = nullptr;
    g_variant_get(werte, "(&su&s&s&sas@a{sv}i)", &anwendung, &ersetzt, &symbol, &titel, &text,
                  &aktionen, &hinweise, &n.Anzeigedauer);
    n.Anwendung = anwendung;
    n.Symbol = symbol;
    n.Titel = titel;
    n.Text = text;
    const gchar* aktion = nullptr;
    while (g_variant_iter_next(aktionen, "&s", &aktion))
        n.Aktionen.emplace_back(aktion);
    g_variant_iter_free(aktionen);
    const gchar* eintrag = nullptr;
    // The hint is optional; DesktopEintrag stays empty when the hint is missing or is not a
    // string.
    if (g_variant_lookup(hinweise, "desktop-entry", "&s", &eintrag))
        n.DesktopEintrag = eintrag;
    g_variant_unref(hinweise);
    {
        std::lock_guard<std::mutex> l(sperre_);
        mitteilungen_.push_back(std::move(n));
    }

    // The call is recorded before the behaviour is applied, so a held call still shows up in
    // Mitteilungen; the invocation stays in offen_ until the destructor answers it.
    if (verhalten_ == Verhalten::Schweigen) {
        offen_.push_back(aufruf);
        return;
    }
    // Ids start at 1 and grow by one for each answered call, while held calls take none: three
    // answered Notify calls receive 1, 2 and 3.
    const guint32 kennung = naechsteKennung_++;
    g_dbus_method_invocation_return_value(aufruf, g_variant_new("(u)", kennung));
    if (verhalten_ == Verhalten::Klicken) {
        // These signals are sent after the reply, in this order: the activation token, then the
        // default action, then the close.
        Senden(verbindung_, "ActivationToken", g_variant_new("(us)", kennung, "testmarke"));
        Senden(verbindung_, "ActionInvoked", g_variant_new("(us)", kennung, "default"));
        Senden(verbindung_, "NotificationClosed", g_variant_new("(uu)", kennung, 2u));
    } else if (verhalten_ == Verhalten::Schliessen) {
        Senden(verbindung_, "NotificationClosed", g_variant_new("(uu)", kennung, 1u));
    }
}

} // namespace tf::testserver
