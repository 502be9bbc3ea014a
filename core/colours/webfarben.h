#pragma once
#include <cstdint>
#include <string_view>

namespace tf {

// One row of the fixed web colour table.
struct Webfarbe {
    std::string_view Name; // as shown to the user
    std::string_view Hex;  // "#RRGGBB", upper case
    std::int32_t RGB;      // red + 256 * green + 65536 * blue
};

inline constexpr int WebfarbenAnzahl = 140;

// Row 0 is the empty row; indices outside 0..140 also give the empty row.
const Webfarbe& Webfarbtabelle(int index);

} // namespace tf
