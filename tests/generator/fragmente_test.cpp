/*
 * Tests the page fragments shared by the generators. HtmlKodieren takes UTF-8 data text and writes
 * Windows-1252 HTML: markup is escaped first, Zeichentabelle supplies named entities, bytes the
 * code page has are kept, and other characters become numeric references. The size, scrollbar
 * style, body tag, arrow, font list and link target helpers each read one or two Einstellung
 * fields; the tests start from StandardEinstellung and change one field at a time. Tagespfad and
 * TagespfadSkript build the link base of a year, and SeiteSchreiben puts a finished page on disk.
 */
#include "core/generator/fragmente.h"

#include <gtest/gtest.h>

#include "core/data/zeichensatz.h"
#include "core/generator/seite_schreiben.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

// One encoder case: the name labels the parameterised test, eingabe is UTF-8 and erwartet holds
// the exact output bytes.
struct KodierFall {
    const char* name;
    std::string_view eingabe; // UTF-8
    std::string_view erwartet;
};

class HtmlKodierung : public ::testing::TestWithParam<KodierFall> {};

TEST_P(HtmlKodierung, Kodiert) {
    EXPECT_EQ(HtmlKodieren(GetParam().eingabe), GetParam().erwartet);
}

// A broken UTF-8 sequence, a lead byte followed by an ASCII letter, becomes the replacement
// character's reference, and the letter after it is kept.
INSTANTIATE_TEST_SUITE_P(
    Faelle, HtmlKodierung,
    ::testing::Values(
        KodierFall{"AsciiReferenz", "1.Samuel 15,22", "1.Samuel 15,22"},
        KodierFall{"Umlaute", "Größe", "Gr&ouml;&szlig;e"},
        KodierFall{"GrenzenDesBereichs", "\u00A1\u00FF", "&iexcl;&yuml;"},
        KodierFall{"WeichesTrennzeichen", "Trenn\u00ADung", "Trenn&shy;ung"},
        KodierFall{"Grossbuchstaben", "ÄÖÜ", "&Auml;&Ouml;&Uuml;"},
        // Markup characters of a data text are escaped first, nothing twice.
        KodierFall{"Markup", "a < b & c > d", "a &lt; b &amp; c &gt; d"},
        KodierFall{"SchonKodiertBleibtText", "&auml;", "&amp;auml;"},
        KodierFall{"SkriptWirdText", "<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"},
        // No-break space and Windows-1252 characters above 127 keep their byte.
        KodierFall{"GeschuetztesLeerzeichen", "a\u00A0b",
                   "a\xA0"
                   "b"},
        KodierFall{"EuroUndAnfuehrung", "\u20AC \u201E", "\x80 \x84"},
        // Characters Windows-1252 lacks become numeric references.
        KodierFall{"Hebraeisch", "\u05E9\u05DC\u05D5\u05DD", "&#1513;&#1500;&#1493;&#1501;"},
        KodierFall{"Griechisch", "\u03BB\u03CC\u03B3\u03BF\u03C2",
                   "&#955;&#972;&#947;&#959;&#962;"},
        KodierFall{"Eng", "\u014B", "&#331;"}, KodierFall{"Emoji", "\U0001F600", "&#128512;"},
        KodierFall{"KaputtesUtf8",
                   "a\xC3"
                   "b",
                   "a&#65533;b"}),
    tf::test::NachName());

