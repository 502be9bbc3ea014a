/*
 * Converts download bytes from 8-bit encodings and UTF-16 into UTF-8 and maps byte offsets to line
 * numbers for messages. Each conversion walks its input once and appends code points with
 * Utf8Anhaengen. Utf16MitBomLesen picks the byte order from the mark, and Utf8Verlangen reports
 * the line of the first invalid byte through a Zeilenzaehler built on the same bytes.
 * Zeilenzaehler stores the line starts once, so each lookup is a binary search.
 */
#include "core/import/import_kodierung.h"

#include <algorithm>

#include "core/data/zeichensatz.h"
#include "core/import/import_intern.h"

namespace tf {

// Maps each byte through Windows-1252 first, then overrides the eight positions where ISO-8859-15
// differs from Latin-1; 0xA4, for example, becomes U+20AC. The reserve leaves some room for
// multi-byte output.
std::string Iso885915ZuUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        char32_t c = Cp1252ZuUnicode(b);
        switch (b) {
        case 0xA4:
            c = 0x20AC;
            break; // €
        case 0xA6:
            c = 0x0160;
            break; // Š
        case 0xA8:
            c = 0x0161;
            break; // š
        case 0xB4:
            c = 0x017D;
            break; // Ž
        case 0xB8:
            c = 0x017E;
            break; // ž
        case 0xBC:
            c = 0x0152;
            break; // Œ
        case 0xBD:
            c = 0x0153;
            break; // œ
        case 0xBE:
            c = 0x0178;
            break; // Ÿ
        default:
            break;
        }
        Utf8Anhaengen(out, c);
    }
    return out;
}

std::string Latin1ZuUtf8(std::string_view bytes) {
    return Cp1252ZuUtf8(bytes);
}

// Reads 16-bit units and combines a high surrogate with a following low one: D83D DE00 gives
// 0x10000 + (0x3D << 10) + 0x200 = U+1F600. A high surrogate without a low one becomes U+FFFD and
// the next unit is read on its own. A lone low surrogate and an odd final byte each add one
// U+FFFD.
std::string Utf16ZuUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const auto einheit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (char32_t(a) << 8 | b) : (char32_t(b) << 8 | a);
    };
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        char32_t c = einheit(i);
        i += 2;
        if (c >= 0xD800 && c < 0xDC00) {
            const char32_t lo = i + 1 < bytes.size() ? einheit(i) : 0;
            if (lo >= 0xDC00 && lo < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xDC00 && c < 0xE000) {
            c = 0xFFFD;
        }
        Utf8Anhaengen(out, c);
    }
    if (i < bytes.size())
        Utf8Anhaengen(out, 0xFFFD);
    return out;
}

std::optional<std::string> Utf16MitBomLesen(std::string_view bytes) {
    if (!bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xFE\xFF"))
        return std::nullopt;
    // FF FE means little-endian and FE FF big-endian; the two mark bytes are dropped before
    // conversion.
    return Utf16ZuUtf8(bytes.substr(2), bytes[0] == '\xFE');
}

Entschluesselt Utf8Verlangen(std::string_view bytes) {
    const std::size_t fehler = Utf8Fehlerstelle(bytes);
    if (fehler == std::string_view::npos)
        return Entschluesselt(std::string(bytes));
    return {
        ImportFehler::KeinUtf8, fehler,
        importdetail::Zeilenmeldung(Zeilenzaehler(bytes).Zeile(fehler),
                                    "Die Datei enthält Zeichen, die kein gültiges UTF-8 sind.")};
}

Zeilenzaehler::Zeilenzaehler(std::string_view text) {
    anfaenge_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            anfaenge_.push_back(i + 1);
}

int Zeilenzaehler::Zeile(std::size_t offset) const {
    const auto it = std::upper_bound(anfaenge_.begin(), anfaenge_.end(), offset);
    return static_cast<int>(it - anfaenge_.begin());
}

} // namespace tf
