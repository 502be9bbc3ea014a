/*
 * Tests the heute.html redirect page. HeuteSeiteErstellen takes a link base and returns a fixed
 * page whose script reads the browser's date, builds the current day's file name and replaces the
 * location with it. The link base goes before the "20" + year part, and an empty base leaves the
 * path relative to the page. FramesetSkriptErstellen returns an optional script that sends a page
 * shown outside a frameset to the configured frameset file.
 */
#include "core/generator/heute.h"

#include <gtest/gtest.h>

#include "tests/support/hilfen.h"

namespace tf {
namespace {

TEST(HeuteSeite, OhnePfadangabe) {
    const std::string s = HeuteSeiteErstellen("");
    EXPECT_TRUE(test::SaubereSeite(s));
    const auto z = test::Zeilen(s);
    // Zeilen keeps the text after the final CR LF, so 32 lines give 33 elements: z[31] is the
    // blank line after </html> and z[32] is the empty remainder.
    ASSERT_EQ(z.size(), 33u); // 32 lines, each ended by CR LF
    EXPECT_EQ(z[0], "<html>");
    EXPECT_EQ(z[13], "var datei = \"\", d = new Date(), dm = d.getMonth() + 1, dj = d.getYear(), "
                     "dt = d.getDate();");
    EXPECT_EQ(z[15], "if(dt<10) {dt=\"0\"+String(dt)}; ");
    EXPECT_EQ(z[18], "datei=\"20\"+datei+\"/\"+dm+dt+\".html\";");
    EXPECT_EQ(z[30], "</html>");
    EXPECT_EQ(z[31], "");
    EXPECT_EQ(z[32], "");
    // Unlike the calendar page, this page has no tab indentation at all.
    EXPECT_EQ(s.find('\t'), std::string::npos);
}

// The script keeps the last two characters of the year string and prefixes 20, so a year of 105 or
// 2005 both lead to 2005. Month and day are padded to two digits, so 5 March goes to
// /losung/2005/0305.html.
TEST(HeuteSeite, GanzeSeite) {
    EXPECT_EQ(
        HeuteSeiteErstellen("/losung/"),
        "<html>\r\n\r\n<head>\r\n"
        "<meta name=\"robots\" content=\"index\">\r\n"
        "<meta name=\"keywords\" content=\"Losung, Tageslosung, Herrnhuter-Losung, Herrnhut, "
        "Bibel\">\r\n"
        "<meta http-equiv=\"content-type\" content=\"text/html;charset=iso-8859-1\">\r\n"
        "<meta name=\"description\" content=\"Automatische Weiterleitung zur aktuellen Tageslosung "
        "der Herrnhuter Br&uuml;dergemeine\">\r\n"
        "<meta name=\"author\" content=\"Quendrikolm\">\r\n"
        "<title>Herrnhuter Losung</title>\r\n\r\n"
        "<script language=\"JavaScript\">\r\n<!--\r\n{\r\n"
        "var datei = \"\", d = new Date(), dm = d.getMonth() + 1, dj = d.getYear(), dt = "
        "d.getDate();\r\n"
        "if(dm<10) {dm=\"0\"+String(dm)};\r\n"
        "if(dt<10) {dt=\"0\"+String(dt)}; \r\n"
        "datei=String(dj);\r\n"
        "datei=datei.substr(datei.length-2,2);\r\n"
        "datei=\"/losung/20\"+datei+\"/\"+dm+dt+\".html\";\r\n"
        "window.document.location.replace(datei);\r\n}\r\n\r\n//-->\r\n</script>\r\n</head>\r\n\r\n"
        "<body bgcolor=\"#ffffff\">\r\n<p></p>\r\n</body>\r\n\r\n</html>\r\n\r\n");
}

TEST(HeuteSeite, MitPfadangabe) {
    const auto z = test::Zeilen(HeuteSeiteErstellen("/losung/"));
    EXPECT_EQ(z[18], "datei=\"/losung/20\"+datei+\"/\"+dm+dt+\".html\";");
}

TEST(FramesetSkript, Faelle) {
    Einstellung e = StandardEinstellung();
    e.FramesetNachladen = 0;
    // The result is empty when the option is off or the frameset name is only blanks; otherwise
    // the name is trimmed and placed in the script.
    EXPECT_FALSE(FramesetSkriptErstellen(e));
    e.FramesetNachladen = 1;
    e.Frameset = "   ";
    EXPECT_FALSE(FramesetSkriptErstellen(e));
    e.Frameset = " ../../index.html ";
    EXPECT_EQ(FramesetSkriptErstellen(e).value_or(""),
              "//<--!\r\nif (top.location == self.location) top.location.href = "
              "\"../../index.html\";\r\n//-->\r\n");
    // Written unchanged, nothing escaped.
    e.Frameset = "a&b<c>.html";
    // The frameset name is written exactly as typed, so markup characters reach the script
    // unescaped.
    EXPECT_NE(FramesetSkriptErstellen(e).value_or("").find("\"a&b<c>.html\";"), std::string::npos);
}

} // namespace
} // namespace tf
