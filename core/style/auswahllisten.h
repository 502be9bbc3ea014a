#pragma once
// The fixed choices of the style record that both programs show or write: the font families
// (Schriftfamilie) and the window targets (StartseiteFenster, BibFenster). The window fills its
// lists from these tables; the page writers of both editions take their texts from them.
#include <cstdint>
#include <span>
#include <string_view>

namespace tf {

struct Schriftfamilie {
    std::int16_t Code;                // value of Einstellung::Schriftfamilie
    std::string_view Name;            // shown in the font list
    std::string_view Seitenliste;     // face list of the classic pages
    std::string_view GenerischeCss;   // CSS generic family the modern edition ends with
};

// In code order 0..3 (the order in which the window adds them to its sorted list).
std::span<const Schriftfamilie> Schriftfamilien();

// The family of a code; an unknown code gives the family of code 0.
const Schriftfamilie& SchriftfamilieZuCode(int code);

// Window targets by list position. The start-page list offers the first four, the Bible-link
// list all five.
std::span<const std::string_view> Fensterziele();
inline constexpr std::size_t kStartseiteZiele = 4;
inline constexpr std::size_t kBibelZiele = 5;
// Position the lists start with: "_self".
inline constexpr int kStandardZiel = 2;

} // namespace tf
