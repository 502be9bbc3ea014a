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
#include "core/publish/bericht.h"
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
            << pub::Bytetext(f.BytesFertig) << " von " << pub::Bytetext(f.BytesGesamt) << "  "
            << f.Datei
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

void Zusammenfassung(Kontext& k, const pub::Profil& p, const pub::Abgleichergebnis& r,
                     bool probelauf) {
    for (const std::string& zeile :
         pub::Zusammenfassung(r, probelauf, "Ein neuer Aufruf setzt fort."))
        k.Fehler << zeile << "\n";
    if (r && !probelauf && !p.Adresse.empty())
        k.Fehler << "Online: " << pub::HeuteAdresse(p) << "\n";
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
        k.Fehler << pub::UnverschluesseltText(*p) << "\n";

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

    const std::optional<pub::Abgleichergebnis> lauf =
        MitVertrauenAusfuehren(k, *p, angaben, vertrauen, [&](pub::Gegenstelle& g) {
            pub::Abgleichergebnis e = pub::Abgleichen(g, auftrag);
            zeile.Loeschen();
            return e;
        });
    if (!lauf)
        return kAbgelehnt;
    const pub::Abgleichergebnis& r = *lauf;

    if (Vertrauensfehler(r.Fehler)) {
        Vertrauensfrage(k, *p, r, r.Schluessel);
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
