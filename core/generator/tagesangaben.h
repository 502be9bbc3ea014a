#pragma once
#include <string>
#include <string_view>

#include "core/base/datum.h"

namespace tf {

// The names of one day of a generated year.
struct Tagesangaben {
    std::string Jahr;            // the year as the year list shows it
    int Tage = 0;                // days in the data file
    int DatensatzID = 0;         // 1 = 1 January
    std::string DatumstitelLang; // "Sonntag, 2. Januar 2005" (UTF-8)
    std::string DatumstitelKurz; // "02.01.2005"
    std::string HtmlDateiName;   // "0102.html"
    std::string HtmlTagZurueck;  // previous date's page
    std::string HtmlTagVor;      // next date's page
};

// MMDD.html of a date.
std::string HtmlDateiNameZu(const Datum& d);

Tagesangaben TagesangabenErmitteln(std::string_view jahr, int tage, int datensatzID);

} // namespace tf
