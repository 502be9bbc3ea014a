// The import of a download file into the year's data file.
#include <system_error>

#include "core/base/datei.h"
#include "core/data/datendatei.h"
#include "core/data/datendatei_schreiber.h"
#include "core/import/import.h"
#include "core/import/import_intern.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Errors found before parsing carry offset 0 because they point to no place in the text.
ImportErgebnis Abgelehnt(ImportFehler grund, std::string meldung) {
    return {grund, 0, std::move(meldung)};
}

// Puts the path in German quotation marks for messages.
std::string Genannt(const fs::path& p) {
    return "„" + p.string() + "“";
}

// The names file of the year beside the data file just written, or none when the year has no
// names.
Dateiergebnis NamenSchreiben(const fs::path& systemordner, const ImportJahrgang& j,
                             std::string_view datendatei) {
    // The name depends only on the year, so each import of a year replaces that year's names file.
    const fs::path datei = systemordner / fs::path(NamensdateiName(std::to_string(j.Jahr)));
    // A year without Sunday names removes any names file left by an earlier import, so old names
    // never outlive the new data.
    if (j.Sonntagsnamen.empty())
        return DateiEntfernen(datei);
    // The names file stores the identifier of the data file's text, which ties it to exactly that
    // data file.
    return DateiSicherErsetzen(
        datei, NamensdateiText({j.Jahr, DatendateiKennung(datendatei), j.Sonntagsnamen}));
}

} // namespace

// Reads at most the size limit and maps each read failure to its own error and message. The bytes
// then go on without an expected year.
ImportErgebnis LosungenImportieren(const fs::path& quelle, const fs::path& systemordner,
                                   const ImportFortschritt& fortschritt) {
    std::string bytes;
    switch (DateiLesen(quelle, bytes, kImportHoechstgroesse).Fehler) {
    case Dateifehler::Keiner:
        break;
    case Dateifehler::Fehlt:
        return Abgelehnt(ImportFehler::DateiFehlt,
                         "Die Datei " + Genannt(quelle) + " wurde nicht gefunden.");
    case Dateifehler::KeineDatei:
        return Abgelehnt(ImportFehler::KeineDatei, Genannt(quelle) + " ist keine Datei.");
    case Dateifehler::ZuGross:
        return importdetail::ZuGross();
    // Covers every read failure not listed above.
    default:
        return Abgelehnt(ImportFehler::NichtLesbar,
                         "Die Datei " + Genannt(quelle) + " kann nicht gelesen werden.");
    }

    return LosungenAusBytesImportieren(bytes, systemordner, fortschritt);
}

// Parses, checks the year and the target folder, and builds all records before touching any file,
// so a failure up to that point leaves the folder as it was.
ImportErgebnis LosungenAusBytesImportieren(std::string_view bytes, const fs::path& systemordner,
                                           const ImportFortschritt& fortschritt,
                                           std::optional<int> erwartetesJahr) {
    const ImportGelesen gelesen = ImportBytesLesen(bytes);
    if (!gelesen)
        return gelesen;
    const ImportJahrgang& j = gelesen.Jahrgang;
    // When erwartetesJahr is set, only a download for that year is accepted.
    if (erwartetesJahr && j.Jahr != *erwartetesJahr)
        return Abgelehnt(ImportFehler::FremdesJahr,
                         "Die Datei enthält die Losungen " + std::to_string(j.Jahr) +
                             ", nicht die von " + std::to_string(*erwartetesJahr) + ".");
    std::error_code ec;
    // With ec the check cannot throw; a path that cannot be examined counts as missing.
    if (!fs::is_directory(systemordner, ec))
        return Abgelehnt(ImportFehler::SystemordnerFehlt,
                         "Der Systemordner " + Genannt(systemordner) + " fehlt.");

    const int gesamt = static_cast<int>(j.Tage.size());
    std::vector<std::string> datensaetze;
    datensaetze.reserve(j.Tage.size());
    // If set, fortschritt is called once per day with the count done so far and the total, from
    // (1, 365) up to (365, 365).
    for (const Tagestext& t : j.Tage) {
        datensaetze.push_back(TagesdatensatzErzeugen(t));
        if (fortschritt)
            fortschritt(static_cast<int>(datensaetze.size()), gesamt);
    }
    // Temporary files of an import or a settings save that was killed.
    VerwaisteZwischendateienEntfernen(systemordner);
    ImportErgebnis e;
    e.Datei = systemordner / fs::path(DatendateiName(std::to_string(j.Jahr)));
    const std::string datendatei = DatendateiErzeugen(j.Jahr, datensaetze);
    // The data file is written before the names file; if the names file then fails, the new data
    // file stays in place.
    if (const Dateiergebnis geschrieben = DateiSicherErsetzen(e.Datei, datendatei); !geschrieben)
        return Abgelehnt(ImportFehler::NichtGeschrieben, geschrieben.Beschreibung);
    if (const Dateiergebnis namen = NamenSchreiben(systemordner, j, datendatei); !namen)
        return Abgelehnt(ImportFehler::NichtGeschrieben, namen.Beschreibung);
    // The result fields are filled only on full success; error returns carry none of them.
    e.Jahr = j.Jahr;
    e.Sonntagsnamen = static_cast<int>(j.Sonntagsnamen.size());
    e.Tage = gesamt;
    return e;
}

} // namespace tf
