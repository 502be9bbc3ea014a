#pragma once
// Layout of a yearly data file, shared by its reader and its writer. All integers are
// little-endian (core/base/ganzzahlen.h).
#include <cstddef>
#include <cstdint>

namespace tf::datendatei {

// Header: int32 total length, int32 kind marker, int32 year, int32 day count, int16 flag (0),
// then zeros up to the index.
inline constexpr std::size_t kLaengeOffset = 0;
inline constexpr std::size_t kKennungOffset = 4;
inline constexpr std::size_t kJahrOffset = 8;
inline constexpr std::size_t kTageOffset = 12;
inline constexpr std::size_t kKennzeichenOffset = 16;
inline constexpr std::int32_t kKennung = 6666;

// Index: one entry per day from here, an int32 1-based record position and an int32 length.
inline constexpr std::size_t kIndexOffset = 99;
inline constexpr std::size_t kIndexEintrag = 8;

// Files are at least this long (zero-padded); the generation run refuses shorter ones.
inline constexpr std::size_t kMindestgroesse = 200000;

} // namespace tf::datendatei