// Rows 0 to 94 cover the code points 161 to 255, which is 255 − 161 + 1 = 95 rows; the markup rows
// come right after them.
TEST(Zeichentabelle, ZeilenUndKodierung) {
    const auto& t = Zeichentabelle();
    EXPECT_EQ(t[0].Zeichen, 161u);
    EXPECT_EQ(t[0].Entitaet, "&iexcl;");
    EXPECT_EQ(t[94].Zeichen, 255u);
    EXPECT_EQ(t[94].Entitaet, "&yuml;");
    EXPECT_EQ(t[95].Entitaet, "&lt;");
    EXPECT_EQ(t[96].Entitaet, "&gt;");
    // Every row is what the encoder writes for its character.
    for (const Zeichenersatz& z : t) {
        std::string utf8;
        Utf8Anhaengen(utf8, z.Zeichen);
        EXPECT_EQ(HtmlKodieren(utf8), z.Entitaet);
    }
    EXPECT_EQ(ZeichenEntitaet(U'\u00E4'), "&auml;");
    // No-break space has no entity because the encoder keeps its byte, so the lookup returns an
    // empty string.
    EXPECT_EQ(ZeichenEntitaet(U'\u00A0'), "");
}

// Turning SchriftGross on moves each size one step up: normal loses its size attribute, and small
// goes from -2 to -1.
TEST(Fragmente, GroessenNachSchriftGross) {
    Einstellung e = StandardEinstellung();
    e.SchriftGross = 0;
    EXPECT_EQ(GroesseNormal(e), " size=\"-1\"");
    EXPECT_EQ(GroesseKlein(e), " size=\"-2\"");
    e.SchriftGross = 1;
    EXPECT_EQ(GroesseNormal(e), "");
    EXPECT_EQ(GroesseKlein(e), " size=\"-1\"");
    // The test checks the normal size only; it expects no size attribute for any non-zero value.
    e.SchriftGross = 5; // any non-zero value counts as on
    EXPECT_EQ(GroesseNormal(e), "");
}

// With the standard style every scrollbar field is left out, so the style is empty and
// StilblockAnhaengen appends nothing. Each field that is set adds one property, and fields still
// at their standard value add none.
TEST(Fragmente, Rollbalkenstil) {
    Einstellung e = StandardEinstellung();
    EXPECT_EQ(Rollbalkenstil(e), "");
    std::string block;
    StilblockAnhaengen(block, Rollbalkenstil(e));
    EXPECT_EQ(block, "");

    e.SbGrund = 9;
    e.SbPfeil = 1;
    EXPECT_EQ(Rollbalkenstil(e),
              "body{scrollbar-base-color:\"#FFFFFF\";scrollbar-arrow-color:\"#000000\";}");

    // All eight in their fixed order, whatever the field order of the record.
    e.SbFace = 2;
    e.SbHintergrund = 3;
    e.Sb3DLinie3 = 4;
    e.Sb3DLinie4 = 5;
    e.Sb3DLinie2 = 6;
    e.Sb3DLinie1 = 7;
    EXPECT_EQ(Rollbalkenstil(e),
              "body{scrollbar-base-color:\"#FFFFFF\";scrollbar-arrow-color:\"#000000\";"
              "scrollbar-face-color:\"#696969\";scrollbar-track-color:\"#808080\";"
              "scrollbar-shadow-color:\"#A9A9A9\";scrollbar-darkshadow-color:\"#C0C0C0\";"
              "scrollbar-highlight-color:\"#D3D3D3\";scrollbar-3dlight-color:\"#DCDCDC\";}");
    // A non-empty style is wrapped in a style tag with an HTML comment inside, and the block
    // starts and ends with CR LF pairs.
    block.clear();
    StilblockAnhaengen(block, "body{x}");
    EXPECT_EQ(block, "\r\n<style type=\"text/css\"><!--\r\nbody{x}\r\n--></style>\r\n\r\n");
}

TEST(Fragmente, BodyTagUndPfeile) {
    Einstellung e = StandardEinstellung();
    EXPECT_EQ(BodyTag(e), "<body bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#0000FF\" "
                          "alink=\"#0000FF\" vlink=\"#0000FF\">");
    EXPECT_EQ(PfeilOben(e), "xgoup001.gif");
    // Pfeilfarbe enters every arrow picture name as a three-digit number, so 9 becomes 009.
    e.Pfeilfarbe = 9;
    EXPECT_EQ(PfeilOben(e), "xgoup009.gif");
    EXPECT_EQ(PfeilZurueck(e), "xgprev009.gif");
    EXPECT_EQ(PfeilVor(e), "xgnext009.gif");
}

