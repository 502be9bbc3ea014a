// The HTML5 pages of the modern edition: day page, calendar and today page.
#include "core/generator/modern/seiten.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/generator/fragmente.h"
#include "modern_hilfen.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

using test::Enthaelt;
using test::Zwischen;

// The page index counts from zero, so index 1 of a 2026 year is 2 January. The title shows that
// date as 02.01.2026, and the heading repeats it in long German form as a Friday.
TEST(ModerneTagesseite, KopfUndGeruest) {
    const ModernerJahrgang j = test::Jahrgang(2026, 365);
    const std::string seite = ModerneTagesseiteErstellen(StandardEinstellung(), j, 1);
    // The prologue is compared byte for byte from the first character. The order of doctype, html
    // element, charset, viewport and title, and each newline between them, must stay as written.
    // On failure the whole page is printed.
    EXPECT_TRUE(seite.starts_with("<!DOCTYPE html>\n<html lang=\"de\" class=\"tagesfunke\">\n"
                                  "<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" "
                                  "content=\"width=device-width, initial-scale=1\">\n"
                                  "<title>Losung vom 02.01.2026</title>\n"))
        << seite;
    EXPECT_TRUE(Enthaelt(seite, "<link rel=\"stylesheet\" href=\"stil.css\">\n"));
    EXPECT_TRUE(Enthaelt(seite, "<main>\n<article class=\"tageslosung\">\n"));
    // The date is written twice: machine-readable as 2026-01-02 in the datetime attribute, and as
    // readable text inside the time element.
    EXPECT_TRUE(Enthaelt(seite, "<h1 class=\"datumstitel\">Losung und Lehrtext für <time "
                                "datetime=\"2026-01-02\">Freitag, 2. Januar 2026</time></h1>\n"));
    // The page must end with the closing footer, body and html tags, each followed by a newline,
    // with nothing after them.
    EXPECT_TRUE(seite.ends_with("</footer>\n</body>\n</html>\n"));
}

// Both verses and the publisher's permission note stand together in the one article, whatever
// the style hides.
TEST(ModerneTagesseite, VerseUndGenehmigungImArtikel) {
    Einstellung e = StandardEinstellung();
    // The chained assignment switches off the calendar row, the back/forward title row and the
    // Bible links together. This shows that the verses and the permission note remain when those
    // parts are hidden.
    e.ZeileKalender = e.ZeileTagZurueck = e.BibLink = 0;
    const ModernerJahrgang j = test::Jahrgang(2026, 365);
    const std::string seite = ModerneTagesseiteErstellen(e, j, 0);
    // Searching only between the opening article tag and its closing tag proves that each expected
    // block lies inside the article and not elsewhere on the page.
    const std::string_view artikel = Zwischen(seite, "<article", "</article>");
    // The Losung figure holds a blockquote with the introduction in its own span and the verse
    // text in strong, followed by the reference as figcaption.
    EXPECT_TRUE(Enthaelt(artikel,
                         "<figure class=\"vers losung\">\n<blockquote><p><span "
                         "class=\"einleitung\">Tag 1 spricht:</span>\n<strong "
                         "class=\"verstext\"> Fürchte dich nicht!</strong></p></blockquote>\n"
                         "<figcaption class=\"stelle\">Jesaja 41,10</figcaption>\n</figure>\n"))
        << artikel;
    // An empty introduction writes no element.
    EXPECT_TRUE(Enthaelt(artikel, "<figure class=\"vers lehrtext\">\n<blockquote><p><strong "
                                  "class=\"verstext\">Größe 1</strong></p></blockquote>\n"
                                  "<figcaption class=\"stelle\">Römer 8,28</figcaption>\n"));
    // Both the link target and the shown host come from StandardAdressen, so the expectation
    // follows any change of those constants.
    EXPECT_TRUE(
        Enthaelt(artikel, "<footer class=\"hinweis\">\n<p>Die Herrnhuter Losungen wurden mit "
                          "freundlicher Genehmigung der Evangelischen Brüderunität Herrnhut "
                          "verwendet. Unter <a href=\"" +
                              std::string(StandardAdressen.HerausgeberSeite) +
                              "\" title=\"Zur Herrnhuter Losungs-Seite\">" +
                              std::string(StandardAdressen.HerausgeberHost) +
                              "</a> erhalten Sie weitere Informationen zu den Losungen.</p>\n"
                              "</footer>\n"));
}

