// publish [JAHR ...] [--profile NAME] [--dry-run] [--delete] [--trust-host]
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "cli/befehle.h"
#include "cli/profilhilfen.h"
#include "core/publish/abgleich.h"
#include "core/publish/geheimnis.h"
#include "core/publish/stand.h"

namespace tf::cli {
namespace {

namespace pub = tf::publish;

const Befehlsbeschreibung kVeroeffentlichen{
    "publish",
    {{"publish [JAHR ...] [--profile NAME] [--dry-run] [--delete] [--trust-host]",
      "lädt hoch, was sich im Datenordner geändert hat (Profil: tagesfunke profile)"}},
    "Lädt die Tagesfunke aus dem Datenordner in den Webspace des Profils: die\n"
    "Jahrgänge (ohne JAHR alle, sonst die genannten), heute.html und, wenn vorhanden,\n"
    "die moderne Ausgabe. Hochgeladen wird nur, was auf dem Server fehlt, dort eine\n"
    "andere Größe hat oder sich seit dem letzten Veröffentlichen geändert hat. Jede\n"
    "Datei kommt erst unter einem vorläufigen Namen an und ersetzt dann die alte, so\n"
    "dass Besucher nie eine halbe Seite sehen; Bilder und Seiten kommen vor dem\n"
    "Kalender, heute.html zuletzt. Ein abgebrochener oder gescheiterter Lauf wird\n"
    "einfach wiederholt und macht dort weiter.\n"
    "\n"
    "  --profile NAME  das Profil (ohne: das einzige Profil)\n"
    "  --dry-run       verbindet und zeigt nur, was hochgeladen und gelöscht würde\n"
    "  --delete        löscht in den Jahrgangsordnern auf dem Server die Dateien des\n"
    "                  Programms, die es im Datenordner nicht mehr gibt (fremde\n"
    "                  Dateien bleiben)\n"
    "  --trust-host    vertraut einem noch unbekannten Server (SSH-Schlüssel oder\n"
    "                  Zertifikat) und merkt sich seinen Fingerabdruck; vergleichen\n"
    "                  Sie ihn vorher mit dem Ihres Anbieters\n"
    "\n"
    "Das Passwort kommt aus dem Schlüsselbund (tagesfunke profile password NAME)\n"
    "oder aus ~/.netrc; SFTP meldet sich mit der Schlüsseldatei des Profils, dem\n"
    "ssh-agent oder einem Passwort an. Ist keines gespeichert, fragt der Befehl am\n"
    "Terminal danach; ohne Terminal (cron) bricht er mit einem Hinweis ab.\n"
    "Exit-Status 0 nur, wenn danach alles online ist; 1, wenn etwas fehlschlug."};

std::atomic<bool> gAbbrechen{false};

extern "C" void AbbruchSignal(int) {
    gAbbrechen = true;
}

// The first Ctrl-C stops after the files in flight; a second one ends the program.
void AbbruchEinrichten() {
    struct sigaction sa {};
    sa.sa_handler = AbbruchSignal;
    sa.sa_flags = SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

std::string Zahl(double wert) {
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%.1f", wert);
    std::string s = puffer;
    for (char& c : s)
        if (c == '.')
            c = ',';
    return s;
}

std::string Bytes(std::uint64_t n) {
    if (n < 1000)
        return std::to_string(n) + " Bytes";
    if (n < 1000 * 1000)
        return Zahl(static_cast<double>(n) / 1000) + " kB";
    return Zahl(static_cast<double>(n) / 1e6) + " MB";
}

std::string Dateien(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " Datei" : " Dateien");
}

// One line on the terminal, rewritten at most ten times a second.
class Fortschrittszeile {
  public:
    explicit Fortschrittszeile(std::ostream& os) : os_(os) {}
    void Zeigen(const pub::Fortschrittsstand& f) {
        const auto jetzt = std::chrono::steady_clock::now();
        const bool fertig = f.DateienFertig == f.DateienGesamt;
        if (!fertig && jetzt - zuletzt_ < std::chrono::milliseconds(100))
            return;
        zuletzt_ = jetzt;
        os_ << "\r" << f.DateienFertig << "/" << f.DateienGesamt << " Dateien, "
            << Bytes(f.BytesFertig) << " von " << Bytes(f.BytesGesamt) << "  " << f.Datei
            << "\x1b[K" << std::flush;
        gezeigt_ = true;
    }
    void Loeschen() {
        if (gezeigt_)
            os_ << "\r\x1b[K" << std::flush;
        gezeigt_ = false;
    }

