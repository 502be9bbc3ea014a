/*
 * Checks TagesangabenErmitteln, which takes a year string, the number of days in that year and a
 * 1-based day number, and returns the page file name, the previous and next file names and a long
 * and a short date title. The tests cover an ordinary day, the wrap of the previous and next links
 * at both ends of the year, the leap day, the umlaut in the March name, and one date per month in
 * 2026 so that all twelve month names appear.
 */
#include "core/generator/tagesangaben.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

// Day 2 of 2005 gives MMDD file names, with the neighbours one day either side.
TEST(Tagesangaben, NamenEinesTages) {
    const Tagesangaben a = TagesangabenErmitteln("2005", 365, 2);
    EXPECT_EQ(a.HtmlDateiName, "0102.html");
    EXPECT_EQ(a.HtmlTagZurueck, "0101.html");
    EXPECT_EQ(a.HtmlTagVor, "0103.html");
    EXPECT_EQ(a.DatumstitelLang, "Sonntag, 2. Januar 2005");
    EXPECT_EQ(a.DatumstitelKurz, "02.01.2005");
}

// The links wrap inside the same year: day 1 points back to 1231.html and the last day points
// forward to 0101.html. In 2004, day 60 is 31 + 29, so 29 February; day 366 is 31 December.
TEST(Tagesangaben, RaenderDesJahres) {
    const Tagesangaben erster = TagesangabenErmitteln("2005", 365, 1);
    EXPECT_EQ(erster.HtmlTagZurueck, "1231.html");
    EXPECT_EQ(erster.DatumstitelLang, "Samstag, 1. Januar 2005");

    const Tagesangaben letzter = TagesangabenErmitteln("2005", 365, 365);
    EXPECT_EQ(letzter.HtmlDateiName, "1231.html");
    EXPECT_EQ(letzter.HtmlTagVor, "0101.html");
    EXPECT_EQ(letzter.DatumstitelKurz, "31.12.2005");

    const Tagesangaben schalttag = TagesangabenErmitteln("2004", 366, 60);
    EXPECT_EQ(schalttag.HtmlDateiName, "0229.html");
    EXPECT_EQ(schalttag.DatumstitelLang, "Sonntag, 29. Februar 2004");
    EXPECT_EQ(TagesangabenErmitteln("2004", 366, 366).HtmlDateiName, "1231.html");
}

TEST(Tagesangaben, MaerzMitUmlaut) {
    // Day 64 of 2005 is 31 + 28 + 5, so 5 March; the long title carries the umlaut as a plain
    // character.
    EXPECT_EQ(TagesangabenErmitteln("2005", 365, 64).DatumstitelLang, "Samstag, 5. März 2005");
}

// Each case is a date whose day of the month equals its month, for example day 33 = 31 + 2, which
// is 2 February, and day 94 = 31 + 28 + 31 + 4, which is 4 April.
TEST(Tagesangaben, AlleWochentageUndMonate) {
    struct Fall {
        int n;
        const char* lang;
        const char* datei;
    };
    // 2026 began on a Thursday.
    for (const Fall& f : {Fall{1, "Donnerstag, 1. Januar 2026", "0101.html"},
                          Fall{2, "Freitag, 2. Januar 2026", "0102.html"},
                          Fall{33, "Montag, 2. Februar 2026", "0202.html"},
                          Fall{62, "Dienstag, 3. März 2026", "0303.html"},
                          Fall{94, "Samstag, 4. April 2026", "0404.html"},
                          Fall{125, "Dienstag, 5. Mai 2026", "0505.html"},
                          Fall{157, "Samstag, 6. Juni 2026", "0606.html"},
                          Fall{188, "Dienstag, 7. Juli 2026", "0707.html"},
                          Fall{220, "Samstag, 8. August 2026", "0808.html"},
                          Fall{252, "Mittwoch, 9. September 2026", "0909.html"},
                          Fall{283, "Samstag, 10. Oktober 2026", "1010.html"},
                          Fall{315, "Mittwoch, 11. November 2026", "1111.html"},
                          Fall{346, "Samstag, 12. Dezember 2026", "1212.html"}}) {
        const Tagesangaben a = TagesangabenErmitteln("2026", 365, f.n);
        // The day number is streamed into each failure message to show which case failed.
        EXPECT_EQ(a.DatumstitelLang, f.lang) << f.n;
        EXPECT_EQ(a.HtmlDateiName, f.datei) << f.n;
    }
}

} // namespace
} // namespace tf
