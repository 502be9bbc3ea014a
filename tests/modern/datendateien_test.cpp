// The JSON data file and the iCalendar file of a year.
#include "core/generator/modern/datendateien.h"

#include <gtest/gtest.h>

#include <vector>

#include "modern_hilfen.h"

namespace tf {
namespace {

using test::Enthaelt;

// Read from the default addresses, so the expected texts below follow whatever host and page those
// addresses hold instead of repeating them.
const std::string kHost(StandardAdressen.HerausgeberHost);
const std::string kSeite(StandardAdressen.HerausgeberSeite);

// The content lines of an iCalendar text, unfolded.
std::vector<std::string> Entfaltet(std::string_view ics) {
    // Assumes the text ends in CRLF, as the calendar test asserts before calling; every physical
    // line is then cut at its CRLF.
    std::vector<std::string> zeilen;
    std::size_t start = 0;
    while (start < ics.size()) {
        const std::size_t ende = ics.find("\r\n", start);
        const std::string_view zeile = ics.substr(start, ende - start);
        // The length is counted in octets, not characters, so a line of 74 ASCII octets plus a
        // two-octet "ä" already fails.
        EXPECT_LE(zeile.size(), 75u) << zeile;
        // A continuation line starts with exactly one blank; that blank is dropped and the rest is
        // appended to the logical line before it.
        if (zeile.starts_with(' '))
            zeilen.back() += zeile.substr(1);
        else
            zeilen.emplace_back(zeile);
        // Skips the two octets of CRLF to reach the next physical line.
        start = ende + 2;
    }
    return zeilen;
}

// Day 2 is left out, so only days 1 and 3 appear; a missing day leaves no gap entry. Each day
// takes two lines: date, title and page name (MMDD.html) on one line, then the Losung and Lehrtext
// objects on the next. The Losung text keeps its leading blank, so parts are written separately
// and unchanged rather than joined.
TEST(LosungenJson, KopfUndEinTagJeZeilenpaar) {
    const ModernerJahrgang j = test::Jahrgang(2026, 3, [](int n) { return n == 2; });
    EXPECT_EQ(
        LosungenJsonErstellen(j),
        "{\n"
        "  \"format\": \"tagesfunke-losungen\",\n"
        "  \"version\": 1,\n"
        "  \"jahr\": 2026,\n"
        "  \"hinweis\": \"Die Herrnhuter Losungen wurden mit freundlicher Genehmigung der "
        "Evangelischen Brüderunität Herrnhut verwendet. Unter " +
            kHost +
            " erhalten Sie weitere Informationen zu den Losungen.\",\n"
            "  \"quelle\": {\"name\": \"" +
            kHost + "\", \"adresse\": \"" + kSeite +
            "\"},\n"
            "  \"tage\": [\n"
            "    {\"datum\": \"2026-01-01\", \"datumstitel\": \"Donnerstag, 1. Januar 2026\", "
            "\"seite\": \"0101.html\",\n"
            "     \"losung\": {\"einleitung\": \"Tag 1 spricht:\", \"text\": \" Fürchte dich "
            "nicht!\", \"stelle\": \"Jesaja 41,10\"},\n"
            "     \"lehrtext\": {\"einleitung\": \"\", \"text\": \"Größe 1\", \"stelle\": "
            "\"Römer 8,28\"}},\n"
            "    {\"datum\": \"2026-01-03\", \"datumstitel\": \"Samstag, 3. Januar 2026\", "
            "\"seite\": \"0103.html\",\n"
            "     \"losung\": {\"einleitung\": \"Tag 3 spricht:\", \"text\": \" Fürchte dich "
            "nicht!\", \"stelle\": \"Jesaja 41,10\"},\n"
            "     \"lehrtext\": {\"einleitung\": \"\", \"text\": \"Größe 3\", \"stelle\": "
            "\"Römer 8,28\"}}\n"
            "  ]\n"
            "}\n");
}

// With no days the array closes on the same line, and the file still ends in a newline.
TEST(LosungenJson, JahrOhneTage) {
    ModernerJahrgang j;
    j.Jahr = 2026;
    EXPECT_TRUE(LosungenJsonErstellen(j).ends_with("  \"tage\": []\n}\n"));
}

// DTSTAMP is the stamp passed in, not the current time. DTEND is the following day, as an all-day
// event ends before its end date. Commas in Bible references are escaped as backslash-comma.
// DESCRIPTION joins introduction and text, reference, a blank line, Lehrtext and reference,
// another blank line, then the permission note and the publisher page.
TEST(LosungenIcs, KalenderUndEreignis) {
    const ModernerJahrgang j = test::Jahrgang(2026, 1);
    const std::string ics = LosungenIcsErstellen(j, "20251120T081500Z");
    ASSERT_TRUE(ics.ends_with("\r\n"));
    const std::vector<std::string> erwartet = {
        "BEGIN:VCALENDAR",
        "VERSION:2.0",
        "PRODID:-//Kolvander//Editor für Tagesfunke//DE",
        "CALSCALE:GREGORIAN",
        "METHOD:PUBLISH",
        "X-WR-CALNAME:Herrnhuter Losungen 2026",
        "BEGIN:VEVENT",
        "UID:tagesfunke-losung-20260101",
        "DTSTAMP:20251120T081500Z",
        "DTSTART;VALUE=DATE:20260101",
        "DTEND;VALUE=DATE:20260102",
        "SUMMARY:Losung Jesaja 41\\,10 · Lehrtext Römer 8\\,28",
        "DESCRIPTION:Tag 1 spricht: Fürchte dich nicht!\\nJesaja 41\\,10\\n\\nGröße "
        "1\\nRömer 8\\,28\\n\\nDie Herrnhuter Losungen wurden mit freundlicher Genehmigung der "
        "Evangelischen Brüderunität Herrnhut verwendet. Unter " +
            kHost + " erhalten Sie weitere Informationen zu den Losungen.\\n" + kSeite,
        "TRANSP:TRANSPARENT",
        "END:VEVENT",
        "END:VCALENDAR"};
    // Compared after unfolding, so where the folds fall does not matter here; only the 75-octet
    // limit is checked.
    EXPECT_EQ(Entfaltet(ics), erwartet);
}

// Only days 60 and 366 of leap year 2024 are kept: 29 February and 31 December. Their DTEND values
// cross into March and into 2025.
TEST(LosungenIcs, UidBleibtDtendAmJahresende) {
    const ModernerJahrgang j = test::Jahrgang(2024, 366, [](int n) { return n != 60 && n != 366; });
    const std::string a = LosungenIcsErstellen(j, "20240101T000000Z");
    const std::string b = LosungenIcsErstellen(j, "20240202T000000Z");
    for (const std::string_view zeile :
         {"UID:tagesfunke-losung-20240229\r\n", "DTSTART;VALUE=DATE:20240229\r\n",
          "DTEND;VALUE=DATE:20240301\r\n", "UID:tagesfunke-losung-20241231\r\n",
          "DTEND;VALUE=DATE:20250101\r\n"}) {
        // Each needle includes its CRLF, so it must match a whole line and cannot match the start
        // of a longer one. Both stamps yield the same lines, so UIDs depend on the date alone.
        EXPECT_TRUE(Enthaelt(a, zeile)) << zeile;
        EXPECT_TRUE(Enthaelt(b, zeile)) << zeile;
    }
}

TEST(LosungenIcs, Zeitstempel) {
    // Seconds since the epoch in UTC: 1767225600 is 2026-01-01 00:00; adding 86400 plus 3·3600 +
    // 4·60 + 5 gives 1767323045.
    EXPECT_EQ(IcsZeitstempel(0), "19700101T000000Z");
    EXPECT_EQ(IcsZeitstempel(1767323045), "20260102T030405Z");
    // A year's stamp: the start of the year before, the same in every run.
    EXPECT_EQ(IcsZeitstempelZumJahrgang(2026), "20250101T000000Z");
    EXPECT_EQ(IcsZeitstempelZumJahrgang(2000), "19990101T000000Z");
}

} // namespace
} // namespace tf
