#pragma once
// Demo data source (resources/demo/demolosungen.txt) and the yearly demo data files built
// from it. Header-only, shared by tools/demodaten_erzeugen.cpp and its tests.
//
// Source format, UTF-8: lines starting with '#' and empty lines are ignored; every day's pair
// is two lines, the Losung first:
//   AT <reference> | [<introduction ending with ':'> |] <verse>
//   NT <reference> | [<introduction ending with ':'> |] <verse>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/datum.h"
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

// Why a field cannot go into a record unchanged, or empty when it can. The data file reader
// removes '#' and no-break spaces and cuts the day at three blanks; the file is Windows-1252.
inline std::string FeldFehler(std::string_view feld) {
    if (feld.empty())
        return "leeres Feld";
    if (feld.find('#') != std::string_view::npos)
        return "'#' im Text";
    if (feld.find('|') != std::string_view::npos)
        return "'|' im Text";
    if (feld.find("   ") != std::string_view::npos)
        return "drei Leerzeichen im Text";
    for (const char32_t cp : Utf8ZuU32(feld)) {
        if (cp == 0xA0)
            return "geschütztes Leerzeichen im Text";
        if (cp == 0xFFFD || cp < 0x20 || UnicodeZuCp1252(cp) < 0)
            return "Zeichen außerhalb von Windows-1252";
    }
    return {};
}

struct Verszeile {
    std::string Stelle;
    std::string Einleitung; // with its colon, or empty
    std::string Vers;       // without the blank that follows an introduction
};

// One "AT"/"NT" line without its prefix; on failure nullopt and a German reason.
inline std::optional<Verszeile> VerszeileLesen(std::string_view rest, std::string& fehler) {
    std::vector<std::string_view> felder;
    for (std::size_t start = 0;;) {
        const std::size_t p = rest.find('|', start);
        felder.push_back(Getrimmt(
            rest.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start)));
        if (p == std::string_view::npos)
            break;
        start = p + 1;
    }
    if (felder.size() != 2 && felder.size() != 3) {
        fehler = "erwartet: Stelle | [Einleitung: |] Vers";
        return std::nullopt;
    }
    for (const std::string_view f : felder) {
        if (std::string e = FeldFehler(f); !e.empty()) {
            fehler = e;
            return std::nullopt;
        }
    }
    Verszeile z{std::string(felder[0]), {}, std::string(felder.back())};
    if (felder.size() == 3) {
        const std::string_view einl = felder[1];
        if (einl.back() != ':' || einl.find(':') != einl.size() - 1) {
            fehler = "die Einleitung muss mit ihrem einzigen ':' enden";
            return std::nullopt;
        }
        z.Einleitung = std::string(einl);
    }
    return z;
}

// The pairs of the source in order. On failure nullopt and `fehler` = "Zeile N: reason".
inline std::optional<std::vector<Tagestext>> DemoquelleLesen(std::string_view inhalt,
                                                             std::string* fehler = nullptr) {
    std::vector<Tagestext> paare;
    std::optional<Verszeile> losung;
    int zeilennr = 0;
    const auto scheitern = [&](const std::string& grund) {
        if (fehler)
            *fehler = "Zeile " + std::to_string(zeilennr) + ": " + grund;
        return std::nullopt;
    };
    for (std::size_t start = 0; start <= inhalt.size();) {
        std::size_t ende = inhalt.find('\n', start);
        if (ende == std::string_view::npos)
            ende = inhalt.size();
        const std::string_view zeile = Getrimmt(inhalt.substr(start, ende - start));
        start = ende + 1;
        ++zeilennr;
        if (zeile.empty() || zeile.front() == '#')
            continue;
        const std::string_view art = zeile.substr(0, 3);
        if (art != "AT " && art != "NT ")
            return scheitern("Zeile muss mit \"AT \" oder \"NT \" beginnen");
        if ((art == "AT ") == losung.has_value())
            return scheitern(losung ? "nach einer AT-Zeile muss eine NT-Zeile folgen"
                                    : "eine NT-Zeile braucht eine AT-Zeile davor");
        std::string grund;
        auto z = VerszeileLesen(zeile.substr(3), grund);
        if (!z)
            return scheitern(grund);
        if (art == "AT ") {
            losung = std::move(z);
            continue;
        }
        const auto mitBlank = [](const Verszeile& v) {
            return v.Einleitung.empty() ? v.Vers : " " + v.Vers;
        };
        paare.push_back(Tagestext{losung->Einleitung, mitBlank(*losung), losung->Stelle,
                                  z->Einleitung, mitBlank(*z), z->Stelle});
        losung.reset();
    }
    if (losung)
        return scheitern("die letzte AT-Zeile hat keine NT-Zeile");
    if (paare.empty())
        return scheitern("keine Losungen gefunden");
    return paare;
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
