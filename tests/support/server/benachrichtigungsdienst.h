#pragma once
// A stand-in for the desktop's notification service on the process's private session bus (see
// sitzungsbus.h): it owns org.freedesktop.Notifications while the object lives, records every
// notification it is sent, and answers as told: it shows the notification (and leaves it), is
// clicked at once, closes it at once, or never answers.
//
// It runs on a thread of its own with a connection of its own, so that a sender in the test
// process waits for it exactly as for a real service.
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gio/gio.h>

#include "tests/support/server/prozess.h"

namespace tf::testserver {

class Benachrichtigungsdienst {
  public:
    enum class Verhalten {
        Zeigen,     // answers with an id; nothing more
        Klicken,    // answers, then the user clicks the default action (ActionInvoked)
        Schliessen, // answers, then the notification closes unclicked (NotificationClosed)
        Schweigen,  // never answers the call
    };
    // A Notify call as the service received it.
    struct Mitteilung {
        std::string Anwendung;
        std::string Symbol;
        std::string Titel;
        std::string Text;
        std::vector<std::string> Aktionen; // key, label, key, label, ...
        std::string DesktopEintrag;        // hint "desktop-entry"
        std::int32_t Anzeigedauer = 0;
    };

    explicit Benachrichtigungsdienst(Verhalten verhalten);
    ~Benachrichtigungsdienst();
    Benachrichtigungsdienst(const Benachrichtigungsdienst&) = delete;
    Benachrichtigungsdienst& operator=(const Benachrichtigungsdienst&) = delete;

    // "unix:path=..." of the private bus.
    static std::string Busadresse();
    // The calls so far.
    std::vector<Mitteilung> Mitteilungen() const;

  private:
    static void Aufgerufen(GDBusConnection* verbindung, const gchar* absender, const gchar* pfad,
                           const gchar* schnittstelle, const gchar* methode, GVariant* werte,
                           GDBusMethodInvocation* aufruf, gpointer selbst);
    void Notify(GVariant* werte, GDBusMethodInvocation* aufruf);

    Verhalten verhalten_;
    GMainContext* kontext_ = nullptr;
    GMainLoop* schleife_ = nullptr;
    GDBusConnection* verbindung_ = nullptr;
    guint objekt_ = 0;
    std::thread faden_;
    mutable std::mutex sperre_;
    std::vector<Mitteilung> mitteilungen_;
    std::vector<GDBusMethodInvocation*> offen_; // unanswered calls (Schweigen)
    std::uint32_t naechsteKennung_ = 1;
};

} // namespace tf::testserver
