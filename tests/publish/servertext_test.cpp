// Every text of a server passes Anzeigbar before it is shown: nothing that a terminal would
// act on gets through, and readable words stay as they are.
#include <gtest/gtest.h>

#include "core/publish/text.h"
#include "tests/support/hilfen.h"

namespace tf::publish {
namespace {

struct Textfall {
    const char* Name;
    std::string Server;
    std::string Gezeigt;
    std::size_t Hoechstens = 200;
};

const Textfall kFaelle[] = {
    {"Umlaute", "Zugriff verweigert für „Größe“", "Zugriff verweigert für „Größe“"},
    {"Escapesequenz", "rot\x1b[31m!\x1b[0m", "rot?[31m!?[0m"},
    {"FenstertitelSetzen", "\x1b]0;titel\x07", "?]0;titel?"},
    {"WagenruecklaufMitten", "echt\rfalsch", "echt?falsch"},
    {"ZeilenendeAmEnde", "  550 Kein Zugriff\r\n", "550 Kein Zugriff"},
    {"Nul", std::string("a\0b", 3), "a?b"},
    {"Del", "a\x7f" "b", "a?b"},
    {"Tabulator", "a\tb", "a?b"},
    // C1 controls as UTF-8 (U+009B is a CSI on some terminals) and bytes of no UTF-8.
    {"C1Steuerzeichen", "a\xc2\x9b" "2Jb\xc2\x85", "a?2Jb?"},
    {"Nbsp", "a\xc2\xa0" "b", "a\xc2\xa0" "b"},
    {"KeinUtf8", "M\xfc" "nchen\x9b", "M?nchen?"},
    {"AbgeschnittenesZeichen", "a\xe2\x80", "a??"},
    {"LangWirdGekuerzt", "abcdef", "abc…", 3},
    {"NieEinHalbesZeichen", "aä", "a…", 2},
    {"GanzesZeichenPasst", "äb", "ä…", 2},
};

class Servertext : public ::testing::TestWithParam<Textfall> {};

TEST_P(Servertext, WirdOhneSteuerzeichenGezeigt) {
    const Textfall& f = GetParam();
    const std::string gezeigt = Anzeigbar(f.Server, f.Hoechstens);
    EXPECT_EQ(gezeigt, f.Gezeigt);
    EXPECT_TRUE(IstUtf8(gezeigt));
    EXPECT_FALSE(HatSteuerzeichen(gezeigt));
}

INSTANTIATE_TEST_SUITE_P(Faelle, Servertext, ::testing::ValuesIn(kFaelle), tf::test::NachName());

} // namespace
} // namespace tf::publish
