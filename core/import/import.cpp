/*
 * Turns the rows read from a download into a checked year, and chooses a reader for raw bytes.
 * JahrgangBilden walks the rows in order and parses each date. It requires row n to hold the n-th
 * day of the first row's year, and names any deviation as a foreign year, a duplicate, a wrong
 * order or a missing day. It then builds the day's texts and collects the cleaned names of Sundays
 * and feasts. The first problem ends the walk with a message naming that row's line.
 * ImportBytesLesen refuses empty or oversized input before choosing a reader from a guess based on
 * the content.
 */
#include "core/import/import.h"

#include <optional>

#include "core/base/datum.h"
#include "core/import/import_intern.h"
#include "core/import/import_kodierung.h"
#include "core/import/import_text.h"

namespace tf {
namespace importdetail {
namespace {

// Orders two dates by year first, then by day of the year.
bool Frueher(const Datum& a, const Datum& b) {
    return a.Jahr != b.Jahr ? a.Jahr < b.Jahr : Jahrestag(a) < Jahrestag(b);
}

// Reads exactly `anzahl` decimal digits starting at `von`. It fails if that range runs past the
// end or contains a non-digit; for example "2024" gives 2024. Callers read at most four digits, so
// the value cannot overflow.
bool Ziffern(std::string_view s, std::size_t von, std::size_t anzahl, int& wert) {
    if (von + anzahl > s.size())
        return false;
    wert = 0;
    for (std::size_t i = von; i < von + anzahl; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        wert = wert * 10 + (s[i] - '0');
    }
    return true;
}

// Only digits and the characters of a time of day may follow the date.
bool NurUhrzeit(std::string_view rest) {
    // "T00:00:00.000" passes, an empty rest passes, and a rest such as "x" or "T12h" fails.
    if (rest.empty())
        return true;
    if (rest[0] != 'T' && rest[0] != ' ')
        return false;
    for (char c : rest.substr(1))
        if (!((c >= '0' && c <= '9') || c == ':' || c == '.' || c == '+' || c == '-' || c == 'Z'))
            return false;
    return true;
}

// "YYYY-MM-DD", optionally followed by a time ("T00:00:00", "T00:00:00.000"), or "DD.MM.YYYY";
// white space around it is ignored.
std::optional<Datum> DatumLesen(std::string_view roh) {
    const std::string bereinigt = ImportFeldBereinigen(roh);
    const std::string_view s = bereinigt;
    Datum d;
    // ISO form at fixed positions: "2024-02-29T00:00:00" gives year 2024, month 2, day 29, and the
    // rest "T00:00:00" is checked by NurUhrzeit.
    if (s.size() >= 10 && s[4] == '-' && s[7] == '-') {
        if (!Ziffern(s, 0, 4, d.Jahr) || !Ziffern(s, 5, 2, d.Monat) || !Ziffern(s, 8, 2, d.Tag) ||
            !NurUhrzeit(s.substr(10)))
            return std::nullopt;
    } else {
        // German form: the day and month have one or two digits and the year exactly four. For
        // "1.3.2025", p1 is 1 and p2 is 3, and the rest from position 8 is empty. Because the
        // year's Ziffern check runs first, substr is never reached with a start past the end.
        const std::size_t p1 = s.find('.');
        const std::size_t p2 = p1 == std::string_view::npos ? p1 : s.find('.', p1 + 1);
        if (p2 == std::string_view::npos || p1 < 1 || p1 > 2 || p2 - p1 - 1 < 1 ||
            p2 - p1 - 1 > 2 || !Ziffern(s, 0, p1, d.Tag) ||
            !Ziffern(s, p1 + 1, p2 - p1 - 1, d.Monat) || !Ziffern(s, p2 + 1, 4, d.Jahr) ||
            !NurUhrzeit(s.substr(p2 + 5)))
            return std::nullopt;
    }
    // Years before 1583 are refused. Days are checked against the month's length, so "2023-02-29"
    // fails.
    if (d.Jahr < 1583 || d.Monat < 1 || d.Monat > 12 || d.Tag < 1 ||
        d.Tag > TageImMonat(d.Jahr, d.Monat))
        return std::nullopt;
    return d;
}

using Pruefung = Ergebnis<ImportFehler>;

// The offset is 0 here; JahrgangBilden puts the row's offset in its place.
Pruefung FeldFehlt(std::string_view name) {
    return {ImportFehler::FeldFehlt, 0, std::string(name) + " fehlt."};
}

Pruefung FeldLeer(std::string_view name) {
    return {ImportFehler::FeldLeer, 0, std::string(name) + " ist leer."};
}

// Cleans one verse field, or says what is wrong with it.
Pruefung VersFeld(const std::optional<std::string>& roh, std::string_view name, ImportVers& vers) {
    if (!roh)
        return FeldFehlt(name);
    vers = ImportVersZerlegen(ImportFeldBereinigen(*roh));
    // A verse consisting of a single space counts as empty.
    if (vers.Vers.empty() || vers.Vers == " ")
        return FeldLeer(name);
    return {};
}

Pruefung StellenFeld(const std::optional<std::string>& roh, std::string_view name,
                     std::string& stelle) {
    if (!roh)
        return FeldFehlt(name);
    // The reference is normalised before the emptiness check, so a reference that normalises to
    // nothing counts as empty.
    stelle = BibelstelleNormalisieren(ImportFeldBereinigen(*roh));
    if (stelle.empty())
        return FeldLeer(name);
    return {};
}

// The day text of one row, or what its first missing part is.
Pruefung TagestextBilden(const RohTag& r, Tagestext& t) {
    // Checks the Losung text, its reference, the Lehrtext and its reference, in that order, and
    // stops at the first failure. The references are written into t as they are checked; the
    // verses are moved in only after all four checks pass.
    ImportVers losung, lehrtext;
    if (Pruefung f = VersFeld(r.Losungstext, "Der Losungstext", losung); !f)
        return f;
    if (Pruefung f =
            StellenFeld(r.Losungsvers, "Die Bibelstelle der Losung (Losungsvers)", t.LosungStelle);
        !f)
        return f;
    if (Pruefung f = VersFeld(r.Lehrtext, "Der Lehrtext", lehrtext); !f)
        return f;
    if (Pruefung f = StellenFeld(r.Lehrtextvers, "Die Bibelstelle des Lehrtextes (Lehrtextvers)",
                                 t.LehrtextStelle);
        !f)
        return f;
    t.LosungEinleitung = std::move(losung.Einleitung);
    t.Losung = std::move(losung.Vers);
    t.LehrtextEinleitung = std::move(lehrtext.Einleitung);
    t.Lehrtext = std::move(lehrtext.Vers);
    return {};
}

// A refusal that names the row's line.
ImportGelesen Zeilenfehler(ImportFehler grund, const RohTag& r, std::string_view text) {
    return {grund, r.Offset, Zeilenmeldung(r.Zeile, text)};
}

// Scans the remaining rows and parses each date again, so a long run of misplaced days costs time
// quadratic in the row count. It serves only to choose between the order message and the
// missing-day message.
bool KommtSpaeterVor(const std::vector<RohTag>& tage, std::size_t ab, const Datum& d) {
    for (std::size_t k = ab; k < tage.size(); ++k)
        if (tage[k].Datum && DatumLesen(*tage[k].Datum) == d)
            return true;
    return false;
}

} // namespace

std::string Zeilenmeldung(int zeile, std::string_view text) {
    return "Zeile " + std::to_string(zeile) + ": " + std::string(text);
}

std::string HoechstgroesseText() {
    // Shifting right by 20 bits turns bytes into whole megabytes: 20 × 1024 × 1024 gives "20".
    return "(mehr als " + std::to_string(kImportHoechstgroesse >> 20) + " MB)";
}

Ergebnis<ImportFehler> ZuGross() {
    return {ImportFehler::ZuGross, 0, "Die Datei ist zu groß " + HoechstgroesseText() + "."};
}

ImportGelesen JahrgangBilden(const std::vector<RohTag>& tage) {
    if (tage.empty())
        return {ImportFehler::KeineTage, 0, "Die Datei enthält keine Tage."};
    ImportGelesen g;
    int jahr = 0;
    for (std::size_t i = 0; i < tage.size(); ++i) {
        const RohTag& r = tage[i];
        // Both a missing date and a date that is empty after cleaning are reported as missing.
        if (!r.Datum || ImportFeldBereinigen(*r.Datum).empty())
            return Zeilenfehler(ImportFehler::DatumFehlt, r, "Das Datum fehlt.");
        const std::optional<Datum> d = DatumLesen(*r.Datum);
        if (!d)
            return Zeilenfehler(ImportFehler::DatumUngueltig, r,
                                "Das Datum „" + ImportFeldBereinigen(*r.Datum) + "“ ist ungültig.");
        // The first row fixes the year; every later row must match it.
        if (i == 0)
            jahr = d->Jahr;
        const std::string tag = DatumKurz(*d);
        if (d->Jahr != jahr)
            return Zeilenfehler(ImportFehler::FremdesJahr, r,
                                "Der " + tag + " gehört nicht zum Jahrgang " +
                                    std::to_string(jahr) + ".");
        // Every earlier row held exactly its own day, so a date before day n repeats one already
        // seen. Example: row 3 holding 2 January is a duplicate. A row past the year's last day is
        // reported the same way.
        const int n = static_cast<int>(i) + 1;
        if (n > TageImJahr(jahr) || Frueher(*d, DatumZumTag(jahr, n)))
            return Zeilenfehler(ImportFehler::TagDoppelt, r, "Der " + tag + " kommt doppelt vor.");
        const Datum erwartet = DatumZumTag(jahr, n);
        // The date is later than expected. Example: row 3 holds 4 January. If 3 January appears
        // further down, the rows are out of order; otherwise 3 January is missing.
        if (!(*d == erwartet)) {
            const std::string soll = DatumKurz(erwartet);
            if (KommtSpaeterVor(tage, i + 1, erwartet))
                return Zeilenfehler(ImportFehler::Reihenfolge, r,
                                    "Der " + tag +
                                        " steht nicht in der Reihenfolge (erwartet wird der " +
                                        soll + ").");
            return Zeilenfehler(ImportFehler::TagFehlt, r,
                                "Der " + soll + " fehlt (die Zeile enthält den " + tag + ").");
        }
        Tagestext t;
        // A text problem gets the row's offset and a message that names both the line and the
        // date.
        if (const Pruefung f = TagestextBilden(r, t); !f)
            return {f.Fehler, r.Offset,
                    "Zeile " + std::to_string(r.Zeile) + ", " + tag + ": " + f.Beschreibung};
        g.Jahrgang.Tage.push_back(std::move(t));
        // A name is kept only if it is non-empty after cleaning, and it is stored with the date of
        // its row.
        if (r.Sonntag)
            if (std::string name = SonntagsnameBereinigen(ImportFeldBereinigen(*r.Sonntag));
                !name.empty())
                g.Jahrgang.Sonntagsnamen.push_back({*d, std::move(name)});
    }
    const int anzahl = static_cast<int>(tage.size());
    // The file ended early. For 2025 with 200 rows, day 201 is reported as missing after day 200,
    // at the last row's offset; tage is known to be non-empty here.
    if (anzahl < TageImJahr(jahr))
        return {ImportFehler::TagFehlt, tage.back().Offset,
                "Der " + DatumKurz(DatumZumTag(jahr, anzahl + 1)) +
                    " fehlt: die Datei endet nach dem " + DatumKurz(DatumZumTag(jahr, anzahl)) +
                    "."};
    g.Jahrgang.Jahr = jahr;
    return g;
}

} // namespace importdetail

namespace {

// A plain substring search that folds only the ASCII letters A to Z to lower case; an empty `wort`
// always matches.
bool EnthaeltOhneGross(std::string_view s, std::string_view wort) {
    for (std::size_t i = 0; i + wort.size() <= s.size(); ++i) {
        bool gleich = true;
        for (std::size_t k = 0; k < wort.size() && gleich; ++k) {
            char a = s[i + k];
            if (a >= 'A' && a <= 'Z')
                a = static_cast<char>(a - 'A' + 'a');
            char b = wort[k];
            if (b >= 'A' && b <= 'Z')
                b = static_cast<char>(b - 'A' + 'a');
            gleich = a == b;
        }
        if (gleich)
            return true;
    }
    return false;
}

} // namespace

ImportFormat ImportFormatErkennen(std::string_view bytes) {
    // The two ZIP signatures are checked before any text handling.
    if (bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06"))
        return ImportFormat::Zip;
    std::string_view s = bytes;
    std::string breit;
    // UTF-16 with a byte order mark is sampled through one byte of each of its first 4096
    // characters. That byte sits at offset 2 for little-endian and 3 for big-endian text. This is
    // enough to find "<" or the ASCII header word "datum".
    if (s.starts_with("\xFF\xFE") || s.starts_with("\xFE\xFF")) {
        // Look at the first characters of UTF-16 text through their low bytes.
        const std::size_t versatz = s.starts_with("\xFF\xFE") ? 2 : 3;
        for (std::size_t i = versatz; i < s.size() && breit.size() < 4096; i += 2)
            breit += s[i];
        s = breit;
    } else if (s.starts_with("\xEF\xBB\xBF")) {
        s.remove_prefix(3);
    }
    // Leading white space is skipped; input made only of white space is unknown.
    const std::size_t erstes = s.find_first_not_of(" \t\r\n");
    if (erstes == std::string_view::npos)
        return ImportFormat::Unbekannt;
    if (s[erstes] == '<')
        return ImportFormat::Xml;
    // Only the first line counts as the header. For example "Datum;Wochentag;…" contains "datum"
    // in some case and a semicolon, so it is taken as CSV.
    const std::string_view kopf = s.substr(0, s.find('\n'));
    if (EnthaeltOhneGross(kopf, "datum") && kopf.find_first_of("\t;,") != std::string_view::npos)
        return ImportFormat::Csv;
    return ImportFormat::Unbekannt;
}

ImportGelesen ImportBytesLesen(std::string_view bytes) {
    // Emptiness is checked before size and format, so an empty file gets its own message.
    if (bytes.empty())
        return {ImportFehler::Leer, 0, "Die Datei ist leer."};
    if (bytes.size() > kImportHoechstgroesse)
        return importdetail::ZuGross();
    switch (ImportFormatErkennen(bytes)) {
    case ImportFormat::Xml:
        return ImportXmlLesen(bytes);
    case ImportFormat::Csv:
        return ImportCsvLesen(bytes);
    case ImportFormat::Zip:
        return ImportZipLesen(bytes);
    case ImportFormat::Unbekannt:
        break;
    }
    // Reached only for Unbekannt; every other format has returned by this point.
    return {
        ImportFehler::FormatUnbekannt, 0,
        "Das Dateiformat ist unbekannt: erwartet wird die Jahresdatei der Losungen als XML, als "
        "CSV oder als ZIP-Archiv mit einer dieser Dateien."};
}

} // namespace tf
