#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/ergebnis.h"
#include "core/data/namensdatei.h"
#include "core/data/tagestext.h"

namespace tf {

// Import of the publisher's yearly download (XML, CSV, or a ZIP archive holding one of them)
// into a yearly data file.

// Largest file accepted, and largest uncompressed ZIP entry.
inline constexpr std::uintmax_t kImportHoechstgroesse = 20u * 1024u * 1024u;

enum class ImportFormat { Unbekannt, Xml, Csv, Zip };

// The format by content (BOM, XML markup, ZIP signature, CSV header with "Datum").
ImportFormat ImportFormatErkennen(std::string_view bytes);

// A whole, checked year: Tage[0] is 1 January. Sonntagsnamen holds the days that the download
// names (Sundays and feasts), in date order, cleaned like the other fields and bounded.
struct ImportJahrgang {
    int Jahr = 0;
    std::vector<Tagestext> Tage;
    std::vector<Sonntagsname> Sonntagsnamen;
};

enum class ImportFehler : std::uint8_t {
    Keiner,
    // the file
    DateiFehlt,         // nothing at the path given
    KeineDatei,         // a folder or another kind of entry
    NichtLesbar,        // could not be read
    ZuGross,            // larger than kImportHoechstgroesse (also a ZIP entry once unpacked)
    Leer,               // no bytes (also a ZIP entry)
    FormatUnbekannt,    // neither XML nor CSV nor ZIP (also a ZIP entry)
    KeinUtf8,           // bytes that must be UTF-8 are not
    KodierungUnbekannt, // the XML declaration names an encoding that is not supported
    // the formats
    XmlFehlerhaft,        // not well-formed XML
    KeineLosungen,        // XML without the watchwords' root element
    FeldOffen,            // a quoted CSV field is not closed
    TrennzeichenFehlt,    // a closing quote of a CSV field is not followed by a separator
    SpalteFehlt,          // the CSV header lacks a column
    ZipBeschaedigt,       // the archive or its entry cannot be read
    ZipInhalt,            // the archive does not hold exactly one file
    ZipNichtUnterstuetzt, // the entry is encrypted or packed with an unsupported method
    // the year
    KeineTage, // no day at all
    DatumFehlt,
    DatumUngueltig,
    FremdesJahr, // a day of another year
    TagDoppelt,
    Reihenfolge, // a day before its place
    TagFehlt,    // a day of the year is missing
    FeldFehlt,   // a verse or reference of a day is missing
    FeldLeer,    // a verse or reference of a day is empty
    // writing
    SystemordnerFehlt,
    NichtGeschrieben,
};

// The import's results: the offset is that of the failing row or character in the text as
// read (decoded to UTF-8), 0 where the failure concerns the whole file; the description is the
// German message naming the first problem, with its line where there is one.

// Result of the in-memory readers: the year, or why it was refused.
struct ImportGelesen : Ergebnis<ImportFehler> {
    using Ergebnis<ImportFehler>::Ergebnis;
    ImportGelesen() = default;
    ImportGelesen(Ergebnis<ImportFehler> e) : Ergebnis<ImportFehler>(std::move(e)) {}
    ImportJahrgang Jahrgang;
};

// Readers of the download's bytes. Each checks the year as a whole: every date of one calendar
// year exactly once and in order, both verses and both references present on every day.
ImportGelesen ImportXmlLesen(std::string_view bytes);
ImportGelesen ImportCsvLesen(std::string_view bytes);
ImportGelesen ImportZipLesen(std::string_view bytes);
// Detects the format and calls the matching reader.
ImportGelesen ImportBytesLesen(std::string_view bytes);

// Called once per day while the records are built: (days done, days in all).
using ImportFortschritt = std::function<void(int erledigt, int gesamt)>;

struct ImportErgebnis : Ergebnis<ImportFehler> {
    using Ergebnis<ImportFehler>::Ergebnis;
    ImportErgebnis() = default;
    ImportErgebnis(Ergebnis<ImportFehler> e) : Ergebnis<ImportFehler>(std::move(e)) {}
    int Jahr = 0;
    int Tage = 0;
    std::filesystem::path Datei; // the data file written
    int Sonntagsnamen = 0;       // named days kept in the names file (none: no names file)
};

// Reads `quelle`, checks it, and writes "Tägliche Losungen YYYY 00.wwo" into `systemordner`,
// replacing a file of that year only once the new one is complete and flushed to the device
// (DateiSicherErsetzen). Writes nothing on refusal. Before writing it removes the temporary
// files that a killed import or settings save left in `systemordner`.
// Then the names of Sundays and feasts go the same way into the names file beside it
// (namensdatei.h), which names the new data file; a year without names removes an older names
// file instead. Should that fail, the names file that stays names the old data file and is
// therefore never used with the new one; the import reports NichtGeschrieben.
ImportErgebnis LosungenImportieren(const std::filesystem::path& quelle,
                                   const std::filesystem::path& systemordner,
                                   const ImportFortschritt& fortschritt = {});

// The same for a download already in memory (e.g. fetched from the publisher). With
// `erwartetesJahr`, a file of another year is refused (FremdesJahr) and nothing is written.
ImportErgebnis LosungenAusBytesImportieren(std::string_view bytes,
                                           const std::filesystem::path& systemordner,
                                           const ImportFortschritt& fortschritt = {},
                                           std::optional<int> erwartetesJahr = {});

} // namespace tf
