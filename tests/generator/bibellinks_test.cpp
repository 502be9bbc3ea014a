/*
 * Tests the mapping of a Bible reference to a page file name with an optional verse anchor, and
 * the link lines built from it for the chosen translations. The file name joins a short book code,
 * the chapter and .html, adding #verse when a number follows the comma. BibellinksAnhaengen puts
 * the configured source and the translation folder before that name and takes the target window
 * from BibFenster.
 */
#include "core/generator/bibellinks.h"

#include <gtest/gtest.h>

#include "tests/support/hilfen.h"

namespace tf {
namespace {

struct DateiFall {
    const char* name;
    std::string_view stelle;
    std::string_view datei;
};

class BibelDatei : public ::testing::TestWithParam<DateiFall> {};

TEST_P(BibelDatei, Datei) {
    EXPECT_EQ(BibelHtmlDateiErmitteln(GetParam().stelle), GetParam().datei);
}

// Traced from the cases: the book name loses its dot, is lowercased with ö as oe and is cut to
// four characters (1sam, roem, rut). A range or letter after the verse keeps only its first
// number, and non-numbers after the comma drop the anchor. A parenthesised or empty reference
// gives no code and chapter 0.
INSTANTIATE_TEST_SUITE_P(
    Faelle, BibelDatei,
    ::testing::Values(DateiFall{"MitVers", "1.Samuel 15,22", "1sam15.html#22"},
                      DateiFall{"OhneVers", "Psalm 23", "psal23.html"},
                      DateiFall{"Versbereich", "Matthäus 5,3-10", "matt5.html#3"},
                      DateiFall{"Klammer", "(Jesaja 40,8)", "0.html#8"},
                      DateiFall{"JohannesNichtErsterBrief", "Johannes 3,16", "joha3.html#16"},
                      DateiFall{"ErsterJohannesbrief", "1.Johannes 4,16", "1joh4.html#16"},
                      DateiFall{"VersMitBuchstabe", "Jesaja 40,8a", "jesa40.html#8"},
                      DateiFall{"OhneKapitel", "Obadja", "obad0.html"},
                      DateiFall{"DreiBuchstabenCode", "Rut 1,16", "rut1.html#16"},
                      DateiFall{"Umlaut", "Römer 8,28", "roem8.html#28"},
                      DateiFall{"KeinVersNachKomma", "Psalm 23, f", "psal23.html"},
                      DateiFall{"Leer", "", "0.html"}),
    tf::test::NachName());

// Digit strings far beyond any integer range must neither wrap to a negative number nor disturb
// the book code; the exact numbers are left open.
TEST(BibelDatei, UeberlangeZahlLaeuftNichtUeber) {
    const std::string datei =
        BibelHtmlDateiErmitteln("Psalm 99999999999999999999999,99999999999999999999");
    EXPECT_EQ(datei.rfind("psal", 0), 0u);
    EXPECT_EQ(datei.find('-'), std::string::npos);
    EXPECT_NE(datei.find(".html#"), std::string::npos);
}

TEST(Bibellinks, StandardStilEineZeile) {
    const Einstellung e = StandardEinstellung();
    std::string out;
    BibellinksAnhaengen(out, e, GewaehlteUebersetzungen(e), "1.Samuel 15,22", true);
    EXPECT_EQ(out,
              "<a href=\"../../bibel/ue/1sam15.html#22\" target=\"_self\" title=\"Zum Bibeltext "
              "in dieser &Uuml;bersetzung\">Unrev. Elberfelder</a>&nbsp;\r\n");
}

// With UE and LB chosen, LB is linked only under the Lehrtext, where the last argument is false:
// the Losung gets one link, the Lehrtext three lines, the second of them the LB link.
TEST(Bibellinks, LbNurUnterDemLehrtext) {
    Einstellung e = StandardEinstellung();
    e.BibUebers = "UE/LB/";
    std::string losung;
    std::string lehrtext;
    BibellinksAnhaengen(losung, e, GewaehlteUebersetzungen(e), "Psalm 23", true);
    BibellinksAnhaengen(lehrtext, e, GewaehlteUebersetzungen(e), "Römer 8,28", false);
    EXPECT_EQ(test::Anzahl(losung, "<a "), 1u);
    EXPECT_EQ(test::Zeilen(lehrtext).size(), 3u);
    EXPECT_EQ(test::Zeilen(lehrtext)[1],
              "<a href=\"../../bibel/lb/roem8.html#28\" target=\"_self\" title=\"Zum Bibeltext in "
              "dieser &Uuml;bersetzung\">Hoffnung f&uuml;r alle</a>&nbsp;");
}

TEST(Bibellinks, NichtAngeboteneUebersetzungGibtKeinenLink) {
    Einstellung e = StandardEinstellung();
    e.BibUebers = "EÜ/L8/";
    std::string out;
    BibellinksAnhaengen(out, e, GewaehlteUebersetzungen(e), "Psalm 23", false);
    EXPECT_EQ(out, "");
}

// BibQuelle loses all spaces and gains a trailing slash when not empty, and an ampersand in it is
// kept as is. BibFenster values 0, 2, 3 and 4 give _top, _self, _blank and FrameBibel.
TEST(Bibellinks, QuelleUndZiel) {
    struct Fall {
        std::string_view quelle;
        int fenster;
        std::string_view anfang;
    };
    const Fall faelle[] = {
        {"", 2, "<a href=\"ue/psal23.html\" target=\"_self\""},
        {"../../bibel", 0, "<a href=\"../../bibel/ue/psal23.html\" target=\"_top\""},
        {" ../ mein bibel/ ", 4, "<a href=\"../meinbibel/ue/psal23.html\" target=\"FrameBibel\""},
        {"http://x/a&b/", 3, "<a href=\"http://x/a&b/ue/psal23.html\" target=\"_blank\""},
    };
    for (const Fall& f : faelle) {
        Einstellung e = StandardEinstellung();
        e.BibQuelle = f.quelle;
        e.BibFenster = static_cast<std::int16_t>(f.fenster);
        std::string out;
        BibellinksAnhaengen(out, e, GewaehlteUebersetzungen(e), "Psalm 23", true);
        EXPECT_EQ(out.substr(0, f.anfang.size()), f.anfang) << f.quelle;
    }
}

} // namespace
} // namespace tf
