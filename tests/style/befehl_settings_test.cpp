// The "settings" command of the tagesfunke executable.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/style/einstellungsdatei.h"
#include "tests/style/testhilfen.h"

namespace {

namespace fs = std::filesystem;

struct Lauf {
    int Code = -1;
    std::string Aus;
    std::string Fehler;
};

class SettingsBefehl : public ::testing::Test {
  protected:
    fs::path System() const { return ordner.Pfad() / "System"; }

    void SetUp() override { fs::create_directories(System()); }

    Lauf Aufrufen(const std::string& argumente) const {
        const fs::path aus = ordner.Pfad() / "aus.txt";
        const fs::path fehler = ordner.Pfad() / "fehler.txt";
        const std::string befehl =
            std::string("'") + TF_BINARY_DIR + "/tagesfunke' --program-dir '" +
            ordner.Pfad().string() + "' --data-dir '" + (ordner.Pfad() / "daten").string() + "' " +
            argumente + " >'" + aus.string() + "' 2>'" + fehler.string() + "'";
        const int status = std::system(befehl.c_str());
        Lauf l;
        l.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        l.Aus = tf::test::DateiLesen(aus);
        l.Fehler = tf::test::DateiLesen(fehler);
        return l;
    }

    static std::vector<std::string> Zeilen(const std::string& text) {
        std::vector<std::string> zeilen;
        std::istringstream ein(text);
        for (std::string z; std::getline(ein, z);)
            zeilen.push_back(z);
        return zeilen;
    }

    tf::test::TempOrdner ordner;
};

TEST_F(SettingsBefehl, ResetSchreibtDieDateiDesErstenStarts) {
    tf::test::DateiSchreiben(System() / "ilOptions3.dat", "alt");
    const Lauf l = Aufrufen("settings reset");
    EXPECT_EQ(l.Code, 0) << l.Fehler;
    EXPECT_EQ(tf::test::DateiLesen(System() / "ilOptions3.dat"),
              tf::test::Fixture("erster_start.dat"));
    EXPECT_EQ(std::distance(fs::directory_iterator(System()), fs::directory_iterator()), 1);
}

TEST_F(SettingsBefehl, ShowOhneDateiZeigtErstenStartUndSchreibtNichts) {
    const Lauf l = Aufrufen("settings show");
    ASSERT_EQ(l.Code, 0) << l.Fehler;
    const auto zeilen = Zeilen(l.Aus);
    ASSERT_EQ(zeilen.size(), 39u + 23u);
    EXPECT_EQ(zeilen[0], "Name = 99990000000000    z.B.: Lemon");
    EXPECT_EQ(zeilen[1], "BibLink = 0");
    EXPECT_EQ(zeilen[24], "Titel1Farbe = 40");
    EXPECT_EQ(zeilen[38], "Frameset = ../../index.html");
    // The presets follow the 39 field lines directly.
    EXPECT_EQ(zeilen[39], "z.B.: Beige");
    EXPECT_EQ(zeilen[42], "z.B.: Gelbgrün");
    EXPECT_EQ(zeilen[61], "z.B.: Zentriert hell");
    EXPECT_TRUE(fs::is_empty(System()));
}

TEST_F(SettingsBefehl, ShowZeigtGespeichertenStand) {
    tf::EinstellungsStand s;
    s.Aktuell().Startseite = "../start.html";
    s.Aktuell().Frei1 = 7;
    ASSERT_TRUE(s.AktuelleSpeichern("Grün"));
    s.AuswahlAufheben();
    ASSERT_TRUE(tf::StilSpeichern(System(), s));
    const Lauf l = Aufrufen("settings show");
    ASSERT_EQ(l.Code, 0) << l.Fehler;
    const auto zeilen = Zeilen(l.Aus);
    ASSERT_EQ(zeilen.size(), 40u);
    EXPECT_EQ(zeilen[0], "Name = ");
    EXPECT_EQ(zeilen[6], "Frei1 = 7");
    EXPECT_EQ(zeilen[35], "Startseite = ../start.html");
    EXPECT_EQ(zeilen[39], "Grün");
}

TEST_F(SettingsBefehl, FalscherAufruf) {
    for (const char* argumente : {"settings", "settings zeigen", "settings show mehr"}) {
        const Lauf l = Aufrufen(argumente);
        EXPECT_EQ(l.Code, 2) << argumente;
        EXPECT_EQ(l.Fehler.rfind("Aufruf: tagesfunke settings show\n", 0), 0u) << l.Fehler;
    }
    EXPECT_TRUE(fs::is_empty(System()));
}

} // namespace
