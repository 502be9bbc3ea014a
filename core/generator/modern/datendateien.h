#pragma once
// The year's texts as data: a JSON file for scripts and sites, an iCalendar file for
// calendar subscriptions.
#include <ctime>
#include <string>
#include <string_view>

#include "core/generator/adressen.h"
#include "core/generator/modern/jahrgang.h"

namespace tf {

// "losungen-YEAR.json", schema version kLosungenJsonVersion: the year, the permission note,
// the publisher's site, and every day with a text (date, date title, page, "sonntagsname" on a
// day with a name, and for Losung and Lehrtext the introduction, the verse and the reference).
std::string LosungenJsonErstellen(const ModernerJahrgang& j,
                                  const Adressen& adr = StandardAdressen);

// "losungen-YEAR.ics": one all-day event per day with a text; both references in the summary
// (after the day's name and ": " on a day with one),
// both verses and the permission note in the description. `zeitstempel` is the DTSTAMP value
// (IcsZeitstempelZumJahrgang).
std::string LosungenIcsErstellen(const ModernerJahrgang& j, std::string_view zeitstempel,
                                 const Adressen& adr = StandardAdressen);

// A time as an iCalendar UTC date-time, "20260102T030405Z".
std::string IcsZeitstempel(std::time_t zeit);

// The DTSTAMP of a year's calendar file: midnight UTC at the start of the year before, the year
// in which the texts are published ("20250101T000000Z" for 2026). It depends on the year alone,
// so every run with the same data writes the same file.
std::string IcsZeitstempelZumJahrgang(int jahr);

} // namespace tf
