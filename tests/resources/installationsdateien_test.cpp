// The installation files that ship in resources/System: present, decodable, the right sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/workspace/arbeitsbereich.h"
#include "tests/support/hilfen.h"

namespace fs = std::filesystem;

namespace {

// The shipped files are read from the source tree, not from the build output.
const fs::path kSystem = fs::path(TF_SOURCE_DIR) / "resources" / "System";

// Defaulted equality lets EXPECT_EQ compare a palette entry with an expected colour.
struct Farbe {
    std::uint8_t r, g, b;
    bool operator==(const Farbe&) const = default;
};

// transparent stays -1 when no graphic control extension marks a transparent index; after a
// successful decode, pixel holds exactly breite * hoehe entries.
struct GifBild {
    int breite = 0;
    int hoehe = 0;
    std::vector<Farbe> palette;
    int transparent = -1;
    std::vector<std::uint8_t> pixel; // palette indices, row by row
};

// Little-endian 16-bit value at p, e.g. bytes 0x0E 0x00 give 14; the caller must make sure p + 1
// is inside d.
int U16(const std::string& d, std::size_t p) {
    return static_cast<unsigned char>(d[p]) | (static_cast<unsigned char>(d[p + 1]) << 8);
}

// A one-image GIF with a global colour table; nullopt when the bytes do not form one.
std::optional<GifBild> GifDekodieren(const std::string& d) {
    GifBild g;
    // The 13-byte header is the signature, width, height, a flags byte and two more bytes; only
    // the GIF89a signature is accepted.
    if (d.size() < 13 || d.compare(0, 6, "GIF89a") != 0)
        return std::nullopt;
    g.breite = U16(d, 6);
    g.hoehe = U16(d, 8);
    const unsigned flags = static_cast<unsigned char>(d[10]);
    // Bit 0x80 of the flags says a global colour table follows; images without one are rejected.
    if (!(flags & 0x80))
        return std::nullopt;
    std::size_t p = 13;
    // The low three bits give the table size as 2^(n+1) entries, e.g. n = 1 gives 4 colours and 12
    // bytes of RGB.
    const std::size_t farben = std::size_t{1} << ((flags & 7) + 1);
    if (d.size() < p + 3 * farben)
        return std::nullopt;
    for (std::size_t i = 0; i < farben; ++i, p += 3)
        g.palette.push_back({static_cast<std::uint8_t>(d[p]), static_cast<std::uint8_t>(d[p + 1]),
                             static_cast<std::uint8_t>(d[p + 2])});
    // Skips a chain of sub-blocks: each length byte is followed by that many bytes, and the zero
    // length byte that ends the chain is stepped over too.
    const auto blockfolgeUeberspringen = [&]() {
        while (p < d.size() && d[p] != 0)
            p += static_cast<unsigned char>(d[p]) + 1;
        ++p;
    };
    // Extension blocks start with 0x21; in a graphic control extension (label 0xF9), bit 0 of its
    // packed byte says whether byte p + 6 is the transparent index.
    while (p < d.size() && static_cast<unsigned char>(d[p]) == 0x21) {
        if (p + 7 < d.size() && static_cast<unsigned char>(d[p + 1]) == 0xF9 && (d[p + 3] & 1))
            g.transparent = static_cast<unsigned char>(d[p + 6]);
        // Steps over the introducer and the label, so the skip starts at the first sub-block
        // length.
        p += 2;
        blockfolgeUeberspringen();
    }
    // The image descriptor needs 11 bytes; its size must equal the canvas and its local colour
    // table flag must be clear, so the global palette applies to every pixel.
    if (p + 11 > d.size() || static_cast<unsigned char>(d[p]) != 0x2C)
        return std::nullopt;
    if (U16(d, p + 5) != g.breite || U16(d, p + 7) != g.hoehe || (d[p + 9] & 0x80))
        return std::nullopt;
    // The LZW minimum code size fixes the clear and end codes and the starting code width.
    const int minCode = static_cast<unsigned char>(d[p + 10]);
    p += 11;
    std::string daten;
    // The image data sub-blocks are concatenated into one bit stream; a length byte that runs past
    // the end of the file rejects the image.
    while (p < d.size() && d[p] != 0) {
        const std::size_t n = static_cast<unsigned char>(d[p]);
        if (p + 1 + n > d.size())
            return std::nullopt;
        daten.append(d, p + 1, n);
        p += n + 1;
    }
    // After the data chain's zero byte exactly one trailer byte, 0x3B, must end the file; trailing
    // bytes of any kind reject it.
    if (p + 2 != d.size() || static_cast<unsigned char>(d[p + 1]) != 0x3B)
        return std::nullopt;

    // E.g. a minimum code size of 2 gives clear = 4 and end = 5, so the first added entry gets
    // code 6.
    const int clear = 1 << minCode;
    const int ende = clear + 1;
    std::vector<std::vector<std::uint8_t>> tabelle;
    // Resetting leaves one single-byte entry per colour plus empty slots for the clear and end
    // codes, so the table's size is always the next free code.
    const auto zuruecksetzen = [&]() {
        tabelle.assign(static_cast<std::size_t>(ende + 1), {});
        for (int i = 0; i < clear; ++i)
            tabelle[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i)};
    };
    zuruecksetzen();
    int breite = minCode + 1;
    std::size_t bit = 0;
    std::optional<std::vector<std::uint8_t>> vorher;
    bool endeGelesen = false;
    // Codes are packed least significant bit first; the loop stops when fewer bits remain than the
    // current width.
    while (bit + static_cast<std::size_t>(breite) <= daten.size() * 8) {
        int code = 0;
        for (int b = 0; b < breite; ++b, ++bit)
            if ((static_cast<unsigned char>(daten[bit / 8]) >> (bit % 8)) & 1)
                code |= 1 << b;
        if (code == clear) {
            zuruecksetzen();
            breite = minCode + 1;
            vorher.reset();
            continue;
        }
        if (code == ende) {
            endeGelesen = true;
            break;
        }
        std::vector<std::uint8_t> eintrag;
        // A known code outputs its entry, and the previous output plus this entry's first byte
        // becomes a new table entry.
        if (static_cast<std::size_t>(code) < tabelle.size() && code != clear && code != ende) {
            eintrag = tabelle[static_cast<std::size_t>(code)];
            if (vorher) {
                auto neu = *vorher;
                neu.push_back(eintrag.front());
                tabelle.push_back(std::move(neu));
            }
        } else if (static_cast<std::size_t>(code) == tabelle.size() && vorher) {
            eintrag = *vorher;
            eintrag.push_back(vorher->front());
            tabelle.push_back(eintrag);
        } else {
            return std::nullopt;
        }
        g.pixel.insert(g.pixel.end(), eintrag.begin(), eintrag.end());
        vorher = std::move(eintrag);
        // The width grows once the table fills the current width, e.g. 8 entries at width 3 move
        // on to width 4; it stops at 12 bits.
        if (tabelle.size() == (std::size_t{1} << breite) && breite < 12)
            ++breite;
    }
    // Decoding must reach the end code, produce exactly one index per pixel, and keep every index
    // inside the palette.
    if (!endeGelesen || g.pixel.size() != static_cast<std::size_t>(g.breite * g.hoehe))
        return std::nullopt;
    for (const std::uint8_t i : g.pixel)
        if (i >= g.palette.size())
            return std::nullopt;
    return g;
}

