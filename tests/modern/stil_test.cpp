// stil.css from the style record.
#include "core/generator/modern/stil.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/generator/fragmente.h"
#include "modern_hilfen.h"

namespace tf {
namespace {

using test::Enthaelt;

// The declarations of the first rule whose selector is exactly `selektor`.
std::string Regel(std::string_view css, std::string_view selektor) {
    // Builds the rule head "selector {\n" and accepts a match only at the very start or after a
    // newline or blank. So a head glued to a preceding letter, as in "html.tagesfunke .pfeil {"
    // when searching ".tagesfunke .pfeil", is skipped, while indented rules inside at-blocks still
    // match.
    std::string kopf(selektor);
    kopf += " {\n";
    std::size_t p = css.find(kopf);
    while (p != std::string_view::npos && p > 0 && css[p - 1] != '\n' && css[p - 1] != ' ')
        p = css.find(kopf, p + 1);
    if (p == std::string_view::npos)
        return {};
    const std::size_t ende = css.find('}', p);
    // Returns the text between the head and the next closing brace, which is the indented
    // declaration lines; empty when no rule matches.
    return std::string(css.substr(p + kopf.size(), ende - p - kopf.size()));
}

TEST(ModerneStildatei, FarbenDesStils) {
    Einstellung e = StandardEinstellung();
    // Each colour field is an index rendered through Farbtext. Distinct indices let each rule be
    // traced to its own field.
    e.Hintergrundfarbe = 40;
    e.Schriftfarbe = 95;
    e.Linkfarbe = 2;
    e.Titel1Farbe = 3;
    e.Titel2Farbe = 4;
    e.TitelSchriftfarbe = 9;
    e.Pfeilfarbe = 9;
    const std::string css = ModernesStylesheetErstellen(e);
    const std::string body = Regel(css, ".tagesfunke body, .tagesfunke-losung");
    EXPECT_TRUE(Enthaelt(body, "  background-color: " + std::string(Farbtext(40)) + ";\n")) << body;
    EXPECT_TRUE(Enthaelt(body, "  color: " + std::string(Farbtext(95)) + ";\n")) << body;
    EXPECT_TRUE(Enthaelt(Regel(css, ".tagesfunke a, .tagesfunke a:visited, .tagesfunke a:active, "
                                    ".tagesfunke-losung a, .tagesfunke-losung a:visited, "
                                    ".tagesfunke-losung a:active"),
                         std::string(Farbtext(2))));
    EXPECT_EQ(Regel(css, ".tagesfunke .titel1"),
              "  background-color: " + std::string(Farbtext(3)) + ";\n");
    EXPECT_EQ(Regel(css, ".tagesfunke .titel2"),
              "  background-color: " + std::string(Farbtext(4)) + ";\n");
    // The Bible-link row uses the Titel2 colour, index 4 here.
    EXPECT_TRUE(Enthaelt(Regel(css, ".tagesfunke .bibellinks"), Farbtext(4)));
    // With title text colour 9, the shared title rule writes #FFFFFF.
    EXPECT_EQ(Regel(css, ".tagesfunke .titel1, .tagesfunke .titel2, .tagesfunke .titel1 a, "
                         ".tagesfunke .titel2 a"),
              "  color: #FFFFFF;\n");
    // White arrows, as the white arrow images of the classic pages.
    EXPECT_EQ(Regel(css, ".tagesfunke .pfeil"), "  color: #FFFFFF;\n");
    // Arrow colour 1 gives #000000, showing that the arrow rule follows Pfeilfarbe.
    e.Pfeilfarbe = 1;
    EXPECT_EQ(Regel(ModernesStylesheetErstellen(e), ".tagesfunke .pfeil"), "  color: #000000;\n");
}

struct Schriftfall {
    const char* name;
    std::int16_t familie;
    const char* liste;
};

class CssSchriftlisten : public ::testing::TestWithParam<Schriftfall> {};

// CssSchriftliste and the stylesheet's font-family declaration must give the same list, and each
// list in the table ends with a generic family.
TEST_P(CssSchriftlisten, KlassischeListeMitGenerischerFamilie) {
    Einstellung e = StandardEinstellung();
    e.Schriftfamilie = GetParam().familie;
    EXPECT_EQ(CssSchriftliste(e), GetParam().liste);
    EXPECT_TRUE(Enthaelt(ModernesStylesheetErstellen(e),
                         "  font-family: " + std::string(GetParam().liste) + ";\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Familien, CssSchriftlisten,
    ::testing::Values(Schriftfall{"Arial", 0,
                                  "Arial, Helvetica, Geneva, Swiss, SunSans-Regular, sans-serif"},
                      Schriftfall{"TimesNewRoman", 1, "\"Times New Roman\", Georgia, Times, serif"},
                      Schriftfall{"CourierNew", 2, "\"Courier New\", Courier, Monaco, monospace"},
                      Schriftfall{"Verdana", 3, "Verdana, Arial, Helvetica, sans-serif"}),
    test::NachName());

// Mappings seen here: SchriftGross 0 gives 1rem, and 1 gives 1.1875rem with the Bible links then
// at 1rem. Alignment 0, 1 and 2 give left, center and right. LeerVorLosung 1 gives a 1.5em top
// margin; LeerVorLehrtext 0 gives 0.5em.
TEST(ModerneStildatei, GroesseAusrichtungUndLeerzeilen) {
    Einstellung e = StandardEinstellung();
    e.SchriftGross = 0;
    e.TextAusricht = 1;
    e.LinkAusricht = 2;
    e.BibAusricht = 0;
    e.LeerVorLosung = 1;
    e.LeerVorLehrtext = 0;
    std::string css = ModernesStylesheetErstellen(e);
    EXPECT_TRUE(Enthaelt(Regel(css, ".tagesfunke body, .tagesfunke-losung"), "font-size: 1rem;"));
    EXPECT_TRUE(
        Enthaelt(Regel(css, ".tagesfunke .vers, .tagesfunke-losung .vers"), "text-align: center;"));
    EXPECT_TRUE(Enthaelt(Regel(css, ".tagesfunke .fusszeile"), "text-align: right;"));
    EXPECT_TRUE(Enthaelt(Regel(css, ".tagesfunke .bibellinks"), "text-align: left;"));
    EXPECT_EQ(Regel(css, ".tagesfunke .losung"), "  margin-top: 1.5em;\n");
    EXPECT_EQ(Regel(css, ".tagesfunke .lehrtext"), "  margin-top: 0.5em;\n");

    e.SchriftGross = 1;
    css = ModernesStylesheetErstellen(e);
    EXPECT_TRUE(
        Enthaelt(Regel(css, ".tagesfunke body, .tagesfunke-losung"), "font-size: 1.1875rem;"));
    EXPECT_TRUE(Enthaelt(Regel(css, ".tagesfunke .bibellinks"), "font-size: 1rem;"));
}

struct Rollbalkenfall {
    const char* name;
    // Changes the scrollbar fields of the style before the stylesheet is built.
    std::function<void(Einstellung&)> setzen;
    int griff; // colour indices of thumb and track; 0 = no scrollbar rule
    int bahn;
};

class Rollbalken : public ::testing::TestWithParam<Rollbalkenfall> {};

// With griff 0 the word scrollbar must not appear at all. Otherwise html.tagesfunke gets
// scrollbar-color with thumb then track, and an @supports not block follows for browsers without
// that property.
TEST_P(Rollbalken, FarbenAlsScrollbarColor) {
    Einstellung e = StandardEinstellung(); // text 1, background 9
    GetParam().setzen(e);
    const std::string css = ModernesStylesheetErstellen(e);
    if (GetParam().griff == 0) {
        EXPECT_FALSE(Enthaelt(css, "scrollbar")) << css;
        return;
    }
    const std::string farben =
        std::string(Farbtext(GetParam().griff)) + " " + std::string(Farbtext(GetParam().bahn));
    const std::string regel = Regel(css, "html.tagesfunke");
    EXPECT_TRUE(Enthaelt(regel, "  scrollbar-color: " + farben + ";\n")) << regel;
    EXPECT_TRUE(Enthaelt(css, "@supports not (scrollbar-color: auto) {\n"));
}

// Thumb: face, else base, else arrow colour, else the text colour; track: the track colour,
// else the page background.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Rollbalken,
    ::testing::Values(Rollbalkenfall{"Keine", [](Einstellung&) {}, 0, 0},
                      Rollbalkenfall{"NurDreiDLinien",
                                     [](Einstellung& e) { e.Sb3DLinie1 = e.Sb3DLinie4 = 5; }, 0, 0},
                      Rollbalkenfall{"GriffUndBahn",
                                     [](Einstellung& e) {
                                         // Face 2 wins over base 4 for the thumb, and the track
                                         // takes colour 3 directly.
                                         e.SbFace = 2;
                                         e.SbHintergrund = 3;
                                         e.SbGrund = 4;
                                     },
                                     2, 3},
                      Rollbalkenfall{"NurGrundfarbe", [](Einstellung& e) { e.SbGrund = 4; }, 4, 9},
                      Rollbalkenfall{"NurBahnGriffInSchriftfarbe",
                                     [](Einstellung& e) { e.SbHintergrund = 3; }, 1, 3},
                      Rollbalkenfall{"NurPfeilBahnInHintergrundfarbe",
                                     [](Einstellung& e) { e.SbPfeil = 2; }, 2, 9}),
    test::NachName());

// A site that links stil.css for the widget keeps its own look: every rule outside the
// at-blocks applies only below the edition's pages or the widget's element.
TEST(ModerneStildatei, JedeRegelBleibtInIhremBereich) {
    // SbGrund 4 makes the scrollbar rule and its @supports block appear, so the walk also checks
    // selectors inside at-blocks.
    Einstellung e = StandardEinstellung();
    e.SbGrund = 4;
    const std::string css = ModernesStylesheetErstellen(e);
    std::size_t anfang = css.find("*/\n") + 3;
    // tiefe counts open at-blocks; their closing braces stand on lines of their own after an inner
    // rule's brace.
    int tiefe = 0;
    std::size_t geprueft = 0;
    while (anfang < css.size()) {
        const std::size_t klammer = css.find('{', anfang);
        if (klammer == std::string::npos)
            break;
        const std::string_view kopf(css.data() + anfang, klammer - anfang);
        std::size_t ende = css.find('}', klammer);
        // An at-rule head opens a block. Skipping "{\n" moves on to its first inner rule without
        // checking the head.
        if (kopf.starts_with("@")) {
            ++tiefe;
            anfang = klammer + 2;
            continue;
        }
        // Each comma-separated selector, trimmed of blanks and newlines, must start with
        // ".tagesfunke " (blank included), ".tagesfunke-losung" or "html.tagesfunke".
        std::string_view rest = kopf;
        while (!rest.empty()) {
            const std::size_t komma = rest.find(',');
            std::string_view teil = OhneRandLeerzeichen(rest.substr(0, komma));
            while (!teil.empty() && (teil.front() == ' ' || teil.front() == '\n'))
                teil.remove_prefix(1);
            EXPECT_TRUE(teil.starts_with(".tagesfunke ") ||
                        teil.starts_with(".tagesfunke-losung") ||
                        teil.starts_with("html.tagesfunke"))
                << "unscoped selector: " << teil;
            ++geprueft;
            rest = komma == std::string_view::npos ? std::string_view{} : rest.substr(komma + 1);
        }
        // "}\n" is two characters; each further "}" directly after it closes one open at-block.
        anfang = ende + 2;
        while (tiefe > 0 && anfang < css.size() && css[anfang] == '}') {
            --tiefe;
            anfang += 2;
        }
    }
    // Balanced blocks and more than 40 checked selectors show that the walk covered the file and
    // did not stop early.
    EXPECT_EQ(tiefe, 0);
    EXPECT_GT(geprueft, 40u);
}

// The print block hides title rows, navigation, footer row, Bible links and the print button. It
// also sets a white background and keeps blocks from splitting across pages.
TEST(ModerneStildatei, DruckstilZeigtNurDieTexte) {
    const std::string css = ModernesStylesheetErstellen(StandardEinstellung());
    const std::size_t druck = css.find("@media print {\n");
    ASSERT_NE(druck, std::string::npos);
    const std::string_view block(css.data() + druck);
    EXPECT_TRUE(Enthaelt(block, ".tagesfunke .titel, .tagesfunke nav, .tagesfunke .fusszeile, "
                                ".tagesfunke .bibellinks, .tagesfunke .drucken {\n    display: "
                                "none;\n"));
    EXPECT_TRUE(Enthaelt(block, "background: #FFFFFF;"));
    EXPECT_TRUE(Enthaelt(block, "break-inside: avoid;"));
}

} // namespace
} // namespace tf
