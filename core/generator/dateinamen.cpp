/*
 * Classifies and names the files of the two editions in a year folder. Ausgabeordner gives a
 * year's folder, RolleIn sorts a file name into resource, page or overview for the upload order,
 * and IstErzeugteDatei tells the names a run writes from any others. The day-page test
 * IstTagesseite serves both editions.
 */
#include "core/generator/dateinamen.h"

#include <string>

#include "core/generator/modern/jahrgang.h"

namespace tf {
namespace {

bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

// "MMDD.html" with a month 01 to 12 and a day 01 to 31.
bool IstTagesseite(std::string_view name) {
    // Only the shape is checked, so "0231.html" passes: the day is never compared with the length
    // of its month.
    if (name.size() != 9 || name.substr(4) != ".html")
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (!IstZiffer(name[i]))
            return false;
    const int monat = (name[0] - '0') * 10 + (name[1] - '0');
    const int tag = (name[2] - '0') * 10 + (name[3] - '0');
    return monat >= 1 && monat <= 12 && tag >= 1 && tag <= 31;
}

} // namespace

std::string_view AusgabeName(Ausgabe a) {
    return a == Ausgabe::Klassisch ? "Klassisch" : "Modern";
}

std::string Ausgabeordner(Ausgabe a, int jahr) {
    if (a == Ausgabe::Klassisch)
        return std::to_string(jahr);
    return std::string(kModernOrdner) + "/" + std::to_string(jahr);
}

Dateirolle RolleIn(Ausgabe a, std::string_view name) {
    if (name.size() < 5 || name.substr(name.size() - 5) != ".html")
        return Dateirolle::Ressource;
    if (a == Ausgabe::Klassisch)
        return name == "kalender.html" ? Dateirolle::Uebersicht : Dateirolle::Seite;
    return name == kModernKalender || name == kModernHeute ? Dateirolle::Uebersicht
                                                           : Dateirolle::Seite;
}

bool IstErzeugteDatei(Ausgabe a, std::string_view name, int jahr) {
    if (IstTagesseite(name))
        return true;
    if (a == Ausgabe::Klassisch) {
        // A print page name is "d" before a day page name, e.g. "d0417.html", which makes 10
        // characters.
        if (name.size() == 10 && name[0] == 'd' && IstTagesseite(name.substr(1)))
            return true;
        for (const std::string_view n : kJahrgangsdateien)
            if (n == name)
                return true;
        return false;
    }
    for (const std::string_view n : {kModernKalender, kModernHeute, kModernStil, kModernSkript})
        if (n == name)
            return true;
    // Data files of another year do not count, so "losungen-2025.json" is not ours in a run for
    // 2026.
    return name == LosungenJsonName(jahr) || name == LosungenIcsName(jahr);
}

} // namespace tf
