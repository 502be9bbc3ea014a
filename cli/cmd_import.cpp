// import FILE
#include "cli/befehle.h"
#include "core/import/import.h"

namespace tf::cli {
namespace {

constexpr std::string_view kAufruf = "import FILE";

int Importieren(Kontext& k) {
    if (k.args.size() != 1 || k.args[0].empty())
        return Aufruffehler(k, kAufruf);
    const ImportErgebnis e = LosungenImportieren(fs::path(k.args[0]), k.ab.Systemordner);
    if (!e) {
        k.err << e.Beschreibung << "\n";
        return kAbgelehnt;
    }
    k.out << "Jahrgang " << e.Jahr << " importiert (" << e.Tage << " Tage): " << e.Datei.string()
          << "\n";
    return kErfolg;
}

const bool registriert = BefehlRegistrieren("import", kAufruf, &Importieren);

} // namespace
} // namespace tf::cli
