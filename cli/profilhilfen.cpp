#include "cli/profilhilfen.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/publish/bericht.h"
#include "core/publish/curl/zertifikatsnadeln.h"
#include "core/publish/jahreswechsel.h"

namespace tf::cli {
namespace {

std::atomic<bool> gAbbrechen{false};
volatile std::sig_atomic_t gErstesSignal = 0; // monotonic seconds of the first signal

// The first signal asks the run to stop. The same request often comes twice at once (sent to
// the process and to its process group, as timeout and service managers do); a signal two or
// more seconds later means "now" and ends the program with the signal's default action. The
// three signals block each other while the handler runs, and the time of the first is stored
// before the flag that a later one reads.
extern "C" void AbbruchSignal(int signal) {
    timespec jetzt{};
    ::clock_gettime(CLOCK_MONOTONIC, &jetzt);
    if (!gAbbrechen.load()) {
        gErstesSignal = static_cast<std::sig_atomic_t>(jetzt.tv_sec);
        gAbbrechen.store(true);
        return;
    }
    if (jetzt.tv_sec - gErstesSignal >= 2) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

// SIGINT, SIGTERM and SIGHUP end a run the same way: after the files in flight, with the
// summary. A second signal later on ends the program at once.
void AbbruchSignaleSetzen() {
    struct sigaction sa {};
    sa.sa_handler = AbbruchSignal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&sa.sa_mask, signal);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &sa, nullptr);
}

} // namespace

const std::atomic<bool>* AbbruchEinrichten() {
    AbbruchSignaleSetzen();
    return &gAbbrechen;
}

std::chrono::system_clock::time_point Jetzt() {
    const char* heute = std::getenv("TAGESFUNKE_HEUTE");
    int jahr = 0, monat = 0, tag = 0;
    if (heute && std::sscanf(heute, "%4d-%2d-%2d", &jahr, &monat, &tag) == 3 && monat >= 1 &&
        monat <= 12 && tag >= 1 && tag <= 31)
        return publish::MittagAm({jahr, monat, tag});
    return std::chrono::system_clock::now();
}

std::optional<std::vector<publish::Profil>> ProfileLaden(Kontext& k,
                                                         const publish::Profilorte& orte) {
    publish::Profilliste l = publish::ProfileLesen(orte.Profildatei);
    if (!l) {
        k.Fehler << publish::ProfildateiFehlerText(orte.Profildatei, l) << "\n";
        return std::nullopt;
    }
    return std::move(l.Profile);
}

bool EingabeIstTerminal() {
    return ::isatty(STDIN_FILENO) == 1;
}

namespace {

volatile std::sig_atomic_t gSignalAmPrompt = 0;

extern "C" void PromptSignal(int signal) {
    gSignalAmPrompt = signal;
}

// While the prompt waits, SIGINT, SIGTERM and SIGHUP interrupt the read (no SA_RESTART), so
// that the first Ctrl-C ends the prompt; the handlers before are restored afterwards.
class PromptSignale {
  public:
    PromptSignale() {
        gSignalAmPrompt = 0;
        struct sigaction sa {};
        sa.sa_handler = PromptSignal;
        sigemptyset(&sa.sa_mask);
        for (const int s : kSignale)
            sigaddset(&sa.sa_mask, s);
        for (std::size_t i = 0; i < kSignale.size(); ++i)
            ::sigaction(kSignale[i], &sa, &vorher_[i]);
    }
    ~PromptSignale() {
        for (std::size_t i = 0; i < kSignale.size(); ++i)
            ::sigaction(kSignale[i], &vorher_[i], nullptr);
    }
    PromptSignale(const PromptSignale&) = delete;
    PromptSignale& operator=(const PromptSignale&) = delete;

  private:
    static constexpr std::array<int, 3> kSignale{SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, 3> vorher_{};
};

} // namespace

std::optional<std::string> PasswortEinlesen(Kontext& k, std::string_view aufforderung) {
    const bool terminal = EingabeIstTerminal();
    termios alt{};
    bool echoAus = false;
    gSignalAmPrompt = 0;
    std::optional<PromptSignale> signale;
    if (terminal) {
        signale.emplace();
        k.Fehler << aufforderung << std::flush;
        if (::tcgetattr(STDIN_FILENO, &alt) == 0) {
            termios neu = alt;
            neu.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            echoAus = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &neu) == 0;
        }
    }
    // Byte by byte from the descriptor, so that nothing after the line is consumed. The
    // signals stay blocked but while waiting (ppoll), so that one that comes before the wait
    // is seen as well as one during it.
    sigset_t blockiert, vorher;
    sigemptyset(&blockiert);
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&blockiert, s);
    ::pthread_sigmask(SIG_BLOCK, &blockiert, &vorher);
    std::string zeile;
    bool ende = true;
    while (gSignalAmPrompt == 0) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (::ppoll(&p, 1, nullptr, &vorher) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        char c = 0;
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        ende = false;
        if (c == '\n')
            break;
        zeile += c;
        if (zeile.size() > 4096)
            break;
    }
    ::pthread_sigmask(SIG_SETMASK, &vorher, nullptr);
    if (echoAus) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &alt);
        k.Fehler << "\n";
    }
    const int signal = gSignalAmPrompt;
    signale.reset();
    if (signal != 0) {
        // Handed on to the handler of before (the run's cancel, or the default: the end).
        std::fill(zeile.begin(), zeile.end(), '\0');
        std::raise(signal);
        return std::nullopt;
    }
    if (!zeile.empty() && zeile.back() == '\r')
        zeile.pop_back();
    if (ende && zeile.empty())
        return std::nullopt;
    return zeile;
}

