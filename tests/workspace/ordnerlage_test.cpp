// Which folders a program uses: in place, installed, or from --program-dir.
#include <gtest/gtest.h>

#include "core/workspace/ordnerlage.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

// A temporary tree of folders and files.
class Baum {
  public:
    // Turns a path relative to the tree into one below its temporary folder, so b / "usr/bin" is
    // an absolute path.
    fs::path operator/(const fs::path& p) const { return tmp_.Pfad() / p; }
    void Datei(const fs::path& rel, std::string_view inhalt) const {
        // The parent folders are created first, so that nested relative paths such as
        // "quelle/Unterordner/x.txt" can be written.
        fs::create_directories((*this / rel).parent_path());
        test::DateiAnlegen(*this / rel, inhalt);
    }
    std::string Lesen(const fs::path& rel) const { return test::DateiInhalt(*this / rel); }

  private:
    test::TempOrdner tmp_;
};

// One folder-layout case: where the executable lies, whether the shared data folder and the option
// are present, and the four folders expected.
struct LageFall {
    const char* name;
    const char* programmdatei; // folder of the executable, below the tree
    bool shareVorhanden;       // usr/share/tagesfunke exists
    bool programmordnerOption;
    // Expected, below the tree ("" = the per-user folder).
    const char* programmordner;
    const char* hilfeordner;
    const char* systemordner;
    const char* installationsordner;
};

class Ordnerlagen : public ::testing::TestWithParam<LageFall> {};

// The tree always has usr/bin and build. The share folder is made only when the case asks for it,
// and the option folder "eigen" is passed but never created.
TEST_P(Ordnerlagen, Bestimmen) {
    const LageFall& f = GetParam();
    Baum b;
    fs::create_directories(b / "usr/bin");
    fs::create_directories(b / "build");
    if (f.shareVorhanden)
        fs::create_directories(b / "usr/share/tagesfunke");
    const fs::path benutzer = b / "home/.local/share";
    const std::optional<fs::path> option =
        f.programmordnerOption ? std::optional<fs::path>(b / "eigen") : std::nullopt;

    const Ordnerlage lage = OrdnerlageBestimmen(b / f.programmdatei, option, benutzer);

    // Maps a case's relative path to an absolute one below the tree; "" stands for the per-user
    // System folder below benutzer.
    const auto erwartet = [&](const char* rel) {
        return std::string(rel).empty() ? benutzer / "Kolvander/Editor für Tagesfunke/System"
                                        : b / rel;
    };
    // Programmordner and Hilfeordner are compared after lexically_normal, while Systemordner is
    // compared as returned.
    EXPECT_EQ(lage.Programmordner.lexically_normal(), erwartet(f.programmordner));
    EXPECT_EQ(lage.Hilfeordner.lexically_normal(), erwartet(f.hilfeordner));
    EXPECT_EQ(lage.Systemordner, erwartet(f.systemordner));
    // An empty expectation means no installation was found, so the result must be an empty path;
    // the path is printed on failure.
    if (std::string(f.installationsordner).empty())
        EXPECT_TRUE(lage.Installationsordner.empty()) << lage.Installationsordner;
    else
        EXPECT_EQ(lage.Installationsordner.lexically_normal(), b / f.installationsordner);
}

// am_ort stays in place although a share folder exists, since the executable is not in usr/bin.
// installiert takes Hilfe and the installation from usr/share and System from the per-user folder.
// bin_ohne_share falls back to in place, and with the option, eigen wins over both.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Ordnerlagen,
    ::testing::Values(LageFall{"am_ort", "build", true, false, "build", "build/Hilfe",
                               "build/System", ""},
                      LageFall{"installiert", "usr/bin", true, false, "usr/bin",
                               "usr/share/tagesfunke/Hilfe", "", "usr/share/tagesfunke"},
                      LageFall{"installiert_mit_schraegstrich", "usr/bin/", true, false, "usr/bin/",
                               "usr/share/tagesfunke/Hilfe", "", "usr/share/tagesfunke"},
                      LageFall{"bin_ohne_share", "usr/bin", false, false, "usr/bin",
                               "usr/bin/Hilfe", "usr/bin/System", ""},
                      LageFall{"option_vor_installation", "usr/bin", true, true, "eigen",
                               "eigen/Hilfe", "eigen/System", ""},
                      LageFall{"option_am_ort", "build", false, true, "eigen", "eigen/Hilfe",
                               "eigen/System", ""}),
    tf::test::NachName());

