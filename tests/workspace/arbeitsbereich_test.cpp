/*
 * Tests the workspace setup functions: reading the first line of Pfadangabe.txt, finding the first
 * missing required file and building its message, and creating the program and data folders. It
 * also tests removing stale temporary files of ended processes, the default data folder below
 * XDG_DATA_HOME, and the single-instance lock file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/workspace/arbeitsbereich.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

using test::TempOrdner;

struct PfadangabeFall {
    const char* name;
    const char* inhalt;
    const char* erwartet;
};

class PfadangabeTest : public ::testing::TestWithParam<PfadangabeFall> {};

// Each case writes its text to Pfadangabe.txt in a fresh folder and expects only the first line
// back, trimmed.
TEST_P(PfadangabeTest, ErsteZeileGetrimmt) {
    TempOrdner t;
    ASSERT_TRUE(test::DateiAnlegen(t.Pfad() / "Pfadangabe.txt", GetParam().inhalt));
    EXPECT_EQ(PfadangabeLesen(t.Pfad()), GetParam().erwartet);
}

// The cases show that CRLF and LF both end the first line, and that an empty first line yields ""
// even with a path after it. They also show that a single CP1252 byte comes back in its two-byte
// UTF-8 form.
INSTANTIATE_TEST_SUITE_P(
    Faelle, PfadangabeTest,
    ::testing::Values(
        PfadangabeFall{"mit_folgezeilen", "/losung/\r\nweitere\r\nZeilen", "/losung/"},
        PfadangabeFall{"nur_blanks", "     ", ""}, PfadangabeFall{"leer", "", ""},
        PfadangabeFall{"beginnt_mit_umbruch", "\r\n/losung/", ""},
        PfadangabeFall{"blanks_aussen", "  http://example.org/l/  \r\n", "http://example.org/l/"},
        PfadangabeFall{"nur_lf", "/a/\nb", "/a/"},
        PfadangabeFall{"umlaut_cp1252", "/l\xF6sung/", "/l\xC3\xB6sung/"}),
    [](const auto& fall) { return std::string(fall.param.name); });

// A missing Pfadangabe.txt is no error: the result is the same empty string as for an empty file.
TEST(Pfadangabe, FehlendeDateiGibtLeer) {
    TempOrdner t;
    EXPECT_EQ(PfadangabeLesen(t.Pfad()), "");
}

TEST(Pflichtdateien, ErsteFehlendeInTestreihenfolge) {
    TempOrdner t;
    for (auto name : kPflichtdateien)
        ASSERT_TRUE(test::DateiAnlegen(t.Pfad() / name, "x"));
    EXPECT_EQ(ErsteFehlendePflichtdatei(t.Pfad()), std::nullopt);

    // Removing one file at a time shows that the result is the first missing name in the checked
    // order, not just any missing one.
    fs::remove(t.Pfad() / "unten.html");
    EXPECT_EQ(ErsteFehlendePflichtdatei(t.Pfad()), "unten.html");

    fs::remove(t.Pfad() / "beisp.html");
    fs::remove(t.Pfad() / "xgdown001.gif");
    // With three files missing, xgdown001.gif is expected, so it comes before both beisp.html and
    // unten.html in the order checked.
    EXPECT_EQ(ErsteFehlendePflichtdatei(t.Pfad()), "xgdown001.gif");
}

TEST(Pflichtdateien, Meldung) {
    // The message uses CRLF line ends and puts a fixed "[Programmpfad]\System\" prefix in front of
    // the file name.
    EXPECT_EQ(PflichtdateiMeldung("unten.html"),
              "[Programmpfad]\\System\\unten.html\r\nDie Datei ist beschädigt oder nicht "
              "vorhanden!\r\n\r\nSie können das Problem nur durch eine Neuinstallation des "
              "Programms beheben.");
}

TEST(Arbeitsbereich, LegtOrdnerAn) {
    TempOrdner t;
    // Without a given data folder, the default one is created and returned in Datenordner.
    const auto ab = ArbeitsbereichEinrichten(t.Pfad() / "prog", std::nullopt);
    EXPECT_TRUE(fs::is_directory(t.Pfad() / "prog" / "System"));
    EXPECT_TRUE(fs::is_directory(t.Pfad() / "prog" / "Hilfe"));
    EXPECT_TRUE(fs::is_directory(ab.Datenordner));
    EXPECT_EQ(ab.Datenordner.filename(), "losung");
    EXPECT_EQ(ab.Datenordner.parent_path().parent_path().filename(), "Editor für Tagesfunke");
}

// A settings save or an import killed before its rename leaves its temporary file in the
// Systemordner; the next start removes it, but not that of a process still writing.
TEST(Arbeitsbereich, StartRaeumtResteImSystemordnerAuf) {
    TempOrdner t;
    const fs::path system = t.Pfad() / "prog" / "System";
    fs::create_directories(system);
    // The pid in the name tells whose file it is: BeendeterProzess gives a process that has ended,
    // and getppid gives the test's parent, which is still running.
    const fs::path rest =
        system / (".ilOptions3.dat.tf-" + std::to_string(test::BeendeterProzess()) + "-a8Zq0B");
    const fs::path laufend =
        system / (".ilOptions3.dat.tf-" + std::to_string(::getppid()) + "-a8Zq0B");
    ASSERT_TRUE(test::DateiAnlegen(rest, "halb"));
    ASSERT_TRUE(test::DateiAnlegen(laufend, "halb"));
    ArbeitsbereichEinrichten(t.Pfad() / "prog", t.Pfad() / "daten");
    EXPECT_FALSE(fs::exists(rest));
    EXPECT_TRUE(fs::exists(laufend));
}

TEST(Arbeitsbereich, DatenordnerAusXdg) {
    TempOrdner t;
    const char* alt = std::getenv("XDG_DATA_HOME");
    // The old value is saved so that the variable can be restored below; EXPECT_EQ does not return
    // on failure, so the restore runs even then.
    const std::string gesichert = alt ? alt : "";
    setenv("XDG_DATA_HOME", t.Pfad().c_str(), 1);
    EXPECT_EQ(StandardDatenordner(AnwendungsdatenOrdner()),
              t.Pfad() / "Kolvander" / "Editor für Tagesfunke" / "Internet" / "losung");
    if (alt)
        setenv("XDG_DATA_HOME", gesichert.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(EinzelInstanz, ZweiterHalterScheitert) {
    TempOrdner t;
    EinzelInstanzSperre erste(t.Pfad() / "x.lock");
    ASSERT_TRUE(erste.Erhalten());
    {
        // The inner scope ends the second lock object before the first, so the first holder is
        // still in place while the second tries.
        EinzelInstanzSperre zweite(t.Pfad() / "x.lock");
        EXPECT_FALSE(zweite.Erhalten());
        EXPECT_TRUE(zweite.AndereInstanz());
    }
}

// A lock file that cannot be created is no other instance: the program must still start.
TEST(EinzelInstanz, UnanlegbareSperrdateiIstKeineAndereInstanz) {
    TempOrdner t;
    // A regular file stands where the folder should be, so creating the lock file fails.
    ASSERT_TRUE(test::DateiAnlegen(t.Pfad() / "keinordner", ""));
    EinzelInstanzSperre sperre(t.Pfad() / "keinordner" / "x.lock");
    EXPECT_FALSE(sperre.Erhalten());
    EXPECT_FALSE(sperre.AndereInstanz());
}

TEST(EinzelInstanz, FreigabeNachEnde) {
    TempOrdner t;
    { EinzelInstanzSperre erste(t.Pfad() / "x.lock"); }
    EinzelInstanzSperre danach(t.Pfad() / "x.lock");
    EXPECT_TRUE(danach.Erhalten());
}

} // namespace
} // namespace tf
