// publish [JAHR ...] [--profile NAME] [--dry-run] [--delete] [--trust-host[=SHA256:...]]
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <ctime>

#include "cli/befehle.h"
#include "cli/profilhilfen.h"
#include "core/publish/bericht.h"
#include "core/publish/veroeffentlichung.h"

namespace tf::cli {
namespace {

namespace pub = tf::publish;

// Implements the publish command. Veroeffentlichen installs the signal handlers, parses the
// arguments into a Veroeffentlichungsauftrag, picks the profile and hands the work to the publish
// layer together with terminal callbacks. The handlers only set gAbbrechen; its address travels in
// the order, so the layer decides when to stop. After the run, a dry run lists planned folders,
// uploads and deletions on the output stream, the layer's lines go to the error stream, and the
// outcome becomes the exit code.
const Befehlsbeschreibung kVeroeffentlichen{
    "publish",
    {{"publish [JAHR ...] [--profile NAME] [--dry-run] [--delete] [--trust-host[=SHA256:...]]",
      "lädt hoch, was sich im Datenordner geändert hat (Profil: tagesfunke profile)"}},
    "Lädt die Tagesfunke aus dem Datenordner in den Webspace des Profils: die\n"
    "Jahrgänge (ohne JAHR alle, sonst die genannten), heute.html und, wenn vorhanden,\n"
    "die moderne Ausgabe. Hochgeladen wird nur, was auf dem Server fehlt, dort eine\n"
    "andere Größe oder Zeit hat oder sich seit dem letzten Veröffentlichen geändert\n"
    "hat (nennt das Protokoll keine Zeiten, zählt die Größe allein). Jede\n"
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
    "  --trust-host=SHA256:...\n"
    "                  vertraut genau diesem Fingerabdruck: einem unbekannten Server\n"
    "                  oder einem Server, dessen Schlüssel oder Zertifikat sich\n"
    "                  geändert hat (sonst wird ein geänderter nie angenommen)\n"
    "\n"
    "Das Passwort kommt aus dem Schlüsselbund (tagesfunke profile password NAME)\n"
    "oder aus ~/.netrc; SFTP meldet sich mit der Schlüsseldatei des Profils, dem\n"
    "ssh-agent oder einem Passwort an. Ist keines gespeichert, fragt der Befehl am\n"
    "Terminal danach; ohne Terminal (cron) bricht er mit einem Hinweis ab.\n"
    "Läuft schon ein anderer Lauf auf dasselbe Ziel (von diesem oder einem anderen\n"
    "Rechner), hält der Befehl an und nennt ihn. SIGINT (Strg-C), SIGTERM und SIGHUP\n"
    "beenden einen Lauf nach den Dateien, die gerade unterwegs sind, mit der\n"
    "Zusammenfassung.\n"
    "Exit-Status 0 nur, wenn danach alles online ist; 1, wenn etwas fehlschlug;\n"
    "3, wenn ein anderer Lauf das Ziel hält; 4 nach einem Abbruch durch ein Signal."};

// Set by the first signal and read by the publish layer through auftrag.Abbrechen; nothing in this
// file resets it.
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
    // For example, a signal at second 100 stores 100. Another at 101 is ignored as the duplicate.
    // One at 102 or later restores the default action and raises the signal again, which for these
    // three signals ends the process.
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
void AbbruchEinrichten() {
    struct sigaction sa {};
    sa.sa_handler = AbbruchSignal;
    // SA_RESTART restarts system calls interrupted by the handler where the system allows it, so
    // the first signal does not cut off the transfer in progress; the run stops when the flag is
    // next checked.
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&sa.sa_mask, signal);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &sa, nullptr);
}

