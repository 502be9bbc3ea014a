// import FILE
#include "cli/befehle.h"
#include "core/import/import.h"

namespace tf::cli {
namespace {

const Befehlsbeschreibung kImport{
    "import",
    {{"import DATEI",
      "übernimmt die Jahresdatei des Herausgebers (XML, CSV oder ZIP) als Datendatei"}},
    "Übernimmt die kostenlose Jahresdatei des Herausgebers (XML, CSV oder die\n"
    "heruntergeladene ZIP-Datei mit einer davon). Das Programm prüft, ob jeder Tag\n"
    "des Jahres genau einmal und in der richtigen Reihenfolge mit Losung, Lehrtext\n"
    "und beiden Bibelstellen vorhanden ist, und schreibt dann „Tägliche Losungen\n"
    "JJJJ 00.wwo“ in den Systemordner; eine vorhandene Datei dieses Jahres wird erst\n"
    "ersetzt, wenn die neue vollständig geschrieben ist. Bei einem Fehler nennt eine\n"
    "Meldung die erste fehlerhafte Zeile bzw. den Tag, und es wird nichts geschrieben\n"
    "(Exit-Status 1)."};

int Importieren(Kontext& k) {
    // Exactly one argument is required, and it must not be empty, since an empty string would make
    // an empty path.
    if (k.Argumente.size() != 1 || k.Argumente[0].empty())
        return Aufruffehler(k, kImport);
    // The checks and the replacement of the data file all happen inside LosungenImportieren. This
    // command only maps its result to output and an exit status.
    const ImportErgebnis e = LosungenImportieren(fs::path(k.Argumente[0]), k.Bereich.Systemordner);
    if (!e) {
        k.Fehler << e.Beschreibung << "\n";
        return kAbgelehnt;
    }
    // The success line reports the year and day count found in the file, and the data file written
    // in the system folder.
    k.Aus << "Jahrgang " << e.Jahr << " importiert (" << e.Tage << " Tage): " << e.Datei.string()
          << "\n";
    return kErfolg;
}

// Registers the import command at static initialisation.
const bool registriert = BefehlRegistrieren(kImport, &Importieren);

} // namespace
} // namespace tf::cli
