// The command line's global options.
#include <gtest/gtest.h>

#include <regex>

#include "core/version.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

// The version is read from the project() line of the build file, so kVersion and the build cannot
// drift apart. The test then runs --version, which must print exactly that version, exit 0 and
// write nothing on stderr.
TEST(Aufruf, VersionKommtAusDerProjektversion) {
    const std::string cmake =
        test::DateiInhalt(std::filesystem::path(TF_SOURCE_DIR) / "CMakeLists.txt");
    std::smatch treffer;
    ASSERT_TRUE(std::regex_search(cmake, treffer, std::regex(R"(project\(\w+ VERSION ([0-9.]+))")));
    EXPECT_EQ(kVersion, treffer[1].str());

    const test::TempOrdner tmp;
    const test::Ausgabe a = test::TagesfunkeAufrufen(tmp.Pfad(), tmp.Pfad() / "daten", "--version");
    EXPECT_EQ(a.Code, 0);
    EXPECT_EQ(a.Aus, "tagesfunke " + std::string(kVersion) + "\n");
    EXPECT_EQ(a.Fehler, "");
}

// Status 2 marks a usage error. Only the first stderr line is checked, since the usage text
// follows it.
TEST(Aufruf, UnbekannterBefehlIstEinAufruffehler) {
    const test::TempOrdner tmp;
    const test::Ausgabe a =
        test::TagesfunkeAufrufen(tmp.Pfad(), tmp.Pfad() / "daten", "frobnicate");
    EXPECT_EQ(a.Code, 2);
    EXPECT_EQ(a.Aus, "");
    EXPECT_EQ(test::Textzeilen(a.Fehler).front(), "Unbekannter Befehl: frobnicate");
}

} // namespace
} // namespace tf
