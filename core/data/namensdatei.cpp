/*
 * Writes, reads and checks the per-year text file of Sunday names. NamensdateiText writes a
 * Namensliste line by line. NamensdateiLesen parses bytes back the same way and stops at the first
 * faulty line. SonntagsnameBereinigen cleans names, and the reader also uses it to test that a
 * stored name is already clean. NamenZurDatendatei ties these together: it reads the file beside
 * the data file and parses it. It accepts the file only when its year and its DatendateiKennung
 * (byte count plus FNV-1a hash) match the given data-file bytes.
 */
#include "core/data/namensdatei.h"

#include <charconv>

#include "core/base/datei.h"
#include "core/data/zeichensatz.h"

namespace tf {
namespace {

constexpr std::string_view kKopf = "tagesfunke-sonntagsnamen 1";
constexpr std::string_view kAuslassung = "\xE2\x80\xA6"; // U+2026

// C0 controls, DEL with the C1 range, and the Unicode line and paragraph separators all count as
// blanks when cleaning a name.
bool IstSteuerOderTrenner(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// Succeeds only when the whole string is one unsigned number. An empty string fails, as does a
// sign, trailing text, or a value too large for 64 bits (from_chars reports out of range).
bool Zahl(std::string_view s, std::uint64_t& wert, int basis = 10) {
    if (s.empty())
        return false;
    const auto [ende, fehler] = std::from_chars(s.data(), s.data() + s.size(), wert, basis);
    return fehler == std::errc() && ende == s.data() + s.size();
}

// Exactly `n` decimal digits.
bool Ziffern(std::string_view s, std::size_t n, int& wert) {
    if (s.size() != n)
        return false;
    wert = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return false;
        wert = wert * 10 + (c - '0');
    }
    return true;
}

// Always 16 lower-case digits with leading zeros kept: 0xff gives "00000000000000ff".
// NamensdateiLesen demands exactly this width.
std::string Hex16(std::uint64_t v) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4)
        s[static_cast<std::size_t>(i)] = kHex[v & 0xF];
    return s;
}

Namensergebnis Zeilenfehler(Namensfehler grund, std::size_t offset, int zeile,
                            std::string_view text) {
    return {grund, offset, "Zeile " + std::to_string(zeile) + ": " + std::string(text)};
}

// "YYYY-MM-DD" of a date that exists.
bool DatumLesen(std::string_view s, Datum& d) {
    // The month is range-checked before TageImMonat is consulted, so that function only sees
    // months 1 to 12. "2026-02-29" fails because February 2026 has 28 days.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-' || !Ziffern(s.substr(0, 4), 4, d.Jahr) ||
        !Ziffern(s.substr(5, 2), 2, d.Monat) || !Ziffern(s.substr(8, 2), 2, d.Tag))
        return false;
    return d.Monat >= 1 && d.Monat <= 12 && d.Tag >= 1 && d.Tag <= TageImMonat(d.Jahr, d.Monat);
}

} // namespace

std::string SonntagsnameBereinigen(std::string_view utf8) {
    std::u32string zeichen;
    // Starts true so that leading blanks are dropped. Afterwards it marks that the last kept
    // character was a blank, so a run of blanks or control characters folds into one.
    bool blank = true; // drops leading blanks
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t c = Utf8Lesen(utf8, i);
        if (c == U' ' || IstSteuerOderTrenner(c)) {
            if (!blank)
                zeichen += U' ';
            blank = true;
            continue;
        }
        zeichen += c;
        blank = false;
    }
    // Removes the single trailing blank that the folding can leave.
    if (!zeichen.empty() && zeichen.back() == U' ')
        zeichen.pop_back();
    if (zeichen.size() <= kSonntagsnameHoechstlaenge)
        return U32ZuUtf8(zeichen);
    // Longer names keep 299 characters plus the ellipsis, which makes 300. If the cut ends on a
    // blank, that blank goes too, giving 298 plus the ellipsis.
    zeichen.resize(kSonntagsnameHoechstlaenge - 1);
    if (zeichen.back() == U' ')
        zeichen.pop_back();
    return U32ZuUtf8(zeichen) + std::string(kAuslassung);
}

