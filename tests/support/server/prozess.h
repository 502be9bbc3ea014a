#pragma once
// Processes for the test servers: running a tool to its end, running a server in the
// background as a tree of processes (freeze, stop, nothing left behind), free loopback ports
// and the listening sockets of a process tree. No test framework: failures throw
// std::runtime_error with a German text, which GoogleTest and QtTest both report.
#include <sys/types.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tf::testserver {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What a program is started with. Argumente[0] is the program: an absolute path or a name
// looked up in PATH.
struct Aufruf {
    Aufruf(std::vector<std::string> argumente, std::string eingabe = {},
           std::vector<std::pair<std::string, std::string>> umgebung = {})
        : Argumente(std::move(argumente)), Eingabe(std::move(eingabe)),
          Umgebung(std::move(umgebung)) {}
    std::vector<std::string> Argumente;
    std::string Eingabe;                                     // written to stdin, then closed
    std::vector<std::pair<std::string, std::string>> Umgebung; // set in the child only
};

struct Ergebnis {
    int Code = -1;       // exit code; -1 when it did not exit normally
    std::string Ausgabe; // stdout and stderr together
};

// The absolute path of a program: PATH first, then the sbin folders (where the servers live,
// and which a normal user's PATH often lacks). Throws when it is not installed.
std::string Programmpfad(const std::string& name);

// The command line of a call, for messages.
std::string Befehlstext(const Aufruf& aufruf);

// Runs a tool to its end (bounded by `frist`; killed after it) and returns its exit code and
// output.
Ergebnis Ausfuehren(const Aufruf& aufruf, std::chrono::milliseconds frist = 30s);
// As Ausfuehren, but throws with the tool's output unless it exits with 0.
std::string Pflicht(const Aufruf& aufruf, std::chrono::milliseconds frist = 30s);

// A program running in the background with stdout and stderr appended to a log file, in a
// process group of its own. It dies with the process that started it (also when that one
// crashes), and so do the processes it forked: a small watcher process kills the group then.
class Kindprozess {
  public:
    Kindprozess() = default;
    ~Kindprozess(); // Beenden()
    Kindprozess(const Kindprozess&) = delete;
    Kindprozess& operator=(const Kindprozess&) = delete;

    void Starten(const Aufruf& aufruf, const fs::path& protokoll);
    pid_t Pid() const { return pid_; }
    // False once the started process has exited (it is reaped then).
    bool Laeuft();
    // The started process and all its descendants now, parents before children.
    std::vector<pid_t> Prozesse() const;
    // Freezes every process of the tree (SIGSTOP), so that connections stall.
    void Anhalten();
    void Fortsetzen();
    bool Angehalten() const { return angehalten_; }
    // SIGTERM to every process of the tree, a bounded wait, then SIGKILL; reaps the started
    // process. Returns the processes that were signalled.
    std::vector<pid_t> Beenden(std::chrono::milliseconds frist = 5s) { return Beenden(frist, SIGTERM); }
    // SIGKILL to every process of the tree at once, so that none finishes what it is doing;
    // reaps the started process. Returns the processes that were killed.
    std::vector<pid_t> Toeten() { return Beenden(5s, SIGKILL); }

  private:
    std::vector<pid_t> Beenden(std::chrono::milliseconds frist, int erstesSignal);
    std::vector<pid_t> BaumBeenden(std::chrono::milliseconds frist, int erstesSignal);

    pid_t pid_ = -1;
    pid_t waechter_ = -1;
    int status_ = 0;
    bool angehalten_ = false;
};

// Whether a process exists and is not a zombie.
bool ProzessLebt(pid_t pid);

// A port that is free at each of the addresses now (the kernel's choice for port 0 at the
// first).
std::uint16_t FreierPort(const std::vector<std::string>& adressen = {"127.0.0.1"});
// The first of `anzahl` consecutive ports that are free at each of the addresses now.
std::uint16_t FreiePortreihe(int anzahl, const std::vector<std::string>& adressen = {"127.0.0.1"});

// The TCP sockets in LISTEN state held by these processes, as "address:port" (IPv6 in
// brackets), sorted.
std::vector<std::string> LauschendeAdressen(const std::vector<pid_t>& prozesse);

// Waits until `bedingung()` holds, checking every few milliseconds; false after `frist`.
template <class Bedingung> bool Warten(Bedingung bedingung, std::chrono::milliseconds frist);
// One step of such a wait (a few milliseconds).
void KurzSchlafen();

// A fresh folder below the temporary directory ($TMPDIR or /tmp), "tf-<art>-XXXXXX".
fs::path NeuerOrdner(const std::string& art);
// Removes a folder tree, also folders that were made read-only.
void OrdnerEntfernen(const fs::path& ordner);

// The text of a file; empty when it cannot be read.
std::string Lesen(const fs::path& datei);
// Writes a file with the given mode (throws when it cannot).
void Schreiben(const fs::path& datei, const std::string& text, fs::perms rechte);

// Random letters and digits (for passwords and names of a single run).
std::string Zufallstext(std::size_t laenge);

// Whether the tests run as root, and the account a server then hands its files to: the
// unprivileged "nobody" as root, else the user running the tests.
bool AlsRoot();
struct Konto {
    uid_t Uid = 0;
    gid_t Gid = 0;
    std::string Name;
    std::string Gruppe;
};
Konto Dienstkonto();
// The user running the tests.
std::string Benutzername();
// Hands a folder tree to an account (only as root; otherwise it is the user's already).
void Uebergeben(const fs::path& pfad, const Konto& konto);

template <class Bedingung> bool Warten(Bedingung bedingung, std::chrono::milliseconds frist) {
    const auto ende = std::chrono::steady_clock::now() + frist;
    for (;;) {
        if (bedingung())
            return true;
        if (std::chrono::steady_clock::now() >= ende)
            return false;
        KurzSchlafen();
    }
}

} // namespace tf::testserver
