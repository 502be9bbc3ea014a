#pragma once
// Small helpers for composing pages line by line (internal to the page writers).
#include <charconv>
#include <string>
#include <string_view>

#include "core/base/datum.h"
#include "core/generator/fragmente.h"

namespace tf::zeilen {

inline constexpr std::string_view kCrLf = "\r\n";

// A data text to be encoded with HtmlKodieren while appended.
struct Kodiert {
    std::string_view Utf8;
};
// A typed text to be converted to Windows-1252 while appended.
struct Getippt {
    std::string_view Utf8;
};
struct Zahl {
    long long Wert;
};
// A number 0..99 written with two digits.
struct ZweiStellen {
    int Wert;
};

inline void Teil(std::string& out, std::string_view s) {
    out.append(s);
}
inline void Teil(std::string& out, Kodiert k) {
    HtmlKodierenAnhaengen(out, k.Utf8);
}
inline void Teil(std::string& out, Getippt g) {
    Cp1252Anhaengen(out, g.Utf8);
}
inline void Teil(std::string& out, Zahl z) {
    char puffer[24];
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, z.Wert);
    out.append(puffer, r.ptr);
}

inline void Teil(std::string& out, ZweiStellen z) {
    ZweiStellenAnhaengen(out, z.Wert);
}

// Appends the parts as one line: `tabs` TAB characters, the parts, CR LF.
template <class... T> void Zeile(std::string& out, int tabs, const T&... teile) {
    out.append(static_cast<std::size_t>(tabs), '\t');
    (Teil(out, teile), ...);
    out.append(kCrLf);
}

// Opening and closing lines of a coloured title row holding an inner table. The day page
// indents them; the preview sample writes every line flush left.
inline void TitelzeileAnfang(std::string& out, std::string_view farbe, bool eingerueckt) {
    const int t = eingerueckt ? 1 : 0;
    Zeile(out, 0, "<tr>");
    Zeile(out, t, "<td bgcolor=\"", farbe, "\">");
    Zeile(out, 2 * t, "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">");
    Zeile(out, 2 * t, "<tr>");
}

inline void TitelzeileEnde(std::string& out, bool eingerueckt) {
    const int t = eingerueckt ? 1 : 0;
    Zeile(out, 2 * t, "</tr>");
    Zeile(out, 2 * t, "</table>");
    Zeile(out, t, "</td>");
    Zeile(out, 0, "</tr>");
}

} // namespace tf::zeilen
