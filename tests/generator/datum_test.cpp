/*
 * Checks how TagesangabenErmitteln turns a year text, that year's day count and a 1-based day
 * number into the page file name, the names of the neighbouring pages and the long and short date
 * titles, and how TageImJahr counts the days of a year.
 */
#include "core/generator/datum.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(Tagesangaben, NamenEinesTages) {
    const Tagesangaben a = TagesangabenErmitteln("2005", 365, 2);
    EXPECT_EQ(a.HtmlDateiName, "0102.html");
    EXPECT_EQ(a.HtmlTagZurueck, "0101.html");
    EXPECT_EQ(a.HtmlTagVor, "0103.html");
    EXPECT_EQ(a.DatumstitelLang, "Sonntag, 2. Januar 2005");
    EXPECT_EQ(a.DatumstitelKurz, "02.01.2005");
}

// The first day links back to 1231.html and the last day forward to 0101.html, so the links wrap
// inside one year. Day 60 of 2004 is 29 February because 31 January days plus 29 give 60.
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
    // 31 + 28 = 59 days end February 2005, so day 64 is 5 March; the long title keeps the ä as a
    // character.
    EXPECT_EQ(TagesangabenErmitteln("2005", 365, 64).DatumstitelLang, "Samstag, 5. März 2005");
}

// 1900 is a century year not divisible by 400, so it has 365 days; 2000 is divisible by 400, so it
// has 366.
TEST(Datum, Schaltjahre) {
    EXPECT_EQ(TageImJahr(2004), 366);
    EXPECT_EQ(TageImJahr(2005), 365);
    EXPECT_EQ(TageImJahr(1900), 365);
    EXPECT_EQ(TageImJahr(2000), 366);
}

} // namespace
} // namespace tf
