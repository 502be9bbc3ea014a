/*
 * Makes a server's text fit for our messages: it trims the ends, turns each control byte into '?',
 * and cuts the text to `hoechstens` bytes with a trailing "…" without splitting a UTF-8 sequence.
 */
#include "core/publish/curl/servertext.h"

namespace tf::publish {

std::string Anzeigbar(std::string_view text, std::size_t hoechstens) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    std::string out;
    out.reserve(text.size() < hoechstens ? text.size() : hoechstens);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The limit is checked before byte i is copied, so the mark appears only when a byte
        // remains beyond the limit: with 3, "abc" stays "abc" and "abcd" becomes "abc…". The mark
        // itself adds bytes beyond `hoechstens`.
        if (out.size() >= hoechstens) {
            // Never cut a UTF-8 sequence: when the next byte continues one, drop the bytes of
            // that sequence already copied.
            if ((c & 0xC0) == 0x80) {
                while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
                    out.pop_back();
                if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0)
                    out.pop_back();
            }
            out += "…";
            break;
        }
        // Tabs inside the text count as control bytes here and become '?'; only those at the ends
        // were trimmed away.
        out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
    return out;
}

} // namespace tf::publish
