#pragma once
// A private Secret Service for tests: gnome-keyring's secrets component with a fresh login
// keyring (unlocked with a random password) on the process's private session bus
// (sitzungsbus.h).
//
// While the object lives, DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR of the test process
// point to the private bus (so libsecret in the process and in every program the test starts
// talks to this keyring, never the user's); the destructor stops the keyring and restores
// them. The keyring's own HOME and data folders are set for the keyring process only; the test
// process keeps its HOME.
//
// Objects may follow each other in one process, each with an empty keyring; the bus stays.
//
// Create it on the main thread before the test starts other threads (it changes the
// environment) and before anything in the process uses libsecret, e.g. in a QtTest
// initTestCase() or a GoogleTest fixture.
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
    static std::string Busadresse();
    const fs::path& Ordner() const { return ordner_; }
    // Where the keyring keeps its files (the keyring's HOME).
    fs::path Heimordner() const { return ordner_ / "heim"; }
    std::string Serverlog() const;

    // Ends the keyring and leaves the bus running: the Secret Service is then missing
    // ("no keyring available").
    void DienstBeenden();
    bool DienstLaeuft();
    // The keyring's processes (to check that none is left).
    std::vector<pid_t> Prozesse() const { return dienst_.Prozesse(); }

  private:
    void UmgebungSetzen(const std::string& name, const std::string& wert);
    void Aufraeumen();

    fs::path ordner_;
    Kindprozess dienst_;
    std::vector<std::pair<std::string, std::optional<std::string>>> vorher_;
};

} // namespace tf::testserver
