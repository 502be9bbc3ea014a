#include "cli/profilhilfen.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "core/publish/bericht.h"
#include "core/publish/curl/zertifikatsnadeln.h"

namespace tf::cli {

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

std::optional<std::string> PasswortEinlesen(Kontext& k, std::string_view aufforderung) {
    const bool terminal = EingabeIstTerminal();
    termios alt{};
    bool echoAus = false;
    if (terminal) {
        k.Fehler << aufforderung << std::flush;
        if (::tcgetattr(STDIN_FILENO, &alt) == 0) {
            termios neu = alt;
            neu.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            echoAus = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &neu) == 0;
        }
    }
    // Byte by byte from the descriptor, so that nothing after the line is consumed.
    std::string zeile;
    bool ende = true;
    for (;;) {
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
    if (echoAus) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &alt);
        k.Fehler << "\n";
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
