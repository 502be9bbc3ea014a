#include "core/generator/heute.h"

#include <gtest/gtest.h>

#include "hilfen.h"

namespace tf {
namespace {

TEST(HeuteSeite, OhnePfadangabe) {
    const std::string s = HeuteSeiteErstellen("");
    EXPECT_TRUE(test::SaubereSeite(s));
    const auto z = test::Zeilen(s);
    ASSERT_EQ(z.size(), 33u); // 32 lines, each ended by CR LF
    EXPECT_EQ(z[0], "<html>");
    EXPECT_EQ(z[13], "var datei = \"\", d = new Date(), dm = d.getMonth() + 1, dj = d.getYear(), dt = d.getDate();");
    EXPECT_EQ(z[15], "if(dt<10) {dt=\"0\"+String(dt)}; ");
    EXPECT_EQ(z[18], "datei=\"20\"+datei+\"/\"+dm+dt+\".html\";");
    EXPECT_EQ(z[30], "</html>");
    EXPECT_EQ(z[31], "");
    EXPECT_EQ(z[32], "");
    EXPECT_EQ(s.find('\t'), std::string::npos);
}

TEST(HeuteSeite, MitPfadangabe) {
    const auto z = test::Zeilen(HeuteSeiteErstellen("/losung/"));
    EXPECT_EQ(z[18], "datei=\"/losung/20\"+datei+\"/\"+dm+dt+\".html\";");
}

TEST(FramesetSkript, Faelle) {
    Einstellung e = StandardEinstellung();
    e.FramesetNachladen = 0;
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
    EXPECT_NE(FramesetSkriptErstellen(e).value_or("").find("\"a&b<c>.html\";"), std::string::npos);
}

} // namespace
} // namespace tf
