/*
 * Checks the preview samples: a Losung page and a calendar page in the classic table-and-font
 * markup, built from an Einstellung and compared line by line through the test helpers. The Losung
 * page is checked per style option (title rows, footer links, Bible-link rows, blank lines after
 * verses). Every link in the samples must stay inside the preview, pointing either to temp.html or
 * to an anchor in the same page. BeispieleSchreiben must write exactly the generated text to
 * temp.html and tempk.html and report false for a folder that does not exist.
 */
#include "core/preview/beispiele.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/hilfen.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

using test::Anzahl;
using test::HatZeile;
using test::kArial;
using test::Zeilen;

// The Losung sample has no tabs and ends with </html> and CRLF. Its fixed date is Wednesday 2
// January 2002, with the title on the fifth line and the head closing on the sixth.
TEST(BeispielLosung, StandardStil) {
    const std::string s = BeispielLosungSeiteErstellen(StandardEinstellung());
    EXPECT_EQ(s.find('\t'), std::string::npos);
    EXPECT_EQ(s.substr(s.size() - 9), "</html>\r\n");
    const auto z = Zeilen(s);
    EXPECT_EQ(z[4], "<title>Losung vom 02.01.2002</title>");
    EXPECT_EQ(z[5], "</head>");
    // Text is set in font elements with the kArial face, and umlauts are written as named entities
    // such as &uuml;.
    EXPECT_TRUE(
        HatZeile(s, "<td><font face=\"" + std::string(kArial) +
                        "\"><font size=\"-1\">Losung und Lehrtext f&uuml;r Mittwoch, 2.Januar "
                        "2002</font></font></td>"));
    EXPECT_TRUE(
        HatZeile(s, "<p><font face=\"" + std::string(kArial) +
                        "\" size=\"-1\"><b>Wer sein Wort h&auml;lt, in dem ist wahrlich die "
                        "Liebe Gottes vollkommen.</b><br>"));
    EXPECT_TRUE(HatZeile(s, "<font face=\"" + std::string(kArial) +
                                "\" size=\"-1\">1.Samuel 15,22</font></font></p>"));
    // The sample's Losung and Lehrtext with their references.
    EXPECT_TRUE(HatZeile(s, "<p><font face=\"" + std::string(kArial) +
                                "\" size=\"-1\"><b>Gehorsam ist besser als Opfer.</b><br>"));
    EXPECT_TRUE(HatZeile(s, "<font face=\"" + std::string(kArial) +
                                "\" size=\"-1\">1.Johannes 2,5</font></font></p>"));
}

// With every option on, the count of href=" equals the count of href="temp.html", so each link,
// including Bible and start-page links, stays in the preview. StartseiteFenster 3 gives target
// _blank.
TEST(BeispielLosung, AlleVerweiseBleibenInDerVorschau) {
    Einstellung e = StandardEinstellung();
    e.Druckformat = 1;
    e.ZeileKalender = 1;
    e.StartseiteLink = 1;
    e.StartseiteFenster = 3;
    e.BibUebers = "UE/LB/";
    const std::string s = BeispielLosungSeiteErstellen(e);
    EXPECT_EQ(Anzahl(s, "href=\""), Anzahl(s, "href=\"temp.html\""));
    EXPECT_TRUE(HatZeile(s, " &nbsp;&middot;&nbsp; zur <a href=\"temp.html\" target=\"_blank\" "
                            "title=\"Zur Startseite\">Startseite</a>"));
    EXPECT_TRUE(
        HatZeile(s, "<a  href=\"temp.html\" title=\"Texte im Druckformat anzeigen\"><img "
                    "src=\"xdruckformat.gif\" width=\"18\" height=\"12\" border=\"0\"></a></div>"));
}

