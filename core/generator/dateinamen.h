#pragma once
// The names of the files a generation run writes into a year folder (`Datenordner/YEAR/`) and
// into a folder of the modern edition (`Datenordner/modern/YEAR/`). Whoever must tell our own
// files from others in such a folder (publishing with removal of stale files) asks here.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tf {

// Fixed names in a year folder: the calendar, the frameset scripts (the "x" one of older runs
// is removed by every run), the arrow images of both colours and the print icon.
inline constexpr std::array<std::string_view, 12> kJahrgangsdateien = {
    "kalender.html",  "framesetnachladen.js", "framesetnachladenx.js", "xgdown001.gif",
    "xgnext001.gif",  "xgoup001.gif",         "xgprev001.gif",         "xgdown009.gif",
    "xgnext009.gif",  "xgoup009.gif",         "xgprev009.gif",         "xdruckformat.gif"};

// The editions a run can write. Each knows its folder of a year and which files it consists
// of; whoever handles editions (the run, the year list, publishing) asks here instead of knowing
// folder names, so a further edition is one more entry here.
enum class Ausgabe : std::uint8_t { Klassisch, Modern };
inline constexpr std::array<Ausgabe, 2> kAusgaben = {Ausgabe::Klassisch, Ausgabe::Modern};

// A set of editions.
class Ausgabenmenge {
  public:
    constexpr Ausgabenmenge() = default;
    constexpr Ausgabenmenge(std::initializer_list<Ausgabe> liste) {
        for (const Ausgabe a : liste)
            bits_ = static_cast<std::uint8_t>(bits_ | Bit(a));
    }
    static constexpr Ausgabenmenge Alle() {
        Ausgabenmenge m;
        for (const Ausgabe a : kAusgaben)
            m.Setzen(a, true);
        return m;
    }
    constexpr bool Enthaelt(Ausgabe a) const { return (bits_ & Bit(a)) != 0; }
    constexpr void Setzen(Ausgabe a, bool an) {
        bits_ = static_cast<std::uint8_t>(an ? bits_ | Bit(a) : bits_ & ~Bit(a));
    }
    constexpr bool Leer() const { return bits_ == 0; }
    constexpr bool operator==(const Ausgabenmenge&) const = default;

  private:
    static constexpr std::uint8_t Bit(Ausgabe a) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(a));
    }
    std::uint8_t bits_ = 0;
};

// The edition's name in settings and messages: "Klassisch", "Modern".
std::string_view AusgabeName(Ausgabe a);

// The folder of the edition's year below the Datenordner, and below the remote folder on the
// server: "2026" for the classic edition, "modern/2026" for the modern one.
std::string Ausgabeordner(Ausgabe a, int jahr);

// The page in the Datenordner itself that forwards to today's page of the classic edition.
inline constexpr std::string_view kHeuteSeite = "heute.html";

// What a file does in its edition, for the order of an upload: what pages use (pictures,
// scripts, style sheet, data files), the day and print pages, and the pages that link them
// (the calendars, the modern edition's index.html and heute.html).
enum class Dateirolle : std::uint8_t { Ressource, Seite, Uebersicht };
Dateirolle RolleIn(Ausgabe a, std::string_view name);

// True when a run for `jahr` writes a file of this name into the edition's folder: the fixed
// names, the day pages "MMDD.html" and, in a classic year folder, the print pages
// "dMMDD.html"; in the modern edition also "losungen-YEAR.json" and "losungen-YEAR.ics" of
// that year.
bool IstErzeugteDatei(Ausgabe a, std::string_view name, int jahr);

} // namespace tf
