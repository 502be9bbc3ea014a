// The names of Sundays and feasts in the modern edition: day page, calendar, JSON and iCalendar.
#include <gtest/gtest.h>

#include "core/generator/modern/datendateien.h"
#include "core/generator/modern/seiten.h"
#include "modern_hilfen.h"

namespace tf {
namespace {

using test::Enthaelt;

// 2026: Good Friday is 3 April (day 93), the Saturday after it has no name.
ModernerJahrgang MitKarfreitag(std::string name = "Karfreitag") {
    // Builds a full 2026 year, then attaches one name to 3 April through SonntagsnamenZuordnen,
    // which takes a list of date and name pairs.
    ModernerJahrgang j = test::Jahrgang(2026, 365);
    SonntagsnamenZuordnen(j, {{{2026, 4, 3}, std::move(name)}});
    return j;
}

// 3 April is day 31 + 28 + 31 + 3 = 93 of 2026, so its zero-based index is 92; index 93 is 4
// April.
constexpr std::size_t kKarfreitag = 92;
constexpr std::size_t kKarsamstag = 93;

// The unfolded iCalendar line that starts with `anfang`; empty when there is none.
std::string IcsZeile(const std::string& ics, std::string_view anfang) {
    // iCalendar folds long lines with CRLF followed by one space. Skipping those three characters
    // (i += 2 plus the loop step) joins the pieces back into one line.
    std::string entfaltet;
    for (std::size_t i = 0; i < ics.size(); ++i) {
        if (ics.compare(i, 3, "\r\n ") == 0)
            i += 2;
        else
            entfaltet += ics[i];
    }
    const std::size_t a = entfaltet.find(anfang);
    if (a == std::string::npos)
        return {};
    // If no CRLF follows, find yields npos and substr keeps everything up to the end of the text.
    return entfaltet.substr(a, entfaltet.find("\r\n", a) - a);
}

// The name stands as a paragraph between the heading and the Losung figure. The following day has
// no name and gets no such element.
TEST(Sonntagsnamen, TagesseiteZeigtDenNamenUeberDerLosung) {
    const ModernerJahrgang j = MitKarfreitag();
    EXPECT_TRUE(Enthaelt(ModerneTagesseiteErstellen(StandardEinstellung(), j, kKarfreitag),
                         "</time></h1>\n<p class=\"sonntagsname\">Karfreitag</p>\n"
                         "<figure class=\"vers losung\">\n"));
    const std::string ohne = ModerneTagesseiteErstellen(StandardEinstellung(), j, kKarsamstag);
    EXPECT_TRUE(Enthaelt(ohne, "</time></h1>\n<figure class=\"vers losung\">\n"));
    EXPECT_FALSE(Enthaelt(ohne, "sonntagsname"));
}

// A named day's link gets class benannt, the name after the date in its title, and a span with the
// name after the day number. The unnamed next day keeps the plain link.
TEST(Sonntagsnamen, KalenderNenntDenNamenImVerweis) {
    const std::string kalender = ModernenKalenderErstellen(StandardEinstellung(), MitKarfreitag());
    EXPECT_TRUE(Enthaelt(kalender, "<li><a class=\"benannt\" href=\"0403.html\" title=\"Freitag, "
                                   "3. April 2026: Karfreitag\"><time datetime=\"2026-04-03\">3"
                                   "</time><span class=\"sonntagsname\"> Karfreitag</span></a>"
                                   "</li>\n"))
        << kalender;
    EXPECT_TRUE(Enthaelt(kalender, "<li><a href=\"0404.html\" title=\"Samstag, 4. April 2026\">"
                                   "<time datetime=\"2026-04-04\">4</time></a></li>\n"));
}

TEST(Sonntagsnamen, JsonHatDasFeldNurAnTagenMitNamen) {
    const std::string json = LosungenJsonErstellen(MitKarfreitag());
    EXPECT_TRUE(Enthaelt(json, "\"seite\": \"0403.html\", \"sonntagsname\": \"Karfreitag\",\n"));
    EXPECT_TRUE(Enthaelt(json, "\"seite\": \"0404.html\",\n"));
    // find and rfind landing on the same position proves the key occurs exactly once in the whole
    // file.
    EXPECT_EQ(json.find("sonntagsname"), json.rfind("sonntagsname"));
}

TEST(Sonntagsnamen, IcsZusammenfassungBeginntMitDemNamen) {
    const std::string ics = LosungenIcsErstellen(MitKarfreitag(), "20250101T000000Z");
    // Each lookup starts at that day's DTSTART, so IcsZeile returns the first SUMMARY after it.
    // Commas in the references appear escaped as \, in the iCalendar text.
    const std::size_t karfreitag = ics.find("DTSTART;VALUE=DATE:20260403");
    const std::size_t karsamstag = ics.find("DTSTART;VALUE=DATE:20260404");
    ASSERT_NE(karsamstag, std::string::npos);
    EXPECT_EQ(IcsZeile(ics.substr(karfreitag), "SUMMARY:"),
              "SUMMARY:Karfreitag: Losung Jesaja 41\\,10 · Lehrtext Römer 8\\,28");
    EXPECT_EQ(IcsZeile(ics.substr(karsamstag), "SUMMARY:"),
              "SUMMARY:Losung Jesaja 41\\,10 · Lehrtext Römer 8\\,28");
}

// A name as the three formats must write it.
struct Feindlich {
    const char* name;
    std::string roh;
    std::string html; // in the day page's element
    std::string json; // the field's contents
    std::string ics;  // before ": Losung" in the summary
};

// Repeats zeichen n times; Lang(5000, "ä") has 5000 characters but 10000 bytes.
std::string Lang(std::size_t n, std::string_view zeichen) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += zeichen;
    return s;
}

class FeindlicheNamen : public ::testing::TestWithParam<Feindlich> {};

// Markup and quotes are escaped by each format's own rules; control characters and line breaks
// become blanks before any format sees them; a very long name is cut (300 characters).
TEST_P(FeindlicheNamen, JedesFormatMaskiertOderKuerztSelbst) {
    const Feindlich& f = GetParam();
    const ModernerJahrgang j = MitKarfreitag(f.roh);
    const std::string seite = ModerneTagesseiteErstellen(StandardEinstellung(), j, kKarfreitag);
    EXPECT_TRUE(Enthaelt(seite, "<p class=\"sonntagsname\">" + f.html + "</p>\n"));
    const std::string kalender = ModernenKalenderErstellen(StandardEinstellung(), j);
    EXPECT_TRUE(Enthaelt(kalender, "title=\"Freitag, 3. April 2026: " + f.html + "\">"));
    EXPECT_TRUE(Enthaelt(kalender, "<span class=\"sonntagsname\"> " + f.html + "</span>"));
    EXPECT_TRUE(Enthaelt(LosungenJsonErstellen(j), "\"sonntagsname\": \"" + f.json + "\",\n"));
    // The search key already contains the expected escaped name, so a wrong escape yields an empty
    // line and the comparison fails.
    EXPECT_EQ(IcsZeile(LosungenIcsErstellen(j, "20250101T000000Z"), "SUMMARY:" + f.ics + ": "),
              "SUMMARY:" + f.ics + ": Losung Jesaja 41\\,10 · Lehrtext Römer 8\\,28");
    for (const std::string& ausgabe : {seite, kalender})
        EXPECT_FALSE(Enthaelt(ausgabe, "<script")) << f.name;
}

// HTML writes &quot;, &amp; and &#39;. JSON escapes quote and backslash. iCalendar escapes
// semicolon, comma and backslash but leaves quotes alone. Each run of control bytes (\x01\x1b,
// \r\n, \x7f\xC2\x85) becomes one blank. The invalid byte \xFF becomes U+FFFD. 5000 "ä" are cut to
// 299 plus "…", 300 characters in all.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, FeindlicheNamen,
    ::testing::Values(Feindlich{"Markup", "<script>alert(1)</script>",
                                "&lt;script&gt;alert(1)&lt;/script&gt;",
                                "<script>alert(1)</script>", "<script>alert(1)</script>"},
                      Feindlich{"Anfuehrungszeichen", "\"Kar\" & 'frei'; tag, \\",
                                "&quot;Kar&quot; &amp; &#39;frei&#39;; tag, \\",
                                "\\\"Kar\\\" & 'frei'; tag, \\\\",
                                "\"Kar\" & 'frei'\\; tag\\, \\\\"},
                      Feindlich{"Steuerzeichen", "Kar\x01\x1b[31mfrei\r\ntag\x7f\xC2\x85!",
                                "Kar [31mfrei tag !", "Kar [31mfrei tag !", "Kar [31mfrei tag !"},
                      Feindlich{"KeinUtf8",
                                "Kar\xFF"
                                "freitag",
                                "Kar\xEF\xBF\xBD"
                                "freitag",
                                "Kar\xEF\xBF\xBD"
                                "freitag",
                                "Kar\xEF\xBF\xBD"
                                "freitag"},
                      Feindlich{"SehrLang", Lang(5000, "ä"), Lang(299, "ä") + "…",
                                Lang(299, "ä") + "…", Lang(299, "ä") + "…"}),
    test::NachName());

} // namespace
} // namespace tf