Datendateikennung DatendateiKennung(std::string_view datendatei) {
    // FNV-1a over every byte: each byte is xored in, then the hash is multiplied. Pairing the hash
    // with the byte count lets the reader tell apart two data files of the same year.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : datendatei) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    return {datendatei.size(), h};
}

std::string NamensdateiName(std::string_view jahr) {
    return "T\xC3\xA4gliche Losungen " + std::string(jahr) + " 00 Namen.txt";
}

// Writes the format the reader expects. Month and day pass through ZweiStellenAnhaengen, so they
// fill the reader's fixed positions in YYYY-MM-DD.
std::string NamensdateiText(const Namensliste& liste) {
    std::string out(kKopf);
    out += "\njahr ";
    out += std::to_string(liste.Jahr);
    out += "\ndatendatei ";
    out += std::to_string(liste.Datendatei.Groesse);
    out += ' ';
    out += Hex16(liste.Datendatei.Pruefsumme);
    out += '\n';
    for (const Sonntagsname& n : liste.Namen) {
        out += std::to_string(n.Datum.Jahr);
        out += '-';
        ZweiStellenAnhaengen(out, n.Datum.Monat);
        out += '-';
        ZweiStellenAnhaengen(out, n.Datum.Tag);
        out += ' ';
        out += n.Name;
        out += '\n';
    }
    return out;
}

Namensergebnis NamensdateiLesen(std::string_view bytes) {
    // The size limit is checked before any parsing, with the same limit NamenZurDatendatei uses
    // when reading the file.
    if (bytes.size() > kNamensdateiHoechstgroesse)
        return {Namensfehler::ZuGross, 0, "Die Datei ist zu groß."};
    Namensergebnis r;
    std::size_t pos = 0;
    int nummer = 0;
    while (pos < bytes.size()) {
        const std::size_t anfang = pos;
        const std::size_t lf = bytes.find('\n', pos);
        // A last line without LF is still parsed. A final LF ends the loop, because pos then
        // equals the size, so no empty extra line is seen.
        std::string_view zeile = bytes.substr(pos, lf == std::string_view::npos ? lf : lf - pos);
        pos = lf == std::string_view::npos ? bytes.size() : lf + 1;
        if (zeile.ends_with('\r'))
            zeile.remove_suffix(1);
        ++nummer;
        if (nummer == 1) {
            if (zeile != kKopf)
                return Zeilenfehler(Namensfehler::Kopf, anfang, nummer,
                                    "Die Datei ist keine Namensdatei, erwartet wird „" +
                                        std::string(kKopf) + "“.");
        } else if (nummer == 2) {
            // Exactly four digits after "jahr ", and not below 1583.
            if (!zeile.starts_with("jahr ") || !Ziffern(zeile.substr(5), 4, r.Liste.Jahr) ||
                r.Liste.Jahr < 1583)
                return Zeilenfehler(Namensfehler::Jahr, anfang, nummer,
                                    "Erwartet wird „jahr JJJJ“.");
        } else if (nummer == 3) {
            // The size starts at byte 11, right after "datendatei ", so the blank that ends it is
            // searched for from there. A line shorter than that yields npos and is refused.
            const std::size_t blank = zeile.find(' ', 11);
            if (!zeile.starts_with("datendatei ") || blank == std::string_view::npos ||
                !Zahl(zeile.substr(11, blank - 11), r.Liste.Datendatei.Groesse) ||
                zeile.size() - blank - 1 != 16 ||
                zeile.substr(blank + 1).find_first_not_of("0123456789abcdef") !=
                    std::string_view::npos ||
                !Zahl(zeile.substr(blank + 1), r.Liste.Datendatei.Pruefsumme, 16))
                return Zeilenfehler(Namensfehler::Kennung, anfang, nummer,
                                    "Erwartet wird „datendatei GRÖSSE PRÜFSUMME“.");
        } else {
            Sonntagsname n;
            if (zeile.size() < 11 || zeile[10] != ' ')
                return Zeilenfehler(Namensfehler::Zeile, anfang, nummer,
                                    "Erwartet wird „JJJJ-MM-TT Name“.");
            if (!DatumLesen(zeile.substr(0, 10), n.Datum) || n.Datum.Jahr != r.Liste.Jahr)
                return Zeilenfehler(Namensfehler::Datum, anfang, nummer,
                                    "Das Datum ist ungültig oder gehört nicht zum Jahr " +
                                        std::to_string(r.Liste.Jahr) + ".");
            // Day numbers must strictly increase, which rejects both duplicates and dates out of
            // order.
            if (!r.Liste.Namen.empty() &&
                Jahrestag(n.Datum) <= Jahrestag(r.Liste.Namen.back().Datum))
                return Zeilenfehler(Namensfehler::Reihenfolge, anfang, nummer,
                                    "Der Tag kommt doppelt oder außer der Reihe vor.");
            n.Name = std::string(zeile.substr(11));
            // A stored name must already be in cleaned form. Names with double blanks, control
            // characters or more than 300 characters differ from their cleaned version and are
            // refused.
            if (n.Name.empty() || SonntagsnameBereinigen(n.Name) != n.Name)
                return Zeilenfehler(Namensfehler::Name, anfang, nummer,
                                    "Der Name ist leer, zu lang oder enthält Steuerzeichen.");
            r.Liste.Namen.push_back(std::move(n));
        }
    }
    // The reason names the first missing line: an empty file is a Kopf fault, a header alone is a
    // Jahr fault, and two lines are a Kennung fault. The offset is the end of the bytes.
    if (nummer < 3)
        return Zeilenfehler(nummer == 0   ? Namensfehler::Kopf
                            : nummer == 1 ? Namensfehler::Jahr
                                          : Namensfehler::Kennung,
                            bytes.size(), nummer + 1, "Die Datei endet zu früh.");
    return r;
}