TEST(Fragmente, SchriftlistenUndZiele) {
    Einstellung e = StandardEinstellung();
    const std::pair<int, std::string_view> faelle[] = {
        {0, "Arial,Helvetica,Geneva,Swiss,SunSans-Regular"},
        {1, "Times New Roman,Georgia,Times"},
        {2, "Courier New,Courier,Monaco"},
        {3, "Verdana,Arial,Helvetica,sans-serif"}};
    // Each Schriftfamilie value from 0 to 3 selects one fixed comma-separated font list.
    for (const auto& [wert, liste] : faelle) {
        e.Schriftfamilie = static_cast<std::int16_t>(wert);
        EXPECT_EQ(Schriftliste(e), liste);
    }
    // One value is checked for each target: 0 and 3 for the start page, 4 and 2 for the Bible
    // link.
    EXPECT_EQ(StartseiteZiel(0), "_top");
    EXPECT_EQ(StartseiteZiel(3), "_blank");
    EXPECT_EQ(BibelZiel(4), "FrameBibel");
    EXPECT_EQ(BibelZiel(2), "_self");
}

TEST(Fragmente, Tagespfad) {
    // An empty link base gives an empty path; the year is not appended on its own.
    EXPECT_EQ(Tagespfad("", "2005"), "");
    EXPECT_EQ(Tagespfad("/losung/", "2005"), "/losung/2005/");
    // Typed text goes in as Windows-1252, characters it lacks as numeric references.
    EXPECT_EQ(Tagespfad("/lösung/λ/", "2005"), "/l\xF6sung/&#955;/2005/");
    // Inside a script string they are escapes instead.
    EXPECT_EQ(TagespfadSkript("/lösung/λ/", "2005"), "/l\xF6sung/\\u03BB/2005/");
    EXPECT_EQ(TagespfadSkript("", "2005"), "");
}

// Characters above U+FFFF become a UTF-16 surrogate pair: 0x1F600 − 0x10000 = 0xF600, so the high
// half is 0xD800 + 0x3D = 0xD83D and the low half is 0xDC00 + 0x200 = 0xDE00. The ä stays the
// single byte 0xE4.
TEST(Fragmente, SkriptText) {
    std::string s;
    JsCp1252Anhaengen(s, "../ä/λ/\U0001F600");
    EXPECT_EQ(s, "../\xE4/\\u03BB/\\uD83D\\uDE00");
}

TEST(SeiteSchreiben, ErsetztLaengereAlteDatei) {
    test::TempOrdner t;
    const auto ziel = t.Pfad() / "seite.html";
    // The second, shorter write must leave only its own bytes and none of the tail of the
    // 5000-byte page.
    ASSERT_TRUE(SeiteSchreiben(ziel, std::string(5000, 'x')));
    ASSERT_TRUE(SeiteSchreiben(ziel, "kurz\r\n"));
    EXPECT_EQ(test::DateiInhalt(ziel), "kurz\r\n");
    // No temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.Pfad()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(SeiteSchreiben, MeldetFehlerUndLaesstZielStehen) {
    test::TempOrdner t;
    // A folder stands where the page should go.
    const auto ziel = t.Pfad() / "0101.html";
    std::filesystem::create_directories(ziel / "belegt");
    // SeiteSchreiben returns false instead of removing the folder in its way, and the folder's
    // content stays.
    EXPECT_FALSE(SeiteSchreiben(ziel, "neu"));
    EXPECT_TRUE(std::filesystem::is_directory(ziel / "belegt"));
    // The temporary folder still holds only the blocking folder, so nothing was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.Pfad()),
                            std::filesystem::directory_iterator()),
              1);
    // A missing folder.
    EXPECT_FALSE(SeiteSchreiben(t.Pfad() / "fehlt" / "x.html", "neu"));
}

} // namespace
} // namespace tf
