// generate YEAR [--preset NAME] | preview
#include <ctime>

#include "cli/befehle.h"
#include "core/generator/lauf.h"
#include "core/preview/beispiele.h"
#include "core/style/einstellungsdatei.h"

namespace tf::cli {
namespace {

const Befehlsbeschreibung kErstellen{
    "generate",
    {{"generate JAHR [--preset NAME] [--modern]",
      "schreibt die Tagesfunke des Jahres in den Datenordner und gibt den Jahrgangsordner aus"}},
    "Erstellt die Tagesfunke des Jahres ohne Rückfragen, wie „Tagesfunke erstellen“\n"
    "im Fenster: die Seiten jedes Tages, den Kalender, heute.html und die Bilder im\n"
    "Datenordner. Die Einstellung wird wie beim Programmstart geladen\n"
    "(Einstellungsdatei oder eingebaute Vorgaben). Der Lauf wird als Einstellung\n"
    "vermerkt und die Einstellungsdatei gespeichert, wie beim Schließen des Fensters.\n"
    "Auf der Standardausgabe steht danach der Jahrgangsordner, auf der Fehlerausgabe\n"
    "die Meldung des Laufs.\n"
    "\n"
    "  --preset NAME   verwendet die gespeicherte Einstellung, die in der Liste\n"
    "                  unter NAME angezeigt wird (z. B. \"z.B.: Blau\")\n"
    "  --modern        schreibt zusätzlich die moderne Ausgabe nach modern/JAHR:\n"
    "                  HTML5-Seiten für jede Bildschirmbreite, losung.js für eigene\n"
    "                  Seiten, losungen-JAHR.json und losungen-JAHR.ics; ihr Ordner\n"
    "                  steht als zweite Zeile auf der Standardausgabe"};

const Befehlsbeschreibung kVorschau{
    "preview",
    {{"preview", "schreibt die Vorschauseiten temp.html und tempk.html in den Systemordner"}},
    "Schreibt die Beispielseite eines Tages (temp.html) und den Beispielkalender\n"
    "(tempk.html) in der aktuellen Einstellung in den Systemordner, wie die Vorschau\n"
    "des Fensters."};

int Erstellen(Kontext& k) {
    std::string jahr;
    std::optional<std::string> vorgabe;
    bool modern = false;
    // The index loop is needed because --preset consumes the next argument via ++i. That value is
    // taken verbatim, even if it starts with '-'. A second --preset, or one as the last argument,
    // is a usage error: in "generate 2025 --preset", i is 1 and i+1 equals the size 2.
    for (std::size_t i = 0; i < k.Argumente.size(); ++i) {
        if (k.Argumente[i] == "--modern" && !modern) {
            modern = true;
        } else if (k.Argumente[i] == "--preset") {
            if (vorgabe || i + 1 >= k.Argumente.size())
                return Aufruffehler(k, kErstellen);
            vorgabe = k.Argumente[++i];
        } else if (jahr.empty() && !k.Argumente[i].empty() && k.Argumente[i][0] != '-') {
            jahr = k.Argumente[i];
        } else {
            return Aufruffehler(k, kErstellen);
        }
    }
    // Options alone, such as "generate --modern", still lack the year and give status 2.
    if (jahr.empty())
        return Aufruffehler(k, kErstellen);

    // The required files are checked before the settings are loaded, so a missing file stops the
    // command before anything is read or written.
    if (const auto fehlt = ErsteFehlendePflichtdatei(k.Bereich.Systemordner)) {
        k.Fehler << Terminaltext(PflichtdateiMeldung(*fehlt)) << "\n";
        return kAbgelehnt;
    }

    EinstellungsStand stand = StilLaden(k.Bereich.Systemordner);
    // The preset is looked up by the name shown in the list. An unknown name ends with status 1,
    // nothing is run or saved, and this check comes before the year is validated.
    if (vorgabe && !stand.VorgabeAnwendenNachName(*vorgabe)) {
        k.Fehler << "Es ist keine Einstellung unter dem Namen \"" << *vorgabe
                 << "\" gespeichert.\n";
        return kAbgelehnt;
    }

    // A text that is no year names a data file that cannot exist: the run refuses it with the
    // data-file message.
    const std::optional<Jahr> gewaehlt = Jahr::AusText(jahr);
    if (!gewaehlt) {
        k.Fehler << Terminaltext(DatendateiMeldung(jahr)) << "\n";
        return kAbgelehnt;
    }

    Erstellungsauftrag auftrag;
    auftrag.Bereich = k.Bereich;
    auftrag.Stil = stand.Aktuell();
    auftrag.Jahrgang = gewaehlt;
    // The modern output is switched on or off explicitly from the flag, not only when it is set.
    auftrag.Ausgaben.Setzen(Ausgabe::Modern, modern);
    bool vermerkt = false;
    Laufbegleitung begleitung;
    // The run is recorded only once TagesfunkeErstellen reports that it has begun, using the
    // chosen year and the local time at that moment. vermerkt remembers this, so a refused run
    // leaves the settings file untouched. The int argument is ignored.
    begleitung.Begonnen = [&](int) {
        stand.LaufVermerken(gewaehlt->Zahl(), ZeitpunktLokal(std::time(nullptr)));
        vermerkt = true;
    };
    const Erstellungsergebnis r = TagesfunkeErstellen(auftrag, begleitung);

    // The window saves the settings on closing; so does the command, so the run's preset stays
    // (also when a day of the data file fails while writing). A refused run records nothing.
    if (vermerkt && !StilSpeichern(k.Bereich.Systemordner, stand))
        k.Fehler << "Die Einstellungsdatei konnte nicht geschrieben werden: "
                 << (k.Bereich.Systemordner / kEinstellungsdateiname).string() << "\n";
    // One fixed message is printed for each day without text; the day number itself is not
    // printed.
    for (int tag [[maybe_unused]] : r.TageOhneText)
        k.Fehler << kKeinLosungstext << "\n";
    // The success message or the failure description, then every hint, all go to the error stream.
    // The standard output receives only folders, and only on success.
    k.Fehler << Terminaltext(r ? std::string(kErstelltMeldung) : r.Beschreibung) << "\n";
    for (const std::string& hinweis : r.Hinweise)
        k.Fehler << Terminaltext(hinweis) << "\n";
    if (!r)
        return kAbgelehnt;
    // The year folder is the first line. Each further output folder, such as the modern one with
    // --modern, follows on its own line.
    k.Aus << r.Jahrgangsordner.string() << "\n";
    for (const fs::path& ordner : r.WeitereAusgaben)
        k.Aus << ordner.string() << "\n";
    return kErfolg;
}

// Takes no arguments. The style is loaded as at start-up, and both sample pages are written into
// the system folder in one call.
int Vorschau(Kontext& k) {
    if (!k.Argumente.empty())
        return Aufruffehler(k, kVorschau);
    const EinstellungsStand stand = StilLaden(k.Bereich.Systemordner);
    if (!BeispieleSchreiben(k.Bereich.Systemordner, stand.Aktuell())) {
        k.Fehler << "Die Vorschauseiten konnten nicht geschrieben werden: "
                 << k.Bereich.Systemordner.string() << "\n";
        return kAbgelehnt;
    }
    return kErfolg;
}

// Both commands of this file register at static initialisation.
const bool erstellenRegistriert = BefehlRegistrieren(kErstellen, &Erstellen);
const bool vorschauRegistriert = BefehlRegistrieren(kVorschau, &Vorschau);

} // namespace
} // namespace tf::cli
