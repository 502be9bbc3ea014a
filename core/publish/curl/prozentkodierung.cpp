/*
 * Turns path text into percent-encoded address parts and back. SegmentKodieren encodes one segment
 * byte by byte. PfadKodieren splits a path on '/' and joins the encoded segments with single
 * slashes. ProzentDekodieren reverses the encoding and rejects malformed escapes and NUL bytes.
 */
#include "core/publish/curl/prozentkodierung.h"

namespace tf::publish {
namespace {

constexpr std::string_view kHex = "0123456789ABCDEF";

bool Unreserviert(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

int HexWert(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string SegmentKodieren(std::string_view segment) {
    std::string out;
    out.reserve(segment.size());
    for (const char z : segment) {
        const auto c = static_cast<unsigned char>(z);
        if (Unreserviert(c)) {
            out += z;
        } else {
            out += '%';
            // The high nibble picks the first hex digit and the low nibble the second, so a blank
            // (0x20) becomes "%20" and the byte 0xC3 becomes "%C3".
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string PfadKodieren(std::string_view pfad) {
    std::string out;
    while (!pfad.empty()) {
        // Without a further '/', p is npos and substr takes the rest; empty parts from a leading,
        // trailing or doubled '/' are skipped, so "/a//b/" gives "a/b".
        const std::size_t p = pfad.find('/');
        const std::string_view teil = pfad.substr(0, p);
        if (!teil.empty()) {
            if (!out.empty())
                out += '/';
            out += SegmentKodieren(teil);
        }
        if (p == std::string_view::npos)
            break;
        pfad.remove_prefix(p + 1);
    }
    return out;
}

std::optional<std::string> ProzentDekodieren(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Two characters must follow the '%': "%4" at the end is rejected, "%41" at the end is
            // accepted.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int hoch = HexWert(text[i + 1]);
            const int tief = HexWert(text[i + 2]);
            if (hoch < 0 || tief < 0)
                return std::nullopt;
            c = static_cast<char>(hoch * 16 + tief);
            i += 2;
        }
        // A literal NUL in the input is rejected as well as an encoded "%00".
        if (c == '\0')
            return std::nullopt;
        out += c;
    }
    return out;
}

} // namespace tf::publish
