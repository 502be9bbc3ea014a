/*
 * Builds the year's JSON data file and its iCalendar file as single strings from a
 * ModernerJahrgang, and computes the DTSTAMP values the calendar uses. The JSON is assembled by
 * hand: JsonFeld and JsonVers write keys and escaped values, and the caller adds the commas and
 * line breaks that hold the layout together. The iCalendar writer builds each content line in one
 * reused buffer, escapes text values with IcsAnhaengen, and then hands each line to
 * IcsZeileAnhaengen, which folds it and ends it with CR LF. Both writers walk j.Tage in its stored
 * order and write one object or one event per entry.
 */
#include "core/generator/modern/datendateien.h"

#include <cstdio>

#include "core/generator/modern/kodieren.h"

namespace tf {
namespace {

// Only the value is escaped. The key is appended as it stands, so it must be a literal that holds
// no quote or backslash.
void JsonFeld(std::string& out, std::string_view name, std::string_view wert) {
    out += '"';
    out += name;
    out += "\": \"";
    JsonAnhaengen(out, wert);
    out += '"';
}

// Writes a nested object with the keys "einleitung", "text" and "stelle" in that fixed order. The
// caller supplies the separator in front of it.
void JsonVers(std::string& out, std::string_view name, std::string_view einleitung,
              std::string_view text, std::string_view stelle) {
    out += '"';
    out += name;
    out += "\": {";
    JsonFeld(out, "einleitung", einleitung);
    out += ", ";
    JsonFeld(out, "text", text);
    out += ", ";
    JsonFeld(out, "stelle", stelle);
    out += '}';
}

// "20260102"
std::string IcsDatum(const Datum& d) {
    // A negative result from snprintf becomes an empty string rather than a negative length.
    char puffer[16];
    const int n = std::snprintf(puffer, sizeof puffer, "%04d%02d%02d", d.Jahr, d.Monat, d.Tag);
    return std::string(puffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// One content line "NAME:" + escaped text, folded.
void IcsText(std::string& out, std::string& zeile, std::string_view name, std::string_view text) {
    // `zeile` is a scratch buffer owned by the caller, so repeated calls reuse its capacity. Only
    // the text after the colon is escaped; the name and any parameters are written raw.
    zeile.assign(name);
    zeile += ':';
    IcsAnhaengen(zeile, text);
    IcsZeileAnhaengen(out, zeile);
}

// The introduction and the verse are joined with no separator, so any space between them must
// already be part of the introduction. The reference goes on its own line, which IcsAnhaengen
// later turns into \n.
std::string Versabsatz(std::string_view einleitung, std::string_view vers,
                       std::string_view stelle) {
    std::string s(einleitung);
    s += vers;
    s += '\n';
    s += stelle;
    return s;
}

} // namespace

std::string LosungenJsonErstellen(const ModernerJahrgang& j, const Adressen& adr) {
    std::string out;
    // A capacity hint of about 400 bytes per day; the string still grows if the real output is
    // longer.
    out.reserve(400 * j.Tage.size() + 1000);
    out += "{\n  \"format\": \"tagesfunke-losungen\",\n  \"version\": ";
    out += std::to_string(kLosungenJsonVersion);
    out += ",\n  \"jahr\": ";
    out += std::to_string(j.Jahr);
    out += ",\n  ";
    JsonFeld(out, "hinweis", Genehmigungsvermerk(adr));
    out += ",\n  \"quelle\": {";
    JsonFeld(out, "name", adr.HerausgeberHost);
    out += ", ";
    JsonFeld(out, "adresse", adr.HerausgeberSeite);
    out += "},\n  \"tage\": [";
    // Uses an index loop so that the first day can be written without a leading comma.
    for (std::size_t i = 0; i < j.Tage.size(); ++i) {
        const ModernerTag& tag = j.Tage[i];
        const Tagestext& t = tag.Text;
        out += i == 0 ? "\n    {" : ",\n    {";
        JsonFeld(out, "datum", IsoDatum(tag.Datum));
        out += ", ";
        JsonFeld(out, "datumstitel", tag.DatumstitelLang);
        out += ", ";
        JsonFeld(out, "seite", tag.Datei);
        // On a day without a name the key is left out entirely rather than written as an empty
        // string.
        if (!tag.Sonntagsname.empty()) {
            out += ", ";
            JsonFeld(out, "sonntagsname", tag.Sonntagsname);
        }
        out += ",\n     ";
        JsonVers(out, "losung", t.LosungEinleitung, t.Losung, t.LosungStelle);
        out += ",\n     ";
        JsonVers(out, "lehrtext", t.LehrtextEinleitung, t.Lehrtext, t.LehrtextStelle);
        out += '}';
    }
    // With no days, the array closes straight after its opening bracket as "[]", so the file is
    // still valid JSON.
    out += j.Tage.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

std::string LosungenIcsErstellen(const ModernerJahrgang& j, std::string_view zeitstempel,
                                 const Adressen& adr) {
    const std::string jahr = std::to_string(j.Jahr);
    // Built once before the loop and appended to every event's description.
    const std::string vermerk = Genehmigungsvermerk(adr) + "\n" + std::string(adr.HerausgeberSeite);
    std::string out;
    out.reserve(700 * j.Tage.size() + 1000);
    std::string zeile;
    IcsZeileAnhaengen(out, "BEGIN:VCALENDAR");
    IcsZeileAnhaengen(out, "VERSION:2.0");
    // Goes through IcsText so that commas, semicolons or backslashes in the maker's name are
    // escaped.
    IcsText(out, zeile, "PRODID",
            "-//" + std::string(adr.HerstellerName) + "//Editor f\xC3\xBCr Tagesfunke//DE");
    IcsZeileAnhaengen(out, "CALSCALE:GREGORIAN");
    IcsZeileAnhaengen(out, "METHOD:PUBLISH");
    IcsText(out, zeile, "X-WR-CALNAME", "Herrnhuter Losungen " + jahr);
    for (const ModernerTag& tag : j.Tage) {
        const Tagestext& t = tag.Text;
        const std::string datum = IcsDatum(tag.Datum);
        IcsZeileAnhaengen(out, "BEGIN:VEVENT");
        // The UID depends only on the date, so regenerating the file gives each day the same UID
        // again.
        IcsZeileAnhaengen(out, "UID:tagesfunke-losung-" + datum);
        zeile = "DTSTAMP:";
        zeile += zeitstempel;
        IcsZeileAnhaengen(out, zeile);
        IcsZeileAnhaengen(out, "DTSTART;VALUE=DATE:" + datum);
        IcsZeileAnhaengen(out, "DTEND;VALUE=DATE:" +
                                   IcsDatum(DatumZumTag(tag.Datum.Jahr, Jahrestag(tag.Datum) + 1)));
        const std::string stellen =
            "Losung " + t.LosungStelle + " \xC2\xB7 Lehrtext " + t.LehrtextStelle;
        IcsText(out, zeile, "SUMMARY",
                tag.Sonntagsname.empty() ? stellen : tag.Sonntagsname + ": " + stellen);
        IcsText(out, zeile, "DESCRIPTION",
                Versabsatz(t.LosungEinleitung, t.Losung, t.LosungStelle) + "\n\n" +
                    Versabsatz(t.LehrtextEinleitung, t.Lehrtext, t.LehrtextStelle) + "\n\n" +
                    vermerk);
        // TRANSPARENT marks the events as not blocking time for free/busy purposes.
        IcsZeileAnhaengen(out, "TRANSP:TRANSPARENT");
        IcsZeileAnhaengen(out, "END:VEVENT");
    }
    IcsZeileAnhaengen(out, "END:VCALENDAR");
    return out;
}

std::string IcsZeitstempel(std::time_t zeit) {
    std::tm utc{};
    // gmtime_r converts to UTC whatever the local time zone is. It is the POSIX reentrant form.
    gmtime_r(&zeit, &utc);
    char puffer[32];
    // strftime returns 0 if the buffer is too small; that would give an empty string. A normal
    // stamp here is 16 characters.
    const std::size_t n = std::strftime(puffer, sizeof puffer, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(puffer, n);
}

std::string IcsZeitstempelZumJahrgang(int jahr) {
    char puffer[32];
    // For 2026 the year before is 2025, giving "20250101T000000Z". Only the year changes; the
    // month, day and time are fixed.
    const int n = std::snprintf(puffer, sizeof puffer, "%04d0101T000000Z", jahr - 1);
    return std::string(puffer, static_cast<std::size_t>(n));
}

} // namespace tf