namespace pub = tf::publish;

bool VertrauensoptionLesen(const std::vector<std::string>& a, std::size_t& i,
                           pub::Vertrauensvorgabe& vorgabe, bool& fehler) {
    constexpr std::string_view kOption = "--trust-host";
    const std::string& arg = a[i];
    if (arg.rfind(kOption, 0) != 0)
        return false;
    std::optional<std::string> fingerabdruck;
    if (arg.size() > kOption.size()) {
        if (arg[kOption.size()] != '=')
            return false;
        fingerabdruck = arg.substr(kOption.size() + 1);
    } else if (i + 1 < a.size() && a[i + 1].rfind("SHA256:", 0) == 0) {
        fingerabdruck = a[++i];
    }
    if (vorgabe.NeueServer || vorgabe.Fingerabdruck ||
        (fingerabdruck && !pub::IstFingerabdruck(*fingerabdruck))) {
        fehler = true;
        return true;
    }
    if (fingerabdruck)
        vorgabe.Fingerabdruck = fingerabdruck;
    else
        vorgabe.NeueServer = true;
    return true;
}

Terminalrueckfragen::Terminalrueckfragen(Kontext& k)
    : k_(k), fortschrittZeigen_(::isatty(STDERR_FILENO) == 1) {}

// The reason itself (with the fingerprints) follows in the summary lines of the use case.
bool Terminalrueckfragen::NeuemServerVertrauen(const pub::Vertrauensfrage& f) {
    FortschrittBeenden();
    k_.Fehler << "Fingerabdruck (" << f.Art << "): " << f.Fingerabdruck << "\n"
              << "Vergleichen Sie ihn mit dem, den Ihr Anbieter nennt. Stimmt er, rufen Sie den "
                 "Befehl mit --trust-host="
              << f.Fingerabdruck << " noch einmal auf.\n";
    return false;
}

std::optional<std::string> Terminalrueckfragen::GeaendertenSchluesselBestaetigen(
    const pub::Vertrauensfrage& f) {
    FortschrittBeenden();
    k_.Fehler << "Nur wenn Ihr Anbieter bestätigt, dass der Server " << f.Host
              << " jetzt den Fingerabdruck " << f.Fingerabdruck
              << " hat, rufen Sie den Befehl mit --trust-host=" << f.Fingerabdruck
              << " noch einmal auf.\n";
    return std::nullopt;
}

std::optional<std::string> Terminalrueckfragen::PasswortErfragen(const pub::Profil& p) {
    if (!EingabeIstTerminal())
        return std::nullopt;
    FortschrittBeenden();
    return PasswortEinlesen(k_, "Passwort für " + p.Benutzer + "@" + p.Host + ": ");
}

void Terminalrueckfragen::Fortschritt(const pub::Fortschrittsstand& f) {
    if (!fortschrittZeigen_ || (f.Ende && !f.Geplant))
        return;
    const auto jetzt = std::chrono::steady_clock::now();
    const bool fertig = f.Ende || f.DateienFertig == f.DateienGesamt;
    if (!fertig && jetzt - zuletzt_ < std::chrono::milliseconds(100))
        return;
    zuletzt_ = jetzt;
    k_.Fehler << "\r" << f.DateienFertig << "/" << f.DateienGesamt << " Dateien, "
              << pub::Bytetext(f.BytesFertig) << " von " << pub::Bytetext(f.BytesGesamt) << "  "
              << f.Datei << "\x1b[K" << std::flush;
    gezeigt_ = true;
}

void Terminalrueckfragen::FortschrittBeenden() {
    if (gezeigt_)
        k_.Fehler << "\r\x1b[K" << std::flush;
    gezeigt_ = false;
}

void Terminalrueckfragen::Hinweis(const std::string& text) {
    FortschrittBeenden();
    k_.Fehler << text << "\n";
}

int Ausgangscode(pub::Laufausgang ausgang) {
    switch (ausgang) {
    case pub::Laufausgang::Erfolg:
        return kErfolg;
    case pub::Laufausgang::Gesperrt:
        return kGesperrt;
    case pub::Laufausgang::Abgebrochen:
        return kUnterbrochen;
    case pub::Laufausgang::Abgelehnt:
    case pub::Laufausgang::Gescheitert:
        break;
    }
    return kAbgelehnt;
}

} // namespace tf::cli
