#pragma once
// What every test server shares: its own folder below the temporary directory, a free port
// on a loopback address, the real server started in the foreground as a child process and
// awaited until it listens (bounded; the start is repeated with a new port when another
// process took the port meanwhile), freezing it for stall tests, stopping it without leaving
// a process behind, and removing its folder.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/server/prozess.h"

namespace tf::testserver {

class Testserver {
  public:
    virtual ~Testserver(); // stops the server and removes its folder
    Testserver(const Testserver&) = delete;
    Testserver& operator=(const Testserver&) = delete;

    // The server's temporary folder (configuration, keys, log, served files).
    const fs::path& Ordner() const { return ordner_; }
    // The address the server listens on and its port.
    const std::string& Adresse() const { return adresse_; }
    std::uint16_t Port() const { return port_; }
    // What the server wrote to stdout and stderr (and its own log files).
    std::string Serverlog() const;

    bool Laeuft();
    // Stops the server (SIGTERM, bounded wait, SIGKILL); its folder and port stay, so that
    // Starten() brings it back as it was ("server stopped in the middle of a run").
    void Stoppen();
    // Kills every process of the server at once (SIGKILL), open sessions too, so that none
    // finishes a transfer it has begun ("server died in the middle of a run"); Starten() brings
    // it back.
    void Abstuerzen();
    // Starts it again on the same port after Stoppen().
    void Starten();
    // Stoppen() and Starten() with the configuration written anew.
    void Neustarten();
    // Freezes every process of the server (SIGSTOP): connections stay open and nothing moves
    // ("stalled server"). Fortsetzen() or the destructor ends it.
    void Anhalten();
    void Fortsetzen();
    // The server's processes now, and the sockets they listen on ("127.0.0.1:PORT").
    std::vector<pid_t> Prozesse() const { return prozess_.Prozesse(); }
    std::vector<std::string> LauschendeAdressen() const;
    // The processes the last Stoppen() ended (to check that none is left).
    const std::vector<pid_t>& BeendeteProzesse() const { return beendet_; }

  protected:
    // `art` names the folder ("sshd", "apache2", ...); `adresse` is the loopback address to
    // listen on.
    explicit Testserver(const std::string& art, std::string adresse = "127.0.0.1");

    // Called by the derived constructor at its end: picks the ports, writes the
    // configuration and starts; throws with the server's log when it does not come up.
    void Hochfahren();

    // Picks the server's ports (called again when a start lost its port); the default takes
    // one free port.
    virtual void PortsWaehlen();
    virtual void KonfigurationSchreiben() = 0;
    virtual Aufruf Befehl() const = 0;
    // Log files of the server's own besides stdout and stderr (for error messages).
    virtual std::vector<fs::path> Logdateien() const { return {}; }

    void PortSetzen(std::uint16_t port) { port_ = port; }
    fs::path Datei(const std::string& name) const { return ordner_ / name; }

  private:
    // One start: true when the server listens within the time limit, false when it exited
    // before (e.g. its port was taken); throws when it neither listens nor exits.
    bool EinmalStarten();

    std::string art_;
    std::string adresse_;
    fs::path ordner_;
    std::uint16_t port_ = 0;
    Kindprozess prozess_;
    std::vector<pid_t> beendet_;
};

// How long a server may take to listen after its start.
inline constexpr std::chrono::milliseconds kStartfrist{10000};

} // namespace tf::testserver
