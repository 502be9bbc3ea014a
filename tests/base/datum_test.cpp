#include "core/base/datum.h"

#include <gtest/gtest.h>

namespace tf {
namespace {

TEST(Datum, Schaltjahre) {
    EXPECT_EQ(TageImJahr(2004), 366);
    EXPECT_EQ(TageImJahr(2005), 365);
    EXPECT_EQ(TageImJahr(1900), 365);
    EXPECT_EQ(TageImJahr(2000), 366);
    EXPECT_EQ(TageImMonat(2004, 2), 29);
    EXPECT_EQ(TageImMonat(1900, 2), 28);
    EXPECT_EQ(MonatsTage(2, true), 29);
    EXPECT_EQ(MonatsTage(12, false), 31);
    EXPECT_EQ(MonatsTage(13, false), 0);
}

// Every day of a common and of a leap year: day n names a date whose day of the year is n,
// the dates follow each other, and the year ends on 31 December.
TEST(Datum, TagesnummerUndDatumPassenZueinander) {
    for (const int jahr : {1900, 2000, 2023, 2024}) {
        Datum vorher{jahr - 1, 12, 31};
        for (int n = 1; n <= TageImJahr(jahr); ++n) {
            const Datum d = DatumZumTag(jahr, n);
            ASSERT_EQ(Jahrestag(d), n) << jahr << " " << n;
            const bool folgt = d.Tag == vorher.Tag + 1 ||
                               (d.Tag == 1 && vorher.Tag == TageImMonat(vorher.Jahr, vorher.Monat));
            ASSERT_TRUE(folgt) << jahr << " " << n;
            vorher = d;
        }
        EXPECT_EQ(vorher, (Datum{jahr, 12, 31}));
        EXPECT_EQ(DatumZumTag(jahr, 0), (Datum{jahr - 1, 12, 31}));
        EXPECT_EQ(DatumZumTag(jahr, TageImJahr(jahr) + 1), (Datum{jahr + 1, 1, 1}));
    }
}

TEST(Datum, NamenUndKurzform) {
    EXPECT_EQ(Wochentag(Datum{2026, 1, 1}), 5); // a Thursday
    EXPECT_EQ(WochentagName(1), "Sonntag");
    EXPECT_EQ(WochentagName(7), "Samstag");
    EXPECT_EQ(WochentagName(8), "");
    EXPECT_EQ(MonatName(3), "März");
    EXPECT_EQ(MonatName(0), "");
    EXPECT_EQ(DatumKurz(Datum{2005, 1, 2}), "02.01.2005");
    EXPECT_EQ(DatumKurz(Datum{999, 12, 31}), "31.12.0999");
    EXPECT_EQ(JahrAusText("2026"), 2026);
    EXPECT_EQ(JahrAusText("abcd"), 0);
}

} // namespace
} // namespace tf
