#pragma once
// The watchword publisher's permission note, shown wherever the texts appear: plain UTF-8
// text, Anfang + the publisher's host name (a link on pages) + Ende.
#include <string>
#include <string_view>

#include "core/generator/adressen.h"

namespace tf {

inline constexpr std::string_view kGenehmigungAnfang =
    "Die Herrnhuter Losungen wurden mit freundlicher Genehmigung der Evangelischen "
    "Brüderunität Herrnhut verwendet. Unter ";
inline constexpr std::string_view kGenehmigungEnde =
    " erhalten Sie weitere Informationen zu den Losungen.";

// The whole note as text, with the host name.
inline std::string Genehmigungsvermerk(const Adressen& adr) {
    std::string s(kGenehmigungAnfang);
    s += adr.HerausgeberHost;
    s += kGenehmigungEnde;
    return s;
}

} // namespace tf
