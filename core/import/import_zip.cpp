// Reader of the ZIP download: exactly one XML or CSV file, read in memory after its declared
// size has been checked.
#include <zip.h>

#include <memory>

#include "core/import/import.h"
#include "core/import/import_intern.h"

namespace tf {
namespace {

// Ends the rejections for an empty archive, for more than one entry, and for an entry that is only
// a folder.
constexpr std::string_view kErwartet = "erwartet wird genau eine XML- oder CSV-Datei.";

// Every rejection carries 0 as its second field.
ImportGelesen Abgelehnt(ImportFehler grund, std::string meldung) {
    return {grund, 0, std::move(meldung)};
}

struct ZipSchliessen {
    // zip_discard closes the archive without writing anything back, which fits an archive opened
    // read-only.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct DateiSchliessen {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The entry name for a message, without control characters.
std::string Anzeigename(const char* name) {
    std::string s = name ? name : "";
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    // Wraps the name in German quotes; for example, "a\tb.csv" becomes „a?b.csv“.
    return "„" + s + "“";
}

} // namespace

ImportGelesen ImportZipLesen(std::string_view bytes) {
    // The compressed input is checked against the limit before libzip sees it.
    if (bytes.size() > kImportHoechstgroesse)
        return importdetail::ZuGross();
    const ImportGelesen beschaedigt = Abgelehnt(
        ImportFehler::ZipBeschaedigt, "Das ZIP-Archiv ist beschädigt oder kein ZIP-Archiv.");
    zip_error_t fehler;
    zip_error_init(&fehler);
    // With 0 as the free flag, the source never frees `bytes`; the view must stay valid while the
    // archive is open, which holds inside this function.
    zip_source_t* quelle = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &fehler);
    if (!quelle) {
        zip_error_fini(&fehler);
        return beschaedigt;
    }
    std::unique_ptr<zip_t, ZipSchliessen> archiv(
        zip_open_from_source(quelle, ZIP_RDONLY | ZIP_CHECKCONS, &fehler));
    zip_error_fini(&fehler);
    if (!archiv) {
        // If opening fails, the caller still owns the source, so it is freed here; once opening
        // succeeds, the archive owns it and zip_discard releases it.
        zip_source_free(quelle);
        return beschaedigt;
    }

    const zip_int64_t anzahl = zip_get_num_entries(archiv.get(), 0);
    // A negative count (an error) is treated as empty.
    if (anzahl <= 0)
        return Abgelehnt(ImportFehler::ZipInhalt,
                         "Das ZIP-Archiv ist leer; " + std::string(kErwartet));
    // For example, 3 entries yield "Das ZIP-Archiv enthält 3 Einträge; …".
    if (anzahl > 1)
        return Abgelehnt(ImportFehler::ZipInhalt, "Das ZIP-Archiv enthält " +
                                                      std::to_string(anzahl) + " Einträge; " +
                                                      std::string(kErwartet));
    zip_stat_t st;
    zip_stat_init(&st);
    // Without a name and a declared size, the entry cannot be checked, so it counts as damaged.
    if (zip_stat_index(archiv.get(), 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE))
        return beschaedigt;
    const std::string name = Anzeigename(st.name);
    const std::string_view roh = st.name;
    // A trailing '/' or '\' marks a folder entry.
    if (!roh.empty() && (roh.back() == '/' || roh.back() == '\\'))
        return Abgelehnt(ImportFehler::ZipInhalt, "Das ZIP-Archiv enthält nur den Ordner " + name +
                                                      "; " + std::string(kErwartet));
    // The declared unpacked size is limited before the buffer is allocated.
    if (st.size > kImportHoechstgroesse)
        return Abgelehnt(ImportFehler::ZuGross, "Die Datei " + name +
                                                    " im ZIP-Archiv ist entpackt zu groß " +
                                                    importdetail::HoechstgroesseText() + ".");
    if (st.size == 0)
        return Abgelehnt(ImportFehler::Leer, "Die Datei " + name + " im ZIP-Archiv ist leer.");
    // Encryption and compression method are checked only when libzip reports these fields as
    // valid.
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        return Abgelehnt(ImportFehler::ZipNichtUnterstuetzt,
                         "Die Datei " + name + " im ZIP-Archiv ist verschlüsselt.");
    if ((st.valid & ZIP_STAT_COMP_METHOD) &&
        !zip_compression_method_supported(static_cast<zip_int32_t>(st.comp_method), 0))
        return Abgelehnt(ImportFehler::ZipNichtUnterstuetzt,
                         "Die Datei " + name +
                             " im ZIP-Archiv ist mit einem nicht unterstützten Verfahren gepackt.");

    std::unique_ptr<zip_file_t, DateiSchliessen> datei(zip_fopen_index(archiv.get(), 0, 0));
    if (!datei)
        return Abgelehnt(ImportFehler::ZipBeschaedigt,
                         "Die Datei " + name + " im ZIP-Archiv kann nicht gelesen werden.");
    std::string inhalt(static_cast<std::size_t>(st.size), '\0');
    std::size_t gelesen = 0;
    while (gelesen < inhalt.size()) {
        const zip_int64_t n =
            zip_fread(datei.get(), inhalt.data() + gelesen, inhalt.size() - gelesen);
        // 0 means the end of the data and a negative value means a read error; either ends the
        // loop, and a short read is caught below.
        if (n <= 0)
            break;
        gelesen += static_cast<std::size_t>(n);
    }
    char mehr = 0;
    // Data must match the declared size exactly: fewer bytes, or one extra byte after it, both
    // count as damage.
    if (gelesen != inhalt.size() || zip_fread(datei.get(), &mehr, 1) != 0)
        return Abgelehnt(ImportFehler::ZipBeschaedigt,
                         "Die Datei " + name + " im ZIP-Archiv ist beschädigt.");

    // The format is judged by the content, not by the entry's name.
    switch (ImportFormatErkennen(inhalt)) {
    case ImportFormat::Xml:
        return ImportXmlLesen(inhalt);
    case ImportFormat::Csv:
        return ImportCsvLesen(inhalt);
    default:
        break;
    }
    return Abgelehnt(ImportFehler::FormatUnbekannt,
                     "Die Datei " + name +
                         " im ZIP-Archiv ist weder eine XML- noch eine CSV-Datei der Losungen.");
}

} // namespace tf