  private:
    std::ostream& os_;
    std::chrono::steady_clock::time_point zuletzt_{};
    bool gezeigt_ = false;
};

std::string UnverschluesseltMeldung(const pub::Profil& p) {
    return "Achtung: Die Verbindung ist unverschlüsselt (" +
           std::string(p.Art == pub::Protokoll::Ftp ? "FTP" : "WebDAV über http") +
           "); Passwort und Seiten gehen lesbar über das Netz.";
}

void Vertrauensfrage(Kontext& k, const pub::Profil& p, const pub::Abgleichergebnis& r) {
    k.Fehler << r.Beschreibung << "\n";
    if (r.Fehler == pub::Uebertragungsfehler::HostGeaendert) {
        k.Fehler << "Bekannter Fingerabdruck: " << r.Schluessel.BekannterFingerabdruck << "\n"
                 << "Jetzt gezeigt:           " << r.Schluessel.Fingerabdruck << "\n"
                 << "Ein geänderter Schlüssel wird nie angenommen, auch nicht mit --trust-host. "
                    "Fragen Sie Ihren Anbieter, ob er den Schlüssel von "
                 << p.Host << " gewechselt hat.\n";
        return;
    }
    k.Fehler << "Fingerabdruck (" << r.Schluessel.Art << "): " << r.Schluessel.Fingerabdruck
             << "\n"
             << "Vergleichen Sie ihn mit dem, den Ihr Anbieter nennt. Stimmt er, rufen Sie den "
                "Befehl mit --trust-host noch einmal auf.\n";
}

void Zusammenfassung(Kontext& k, const pub::Profil& p, const pub::Abgleichergebnis& r,
                     bool probelauf) {
    const std::string dauer = Zahl(static_cast<double>(r.Dauer.count()) / 1000) + " s";
    if (probelauf) {
        k.Fehler << "Probelauf: " << r.Hochzuladen.size() << " hochzuladen, "
                 << r.Zuloeschen.size() << " zu löschen, " << r.Unveraendert
                 << " unverändert (" << dauer << ").\n";
        return;
    }
    if (r && r.Hochgeladen == 0 && r.Geloescht == 0) {
        k.Fehler << "Nichts zu tun: alle " << Dateien(r.Unveraendert)
                 << " sind schon online (" << dauer << ").\n";
    } else if (r.Verbunden && (r || r.Hochgeladen + r.Geloescht + r.Fehlgeschlagen > 0)) {
        k.Fehler << "Hochgeladen: " << r.Hochgeladen << " (" << Bytes(r.BytesHochgeladen)
                 << "), unverändert: " << r.Unveraendert << ", gelöscht: " << r.Geloescht
                 << ", fehlgeschlagen: " << r.Fehlgeschlagen << " (" << dauer << ").\n";
    }
    if (r.NichtAtomar)
        k.Fehler << "Hinweis: Der Server kann eine Datei nicht in einem Schritt ersetzen; die "
                    "alte wurde jeweils erst entfernt, so dass eine Seite für einen Moment "
                    "fehlte.\n";
    if (!r) {
        if (!r.ErsteFehlerhafteDatei.empty())
            k.Fehler << "Zuerst fehlgeschlagen: " << r.ErsteFehlerhafteDatei << "\n";
        k.Fehler << r.Beschreibung << "\n";
        if (r.Ausstehend > 0)
            k.Fehler << "Noch nicht online: " << Dateien(r.Ausstehend)
                     << ". Ein neuer Aufruf setzt fort.\n";
        return;
    }
    if (!p.Adresse.empty()) {
        std::string heute = p.Adresse;
        if (heute.back() != '/')
            heute += '/';
        k.Fehler << "Online: " << heute << "heute.html\n";
    }
}

// The password for the profile: keyring, ~/.netrc, or a prompt on a terminal. nullopt with
// `abbruch` set when none can be had and one is needed.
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

int Veroeffentlichen(Kontext& k) {
    pub::Abgleichauftrag auftrag;
    std::optional<std::string> profilname;
    bool vertrauen = false;
    const std::vector<std::string>& a = k.Argumente;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--profile" && !profilname && i + 1 < a.size()) {
            profilname = a[++i];
        } else if (a[i] == "--dry-run" && !auftrag.Probelauf) {
            auftrag.Probelauf = true;
        } else if (a[i] == "--delete" && !auftrag.Loeschen) {
            auftrag.Loeschen = true;
        } else if (a[i] == "--trust-host" && !vertrauen) {
            vertrauen = true;
        } else if (a[i].size() == 4 &&
                   a[i].find_first_not_of("0123456789") == std::string::npos) {
            auftrag.Umfang.Jahre.push_back(std::stoi(a[i]));
        } else {
            return Aufruffehler(k, kVeroeffentlichen);
        }
    }

