// The "settings" command of the tagesfunke executable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/style/einstellungsdatei.h"
#include "tests/style/testhilfen.h"

namespace {

namespace fs = std::filesystem;

using Lauf = tf::test::Ausgabe;

// Each test gets its own temporary folder and calls the executable with that folder and its
// "daten" subpath.
class Einstellungsbefehl : public ::testing::Test {
  protected:
    fs::path System() const { return ordner.Pfad() / "System"; }

    // The System folder exists before each call, so the tests can check that it stays empty or
    // holds exactly one file.
    void SetUp() override { fs::create_directories(System()); }

    Lauf Aufrufen(std::string_view argumente) const {
        return tf::test::TagesfunkeAufrufen(ordner.Pfad(), ordner.Pfad() / "daten", argumente);
    }

    tf::test::TempOrdner ordner;
};

TEST_F(Einstellungsbefehl, ResetSchreibtDieDateiDesErstenStarts) {
    tf::test::DateiAnlegen(System() / "ilOptions3.dat", "alt");
    const Lauf l = Aufrufen("settings reset");
    EXPECT_EQ(l.Code, 0) << l.Fehler;
    EXPECT_EQ(tf::test::DateiInhalt(System() / "ilOptions3.dat"),
              tf::test::Fixture("style/erster_start.dat"));
    // Exactly one entry means reset replaced "alt" in place and left no temporary or backup file
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(System()), fs::directory_iterator()), 1);
}

TEST_F(Einstellungsbefehl, ShowOhneDateiZeigtErstenStartUndSchreibtNichts) {
    const Lauf l = Aufrufen("settings show");
    ASSERT_EQ(l.Code, 0) << l.Fehler;
    const auto zeilen = tf::test::Textzeilen(l.Aus);
    // Each of the 39 fields takes one line, followed by one line per preset: 39 + 23 = 62, so
    // presets run from index 39 to 61.
    ASSERT_EQ(zeilen.size(), 39u + 23u);
    EXPECT_EQ(zeilen[0], "Name = 99990000000000    z.B.: Lemon");
    EXPECT_EQ(zeilen[1], "BibLink = 0");
    EXPECT_EQ(zeilen[24], "Titel1Farbe = 40");
    EXPECT_EQ(zeilen[38], "Frameset = ../../index.html");
    // The presets follow the 39 field lines directly.
    EXPECT_EQ(zeilen[39], "z.B.: Beige");
    EXPECT_EQ(zeilen[42], "z.B.: Gelbgrün");
    EXPECT_EQ(zeilen[61], "z.B.: Zentriert hell");
    // Showing the first-start state without a file must not create one.
    EXPECT_TRUE(fs::is_empty(System()));
}

TEST_F(Einstellungsbefehl, ShowZeigtGespeichertenStand) {
    tf::EinstellungsStand s;
    s.Aktuell().Startseite = "../start.html";
    s.Aktuell().Frei1 = 7;
    ASSERT_TRUE(s.AktuelleSpeichern("Grün"));
    s.AuswahlAufheben();
    ASSERT_TRUE(tf::StilSpeichern(System(), s));
    const Lauf l = Aufrufen("settings show");
    ASSERT_EQ(l.Code, 0) << l.Fehler;
    const auto zeilen = tf::test::Textzeilen(l.Aus);
    // The loaded current record gets an empty Name, and the one saved preset "Grün" adds a single
    // line: 39 + 1 = 40.
    ASSERT_EQ(zeilen.size(), 40u);
    EXPECT_EQ(zeilen[0], "Name = ");
    EXPECT_EQ(zeilen[6], "Frei1 = 7");
    EXPECT_EQ(zeilen[35], "Startseite = ../start.html");
    EXPECT_EQ(zeilen[39], "Grün");
}

TEST_F(Einstellungsbefehl, FalscherAufruf) {
    for (const char* argumente : {"settings", "settings zeigen", "settings show mehr"}) {
        const Lauf l = Aufrufen(argumente);
        EXPECT_EQ(l.Code, 2) << argumente;
        // rfind with position 0 only matches at the start, so this checks that the error output
        // begins with the usage line.
        EXPECT_EQ(l.Fehler.rfind("Aufruf: tagesfunke settings show\n", 0), 0u) << l.Fehler;
    }
    EXPECT_TRUE(fs::is_empty(System()));
}

} // namespace
