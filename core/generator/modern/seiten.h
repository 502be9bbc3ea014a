#pragma once
// The HTML5 pages of the modern edition: UTF-8, one shared "stil.css", links relative to the
// edition's own folder.
#include <cstddef>
#include <string>

#include "core/generator/adressen.h"
#include "core/generator/modern/jahrgang.h"
#include "core/style/einstellung.h"

namespace tf {

// The page MMDD.html of day `index` of `j`; a day's name stands above the Losung
// (class "sonntagsname"). Previous and next links lead to the neighbouring
// days of `j` that have a page. Clears `out` and composes the page into it.
void ModerneTagesseiteErstellen(std::string& out, const Einstellung& e, const ModernerJahrgang& j,
                                std::size_t index, const Adressen& adr = StandardAdressen);
std::string ModerneTagesseiteErstellen(const Einstellung& e, const ModernerJahrgang& j,
                                       std::size_t index, const Adressen& adr = StandardAdressen);

// "index.html": the year as twelve month grids, each day with a page linked (a day with a name
// as class "benannt", the name in the link's text and title), and the
// information section with the publisher's permission note.
std::string ModernenKalenderErstellen(const Einstellung& e, const ModernerJahrgang& j,
                                      const Adressen& adr = StandardAdressen);

// "heute.html": forwards to today's page when today lies in `jahr`. On another date it tries
// the same day's page of that year's edition beside this one (../YEAR/MMDD.html) and, when
// there is none, stays and says that this edition holds no text for that year. The query
// "?datum=YYYY-MM-DD" chooses the date instead of the visitor's clock.
std::string ModerneHeuteSeiteErstellen(int jahr);

} // namespace tf
