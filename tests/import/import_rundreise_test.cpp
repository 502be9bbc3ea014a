// Import, then read every day back through the data-file reader and its split.
#include <gtest/gtest.h>

#include <set>

#include "core/data/datendatei.h"
#include "core/import/import.h"
#include "vorlagen.h"

namespace tf {
namespace {

using namespace tf::test;

struct Gelesen {
    bool ok = false;
    std::string grund;
    Tagestext text;
};

Gelesen TagLesen(const fs::path& system, int n, const std::string& jahr) {
    RtfDokument rtf;
    Gelesen g;
    const Datendateiergebnis r = xLosungErmitteln(system, n, jahr, rtf);
    if (!r) {
        g.grund = r.Beschreibung;
        return g;
    }
    const Tagestextergebnis t = TagestextAufteilen(rtf, n);
    g.ok = static_cast<bool>(t);
    g.grund = t.Beschreibung;
    g.text = t.Text;
    return g;
}

void JahrVergleichen(const fs::path& system, int jahr, bool nurLatin9) {
    const int tage = jahr % 4 == 0 ? 366 : 365;
    for (int n = 1; n <= tage; ++n) {
        const Gelesen g = TagLesen(system, n, std::to_string(jahr));
        ASSERT_TRUE(g.ok) << "day " << n << ": " << g.grund;
        ASSERT_EQ(g.text, Erwartet(n, nurLatin9)) << "day " << n;
    }
}

TEST(ImportRundreise, JederTagLiestSichWieImportiertZurueck) {
    TempOrdner ordner;
    const fs::path system = ordner.Pfad() / "System";
    fs::create_directories(system);
    const fs::path quelle = ordner.Pfad() / "Losungen Free 2024.zip";
    XmlArt art;
    art.Bom = art.Crlf = true;
    DateiAnlegen(quelle,
                 ZipErzeugen({{"Losungen Free 2024.xml", XmlErzeugen(JahrErzeugen(2024), art)}}));
    std::vector<std::pair<int, int>> schritte;
    const ImportErgebnis e =
        LosungenImportieren(quelle, system, [&](int a, int b) { schritte.emplace_back(a, b); });
    ASSERT_TRUE(e) << e.Beschreibung;
    EXPECT_EQ(e.Jahr, 2024);
    EXPECT_EQ(e.Tage, 366);
    EXPECT_EQ(e.Datei, system / "Tägliche Losungen 2024 00.wwo");
    EXPECT_TRUE(e.Beschreibung.empty());
    ASSERT_EQ(schritte.size(), 366u);
    for (int i = 0; i < 366; ++i)
        EXPECT_EQ(schritte[static_cast<std::size_t>(i)], std::make_pair(i + 1, 366));
    EXPECT_EQ(JahreErmitteln(system), std::vector<std::string>{"2024"});
    JahrVergleichen(system, 2024, false);

    // "1. Johannes 4,16" of the download is "1.Johannes 4,16" in the data file (day 3).
    EXPECT_EQ(TagLesen(system, 3, "2024").text.LosungStelle, "1.Johannes 4,16");
}

TEST(ImportRundreise, CsvInLatin9ErsetztEineAeltereDateiDesJahres) {
    TempOrdner ordner;
    const fs::path system = ordner.Pfad() / "System";
    fs::create_directories(system);
    DateiAnlegen(system / "Tägliche Losungen 2023 00.wwo", "alt");
    const fs::path quelle = ordner.Pfad() / "losungen.txt"; // detected by content
    DateiAnlegen(quelle, CsvErzeugen(JahrErzeugen(2023, true)));
    const ImportErgebnis e = LosungenImportieren(quelle, system);
    ASSERT_TRUE(e) << e.Beschreibung;
    EXPECT_EQ(e.Tage, 365);
    // The data file and the names of its Sundays beside it; no temporary file.
    std::set<std::string> dateien;
    for (const auto& eintrag : fs::directory_iterator(system))
        dateien.insert(eintrag.path().filename().string());
    EXPECT_EQ(dateien, (std::set<std::string>{"Tägliche Losungen 2023 00.wwo",
                                              "Tägliche Losungen 2023 00 Namen.txt"}));
    JahrVergleichen(system, 2023, true);
}

TEST(ImportRundreise, ZeichenAusserhalbVonWindows1252UndAnfuehrungszeichenBleibenErhalten) {
    TempOrdner ordner;
    const fs::path system = ordner.Pfad() / "System";
    fs::create_directories(system);
    std::vector<QuellTag> tage = JahrErzeugen(2023);
    tage[9].Losungstext = "/Er sprach:/ „Ω ẞ“ – {geschweift} \\ #betont# 🙂";
    tage[9].Lehrtextvers = "Römer\u00A08,28";
    const fs::path quelle = ordner.Pfad() / "l.xml";
    DateiAnlegen(quelle, XmlErzeugen(tage));
    ASSERT_TRUE(LosungenImportieren(quelle, system));
    const Gelesen g = TagLesen(system, 10, "2023");
    ASSERT_TRUE(g.ok) << g.grund;
    EXPECT_EQ(g.text.LosungEinleitung, "Er sprach:");
    EXPECT_EQ(g.text.Losung, " „Ω ẞ“ – {geschweift} \\ betont 🙂");
    EXPECT_EQ(g.text.LehrtextStelle, "Römer 8,28");
}

} // namespace
} // namespace tf