TEST(ModerneTagesseite, DatentexteMaskiertUndInUtf8) {
    // The text source returns the same hostile record for every day of a three-day year. The empty
    // third argument leaves every day with text.
    const ModernerJahrgang j = test::Jahrgang(2026, 3, {}, [](int) {
        return Tagestext{"<b>",      "\"Ich\" & <script>alert(1)</script> ſ Ελπίς 😀",
                         "Psalm 23", "",
                         "x",        "Hebräer 13,8"};
    });
    const std::string seite = ModerneTagesseiteErstellen(StandardEinstellung(), j, 0);
    // The introduction "<b>" must appear escaped as &lt;b&gt; inside its span.
    EXPECT_TRUE(Enthaelt(seite, "<span class=\"einleitung\">&lt;b&gt;</span>"));
    // Less-than, greater-than, ampersand and double quote become entities. The long s, the Greek
    // word and the emoji pass through as raw UTF-8 bytes.
    EXPECT_TRUE(Enthaelt(seite, "&quot;Ich&quot; &amp; &lt;script&gt;alert(1)&lt;/script&gt; "
                                "ſ Ελπίς 😀"));
    // No raw script tag may survive anywhere on the page.
    EXPECT_FALSE(Enthaelt(seite, "<script"));
    // Umlauts stay as UTF-8 and are never written as named entities; the literal "Hebräer 13,8" in
    // the next check confirms this.
    EXPECT_FALSE(Enthaelt(seite, "&auml;")); // no code-page entities
    EXPECT_TRUE(Enthaelt(seite, "Hebräer 13,8"));
}

// One row of the neighbour table; name only labels the case.
struct Nachbarfall {
    const char* name;
    int jahr;
    int tage;
    // Predicate on the one-based day number, where true marks a day without text. An empty
    // function leaves every day with text.
    std::function<bool(int)> ohneText;
    // Zero-based day index of the page under test.
    std::size_t index;
    const char* zurueck; // "" = no link
    // Same rule as zurueck: an empty string means no rel="next" link may appear anywhere on the
    // page.
    const char* vor;
};

class Nachbarn : public ::testing::TestWithParam<Nachbarfall> {};

// Previous and next links lead to the neighbouring days that have a page, in the second title
// row or, without it, in the bottom row; they carry rel="prev" and rel="next".
TEST_P(Nachbarn, VerweiseMitRel) {
    const Nachbarfall& f = GetParam();
    const ModernerJahrgang j = test::Jahrgang(f.jahr, f.tage, f.ohneText);
    // Each case runs twice. With setting 1 the links must sit in the header title row; with 0 they
    // must sit in the footer with class fusszeile.
    for (const std::int16_t zeile : {1, 0}) {
        SCOPED_TRACE(zeile ? "title row" : "bottom row");
        Einstellung e = StandardEinstellung();
        e.ZeileTagZurueck = zeile;
        const std::string seite = ModerneTagesseiteErstellen(e, j, f.index);
        const std::string_view bereich =
            zeile ? Zwischen(seite, "<header", "</header>")
                  : Zwischen(seite, "<footer class=\"fusszeile\"", "</footer>");
        // For an empty target, the rel attribute must be absent from the whole page. Otherwise it
        // must occur exactly once and, inside the chosen region, directly follow the href with one
        // blank. So the attribute order href then rel is part of what is checked.
        const auto pruefen = [&](std::string_view rel, std::string_view ziel) {
            if (ziel.empty()) {
                EXPECT_FALSE(Enthaelt(seite, rel)) << seite;
                return;
            }
            EXPECT_EQ(test::Anzahl(seite, rel), 1u);
            EXPECT_TRUE(Enthaelt(bereich, "href=\"" + std::string(ziel) + "\" " + std::string(rel)))
                << bereich;
        };
        pruefen("rel=\"prev\"", f.zurueck);
        pruefen("rel=\"next\"", f.vor);
    }
}