// With both title rows off, neither of the two row colours appears. The footer lists calendar,
// back and forward after the information link, each after a middot separator.
TEST(BeispielLosung, OhneTitelzeilenMitFussVerweisen) {
    Einstellung e = StandardEinstellung();
    e.ZeileKalender = 0;
    e.ZeileTagZurueck = 0;
    e.BibLink = 0;
    const std::string s = BeispielLosungSeiteErstellen(e);
    EXPECT_EQ(s.find("bgcolor=\"#EEE8AA\""), std::string::npos);
    EXPECT_EQ(s.find("bgcolor=\"#F5F5DC\""), std::string::npos);
    const auto z = Zeilen(s);
    const auto i = static_cast<std::size_t>(
        std::find(z.begin(), z.end(),
                  "zu den <a href=\"temp.html\" target=\"_self\" title=\"Zu den "
                  "Informationen\">Informationen</a>") -
        z.begin());
    // If the information line is missing, i equals z.size() and this assertion stops the test
    // before z[i + 4] is read.
    ASSERT_LT(i + 4, z.size());
    EXPECT_EQ(z[i + 1],
              " &nbsp;&middot;&nbsp; zum <a href=\"temp.html\" target=\"_self\" title=\"Zum "
              "Kalender\">Kalender</a>");
    EXPECT_EQ(z[i + 2],
              " &nbsp;&middot;&nbsp; Tag <a href=\"temp.html\" target=\"_self\" title=\"Zur "
              "Losung vom Vortag\">zur&uuml;ck</a>");
    EXPECT_EQ(z[i + 3],
              " &nbsp;&middot;&nbsp; Tag <a href=\"temp.html\" target=\"_self\" title=\"Zur "
              "Losung vom n&auml;chsten Tag\">vor</a>");
    EXPECT_EQ(z[i + 4], "</font></td>");
}

TEST(BeispielLosung, NurLbAngekreuzt) {
    Einstellung e = StandardEinstellung();
    e.BibLink = 1;
    // Value-initialised, so every flag is false except flag 9.
    Uebersetzungshaken haken{};
    haken[9] = true;
    const auto z = Zeilen(BeispielLosungSeiteErstellen(e, haken));
    const std::string label =
        "<p><font face=\"" + std::string(kArial) + "\" size=\"-2\">Bibeltextanzeige:&nbsp;&nbsp;";
    std::vector<std::size_t> reihen;
    for (std::size_t i = 0; i < z.size(); ++i)
        if (z[i] == label)
            reihen.push_back(i);
    // Both verse rows get a label line. The first is followed at once by the cell end because it
    // has no link; the second lists "Hoffnung für alle".
    ASSERT_EQ(reihen.size(), 2u);
    EXPECT_EQ(z[reihen[0] + 1], "</font></td>");
    EXPECT_EQ(z[reihen[1] + 1], "<a href=\"temp.html\" target=\"_self\" title=\"Zum Bibeltext in "
                                "dieser &Uuml;bersetzung\">Hoffnung f&uuml;r alle</a>&nbsp;");
    EXPECT_EQ(z[reihen[1] + 2], "</font></td>");
}

TEST(BeispielLosung, LeerzeilenUndVersende) {
    Einstellung e = StandardEinstellung();
    e.BibLink = 0;
    const auto z = Zeilen(BeispielLosungSeiteErstellen(e));
    // Losung ends with an empty line, the Lehrtext does not.
    const auto ende = [&](std::string_view stelle) {
        for (std::size_t i = 0; i < z.size(); ++i)
            if (z[i].find(stelle) != std::string::npos)
                return i;
        return z.size();
    };
    // After the Losung the row closes, a blank source line follows, and then the spacer row. After
    // the Lehrtext the spacer row follows without that blank line.
    const std::size_t l = ende("1.Samuel 15,22");
    EXPECT_EQ(z[l + 1], "</td>");
    EXPECT_EQ(z[l + 2], "</tr>");
    EXPECT_EQ(z[l + 3], "");
    EXPECT_EQ(z[l + 4], "<tr>");
    EXPECT_EQ(z[l + 5], "<td>&nbsp;</td></tr>");
    const std::size_t h = ende("1.Johannes 2,5");
    EXPECT_EQ(z[h + 2], "</tr>");
    EXPECT_EQ(z[h + 3], "<tr>");
    EXPECT_EQ(z[h + 4], "<td>&nbsp;</td></tr>");
}

