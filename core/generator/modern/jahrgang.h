#pragma once
// What the writers of the modern edition share: the year's days with text, the file names,
// and the publisher's permission note (genehmigung.h) that stands beside the verses.
#include <string>
#include <string_view>
#include <vector>

#include "core/base/datum.h"
#include "core/data/namensdatei.h"
#include "core/data/tagestext.h"
#include "core/generator/genehmigung.h"
#include "core/generator/tagesangaben.h"

namespace tf {

struct ModernerTag {
    tf::Datum Datum;
    std::string DatumstitelLang; // "Freitag, 2. Januar 2026"
    std::string DatumstitelKurz; // "02.01.2026"
    std::string Datei;           // "0102.html"
    Tagestext Text;
    std::string Sonntagsname; // "Karfreitag"; empty on a day without a name
};

// The days of one year that have a text, in date order.
struct ModernerJahrgang {
    int Jahr = 0;
    std::vector<ModernerTag> Tage;
};

ModernerTag ModernerTagErmitteln(const Tagesangaben& a, Tagestext text);

// Gives each day of `j` its name from `namen` (any order; names of days without a text are
// dropped). Every name goes through SonntagsnameBereinigen, so the writers get a bounded text
// without control characters whatever its source; they escape it for their format.
void SonntagsnamenZuordnen(ModernerJahrgang& j, const std::vector<Sonntagsname>& namen);

// "2026-01-02"
std::string IsoDatum(const Datum& d);

// The modern edition's folder of a year below the data folder: "modern/" + year.
inline constexpr std::string_view kModernOrdner = "modern";

// File names inside that folder.
inline constexpr std::string_view kModernKalender = "index.html";
inline constexpr std::string_view kModernHeute = "heute.html";
inline constexpr std::string_view kModernStil = "stil.css";
inline constexpr std::string_view kModernSkript = "losung.js";
std::string LosungenJsonName(int jahr); // "losungen-2026.json"
std::string LosungenIcsName(int jahr);  // "losungen-2026.ics"

// Version of the JSON data file's schema (resources/modern/losungen.schema.json).
inline constexpr int kLosungenJsonVersion = 1;

// A link that the style gives relative to a classic day page (folder `Datenordner/YEAR/`),
// rewritten for a modern page (folder `Datenordner/modern/YEAR/`) so that it reaches the
// same target. Absolute paths, addresses with a scheme and fragment-only links stay as typed.
std::string VerweisFuerModerneSeite(std::string_view verweis, int jahr);

} // namespace tf
