/*
 * Checks the HTML of a day page and of its print page. Each page is built in two steps:
 * SeitenfragmenteErmitteln turns the settings, a path prefix and the year into fragments, and
 * TagesseiteErstellen or DruckseiteErstellen joins those fragments with the day data from
 * TagesangabenErmitteln and a Tagestext. Tests compare whole blocks of CR LF lines and check which
 * lines a single setting adds or removes. They also check that data text is HTML-encoded while
 * script strings get escapes instead, and that building into a reused buffer gives the same page
 * as a fresh build.
 */
#include "core/generator/tagesseite.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/hilfen.h"

namespace tf {
namespace {

using test::Block;
using test::Index;
using test::kArial;
using test::Zeilen;

// Shared day text. Later tests overwrite the second field as Losung and the last two as Lehrtext
// and LehrtextStelle. The leading space of the Losung shows up right after the opening bold tag,
// and the umlauts exercise the entity encoding.
const Tagestext kText{"Der Herr spricht:", " Ich bin bei dir.", "Jesaja 41,10", "",
                      "Größe und Gnade",   "Römer 8,28"};

// Builds one 2005 day page for day id, defaulting to 365 days, no path prefix and kText. A
// non-empty pfadangabe turns the links into prefix + year + "/" + file, as in
// "/losung/2005/0101.html".
std::string Seite(const Einstellung& e, int id, int tage = 365, std::string_view pfadangabe = "",
                  const Tagestext& t = kText) {
    const Seitenfragmente f = SeitenfragmenteErmitteln(e, pfadangabe, "2005");
    return TagesseiteErstellen(f, TagesangabenErmitteln("2005", tage, id), t);
}

TEST(Tagesseite, KopfOhneDruckformat) {
    // Default settings have no print format, so the head ends right after the title with no
    // script.
    const std::string s = Seite(StandardEinstellung(), 2);
    EXPECT_TRUE(test::SaubereSeite(s));
    // The expected text shows that Block puts CR LF after each line. The description and the title
    // both carry the short date.
    EXPECT_EQ(
        Block(Zeilen(s), 0, 13),
        "<html>\r\n\r\n<head>\r\n"
        "\t<meta http-equiv=\"content-type\" content=\"text/html;charset=iso-8859-1\">\r\n"
        "\t<meta name=\"author\" content=\"Quendrikolm\">\r\n"
        "\t<meta name=\"keywords\" content=\"Losung, Tageslosung, Herrnhut, Bibel, Bibeltext\">\r\n"
        "\t<meta name=\"description\" content=\"Losung und Lehrtext vom 02.01.2005 der "
        "Br&uuml;dergemeine Herrnhut\">\r\n"
        "\t<title>Losung vom 02.01.2005</title>\r\n"
        "\r\n"
        "</head>\r\n"
        "\r\n"
        "<body bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#0000FF\" alink=\"#0000FF\" "
        "vlink=\"#0000FF\">\r\n"
        "<table border=\"0\" cellpadding=\"2\" cellspacing=\"2\" width=\"100%\">\r\n");
    // The page ends with "</html>" and one CR LF.
    EXPECT_EQ(s.substr(s.size() - 9), "</html>\r\n");
}

// With Druckformat on, a script opens the print page d + day file name under prefix and year, for
// example "/losung/2005/d0102.html".
TEST(Tagesseite, DruckformatSkriptUndSymbol) {
    Einstellung e = StandardEinstellung();
    e.Druckformat = 1;
    const auto z = Zeilen(Seite(e, 2, 365, "/losung/"));
    // Index returns z.size() when the line is missing, so the ASSERT_LT stops the test before z is
    // indexed out of range.
    const std::size_t i = Index(z, "\t<script language=\"JavaScript\">");
    ASSERT_LT(i, z.size());
    EXPECT_EQ(
        Block(z, i, 8),
        "\t<script language=\"JavaScript\">\r\n\t<!--\r\n\t\tfunction druckformat()\r\n\t\t{\r\n"
        "\t\twindow.open(\"/losung/2005/d0102.html\", \"_self\");\r\n\t\t}\r\n\t//-->\r\n"
        "\t</script>\r\n");
    // The print script is the last part of the head.
    EXPECT_EQ(z[i + 8], "</head>");
    // The first two-tab cell is the print icon cell in the first title row, right-aligned, calling
    // the script function.
    const std::size_t k = Index(z, "\t\t<td>");
    ASSERT_LT(k, z.size());
    EXPECT_EQ(
        Block(z, k, 4),
        "\t\t<td>\r\n\t\t<div align=\"right\">\r\n"
        "\t\t<a  href=\"javascript:druckformat()\" title=\"Texte im Druckformat anzeigen\"><img "
        "src=\"xdruckformat.gif\" width=\"18\" height=\"12\" "
        "border=\"0\"></a></div>\r\n\t\t</td>\r\n");
}

TEST(Tagesseite, LinkbasisImSkriptUndImAttribut) {
    Einstellung e = StandardEinstellung();
    e.Druckformat = 1;
    // A prefix with a non-ASCII letter has to be written in two ways on the same page.
    const auto z = Zeilen(Seite(e, 2, 365, "/λ/"));
    // A string literal in a script takes no character references.
    EXPECT_TRUE(test::HatZeile(Block(z, 0, z.size()),
                               "\t\twindow.open(\"/\\u03BB/2005/d0102.html\", \"_self\");"));
    EXPECT_EQ(Index(z, "\t\twindow.open(\"/&#955;/2005/d0102.html\", \"_self\");"), z.size());
    // In an href attribute the same letter becomes a decimal character reference.
    EXPECT_NE(Block(z, 0, z.size()).find("<a href=\"/&#955;/2005/kalender.html\""),
              std::string::npos);
}

// Whole blocks with their indentation: head end with style and frameset script, title row 1
// without print icon, title row 2 of the last day, a Bible-link row and the blank rows.
TEST(Tagesseite, BloeckeMitEinzug) {
    Einstellung e = StandardEinstellung();
    e.Druckformat = 0;
    e.FramesetNachladen = 1;
    // In the expected output, SbGrund 9 gives a style block with scrollbar-base-color #FFFFFF, and
    // FramesetNachladen puts an external script right after the body tag.
    e.SbGrund = 9;
    e.BibLink = 1;
    e.BibAusricht = 2;
    e.LeerVorLosung = 0;
    e.LeerNachLehrtext = 1;
    // Titel1Farbe 1 and Titel2Farbe 9 yield the background colours #000000 and #FFFFFF of the two
    // title rows below.
    e.Titel1Farbe = 1;
    e.Titel2Farbe = 9;
    // Day 365 of 365 has no next day, so the second title row holds only the back link to
    // 1230.html and an empty cell.
    const std::string s = Seite(e, 365, 365);
    EXPECT_TRUE(test::SaubereSeite(s));
    const auto z = Zeilen(s);
    const std::string font = "<font face=\"" + std::string(kArial) + "\" size=\"-1\"";

    // Everything is located relative to the title line, because the head length changes with the
    // settings.
    const std::size_t kopf = Index(z, "\t<title>Losung vom 31.12.2005</title>");
    ASSERT_LT(kopf, z.size());
    EXPECT_EQ(Block(z, kopf + 1, 12),
              "\r\n\r\n<style type=\"text/css\"><!--\r\nbody{scrollbar-base-color:\"#FFFFFF\";}\r\n"
              "--></style>\r\n\r\n</head>\r\n\r\n"
              "<body bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#0000FF\" alink=\"#0000FF\" "
              "vlink=\"#0000FF\">\r\n"
              "\t<script src=\"framesetnachladen.js\" language=\"JavaScript\"></script>\r\n\r\n"
              "<table border=\"0\" cellpadding=\"2\" cellspacing=\"2\" width=\"100%\">\r\n");

    // kopf + 1 through kopf + 12 end with the table opening line, so the first title row starts at
    // kopf + 13. With Druckformat 0 its right cell is "&nbsp;" with one tab, while the second
    // row's empty cell has two.
    const std::size_t k1 = kopf + 13;
    EXPECT_EQ(Block(z, k1, 11),
              "<tr>\r\n\t<td bgcolor=\"#000000\">\r\n"
              "\t\t<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
              "width=\"100%\">\r\n\t\t<tr>\r\n"
              "\t\t<td><a href=\"kalender.html\" target=\"_self\" title=\"Zum Kalender 2005\"><img "
              "src=\"xgoup001.gif\" width=\"14\" height=\"10\" border=\"0\"></a>" +
                  font +
                  " color=\"#000000\">&nbsp;Zum Kalender</font></td>\r\n"
                  "\t<td>&nbsp;</td>\r\n\t\t</tr>\r\n\t\t</table>\r\n\t</td>\r\n</tr>\r\n\r\n");
    // Unlike the calendar cell, the back-link cell puts "&nbsp;" between the link and the font
    // tag.
    EXPECT_EQ(Block(z, k1 + 11, 11),
              "<tr>\r\n\t<td bgcolor=\"#FFFFFF\">\r\n"
              "\t\t<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
              "width=\"100%\">\r\n\t\t<tr>\r\n"
              "\t\t<td><a href=\"1230.html\" target=\"_self\" title=\"Zur Losung vom Vortag\"><img "
              "src=\"xgprev001.gif\" width=\"10\" height=\"10\" border=\"0\"></a>&nbsp;" +
                  font +
                  " color=\"#000000\">&nbsp;Tag zur&uuml;ck</font></td>\r\n"
                  "\t\t<td>&nbsp;</td>\r\n\t\t</tr>\r\n\t\t</table>\r\n\t</td>\r\n</tr>\r\n\r\n");

    // Date title directly followed by the Losung (no blank row before it), its Bible-link
    // row, the blank row before the Lehrtext.
    const std::size_t d1 = k1 + 22;
    // Each title row takes 11 lines, so the date title row starts at k1 + 22 and its cell is on
    // the next line.
    EXPECT_EQ(z[d1 + 1],
              "\t<td><font face=\"" + std::string(kArial) +
                  "\" color=\"#000000\" size=\"-1\">Losung und Lehrtext f&uuml;r Samstag, 31. "
                  "Dezember 2005</font></td>");
    // The date row is four lines, so the Losung row follows at d1 + 4. The Bible link is built
    // from "Jesaja 41,10" as book file plus chapter with the verse as anchor, and BibAusricht 2
    // right-aligns it. The trailing blank row comes from the default LeerVorLehrtext.
    EXPECT_EQ(
        Block(z, d1 + 4, 15),
        "<tr>\r\n\t<td><p>" + font +
            " color=\"#000000\">\r\n"
            "\tDer Herr spricht:<b> Ich bin bei dir.</b><br>Jesaja "
            "41,10</font></p></td>\r\n</tr>\r\n\r\n"
            "<tr>\r\n<td bgcolor=\"#FFFFFF\"><div align=\"right\">\r\n"
            "<p><font face=\"" +
            std::string(kArial) +
            "\" size=\"-2\">Bibeltextanzeige:&nbsp;&nbsp;\r\n"
            "<a href=\"../../bibel/ue/jesa41.html#10\" target=\"_self\" title=\"Zum Bibeltext in "
            "dieser &Uuml;bersetzung\">Unrev. Elberfelder</a>&nbsp;\r\n"
            "</div></font></td>\r\n</tr>\r\n\r\n"
            "<tr><td>&nbsp;</td></tr>\r\n\r\n<tr>\r\n");
    // Blank row after the Lehrtext's Bible-link row, then the bottom row.
    const std::size_t u1 = Index(z, "\t<td><font face=\"" + std::string(kArial) +
                                        "\" size=\"-2\">Herrnhuter Losungen<br>") -
                           1;
    // u1 is the "<tr>" line just before the footer cell. The five lines before it close the
    // Lehrtext's Bible row and add the blank row from LeerNachLehrtext = 1.
    EXPECT_EQ(Block(z, u1 - 5, 5),
              "</div></font></td>\r\n</tr>\r\n\r\n<tr><td>&nbsp;</td></tr>\r\n\r\n");
}

TEST(Tagesseite, ZeileTagZurueckAmErstenTag) {
    // Day 1 has no previous day, so the back half of the second title row stays empty.
    const auto z = Zeilen(Seite(StandardEinstellung(), 1));
    const std::size_t i = Index(z, "\t<td bgcolor=\"#F5F5DC\">");
    ASSERT_LT(i, z.size());
    // Counted from the row's cell: table, tr, then the empty left cell, and the right cell holding
    // the next-day link.
    EXPECT_EQ(z[i + 3], "\t\t<td>&nbsp;</td>");
    EXPECT_EQ(z[i + 4], "\t\t<td>");
    EXPECT_EQ(z[i + 6],
              std::string("\t\t<font size=\"-1\" face=\"") + std::string(kArial) +
                  "\" color=\"#000000\">Tag vor&nbsp;&nbsp;</font><a href=\"0102.html\" "
                  "target=\"_self\" title=\"Zur Losung vom n&auml;chsten Tag\"><img "
                  "src=\"xgnext001.gif\" width=\"10\" height=\"10\" border=\"0\"></a></div>");
}

TEST(Tagesseite, VersblockKodiertDatentexte) {
    Tagestext t = kText;
    // The page declares iso-8859-1. Data text gets &, < and > escaped, umlauts and ß as named
    // entities, and characters outside Latin-1 as decimal references.
    t.Losung = " Fürchte dich nicht & <zage> nicht";
    t.LehrtextStelle = "Römer 8,28 (ἀγάπη)";
    const auto z = Zeilen(Seite(StandardEinstellung(), 2, 365, "", t));
    // The first blank row sits just before the Losung row, so the seven-line block starts there.
    const std::size_t i = Index(z, "<tr><td>&nbsp;</td></tr>");
    ASSERT_LT(i, z.size());
    EXPECT_EQ(
        Block(z, i, 7),
        "<tr><td>&nbsp;</td></tr>\r\n\r\n<tr>\r\n"
        "\t<td><p><font face=\"" +
            std::string(kArial) +
            "\" size=\"-1\" color=\"#000000\">\r\n"
            "\tDer Herr spricht:<b> F&uuml;rchte dich nicht &amp; &lt;zage&gt; nicht</b><br>Jesaja "
            "41,10</font></p></td>\r\n</tr>\r\n\r\n");
    EXPECT_TRUE(test::HatZeile(Block(z, 0, z.size()),
                               "\t<b>Gr&ouml;&szlig;e und Gnade</b><br>R&ouml;mer 8,28 "
                               "(&#7936;&#947;&#940;&#960;&#951;)</font></p></td>"));
}

TEST(Tagesseite, FusszeileOhneTitelzeilen) {
    Einstellung e = StandardEinstellung();
    // With both title rows off, the footer carries the calendar and day links itself, joined by
    // middle-dot separators and made absolute with the prefix.
    e.ZeileKalender = 0;
    e.ZeileTagZurueck = 0;
    e.StartseiteLink = 1;
    // The start page value is trimmed of surrounding spaces and used without the prefix;
    // StartseiteFenster 3 gives target "_blank" in the footer.
    e.Startseite = "  ../../start.html ";
    e.StartseiteFenster = 3;
    const auto z = Zeilen(Seite(e, 2, 365, "/losung/"));
    const std::size_t i = Index(z, std::string("\t<td><font face=\"") + std::string(kArial) +
                                       "\" size=\"-2\">Herrnhuter Losungen<br>");
    ASSERT_LT(i, z.size());
    EXPECT_EQ(
        Block(z, i + 1, 9),
        "\tzu den <a href=\"/losung/2005/kalender.html#info\" target=\"_self\" title=\"Zu den "
        "Informationen\">Informationen</a>\r\n"
        "\t &nbsp;&middot;&nbsp; zum <a href=\"/losung/2005/kalender.html\" target=\"_self\" "
        "title=\"Zum Kalender\">Kalender</a>\r\n"
        "\t &nbsp;&middot;&nbsp; Tag <a href=\"/losung/2005/0101.html\" target=\"_self\" "
        "title=\"Zur Losung vom Vortag\">zur&uuml;ck</a>\r\n"
        "\t &nbsp;&middot;&nbsp; Tag <a href=\"/losung/2005/0103.html\" target=\"_self\" "
        "title=\"Zur Losung vom n&auml;chsten Tag\">vor</a>\r\n"
        "\t &nbsp;&middot;&nbsp; zur <a href=\"../../start.html\" target=\"_blank\" "
        "title=\"Zur Startseite\">Startseite</a>\r\n"
        "\t</font></td>\r\n</tr>\r\n</table>\r\n</body>\r\n");
}

// Which lines a style switch adds or removes.
struct Schalterfall {
    // Printed by PrintTo so that gtest output names the case instead of dumping its bytes.
    const char* name;
    // Applied to the default settings before the page is built; an empty lambda keeps the
    // defaults.
    std::function<void(Einstellung&)> stil;
    int id;
    int tage;
    // Points to string literals in the case list, which outlive the test run.
    std::string_view pfadangabe;
    std::vector<std::string> mit;  // lines (without indentation) that must be there
    std::vector<std::string> ohne; // substrings that must not occur
};

void PrintTo(const Schalterfall& f, std::ostream* os) {
    *os << f.name;
}

class TagesseiteSchalter : public ::testing::TestWithParam<Schalterfall> {};

// When a line is empty or all tabs, find_first_not_of gives npos. The min clamps it to the size,
// so substr returns an empty string instead of throwing.
std::string OhneEinzug(const std::string& zeile) {
    return zeile.substr(std::min(zeile.find_first_not_of('\t'), zeile.size()));
}

// Expected lines must equal whole page lines after the leading tabs are removed, while forbidden
// strings are searched in the raw page, tabs included.
TEST_P(TagesseiteSchalter, Zeilen) {
    const Schalterfall& fall = GetParam();
    Einstellung e = StandardEinstellung();
    fall.stil(e);
    const std::string s = Seite(e, fall.id, fall.tage, fall.pfadangabe);
    EXPECT_TRUE(test::SaubereSeite(s));
    std::vector<std::string> z;
    for (const std::string& zeile : Zeilen(s))
        z.push_back(OhneEinzug(zeile));
    for (const std::string& m : fall.mit)
        EXPECT_NE(std::find(z.begin(), z.end(), m), z.end()) << "missing: " << m;
    for (const std::string& o : fall.ohne)
        EXPECT_EQ(s.find(o), std::string::npos) << "found: " << o;
}

// The calendar cell of the first title row under default settings. There is no "&nbsp;" between
// the link and the font tag.
const std::string kKalenderZeile =
    "<td><a href=\"kalender.html\" target=\"_self\" title=\"Zum Kalender 2005\"><img "
    "src=\"xgoup001.gif\" width=\"14\" height=\"10\" border=\"0\"></a><font face=\"" +
    std::string(kArial) + "\" size=\"-1\" color=\"#000000\">&nbsp;Zum Kalender</font></td>";

// Each case starts from StandardEinstellung. The Standard case pins the defaults: no print script,
// style block, frameset script or start page link, no footer separators, and no centred text. The
// day 366 case shows that the last leap day has no forward link in the footer either.
INSTANTIATE_TEST_SUITE_P(
    Faelle, TagesseiteSchalter,
    ::testing::Values(
        Schalterfall{"Standard",
                     [](Einstellung&) {},
                     2,
                     365,
                     "",
                     {kKalenderZeile, "<td>&nbsp;</td>", "<tr><td>&nbsp;</td></tr>",
                      "<a href=\"../../bibel/ue/jesa41.html#10\" target=\"_self\" title=\"Zum "
                      "Bibeltext in dieser &Uuml;bersetzung\">Unrev. Elberfelder</a>&nbsp;"},
                     {"druckformat", "<style", "framesetnachladen", "Startseite",
                      " &nbsp;&middot;&nbsp; ", "<div align=\"center\""}},
        Schalterfall{"OhneBibellinks",
                     [](Einstellung& e) { e.BibLink = 0; },
                     2,
                     365,
                     "",
                     {},
                     {"Bibeltextanzeige", "bibel/"}},
        Schalterfall{
            "ErsterTagOhneZurueckLink",
            [](Einstellung& e) { e.ZeileTagZurueck = 0; },
            1,
            365,
            "",
            {" &nbsp;&middot;&nbsp; Tag <a href=\"0102.html\" target=\"_self\" title=\"Zur "
             "Losung vom n&auml;chsten Tag\">vor</a>"},
            {"zur&uuml;ck", "1231.html"}},
        Schalterfall{
            "LetzterTag365",
            [](Einstellung&) {},
            365,
            365,
            "",
            {"<td><a href=\"1230.html\" target=\"_self\" title=\"Zur Losung vom Vortag\"><img "
             "src=\"xgprev001.gif\" width=\"10\" height=\"10\" border=\"0\"></a>&nbsp;<font "
             "face=\"" +
             std::string(kArial) +
             "\" size=\"-1\" color=\"#000000\">&nbsp;Tag zur&uuml;ck</font></td>"},
            {"Tag vor", "0101.html"}},
        Schalterfall{"LetzterTag366ImFussOhneVor",
                     [](Einstellung& e) { e.ZeileTagZurueck = 0; },
                     366,
                     366,
                     "",
                     {"</table>"},
                     {">vor</a>", "0101.html"}},
        Schalterfall{
            "Tag365Von366HatVor", [](Einstellung&) {}, 365, 366, "", {"<div align=\"right\">"}, {}},
        Schalterfall{"OhneTitelzeilen",
                     [](Einstellung& e) {
                         // With both title rows and the Bible links off, neither title-row
                         // background colour appears, and neither does the calendar title.
                         e.ZeileKalender = 0;
                         e.ZeileTagZurueck = 0;
                         e.BibLink = 0;
                     },
                     2,
                     365,
                     "",
                     {},
                     {"bgcolor=\"#EEE8AA\"", "bgcolor=\"#F5F5DC\"", "Zum Kalender 2005"}},
        Schalterfall{"DruckformatAus",
                     [](Einstellung& e) { e.Druckformat = 0; },
                     2,
                     365,
                     "",
                     {"<td>&nbsp;</td>"},
                     {"<script language", "xdruckformat.gif"}},
        Schalterfall{"Leerzeilen",
                     [](Einstellung& e) {
                         // With all three blank-row switches at 0, not a single blank row remains
                         // on the page.
                         e.LeerVorLosung = 0;
                         e.LeerVorLehrtext = 0;
                         e.LeerNachLehrtext = 0;
                     },
                     2,
                     365,
                     "",
                     {},
                     {"<tr><td>&nbsp;</td></tr>"}},
        Schalterfall{
            "TextZentriert",
            [](Einstellung& e) { e.TextAusricht = 1; },
            2,
            365,
            "",
            {"<td><div align=\"center\"><font face=\"" + std::string(kArial) +
                 "\" color=\"#000000\" size=\"-1\">Losung und Lehrtext f&uuml;r Sonntag, 2. "
                 "Januar 2005</font></div></td>",
             "<td><div align=\"center\"><p><font face=\"" + std::string(kArial) +
                 "\" size=\"-1\" color=\"#000000\">",
             "<b>Gr&ouml;&szlig;e und Gnade</b><br>R&ouml;mer 8,28</font></p></div></td>"},
            {}},
        Schalterfall{"LinksRechtsbuendig",
                     [](Einstellung& e) { e.LinkAusricht = 2; },
                     2,
                     365,
                     "",
                     {"<td><div align=\"right\"><font face=\"" + std::string(kArial) +
                          "\" size=\"-2\">Herrnhuter Losungen<br>",
                      "</font></div></td>"},
                     {}},
        Schalterfall{
            "SchriftGross",
            [](Einstellung& e) {
                // SchriftGross moves the sizes up one step: the footer goes from -2 to -1 and the
                // verse font loses its size attribute. Schriftfamilie 3 replaces the face list.
                e.SchriftGross = 1;
                e.Schriftfamilie = 3;
            },
            2,
            365,
            "",
            {"<td><font face=\"Verdana,Arial,Helvetica,sans-serif\" size=\"-1\">Herrnhuter "
             "Losungen<br>",
             "<td><p><font face=\"Verdana,Arial,Helvetica,sans-serif\" color=\"#000000\">"},
            {"size=\"-2\""}},
        Schalterfall{"Rollbalken",
                     [](Einstellung& e) {
                         // Both scrollbar colours end up in one body rule inside a single style
                         // block.
                         e.SbGrund = 9;
                         e.SbPfeil = 1;
                     },
                     2,
                     365,
                     "",
                     {"<style type=\"text/css\"><!--",
                      "body{scrollbar-base-color:\"#FFFFFF\";scrollbar-arrow-color:\"#000000\";}",
                      "--></style>"},
                     {}},
        Schalterfall{
            "WeissePfeile", [](Einstellung& e) { e.Pfeilfarbe = 9; }, 2, 365, "", {}, {"001.gif"}},
        Schalterfall{"FramesetNachladen",
                     [](Einstellung& e) { e.FramesetNachladen = 1; },
                     2,
                     365,
                     "",
                     {"<script src=\"framesetnachladen.js\" language=\"JavaScript\"></script>"},
                     {}},
        Schalterfall{
            "Pfadangabe",
            [](Einstellung&) {},
            2,
            365,
            "/losung/",
            {"<td><a href=\"/losung/2005/kalender.html\" target=\"_self\" title=\"Zum Kalender "
             "2005\"><img src=\"xgoup001.gif\" width=\"14\" height=\"10\" border=\"0\"></a><font "
             "face=\"" +
                 std::string(kArial) +
                 "\" size=\"-1\" color=\"#000000\">&nbsp;Zum Kalender</font></td>",
             "<td><a href=\"/losung/2005/0101.html\" target=\"_self\" title=\"Zur Losung vom "
             "Vortag\"><img src=\"xgprev001.gif\" width=\"10\" height=\"10\" "
             "border=\"0\"></a>&nbsp;<font face=\"" +
                 std::string(kArial) +
                 "\" size=\"-1\" color=\"#000000\">&nbsp;Tag zur&uuml;ck</font></td>"},
            {"href=\"kalender.html"}},
        Schalterfall{
            "Bibellinks",
            [](Einstellung& e) {
                // With two slash-separated translations, the Losung row links only the ue folder,
                // since "lb/jesa41" must be absent, and the Lehrtext row links lb. BibAusricht 1
                // centres the Bible rows.
                e.BibLink = 1;
                e.BibAusricht = 1;
                e.BibUebers = "UE/LB/";
            },
            2,
            365,
            "",
            {"<td bgcolor=\"#F5F5DC\"><div align=\"center\">",
             "<p><font face=\"" + std::string(kArial) +
                 "\" size=\"-2\">Bibeltextanzeige:&nbsp;&nbsp;",
             "<a href=\"../../bibel/ue/jesa41.html#10\" target=\"_self\" title=\"Zum Bibeltext "
             "in dieser &Uuml;bersetzung\">Unrev. Elberfelder</a>&nbsp;",
             "<a href=\"../../bibel/lb/roem8.html#28\" target=\"_self\" title=\"Zum Bibeltext "
             "in dieser &Uuml;bersetzung\">Hoffnung f&uuml;r alle</a>&nbsp;",
             "</div></font></td>"},
            {"lb/jesa41"}},
        Schalterfall{"BibellinksOhneUebersetzung",
                     [](Einstellung& e) {
                         // An empty translation list still writes the label line but no link into
                         // the Bible folder.
                         e.BibLink = 1;
                         e.BibUebers = "";
                     },
                     2,
                     365,
                     "",
                     {"<p><font face=\"" + std::string(kArial) +
                      "\" size=\"-2\">Bibeltextanzeige:&nbsp;&nbsp;"},
                     {"bibel/"}}),
    tf::test::NachName());

TEST(Tagesseite, BibelzeileOhneLinksGenauSechsZeilen) {
    Einstellung e = StandardEinstellung();
    e.BibLink = 1;
    e.BibUebers = "LB/";
    // With BibUebers set to "LB/" alone, the Losung's Bible row gets no link.
    const auto z = Zeilen(Seite(e, 2));
    // Under the Losung: label line directly followed by the closing line.
    const std::size_t i = Index(z, "<p><font face=\"" + std::string(kArial) +
                                       "\" size=\"-2\">Bibeltextanzeige:&nbsp;&nbsp;");
    // This assert also fails when Index returns z.size(), because i + 1 is then not below the
    // size.
    ASSERT_LT(i + 1, z.size());
    EXPECT_EQ(z[i + 1], "</font></td>");
}

TEST(Druckseite, Zeilen) {
    Einstellung e = StandardEinstellung();
    e.Druckformat = 1;
    // The print page is compared in full: it has no navigation, footer or links, so neither the
    // prefix nor the alignment shows up in it.
    e.TextAusricht = 2; // plays no part
    Tagestext t = kText;
    // The Lehrtext goes through the same encoding as on the day page and becomes "a&lt;b".
    t.Lehrtext = "a<b";
    const Seitenfragmente f = SeitenfragmenteErmitteln(e, "/losung/", "2005");
    const std::string s = DruckseiteErstellen(f, TagesangabenErmitteln("2005", 365, 2), t);
    EXPECT_TRUE(test::SaubereSeite(s));
    EXPECT_EQ(s, "<html>\r\n\r\n<head>\r\n"
                 "\t<meta http-equiv=\"content-type\" content=\"text/html;charset=iso-8859-1\">\r\n"
                 "\t<title>Losung vom 02.01.2005 - Druckformat</title>\r\n"
                 "</head>\r\n\r\n<body bgcolor=\"#ffffff\">\r\n"
                 "\t<font face=\"" +
                     std::string(kArial) +
                     "\" size=\"-1\" color=\"black\">\r\n"
                     "\t<p><br></p>\r\n"
                     "\t<p>Losung und Lehrtext f&uuml;r Sonntag, 2. Januar 2005</p>\r\n"
                     "\t<p><br></p>\r\n"
                     "\t<p>Der Herr spricht:<b> Ich bin bei dir.</b><br>Jesaja 41,10</p>\r\n"
                     "\t<p><b>a&lt;b</b><br>R&ouml;mer 8,28</p>\r\n"
                     "\t<p></p>\r\n\t</font>\r\n</body>\r\n\r\n</html>\r\n");
}

TEST(Druckseite, SchriftGrossUndRollbalken) {
    Einstellung e = StandardEinstellung();
    e.SchriftGross = 1;
    // SchriftGross drops the size attribute from the print page's font. Sb3DLinie1 adds a
    // scrollbar-3dlight-color rule in a style block after the title and a blank line.
    e.Sb3DLinie1 = 95;
    const Seitenfragmente f = SeitenfragmenteErmitteln(e, "", "2005");
    const auto z = Zeilen(DruckseiteErstellen(f, TagesangabenErmitteln("2005", 365, 2), kText));
    EXPECT_EQ(z[4], "\t<title>Losung vom 02.01.2005 - Druckformat</title>");
    EXPECT_EQ(z[5], "");
    EXPECT_EQ(z[6], "<style type=\"text/css\"><!--");
    EXPECT_EQ(z[7], "body{scrollbar-3dlight-color:\"#0000FF\";}");
    EXPECT_EQ(z[13], "\t<font face=\"" + std::string(kArial) + "\" color=\"black\">");
}

TEST(Tagesseite, PufferWirdWiederverwendet) {
    const Einstellung e = StandardEinstellung();
    const Seitenfragmente f = SeitenfragmenteErmitteln(e, "", "2005");
    std::string puffer;
    // The overload writes into a caller's string. Building day 2 after day 3 must replace the
    // earlier page rather than append to it.
    TagesseiteErstellen(puffer, f, TagesangabenErmitteln("2005", 365, 3), kText);
    TagesseiteErstellen(puffer, f, TagesangabenErmitteln("2005", 365, 2), kText);
    EXPECT_EQ(puffer, Seite(e, 2));
}

} // namespace
} // namespace tf
