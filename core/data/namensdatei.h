#pragma once
// The names of the church year's Sundays and feasts ("Karfreitag", "1. Sonntag im Advent") of
// one year. The yearly data file has no place for them, so the import keeps them in a small
// text file of ours beside it in the system folder, "Tägliche Losungen 2026 00 Namen.txt":
//
//   tagesfunke-sonntagsnamen 1
//   jahr 2026
//   datendatei 524288 9f0c2b7e4d1a3c55
//   2026-01-01 Neujahr
//   2026-04-03 Karfreitag
//
// UTF-8, every line ended by LF (a CR before it is ignored on reading). Line 1 names the format
// and its version, line 2 the year. Line 3 names the data file the names belong to: its size in
// bytes and its FNV-1a 64-bit hash in 16 lower-case hex digits (DatendateiKennung), so that
// names left beside a data file imported or copied later are recognised as not belonging to it.
// Then one line per named day, in date order and each date once: the date (YYYY-MM-DD, a day of
// the year), one blank, the name as SonntagsnameBereinigen leaves it (not empty). Nothing else.
// Days without a name have no line; a year without names has no file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/datum.h"
#include "core/base/ergebnis.h"

namespace tf {

// Longest name kept, in characters; a longer one is cut and ends with "…".
inline constexpr std::size_t kSonntagsnameHoechstlaenge = 300;

// A name as it may be kept and shown: invalid UTF-8 as U+FFFD, control characters (C0, DEL,
// C1) and line or paragraph separators as blanks, runs of blanks folded into one, blanks trimmed
// at both ends, at most kSonntagsnameHoechstlaenge characters.
std::string SonntagsnameBereinigen(std::string_view utf8);

struct Sonntagsname {
    tf::Datum Datum;
    std::string Name;
    bool operator==(const Sonntagsname&) const = default;
};

// The data file a names file belongs to: size and hash of its bytes.
struct Datendateikennung {
    std::uint64_t Groesse = 0;
    std::uint64_t Pruefsumme = 0; // FNV-1a, 64 bit
    bool operator==(const Datendateikennung&) const = default;
};
Datendateikennung DatendateiKennung(std::string_view datendatei);

struct Namensliste {
    int Jahr = 0;
    Datendateikennung Datendatei;
    std::vector<Sonntagsname> Namen; // in date order
    bool operator==(const Namensliste&) const = default;
};

// "Tägliche Losungen " + jahr + " 00 Namen.txt" (UTF-8).
std::string NamensdateiName(std::string_view jahr);

// The file's bytes (the names must be in date order and cleaned).
std::string NamensdateiText(const Namensliste& liste);

enum class Namensfehler : std::uint8_t {
    Keiner,
    // the file
    Fehlt,       // no names file for the year: the year has no names
    NichtLesbar, // there, but cannot be read (also a folder in its place)
    ZuGross,     // larger than kNamensdateiHoechstgroesse
    // the format (the offset is that of the line)
    Kopf,        // line 1 is not "tagesfunke-sonntagsnamen 1"
    Jahr,        // line 2 is not "jahr YYYY"
    Kennung,     // line 3 is not "datendatei SIZE HASH"
    Zeile,       // a name line is not "YYYY-MM-DD name"
    Datum,       // a date that does not exist or lies outside the year
    Reihenfolge, // a date not after the one before
    Name,        // a name that is empty or not cleaned (SonntagsnameBereinigen would change it)
    // belonging to the data file
    FremdesJahr,      // the names of another year
    FremdeDatendatei, // the names of another data file of the year
};

inline constexpr std::uintmax_t kNamensdateiHoechstgroesse = 1024 * 1024;

struct Namensergebnis : Ergebnis<Namensfehler> {
    using Ergebnis<Namensfehler>::Ergebnis;
    Namensergebnis() = default;
    Namensergebnis(Ergebnis<Namensfehler> e) : Ergebnis<Namensfehler>(std::move(e)) {}
    Namensliste Liste;
};

// Reads the bytes of a names file; a refusal names the first faulty line ("Zeile N: …").
Namensergebnis NamensdateiLesen(std::string_view bytes);

// The names of year `jahr` that belong to the data file `datendatei` (its bytes), from the names
// file in `systemordner`. Fehlt when there is none; every other refusal means the file is there
// but must not be used, and its description is one line saying so for the run's messages.
Namensergebnis NamenZurDatendatei(const std::filesystem::path& systemordner, int jahr,
                                  std::string_view datendatei);

} // namespace tf
