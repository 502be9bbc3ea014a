#pragma once
// The private D-Bus session bus of a test process: dbus-daemon with a configuration below a
// temporary folder, no service activation, started with the first use.
//
// The bus is one per process and kept until the process ends: GLib keeps a process's
// connection to the session bus for good (libsecret holds on to it), and ends the process when
// that bus goes away. So the services on it (a Secret Service, a notification service) may
// come and go, and the bus dies with the process.
#include <string>

#include "tests/support/server/prozess.h"

namespace tf::testserver {

struct PrivaterBus {
    fs::path Ordner;
    fs::path Laufzeit;   // XDG_RUNTIME_DIR for the bus's users; holds the socket "bus"
    std::string Adresse; // "unix:path=..."
    Kindprozess Prozess;
};

// Starts the bus on first use; throws when it cannot, or when it has died since.
const PrivaterBus& PrivaterSitzungsbus();
// The bus's log; empty before the first use.
std::string Buslog();
// Whether a name on the bus has an owner.
bool NameBelegt(const std::string& adresse, const std::string& name);

} // namespace tf::testserver
