// An imported year generates day pages whose Bible links find their books.
#include <gtest/gtest.h>

#include "core/generator/lauf.h"
#include "core/import/import.h"
#include "core/style/einstellung.h"
#include "vorlagen.h"

namespace tf {
namespace {

using namespace tf::test;

TEST(ImportGenerator, ImportierteStellenBekommenBibellinks) {
    TempOrdner tmp;
    Arbeitsbereich ab;
    ab.Programmordner = tmp.Pfad();
    ab.Systemordner = tmp.Pfad() / "System";
    ab.Datenordner = tmp.Pfad() / "Daten" / "losung";
    fs::create_directories(ab.Datenordner);
    InstallationsdateienKopieren(ab.Systemordner);

    const fs::path quelle = tmp.Pfad() / "Losungen 2024.xml";
    DateiAnlegen(quelle, XmlErzeugen(JahrErzeugen(2024)));
    const ImportErgebnis imp = LosungenImportieren(quelle, ab.Systemordner);
    ASSERT_TRUE(imp) << imp.Beschreibung;

    Einstellung stil = StandardEinstellung();
    stil.BibLink = 1;
    stil.BibUebers = "UE/";
    const Erstellungsergebnis r =
        TagesfunkeErstellen(Erstellungsauftrag{ab, stil, Jahr::AusText("2024")});
    ASSERT_TRUE(r) << r.Beschreibung;

    const struct {
        const char* seite;
        const char* link;
    } faelle[] = {
        {"0103.html", "href=\"../../bibel/ue/1joh4.html#16\""},  // "1. Johannes 4,16"
        {"0106.html", "href=\"../../bibel/ue/psal90.html#12\""}, // "Psalmen 90,12"
        {"0109.html", "href=\"../../bibel/ue/hohe8.html#6\""},   // "Hohes Lied 8,6"
        {"0110.html", "href=\"../../bibel/ue/2mos14.html#14\""}, // "2. Mose 14,14"
    };
    for (const auto& f : faelle) {
        const std::string seite = DateiInhalt(ab.Datenordner / "2024" / f.seite);
        EXPECT_NE(seite.find(f.link), std::string::npos) << f.seite;
    }
}

} // namespace
} // namespace tf
