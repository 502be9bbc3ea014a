#pragma once
#include <string_view>

#include "core/generator/adressen_werte.h"

namespace tf {

// Web and mail addresses of the publisher, the Brüder-Unität and the maker: the calendar's
// information block, the terms page's link words and the window's hints all take them from
// here. The host names and mail addresses are set when building (adressen_werte.h).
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

inline constexpr Adressen StandardAdressen{
    "http://" TF_HERAUSGEBER_HOST "/",
    TF_HERAUSGEBER_HOST,
    "http://" TF_HERSTELLER_HOST "/",
    "http://" TF_HERSTELLER_HOST "/tagesfunke/",
    "Kolvander",
    "Editor f&uuml;r Tagesfunke",
    TF_HERSTELLER_HOST,
    "http://" TF_UNITAET_HOST "/",
    TF_HERAUSGEBER_EMAIL,
    TF_HERSTELLER_EMAIL,
};

} // namespace tf
