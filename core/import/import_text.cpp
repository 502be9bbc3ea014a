/*
 * Cleans the download's field texts and brings verse and reference fields into the form the
 * data-file reader reads back unchanged. ImportFeldBereinigen works on a raw field.
 * ImportVersZerlegen and BibelstelleNormalisieren take its cleaned output and look only at ASCII
 * blanks. Book names are mapped through kVarianten and then accepted only if Bibelbuchtabelle
 * holds the result.
 */
#include "core/import/import_text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/base/bibelbuecher.h"
#include "core/data/zeichensatz.h"

namespace tf {
namespace {

// Treats C0 and C1 controls, DEL, no-break space, figure space, narrow no-break space and the
// Unicode line and paragraph separators as space; tab and LF fall under the controls below 0x20.
bool IstLeerraum(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xA0 || c == 0x2007 ||
           c == 0x202F || c == 0x2028 || c == 0x2029;
}

// Other spellings of book names (without the number of a numbered book) found in German
// references, mapped to the table's spelling.
constexpr std::array<std::pair<std::string_view, std::string_view>, 37> kVarianten = {{
    {"Psalmen", "Psalm"},
    {"Psalter", "Psalm"},
    {"Hoheslied", "Hohelied"},
    {"Hohes Lied", "Hohelied"},
    {"Hohelied Salomos", "Hohelied"},
    {"Das Hohelied", "Hohelied"},
    {"Lied der Lieder", "Hohelied"},
    {"Apostelgeschichte des Lukas", "Apostelgeschichte"},
    {"Die Apostelgeschichte", "Apostelgeschichte"},
    {"Ruth", "Rut"},
    {"Esther", "Ester"},
    {"Ijob", "Hiob"},
    {"Job", "Hiob"},
    {"Sprüche Salomos", "Sprüche"},
    {"Sprüche Salomo", "Sprüche"},
    {"Sprichwörter", "Sprüche"},
    {"Prediger Salomo", "Prediger"},
    {"Prediger Salomos", "Prediger"},
    {"Kohelet", "Prediger"},
    {"Jesaia", "Jesaja"},
    {"Jeremias", "Jeremia"},
    {"Klagelieder Jeremias", "Klagelieder"},
    {"Klagelieder Jeremia", "Klagelieder"},
    {"Ezechiel", "Hesekiel"},
    {"Obadia", "Obadja"},
    {"Zephanja", "Zefanja"},
    {"Zefania", "Zefanja"},
    {"Zacharja", "Sacharja"},
    {"Matthaeus", "Matthäus"},
    {"Roemer", "Römer"},
    {"Hebraeer", "Hebräer"},
    {"Offenbarung des Johannes", "Offenbarung"},
    {"Johannes-Offenbarung", "Offenbarung"},
    {"Koenige", "Könige"},
    {"Chronika", "Chronik"},
    {"Chroniken", "Chronik"},
    {"Thessaloniker", "Thessalonicher"},
}};

// Exact, case-sensitive comparison with the table's names, number prefix included, as in
// "1.Johannes".
bool IstBuch(std::string_view name) {
    const auto& tabelle = Bibelbuchtabelle();
    return std::any_of(tabelle.begin(), tabelle.end(),
                       [name](const Bibelbuch& b) { return b.Name == name; });
}

// The first match wins; a name with no variant is returned as it is, so "Psalm" stays "Psalm".
std::string_view Variante(std::string_view name) {
    for (const auto& [von, nach] : kVarianten)
        if (von == name)
            return nach;
    return name;
}

bool IstZiffer(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Works on code points: '#' and U+FEFF are dropped, and each run of space-like code points becomes
// one blank. blank starts true, so leading space never reaches out; a trailing blank is popped at
// the end. Example: "  a\t\tb " gives "a b".
std::string ImportFeldBereinigen(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    bool blank = true; // drops leading blanks
    for (char32_t c : Utf8ZuU32(utf8)) {
        if (c == U'#' || c == 0xFEFF)
            continue;
        if (c == U' ' || IstLeerraum(c)) {
            if (!blank)
                out += ' ';
            blank = true;
            continue;
        }
        Utf8Anhaengen(out, c);
        blank = false;
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Only a text that starts with '/' and has a second '/' has an introduction. Example: "/Jesus
// spricht:/ Ich bin" gives einleitung "Jesus spricht:", nachher " Ich bin" and dp 13, so
// Einleitung is "Jesus spricht:" and Vers is " Ich bin".
ImportVers ImportVersZerlegen(std::string_view text) {
    ImportVers v;
    const std::size_t zu =
        text.size() > 1 && text[0] == '/' ? text.find('/', 1) : std::string::npos;
    if (zu == std::string::npos) {
        v.Vers = std::string(text);
        return v;
    }
    const std::string_view roh = text.substr(1, zu - 1);
    const std::string_view einleitung = OhneRandLeerzeichen(roh);
    const std::string_view rest = OhneRandLeerzeichen(text.substr(zu + 1));
    // A blank on either side of the closing slash keeps exactly one blank between introduction and
    // verse; with no blank there, the two are joined directly.
    const bool abstand =
        (!roh.empty() && roh.back() == ' ') || (zu + 1 < text.size() && text[zu + 1] == ' ');
    const std::string nachher =
        abstand && !rest.empty() ? " " + std::string(rest) : std::string(rest);

    std::string zeile = std::string(einleitung) + nachher;
    // With an empty introduction, the separating blank would lead the line, so it is removed.
    if (einleitung.empty() && !zeile.empty() && zeile.front() == ' ')
        zeile.erase(0, 1);

    // The reader cuts a non-bold line after its first colon; an introduction without one, or
    // one so short that its second character already lies in the verse, reads back as verse.
    const std::size_t dp = einleitung.find(':');
    // dp 0 means the colon comes first, which reads back as verse, so the whole line stays verse.
    if (dp == std::string_view::npos || dp == 0) {
        v.Vers = std::move(zeile);
        return v;
    }
    v.Einleitung = zeile.substr(0, dp + 1);
    v.Vers = zeile.substr(dp + 1);
    return v;
}

// Splits off an optional book number and takes the name up to the chapter. It maps the name's
// variant and rebuilds the reference only when the result is a known book.
std::string BibelstelleNormalisieren(std::string_view text) {
    // Optional number of a numbered book: "1", "1." or "1. " before the name.
    std::size_t i = 0;
    std::string nummer;
    // Only the digits 1 to 5 can start a book number. A dot or blank must follow, then a
    // non-digit, so "1. Johannes" and "1 Johannes" give "1.", while "12" or "1Johannes" give none.
    if (!text.empty() && text[0] >= '1' && text[0] <= '5') {
        std::size_t k = 1;
        if (k < text.size() && text[k] == '.')
            ++k;
        while (k < text.size() && text[k] == ' ')
            ++k;
        if (k < text.size() && !IstZiffer(text[k]) && k > 1) {
            nummer = std::string(1, text[0]) + ".";
            i = k;
        }
    }
    // The name runs up to the blank in front of the chapter number (or to the end).
    std::size_t ende = text.size();
    // The first blank directly before a digit ends the name, so "Hohes Lied 2,3" keeps "Hohes
    // Lied" whole.
    for (std::size_t k = i; k + 1 < text.size(); ++k)
        if (text[k] == ' ' && IstZiffer(text[k + 1])) {
            ende = k;
            break;
        }
    const std::string_view name = OhneRandLeerzeichen(text.substr(i, ende - i));
    // Nothing to look up, as for " 23", where the name would be empty.
    if (name.empty())
        return std::string(text);
    const std::string buch = nummer + std::string(Variante(name));
    // An unknown book leaves the whole reference as written, including its own spelling of the
    // number.
    if (!IstBuch(buch))
        return std::string(text);
    // Everything from the blank before the chapter on stays as written: "Psalmen 23" becomes
    // "Psalm" followed by " 23".
    return buch + std::string(text.substr(ende));
}

} // namespace tf
