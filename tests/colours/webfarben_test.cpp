/*
 * Checks the colour table that Webfarbtabelle(index) returns, row by row. It covers a few chosen
 * rows and the empty row returned for 0, -1 and 141. It also covers pairs of names that share one
 * colour, and every row against an expected list read from a text file. In each row the RGB field
 * must equal the hex colour with its bytes reversed (red in the lowest byte), as RgbAusHex
 * computes it. Each row's index must match its line in the list.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/colours/webfarben.h"

namespace {

using tf::Webfarbtabelle;

// One expected row. RGB holds red in the low byte, so Blue #0000FF gives 255 * 65536 = 16711680.
struct Fall {
    int Index;
    const char* Name;
    const char* Hex;
    std::int32_t RGB;
};

class WebfarbeFall : public ::testing::TestWithParam<Fall> {};

TEST_P(WebfarbeFall, LiefertNameHexUndRgb) {
    const Fall& f = GetParam();
    const tf::Webfarbe& w = Webfarbtabelle(f.Index);
    EXPECT_EQ(w.Name, f.Name);
    EXPECT_EQ(w.Hex, f.Hex);
    EXPECT_EQ(w.RGB, f.RGB);
}

INSTANTIATE_TEST_SUITE_P(
    Randfaelle, WebfarbeFall,
    ::testing::Values(Fall{1, "Black", "#000000", 0}, Fall{9, "White", "#FFFFFF", 16777215},
                      Fall{38, "Khaki", "#F0E68C", 240 + 256 * 230 + 65536 * 140},
                      Fall{40, "PaleGoldenrod", "#EEE8AA", 0xAA * 65536 + 0xE8 * 256 + 0xEE},
                      Fall{51, "Beige", "#F5F5DC", 0xDC * 65536 + 0xF5 * 256 + 0xF5},
                      Fall{95, "Blue", "#0000FF", 16711680},
                      Fall{140, "Lavenderblush", "#FFF0F5", 16118015},
                      // Position 0 and anything outside 0..140 read as the empty row.
                      Fall{0, "", "", 0}, Fall{-1, "", "", 0}, Fall{141, "", "", 0}),
    [](const ::testing::TestParamInfo<Fall>& p) {
        // Test names come from the colour name. Empty rows get Leer plus the index, with Minus for
        // negatives, because gtest names allow only letters, digits and underscores: -1 gives
        // LeerMinus1.
        const int i = p.param.Index;
        return *p.param.Name ? std::string(p.param.Name)
                             : "Leer" + (i < 0 ? "Minus" + std::to_string(-i) : std::to_string(i));
    });

TEST(Webfarbtabelle, TeiltFarbenWieDieCssListe) {
    EXPECT_EQ(Webfarbtabelle(88).Hex, "#00FFFF");
    EXPECT_EQ(Webfarbtabelle(89).Hex, "#00FFFF");
    EXPECT_EQ(Webfarbtabelle(88).Name, "Cyan");
    EXPECT_EQ(Webfarbtabelle(89).Name, "Aqua");
    EXPECT_EQ(Webfarbtabelle(127).Hex, "#FF00FF");
    EXPECT_EQ(Webfarbtabelle(128).Hex, "#FF00FF");
    EXPECT_EQ(Webfarbtabelle(127).Name, "Magenta");
    EXPECT_EQ(Webfarbtabelle(128).Name, "Fuchsia");
}

// Reverses the byte order of #RRGGBB. For #F0E68C, 0xF0 (240) moves to the low byte, 0xE6 (230)
// stays in the middle and 0x8C (140) moves to the top, giving 240 + 256*230 + 65536*140 as in the
// Khaki case.
std::int32_t RgbAusHex(const std::string& hex) {
    const long wert = std::stol(hex.substr(1), nullptr, 16);
    return static_cast<std::int32_t>(((wert >> 16) & 0xFF) + (wert & 0xFF00) +
                                     ((wert & 0xFF) << 16));
}

// Every row against the expected list (names as shown, CSS values): the row order is part
// of the settings file format.
TEST(Webfarbtabelle, AlleZeilenWieErwartet) {
    std::ifstream ein(TF_SOURCE_DIR "/tests/colours/webfarben_erwartet.txt");
    ASSERT_TRUE(ein);
    std::string zeile;
    int zeilen = 0;
    std::set<std::string> namen;
    while (std::getline(ein, zeile)) {
        // Blank lines and lines starting with '#' are comments in the expected list and are not
        // counted.
        if (zeile.empty() || zeile[0] == '#')
            continue;
        std::istringstream teile(zeile);
        int index = 0;
        std::string name, hex;
        teile >> index >> name >> hex;
        ++zeilen;
        SCOPED_TRACE(zeile);
        // Data lines must number 1, 2, 3 … with no gap, since the expected index is the running
        // count of data lines.
        EXPECT_EQ(index, zeilen);
        const tf::Webfarbe& w = Webfarbtabelle(index);
        EXPECT_EQ(w.Name, name);
        EXPECT_EQ(w.Hex, hex);
        ASSERT_EQ(w.Hex.size(), 7u);
        EXPECT_EQ(w.Hex[0], '#');
        for (char c : w.Hex.substr(1))
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'));
        EXPECT_EQ(w.RGB, RgbAusHex(hex));
        namen.insert(name);
    }
    // The list must hold exactly WebfarbenAnzahl rows, and no name may repeat. Shared colours such
    // as Cyan and Aqua differ only in name.
    EXPECT_EQ(zeilen, tf::WebfarbenAnzahl);
    EXPECT_EQ(namen.size(), static_cast<std::size_t>(tf::WebfarbenAnzahl));
}

} // namespace
