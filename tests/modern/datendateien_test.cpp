// The JSON data file and the iCalendar file of a year.
#include "core/generator/modern/datendateien.h"

#include <gtest/gtest.h>

#include "hilfen.h"

namespace tf {
namespace {

using test::Enthaelt;

TEST(LosungenJson, KopfUndEinTagJeZeilenpaar) {
    const ModernerJahrgang j = test::Jahrgang(2026, 3, [](int n) { return n == 2; });
    EXPECT_EQ(LosungenJsonErstellen(j),
              "{\n"
              "  \"format\": \"tagesfunke-losungen\",\n"
              "  \"version\": 1,\n"
              "  \"jahr\": 2026,\n"
              "  \"hinweis\": \"Die Herrnhuter Losungen wurden mit freundlicher Genehmigung der "
              "Evangelischen Brüderunität Herrnhut verwendet. Unter www.herausgeber.example "
              "erhalten Sie weitere Informationen zu den Losungen.\",\n"
              "  \"quelle\": {\"name\": \"www.herausgeber.example\", \"adresse\": "
              "\"http://www.herausgeber.example/\"},\n"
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

TEST(LosungenJson, JahrOhneTage) {
    ModernerJahrgang j;
    j.Jahr = 2026;
    EXPECT_TRUE(LosungenJsonErstellen(j).ends_with("  \"tage\": []\n}\n"));
}

TEST(LosungenIcs, KalenderUndEreignis) {
    const ModernerJahrgang j = test::Jahrgang(2026, 1);
    const std::string ics = LosungenIcsErstellen(j, "20251120T081500Z");
    EXPECT_EQ(ics,
              "BEGIN:VCALENDAR\r\n"
              "VERSION:2.0\r\n"
              "PRODID:-//Kolvander//Editor für Tagesfunke//DE\r\n"
              "CALSCALE:GREGORIAN\r\n"
              "METHOD:PUBLISH\r\n"
              "X-WR-CALNAME:Herrnhuter Losungen 2026\r\n"
              "BEGIN:VEVENT\r\n"
              "UID:tagesfunke-losung-20260101\r\n"
              "DTSTAMP:20251120T081500Z\r\n"
              "DTSTART;VALUE=DATE:20260101\r\n"
              "DTEND;VALUE=DATE:20260102\r\n"
              "SUMMARY:Losung Jesaja 41\\,10 · Lehrtext Römer 8\\,28\r\n"
              "DESCRIPTION:Tag 1 spricht: Fürchte dich nicht!\\nJesaja 41\\,10\\n\\nGröße 1\r\n"
              " \\nRömer 8\\,28\\n\\nDie Herrnhuter Losungen wurden mit freundlicher Genehmig\r\n"
              " ung der Evangelischen Brüderunität Herrnhut verwendet. Unter www.herausg\r\n"
              " eber.example erhalten Sie weitere Informationen zu den Losungen.\\nhttp://w\r\n"
              " ww.herausgeber.example/\r\n"
              "TRANSP:TRANSPARENT\r\n"
              "END:VEVENT\r\n"
              "END:VCALENDAR\r\n");
}

TEST(LosungenIcs, UidBleibtDtendAmJahresende) {
    const ModernerJahrgang j = test::Jahrgang(2024, 366, [](int n) { return n != 60 && n != 366; });
    const std::string a = LosungenIcsErstellen(j, "20240101T000000Z");
    const std::string b = LosungenIcsErstellen(j, "20240202T000000Z");
    for (const std::string_view zeile :
         {"UID:tagesfunke-losung-20240229\r\n", "DTSTART;VALUE=DATE:20240229\r\n",
          "DTEND;VALUE=DATE:20240301\r\n", "UID:tagesfunke-losung-20241231\r\n",
          "DTEND;VALUE=DATE:20250101\r\n"}) {
        EXPECT_TRUE(Enthaelt(a, zeile)) << zeile;
        EXPECT_TRUE(Enthaelt(b, zeile)) << zeile;
    }
}

TEST(LosungenIcs, Zeitstempel) {
    EXPECT_EQ(IcsZeitstempel(0), "19700101T000000Z");
    EXPECT_EQ(IcsZeitstempel(1767323045), "20260102T030405Z");
}

} // namespace
} // namespace tf
