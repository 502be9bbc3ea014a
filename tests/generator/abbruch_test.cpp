// `tagesfunke generate` killed at each of its renames (strace): meanwhile every file of the
// edition is whole and every page finds its pictures; the next complete run leaves the tree of
// a run without a kill and no temporary file. And what reaches the device before a rename.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/datei.h"
#include "core/data/datendatei.h"
#include "core/data/datendatei_schreiber.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// A year of four days: few renames, so that a kill at every one of them stays cheap.
constexpr int kTage = 4;

// Program folder with the installation files and a data file of 2026, empty data folder.
void StandAnlegen(const fs::path& stand) {
    fs::create_directories(stand / "prog");
    test::InstallationsdateienKopieren(stand / "prog" / "System");
    std::vector<std::string> saetze;
    for (int n = 1; n <= kTage; ++n)
        saetze.push_back(TagesdatensatzErzeugen(Tagestext{
            "", "Vers " + std::to_string(n), "Psalm 23", "", "Lehrtext", "Römer 8,28"}));
    ASSERT_TRUE(DateiErsetzen(stand / "prog" / "System" / DatendateiName("2026"),
                              DatendateiErzeugen(2026, saetze)));
    fs::create_directories(stand / "daten");
}

// Pictures that a page of `ordner` names in a src attribute and that are not there.
std::vector<std::string> FehlendeBilder(const fs::path& ordner) {
    std::vector<std::string> fehlt;
    for (const auto& e : fs::directory_iterator(ordner)) {
        if (e.path().extension() != ".html")
            continue;
        const std::string seite = test::DateiInhalt(e.path());
        for (std::size_t pos = seite.find("src=\""); pos != std::string::npos;
             pos = seite.find("src=\"", pos + 1)) {
            const std::size_t anfang = pos + 5;
            const std::string bild = seite.substr(anfang, seite.find('"', anfang) - anfang);
            if (bild.ends_with(".gif") && !fs::exists(ordner / bild))
                fehlt.push_back(e.path().filename().string() + ": " + bild);
        }
    }
    return fehlt;
}

// From the edition in one preset to the edition in another.
struct Stilwechsel {
    const char* Name;
    const char* Von;
    const char* Nach;
    bool Modern;
};

void PrintTo(const Stilwechsel& w, std::ostream* os) {
    *os << w.Name;
}

class AbbruchImLauf : public ::testing::TestWithParam<Stilwechsel> {
  protected:
    void SetUp() override {
        if (const std::string grund = test::AbbruchNichtMoeglichGrund(); !grund.empty())
            GTEST_SKIP() << grund;
    }

    std::string Erstellen(const fs::path& stand, const char* vorgabe) const {
        return test::TagesfunkeBefehl(stand / "prog", stand / "daten",
                                      "generate 2026 --preset " + test::ShellWort(vorgabe) +
                                          (GetParam().Modern ? " --modern" : ""));
    }
};

TEST_P(AbbruchImLauf, BeiJedemRenameGanzeDateienMitBildernUndDannAufgeraeumt) {
    const Stilwechsel& w = GetParam();
    const test::TempOrdner tmp;
    const fs::path vorher = tmp.Pfad() / "vorher";
    StandAnlegen(vorher);
    ASSERT_EQ(test::ProzessAusfuehren(Erstellen(vorher, w.Von)).Code, 0);
    const auto alt = test::Baum(vorher / "daten");
    const std::string altEinstellungen =
        test::DateiInhalt(vorher / "prog" / "System" / "ilOptions3.dat");

    // The same change without a kill, and the number of its renames.
    const fs::path ohne = tmp.Pfad() / "ohne";
    fs::copy(vorher, ohne, fs::copy_options::recursive);
    const int renames = test::RenamesZaehlen(Erstellen(ohne, w.Nach));
    ASSERT_GT(renames, 2 * kTage);
    const auto neu = test::Baum(ohne / "daten");
    ASSERT_NE(neu, alt);

    for (int n = 1; n <= renames; ++n) {
        SCOPED_TRACE("Abbruch beim rename " + std::to_string(n) + " von " +
                     std::to_string(renames));
        const fs::path stand = tmp.Pfad() / ("abbruch" + std::to_string(n));
        fs::copy(vorher, stand, fs::copy_options::recursive);
        ASSERT_EQ(test::BeimRenameAbbrechen(n, Erstellen(stand, w.Nach)).Code, test::kGetoetet);

        // Killed: the one temporary file whose rename did not happen, everything else whole
        // (old or new), every page with its pictures, the settings file as before (its save
        // is the run's last rename).
        const std::vector<std::string> reste = test::Zwischendateien(stand);
        EXPECT_EQ(reste.size(), 1u) << ::testing::PrintToString(reste);
        for (const auto& [name, bytes] : test::Baum(stand / "daten")) {
            if (std::find(reste.begin(), reste.end(), "daten/" + name) != reste.end())
                continue;
            const bool ganz = (alt.contains(name) && alt.at(name) == bytes) ||
                              (neu.contains(name) && neu.at(name) == bytes);
            EXPECT_TRUE(ganz) << name;
        }
        EXPECT_EQ(FehlendeBilder(stand / "daten" / "2026"), std::vector<std::string>{});
        EXPECT_EQ(test::DateiInhalt(stand / "prog" / "System" / "ilOptions3.dat"),
                  altEinstellungen);

        // The next complete run.
        const test::Ausgabe fertig = test::ProzessAusfuehren(Erstellen(stand, w.Nach));
        ASSERT_EQ(fertig.Code, 0) << fertig.Fehler;
        EXPECT_EQ(test::Baum(stand / "daten"), neu);
        EXPECT_EQ(test::Zwischendateien(stand), std::vector<std::string>{});
        fs::remove_all(stand);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, AbbruchImLauf,
    ::testing::Values(
        // Arrows 001 to 009, print pages added.
        Stilwechsel{"NeuePfeileUndDruckseiten", "z.B.: Blau", "z.B.: Schwarz Neon", false},
        // Arrows 009 to 001, print pages removed.
        Stilwechsel{"AltePfeileOhneDruckseiten", "z.B.: Schwarz Neon", "z.B.: Blau", false},
        Stilwechsel{"MitModernerAusgabe", "z.B.: Blau", "z.B.: Schwarz Neon", true}),
    [](const ::testing::TestParamInfo<Stilwechsel>& fall) { return fall.param.Name; });

// The settings file is flushed before and after its rename; the pages are not flushed (a run
// writes them again).
TEST(Datentraeger, EinstellungenGesichertSeitenNicht) {
    if (const std::string grund = test::AbbruchNichtMoeglichGrund(); !grund.empty())
        GTEST_SKIP() << grund;
    const test::TempOrdner tmp;
    StandAnlegen(tmp.Pfad());
    const std::vector<std::string> spur = test::Schreibspur(
        test::TagesfunkeBefehl(tmp.Pfad() / "prog", tmp.Pfad() / "daten", "generate 2026"));
    ASSERT_FALSE(spur.empty());
    EXPECT_TRUE(test::GesichertErsetzt(spur, tmp.Pfad() / "prog" / "System" / "ilOptions3.dat"));
    const std::string daten = "<" + (tmp.Pfad() / "daten").string();
    for (const std::string& zeile : spur)
        EXPECT_FALSE(zeile.starts_with("fsync(") && zeile.find(daten) != std::string::npos)
            << zeile;
}

} // namespace
} // namespace tf
