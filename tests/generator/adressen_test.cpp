// The release addresses and the help documents written with them.
#include <gtest/gtest.h>

#include "core/generator/adressen.h"
#include "hilfen.h"
#include "tests/hilfen/prozess.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

TEST(Adressen, FreigabewerteDesHerausgebersUndDerUnitaet) {
#if !TF_ADRESSEN_STANDARD
    GTEST_SKIP() << "built with other addresses";
#endif
    EXPECT_EQ(StandardAdressen.HerausgeberSeite, "http://www.losungen.de/");
    EXPECT_EQ(StandardAdressen.HerausgeberHost, "www.losungen.de");
    EXPECT_EQ(StandardAdressen.NutzungsbedingungenSeite,
              "http://www.losungen.de/meinelosung/nutzungsbedingung.php");
    EXPECT_EQ(StandardAdressen.UnitaetSeite, "http://www.ebu.de/");
    EXPECT_EQ(StandardAdressen.HerstellerHost, "www.kolvander.example");
    EXPECT_EQ(StandardAdressen.ProgrammSeite,
              "http://www.kolvander.example/programme/editorfuerTagesfunke.html");
    EXPECT_EQ(StandardAdressen.HerausgeberEmail, "losungen@herausgeber.example");
    EXPECT_EQ(StandardAdressen.HerstellerEmail, "tagesfunke@kolvander.example");
}

// The build copies the help documents with the configured addresses in place of the defaults;
// mail addresses go first, so a host inside one is not replaced twice.
TEST(Adressen, HilfedokumentMitAnderenAdressen) {
    test::TempOrdner tmp;
    const std::string text =
        "{\\rtf1 &www.kolvander.example& &tagesfunke@kolvander.example& &www.losungen.de&, "
        "Pfad http://www.losungen.de/meinelosung/nutzungsbedingung.php; \\'e4 [x]}";
    ASSERT_TRUE(test::DateiAnlegen(tmp.Pfad() / "quelle.rtf", text));
    const test::Prozesslauf l = test::ProzessAusfuehren(
        test::ShellWort(TF_CMAKE_COMMAND) +
            " -D QUELLE=" + test::ShellWort((tmp.Pfad() / "quelle.rtf").string()) +
            " -D ZIEL=" + test::ShellWort((tmp.Pfad() / "ziel.rtf").string()) +
            " '-DERSETZUNGEN=tagesfunke@kolvander.example=>post@verteiler.example.org|"
            "www.losungen.de=>www.losungen.de|www.kolvander.example=>www.verteiler.example.org'"
            " -P " +
            test::ShellWort(std::string(TF_SOURCE_DIR) + "/cmake/TfHilfeKopieren.cmake"),
        tmp.Pfad());
    ASSERT_EQ(l.code, 0) << l.err;
    EXPECT_EQ(test::DateiInhalt(tmp.Pfad() / "ziel.rtf"),
              "{\\rtf1 &www.verteiler.example.org& &post@verteiler.example.org& &www.losungen.de&, "
              "Pfad http://www.losungen.de/meinelosung/nutzungsbedingung.php; \\'e4 [x]}");
}

// The terms document of the build prints the link words of these addresses.
TEST(Adressen, NutzungsbedingungenNennenDieseAdressen) {
    const fs::path datei = fs::path(TF_BINARY_DIR) / "Hilfe" / "Nutzungsbedingungen.rtf";
    if (!fs::exists(datei))
        GTEST_SKIP() << "no terms document yet";
    const std::string text = test::DateiInhalt(datei);
    for (std::string_view wort :
         {StandardAdressen.HerausgeberHost, StandardAdressen.HerstellerHost,
          StandardAdressen.HerausgeberEmail, StandardAdressen.HerstellerEmail})
        EXPECT_NE(text.find(wort), std::string::npos) << wort;
}

} // namespace
} // namespace tf
