/*
 * Checks and tidies text that is read from profiles, ~/.netrc, records and servers. IstUtf8
 * validates byte sequences. Beschnitten and HatSteuerzeichen trim and test single values.
 * Zeilenleser splits a text into lines and tracks each line's number and offset for ZeilenMeldung.
 * Anzeigbar uses IstUtf8 to make a server's text printable, one character at a time, within a byte
 * limit.
 */
#include "core/publish/text.h"

namespace tf::publish {

bool IstUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t laenge = 0;
        unsigned int wert = 0;
        // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong two-byte
        // forms, and 0xF5 and above would go past U+10FFFF. Overlong three- and four-byte forms
        // are caught after decoding below.
        if (c >= 0xC2 && c <= 0xDF) {
            laenge = 2;
            wert = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            laenge = 3;
            wert = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            laenge = 4;
            wert = c & 0x07u;
        } else {
            return false;
        }
        // A sequence that the end of the text cuts off counts as invalid.
        if (i + laenge > s.size())
            return false;
        for (std::size_t k = 1; k < laenge; ++k) {
            const auto f = static_cast<unsigned char>(s[i + k]);
            if ((f & 0xC0u) != 0x80u)
                return false;
            wert = (wert << 6) | (f & 0x3Fu);
        }
        // Example: E0 80 80 decodes to 0, which is below 0x800, so it is an overlong form and is
        // rejected. ED A0 80 decodes to 0xD800, a surrogate, and is rejected too.
        if ((laenge == 3 && wert < 0x800) || (laenge == 4 && (wert < 0x10000 || wert > 0x10FFFF)) ||
            (wert >= 0xD800 && wert <= 0xDFFF))
            return false;
        i += laenge;
    }
    return true;
}

std::string_view Beschnitten(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool HatSteuerzeichen(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

// Returned lines are views into the constructor's text, so that text must outlive them. A last
// line without LF is still returned, but a text that ends in LF yields no empty last line.
bool Zeilenleser::Naechste(std::string_view& zeile) {
    if (pos_ >= text_.size())
        return false;
    anfang_ = pos_;
    ++nummer_;
    const std::size_t ende = text_.find('\n', pos_);
    zeile = text_.substr(pos_, ende == std::string_view::npos ? std::string_view::npos
                                                              : ende - pos_);
    pos_ = ende == std::string_view::npos ? text_.size() : ende + 1;
    // Only a single CR directly before the LF or the end of the text is dropped.
    if (!zeile.empty() && zeile.back() == '\r')
        zeile.remove_suffix(1);
    return true;
}

std::string ZeilenMeldung(int zeile, std::string_view text) {
    std::string s = "Zeile ";
    s += std::to_string(zeile);
    s += ": ";
    s += text;
    return s;
}

std::string Anzeigbar(std::string_view text, std::size_t hoechstens) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    std::string out;
    out.reserve(text.size() < hoechstens ? text.size() : hoechstens);
    std::size_t i = 0;
    while (i < text.size()) {
        // One character: a whole UTF-8 sequence, or one byte that is a control character or
        // belongs to no valid sequence.
        const auto c = static_cast<unsigned char>(text[i]);
        // The length is guessed from the lead byte alone. A stray continuation byte (0x80..0xBF)
        // counts as 2 here, fails IstUtf8 below and becomes a single '?'.
        std::size_t laenge = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        bool zeigbar = c >= 0x20 && c != 0x7F;
        if (c >= 0x80) {
            if (i + laenge > text.size() || !IstUtf8(text.substr(i, laenge)))
                laenge = 1; // no character: this byte alone becomes '?'
            // U+0080..U+009F are control characters too (U+009B starts a sequence).
            zeigbar = laenge > 1 && !(c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
        }
        // The limit counts output bytes, and a replaced character counts as 1. The ellipsis is
        // appended after this check, so the result can exceed hoechstens by the ellipsis' own
        // bytes.
        if (out.size() + (zeigbar ? laenge : 1) > hoechstens) {
            out += "…";
            break;
        }
        if (zeigbar)
            out.append(text.substr(i, laenge));
        else
            out += '?';
        i += laenge;
    }
    return out;
}

std::string Angefuehrt(std::string_view s) {
    std::string r = "„";
    r += s;
    r += "“";
    return r;
}

} // namespace tf::publish
