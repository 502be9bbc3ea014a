#pragma once
// Shared parts of the download readers; not part of the public interface.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/import/import.h"

namespace tf::importdetail {

// One day as the download holds it: field texts in UTF-8, nullopt where a field is missing.
struct RohTag {
    int Zeile = 0;          // 1-based line where the day starts
    std::size_t Offset = 0; // byte offset where the day starts in the text as UTF-8
    std::optional<std::string> Datum;
    std::optional<std::string> Sonntag; // the Sunday's or feast's name; missing or empty: none
    std::optional<std::string> Losungstext;
    std::optional<std::string> Losungsvers;
    std::optional<std::string> Lehrtext;
    std::optional<std::string> Lehrtextvers;
};

// "Zeile N: text".
std::string Zeilenmeldung(int zeile, std::string_view text);
// "(mehr als 20 MB)".
std::string HoechstgroesseText();
// A file (or ZIP entry) over kImportHoechstgroesse.
Ergebnis<ImportFehler> ZuGross();

// Checks the days as one calendar year and maps them to day texts.
ImportGelesen JahrgangBilden(const std::vector<RohTag>& tage);

} // namespace tf::importdetail