// Files already in the target are kept whatever their content, and a dangling symlink counts as
// present; subfolders of the source are never copied.
TEST(FehlendeDateienKopieren, KopiertNurWasFehlt) {
    Baum b;
    b.Datei("quelle/xgdown001.gif", "GIF-neu");
    b.Datei("quelle/ilOptions3.dat", "Vorgabe");
    b.Datei("quelle/Tägliche Losungen 2026 00.wwo", "Demo");
    b.Datei("quelle/Unterordner/x.txt", "nie");
    b.Datei("ziel/ilOptions3.dat", "vom Benutzer");
    b.Datei("ziel/Tägliche Losungen 2026 00.wwo", "eigene Daten");
    fs::create_symlink(b / "fehlt", b / "ziel/xgdown001.gif"); // dangling: still the user's

    // Nothing is missing, so nothing is copied and 0 is returned.
    EXPECT_EQ(FehlendeDateienKopieren(b / "quelle", b / "ziel"), 0);
    EXPECT_EQ(b.Lesen("ziel/ilOptions3.dat"), "vom Benutzer");
    EXPECT_EQ(b.Lesen("ziel/Tägliche Losungen 2026 00.wwo"), "eigene Daten");
    EXPECT_TRUE(fs::is_symlink(b / "ziel/xgdown001.gif"));
    EXPECT_FALSE(fs::exists(b / "ziel/Unterordner"));

    fs::remove(b / "ziel/xgdown001.gif");
    fs::remove(b / "ziel/Tägliche Losungen 2026 00.wwo");
    // The two removed files are copied again and counted, while the user's ilOptions3.dat stays
    // untouched.
    EXPECT_EQ(FehlendeDateienKopieren(b / "quelle", b / "ziel"), 2);
    EXPECT_EQ(b.Lesen("ziel/xgdown001.gif"), "GIF-neu");
    EXPECT_EQ(b.Lesen("ziel/Tägliche Losungen 2026 00.wwo"), "Demo");
    EXPECT_EQ(b.Lesen("ziel/ilOptions3.dat"), "vom Benutzer");
    // Nothing else: no temporary files left beside the copies.
    EXPECT_EQ(std::distance(fs::directory_iterator(b / "ziel"), fs::directory_iterator()), 3);
}

// A missing source folder is no error: 0 is returned and the target stays empty.
TEST(FehlendeDateienKopieren, OhneQuelleNichts) {
    Baum b;
    fs::create_directories(b / "ziel");
    EXPECT_EQ(FehlendeDateienKopieren(b / "gibt-es-nicht", b / "ziel"), 0);
    EXPECT_TRUE(fs::is_empty(b / "ziel"));
}

TEST(Arbeitsbereich, InstalliertWirdDerBenutzerordnerBestueckt) {
    Baum b;
    b.Datei("usr/share/tagesfunke/System/beisp.html", "Beispiel");
    b.Datei("usr/share/tagesfunke/Hilfe/Nutzungsbedingungen.rtf", "{\\rtf1}");
    fs::create_directories(b / "usr/bin");
    const fs::path benutzer = b / "home/.local/share";

    // The layout is determined for an installed executable and passed straight into the setup, as
    // at a program start.
    const Arbeitsbereich ab = ArbeitsbereichEinrichten(
        OrdnerlageBestimmen(b / "usr/bin", std::nullopt, benutzer), b / "daten");

    // The per-user System folder is filled from the installation's System folder, while Hilfe is
    // used in place from usr/share.
    EXPECT_EQ(ab.Systemordner, benutzer / "Kolvander/Editor für Tagesfunke/System");
    EXPECT_EQ(b.Lesen("home/.local/share/Kolvander/Editor für Tagesfunke/System/beisp.html"),
              "Beispiel");
    EXPECT_EQ(ab.Hilfeordner, b / "usr/share/tagesfunke/Hilfe");
    EXPECT_EQ(ab.Datenordner, b / "daten");
    EXPECT_TRUE(fs::is_directory(ab.Datenordner));
    // The installation stays as it was.
    EXPECT_FALSE(fs::exists(b / "usr/bin/System"));
    EXPECT_FALSE(fs::exists(b / "usr/bin/Hilfe"));
}

} // namespace
} // namespace tf