// The calendar sample covers only January and February 2002, 31 + 28 = 59 days, each with two
// links to the page's own top. Even with FramesetNachladen set, no script is written.
TEST(BeispielKalender, NurJanuarUndFebruar) {
    Einstellung e = StandardEinstellung();
    e.FramesetNachladen = 1;
    const std::string s = BeispielKalenderSeiteErstellen(e);
    EXPECT_EQ(s.find("<script"), std::string::npos);
    EXPECT_EQ(Anzahl(s, "title=\"Zum Losungstext\">["), 59u);
    EXPECT_EQ(Anzahl(s, "<a href=\"#top\" title=\"Zum Losungstext\">"), 59u);
    EXPECT_EQ(s.find("keywords"), std::string::npos);
    EXPECT_EQ(s.find("author"), std::string::npos);
    EXPECT_EQ(s.find("target="), std::string::npos);
    EXPECT_TRUE(HatZeile(s, "\t\t<title>Losungskalender 2002</title>"));
    EXPECT_TRUE(HatZeile(s,
                         "\t\t<meta name=\"description\" content=\"&Uuml;bersichtskalender zu den "
                         "Herrnhuter Losungen 2002\">"));
    // Anchor 3 after February exists but anchor 4 does not, so no third month is written.
    EXPECT_TRUE(HatZeile(s, "\t\t\t\t\t\t<br>&nbsp;<a name=\"3\"></a></font></td>"));
    EXPECT_EQ(s.find("<a name=\"4\">"), std::string::npos);

    const auto z = Zeilen(s);
    // rfind starting at 0 matches only at the start of a line, which finds the body tag line.
    const auto body = static_cast<std::size_t>(
        std::find_if(z.begin(), z.end(),
                     [](const std::string& l) { return l.rfind("\t<body", 0) == 0; }) -
        z.begin());
    EXPECT_EQ(z[body + 1], "\t\t<a name=\"top\"></a>");
    EXPECT_TRUE(HatZeile(s, "\t\t\t\t<td><font size=\"-3\">&nbsp;</font></td>"));
    EXPECT_NE(s.find("(weitere <a href=\"#3\" title=\"Zu den Informationen\">Infos</a> s.u.)"),
              std::string::npos);
    EXPECT_NE(s.find("<b>Kalender 2002</b>&nbsp;&nbsp;&nbsp;zur Losung von <a href=\"#top\" "
                     "title=\"Zur Tageslosung von heute\">heute</a>"),
              std::string::npos);
    // Empty row after February, then the information block.
    const auto feb = static_cast<std::size_t>(
        std::find(z.begin(), z.end(), "\t\t\t\t\t\t<br>&nbsp;<a name=\"3\"></a></font></td>") -
        z.begin());
    // After February come an empty row and then the row holding the info anchor.
    EXPECT_EQ(z[feb + 3], "\t\t\t<tr>");
    EXPECT_EQ(z[feb + 4], "\t\t\t\t<td width=\"16\">&nbsp;</td>");
    EXPECT_EQ(z[feb + 5], "\t\t\t\t<td></td>");
    EXPECT_EQ(z[feb + 8], "\t\t\t\t<td width=\"16\">&nbsp;<a name=\"info\"></a></td>");
    EXPECT_NE(s.find("<a href=\"#top\" title=\"Zur Herrnhuter Losungs-Seite\">"),
              std::string::npos);
    // Every link stays in the page.
    EXPECT_EQ(Anzahl(s, "href=\""), Anzahl(s, "href=\"#"));
}

// Both files must equal the generators' output exactly, and a folder that does not exist makes
// BeispieleSchreiben return false.
TEST(Beispiele, SchreibenBeideDateien) {
    const test::TempOrdner ordner;
    Einstellung e = StandardEinstellung();
    e.BibLink = 1;
    EXPECT_TRUE(BeispieleSchreiben(ordner.Pfad(), e));
    EXPECT_EQ(test::DateiInhalt(ordner.Pfad() / "temp.html"), BeispielLosungSeiteErstellen(e));
    EXPECT_EQ(test::DateiInhalt(ordner.Pfad() / "tempk.html"), BeispielKalenderSeiteErstellen(e));
    EXPECT_FALSE(BeispieleSchreiben(ordner.Pfad() / "fehlt", e));
}

} // namespace
} // namespace tf
