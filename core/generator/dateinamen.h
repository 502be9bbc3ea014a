#pragma once
// The names of the files a generation run writes into a year folder (`Datenordner/YEAR/`) and
// into a folder of the modern edition (`Datenordner/modern/YEAR/`). Whoever must tell our own
// files from others in such a folder (publishing with removal of stale files) asks here.
#include <array>
#include <string_view>

namespace tf {

// Fixed names in a year folder: the calendar, the frameset scripts (the "x" one of older runs
// is removed by every run), the arrow images of both colours and the print icon.
inline constexpr std::array<std::string_view, 12> kJahrgangsdateien = {
    "kalender.html",  "framesetnachladen.js", "framesetnachladenx.js", "xgdown001.gif",
    "xgnext001.gif",  "xgoup001.gif",         "xgprev001.gif",         "xgdown009.gif",
    "xgnext009.gif",  "xgoup009.gif",         "xgprev009.gif",         "xdruckformat.gif"};

enum class Ausgabeordner { Jahrgang, ModernerJahrgang };

// True when a run for `jahr` writes a file of this name into such a folder: the fixed names,
// the day pages "MMDD.html" and, in a year folder, the print pages "dMMDD.html"; in the modern
// edition also "losungen-YEAR.json" and "losungen-YEAR.ics" of that year.
bool IstErzeugteDatei(Ausgabeordner ordner, std::string_view name, int jahr);

} // namespace tf
