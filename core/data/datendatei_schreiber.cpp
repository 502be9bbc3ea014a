/*
 * Builds the bytes of a yearly data file. TagesdatensatzErzeugen renders one day's six text parts
 * as an RTF record, using escapes that the reader in rtf.cpp decodes. DatendateiErzeugen then
 * places a list of such records behind the header and index laid out in datendatei_aufbau.h.
 * Records are built first, one per day, and the whole list then goes to DatendateiErzeugen in day
 * order.
 */
#include "core/data/datendatei_schreiber.h"

#include <algorithm>
#include <cstdint>

#include "core/base/ganzzahlen.h"
#include "core/data/datendatei_aufbau.h"
#include "core/data/zeichensatz.h"

namespace tf {
namespace {

constexpr std::string_view kRtfAnfang = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss "
                                        "Arial;}}\\uc1\\pard\\plain\\f0\\fs20 ";

void HexAnhaengen(std::string& out, unsigned int byte) {
    constexpr std::string_view kHex = "0123456789abcdef";
    out += "\\'";
    out += kHex[(byte >> 4) & 0xF];
    out += kHex[byte & 0xF];
}

void UnicodeAnhaengen(std::string& out, char32_t einheit) {
    const long n =
        einheit > 0x7FFF ? static_cast<long>(einheit) - 65536 : static_cast<long>(einheit);
    out += "\\u" + std::to_string(n) + "?";
}

// A text field as RTF characters. '#' is written as \u35? because raw '#' is filler to the reader.
void FeldAnhaengen(std::string& out, std::string_view utf8) {
    for (const char32_t cp : Utf8ZuU32(utf8)) {
        if (cp == U'\\' || cp == U'{' || cp == U'}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == U'#') {
            UnicodeAnhaengen(out, cp);
        } else if (cp == U'\t') {
            out += "\\tab ";
        } else if (cp < 0x20) {
            // Other control characters below 0x20 go out as \'hh escapes, never as raw bytes.
            HexAnhaengen(out, static_cast<unsigned int>(cp));
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (const int b = UnicodeZuCp1252(cp); b >= 0) {
            HexAnhaengen(out, static_cast<unsigned int>(b));
        } else if (cp > 0xFFFF) {
            UnicodeAnhaengen(out, 0xD800 + ((cp - 0x10000) >> 10));
            UnicodeAnhaengen(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            UnicodeAnhaengen(out, cp);
        }
    }
}

// Introduction plain, verse bold; the bold run includes the line's paragraph break.
void VerszeileAnhaengen(std::string& out, std::string_view einleitung, std::string_view vers) {
    FeldAnhaengen(out, einleitung);
    out += "\\b ";
    FeldAnhaengen(out, vers);
    // The reader gives the CR LF of a paragraph break the current format, so the verse line's
    // break reads back bold. \b0 comes only after it.
    out += "\\par\r\n\\b0 ";
}

void StelleAnhaengen(std::string& out, std::string_view stelle) {
    FeldAnhaengen(out, stelle);
    out += "\\par\r\n";
}

} // namespace

std::string TagesdatensatzErzeugen(const Tagestext& t) {
    std::string out(kRtfAnfang);
    out += "\\par\r\n";
    VerszeileAnhaengen(out, t.LosungEinleitung, t.Losung);
    StelleAnhaengen(out, t.LosungStelle);
    out += "\\par\r\n";
    VerszeileAnhaengen(out, t.LehrtextEinleitung, t.Lehrtext);
    StelleAnhaengen(out, t.LehrtextStelle);
    out += "}";
    return out;
}

std::string DatendateiErzeugen(int jahr, const std::vector<std::string>& datensaetze) {
    using namespace datendatei;
    // The index starts at byte 99 and holds 8 bytes per day. For 365 records the index ends at 99
    // + 2920 = 3019, which is where the first record is copied.
    const std::size_t indexEnde = kIndexOffset + kIndexEintrag * datensaetze.size();
    std::size_t groesse = indexEnde;
    for (const std::string& s : datensaetze)
        groesse += s.size();
    // The string is zero-filled, so the flag, the gap before the index and any padding after the
    // last record need no writes. With 50000 record bytes the total is 53019, which is padded to
    // 200000, and the length field then says 200000.
    std::string d(std::max(groesse, kMindestgroesse), '\0');
    Int32Setzen(d, kLaengeOffset, static_cast<std::int32_t>(d.size()));
    Int32Setzen(d, kKennungOffset, kKennung);
    Int32Setzen(d, kJahrOffset, jahr);
    Int32Setzen(d, kTageOffset, static_cast<std::int32_t>(datensaetze.size()));
    // The flag and the bytes up to the index stay zero.
    std::size_t offset = indexEnde;
    for (std::size_t n = 0; n < datensaetze.size(); ++n) {
        const std::size_t eintrag = kIndexOffset + kIndexEintrag * n;
        // Positions are stored 1-based: a record copied to byte 3019 is indexed as 3020.
        Int32Setzen(d, eintrag, static_cast<std::int32_t>(offset + 1));
        Int32Setzen(d, eintrag + 4, static_cast<std::int32_t>(datensaetze[n].size()));
        std::copy(datensaetze[n].begin(), datensaetze[n].end(),
                  d.begin() + static_cast<std::ptrdiff_t>(offset));
        offset += datensaetze[n].size();
    }
    return d;
}

} // namespace tf
