#pragma once
// Demo data source (resources/demo/demolosungen.txt) and the yearly demo data files built
// from it. Header-only, shared by tools/demodaten_erzeugen.cpp and its tests.
//
// Source format, UTF-8: lines starting with '#' and empty lines are ignored; every day's pair
// is two lines, the Losung first:
//   AT <reference> | [<introduction ending with ':'> |] <verse>
//   NT <reference> | [<introduction ending with ':'> |] <verse>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/datum.h"
#include "core/base/ergebnis.h"
#include "core/data/datendatei_schreiber.h"
#include "core/data/tagestext.h"
#include "core/data/zeichensatz.h"

namespace tf::demo {

inline std::string_view Getrimmt(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

enum class Demoquellenfehler : std::uint8_t {
    Keiner,
    Zeilenart,   // a line that is neither an AT nor an NT line
    Reihenfolge, // AT and NT lines do not alternate
    Felder,      // not "reference | [introduction: |] verse"
    Feld,        // a field that cannot go into a record unchanged
    Einleitung,  // an introduction that does not end with its only ':'
    Leer,        // no pair at all
};

using Demopruefung = Ergebnis<Demoquellenfehler>;

// Whether a field can go into a record unchanged. The data file reader removes '#' and no-break
// spaces and cuts the day at three blanks; the file is Windows-1252.
inline Demopruefung FeldPruefen(std::string_view feld) {
    const auto fehler = [](const char* grund) {
        return Demopruefung{Demoquellenfehler::Feld, 0, grund};
    };
    if (feld.empty())
        return fehler("leeres Feld");
    if (feld.find('#') != std::string_view::npos)
        return fehler("'#' im Text");
    if (feld.find('|') != std::string_view::npos)
        return fehler("'|' im Text");
    if (feld.find("   ") != std::string_view::npos)
        return fehler("drei Leerzeichen im Text");
    for (const char32_t cp : Utf8ZuU32(feld)) {
        if (cp == 0xA0)
            return fehler("geschütztes Leerzeichen im Text");
        if (cp == 0xFFFD || cp < 0x20 || UnicodeZuCp1252(cp) < 0)
            return fehler("Zeichen außerhalb von Windows-1252");
    }
    return {};
}

struct Verszeile {
    std::string Stelle;
    std::string Einleitung; // with its colon, or empty
    std::string Vers;       // without the blank that follows an introduction
};

// One "AT"/"NT" line without its prefix into `z`.
inline Demopruefung VerszeileLesen(std::string_view rest, Verszeile& z) {
    std::vector<std::string_view> felder;
    for (std::size_t start = 0;;) {
        const std::size_t p = rest.find('|', start);
        felder.push_back(Getrimmt(
            rest.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start)));
        if (p == std::string_view::npos)
            break;
        start = p + 1;
    }
    if (felder.size() != 2 && felder.size() != 3)
        return {Demoquellenfehler::Felder, 0, "erwartet: Stelle | [Einleitung: |] Vers"};
    for (const std::string_view f : felder)
        if (Demopruefung p = FeldPruefen(f); !p)
            return p;
    z = Verszeile{std::string(felder[0]), {}, std::string(felder.back())};
    if (felder.size() == 3) {
        const std::string_view einl = felder[1];
        if (einl.back() != ':' || einl.find(':') != einl.size() - 1)
            return {Demoquellenfehler::Einleitung, 0,
                    "die Einleitung muss mit ihrem einzigen ':' enden"};
        z.Einleitung = std::string(einl);
    }
    return {};
}

// The pairs of the source in order, or the first problem as "Zeile N: reason" (the offset is
// that of the line).
struct Demoquelle : Demopruefung {
    using Demopruefung::Demopruefung;
    std::vector<Tagestext> Paare;
};

inline Demoquelle DemoquelleLesen(std::string_view inhalt) {
    Demoquelle q;
    std::optional<Verszeile> losung;
    int zeilennr = 0;
    std::size_t zeilenanfang = 0;
    const auto scheitern = [&](Demoquellenfehler grund, const std::string& text) {
        return Demoquelle{grund, zeilenanfang, "Zeile " + std::to_string(zeilennr) + ": " + text};
    };
    for (std::size_t start = 0; start <= inhalt.size();) {
        std::size_t ende = inhalt.find('\n', start);
        if (ende == std::string_view::npos)
            ende = inhalt.size();
        const std::string_view zeile = Getrimmt(inhalt.substr(start, ende - start));
        zeilenanfang = start;
        start = ende + 1;
        ++zeilennr;
        if (zeile.empty() || zeile.front() == '#')
            continue;
        const std::string_view art = zeile.substr(0, 3);
        if (art != "AT " && art != "NT ")
            return scheitern(Demoquellenfehler::Zeilenart,
                             "Zeile muss mit \"AT \" oder \"NT \" beginnen");
        if ((art == "AT ") == losung.has_value())
            return scheitern(Demoquellenfehler::Reihenfolge,
                             losung ? "nach einer AT-Zeile muss eine NT-Zeile folgen"
                                    : "eine NT-Zeile braucht eine AT-Zeile davor");
        Verszeile z;
        if (const Demopruefung p = VerszeileLesen(zeile.substr(3), z); !p)
            return scheitern(p.Fehler, p.Beschreibung);
        if (art == "AT ") {
            losung = std::move(z);
            continue;
        }
        const auto mitBlank = [](const Verszeile& v) {
            return v.Einleitung.empty() ? v.Vers : " " + v.Vers;
        };
        q.Paare.push_back(Tagestext{losung->Einleitung, mitBlank(*losung), losung->Stelle,
                                    z.Einleitung, mitBlank(z), z.Stelle});
        losung.reset();
    }
    if (losung)
        return scheitern(Demoquellenfehler::Reihenfolge, "die letzte AT-Zeile hat keine NT-Zeile");
    if (q.Paare.empty())
        return scheitern(Demoquellenfehler::Leer, "keine Losungen gefunden");
    return q;
}

// Day n (1 = 1 January): the pairs repeat in source order.
inline const Tagestext& DemoTag(const std::vector<Tagestext>& paare, int n) {
    return paare[static_cast<std::size_t>(n - 1) % paare.size()];
}

// The bytes of the year's data file.
inline std::string DemodateiErzeugen(const std::vector<Tagestext>& paare, int jahr) {
    std::vector<std::string> saetze;
    const int tage = TageImJahr(jahr);
    saetze.reserve(static_cast<std::size_t>(tage));
    for (int n = 1; n <= tage; ++n)
        saetze.push_back(TagesdatensatzErzeugen(DemoTag(paare, n)));
    return DatendateiErzeugen(jahr, saetze);
}

} // namespace tf::demo
