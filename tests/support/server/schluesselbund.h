#pragma once
// A private Secret Service for tests: a D-Bus session bus of its own (dbus-daemon with a
// configuration below the temporary folder, no service activation) and gnome-keyring's
// secrets component on it, its login keyring created and unlocked with a random password.
//
// While the object lives, DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR of the test process
// point to it (so libsecret in the process and in every program the test starts talks to this
// keyring, never the user's); the destructor restores them. The keyring's own HOME and data
// folders are set for the keyring process only, the test process keeps its HOME.
//
// Create it before the test starts threads (it changes the environment), e.g. in a QtTest
// initTestCase() or a GoogleTest fixture. Objects may follow each other in one process.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/server/prozess.h"

namespace tf::testserver {

class Schluesselbund {
  public:
    Schluesselbund();
    ~Schluesselbund();
    Schluesselbund(const Schluesselbund&) = delete;
    Schluesselbund& operator=(const Schluesselbund&) = delete;

    // "unix:path=..." of the private bus.
    const std::string& Busadresse() const { return busadresse_; }
    const fs::path& Ordner() const { return ordner_; }
    // Where the keyring keeps its files (the keyring's HOME).
    fs::path Heimordner() const { return ordner_ / "heim"; }
    std::string Serverlog() const;

    // Ends the keyring and leaves the bus running: the Secret Service is then missing
    // ("no keyring available").
    void DienstBeenden();
    bool DienstLaeuft();
    // The processes of bus and keyring (to check that none is left).
    std::vector<pid_t> Prozesse() const;

  private:
    void UmgebungSetzen(const std::string& name, const std::string& wert);
    void Aufraeumen();

    fs::path ordner_;
    std::string busadresse_;
    Kindprozess bus_;
    Kindprozess dienst_;
    std::vector<std::pair<std::string, std::optional<std::string>>> vorher_;
};

} // namespace tf::testserver
