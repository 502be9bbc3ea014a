/*
 * Runs gnome-keyring's secrets component on the process's private bus and points the test process
 * at it. The constructor makes the folders, starts the daemon with its own HOME and XDG folders,
 * waits until it owns the Secret Service name, then changes the environment and drops libsecret's
 * cached connection. Any failure on the way undoes everything through Aufraeumen before
 * rethrowing. UmgebungSetzen records each old value in vorher_, which Aufraeumen replays backwards
 * when the object ends.
 */
#include "tests/support/server/schluesselbund.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <stdexcept>

#include "tests/support/server/sitzungsbus.h"

namespace tf::testserver {

namespace {

const char* const kSecretService = "org.freedesktop.secrets";

// libsecret keeps the Secret Service it found; the next use looks it up anew. What it let go
// of is freed by the default main context, which no loop runs in a test.
void DienstVergessen() {
    secret_service_disconnect();
    // Non-blocking iterations dispatch pending work until none is left, capped at 1000 so a source
    // that is always ready cannot loop forever.
    for (int i = 0; i < 1000 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

} // namespace

std::string Schluesselbund::Busadresse() { return PrivaterSitzungsbus().Adresse; }

Schluesselbund::Schluesselbund() : ordner_(NeuerOrdner("schluesselbund")) {
    try {
        const PrivaterBus& privat = PrivaterSitzungsbus();
        fs::create_directory(Heimordner());
        fs::create_directory(ordner_ / "laufzeit");
        fs::permissions(ordner_ / "laufzeit", fs::perms::owner_all);
        // The random text goes to the daemon's stdin, where --unlock reads the password for the
        // new login keyring.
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
        // The wait also ends when the daemon exits; the second check then tells a crash from
        // success, so a daemon that dies after 2 s fails at once instead of after 10 s.
        if (!Warten([&] { return !dienst_.Laeuft() || NameBelegt(privat.Adresse, kSecretService); },
                    std::chrono::seconds(10)) ||
            !dienst_.Laeuft())
            throw std::runtime_error("gnome-keyring-daemon meldet sich nicht am Bus an:\n" +
                                     Serverlog());
        UmgebungSetzen("DBUS_SESSION_BUS_ADDRESS", privat.Adresse);
        UmgebungSetzen("XDG_RUNTIME_DIR", privat.Laufzeit.string());
        // Done after the environment changes, so the next libsecret use looks up the service at
        // the new bus address.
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
    // Newest first: if a name was set twice, its first record, holding the value from before the
    // object, is applied last and wins.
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
    log += "\n--- dbus-daemon ---\n" + Buslog();
    return log;
}

void Schluesselbund::DienstBeenden() {
    DienstVergessen();
    dienst_.Beenden();
    const std::string adresse = PrivaterSitzungsbus().Adresse;
    // Waits at most 5 s for the name to be released and returns either way.
    Warten([&] { return !NameBelegt(adresse, kSecretService); }, std::chrono::seconds(5));
}

bool Schluesselbund::DienstLaeuft() { return dienst_.Laeuft(); }

} // namespace tf::testserver
