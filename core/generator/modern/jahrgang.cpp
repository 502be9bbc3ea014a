/*
 * Turns per-day data into ModernerTag values and attaches Sunday names to them. It also formats
 * ISO dates and the data file names, and rewrites links written for a classic day page so that
 * they work from the modern folder.
 */
#include "core/generator/modern/jahrgang.h"

#include <cstdio>

namespace tf {
namespace {

bool HatSchema(std::string_view v) {
    const std::size_t doppelpunkt = v.find(':');
    return doppelpunkt != std::string_view::npos &&
           v.substr(0, doppelpunkt).find('/') == std::string_view::npos;
}

} // namespace

ModernerTag ModernerTagErmitteln(const Tagesangaben& a, Tagestext text) {
    // DatensatzID is used as the day of the year within the year parsed from a.Jahr. The Sunday
    // name starts empty and is filled in later by SonntagsnamenZuordnen.
    return ModernerTag{DatumZumTag(JahrAusText(a.Jahr), a.DatensatzID),
                       a.DatumstitelLang,
                       a.DatumstitelKurz,
                       a.HtmlDateiName,
                       std::move(text),
                       {}};
}

void SonntagsnamenZuordnen(ModernerJahrgang& j, const std::vector<Sonntagsname>& namen) {
    // Every name is compared with every day. If a date appears twice in `namen`, the later entry
    // overwrites the earlier one; days that match no name keep an empty name.
    for (const Sonntagsname& n : namen)
        for (ModernerTag& tag : j.Tage)
            if (tag.Datum == n.Datum)
                tag.Sonntagsname = SonntagsnameBereinigen(n.Name);
}

std::string IsoDatum(const Datum& d) {
    char puffer[16];
    const int n = std::snprintf(puffer, sizeof puffer, "%04d-%02d-%02d", d.Jahr, d.Monat, d.Tag);
    return std::string(puffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string LosungenJsonName(int jahr) {
    return "losungen-" + std::to_string(jahr) + ".json";
}

std::string LosungenIcsName(int jahr) {
    return "losungen-" + std::to_string(jahr) + ".ics";
}

std::string VerweisFuerModerneSeite(std::string_view verweis, int jahr) {
    if (verweis.starts_with('/') || verweis.starts_with('#') || HatSchema(verweis))
        return std::string(verweis);
    // Walk from the modern folder to the classic one ("../../YEAR/"), then along the link.
    std::vector<std::string> teile = {"..", "..", std::to_string(jahr)};
    std::string_view rest = verweis;
    // Consumes the link one segment at a time, up to each slash. Whatever follows the last slash
    // (the file name, plus any query or fragment) stays in `rest` and is appended unchanged.
    // Example for 2026: "../bilder/a.png" starts from "..","..","2026"; the ".." removes "2026"
    // and "bilder" is added, giving "../../bilder/a.png". A plain "x.html" becomes
    // "../../2026/x.html".
    while (true) {
        const std::size_t schraeg = rest.find('/');
        if (schraeg == std::string_view::npos)
            break;
        const std::string_view teil = rest.substr(0, schraeg);
        rest.remove_prefix(schraeg + 1);
        if (teil == "..") {
            // A ".." cancels the last real folder. If only ".." entries are left, another ".." is
            // added, so the path climbs further up.
            if (!teile.empty() && teile.back() != "..")
                teile.pop_back();
            else
                teile.emplace_back("..");
        } else if (!teil.empty() && teil != ".") {
            teile.emplace_back(teil);
        }
    }
    std::string ergebnis;
    for (const std::string& teil : teile) {
        ergebnis += teil;
        ergebnis += '/';
    }
    ergebnis += rest;
    return ergebnis;
}

} // namespace tf
