#pragma once
// Little-endian integers in byte strings, as the data file and the settings file store them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tf {

namespace ganzzahlen {

inline std::uint32_t Lesen(std::string_view bytes, std::size_t offset, std::size_t breite) {
    std::uint32_t wert = 0;
    for (std::size_t k = breite; k-- > 0;)
        wert = (wert << 8) | static_cast<unsigned char>(bytes[offset + k]);
    return wert;
}

inline void Anhaengen(std::string& ziel, std::uint32_t wert, std::size_t breite) {
    for (std::size_t k = 0; k < breite; ++k)
        ziel += static_cast<char>((wert >> (8 * k)) & 0xFF);
}

} // namespace ganzzahlen

// The integer at `offset`; the caller makes sure that its bytes are there.
inline std::int16_t Int16An(std::string_view bytes, std::size_t offset) {
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(ganzzahlen::Lesen(bytes, offset, 2)));
}
inline std::int32_t Int32An(std::string_view bytes, std::size_t offset) {
    return static_cast<std::int32_t>(ganzzahlen::Lesen(bytes, offset, 4));
}

inline void Int16Anhaengen(std::string& ziel, std::int16_t wert) {
    ganzzahlen::Anhaengen(ziel, static_cast<std::uint16_t>(wert), 2);
}
inline void Int32Anhaengen(std::string& ziel, std::int32_t wert) {
    ganzzahlen::Anhaengen(ziel, static_cast<std::uint32_t>(wert), 4);
}

// Overwrites the four bytes at `offset`, which must be there.
inline void Int32Setzen(std::string& ziel, std::size_t offset, std::int32_t wert) {
    const auto v = static_cast<std::uint32_t>(wert);
    for (std::size_t k = 0; k < 4; ++k)
        ziel[offset + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

} // namespace tf
