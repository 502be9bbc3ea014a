#pragma once
#include <string_view>

namespace tf {

// Web addresses written into the calendar's information block. Kept in one place so a
// release can point them elsewhere without touching the page writers.
struct Adressen {
    // Publisher of the watchwords: its web site and the host name shown as link text.
    std::string_view HerausgeberSeite;
    std::string_view HerausgeberHost;
    // Maker of this program: its web site and the program's own page there.
    std::string_view HerstellerSeite;
    std::string_view ProgrammSeite;
    // Name of the maker and of the program as they appear in the maker paragraphs.
    std::string_view HerstellerName;
    std::string_view ProgrammTitel; // HTML text (entities), used as link title
};

// Placeholder hosts until the real addresses are settled.
inline constexpr Adressen StandardAdressen{
    "http://www.herausgeber.example/",
    "www.herausgeber.example",
    "http://www.kolvander.example/",
    "http://www.kolvander.example/tagesfunke/",
    "Kolvander",
    "Editor f&uuml;r Tagesfunke",
};

} // namespace tf