// Worked cases: in 2026, index 59 is 1 March (31 + 28 = 59 days precede it), so its neighbours are
// 0228 and 0302. In leap year 2024 the same index is 29 February, with neighbours 0228 and 0301.
// Index 364 is 31 December, which has no next day.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Nachbarn,
    ::testing::Values(Nachbarfall{"ErsterTag", 2026, 365, {}, 0, "", "0102.html"},
                      Nachbarfall{"Jahresmitte", 2026, 365, {}, 59, "0228.html", "0302.html"},
                      Nachbarfall{"LetzterTag", 2026, 365, {}, 364, "1230.html", ""},
                      Nachbarfall{"Schaltjahr", 2024, 366, {}, 59, "0228.html", "0301.html"},
                      // Days 3 and 4 have no text: day 2 and day 5 link each other.
                      Nachbarfall{"TageOhneTextUebersprungen", 2026, 10,
                                  [](int n) { return n == 3 || n == 4; }, 1, "0101.html",
                                  "0105.html"},
                      Nachbarfall{"EinzigerTag", 2026, 5, [](int n) { return n != 3; }, 0, "", ""}),
    test::NachName());

// With ZeileKalender and Druckformat on, index 10 (11 January) gets a header nav holding the
// calendar link and a print button. The footer row then holds no second calendar link.
TEST(ModerneTagesseite, TitelzeilenNachStil) {
    const ModernerJahrgang j = test::Jahrgang(2026, 365);
    Einstellung e = StandardEinstellung();
    e.ZeileKalender = 1;
    e.Druckformat = 1;
    std::string seite = ModerneTagesseiteErstellen(e, j, 10);
    EXPECT_TRUE(Enthaelt(seite, "<nav class=\"titelzeile titel1\" aria-label=\"Kalender\">\n<a "
                                "href=\"index.html\" title=\"Zum Kalender 2026\"><span "
                                "class=\"pfeil\" aria-hidden=\"true\">↑</span> Zum Kalender</a>\n"
                                "<button type=\"button\" class=\"drucken\""));
    EXPECT_FALSE(Enthaelt(Zwischen(seite, "class=\"fusszeile\"", "</footer>"), "Kalender</a>"));

    // With both title rows and the print format off, there is no header and no print button. The
    // calendar, back and forward links move into the footer list in that order, with back pointing
    // to 0110 and forward to 0112.
    e.ZeileKalender = 0;
    e.Druckformat = 0;
    e.ZeileTagZurueck = 0;
    seite = ModerneTagesseiteErstellen(e, j, 10);
    EXPECT_FALSE(Enthaelt(seite, "<header"));
    EXPECT_FALSE(Enthaelt(seite, "drucken"));
    EXPECT_TRUE(Enthaelt(seite, "<li><a href=\"index.html\" title=\"Zum Kalender\">Kalender</a>"
                                "</li>\n<li><a class=\"zurueck\" href=\"0110.html\" rel=\"prev\" "
                                "title=\"Zur Losung vom Vortag\">Tag zurück</a></li>\n<li><a "
                                "class=\"vor\" href=\"0112.html\" rel=\"next\" title=\"Zur Losung "
                                "vom nächsten Tag\">Tag vor</a></li>\n"))
        << seite;
}

