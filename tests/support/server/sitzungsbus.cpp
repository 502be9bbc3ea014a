/*
 * Starts at most one dbus-daemon per process, on first use of PrivaterSitzungsbus, and hands the
 * same bus to every later caller after checking that it still runs. The daemon listens on a socket
 * in an owner-only runtime folder, with a policy that lets any client own any name; its folder is
 * removed at exit. NameBelegt asks the bus through dbus-send whether a name has an owner.
 */
#include "tests/support/server/sitzungsbus.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace tf::testserver {

namespace {

std::string Buskonfiguration(const fs::path& socket) {
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=)" +
           socket.string() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

PrivaterBus* bus = nullptr;

void BusordnerEntfernen() {
    if (bus)
        OrdnerEntfernen(bus->Ordner);
}

} // namespace

// Never stopped from here: it dies with the process (see the header); its folder goes at exit.
const PrivaterBus& PrivaterSitzungsbus() {
    if (bus) {
        // A bus that has died is reported with its log, never restarted.
        if (!bus->Prozess.Laeuft())
            throw std::runtime_error("Der private D-Bus dieses Prozesses ist beendet:\n" +
                                     Lesen(bus->Ordner / "bus.log"));
        return *bus;
    }
    auto neu = std::make_unique<PrivaterBus>();
    neu->Ordner = NeuerOrdner("dbus");
    try {
        neu->Laufzeit = neu->Ordner / "laufzeit";
        fs::create_directory(neu->Laufzeit);
        fs::permissions(neu->Laufzeit, fs::perms::owner_all);
        const fs::path socket = neu->Laufzeit / "bus";
        Schreiben(neu->Ordner / "bus.conf", Buskonfiguration(socket),
                  fs::perms::owner_read | fs::perms::owner_write);
        neu->Prozess.Starten(
            {{"dbus-daemon", "--config-file=" + (neu->Ordner / "bus.conf").string(), "--nofork",
              "--print-address=1"}},
            neu->Ordner / "bus.log");
        neu->Adresse = "unix:path=" + socket.string();
        // The socket file appearing marks the daemon as listening; a daemon that exits first ends
        // the wait and then fails the second check.
        if (!Warten([&] { return !neu->Prozess.Laeuft() || fs::exists(socket); },
                    std::chrono::seconds(10)) ||
            !neu->Prozess.Laeuft())
            throw std::runtime_error("dbus-daemon startet nicht:\n" +
                                     Lesen(neu->Ordner / "bus.log"));
    } catch (...) {
        neu->Prozess.Beenden();
        OrdnerEntfernen(neu->Ordner);
        throw;
    }
    // Deliberately kept to the end of the process; the bus process itself dies with it.
    bus = neu.release();
    // Registered only once, because this branch runs only while bus is still null.
    std::atexit(BusordnerEntfernen);
    return *bus;
}

std::string Buslog() {
    return bus ? Lesen(bus->Ordner / "bus.log") : std::string();
}

bool NameBelegt(const std::string& adresse, const std::string& name) {
    const auto e = Ausfuehren(
        {{"dbus-send", "--bus=" + adresse, "--print-reply", "--dest=org.freedesktop.DBus",
          "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name}},
        std::chrono::seconds(5));
    // A failed or timed-out dbus-send counts as not owned, as does any reply without "boolean
    // true".
    return e.Code == 0 && e.Ausgabe.find("boolean true") != std::string::npos;
}

} // namespace tf::testserver
