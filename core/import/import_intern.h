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
    int Zeile = 0; // 1-based line where the day starts
    std::optional<std::string> Datum;
    std::optional<std::string> Losungstext;
    std::optional<std::string> Losungsvers;
    std::optional<std::string> Lehrtext;
    std::optional<std::string> Lehrtextvers;
};

ImportGelesen Abgelehnt(std::string meldung);
std::string Zeilenmeldung(int zeile, std::string_view text);
std::string GroesseMeldung();

// Checks the days as one calendar year and maps them to day texts.
ImportGelesen JahrgangBilden(const std::vector<RohTag>& tage);

} // namespace tf::importdetail
