// The release addresses of a build with the default settings.
#include <gtest/gtest.h>

#include "core/generator/adressen.h"

namespace tf {
namespace {

// Pins every default release address, so changing one in a default build fails here; builds where
// TF_ADRESSEN_STANDARD is false or undefined skip the test.
TEST(Adressen, FreigabewerteDesHerausgebersUndDerUnitaet) {
#if !TF_ADRESSEN_STANDARD
    GTEST_SKIP() << "built with other addresses";
#endif
    EXPECT_EQ(StandardAdressen.HerausgeberSeite, "http://www.losungen.de/");
    EXPECT_EQ(StandardAdressen.HerausgeberHost, "www.losungen.de");
    EXPECT_EQ(StandardAdressen.UnitaetSeite, "http://www.ebu.de/");
    EXPECT_EQ(StandardAdressen.HerstellerSeite, "http://www.kolvander.example/");
    EXPECT_EQ(StandardAdressen.HerstellerHost, "www.kolvander.example");
    EXPECT_EQ(StandardAdressen.ProgrammSeite, "http://www.kolvander.example/tagesfunke/");
    EXPECT_EQ(StandardAdressen.HerausgeberEmail, "losungen@herausgeber.example");
    EXPECT_EQ(StandardAdressen.HerstellerEmail, "tagesfunke@kolvander.example");
}

} // namespace
} // namespace tf
