#include "cli/profilhilfen.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace tf::cli {

std::optional<std::vector<publish::Profil>> ProfileLaden(Kontext& k,
                                                         const publish::Profilorte& orte) {
    publish::Profilliste l = publish::ProfileLesen(orte.Profildatei);
    if (!l) {
        k.Fehler << "Die Profildatei ist fehlerhaft: " << orte.Profildatei.string() << "\n"
                 << l.Beschreibung << "\n";
        return std::nullopt;
    }
    return std::move(l.Profile);
}

std::string UnbekanntesProfil(std::string_view name, const std::vector<publish::Profil>& profile) {
    std::string s = "Es gibt kein Profil „";
    s += name;
    s += "“.";
    if (profile.empty()) {
        s += " Es ist noch keines angelegt (tagesfunke profile add).";
        return s;
    }
    s += " Vorhanden: ";
    for (std::size_t i = 0; i < profile.size(); ++i) {
        if (i > 0)
            s += ", ";
        s += profile[i].Name;
    }
    s += '.';
    return s;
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

} // namespace tf::cli
