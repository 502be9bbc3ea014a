// The import of a download file into the year's data file.
#include <fstream>
#include <system_error>

#include "core/data/datendatei.h"
#include "core/data/datendatei_schreiber.h"
#include "core/import/import.h"
#include "core/import/import_intern.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

ImportErgebnis Abgelehnt(ImportFehler grund, std::string meldung) {
    return {grund, 0, std::move(meldung)};
}

std::string Genannt(const fs::path& p) {
    return "„" + p.string() + "“";
}

} // namespace

ImportErgebnis LosungenImportieren(const fs::path& quelle, const fs::path& systemordner,
                                   const ImportFortschritt& fortschritt) {
    std::error_code ec;
    const fs::file_status status = fs::status(quelle, ec);
    if (ec || !fs::exists(status))
        return Abgelehnt(ImportFehler::DateiFehlt,
                         "Die Datei " + Genannt(quelle) + " wurde nicht gefunden.");
    if (!fs::is_regular_file(status))
        return Abgelehnt(ImportFehler::KeineDatei, Genannt(quelle) + " ist keine Datei.");
    const std::string nichtLesbar = "Die Datei " + Genannt(quelle) + " kann nicht gelesen werden.";
    const std::uintmax_t groesse = fs::file_size(quelle, ec);
    if (ec)
        return Abgelehnt(ImportFehler::NichtLesbar, nichtLesbar);
    if (groesse > kImportHoechstgroesse)
        return importdetail::ZuGross();

    std::string bytes(static_cast<std::size_t>(groesse), '\0');
    std::ifstream in(quelle, std::ios::binary);
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        in.peek() != std::char_traits<char>::eof())
        return Abgelehnt(ImportFehler::NichtLesbar, nichtLesbar);
    in.close();

    const ImportGelesen gelesen = ImportBytesLesen(bytes);
    if (!gelesen)
        return gelesen;
    const ImportJahrgang& j = gelesen.Jahrgang;
    if (!fs::is_directory(systemordner, ec))
        return Abgelehnt(ImportFehler::SystemordnerFehlt,
                         "Der Systemordner " + Genannt(systemordner) + " fehlt.");

    const int gesamt = static_cast<int>(j.Tage.size());
    std::vector<std::string> datensaetze;
    datensaetze.reserve(j.Tage.size());
    for (const Tagestext& t : j.Tage) {
        datensaetze.push_back(TagesdatensatzErzeugen(t));
        if (fortschritt)
            fortschritt(static_cast<int>(datensaetze.size()), gesamt);
    }
    ImportErgebnis e;
    e.Datei = systemordner / fs::path(DatendateiName(std::to_string(j.Jahr)));
    std::string fehler;
    if (!DatendateiSchreiben(e.Datei, DatendateiErzeugen(j.Jahr, datensaetze), &fehler))
        return Abgelehnt(ImportFehler::NichtGeschrieben,
                         fehler.empty()
                             ? "Die Datei " + Genannt(e.Datei) + " kann nicht geschrieben werden."
                             : fehler);
    e.Jahr = j.Jahr;
    e.Tage = gesamt;
    return e;
}

} // namespace tf
