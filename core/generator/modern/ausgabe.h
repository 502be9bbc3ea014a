#pragma once
#include <functional>
#include <string_view>

#include "core/generator/adressen.h"
#include "core/generator/modern/jahrgang.h"
#include "core/style/einstellung.h"

namespace tf {

// Receives one composed file: its name inside the edition's folder and its bytes.
using Ablage = std::function<void(std::string_view name, std::string_view inhalt)>;

// Composes every file of a year's modern edition and hands each to `ablegen`: "stil.css",
// the day pages, "index.html", "heute.html", "losung.js", the JSON and the iCalendar file.
// `zeitstempel` is the iCalendar DTSTAMP (IcsZeitstempelZumJahrgang).
void ModerneAusgabeErstellen(const Einstellung& e, const ModernerJahrgang& j,
                             std::string_view zeitstempel, const Ablage& ablegen,
                             const Adressen& adr = StandardAdressen);

} // namespace tf
