/*
 * Implements the bounds and time handling shared by remote listings: the message for a passed
 * bound, the counter that enforces the entry and name bounds, and readers and writers for the
 * MLSD, HTTP and LIST time shapes. Each reader cuts its text into fixed-width digit fields with
 * Ziffern and Uhrzeit, then hands the calendar fields to UtcSekunden, which checks that the date
 * exists and returns seconds since 1970. The writers go the other way through Zerlegen, which
 * splits seconds into calendar fields.
 */
#include "core/publish/fernliste.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

#include "core/publish/text.h"

namespace tf::publish {
namespace {

// "100.000".
std::string MitPunkten(std::size_t n) {
    // Inserts a dot every three digits from the right: 1234567 gives "1.234.567", 100000 gives
    // "100.000".
    std::string ziffern = std::to_string(n);
    for (std::size_t p = ziffern.size(); p > 3; p -= 3)
        ziffern.insert(p - 3, ".");
    return ziffern;
}

// "16 MB" for whole megabytes, else "1.234 Bytes".
std::string Umfang(std::size_t bytes) {
    // Exact multiples only: 16'000'000 gives "16 MB", while 16'500'000 gives "16.500.000 Bytes".
    if (bytes >= 1'000'000 && bytes % 1'000'000 == 0)
        return MitPunkten(bytes / 1'000'000) + " MB";
    return MitPunkten(bytes) + (bytes == 1 ? " Byte" : " Bytes");
}

// The number of exactly `stellen` (at most 4) digits at the start of `s`; nothing otherwise.
std::optional<int> Ziffern(std::string_view s, std::size_t stellen) {
    if (s.size() < stellen || stellen == 0 || stellen > 4)
        return std::nullopt;
    // At most four digits keep the value below 10000, so the int cannot overflow.
    int wert = 0;
    for (std::size_t i = 0; i < stellen; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return std::nullopt;
        wert = wert * 10 + (s[i] - '0');
    }
    return wert;
}

// "17:42" or "7:05" (and with `sekunden` "17:42:05"): seconds of the day.
std::optional<int> Uhrzeit(std::string_view s, bool sekunden) {
    const std::size_t doppelpunkt = s.find(':');
    // The hour has one or two digits, so the colon must sit at index 1 or 2.
    if (doppelpunkt != 1 && doppelpunkt != 2)
        return std::nullopt;
    const auto stunde = Ziffern(s, doppelpunkt);
    // Example "7:05": hour 7, then the rest "05" is the minute, giving 7 * 3600 + 5 * 60 = 25500.
    // With seconds, the rest must be exactly "MM:SS".
    s.remove_prefix(doppelpunkt + 1);
    const auto minute = Ziffern(s, 2);
    int sekunde = 0;
    if (sekunden) {
        if (s.size() != 5 || s[2] != ':' || !Ziffern(s.substr(3), 2))
            return std::nullopt;
        sekunde = *Ziffern(s.substr(3), 2);
    } else if (s.size() != 2) {
        return std::nullopt;
    }
    // The hour and minute are checked only here because Ziffern may have failed on either; second
    // 60 passes as a leap second.
    if (!stunde || !minute || *stunde > 23 || *minute > 59 || sekunde > 60)
        return std::nullopt;
    return *stunde * 3600 + *minute * 60 + sekunde;
}

constexpr std::array<std::string_view, 12> kMonate = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Starts with Thursday because day 0, 1970-01-01, was a Thursday; HttpZeitSchreiben indexes it by
// days since 1970 modulo 7.
constexpr std::array<std::string_view, 7> kWochentage = {"Thu", "Fri", "Sat", "Sun",
                                                         "Mon", "Tue", "Wed"};

struct Zerlegt {
    int Jahr, Monat, Tag, Stunde, Minute, Sekunde;
    std::int64_t TageSeit1970;
};

Zerlegt Zerlegen(std::int64_t zeit) {
    using namespace std::chrono;
    // Division truncates toward zero, so a negative time needs the day moved back by one: -1 gives
    // day -1 and rest 86399, that is 1969-12-31 23:59:59.
    std::int64_t tage = zeit / 86400;
    std::int64_t rest = zeit % 86400;
    if (rest < 0) {
        rest += 86400;
        --tage;
    }
    const year_month_day d{sys_days{days{tage}}};
    return {static_cast<int>(d.year()),
            static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(static_cast<unsigned>(d.day())),
            static_cast<int>(rest / 3600),
            static_cast<int>(rest / 60 % 60),
            static_cast<int>(rest % 60),
            tage};
}

} // namespace

Uebertragungsergebnis GrenzeUeberschritten(Listengrenze grenze, const Listengrenzen& grenzen,
                                           std::size_t offset, std::string_view host,
                                           std::string_view ordner) {
    std::string was;
    switch (grenze) {
    case Listengrenze::Eintraege:
        // Each case names the bound that was passed together with its value, e.g. "mehr als
        // 100.000 Einträge".
        was = "mehr als " + MitPunkten(grenzen.Eintraege) + " Einträge";
        break;
    case Listengrenze::Namensbytes:
        was = "Namen von zusammen mehr als " + Umfang(grenzen.Namensbytes);
        break;
    case Listengrenze::Bytes:
        was = "eine Verzeichnisliste von mehr als " + Umfang(grenzen.Bytes);
        break;
    }
    std::string text = "Der Server ";
    if (!host.empty())
        text += std::string(host) + " ";
    text += "liefert ";
    // The folder is named only together with a host, matching the two message shapes described at
    // the declaration.
    if (!host.empty())
        text += "für den Ordner „" + std::string(ordner) + "“ ";
    return {
        Uebertragungsfehler::Protokoll, offset,
        text + was +
            "; die Auflistung wurde abgebrochen. Ist im Profil der richtige Ordner eingetragen?"};
}

bool Listenzaehler::Zaehlen(std::string_view name) {
    // The entry is counted before its name, so with the default 100'000 the 100'001st call fails
    // on entries whatever the name's length. Later calls keep counting and keep failing.
    if (++eintraege_ > grenzen_.Eintraege) {
        grenze_ = Listengrenze::Eintraege;
        return false;
    }
    namensbytes_ += name.size();
    if (namensbytes_ > grenzen_.Namensbytes) {
        grenze_ = Listengrenze::Namensbytes;
        return false;
    }
    return true;
}

std::optional<std::int64_t> UtcSekunden(int jahr, int monat, int tag, int stunde, int minute,
                                        int sekunde) {
    using namespace std::chrono;
    // The range check keeps the year within what std::chrono::year holds, and each field within
    // its unit, before any date is built.
    if (jahr < -30000 || jahr > 30000 || monat < 1 || monat > 12 || tag < 1 || tag > 31 ||
        stunde < 0 || stunde > 23 || minute < 0 || minute > 59 || sekunde < 0 || sekunde > 60)
        return std::nullopt;
    const year_month_day d{year{jahr}, month{static_cast<unsigned>(monat)},
                           day{static_cast<unsigned>(tag)}};
    // ok() rejects days the month lacks, such as 31 April or 29 February of a common year.
    if (!d.ok())
        return std::nullopt;
    const std::int64_t tage = sys_days{d}.time_since_epoch().count();
    return tage * 86400 + stunde * 3600 + minute * 60 + sekunde;
}

int MonatAusKuerzel(std::string_view wort) {
    // clang-format off
    static constexpr std::array<std::pair<std::string_view, int>, 17> kNamen = {{
        {"jan", 1}, {"feb", 2}, {"mar", 3}, {"m\xC3\xA4r", 3}, {"mrz", 3}, {"apr", 4},
        {"may", 5}, {"mai", 5}, {"jun", 6}, {"jul", 7}, {"aug", 8}, {"sep", 9},
        {"oct", 10}, {"okt", 10}, {"nov", 11}, {"dec", 12}, {"dez", 12},
    }};
    // clang-format on
    if (wort.size() > 4) // "mär" is the longest, in bytes
        return 0;
    std::string klein(wort);
    for (char& c : klein)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (klein == "m\xC3\x84r") // "MÄR"
        return 3;
    for (const auto& [name, monat] : kNamen)
        if (klein == name)
            return monat;
    return 0;
}

std::optional<std::int64_t> MlsdZeitLesen(std::string_view wert) {
    // Exactly 14 digits, optionally followed by '.' and a fraction whose digits are checked but
    // not used.
    if (wert.size() < 14 || (wert.size() > 14 && wert[14] != '.'))
        return std::nullopt;
    for (std::size_t i = 15; i < wert.size(); ++i)
        if (wert[i] < '0' || wert[i] > '9')
            return std::nullopt;
    const auto jahr = Ziffern(wert, 4), monat = Ziffern(wert.substr(4), 2),
               tag = Ziffern(wert.substr(6), 2), stunde = Ziffern(wert.substr(8), 2),
               minute = Ziffern(wert.substr(10), 2), sekunde = Ziffern(wert.substr(12), 2);
    if (!jahr || !monat || !tag || !stunde || !minute || !sekunde)
        return std::nullopt;
    return UtcSekunden(*jahr, *monat, *tag, *stunde, *minute, *sekunde);
}

std::optional<std::int64_t> HttpZeitLesen(std::string_view text) {
    // "Sun, 13 Dec 2026 17:42:05 GMT": the weekday is not checked against the date.
    text = Beschnitten(text);
    const std::size_t komma = text.find(',');
    // Drops the weekday together with its comma; without a comma the text is read from its start.
    if (komma != std::string_view::npos)
        text.remove_prefix(komma + 1);
    std::array<std::string_view, 5> teile;
    for (std::string_view& teil : teile) {
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        const std::size_t ende = std::min(text.find(' '), text.size());
        teil = text.substr(0, ende);
        text.remove_prefix(ende);
    }
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    const std::string_view zone = teile[4];
    // Exactly five fields must be present with nothing after them; "GMT", "UTC" and "+0000" all
    // mean UTC.
    if (!text.empty() || (zone != "GMT" && zone != "UTC" && zone != "+0000"))
        return std::nullopt;
    if (teile[0].size() > 2 || teile[2].size() != 4 || teile[3].size() != 8)
        return std::nullopt;
    const auto tag = Ziffern(teile[0], teile[0].size());
    // An unknown month gives 0, which UtcSekunden refuses, so it needs no check of its own.
    const int monat = MonatAusKuerzel(teile[1]);
    const auto jahr = Ziffern(teile[2], 4);
    const auto uhrzeit = Uhrzeit(teile[3], true);
    if (!tag || !jahr || !uhrzeit)
        return std::nullopt;
    const auto datum = UtcSekunden(*jahr, monat, *tag);
    if (!datum)
        return std::nullopt;
    return *datum + *uhrzeit;
}

std::optional<std::int64_t> LsZeitLesen(std::string_view monatswort, std::string_view tagwort,
                                        std::string_view uhrzeitOderJahr, std::int64_t jetzt) {
    const int monat = MonatAusKuerzel(monatswort);
    if (monat == 0 || tagwort.empty() || tagwort.size() > 2)
        return std::nullopt;
    const auto tag = Ziffern(tagwort, tagwort.size());
    if (!tag)
        return std::nullopt;
    // Four characters without a colon are a year; "7:05" is also four long but holds a colon, so
    // it is read as a time.
    if (uhrzeitOderJahr.size() == 4 && uhrzeitOderJahr.find(':') == std::string_view::npos) {
        const auto jahr = Ziffern(uhrzeitOderJahr, 4);
        return jahr ? UtcSekunden(*jahr, monat, *tag) : std::nullopt;
    }
    const auto uhrzeit = Uhrzeit(uhrzeitOderJahr, false);
    if (!uhrzeit)
        return std::nullopt;
    // The latest year in which the day and time lie at most a day after `jetzt`. 29 February
    // may lie eight years back (1896 → 1904).
    constexpr std::int64_t kSpielraum = 86400;
    const int jahrJetzt = Zerlegen(jetzt).Jahr;
    // Tries years from the next one back: with jetzt on 2026-01-05, "Dec 13 17:42" is too late in
    // 2027 and in 2026 and lands in 2025. Years in which the date does not exist give nullopt and
    // are skipped.
    for (int jahr = jahrJetzt + 1; jahr >= jahrJetzt - 8; --jahr)
        if (const auto t = UtcSekunden(jahr, monat, *tag); t && *t + *uhrzeit <= jetzt + kSpielraum)
            return *t + *uhrzeit;
    return std::nullopt;
}

std::optional<std::int64_t> IsoZeitLesen(std::string_view datum, std::string_view uhrzeitOderJahr) {
    if (datum.size() != 10 || datum[4] != '-' || datum[7] != '-')
        return std::nullopt;
    const auto jahr = Ziffern(datum, 4), monat = Ziffern(datum.substr(5), 2),
               tag = Ziffern(datum.substr(8), 2);
    if (!jahr || !monat || !tag)
        return std::nullopt;
    const auto t = UtcSekunden(*jahr, *monat, *tag);
    if (!t)
        return std::nullopt;
    // A year in place of the time adds nothing, so the result is the date's midnight.
    if (uhrzeitOderJahr.find(':') == std::string_view::npos)
        return t;
    const auto uhrzeit = Uhrzeit(uhrzeitOderJahr, false);
    if (!uhrzeit)
        return std::nullopt;
    return *t + *uhrzeit;
}

std::string MlsdZeitSchreiben(std::int64_t zeit) {
    const Zerlegt z = Zerlegen(zeit);
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%04d%02d%02d%02d%02d%02d", z.Jahr, z.Monat, z.Tag,
                  z.Stunde, z.Minute, z.Sekunde);
    return puffer;
}

std::string HttpZeitSchreiben(std::int64_t zeit) {
    const Zerlegt z = Zerlegen(zeit);
    // Adding 7 makes the remainder non-negative for days before 1970.
    const std::int64_t wochentag = ((z.TageSeit1970 % 7) + 7) % 7;
    char puffer[48];
    std::snprintf(puffer, sizeof puffer, "%s, %02d %s %04d %02d:%02d:%02d GMT",
                  kWochentage[static_cast<std::size_t>(wochentag)].data(), z.Tag,
                  kMonate[static_cast<std::size_t>(z.Monat - 1)].data(), z.Jahr, z.Stunde, z.Minute,
                  z.Sekunde);
    return puffer;
}

std::string IsoZeitSchreiben(std::int64_t zeit) {
    const Zerlegt z = Zerlegen(zeit);
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%04d-%02d-%02d %02d:%02d", z.Jahr, z.Monat, z.Tag,
                  z.Stunde, z.Minute);
    return puffer;
}

} // namespace tf::publish
