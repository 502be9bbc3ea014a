// Links typed for the classic day pages, rewritten for the modern ones one folder deeper.
#include "core/generator/modern/jahrgang.h"

#include <gtest/gtest.h>

#include "modern_hilfen.h"

namespace tf {
namespace {

// One table row: a link as typed for a classic day page and what it must become. PrintTo names
// failures by `name`.
struct Verweisfall {
    const char* name;
    const char* verweis;
    const char* erwartet;
};

class VerweiseDerModernenSeiten : public ::testing::TestWithParam<Verweisfall> {};

// From Datenordner/modern/2026/ the classic day page's folder is ../../2026/.
TEST_P(VerweiseDerModernenSeiten, ErreichtDasselbeZiel) {
    // Relative links gain one "../" because the modern page sits one folder deeper.
    EXPECT_EQ(VerweisFuerModerneSeite(GetParam().verweis, 2026), GetParam().erwartet);
}

// A link that does not begin by climbing is anchored at ../../2026/. "./..//seiten" is first
// normalized: from the year folder ".." reaches the data folder, which gives ../../seiten.
// Absolute paths, scheme links and anchors stay as they are. A colon after a slash is not taken as
// a scheme.
INSTANTIATE_TEST_SUITE_P(
    Faelle, VerweiseDerModernenSeiten,
    ::testing::Values(
        Verweisfall{"StandardBibelordner", "../../bibel/ue/jesa41.html#10",
                    "../../../bibel/ue/jesa41.html#10"},
        Verweisfall{"StandardStartseite", "../../index.html", "../../../index.html"},
        Verweisfall{"OhneOrdner", "ue/psal23.html", "../../2026/ue/psal23.html"},
        Verweisfall{"NurDatei", "start.html", "../../2026/start.html"},
        Verweisfall{"PunktUndDoppelteSchraegstriche", "./..//seiten/start.html",
                    "../../seiten/start.html"},
        Verweisfall{"WeiterAlsDieWurzel", "../../../../x.html", "../../../../../x.html"},
        Verweisfall{"AbsoluterPfad", "/bibel/ue/", "/bibel/ue/"},
        Verweisfall{"Adresse", "https://example.org/start.html", "https://example.org/start.html"},
        Verweisfall{"Mailadresse", "mailto:a@b", "mailto:a@b"},
        Verweisfall{"NurAnker", "#oben", "#oben"},
        Verweisfall{"DoppelpunktImPfad", "seiten/a:b.html", "../../2026/seiten/a:b.html"}),
    test::NachName());

// Day 60 of a 366-day 2024 is 29 February, a Thursday. The file name is month and day as
// MMDD.html.
TEST(ModernerTag, AusDenTagesangaben) {
    const ModernerTag t = ModernerTagErmitteln(TagesangabenErmitteln("2024", 366, 60),
                                               Tagestext{"", "L", "", "", "", ""});
    EXPECT_EQ(IsoDatum(t.Datum), "2024-02-29");
    EXPECT_EQ(t.Datei, "0229.html");
    EXPECT_EQ(t.DatumstitelLang, "Donnerstag, 29. Februar 2024");
    EXPECT_EQ(t.DatumstitelKurz, "29.02.2024");
    EXPECT_EQ(t.Text.Losung, "L");
}

} // namespace
} // namespace tf
