#include "tests/support/server/schluesselbund.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace tf::testserver {

namespace {

const char* const kSecretService = "org.freedesktop.secrets";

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

// The process's private session bus. Never stopped from here: it dies with the process (see
// the header); its folder goes at exit.
struct PrivaterBus {
    fs::path Ordner;
    fs::path Laufzeit; // XDG_RUNTIME_DIR, holds the socket
    std::string Adresse;
    Kindprozess Prozess;
};

PrivaterBus* bus = nullptr;

void BusordnerEntfernen() {
    if (bus)
        OrdnerEntfernen(bus->Ordner);
}

PrivaterBus& Bus() {
    if (bus) {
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
        neu->Prozess.Starten({{"dbus-daemon", "--config-file=" + (neu->Ordner / "bus.conf").string(),
                               "--nofork", "--print-address=1"}},
                             neu->Ordner / "bus.log");
        neu->Adresse = "unix:path=" + socket.string();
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
    std::atexit(BusordnerEntfernen);
    return *bus;
}

// Whether a name on the bus has an owner.
bool NameBelegt(const std::string& adresse, const std::string& name) {
    const auto e = Ausfuehren({{"dbus-send", "--bus=" + adresse, "--print-reply",
                                "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus.NameHasOwner", "string:" + name}},
                              std::chrono::seconds(5));
    return e.Code == 0 && e.Ausgabe.find("boolean true") != std::string::npos;
}

// libsecret keeps the Secret Service it found; the next use looks it up anew. What it let go
// of is freed by the default main context, which no loop runs in a test.
void DienstVergessen() {
    secret_service_disconnect();
    for (int i = 0; i < 1000 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

} // namespace

std::string Schluesselbund::Busadresse() { return Bus().Adresse; }

Schluesselbund::Schluesselbund() : ordner_(NeuerOrdner("schluesselbund")) {
    try {
        const PrivaterBus& privat = Bus();
        fs::create_directory(Heimordner());
        fs::create_directory(ordner_ / "laufzeit");
        fs::permissions(ordner_ / "laufzeit", fs::perms::owner_all);
        dienst_.Starten({{"gnome-keyring-daemon", "--foreground", "--components=secrets",
                          "--unlock"},
                         Zufallstext(16),
                         {{"DBUS_SESSION_BUS_ADDRESS", privat.Adresse},
                          {"XDG_RUNTIME_DIR", (ordner_ / "laufzeit").string()},
                          {"HOME", Heimordner().string()},
                          {"XDG_DATA_HOME", (Heimordner() / ".local/share").string()},
                          {"XDG_CONFIG_HOME", (Heimordner() / ".config").string()},
                          {"XDG_CACHE_HOME", (Heimordner() / ".cache").string()}}},
                        ordner_ / "keyring.log");
        if (!Warten([&] { return !dienst_.Laeuft() || NameBelegt(privat.Adresse, kSecretService); },
                    std::chrono::seconds(10)) ||
            !dienst_.Laeuft())
            throw std::runtime_error("gnome-keyring-daemon meldet sich nicht am Bus an:\n" +
                                     Serverlog());
        UmgebungSetzen("DBUS_SESSION_BUS_ADDRESS", privat.Adresse);
        UmgebungSetzen("XDG_RUNTIME_DIR", privat.Laufzeit.string());
        DienstVergessen();
    } catch (...) {
        Aufraeumen();
        throw;
    }
}

Schluesselbund::~Schluesselbund() { Aufraeumen(); }

void Schluesselbund::Aufraeumen() {
    DienstVergessen();
    dienst_.Beenden();
    for (auto it = vorher_.rbegin(); it != vorher_.rend(); ++it) {
        if (it->second)
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
    vorher_.clear();
    OrdnerEntfernen(ordner_);
}

void Schluesselbund::UmgebungSetzen(const std::string& name, const std::string& wert) {
    const char* alt = std::getenv(name.c_str());
    vorher_.emplace_back(name, alt ? std::optional<std::string>(alt) : std::nullopt);
    ::setenv(name.c_str(), wert.c_str(), 1);
}

std::string Schluesselbund::Serverlog() const {
    std::string log = "--- gnome-keyring ---\n" + Lesen(ordner_ / "keyring.log");
    if (bus)
        log += "\n--- dbus-daemon ---\n" + Lesen(bus->Ordner / "bus.log");
    return log;
}

void Schluesselbund::DienstBeenden() {
    DienstVergessen();
    dienst_.Beenden();
    if (bus)
        Warten([&] { return !NameBelegt(bus->Adresse, kSecretService); }, std::chrono::seconds(5));
}

bool Schluesselbund::DienstLaeuft() { return dienst_.Laeuft(); }

} // namespace tf::testserver
