// `tagesfunke import` killed at its rename (strace): the old data file stays whole, the next
// start clears the temporary file away, and the data file reaches the device before it
// replaces the old one.
#include <gtest/gtest.h>

#include "vorlagen.h"

namespace tf {
namespace {

using namespace tf::test;

class AbbruchBeimImport : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string grund = AbbruchNichtMoeglichGrund(); !grund.empty())
            GTEST_SKIP() << grund;
        std::vector<QuellTag> tage = JahrErzeugen(2024);
        ASSERT_TRUE(DateiAnlegen(alt_, XmlErzeugen(tage)));
        tage[9].Losungstext = "Ein anderer Text für den zehnten Tag.";
        ASSERT_TRUE(DateiAnlegen(neu_, XmlErzeugen(tage)));
    }

    static std::string Befehl(const fs::path& stand, std::string_view argumente) {
        return TagesfunkeBefehl(stand, stand / "daten", argumente);
    }
    std::string Importieren(const fs::path& stand, const fs::path& quelle) const {
        return Befehl(stand, "import " + ShellWort(quelle.string()));
    }

    TempOrdner tmp_;
    const fs::path alt_ = tmp_.Pfad() / "alt.xml";
    const fs::path neu_ = tmp_.Pfad() / "neu.xml";
    const fs::path datei_ = fs::path("System") / "Tägliche Losungen 2024 00.wwo";
};

TEST_F(AbbruchBeimImport, AlteDatendateiBleibtUndResteVerschwinden) {
    const fs::path vorher = tmp_.Pfad() / "vorher";
    ASSERT_EQ(ProzessAusfuehren(Importieren(vorher, alt_)).Code, 0);
    const std::string alt = DateiInhalt(vorher / datei_);

    const fs::path ohne = tmp_.Pfad() / "ohne";
    fs::copy(vorher, ohne, fs::copy_options::recursive);
    const int renames = RenamesZaehlen(Importieren(ohne, neu_));
    ASSERT_GE(renames, 1);
    const std::string neu = DateiInhalt(ohne / datei_);
    ASSERT_NE(neu, alt);

    for (int n = 1; n <= renames; ++n) {
        SCOPED_TRACE("Abbruch beim rename " + std::to_string(n));
        const fs::path stand = tmp_.Pfad() / ("abbruch" + std::to_string(n));
        fs::copy(vorher, stand, fs::copy_options::recursive);
        ASSERT_EQ(BeimRenameAbbrechen(n, Importieren(stand, neu_)).Code, kGetoetet);
        EXPECT_EQ(DateiInhalt(stand / datei_), alt);
        EXPECT_EQ(Zwischendateien(stand).size(), 1u);

        // Any start of the program clears it away; the next import completes.
        EXPECT_EQ(ProzessAusfuehren(Befehl(stand, "years")).Aus, "2024\n");
        EXPECT_EQ(Zwischendateien(stand), std::vector<std::string>{});
        ASSERT_EQ(ProzessAusfuehren(Importieren(stand, neu_)).Code, 0);
        EXPECT_EQ(DateiInhalt(stand / datei_), neu);
        EXPECT_EQ(Zwischendateien(stand), std::vector<std::string>{});
    }
}

TEST_F(AbbruchBeimImport, DatendateiVorUndNachDemRenameGesichert) {
    const std::vector<std::string> spur = Schreibspur(Importieren(tmp_.Pfad(), neu_));
    EXPECT_TRUE(GesichertErsetzt(spur, tmp_.Pfad() / datei_));
}

} // namespace
} // namespace tf
