#pragma once
#include <string>

namespace tf {

// One day's text split into its six parts. Plain UTF-8 text, before any HTML encoding.
struct Tagestext {
    std::string LosungEinleitung;
    std::string Losung;
    std::string LosungStelle;
    std::string LehrtextEinleitung;
    std::string Lehrtext;
    std::string LehrtextStelle;

    bool operator==(const Tagestext&) const = default;
};

} // namespace tf
