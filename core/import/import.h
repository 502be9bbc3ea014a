#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/tagestext.h"

namespace tf {

// Import of the publisher's yearly download (XML, CSV, or a ZIP archive holding one of them)
// into a yearly data file.

// Largest file accepted, and largest uncompressed ZIP entry.
inline constexpr std::uintmax_t kImportHoechstgroesse = 20u * 1024u * 1024u;

enum class ImportFormat { Unbekannt, Xml, Csv, Zip };

// The format by content (BOM, XML markup, ZIP signature, CSV header with "Datum").
ImportFormat ImportFormatErkennen(std::string_view bytes);

// A whole, checked year: Tage[0] is 1 January.
struct ImportJahrgang {
    int Jahr = 0;
    std::vector<Tagestext> Tage;
};

// Result of the in-memory readers: the year, or a German message naming the first problem.
struct ImportGelesen {
    bool Ok = false;
    ImportJahrgang Jahrgang;
    std::string Meldung;
    explicit operator bool() const { return Ok; }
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

struct ImportErgebnis {
    bool Ok = false;
    int Jahr = 0;
    int Tage = 0;
    std::filesystem::path Datei; // the data file written
    std::string Meldung;         // German; empty on success
    explicit operator bool() const { return Ok; }
};

// Reads `quelle`, checks it, and writes "Tägliche Losungen YYYY 00.wwo" into `systemordner`,
// replacing a file of that year only once the new one is complete. Writes nothing on refusal.
ImportErgebnis LosungenImportieren(const std::filesystem::path& quelle,
                                   const std::filesystem::path& systemordner,
                                   const ImportFortschritt& fortschritt = {});

} // namespace tf