// The Bible links point three folders up into bibel, with one lowercase folder per translation
// code. With BibFenster 3 the links carry target _blank and rel noopener.
TEST(ModerneTagesseite, BibellinksVonDerTieferenSeiteAus) {
    const ModernerJahrgang j = test::Jahrgang(2026, 3);
    Einstellung e = StandardEinstellung();
    e.BibLink = 1;
    // Slash-separated list of translation codes; a known code becomes a link in each row whose
    // verse its translation holds.
    e.BibUebers = "UE/LB/";
    e.BibFenster = 3;
    std::string seite = ModerneTagesseiteErstellen(e, j, 0);
    const std::string ue = "<a href=\"../../../bibel/ue/jesa41.html#10\" target=\"_blank\" "
                           "rel=\"noopener\" title=\"Zum Bibeltext in dieser Übersetzung\">Unrev. "
                           "Elberfelder</a>\n";
    // The Losung row links "UE" only (LB holds the New Testament only), the Lehrtext row both.
    EXPECT_TRUE(Enthaelt(seite, "</figure>\n<p class=\"bibellinks\">Bibeltextanzeige: \n" + ue +
                                    "</p>\n<figure class=\"vers lehrtext\">"))
        << seite;
    EXPECT_TRUE(Enthaelt(seite, "<a href=\"../../../bibel/lb/roem8.html#28\" target=\"_blank\" "
                                "rel=\"noopener\" title=\"Zum Bibeltext in dieser Übersetzung\">"
                                "Hoffnung für alle</a>\n</p>\n<footer class=\"hinweis\">"));

    // An empty folder means the classic year folder; no chosen translation writes no row.
    e.BibQuelle = "";
    // With BibFenster 2 the target becomes _self. The empty source folder makes the path go two
    // levels up into the year folder 2026.
    e.BibFenster = 2;
    seite = ModerneTagesseiteErstellen(e, j, 0);
    EXPECT_TRUE(Enthaelt(seite, "<a href=\"../../2026/ue/jesa41.html#10\" target=\"_self\" "));
    // An unknown code yields no link at all, so the whole row is left out.
    e.BibUebers = "XY/";
    EXPECT_FALSE(Enthaelt(ModerneTagesseiteErstellen(e, j, 0), "bibellinks"));
    e.BibUebers = "UE/";
    // Switching BibLink off removes the row even when a known code is chosen.
    e.BibLink = 0;
    EXPECT_FALSE(Enthaelt(ModerneTagesseiteErstellen(e, j, 0), "bibellinks"));
}

// Without StartseiteLink the page has no start-page link at all.
TEST(ModerneTagesseite, StartseiteWieGetipptVonDerTieferenSeiteAus) {
    const ModernerJahrgang j = test::Jahrgang(2026, 3);
    Einstellung e = StandardEinstellung();
    EXPECT_FALSE(Enthaelt(ModerneTagesseiteErstellen(e, j, 0), "Startseite"));
    e.StartseiteLink = 1;
    // The relative path gains one more "../" because the day page lies one folder deeper. Spaces,
    // quotes and angle brackets are percent-encoded, while the ampersand is HTML-escaped as &amp;.
    e.Startseite = "../../start \"neu\" & <alt>.html";
    // With StartseiteFenster 0 the link carries target _top.
    e.StartseiteFenster = 0;
    EXPECT_TRUE(Enthaelt(ModerneTagesseiteErstellen(e, j, 0),
                         "<li><a href=\"../../../start%20%22neu%22%20&amp;%20%3Calt%3E.html\" "
                         "target=\"_top\" title=\"Zur Startseite\">Startseite</a></li>\n"));
    // An absolute address is written unchanged, with no "../" added.
    e.Startseite = "https://example.org/";
    EXPECT_TRUE(Enthaelt(ModerneTagesseiteErstellen(e, j, 0), "href=\"https://example.org/\""));
}

