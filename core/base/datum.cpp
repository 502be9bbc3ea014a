/*
 * Converts between calendar dates and a count of days since 1970-01-01, and builds the day of the
 * year, the weekday, German names and short texts on top of that count. TageSeitEpoche and
 * DatumAusTagen undo each other for valid dates, so DatumZumTag and Jahrestag go through the day
 * count instead of adding up month lengths.
 */
#include "core/base/datum.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace tf {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long long TageSeitEpoche(int j, int m, int t) {
    // The year is counted from March, so January and February belong to the year before and the
    // leap day falls at its end. Tracing 1970-01-01 gives y 1969, era 4, yoe 369, mp 10, doy 306
    // and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    const long long y = static_cast<long long>(j) - (m <= 2 ? 1 : 0);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long mp = (m + 9) % 12;
    const long long doy = (153 * mp + 2) / 5 + t - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Datum DatumAusTagen(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int t = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return Datum{static_cast<int>(y), m, t};
}

} // namespace

bool IstSchaltjahr(int jahr) {
    return (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
}

int TageImJahr(int jahr) {
    return IstSchaltjahr(jahr) ? 366 : 365;
}

int MonatsTage(int monat, bool schaltjahr) {
    static constexpr std::array<int, 12> kTage = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (monat < 1 || monat > 12)
        return 0;
    return monat == 2 && schaltjahr ? 29 : kTage[static_cast<std::size_t>(monat - 1)];
}

int TageImMonat(int jahr, int monat) {
    return MonatsTage(monat, IstSchaltjahr(jahr));
}

Datum DatumZumTag(int jahr, int n) {
    // n is added to the day count of 1 January, so n 0 gives 31 December of the year before, and n
    // 366 in a common year gives 1 January of the next year.
    return DatumAusTagen(TageSeitEpoche(jahr, 1, 1) + n - 1);
}

int Jahrestag(const Datum& d) {
    return static_cast<int>(TageSeitEpoche(d.Jahr, d.Monat, d.Tag) - TageSeitEpoche(d.Jahr, 1, 1)) +
           1;
}

int Wochentag(const Datum& d) {
    // 1970-01-01 was a Thursday (5 in Sunday-first counting).
    const long long z = TageSeitEpoche(d.Jahr, d.Monat, d.Tag);
    // Adding 7 lifts the negative remainders that % gives before 1970: z -1 gives (-1 + 11) % 7 =
    // 3, a Wednesday, which is returned as 4.
    const long long w = ((z % 7) + 7 + 4) % 7; // 0 = Sunday
    return static_cast<int>(w) + 1;
}

std::string_view WochentagName(int wochentag) {
    static constexpr std::array<std::string_view, 7> kNamen = {
        "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    if (wochentag < 1 || wochentag > 7)
        return {};
    return kNamen[static_cast<std::size_t>(wochentag - 1)];
}

std::string_view MonatName(int monat) {
    static constexpr std::array<std::string_view, 12> kNamen = {
        "Januar", "Februar", "März",      "April",   "Mai",      "Juni",
        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    if (monat < 1 || monat > 12)
        return {};
    return kNamen[static_cast<std::size_t>(monat - 1)];
}

void ZweiStellenAnhaengen(std::string& out, int wert) {
    out += static_cast<char>('0' + (wert / 10) % 10);
    out += static_cast<char>('0' + wert % 10);
}

std::string DatumKurz(const Datum& d) {
    char puffer[40];
    std::snprintf(puffer, sizeof puffer, "%02d.%02d.%04d", d.Tag, d.Monat, d.Jahr);
    return puffer;
}

int JahrAusText(std::string_view jahr) {
    int j = 0;
    // from_chars stops at the first character that does not belong to the number and leaves j at 0
    // when there is no number. So "2005 " gives 2005, and " 2005" gives 0.
    std::from_chars(jahr.data(), jahr.data() + jahr.size(), j);
    return j;
}

} // namespace tf
