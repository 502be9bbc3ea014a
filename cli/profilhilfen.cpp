#include "cli/profilhilfen.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "core/publish/geheimnis.h"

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

namespace pub = tf::publish;

std::optional<std::string> PasswortBeschaffen(Kontext& k, const pub::Profil& p,
                                              const pub::Profilorte& orte, bool& abbruch) {
    abbruch = false;
    pub::Passwortfund f = pub::PasswortSuchen(p, orte.Netrc);
    if (f.Passwort)
        return std::move(f.Passwort);
    // SFTP can log in with a key (the profile's, the agent's or a default one).
    if (p.Art == pub::Protokoll::Sftp)
        return std::nullopt;
    if (!f.NetrcMeldung.empty())
        k.Fehler << "~/.netrc wird nicht verwendet, sie ist fehlerhaft: " << f.NetrcMeldung
                 << "\n";
    if (EingabeIstTerminal()) {
        auto pw = PasswortEinlesen(k, "Passwort für " + p.Benutzer + "@" + p.Host + ": ");
        if (pw && !pw->empty())
            return pw;
    }
    k.Fehler << "Für das Profil „" << p.Name << "“ ist kein Passwort gespeichert"
             << (f.SchluesselbundErreichbar ? "" : ", und es ist kein Schlüsselbund erreichbar")
             << ".\nSpeichern Sie es mit „tagesfunke profile password " << p.Name
             << "“ im Schlüsselbund oder, für den Betrieb ohne Anmeldung am Desktop (cron), in "
                "~/.netrc (nur für Sie lesbar, chmod 600):\n  machine "
             << p.Host << " login " << p.Benutzer << " password ...\n";
    abbruch = true;
    return std::nullopt;
}

bool Vertrauensfehler(pub::Uebertragungsfehler f) {
    return f == pub::Uebertragungsfehler::HostUnbekannt ||
           f == pub::Uebertragungsfehler::HostGeaendert ||
           f == pub::Uebertragungsfehler::Zertifikat;
}

void Vertrauensfrage(Kontext& k, const pub::Profil& p, const pub::Uebertragungsergebnis& r,
                     const pub::Gegenstellenschluessel& schluessel) {
    k.Fehler << r.Beschreibung << "\n";
    if (r.Fehler == pub::Uebertragungsfehler::HostGeaendert) {
        k.Fehler << "Bekannter Fingerabdruck: " << schluessel.BekannterFingerabdruck << "\n"
                 << "Jetzt gezeigt:           " << schluessel.Fingerabdruck << "\n"
                 << "Ein geänderter Schlüssel wird nie angenommen, auch nicht mit --trust-host. "
                    "Fragen Sie Ihren Anbieter, ob er den Schlüssel von "
                 << p.Host << " gewechselt hat.\n";
        return;
    }
    k.Fehler << "Fingerabdruck (" << schluessel.Art << "): " << schluessel.Fingerabdruck << "\n"
             << "Vergleichen Sie ihn mit dem, den Ihr Anbieter nennt. Stimmt er, rufen Sie den "
                "Befehl mit --trust-host noch einmal auf.\n";
}

void ProtokollFehlt(Kontext& k, const pub::Profil& p) {
    k.Fehler << "Das Protokoll „" << pub::ProtokollName(p.Art) << "“ ist in diesem Programm nicht verfügbar.\n";
}

void VertrauenMelden(Kontext& k, const pub::Profil& p, const std::string& fingerabdruck) {
    k.Fehler << "Dem Server " << p.Host << " wird vertraut; sein Fingerabdruck " << fingerabdruck
             << " wird gespeichert.\n";
}

} // namespace tf::cli