    const pub::Profilorte orte = pub::ProfilorteErmitteln();
    const auto profile = ProfileLaden(k, orte);
    if (!profile)
        return kAbgelehnt;
    const pub::Profil* p = nullptr;
    if (profilname) {
        p = pub::ProfilSuchen(*profile, *profilname);
        if (!p) {
            k.Fehler << UnbekanntesProfil(*profilname, *profile) << "\n";
            return kAbgelehnt;
        }
    } else if (profile->size() == 1) {
        p = &profile->front();
    } else if (profile->empty()) {
        k.Fehler << "Es ist noch kein Profil angelegt. Zuerst z. B.:\n  tagesfunke profile add "
                    "NAME --protocol sftp --host HOST --user BENUTZER --folder ORDNER\n";
        return kAbgelehnt;
    } else {
        k.Fehler << "Es gibt mehrere Profile; wählen Sie eines mit --profile NAME:";
        for (const pub::Profil& x : *profile)
            k.Fehler << " " << x.Name;
        k.Fehler << "\n";
        return Aufruffehler(k, kVeroeffentlichen);
    }
    if (pub::Unverschluesselt(*p))
        k.Fehler << UnverschluesseltMeldung(*p) << "\n";

    bool abbruch = false;
    pub::Verbindungsangaben angaben = pub::VerbindungsangabenErstellen(*p, orte);
    angaben.Passwort = PasswortBeschaffen(k, *p, orte, abbruch);
    if (abbruch)
        return kAbgelehnt;

    auftrag.Datenordner = k.Bereich.Datenordner;
    auftrag.Ziel = pub::Zielkennung(angaben);
    auftrag.Standdatei = pub::Standdatei(orte, p->Name);
    auftrag.Abbrechen = &gAbbrechen;
    Fortschrittszeile zeile(k.Fehler);
    if (::isatty(STDERR_FILENO) == 1)
        auftrag.Fortschritt = [&](const pub::Fortschrittsstand& f) { zeile.Zeigen(f); };
    AbbruchEinrichten();

    pub::Abgleichergebnis r;
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        const std::unique_ptr<pub::Gegenstelle> g = pub::GegenstelleErzeugen(angaben);
        if (!g) {
            k.Fehler << "Das Protokoll „" << pub::ProtokollName(p->Art)
                     << "“ ist in diesem Programm nicht verfügbar.\n";
            return kAbgelehnt;
        }
        r = pub::Abgleichen(*g, auftrag);
        zeile.Loeschen();
        const bool frage = r.Fehler == pub::Uebertragungsfehler::HostUnbekannt ||
                           r.Fehler == pub::Uebertragungsfehler::Zertifikat;
        if (!frage || !vertrauen || angaben.VertrauterFingerabdruck ||
            r.Schluessel.Fingerabdruck.empty())
            break;
        k.Fehler << "Dem Server " << p->Host << " wird vertraut; sein Fingerabdruck "
                 << r.Schluessel.Fingerabdruck << " wird gespeichert.\n";
        angaben.VertrauterFingerabdruck = r.Schluessel.Fingerabdruck;
    }
    angaben.Passwort.reset();

    if (r.Fehler == pub::Uebertragungsfehler::HostUnbekannt ||
        r.Fehler == pub::Uebertragungsfehler::HostGeaendert ||
        r.Fehler == pub::Uebertragungsfehler::Zertifikat) {
        Vertrauensfrage(k, *p, r);
        return kAbgelehnt;
    }
    if (auftrag.Probelauf) {
        for (const std::string& o : r.AnzulegendeOrdner)
            k.Aus << "anlegen   " << (o.empty() ? "." : o) << "/\n";
        for (const std::string& d : r.Hochzuladen)
            k.Aus << "hochladen " << d << "\n";
        for (const std::string& d : r.Zuloeschen)
            k.Aus << "löschen   " << d << "\n";
    }
    Zusammenfassung(k, *p, r, auftrag.Probelauf && r);
    return r ? kErfolg : kAbgelehnt;
}

const bool registriert = BefehlRegistrieren(kVeroeffentlichen, &Veroeffentlichen);

} // namespace
} // namespace tf::cli
