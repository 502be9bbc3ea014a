#pragma once
// What the commands publish and profile share: the profile file, reading a password, the
// --trust-host option, and the terminal's side of the publishing use case.
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "cli/befehle.h"
#include "core/publish/profil.h"
#include "core/publish/veroeffentlichung.h"

namespace tf::cli {

// The profiles of the user; a broken file is reported on the error stream (nullopt).
std::optional<std::vector<publish::Profil>> ProfileLaden(Kontext& k,
                                                         const publish::Profilorte& orte);

// Reads one line from standard input as a password; on a terminal the prompt goes to the
// error stream and the typing is not echoed. nullopt at the end of the input.
std::optional<std::string> PasswortEinlesen(Kontext& k, std::string_view aufforderung);

// True when standard input is a terminal.
bool EingabeIstTerminal();

// Reads "--trust-host", "--trust-host=SHA256:..." or "--trust-host SHA256:..." at a[i]
// (advancing i past a separate fingerprint). False when a[i] is no such option; `fehler` is
// set when it is one with a malformed fingerprint.
bool VertrauensoptionLesen(const std::vector<std::string>& a, std::size_t& i,
                           publish::Vertrauensvorgabe& vorgabe, bool& fehler);

// The terminal's side of the use case: no questions are asked but the password on a terminal;
// a server not trusted is explained with what to call next; progress on a terminal as one
// line rewritten at most ten times a second; notes as lines on the error stream.
class Terminalrueckfragen : public publish::Rueckfragen {
  public:
    explicit Terminalrueckfragen(Kontext& k);
    bool NeuemServerVertrauen(const publish::Vertrauensfrage& frage) override;
    std::optional<std::string> GeaendertenSchluesselBestaetigen(
        const publish::Vertrauensfrage& frage) override;
    std::optional<std::string> PasswortErfragen(const publish::Profil& p) override;
    void Fortschritt(const publish::Fortschrittsstand& f) override;
    void Hinweis(const std::string& text) override;
    // Clears the progress line (before the summary).
    void FortschrittBeenden();

  private:
    Kontext& k_;
    bool fortschrittZeigen_ = false;
    bool gezeigt_ = false;
    std::chrono::steady_clock::time_point zuletzt_{};
};

// SIGINT, SIGTERM and SIGHUP end a run the same way: after the files in flight, with the
// summary; a second signal two or more seconds later ends the program at once. The flag the
// run watches.
const std::atomic<bool>* AbbruchEinrichten();

// Today for the turn of the year: the date of TAGESFUNKE_HEUTE ("JJJJ-MM-TT", at noon) when it
// is set, else the clock's.
std::chrono::system_clock::time_point Jetzt();

// The exit code of a finished use case.
int Ausgangscode(publish::Laufausgang ausgang);

} // namespace tf::cli
