#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "core/style/einstellung.h"

namespace tf {

// Readable failure output: the fields in declared order.
inline void PrintTo(const Einstellung& e, std::ostream* os) {
    *os << "{";
    for (const auto& f : EinstellungFelder())
        *os << f.Name << "=" << FeldwertText(e, f) << " ";
    *os << "}";
}

} // namespace tf

namespace tf::test {

namespace fs = std::filesystem;

inline const EinstellungFeld& FeldNamens(std::string_view name) {
    for (const auto& f : EinstellungFelder())
        if (f.Name == name)
            return f;
    throw std::invalid_argument(std::string(name));
}

inline std::int16_t& Zahl(Einstellung& e, std::string_view feld) {
    return e.*FeldNamens(feld).Zahl;
}

inline std::string& Text(Einstellung& e, std::string_view feld) {
    return e.*FeldNamens(feld).Text;
}

inline std::int32_t Int32An(std::string_view bytes, std::size_t offset) {
    std::uint32_t wert = 0;
    for (int i = 0; i < 4; ++i)
        wert |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i]))
                << (8 * i);
    return static_cast<std::int32_t>(wert);
}

inline std::int16_t Int16An(std::string_view bytes, std::size_t offset) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[offset]) |
                                     (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

inline void Int32Setzen(std::string& bytes, std::size_t offset, std::int32_t wert) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((static_cast<std::uint32_t>(wert) >> (8 * i)) & 0xFF);
}

inline void Int16Setzen(std::string& bytes, std::size_t offset, std::int16_t wert) {
    bytes[offset] = static_cast<char>(static_cast<std::uint16_t>(wert) & 0xFF);
    bytes[offset + 1] = static_cast<char>(static_cast<std::uint16_t>(wert) >> 8);
}

inline std::string DateiLesen(const fs::path& pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(ein), {});
}

inline void DateiSchreiben(const fs::path& pfad, std::string_view bytes) {
    std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
    aus.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Fixture(std::string_view name) {
    return DateiLesen(fs::path(TF_SOURCE_DIR) / "tests/fixtures/style" / name);
}

// A fresh folder below the temporary directory, removed at the end.
class TempOrdner {
  public:
    TempOrdner() {
        std::random_device zufall;
        pfad_ = fs::temp_directory_path() / ("tf_style_" + std::to_string(zufall()));
        fs::create_directories(pfad_);
    }
    ~TempOrdner() {
        std::error_code ec;
        fs::remove_all(pfad_, ec);
    }
    TempOrdner(const TempOrdner&) = delete;
    TempOrdner& operator=(const TempOrdner&) = delete;
    const fs::path& Pfad() const { return pfad_; }

  private:
    fs::path pfad_;
};

} // namespace tf::test
