// import FILE
#include "cli/befehle.h"
#include "core/import/import.h"

namespace tf::cli {
namespace {

constexpr std::string_view kAufruf = "import FILE";

int Importieren(Kontext& k) {
    if (k.Argumente.size() != 1 || k.Argumente[0].empty())
        return Aufruffehler(k, kAufruf);
    const ImportErgebnis e = LosungenImportieren(fs::path(k.Argumente[0]), k.Bereich.Systemordner);
    if (!e) {
        k.Fehler << e.Beschreibung << "\n";
        return kAbgelehnt;
    }
    k.Aus << "Jahrgang " << e.Jahr << " importiert (" << e.Tage << " Tage): " << e.Datei.string()
          << "\n";
    return kErfolg;
}

const bool registriert = BefehlRegistrieren("import", kAufruf, &Importieren);

} // namespace
} // namespace tf::cli