enum class Richtung { Oben, Unten, Zurueck, Vor };

// Expected dimensions, the direction the arrow points and the colour of its visible pixels for one
// shipped arrow image.
struct Pfeil {
    const char* name;
    int breite, hoehe;
    Richtung richtung;
    Farbe farbe;
};

constexpr Farbe kSchwarz{0, 0, 0};
constexpr Farbe kWeiss{255, 255, 255};

// Sizes as the pages' img tags give them; the down arrow has the up arrow's.
const Pfeil kPfeile[] = {
    {"xgoup001.gif", 14, 10, Richtung::Oben, kSchwarz},
    {"xgdown001.gif", 14, 10, Richtung::Unten, kSchwarz},
    {"xgprev001.gif", 10, 10, Richtung::Zurueck, kSchwarz},
    {"xgnext001.gif", 10, 10, Richtung::Vor, kSchwarz},
    {"xgoup009.gif", 14, 10, Richtung::Oben, kWeiss},
    {"xgdown009.gif", 14, 10, Richtung::Unten, kWeiss},
    {"xgprev009.gif", 10, 10, Richtung::Zurueck, kWeiss},
    {"xgnext009.gif", 10, 10, Richtung::Vor, kWeiss},
};

// Names a failing case by its file name in gtest output.
void PrintTo(const Pfeil& p, std::ostream* os) {
    *os << p.name;
}

