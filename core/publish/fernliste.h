#pragma once
// What the readers of remote folder listings share (SFTP READDIR, FTP MLSD and LIST, WebDAV
// PROPFIND): the bounds that every listing keeps, and the time stamps they show.
//
// Bounds. A server decides how long a listing goes on; one that answers without end (the
// entry "." again and again, ever longer names, ever more entries) would fill the memory while
// its bytes keep the stall timer from firing. So each listing ends with a Protokoll failure
// once it passes one of these:
//   - Eintraege: entries of one folder, the names that are left out ("." and "..", the
//     folder's own entry, special files) included; SFTP also ends after this many READDIR
//     answers and one more (the end), so that answers without a name end too;
//   - Namensbytes: the bytes of all those names together;
//   - Bytes: the size of the listing text (FTP) or of the answer (WebDAV).
// The largest folder that publishing writes holds a few hundred files; the bounds leave room
// for a web space shared with other content and keep the memory of a listing to some tens of
// megabytes. The byte bound stays below the 64 MiB at which an FTP or WebDAV transfer stops
// keeping an answer at all (kHoechsterInhalt in core/publish/curl/curl_sitzung.h); a listing
// cut off there fails with the byte bound's message too.
//
// Times. Every reader gives the modification time as seconds since 1970-01-01 UTC in the
// shape its listing shows it:
//   - MLSD "modify=YYYYMMDDHHMMSS[.fff]" (UTC; the fraction is dropped);
//   - WebDAV getlastmodified "Sun, 13 Dec 2026 17:42:05 GMT" (the HTTP date);
//   - LIST "Dec 13 17:42" (no year), "Dec 13  2025" (no time: midnight), and
//     "2026-12-13 17:42". LIST times are in the server's own zone, which nobody tells; they
//     are taken as UTC, which is enough because a time is only ever compared with what an
//     earlier listing of the same server showed. Without a year, the year is the latest one
//     in which the day and time are at most one day after a reference time `jetzt` (a file
//     is not from the future; the day allows for server zones ahead of UTC and clocks that
//     differ). The same text and reference always give the same time.
// A time that cannot be read gives no time (nullopt), never a failure: sizes alone still
// tell changes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/publish/gegenstelle.h"

namespace tf::publish {

struct Listengrenzen {
    std::size_t Eintraege = 100'000;
    std::size_t Namensbytes = 16'000'000;
    std::size_t Bytes = 50'000'000;
};

// Which bound a listing passed.
enum class Listengrenze : std::uint8_t { Eintraege, Namensbytes, Bytes };

// The failure (Protokoll) of a listing that passed a bound, e.g.
// "Der Server example.org liefert für den Ordner „www/2026“ mehr als 100.000 Einträge; die
// Auflistung wurde abgebrochen. Ist im Profil der richtige Ordner eingetragen?". Without a
// host and folder (the FTP and WebDAV readers, whose callers name both) it begins
// "Der Server liefert mehr als …".
Uebertragungsergebnis GrenzeUeberschritten(Listengrenze grenze, const Listengrenzen& grenzen,
                                           std::size_t offset, std::string_view host = {},
                                           std::string_view ordner = {});

// Counts one listing against the bounds: each entry read (left out or not) with its name.
class Listenzaehler {
  public:
    explicit Listenzaehler(const Listengrenzen& grenzen) : grenzen_(grenzen) {}
    // False once the entries or the name bytes pass their bound; `Grenze()` says which.
    bool Zaehlen(std::string_view name);
    Listengrenze Grenze() const { return grenze_; }

  private:
    Listengrenzen grenzen_;
    std::size_t eintraege_ = 0;
    std::size_t namensbytes_ = 0;
    Listengrenze grenze_ = Listengrenze::Eintraege;
};

// Seconds since 1970-01-01 UTC of a date and time of the proleptic Gregorian calendar;
// nothing for a date or time that does not exist (second 60, a leap second, is allowed).
std::optional<std::int64_t> UtcSekunden(int jahr, int monat, int tag, int stunde = 0,
                                        int minute = 0, int sekunde = 0);

// 1..12 for the three-letter English or German month names ("Dec", "dez", "Mär", "Mrz",
// "May", "Mai"; any case); 0 for another word.
int MonatAusKuerzel(std::string_view wort);

// The readers' time shapes (see above); nothing when the text is not of that shape.
std::optional<std::int64_t> MlsdZeitLesen(std::string_view wert);
std::optional<std::int64_t> HttpZeitLesen(std::string_view text);
// LIST: the month word, the day, and the time "17:42" or the year "2025".
std::optional<std::int64_t> LsZeitLesen(std::string_view monat, std::string_view tag,
                                        std::string_view uhrzeitOderJahr, std::int64_t jetzt);
// LIST: the date "2026-12-13" and the time "17:42" (or a year, which adds nothing).
std::optional<std::int64_t> IsoZeitLesen(std::string_view datum, std::string_view uhrzeitOderJahr);

// The writers of the same shapes, for times of the years 0 to 9999 (the readers give no
// others): "20261213174205", "Sun, 13 Dec 2026 17:42:05 GMT", "2026-12-13 17:42" (seconds
// dropped).
std::string MlsdZeitSchreiben(std::int64_t zeit);
std::string HttpZeitSchreiben(std::int64_t zeit);
std::string IsoZeitSchreiben(std::int64_t zeit);

} // namespace tf::publish
