#include "tests/support/server/schluesselbund.h"

#include <libsecret/secret.h>

#include <cstdlib>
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

// Whether a name on the bus has an owner.
bool NameBelegt(const std::string& bus, const std::string& name) {
    const auto e = Ausfuehren({{"dbus-send", "--bus=" + bus, "--print-reply",
                                "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus.NameHasOwner", "string:" + name}},
                              std::chrono::seconds(5));
    return e.Code == 0 && e.Ausgabe.find("boolean true") != std::string::npos;
}

} // namespace

Schluesselbund::Schluesselbund() : ordner_(NeuerOrdner("schluesselbund")) {
    try {
        const fs::path laufzeit = ordner_ / "laufzeit";
        fs::create_directory(laufzeit);
        fs::permissions(laufzeit, fs::perms::owner_all);
        fs::create_directory(Heimordner());
        const fs::path socket = laufzeit / "bus";
        Schreiben(ordner_ / "bus.conf", Buskonfiguration(socket),
                  fs::perms::owner_read | fs::perms::owner_write);

        bus_.Starten({{"dbus-daemon", "--config-file=" + (ordner_ / "bus.conf").string(),
                       "--nofork", "--print-address=1"}},
                     ordner_ / "bus.log");
        busadresse_ = "unix:path=" + socket.string();
        if (!Warten([&] { return !bus_.Laeuft() || fs::exists(socket); }, std::chrono::seconds(10)) ||
            !bus_.Laeuft())
            throw std::runtime_error("dbus-daemon startet nicht:\n" + Serverlog());

        dienst_.Starten({{"gnome-keyring-daemon", "--foreground", "--components=secrets",
                          "--unlock"},
                         Zufallstext(16),
                         {{"DBUS_SESSION_BUS_ADDRESS", busadresse_},
                          {"XDG_RUNTIME_DIR", laufzeit.string()},
                          {"HOME", Heimordner().string()},
                          {"XDG_DATA_HOME", (Heimordner() / ".local/share").string()},
                          {"XDG_CONFIG_HOME", (Heimordner() / ".config").string()},
                          {"XDG_CACHE_HOME", (Heimordner() / ".cache").string()}}},
                        ordner_ / "keyring.log");
        if (!Warten([&] { return !dienst_.Laeuft() || NameBelegt(busadresse_, kSecretService); },
                    std::chrono::seconds(10)) ||
            !dienst_.Laeuft())
            throw std::runtime_error("gnome-keyring-daemon meldet sich nicht am Bus an:\n" +
                                     Serverlog());

        // libsecret keeps its connection to a Secret Service; the next use connects anew.
        secret_service_disconnect();
        UmgebungSetzen("DBUS_SESSION_BUS_ADDRESS", busadresse_);
        UmgebungSetzen("XDG_RUNTIME_DIR", laufzeit.string());
    } catch (...) {
        Aufraeumen();
        throw;
    }
}

Schluesselbund::~Schluesselbund() { Aufraeumen(); }

void Schluesselbund::Aufraeumen() {
    secret_service_disconnect();
    dienst_.Beenden();
    bus_.Beenden();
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
    return "--- dbus-daemon ---\n" + Lesen(ordner_ / "bus.log") + "\n--- gnome-keyring ---\n" +
           Lesen(ordner_ / "keyring.log");
}

void Schluesselbund::DienstBeenden() {
    secret_service_disconnect();
    dienst_.Beenden();
    Warten([&] { return !NameBelegt(busadresse_, kSecretService); }, std::chrono::seconds(5));
}

bool Schluesselbund::DienstLaeuft() { return dienst_.Laeuft(); }

std::vector<pid_t> Schluesselbund::Prozesse() const {
    auto alle = bus_.Prozesse();
    const auto dienst = dienst_.Prozesse();
    alle.insert(alle.end(), dienst.begin(), dienst.end());
    return alle;
}

} // namespace tf::testserver