class Pfeilbilder : public ::testing::TestWithParam<Pfeil> {};

TEST_P(Pfeilbilder, DekodiertMitGroesseFarbeTransparenzUndRichtung) {
    const Pfeil& f = GetParam();
    const auto g = GifDekodieren(tf::test::DateiInhalt(kSystem / f.name));
    ASSERT_TRUE(g) << f.name << " is not a valid one-image GIF89a";
    EXPECT_EQ(g->breite, f.breite);
    EXPECT_EQ(g->hoehe, f.hoehe);
    // Without a transparent index every pixel would count as visible, and the shape checks below
    // would be meaningless.
    ASSERT_GE(g->transparent, 0) << "no transparent colour";

    // Every visible pixel has the arrow colour. The tip is the narrow end: its edge line holds
    // fewer visible pixels than the shaft's end. The arrow is mirror-symmetric about its axis.
    const auto sichtbar = [&](int x, int y) {
        return g->pixel[static_cast<std::size_t>(y * g->breite + x)] != g->transparent;
    };
    int anzahl = 0;
    for (int y = 0; y < g->hoehe; ++y) {
        for (int x = 0; x < g->breite; ++x) {
            if (!sichtbar(x, y))
                continue;
            ++anzahl;
            const auto i = g->pixel[static_cast<std::size_t>(y * g->breite + x)];
            EXPECT_EQ(g->palette[i], f.farbe) << f.name << " at " << x << "," << y;
        }
    }
    // The image must be neither empty nor fully opaque.
    ASSERT_GT(anzahl, 0);
    ASSERT_LT(anzahl, g->breite * g->hoehe) << "background not transparent";
    // For up and down arrows the axis runs vertically, so the length is the height and the cross
    // direction is the width; for back and next it is the other way round.
    const bool senkrecht = f.richtung == Richtung::Oben || f.richtung == Richtung::Unten;
    const int laenge = senkrecht ? g->hoehe : g->breite;
    const int quer = senkrecht ? g->breite : g->hoehe;
    const auto linie = [&](int a) { // visible pixels across the axis at position a along it
        int n = 0;
        for (int b = 0; b < quer; ++b)
            n += senkrecht ? sichtbar(b, a) : sichtbar(a, b);
        return n;
    };
    // Up and back arrows have their tip at position 0 (top row or left column); e.g. in the 14 by
    // 10 up arrow the tip is row 0 and the shaft end is row 9.
    const bool spitzeAmAnfang = f.richtung == Richtung::Oben || f.richtung == Richtung::Zurueck;
    const int spitze = linie(spitzeAmAnfang ? 0 : laenge - 1);
    const int schaft = linie(spitzeAmAnfang ? laenge - 1 : 0);
    EXPECT_GT(spitze, 0);
    EXPECT_LT(spitze, schaft) << f.name << " points the wrong way";
    // Mirror symmetry: the pixel at cross position b must match the one at quer - 1 - b on every
    // line along the axis.
    for (int a = 0; a < laenge; ++a)
        for (int b = 0; b < quer; ++b)
            EXPECT_EQ(senkrecht ? sichtbar(b, a) : sichtbar(a, b),
                      senkrecht ? sichtbar(quer - 1 - b, a) : sichtbar(a, quer - 1 - b))
                << f.name << " not symmetric at " << a << "," << b;
}