Namensergebnis NamenZurDatendatei(const std::filesystem::path& systemordner, int jahr,
                                  std::string_view datendatei) {
    const std::string name = NamensdateiName(std::to_string(jahr));
    const std::string anfang = "Die Datei „" + name + "“ wird nicht verwendet (";
    const std::string ende = "); die moderne Ausgabe erscheint ohne Sonntagsnamen.";
    std::string bytes;
    // A missing file gives Fehlt with an empty description, so the caller can treat it as "no
    // names" without a message.
    switch (DateiLesen(systemordner / name, bytes, kNamensdateiHoechstgroesse).Fehler) {
    case Dateifehler::Keiner:
        break;
    case Dateifehler::Fehlt:
        return {Namensfehler::Fehlt, 0, {}};
    case Dateifehler::ZuGross:
        return {Namensfehler::ZuGross, 0, anfang + "sie ist zu groß" + ende};
    default:
        return {Namensfehler::NichtLesbar, 0, anfang + "sie kann nicht gelesen werden" + ende};
    }
    Namensergebnis r = NamensdateiLesen(bytes);
    if (!r) {
        // The line's reason loses its final period so it can sit inside the sentence. This gives
        // e.g. "… wird nicht verwendet (beschädigt, Zeile 4: Erwartet wird „JJJJ-MM-TT Name“); die
        // moderne Ausgabe …".
        std::string_view grund = r.Beschreibung;
        if (grund.ends_with('.'))
            grund.remove_suffix(1);
        return {r.Fehler, r.Offset, anfang + "beschädigt, " + std::string(grund) + ende};
    }
    if (r.Liste.Jahr != jahr)
        return {Namensfehler::FremdesJahr, 0,
                anfang + "sie gehört zum Jahr " + std::to_string(r.Liste.Jahr) + ende};
    if (!(r.Liste.Datendatei == DatendateiKennung(datendatei)))
        return {Namensfehler::FremdeDatendatei, 0,
                anfang + "sie gehört zu einer anderen Datendatei des Jahres" + ende};
    return r;
}

} // namespace tf