TEST(ModernerKalender, MonateTageUndVerweise) {
    // 2024: 1 January is a Monday, 1 March a Friday; day 5 has no text.
    const ModernerJahrgang j = test::Jahrgang(2024, 366, [](int n) { return n == 5; });
    // The year has 366 days, and day 5 has no text. So 365 days appear as links and 1 as a plain
    // span, spread over 12 month sections.
    const std::string seite = ModernenKalenderErstellen(StandardEinstellung(), j);
    EXPECT_TRUE(Enthaelt(seite, "<title>Losungskalender 2024</title>"));
    EXPECT_TRUE(Enthaelt(seite, "<h1 class=\"kalendertitel\">Kalender 2024</h1>\n<p>zur Losung "
                                "von <a href=\"heute.html\""));
    EXPECT_EQ(test::Anzahl(seite, "<section class=\"monat\""), 12u);
    EXPECT_TRUE(Enthaelt(seite, "<li><a href=\"#m3\">März</a></li>"));
    EXPECT_TRUE(Enthaelt(seite, "<h2 class=\"titel2\" id=\"m3-name\">März <a class=\"nach-oben"));
    EXPECT_EQ(test::Anzahl(seite, "</time></a></li>"), 365u);
    EXPECT_EQ(test::Anzahl(seite, "</time></span></li>"), 1u);
    EXPECT_TRUE(Enthaelt(seite,
                         "<ol class=\"tage\">\n<li><a href=\"0101.html\" title=\"Montag, "
                         "1. Januar 2024\"><time datetime=\"2024-01-01\">1</time></a></li>"));
    EXPECT_TRUE(Enthaelt(seite, "<li><span class=\"ohne\"><time datetime=\"2024-01-05\">5</time>"
                                "</span></li>"));
    // 1 March 2024, a Friday, starts its list item with class ab-5. A 0229.html link exists only
    // because 2024 is a leap year.
    EXPECT_TRUE(Enthaelt(seite, "<li class=\"ab-5\"><a href=\"0301.html\""));
    EXPECT_TRUE(Enthaelt(seite, "<a href=\"0229.html\""));
    // The information section repeats the publisher's permission note, linked through
    // StandardAdressen.
    EXPECT_TRUE(Enthaelt(Zwischen(seite, "id=\"info\"", "</section>"),
                         "Genehmigung der Evangelischen Brüderunität Herrnhut verwendet. Unter <a "
                         "href=\"" +
                             std::string(StandardAdressen.HerausgeberSeite) + "\""));
}

TEST(ModernerKalender, TitelzeilenNachStil) {
    // 2025 has no 29 February, so no 0229.html link may appear. KalZeile1 adds a paragraph title
    // row; KalZeile2 adds an empty div marked aria-hidden.
    const ModernerJahrgang j = test::Jahrgang(2025, 365);
    Einstellung e = StandardEinstellung();
    e.KalZeile1 = 1;
    e.KalZeile2 = 0;
    std::string seite = ModernenKalenderErstellen(e, j);
    EXPECT_TRUE(Enthaelt(seite, "<p class=\"titelzeile titel1\"><strong>Herrnhuter Losungen"));
    EXPECT_FALSE(Enthaelt(seite, "<div class=\"titelzeile titel2\""));
    EXPECT_FALSE(Enthaelt(seite, "0229.html"));
    e.KalZeile1 = 0;
    e.KalZeile2 = 1;
    seite = ModernenKalenderErstellen(e, j);
    EXPECT_FALSE(Enthaelt(seite, "titelzeile titel1"));
    EXPECT_TRUE(Enthaelt(seite, "<div class=\"titelzeile titel2\" aria-hidden=\"true\"></div>"));
}

// The today page carries its year as the script variable JAHR and a message linking the calendar.
// location.replace moves on without adding a history entry.
TEST(ModerneHeuteSeite, KenntIhrJahrUndDenKalender) {
    const std::string seite = ModerneHeuteSeiteErstellen(2026);
    EXPECT_TRUE(Enthaelt(seite, "  var JAHR = 2026;\n"));
    EXPECT_TRUE(Enthaelt(seite, "<p id=\"meldung\">Die Losungen des Jahres 2026 finden Sie im <a "
                                "href=\"index.html\">Kalender 2026</a>.</p>"));
    EXPECT_TRUE(Enthaelt(seite, "location.replace(seite)"));
}

} // namespace
} // namespace tf