// Test names come from the file name up to the first dot, e.g. xgoup001.
INSTANTIATE_TEST_SUITE_P(Pfeile, Pfeilbilder, ::testing::ValuesIn(kPfeile), [](const auto& p) {
    const std::string n = p.param.name;
    return n.substr(0, n.find('.'));
});

TEST(Installationsdateien, AllePflichtdateienWerdenMitgeliefert) {
    // nullopt means no required file is missing; each required file must also be non-empty.
    EXPECT_EQ(tf::ErsteFehlendePflichtdatei(kSystem), std::nullopt);
    for (const auto name : tf::kPflichtdateien)
        EXPECT_GT(fs::file_size(kSystem / name), 0u) << name;
}

TEST(Installationsdateien, DrucksymbolHatSeitengroesseUndDurchsichtigenGrund) {
    const auto g = GifDekodieren(tf::test::DateiInhalt(kSystem / "xdruckformat.gif"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->breite, 18);
    EXPECT_EQ(g->hoehe, 12);
    ASSERT_GE(g->transparent, 0);
    // The first pixel is the top-left corner, which must show the transparent index.
    EXPECT_EQ(g->pixel.front(), g->transparent); // top-left corner shows the page behind it
}

TEST(Installationsdateien, HtmlSeitenSindAsciiMitCrLf) {
    for (const char* name : {"beisp.html", "frameindex.html", "oben.html", "unten.html"}) {
        const std::string d = tf::test::DateiInhalt(kSystem / name);
        ASSERT_FALSE(d.empty()) << name;
        // Every byte must be below 0x80, every LF must follow a CR, and every CR must be followed
        // by an LF.
        for (std::size_t i = 0; i < d.size(); ++i) {
            const auto c = static_cast<unsigned char>(d[i]);
            ASSERT_LT(c, 0x80) << name << ": German letters belong in entities (byte " << i << ")";
            if (c == '\n') {
                ASSERT_TRUE(i > 0 && d[i - 1] == '\r') << name << ": bare LF at byte " << i;
            }
            if (c == '\r') {
                ASSERT_TRUE(i + 1 < d.size() && d[i + 1] == '\n')
                    << name << ": bare CR at byte " << i;
            }
        }
        // The pages must also end with a CRLF after the closing html tag.
        EXPECT_TRUE(d.ends_with("</html>\r\n")) << name;
    }
}

TEST(Installationsdateien, VorschauFramesetZeigtTagLinksUndKalenderRechts) {
    const std::string d = tf::test::DateiInhalt(kSystem / "beisp.html");
    const auto tag = d.find("src=\"temp.html\"");
    const auto kalender = d.find("src=\"tempk.html\"");
    ASSERT_NE(tag, std::string::npos);
    ASSERT_NE(kalender, std::string::npos);
    EXPECT_LT(tag, kalender); // first frame of a cols frameset is the left one
    EXPECT_NE(d.find("<frameset cols="), std::string::npos);
}

TEST(Installationsdateien, TestFramesetHatUnterenRahmenUndSeineSeiten) {
    const std::string d = tf::test::DateiInhalt(kSystem / "frameindex.html");
    EXPECT_NE(d.find("<frame name=\"Frame_Unten\" src=\"unten.html\""), std::string::npos);
    EXPECT_NE(d.find("src=\"oben.html\""), std::string::npos);
    // The test page compares the view's location name with the file name.
    EXPECT_NE(d.find("<title>frameindex.html</title>"), std::string::npos);
}

} // namespace
