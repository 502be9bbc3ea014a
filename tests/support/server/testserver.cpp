/*
 * Runs the shared life cycle of a test server. Hochfahren picks ports, has the derived class write
 * its configuration and starts the server, retrying with new ports when the server exits early.
 * EinmalStarten launches the child and polls until its socket shows up. Starten and Neustarten
 * reuse the port already chosen, while Stoppen, Abstuerzen, Anhalten and Fortsetzen pass straight
 * to the child process object. Serverlog gathers stdout, stderr and the derived class's log files
 * for error messages.
 */
#include "tests/support/server/testserver.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace tf::testserver {

namespace {
// Used both for a first start with fresh ports and for a restart on the same port.
constexpr int kStartversuche = 3;
const char* const kStdLog = "server.log";
} // namespace

Testserver::Testserver(const std::string& art, std::string adresse)
    : art_(art), adresse_(std::move(adresse)), ordner_(NeuerOrdner(art)) {}

Testserver::~Testserver() {
    prozess_.Beenden();
    OrdnerEntfernen(ordner_);
}

// Empty extra logs are skipped, so the message shows only files with content, each under a "---
// name ---" header.
std::string Testserver::Serverlog() const {
    std::string log = Lesen(Datei(kStdLog));
    for (const auto& datei : Logdateien()) {
        const std::string inhalt = Lesen(datei);
        if (!inhalt.empty())
            log += "\n--- " + datei.filename().string() + " ---\n" + inhalt;
    }
    return log;
}

void Testserver::PortsWaehlen() { port_ = FreierPort({adresse_}); }

void Testserver::Hochfahren() {
    // When this throws, the base's destructor removes the folder.
    for (int versuch = 1; versuch <= kStartversuche; ++versuch) {
        // A new port each round: an early exit usually means the port was taken meanwhile, so the
        // configuration must be rewritten with the new port before the next start.
        PortsWaehlen();
        KonfigurationSchreiben();
        if (EinmalStarten())
            return;
    }
    throw std::runtime_error(art_ + " startet nicht (" + std::to_string(kStartversuche) +
                             " Versuche). Befehl: " + Befehlstext(Befehl()) +
                             "\nProtokoll des Servers:\n" + Serverlog());
}

bool Testserver::EinmalStarten() {
    prozess_.Starten(Befehl(), Datei(kStdLog));
    const std::string gesucht = adresse_ + ":" + std::to_string(port_);
    bool beendet = false;
    // The predicate also ends the wait when the child has exited, so a dead server is noticed at
    // once instead of after kStartfrist; beendet tells that case apart from listening.
    const bool lauscht = Warten(
        [&] {
            if (!prozess_.Laeuft()) {
                beendet = true;
                return true;
            }
            const auto adressen = LauschendeAdressen();
            return std::find(adressen.begin(), adressen.end(), gesucht) != adressen.end();
        },
        kStartfrist);
    if (lauscht && !beendet)
        return true;
    if (beendet)
        return false;
    // The server neither listened nor exited within the limit: the child is stopped first so that
    // no process outlives the exception.
    prozess_.Beenden();
    throw std::runtime_error(art_ + " lauscht nach " + std::to_string(kStartfrist.count()) +
                             " ms nicht auf " + gesucht + ". Protokoll des Servers:\n" +
                             Serverlog());
}

bool Testserver::Laeuft() { return prozess_.Laeuft(); }

void Testserver::Stoppen() { beendet_ = prozess_.Beenden(); }

void Testserver::Abstuerzen() { beendet_ = prozess_.Toeten(); }

void Testserver::Starten() {
    if (prozess_.Laeuft())
        return;
    // The port was ours a moment ago; give a socket of the old server time to go.
    bool gestartet = false;
    // Unlike Hochfahren, no new port is picked: the port stays as Port() reports it, and the pause
    // between tries lets the old socket go.
    for (int versuch = 1; versuch <= kStartversuche && !gestartet; ++versuch) {
        gestartet = EinmalStarten();
        if (!gestartet)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (!gestartet)
        throw std::runtime_error(art_ + " startet auf Port " + std::to_string(port_) +
                                 " nicht wieder. Protokoll des Servers:\n" + Serverlog());
}

void Testserver::Neustarten() {
    Stoppen();
    // Rewritten with the unchanged port, so a derived class can change its settings between the
    // stop and the start.
    KonfigurationSchreiben();
    Starten();
}

void Testserver::Anhalten() { prozess_.Anhalten(); }

void Testserver::Fortsetzen() { prozess_.Fortsetzen(); }

std::vector<std::string> Testserver::LauschendeAdressen() const {
    return tf::testserver::LauschendeAdressen(prozess_.Prozesse());
}

} // namespace tf::testserver