// Installs the handlers before parsing, so a signal during the whole run is only recorded.
int Veroeffentlichen(Kontext& k) {
    AbbruchEinrichten();
    pub::Veroeffentlichungsauftrag auftrag;
    std::optional<std::string> profilname;
    const std::vector<std::string>& a = k.Argumente;
    // Each flag may appear once, and --profile needs a value. A repeated flag or a --profile
    // without a value falls through to the later branches and ends as a call error.
    for (std::size_t i = 0; i < a.size(); ++i) {
        bool falsch = false;
        if (a[i] == "--profile" && !profilname && i + 1 < a.size()) {
            profilname = a[++i];
        } else if (a[i] == "--dry-run" && !auftrag.Probelauf) {
            auftrag.Probelauf = true;
        } else if (a[i] == "--delete" && !auftrag.Loeschen) {
            auftrag.Loeschen = true;
        } else if (VertrauensoptionLesen(a, i, auftrag.Vertrauen, falsch)) {
            if (falsch)
                return Aufruffehler(k, kVeroeffentlichen);
        } else if (a[i].size() == 4 &&
                   a[i].find_first_not_of("0123456789") == std::string::npos) {
            auftrag.Umfang.Jahre.push_back(std::stoi(a[i]));
        } else {
            return Aufruffehler(k, kVeroeffentlichen);
        }
    }

    const pub::Profilorte orte = pub::ProfilorteErmitteln();
    // Without --profile a choice is made only when exactly one profile exists. With none, the
    // command explains how to create one and returns kAbgelehnt; with several, it lists their
    // names and counts as a call error.
    if (!profilname) {
        const auto profile = ProfileLaden(k, orte);
        if (!profile)
            return kAbgelehnt;
        if (profile->empty()) {
            k.Fehler << "Es ist noch kein Profil angelegt. Zuerst z. B.:\n  tagesfunke profile add "
                        "NAME --protocol sftp --host HOST --user BENUTZER --folder ORDNER\n";
            return kAbgelehnt;
        }
        if (profile->size() > 1) {
            k.Fehler << "Es gibt mehrere Profile; wählen Sie eines mit --profile NAME:";
            for (const pub::Profil& x : *profile)
                k.Fehler << " " << x.Name;
            k.Fehler << "\n";
            return Aufruffehler(k, kVeroeffentlichen);
        }
        profilname = profile->front().Name;
    }

    auftrag.Profilname = *profilname;
    // The data folder comes from the workspace set up in main, so --data-dir decides what is
    // uploaded.
    auftrag.Datenordner = k.Bereich.Datenordner;
    // These two texts are given to the publish layer as wording for its messages.
    auftrag.Worte = {"Ein neuer Aufruf setzt fort.", "„tagesfunke publish --delete“"};
    // The layer receives the address of the flag that AbbruchSignal sets.
    auftrag.Abbrechen = &gAbbrechen;
    Terminalrueckfragen rueckfragen(k);
    const pub::Veroeffentlichung v = pub::Veroeffentlichen(orte, auftrag, rueckfragen);
    // Clears a progress line still on the terminal, so the summary lines start on a clean line.
    rueckfragen.FortschrittBeenden();
    const pub::Abgleichergebnis& r = v.Lauf;
    // The plan is printed only for a dry run that got as far as planning. An empty folder name
    // means the destination folder itself and prints as ./.
    if (auftrag.Probelauf && r.Geplant) {
        for (const std::string& o : r.AnzulegendeOrdner)
            k.Aus << "anlegen   " << (o.empty() ? "." : o) << "/\n";
        for (const std::string& d : r.Hochzuladen)
            k.Aus << "hochladen " << d << "\n";
        for (const std::string& d : r.Zuloeschen)
            k.Aus << "löschen   " << d << "\n";
    }
    for (const std::string& zeile : v.Zeilen)
        k.Fehler << zeile << "\n";
    // The public address is shown only after a real, successful run, and only when the profile has
    // an address.
    if (v.Ausgang == pub::Laufausgang::Erfolg && !auftrag.Probelauf && v.Profil &&
        !v.Profil->Adresse.empty())
        k.Fehler << "Online: " << pub::HeuteAdresse(*v.Profil) << "\n";
    // Ausgangscode maps Erfolg, Gesperrt and Abgebrochen to their own codes, and Abgelehnt and
    // Gescheitert to kAbgelehnt.
    return Ausgangscode(v.Ausgang);
}

// Puts publish into the command table during static initialisation.
const bool registriert = BefehlRegistrieren(kVeroeffentlichen, &Veroeffentlichen);

} // namespace
} // namespace tf::cli
