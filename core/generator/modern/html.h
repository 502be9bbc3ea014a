#pragma once
// Helpers for composing the modern edition's HTML5 pages line by line (internal).
#include <string>
#include <string_view>

#include "core/generator/modern/kodieren.h"

namespace tf::html5 {

// A data or typed text, escaped while appended.
struct Text {
    std::string_view utf8;
};

inline void Teil(std::string& out, std::string_view s) {
    out += s;
}
inline void Teil(std::string& out, Text t) {
    Html5Anhaengen(out, t.utf8);
}

// Appends the parts as one line ended by LF.
template <class... T> void Zeile(std::string& out, const T&... teile) {
    (Teil(out, teile), ...);
    out += '\n';
}

// From the doctype to the body's opening tag; the page links "stil.css".
void KopfAnhaengen(std::string& out, std::string_view titel, std::string_view beschreibung);
// Closes body and html.
void EndeAnhaengen(std::string& out);

} // namespace tf::html5
