// Escaping of data texts for HTML5, JSON and iCalendar, and iCalendar line folding.
#include "core/generator/modern/kodieren.h"

#include <gtest/gtest.h>

#include "modern_hilfen.h"

#include <string>

namespace tf {
namespace {

// One input and its expected output for each of the three formats; each TEST_P below reads its own
// column.
struct Kodierfall {
    const char* name;
    std::string eingabe;
    std::string html;
    std::string json;
    std::string ics;
};

class Kodierung : public ::testing::TestWithParam<Kodierfall> {};

TEST_P(Kodierung, Html5) {
    EXPECT_EQ(Html5Kodieren(GetParam().eingabe), GetParam().html);
}
TEST_P(Kodierung, Json) {
    EXPECT_EQ(JsonKodieren(GetParam().eingabe), GetParam().json);
}
// HTML and iCalendar replace C0 control characters other than tab and line breaks, and DEL, with
// U+FFFD. HTML also replaces C1 characters and noncharacters. All three formats replace invalid
// UTF-8. In "a\xC3(b\xFF", the lead byte without its continuation becomes one U+FFFD and "(" is
// kept.
TEST_P(Kodierung, ICalendar) {
    EXPECT_EQ(IcsKodieren(GetParam().eingabe), GetParam().ics);
}

// Each format by its own rules: what one must escape the others leave alone.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Kodierung,
    ::testing::Values(
        Kodierfall{"AsciiBleibt", "Jesaja 41 10", "Jesaja 41 10", "Jesaja 41 10", "Jesaja 41 10"},
        Kodierfall{"Markup", "<script>a & b</script>", "&lt;script&gt;a &amp; b&lt;/script&gt;",
                   "<script>a & b</script>", "<script>a & b</script>"},
        Kodierfall{"Anfuehrungszeichen", "\"Er\" sagt's", "&quot;Er&quot; sagt&#39;s",
                   "\\\"Er\\\" sagt's", "\"Er\" sagt's"},
        Kodierfall{"KommaUndSemikolon", "Römer 8,28; 1.Mose 1,1", "Römer 8,28; 1.Mose 1,1",
                   "Römer 8,28; 1.Mose 1,1", "Römer 8\\,28\\; 1.Mose 1\\,1"},
        Kodierfall{"Rueckstrich", "a\\b", "a\\b", "a\\\\b", "a\\\\b"},
        Kodierfall{"Zeilenumbrueche", "a\r\nb\nc\rd", "a\r\nb\nc\rd", "a\\r\\nb\\nc\\rd",
                   "a\\nb\\nc\\nd"},
        Kodierfall{"Tabulator", "a\tb", "a\tb", "a\\tb", "a\tb"},
        Kodierfall{"Steuerzeichen", std::string("a\x01") + "b\x7F",
                   "a\xEF\xBF\xBD"
                   "b\xEF\xBF\xBD",
                   "a\\u0001b\x7F",
                   "a\xEF\xBF\xBD"
                   "b\xEF\xBF\xBD"},
        Kodierfall{"NullZeichen", std::string("a\0b", 3),
                   "a\xEF\xBF\xBD"
                   "b",
                   "a\\u0000b",
                   "a\xEF\xBF\xBD"
                   "b"},
        // Letters of any script stay UTF-8: no entities, no code page.
        Kodierfall{"UmlauteUndFremdeSchriften", "Größe ſ Ελπίς 😀", "Größe ſ Ελπίς 😀",
                   "Größe ſ Ελπίς 😀", "Größe ſ Ελπίς 😀"},
        Kodierfall{"ZeilentrennerFuerSkripte",
                   "a\xE2\x80\xA8"
                   "b\xE2\x80\xA9",
                   "a\xE2\x80\xA8"
                   "b\xE2\x80\xA9",
                   "a\\u2028b\\u2029",
                   "a\xE2\x80\xA8"
                   "b\xE2\x80\xA9"},
        Kodierfall{"UngueltigesUtf8", "a\xC3(b\xFF", "a\xEF\xBF\xBD(b\xEF\xBF\xBD",
                   "a\xEF\xBF\xBD(b\xEF\xBF\xBD", "a\xEF\xBF\xBD(b\xEF\xBF\xBD"},
        Kodierfall{"C1Steuerzeichen",
                   "a\xC2\x85"
                   "b",
                   "a\xEF\xBF\xBD"
                   "b",
                   "a\xC2\x85"
                   "b",
                   "a\xC2\x85"
                   "b"},
        Kodierfall{"Nichtzeichen",
                   "a\xEF\xBF\xBE"
                   "b",
                   "a\xEF\xBF\xBD"
                   "b",
                   "a\xEF\xBF\xBE"
                   "b",
                   "a\xEF\xBF\xBE"
                   "b"}),
    test::NachName());

// Backslashes become slashes and a blank becomes %20. Non-ASCII characters are percent-encoded per
// UTF-8 octet, so "ö" becomes %C3%B6. " < > | { } ^ ` are encoded, while existing %20 escapes,
// query strings, anchors and ' ( ) ! are kept.
TEST(UrlAusEingabe, GueltigeAdresseAusGetipptemVerweis) {
    const std::pair<std::string, std::string> faelle[] = {
        {"../../index.html#oben", "../../index.html#oben"},
        {"https://example.org/a?b=1&c=%20", "https://example.org/a?b=1&c=%20"},
        {"../meine Seite.html", "../meine%20Seite.html"},
        {"..\\..\\start.html", "../../start.html"},
        {"Größe.html", "Gr%C3%B6%C3%9Fe.html"},
        {"a\"b<c>d|e{f}g^h`i", "a%22b%3Cc%3Ed%7Ce%7Bf%7Dg%5Eh%60i"},
        {"a'b(c)!", "a'b(c)!"},
    };
    // The input is printed on failure, since this loop is not a parameterized table with names.
    for (const auto& [eingabe, url] : faelle)
        EXPECT_EQ(UrlAusEingabe(eingabe), url) << eingabe;
}

struct Faltfall {
    const char* name;
    std::string zeile;
    std::string erwartet;
};

class Falten : public ::testing::TestWithParam<Faltfall> {};

// IcsZeileAnhaengen appends to `out` and ends every physical line with CRLF. A fold is CRLF
// followed by one blank.
TEST_P(Falten, HoechstensFuenfundsiebzigOktette) {
    std::string out;
    IcsZeileAnhaengen(out, GetParam().zeile);
    EXPECT_EQ(out, GetParam().erwartet);
}

// k75 exactly fills a first line; k74 exactly fills a continuation line after its blank.
const std::string k75(75, 'a');
const std::string k74(74, 'b');

// The fold moves back to the start of a character so a multi-octet character is never split. 74
// "a" plus "ä" would reach 76 octets, so the fold comes after 74. 73 "a" plus a four-octet emoji
// would reach 77, so the fold comes after 73. 73 "a" plus "ä" is exactly 75 and stays on the first
// line. Lone 0x80 octets never start a character, yet the fold still falls at 75 and the loop
// keeps advancing.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Falten,
    ::testing::Values(Faltfall{"KurzeZeile", "VERSION:2.0", "VERSION:2.0\r\n"},
                      Faltfall{"GenauFuenfundsiebzig", k75, k75 + "\r\n"},
                      Faltfall{"SechsundsiebzigWirdGefaltet", k75 + "x", k75 + "\r\n x\r\n"},
                      // A continuation line holds 74 octets after its blank.
                      Faltfall{"FolgezeilenMitVierundsiebzig", k75 + k74 + "c",
                               k75 + "\r\n " + k74 + "\r\n c\r\n"},
                      // "ä" would straddle octets 75 and 76: the fold moves before it.
                      Faltfall{"ZweiOktettZeichenAnDerGrenze", std::string(74, 'a') + "ä",
                               std::string(74, 'a') + "\r\n ä\r\n"},
                      Faltfall{"VierOktettZeichenAnDerGrenze", std::string(73, 'a') + "😀z",
                               std::string(73, 'a') + "\r\n 😀z\r\n"},
                      Faltfall{"KeinUtf8OhneEndlosschleife", std::string(80, '\x80'),
                               std::string(75, '\x80') + "\r\n " + std::string(5, '\x80') + "\r\n"},
                      Faltfall{"ZeichenEndetGenauAnDerGrenze", std::string(73, 'a') + "ä" + "z",
                               std::string(73, 'a') + "ä\r\n z\r\n"}),
    test::NachName());

} // namespace
} // namespace tf
