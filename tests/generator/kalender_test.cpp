/*
 * Tests KalenderSeiteErstellen, which builds the year calendar page. It takes fragments from
 * SeitenfragmenteErmitteln, the year text, the day count and an optional link base, and returns a
 * tab-indented page: a title block, one block per month with one link per day, and an information
 * block. The tests split the page with Zeilen, find one line with Index and check its neighbours,
 * or count markers with Anzahl. hKalenderZumJahrErstellen writes the same page to a file.
 */
#include "core/generator/kalender.h"

#include <gtest/gtest.h>

#include "tests/support/hilfen.h"

namespace tf {
namespace {

using test::Anzahl;
using test::HatZeile;
using test::Index;
using test::kArial;
using test::Zeilen;
namespace fs = std::filesystem;

// Builds the fragments and the page in one step; by default the year is a 365-day 2005 with no
// link base.
std::string Kalender(const Einstellung& e, int tage = 365, std::string_view pfadangabe = "",
                     std::string_view jahr = "2005") {
    const Seitenfragmente f = SeitenfragmenteErmitteln(e, pfadangabe, jahr);
    return KalenderSeiteErstellen(f, jahr, tage, pfadangabe);
}

// Each day link carries this title followed by the bracketed day number, so the count equals the
// number of day links.
std::size_t Tageszeilen(std::string_view s) {
    return Anzahl(s, "title=\"Zum Losungstext\">[");
}

TEST(Kalender, KopfUndAnfangDerTabelle) {
    Einstellung e = StandardEinstellung();
    const std::string s = Kalender(e);
    EXPECT_TRUE(test::SaubereSeite(s));
    const auto z = Zeilen(s);
    // The first 20 lines are joined again with CR LF so the head can be compared as one text.
    std::string kopf;
    for (std::size_t i = 0; i < 20; ++i)
        kopf += z[i] + "\r\n";
    EXPECT_EQ(
        kopf,
        "<html>\r\n\r\n\t<head>\r\n"
        "\t\t<meta name=\"robots\" content=\"index\">\r\n"
        "\t\t<meta name=\"keywords\" content=\"Losung, Herrnhuter-Losung, Tageslosung, "
        "Losungskalender\">\r\n"
        "\t\t<meta http-equiv=\"content-type\" content=\"text/html;charset=iso-8859-1\">\r\n"
        "\t\t<title>Losungskalender 2005</title>\r\n"
        "\t\t<meta name=\"author\" content=\"Quendrikolm\">\r\n"
        "\t\t<meta name=\"description\" content=\"&Uuml;bersichtskalender zu den Herrnhuter "
        "Losungen 2005\" > \r\n"
        "\t</head>\r\n\r\n"
        "\t<body bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#0000FF\" alink=\"#0000FF\" "
        "vlink=\"#0000FF\">\r\n"
        "\r\n\r\n"
        "\t\t<a name=\"top\"></a>\r\n"
        "\t\t<table border=\"0\" cellpadding=\"2\" cellspacing=\"2\" width=\"100%\">\r\n"
        "\t\t\t<tr>\r\n"
        "\t\t\t\t<td width=\"16\" bgcolor=\"#EEE8AA\"><font size=\"-1\">&nbsp;</font></td>\r\n"
        "\t\t\t\t<td bgcolor=\"#EEE8AA\"><font face=\"" +
            std::string(kArial) +
            "\" size=\"-1\" color=\"#000000\"><b>Herrnhuter Losungen&nbsp;&nbsp;</b> (weitere <a "
            "href=\"#info\" title=\"Zu den Informationen\">Infos</a> s.u.)</font></td>\r\n"
            "\t\t\t</tr>\r\n");
    // The file ends with "</html>" and two CR LF pairs.
    const std::string_view ende = "\t</body>\r\n\r\n</html>\r\n\r\n";
    // The closing bytes are compared at the very end of the page, so nothing may follow them.
    EXPECT_EQ(s.substr(s.size() - ende.size()), ende);
}

TEST(Kalender, Tageszeilen) {
    const Einstellung e = StandardEinstellung();
    const std::string normal = Kalender(e, 365);
    const std::string schalt = Kalender(e, 366);
    EXPECT_EQ(Tageszeilen(normal), 365u);
    EXPECT_EQ(Tageszeilen(schalt), 366u);
    // Without the leap day, no 0229 link may appear anywhere in the page.
    EXPECT_EQ(normal.find("0229.html"), std::string::npos);

    const auto z = Zeilen(schalt);
    const std::size_t i =
        Index(z, "<a href=\"0229.html\" target=\"_self\" title=\"Zum Losungstext\">[29]</a>");
    // Stops the test before z[i - 1] or z[i + 1] is read when the line was not found.
    ASSERT_LT(i, z.size());
    EXPECT_EQ(z[i - 1],
              "<a href=\"0228.html\" target=\"_self\" title=\"Zum Losungstext\">[28]</a>");
    // The line after 29 February closes the day cell and sets the anchor of the next month, 3 for
    // March.
    EXPECT_EQ(z[i + 1], "\t\t\t\t\t\t<br>&nbsp;<a name=\"3\"></a></font></td>");

    // January 1 to 14 end with a blank, nothing else does.
    EXPECT_TRUE(HatZeile(
        normal, "<a href=\"0114.html\" target=\"_self\" title=\"Zum Losungstext\">[14]</a> "));
    EXPECT_TRUE(HatZeile(
        normal, "<a href=\"0115.html\" target=\"_self\" title=\"Zum Losungstext\">[15]</a>"));
    // Only days 1 to 14 end their line with a blank before CR LF, so the count is exactly 14.
    EXPECT_EQ(Anzahl(normal, "</a> \r\n"), 14u);
    // Last month: no anchor after December.
    const auto zn = Zeilen(normal);
    const std::size_t d =
        Index(zn, "<a href=\"1231.html\" target=\"_self\" title=\"Zum Losungstext\">[31]</a>");
    ASSERT_LT(d, zn.size());
    // December closes its cell without a month anchor, then a blank line and the end of the row
    // follow.
    EXPECT_EQ(zn[d + 1], "\t\t\t\t\t\t<br>&nbsp;</font></td>");
    EXPECT_EQ(zn[d + 2], "");
    EXPECT_EQ(zn[d + 3], "\t\t\t</tr>");
}

// A month heading row begins with a top-arrow cell. The days follow in the next row, after an
// empty 16-pixel cell and a small font tag.
TEST(Kalender, MonatsblockMaerz) {
    const auto z = Zeilen(Kalender(StandardEinstellung()));
    const std::size_t i =
        Index(z, "\t\t\t\t<td bgcolor=\"#F5F5DC\"><font face=\"" + std::string(kArial) +
                     "\" size=\"-1\" color=\"#000000\">M&auml;rz</font></td>");
    ASSERT_LT(i, z.size());
    EXPECT_EQ(z[i - 2], "\t\t\t<tr>");
    EXPECT_EQ(z[i - 1], "\t\t\t\t<td width=\"16\" bgcolor=\"#F5F5DC\"><a href=\"#top\" title=\"Zum "
                        "Seitenanfang\"><img src=\"xgoup001.gif\" width=\"14\" height=\"10\" "
                        "border=\"0\"></a></td>");
    EXPECT_EQ(z[i + 1], "\t\t\t</tr>");
    EXPECT_EQ(z[i + 2], "\t\t\t<tr>");
    EXPECT_EQ(z[i + 3], "\t\t\t\t<td width=\"16\"></td>");
    EXPECT_EQ(z[i + 4], "\t\t\t\t<td><font face=\"" + std::string(kArial) + "\" size=\"-2\">");
    EXPECT_EQ(z[i + 5],
              "<a href=\"0301.html\" target=\"_self\" title=\"Zum Losungstext\">[01]</a>");
}

// With both title lines off, the table begins with a row of a blank cell and a cell naming the
// calendar year.
TEST(Kalender, OhneTitelzeilen) {
    Einstellung e = StandardEinstellung();
    e.KalZeile1 = 0;
    e.KalZeile2 = 0;
    const auto z = Zeilen(Kalender(e));
    const std::size_t i =
        Index(z, "\t\t<table border=\"0\" cellpadding=\"2\" cellspacing=\"2\" width=\"100%\">");
    ASSERT_LT(i, z.size());
    EXPECT_EQ(z[i + 1], "\t\t\t<tr>");
    EXPECT_EQ(z[i + 2], "\t\t\t\t<td width=\"16\">&nbsp;</td>");
    EXPECT_NE(z[i + 3].find("<b>Kalender 2005</b>"), std::string::npos);
}

TEST(Kalender, NurZweiteTitelzeile) {
    Einstellung e = StandardEinstellung();
    e.KalZeile1 = 0;
    const std::string s = Kalender(e);
    EXPECT_EQ(s.find("<b>Herrnhuter Losungen&nbsp;&nbsp;</b>"), std::string::npos);
    // Turning off only the first title line leaves the spacer row of the second line.
    EXPECT_TRUE(
        HatZeile(s, "\t\t\t\t<td bgcolor=\"#F5F5DC\"><font size=\"-3\">&nbsp;</font></td>"));
    EXPECT_TRUE(HatZeile(s, "\t\t\t\t<td><font size=\"-1\">&nbsp;</font></td>"));
}

// SbHintergrund alone gives a style block with only the track colour, placed before </head>.
// FramesetNachladen adds the script tag after the body tag and its two empty lines.
TEST(Kalender, RollbalkenUndFrameset) {
    Einstellung e = StandardEinstellung();
    e.SbHintergrund = 95;
    e.FramesetNachladen = 1;
    const auto z = Zeilen(Kalender(e));
    EXPECT_EQ(z[9], "");
    EXPECT_EQ(z[10], "<style type=\"text/css\"><!--");
    EXPECT_EQ(z[11], "body{scrollbar-track-color:\"#0000FF\";}");
    EXPECT_EQ(z[12], "--></style>");
    EXPECT_EQ(z[13], "");
    EXPECT_EQ(z[14], "\t</head>");
    EXPECT_EQ(z[16].substr(0, 6), "\t<body");
    EXPECT_EQ(z[17], "");
    EXPECT_EQ(z[18], "");
    EXPECT_EQ(z[19], "\t<script src=\"framesetnachladen.js\" language=\"JavaScript\"></script>");
    EXPECT_EQ(z[20], "");
    EXPECT_EQ(z[21], "\t\t<a name=\"top\"></a>");
}

// SchriftGross removes the size from the narrow cells and raises the day text from -2 to -1, so no
// -2 size is left in the page.
TEST(Kalender, SchriftGross) {
    Einstellung e = StandardEinstellung();
    e.SchriftGross = 1;
    const std::string s = Kalender(e);
    EXPECT_TRUE(HatZeile(s, "\t\t\t\t<td width=\"16\" bgcolor=\"#EEE8AA\">&nbsp;</td>"));
    EXPECT_TRUE(HatZeile(s, "\t\t\t\t<td><font face=\"" + std::string(kArial) + "\" size=\"-1\">"));
    EXPECT_TRUE(HatZeile(s, "\t\t\t\t<td bgcolor=\"#F5F5DC\">&nbsp;</td>"));
    // The spacer's right cell keeps its fixed filler.
    EXPECT_TRUE(HatZeile(s, "\t\t\t\t<td><font size=\"-1\">&nbsp;</font></td>"));
    EXPECT_TRUE(HatZeile(s, "\t\t\t\t<td bgcolor=\"#F5F5DC\"><font face=\"" + std::string(kArial) +
                                "\" color=\"#000000\">Januar</font></td>"));
    // Size -2 appears nowhere once SchriftGross is on.
    EXPECT_EQ(s.find("size=\"-2\""), std::string::npos);
}

// The link base and the year go before each day file, while the today link uses the link base
// alone, with no year.
TEST(Kalender, Pfadangabe) {
    const std::string s = Kalender(StandardEinstellung(), 365, "/losung/", "2002");
    EXPECT_TRUE(HatZeile(
        s,
        "<a href=\"/losung/2002/0101.html\" target=\"_self\" title=\"Zum Losungstext\">[01]</a> "));
    EXPECT_NE(s.find("<a href=\"/losung/heute.html\" target=\"_self\" title=\"Zur Tageslosung von "
                     "heute\">heute</a>"),
              std::string::npos);
}

TEST(Kalender, WeissePfeile) {
    Einstellung e = StandardEinstellung();
    e.Pfeilfarbe = 9;
    const std::string s = Kalender(e);
    // No picture of the standard colour 001 is referenced once Pfeilfarbe is 9.
    EXPECT_EQ(s.find("001.gif"), std::string::npos);
    EXPECT_EQ(Anzahl(s, "<img src=\"xgoup009.gif\""), 13u); // 12 months + usage hints
    EXPECT_EQ(Anzahl(s, "<img src=xgoup009.gif "), 2u);     // the last two information rows
}

// The row with the info anchor opens the information block, and its heading stands four lines
// further down.
TEST(Kalender, InformationsblockMitGenehmigung) {
    const std::string s = Kalender(StandardEinstellung());
    const auto z = Zeilen(s);
    const std::size_t i = Index(z, "\t\t\t\t<td width=\"16\">&nbsp;<a name=\"info\"></a></td>");
    ASSERT_LT(i, z.size());
    EXPECT_EQ(z[i + 4], "\t\t\t\t<td bgcolor=\"#EEE8AA\" colspan=\"2\"><font face=\"" +
                            std::string(kArial) +
                            "\" size=\"-1\" color=\"#000000\"><b>Informationen zu dieser "
                            "Tagesfunkeausgabe</b></font></td>");
    const std::string hinweis = "\t\t\t\t<td><font face=\"" + std::string(kArial) +
                                "\" size=\"-1\">Die Herrnhuter Losungen wurden mit freundlicher "
                                "Genehmigung der Evangelischen "
                                "Br&uuml;derunit&auml;t Herrnhut verwendet. Unter <a href=\"" +
                                std::string(StandardAdressen.HerausgeberSeite) +
                                "\" target=\"_blank\" title=\"Zur Herrnhuter Losungs-Seite\">" +
                                std::string(StandardAdressen.HerausgeberHost) +
                                "</a> erhalten Sie weitere Informationen zu den Losungen. ";
    // The permission notice is one line with the publisher link; the line after it closes the
    // cell.
    const std::size_t h = Index(z, hinweis);
    ASSERT_LT(h, z.size());
    EXPECT_EQ(z[h + 1], "</font></td>");
    // Five lines above the notice stands the top arrow, in its unquoted src form.
    EXPECT_NE(z[h - 5].find("<img src=xgoup001.gif width"), std::string::npos);
    // Maker paragraphs: one line each, "<br><br>" between, links into a new window.
    const std::size_t b = Index(z, "<br><br>");
    ASSERT_LT(b, z.size());
    EXPECT_NE(z[b - 1].find(">Programm</a>"), std::string::npos);
    EXPECT_NE(z[b - 1].find("<b>Tagesfunke</b>"), std::string::npos);
    EXPECT_EQ(Anzahl(z[b + 1], "<b>"), 3u);
    // Three new-window links appear in the whole page: the publisher link and two in the maker
    // paragraphs.
    EXPECT_EQ(Anzahl(s, "target=\"_blank\""), 3u);
    EXPECT_EQ(z[b + 2], "</font></td>");
}

// The page depends only on its inputs, so two builds with the same inputs give the same bytes.
TEST(Kalender, GleicheEingabenGleicheBytes) {
    Einstellung e = StandardEinstellung();
    e.SbGrund = 12;
    EXPECT_EQ(Kalender(e, 366, "/x/"), Kalender(e, 366, "/x/"));
}

TEST(Kalender, SchreibtUeberEineLaengereAlteDatei) {
    test::TempOrdner tmp;
    const fs::path datei = tmp.Pfad() / "kalender.html";
    // The old 50000-byte file must be replaced completely, leaving the fresh page and no tail of
    // the old one.
    ASSERT_TRUE(test::DateiAnlegen(datei, std::string(50000, 'x')));
    const Einstellung e = StandardEinstellung();
    const Seitenfragmente f = SeitenfragmenteErmitteln(e, "/losung/", "2004");
    ASSERT_TRUE(hKalenderZumJahrErstellen(f, "2004", 366, datei, "/losung/"));
    EXPECT_EQ(test::DateiInhalt(datei), KalenderSeiteErstellen(f, "2004", 366, "/losung/"));
    // A missing parent folder makes the write fail; the folder is not created.
    EXPECT_FALSE(hKalenderZumJahrErstellen(f, "2004", 366, tmp.Pfad() / "fehlt" / "kalender.html",
                                           "/losung/"));
}

// The link base stands before every day link and in the today link; a leap year adds exactly
// the link of 29 February.
TEST(Kalender, LinkbasisUndSchalttagAendernNurIhreVerweise) {
    const Einstellung e = StandardEinstellung();
    const std::string ohne = Kalender(e);
    const std::string mit = Kalender(e, 365, "/losung/");
    const std::string heuteOhne = "../heute.html";
    const std::string heuteMit = "/losung/heute.html";
    // The link base adds "/losung/2005/", 13 bytes, to each of the 365 day links, 4745 bytes. The
    // today link grows from 13 to 18 bytes, 5 more, so the total is 4750.
    EXPECT_EQ(mit.size(), ohne.size() + 365 * std::string("/losung/2005/").size() +
                              heuteMit.size() - heuteOhne.size());
    EXPECT_EQ(Anzahl(mit, "<a href=\"/losung/2005/"), 365u);
    const std::string schaltjahr = Kalender(e, 366);
    // A leap year adds only the 29 February line with its CR LF; every other line keeps its
    // length.
    EXPECT_EQ(schaltjahr.size() - ohne.size(),
              std::string("<a href=\"0229.html\" target=\"_self\" title=\"Zum "
                          "Losungstext\">[29]</a>\r\n")
                  .size());
    EXPECT_TRUE(HatZeile(schaltjahr, "<a href=\"0229.html\" target=\"_self\" title=\"Zum "
                                     "Losungstext\">[29]</a>"));
}

} // namespace
} // namespace tf
