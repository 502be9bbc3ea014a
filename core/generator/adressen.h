#pragma once
#include <string_view>

namespace tf {

// Web and mail addresses of the publisher, the Brüder-Unität and the maker: the calendar's
// information block, the terms page's link words and the window's hints all take them from
// here, so a release can point them elsewhere without touching any writer.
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
    // Host names as printed in the terms of use and in hints (link words).
    std::string_view HerstellerHost;
    std::string_view UnitaetSeite; // home page of the Brüder-Unität
    // Mail addresses (link words of the terms of use).
    std::string_view HerausgeberEmail;
    std::string_view HerstellerEmail;
};

// Placeholder hosts until the real addresses are settled.
inline constexpr Adressen StandardAdressen{
    "http://www.herausgeber.example/",
    "www.herausgeber.example",
    "http://www.kolvander.example/",
    "http://www.kolvander.example/tagesfunke/",
    "Kolvander",
    "Editor f&uuml;r Tagesfunke",
    "www.kolvander.example",
    "http://www.unitaet.example/",
    "losungen@herausgeber.example",
    "tagesfunke@kolvander.example",
};

} // namespace tf
