/*
 * Escapes text for HTML5, JSON and iCalendar, turns a typed link into a URL, and folds iCalendar
 * lines. The three text escapers share Zeichenweise, which decodes UTF-8 one character at a time
 * and passes along the character's original bytes. A character that needs no change is therefore
 * copied byte for byte, and an invalid byte arrives as U+FFFD. Each format's lambda then chooses
 * between an escape sequence, the replacement character or the raw bytes. UrlAusEingabe and
 * IcsZeileAnhaengen work on bytes, not characters.
 */
#include "core/generator/modern/kodieren.h"

#include "core/data/zeichensatz.h"

namespace tf {
namespace {

constexpr std::string_view kErsatz = "\xEF\xBF\xBD"; // U+FFFD

// Calls `zeichen(cp, roh)` for every character of `utf8`; `roh` holds its original bytes, or
// U+FFFD for an invalid sequence (which then stands for one byte).
template <class F> void Zeichenweise(std::string_view utf8, F&& zeichen) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        bool gueltig = true;
        // Utf8Lesen moves `i` past the character it reads. For an invalid sequence the raw bytes
        // are not used; the replacement character is passed instead.
        const char32_t cp = Utf8Lesen(utf8, i, &gueltig);
        zeichen(cp, gueltig ? utf8.substr(start, i - start) : kErsatz);
    }
}

bool IstNichtzeichen(char32_t cp) {
    // The noncharacters are U+FDD0 to U+FDEF plus the last two code points of every plane. For
    // example, U+1FFFF masked with 0xFFFE gives 0xFFFE.
    return (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE;
}

} // namespace

void Html5Anhaengen(std::string& out, std::string_view utf8) {
    Zeichenweise(utf8, [&out](char32_t cp, std::string_view roh) {
        switch (cp) {
        case '&':
            out += "&amp;";
            return;
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += "&gt;";
            return;
        case '"':
            out += "&quot;";
            return;
        // The single quote is escaped too, so the result also works inside a single-quoted
        // attribute.
        case '\'':
            out += "&#39;";
            return;
        // TAB, LF and CR are the only C0 controls HTML5 allows, so they are copied unchanged.
        case '\t':
        case '\n':
        case '\r':
            out += roh;
            return;
        default:
            break;
        }
        // The C1 range 0x7F to 0x9F, which includes DEL, is replaced as well as the C0 controls.
        const bool verboten = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || IstNichtzeichen(cp);
        out += verboten ? kErsatz : roh;
    });
}

std::string Html5Kodieren(std::string_view utf8) {
    std::string out;
    Html5Anhaengen(out, utf8);
    return out;
}

void JsonAnhaengen(std::string& out, std::string_view utf8) {
    Zeichenweise(utf8, [&out](char32_t cp, std::string_view roh) {
        switch (cp) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
        }
        if (cp < 0x20 || cp == 0x2028 || cp == 0x2029)
            UnicodeEscapeAnhaengen(out, cp);
        else
            out += roh;
    });
}

std::string JsonKodieren(std::string_view utf8) {
    std::string out;
    JsonAnhaengen(out, utf8);
    return out;
}

void IcsAnhaengen(std::string& out, std::string_view utf8) {
    // This flag lasts across calls of the lambda so that CR LF produces a single \n. The CR writes
    // \n, and an LF directly after it writes nothing. Thus "a\r\nb" gives one \n, while "a\n\rb"
    // gives two.
    bool nachCr = false;
    Zeichenweise(utf8, [&out, &nachCr](char32_t cp, std::string_view roh) {
        const bool warCr = nachCr;
        nachCr = cp == '\r';
        switch (cp) {
        case '\\':
            out += "\\\\";
            return;
        case ';':
            out += "\\;";
            return;
        case ',':
            out += "\\,";
            return;
        case '\r':
            out += "\\n";
            return;
        case '\n':
            if (!warCr)
                out += "\\n";
            return;
        case '\t':
            out += roh;
            return;
        default:
            break;
        }
        // Any remaining control character other than TAB, and DEL, becomes U+FFFD.
        out += cp < 0x20 || cp == 0x7F ? kErsatz : roh;
    });
}

std::string IcsKodieren(std::string_view utf8) {
    std::string out;
    IcsAnhaengen(out, utf8);
    return out;
}

std::string UrlAusEingabe(std::string_view eingabe) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr std::string_view kVerboten = " \"<>^`{|}";
    std::string url;
    url.reserve(eingabe.size());
    // Works byte by byte, so a character outside ASCII becomes one %XX per UTF-8 byte; a two-byte
    // character gives two escapes.
    for (const char c : eingabe) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\\') {
            url += '/';
        } else if (b < 0x20 || b >= 0x7F || kVerboten.find(c) != std::string_view::npos) {
            url += '%';
            url += kHex[b >> 4];
            url += kHex[b & 0xF];
        } else {
            url += c;
        }
    }
    return url;
}

void IcsZeileAnhaengen(std::string& out, std::string_view zeile) {
    // Example: a 200-octet line becomes 75 octets, then 74, then 51. Each continuation line is one
    // blank plus at most 74 octets, so no physical line exceeds 75.
    std::size_t grenze = 75; // octets of the first line; continuation lines lose one to the blank
    while (zeile.size() > grenze) {
        std::size_t schnitt = grenze;
        // Steps back while the byte at the cut point is a UTF-8 continuation byte (10xxxxxx). The
        // cut then lands on the start of a character, and that whole character moves to the next
        // line.
        while (schnitt > 0 && (static_cast<unsigned char>(zeile[schnitt]) & 0xC0) == 0x80)
            --schnitt;
        // This happens only when every byte from position 1 up to the limit is a continuation
        // byte.
        if (schnitt == 0) // no character start at all (not UTF-8): cut at the limit
            schnitt = grenze;
        out.append(zeile.substr(0, schnitt));
        out += "\r\n ";
        zeile.remove_prefix(schnitt);
        grenze = 74;
    }
    out.append(zeile);
    out += "\r\n";
}

} // namespace tf
