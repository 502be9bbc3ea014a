#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/datei.h"
#include "core/generator/adressen.h"
#include "core/generator/fragmente.h"

namespace tf {

// The year calendar "kalender.html" (Windows-1252 bytes). `f` is built for the same year.
std::string KalenderSeiteErstellen(const Seitenfragmente& f, std::string_view jahr, int tage,
                                   std::string_view pfadangabe,
                                   const Adressen& adressen = StandardAdressen);

// Composes the calendar of a year and writes it to `pfadDatei` (the year folder's
// "kalender.html") through SeiteSchreiben.
Dateiergebnis hKalenderZumJahrErstellen(const Seitenfragmente& f, std::string_view jahr, int tage,
                                        const std::filesystem::path& pfadDatei,
                                        std::string_view pfadangabe);

// The shortened sample calendar of the preview: year 2002, January and February only, every
// link inside the page.
std::string BeispielKalenderSeiteErstellen(const Seitenfragmente& f,
                                           const Adressen& adressen = StandardAdressen);

} // namespace tf
