#pragma once
// The two sample pages of the live preview, "temp.html" and "tempk.html" in the system
// folder. Fixed sample data, links that stay inside the preview.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/datei.h"
#include "core/generator/bibellinks.h"
#include "core/style/einstellung.h"

namespace tf {

inline constexpr std::string_view kBeispielLosung = "Gehorsam ist besser als Opfer.";
inline constexpr std::string_view kBeispielLosungStelle = "1.Samuel 15,22";
inline constexpr std::string_view kBeispielLehrtext =
    "Wer sein Wort hält, in dem ist wahrlich die Liebe Gottes vollkommen.";
inline constexpr std::string_view kBeispielLehrtextStelle = "1.Johannes 2,5";

inline constexpr std::string_view kBeispielLosungDatei = "temp.html";
inline constexpr std::string_view kBeispielKalenderDatei = "tempk.html";

// The sample day page (Windows-1252 bytes), composed by the day page's writer in its sample
// kind. `haken` are the ticks of the translation boxes; by default they follow the style's
// BibUebers.
std::string BeispielLosungSeiteErstellen(const Einstellung& e, const Uebersetzungshaken& haken);
std::string BeispielLosungSeiteErstellen(const Einstellung& e);

// The sample calendar (Windows-1252 bytes).
std::string BeispielKalenderSeiteErstellen(const Einstellung& e);

// Write "temp.html" / "tempk.html" into the system folder; a failure says why.
Dateiergebnis hBeispielLosungAktualisieren(const std::filesystem::path& systemordner,
                                           const Einstellung& e, const Uebersetzungshaken& haken);
Dateiergebnis hBeispielLosungAktualisieren(const std::filesystem::path& systemordner,
                                           const Einstellung& e);
Dateiergebnis hBeispielKalenderAktualisieren(const std::filesystem::path& systemordner,
                                             const Einstellung& e);

// Both sample pages, the calendar first; the first failure when one could not be written.
Dateiergebnis BeispieleSchreiben(const std::filesystem::path& systemordner, const Einstellung& e);

} // namespace tf
