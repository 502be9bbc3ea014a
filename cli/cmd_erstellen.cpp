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
    {{"generate JAHR [--preset NAME]",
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
    "                  unter NAME angezeigt wird (z. B. \"z.B.: Blau\")"};

const Befehlsbeschreibung kVorschau{
    "preview",
    {{"preview", "schreibt die Vorschauseiten temp.html und tempk.html in den Systemordner"}},
    "Schreibt die Beispielseite eines Tages (temp.html) und den Beispielkalender\n"
    "(tempk.html) in der aktuellen Einstellung in den Systemordner, wie die Vorschau\n"
    "des Fensters."};

// Messages keep CR LF for the window; the terminal gets plain line ends.
std::string Zeilen(std::string_view meldung) {
    std::string s;
    s.reserve(meldung.size());
    for (std::size_t i = 0; i < meldung.size(); ++i) {
        if (meldung[i] == '\r' && i + 1 < meldung.size() && meldung[i + 1] == '\n')
            continue;
        s += meldung[i];
    }
    return s;
}

int Erstellen(Kontext& k) {
    std::string jahr;
    std::optional<std::string> vorgabe;
    for (std::size_t i = 0; i < k.args.size(); ++i) {
        if (k.args[i] == "--preset") {
            if (vorgabe || i + 1 >= k.args.size())
                return Aufruffehler(k, kErstellen);
            vorgabe = k.args[++i];
        } else if (jahr.empty() && !k.args[i].empty() && k.args[i][0] != '-') {
            jahr = k.args[i];
        } else {
            return Aufruffehler(k, kErstellen);
        }
    }
    if (jahr.empty())
        return Aufruffehler(k, kErstellen);

    if (const auto fehlt = ErsteFehlendePflichtdatei(k.ab.Systemordner)) {
        k.err << Zeilen(PflichtdateiMeldung(*fehlt)) << "\n";
        return kAbgelehnt;
    }

    EinstellungsStand stand = StilLaden(k.ab.Systemordner);
    if (vorgabe && !stand.VorgabeAnwendenNachName(*vorgabe)) {
        k.err << "Es ist keine Einstellung unter dem Namen \"" << *vorgabe << "\" gespeichert.\n";
        return kAbgelehnt;
    }

    Erstellungsauftrag auftrag;
    auftrag.Bereich = k.ab;
    auftrag.Stil = stand.Aktuell();
    auftrag.Jahr = jahr;
    auftrag.Stand = &stand;
    auftrag.Zeit = ZeitpunktLokal(std::time(nullptr));
    const Erstellungsergebnis r = TagesfunkeErstellen(auftrag);

    if (r.Status == Erstellungsstatus::Abgelehnt || r.Status == Erstellungsstatus::Datendatei) {
        // A refused precondition records no preset; a data file failing during the run keeps it.
        if (r.VorgabeVermerkt)
            StilSpeichern(k.ab.Systemordner, stand);
        for (int tag [[maybe_unused]] : r.TageOhneText)
            k.err << kKeinLosungstext << "\n";
        k.err << Zeilen(r.Meldung) << "\n";
        return kAbgelehnt;
    }

    // The window saves the settings on closing; so does the command, so the run's preset stays.
    if (!StilSpeichern(k.ab.Systemordner, stand))
        k.err << "Die Einstellungsdatei konnte nicht geschrieben werden: "
              << (k.ab.Systemordner / EinstellungsDateiname).string() << "\n";
    for (int tag [[maybe_unused]] : r.TageOhneText)
        k.err << kKeinLosungstext << "\n";
    k.err << Zeilen(r.Meldung) << "\n";
    if (r.Status != Erstellungsstatus::Erstellt)
        return kAbgelehnt;
    k.out << r.Jahrgangsordner.string() << "\n";
    return kErfolg;
}

int Vorschau(Kontext& k) {
    if (!k.args.empty())
        return Aufruffehler(k, kVorschau);
    const EinstellungsStand stand = StilLaden(k.ab.Systemordner);
    if (!BeispieleSchreiben(k.ab.Systemordner, stand.Aktuell())) {
        k.err << "Die Vorschauseiten konnten nicht geschrieben werden: "
              << k.ab.Systemordner.string() << "\n";
        return kAbgelehnt;
    }
    return kErfolg;
}

const bool erstellenRegistriert = BefehlRegistrieren(kErstellen, &Erstellen);
const bool vorschauRegistriert = BefehlRegistrieren(kVorschau, &Vorschau);

} // namespace
} // namespace tf::cli
