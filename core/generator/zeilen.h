#pragma once
// Small helpers for composing pages line by line (internal to the page writers).
#include <charconv>
#include <string>
#include <string_view>

#include "core/generator/fragmente.h"

namespace tf::zeilen {

inline constexpr std::string_view CRLF = "\r\n";

// A data text to be encoded with HtmlKodieren while appended.
struct Kodiert {
    std::string_view utf8;
};
// A typed text to be converted to Windows-1252 while appended.
struct Getippt {
    std::string_view utf8;
};
struct Zahl {
    long long wert;
};

inline void Teil(std::string& out, std::string_view s) { out.append(s); }
inline void Teil(std::string& out, Kodiert k) { HtmlKodierenAnhaengen(out, k.utf8); }
inline void Teil(std::string& out, Getippt g) { Cp1252Anhaengen(out, g.utf8); }
inline void Teil(std::string& out, Zahl z) {
    char puffer[24];
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, z.wert);
    out.append(puffer, r.ptr);
}

// Appends the parts as one line: `tabs` TAB characters, the parts, CR LF.
template <class... T>
void Zeile(std::string& out, int tabs, const T&... teile) {
    out.append(static_cast<std::size_t>(tabs), '\t');
    (Teil(out, teile), ...);
    out.append(CRLF);
}

} // namespace tf::zeilen
