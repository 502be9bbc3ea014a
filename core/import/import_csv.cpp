// Reader of the CSV download: one header row, fields separated by tabs (or ';' / ','), optionally
// in double quotes with "" for a quote inside, ISO-8859-15 (or UTF-8 / UTF-16 with BOM).
#include <array>

#include "core/import/import.h"
#include "core/import/import_intern.h"
#include "core/import/import_kodierung.h"

namespace tf {
namespace {

using importdetail::RohTag;
using importdetail::Zeilenmeldung;

// Picks the decoding in this order. A UTF-16 byte order mark wins. After a UTF-8 mark, the rest
// must be valid UTF-8 or the import fails. Without a mark, bytes that are valid UTF-8 are kept as
// they are and anything else is read as ISO-8859-15. A file of plain ASCII passes the UTF-8 test,
// so it never goes through the 8-bit table.
Entschluesselt NachUtf8(std::string_view bytes) {
    if (auto utf16 = Utf16MitBomLesen(bytes))
        return Entschluesselt(std::move(*utf16));
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return Utf8Verlangen(bytes.substr(3));
    if (Utf8Fehlerstelle(bytes) == std::string_view::npos)
        return Entschluesselt(std::string(bytes));
    return Entschluesselt(Iso885915ZuUtf8(bytes));
}

// One record as parsed: Zeile is the 1-based line where it starts, Offset the byte offset in the
// decoded UTF-8 text, and Felder the field texts with their quoting removed.
struct Satz {
    int Zeile = 0;
    std::size_t Offset = 0;
    std::vector<std::string> Felder;
};

// Either the records of the whole text or the first syntax error; Liste has meaning only when the
// result is not an error.
struct Saetze : Ergebnis<ImportFehler> {
    using Ergebnis<ImportFehler>::Ergebnis;
    Saetze() = default;
    std::vector<Satz> Liste;
};

// Splits records on CR, LF or CRLF and fields on trenner. zeile counts every LF, including those
// inside quoted fields, so each record's Zeile is the line where it begins, even after a field
// that spans several lines.
Saetze SaetzeLesen(std::string_view t, char trenner) {
    Saetze s;
    int zeile = 1;
    std::size_t i = 0;
    while (i < t.size()) {
        Satz satz;
        satz.Zeile = zeile;
        satz.Offset = i;
        bool satzende = false;
        while (!satzende) {
            std::string feld;
            // A field counts as quoted only when the quote is its first character; a quote further
            // into an unquoted field stays as text.
            if (i < t.size() && t[i] == '"') {
                const int beginn = zeile;
                const std::size_t anfang = i;
                ++i;
                bool zu = false;
                while (i < t.size() && !zu) {
                    if (t[i] == '"') {
                        // Inside quotes a doubled quote stands for one quote, so "a""b" gives a"b.
                        if (i + 1 < t.size() && t[i + 1] == '"') {
                            feld += '"';
                            i += 2;
                        } else {
                            zu = true;
                            ++i;
                        }
                        continue;
                    }
                    // A line break inside quotes stays in the field but still advances the line
                    // count used by later messages.
                    if (t[i] == '\n')
                        ++zeile;
                    feld += t[i++];
                }
                // The text ended inside quotes; the error names the line and offset of the opening
                // quote, not the end of the text.
                if (!zu)
                    return {ImportFehler::FeldOffen, anfang,
                            Zeilenmeldung(beginn,
                                          "Ein Feld in Anführungszeichen wird nicht geschlossen.")};
                // Blanks after the closing quote are skipped, so "x" ; is accepted; any other
                // character there is an error.
                while (i < t.size() && t[i] == ' ')
                    ++i;
                if (i < t.size() && t[i] != trenner && t[i] != '\r' && t[i] != '\n')
                    return {ImportFehler::TrennzeichenFehlt, i,
                            Zeilenmeldung(zeile, "Nach dem schließenden Anführungszeichen eines "
                                                 "Feldes folgt kein Trennzeichen.")};
            } else {
                while (i < t.size() && t[i] != trenner && t[i] != '\r' && t[i] != '\n')
                    feld += t[i++];
            }
            // Empty fields are kept as well, so a;;b gives three fields and a separator at the end
            // of a line gives an empty last field.
            satz.Felder.push_back(std::move(feld));
            if (i < t.size() && t[i] == trenner) {
                ++i;
                continue;
            }
            // Reached at the end of a line or of the text; at most one CR and then one LF are
            // consumed.
            satzende = true;
            if (i < t.size() && t[i] == '\r')
                ++i;
            if (i < t.size() && t[i] == '\n')
                ++i;
            ++zeile;
        }
        // A record whose single field holds only blanks or tabs is dropped, so empty lines never
        // become days. A line of bare separators has several fields and is kept.
        const bool leer =
            satz.Felder.size() == 1 && satz.Felder[0].find_first_not_of(" \t") == std::string::npos;
        if (!leer)
            s.Liste.push_back(std::move(satz));
    }
    return s;
}

// Normalises header names for comparison. It strips blanks and quotes at both ends and lowers
// ASCII letters only, so a field " \"DATUM\" " matches "Datum"; non-ASCII letters keep their case.
std::string Getrimmt(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"'))
        s.remove_suffix(1);
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The columns read, in the order of kSpaltennamen.
enum class Spalte : std::size_t { Datum, Losungstext, Losungsvers, Lehrtext, Lehrtextvers };
// The values of Spalte index both this array and index in ImportCsvLesen, so the two lists must
// stay in the same order.
constexpr std::array<const char*, 5> kSpaltennamen = {"Datum", "Losungstext", "Losungsvers",
                                                      "Lehrtext", "Lehrtextvers"};

} // namespace

// Checks the size limit, decodes, guesses the separator, parses the records and maps the header.
// It then makes one RohTag per data record and hands them to JahrgangBilden.
ImportGelesen ImportCsvLesen(std::string_view bytes) {
    if (bytes.size() > kImportHoechstgroesse)
        return importdetail::ZuGross();
    const Entschluesselt e = NachUtf8(bytes);
    if (!e)
        return e;
    // Only the first line decides the separator, with tab before ';' before ','. Example: the
    // header Datum;Wochentag,Losungstext has no tab but has a ';', so ';' splits every line. A
    // text without LF is taken whole.
    const std::string_view kopfzeile = std::string_view(e.Text).substr(0, e.Text.find('\n'));
    const char trenner = kopfzeile.find('\t') != std::string_view::npos  ? '\t'
                         : kopfzeile.find(';') != std::string_view::npos ? ';'
                                                                         : ',';
    const Saetze s = SaetzeLesen(e.Text, trenner);
    if (!s)
        return s;
    // Reached only when every line is blank; a file with a header alone passes an empty day list
    // on.
    if (s.Liste.empty())
        return {ImportFehler::KeineTage, 0, "Die Datei enthält keine Tage."};

    std::array<int, kSpaltennamen.size()> index;
    index.fill(-1);
    const Satz& kopf = s.Liste.front();
    // For each column the first header field with a matching name wins, so a later duplicate is
    // ignored, and so are unknown columns.
    for (std::size_t k = 0; k < kopf.Felder.size(); ++k) {
        const std::string name = Getrimmt(kopf.Felder[k]);
        for (std::size_t sp = 0; sp < kSpaltennamen.size(); ++sp)
            if (index[sp] < 0 && name == Getrimmt(kSpaltennamen[sp]))
                index[sp] = static_cast<int>(k);
    }
    // The names of Sundays and feasts, where the download has them (not required).
    int sonntag = -1;
    for (std::size_t k = 0; k < kopf.Felder.size() && sonntag < 0; ++k)
        if (Getrimmt(kopf.Felder[k]) == "sonntag")
            sonntag = static_cast<int>(k);
    // All five columns are required; the message names the first one missing, in kSpaltennamen
    // order.
    for (std::size_t sp = 0; sp < kSpaltennamen.size(); ++sp)
        if (index[sp] < 0)
            return {ImportFehler::SpalteFehlt, kopf.Offset,
                    Zeilenmeldung(kopf.Zeile, std::string("Der Kopfzeile fehlt die Spalte „") +
                                                  kSpaltennamen[sp] + "“.")};

    std::vector<RohTag> tage;
    // Starts at 1 to skip the header record.
    for (std::size_t n = 1; n < s.Liste.size(); ++n) {
        const Satz& satz = s.Liste[n];
        // A record too short for a column yields nullopt, so JahrgangBilden can tell a missing
        // field from an empty one.
        const auto feld = [&](Spalte sp) -> std::optional<std::string> {
            const auto k = static_cast<std::size_t>(index[static_cast<std::size_t>(sp)]);
            if (k >= satz.Felder.size())
                return std::nullopt;
            return satz.Felder[k];
        };
        RohTag t;
        t.Zeile = satz.Zeile;
        t.Offset = satz.Offset;
        t.Datum = feld(Spalte::Datum);
        // Sonntag stays unset when the header has no such column or the record ends before it.
        if (sonntag >= 0 && static_cast<std::size_t>(sonntag) < satz.Felder.size())
            t.Sonntag = satz.Felder[static_cast<std::size_t>(sonntag)];
        t.Losungstext = feld(Spalte::Losungstext);
        t.Losungsvers = feld(Spalte::Losungsvers);
        t.Lehrtext = feld(Spalte::Lehrtext);
        t.Lehrtextvers = feld(Spalte::Lehrtextvers);
        tage.push_back(std::move(t));
    }
    return importdetail::JahrgangBilden(tage);
}

} // namespace tf
