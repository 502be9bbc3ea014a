/*
 * Converts text between Windows-1252 bytes, UTF-8 and UTF-32, and trims spaces from string views.
 * Cp1252ZuUnicode and UnicodeZuCp1252 share the kHigh table for bytes 0x80..0x9F; every other byte
 * maps to the code point of the same value. Utf8Anhaengen and Utf8Lesen encode and decode one
 * character, and the whole-string conversions are built from them. Utf8ZuCp1252 chains both
 * directions: it decodes UTF-8 to UTF-32 first, then looks up each code point in Windows-1252.
 */
#include "core/data/zeichensatz.h"

#include <array>

namespace tf {
namespace {

// Code points of bytes 0x80..0x9F.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

// Only 0x80..0x9F need the table; bytes 0x00..0x7F and 0xA0..0xFF are their own code points.
char32_t Cp1252ZuUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return kHigh[byte - 0x80];
    return byte;
}

// The identity ranges are checked first, then a linear search of the 32 entries gives 0x80 plus
// the matching index; anything above 0xFF not in the table yields -1.
int UnicodeZuCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[static_cast<std::size_t>(i)] == cp)
            return 0x80 + i;
    return -1;
}

// Writes 1 to 4 bytes by range; e.g. U+00E9 is below 0x800, so it becomes 0xC0|0x03 = 0xC3
// followed by 0x80|0x29 = 0xA9.
void Utf8Anhaengen(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Cp1252ZuUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes)
        Utf8Anhaengen(out, Cp1252ZuUnicode(static_cast<unsigned char>(c)));
    return out;
}

// s[i] is read unchecked, so i must be below s.size().
char32_t Utf8Lesen(std::string_view s, std::size_t& i, bool* gueltig) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    std::size_t len = 0;
    char32_t cp = 0;
    // The lead byte's top bits fix the length and its low bits start the code point; a stray
    // continuation byte or 0xF8..0xFF leaves len at 0 and fails.
    if ((b & 0xE0) == 0xC0) {
        len = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4;
        cp = b & 0x07;
    }
    bool ok = len > 0 && i + len <= s.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80)
            ok = false;
        else
            cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms (0xC0 0x80 would decode to 0), values beyond U+10FFFF and UTF-16
    // surrogates.
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) ||
               (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)))
        ok = false;
    if (!ok) {
        if (gueltig != nullptr)
            *gueltig = false;
        // Skipping only the lead byte lets the following bytes be decoded on their own.
        ++i;
        return U'\uFFFD';
    }
    i += len;
    return cp;
}

std::size_t Utf8Fehlerstelle(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t anfang = i;
        bool gueltig = true;
        Utf8Lesen(s, i, &gueltig);
        if (!gueltig)
            return anfang;
    }
    return std::string_view::npos;
}

std::u32string Utf8ZuU32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size())
        out += Utf8Lesen(s, i);
    return out;
}

std::string U32ZuUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text)
        Utf8Anhaengen(out, cp);
    return out;
}

void UnicodeEscapeAnhaengen(std::string& out, unsigned einheit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\u";
    for (int s = 12; s >= 0; s -= 4)
        out += kHex[(einheit >> s) & 0xF];
}

namespace {

// Only the space character counts as blank; an empty or all-space text gives an empty view.
template <typename Sicht> Sicht RandLeerzeichenEntfernen(Sicht text) {
    const auto anfang = text.find_first_not_of(' ');
    if (anfang == Sicht::npos)
        return {};
    const auto ende = text.find_last_not_of(' ');
    return text.substr(anfang, ende - anfang + 1);
}

} // namespace

std::string_view OhneRandLeerzeichen(std::string_view text) {
    return RandLeerzeichenEntfernen(text);
}

std::u32string_view OhneRandLeerzeichen(std::u32string_view text) {
    return RandLeerzeichenEntfernen(text);
}

// Invalid UTF-8 decodes to U+FFFD, which has no Windows-1252 byte, so it also becomes ersatz.
std::string Utf8ZuCp1252(std::string_view utf8, char ersatz) {
    std::string out;
    out.reserve(utf8.size());
    for (char32_t cp : Utf8ZuU32(utf8)) {
        const int b = UnicodeZuCp1252(cp);
        out += b < 0 ? ersatz : static_cast<char>(b);
    }
    return out;
}

} // namespace tf
