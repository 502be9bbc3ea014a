// The command line's generate and preview commands, run as a process.
#include <gtest/gtest.h>

#include "core/base/datei.h"
#include "core/data/datendatei.h"
#include "core/data/datendatei_schreiber.h"
#include "core/data/namensdatei.h"
#include "core/preview/beispiele.h"
#include "core/style/einstellungsdatei.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

using test::Ausgabe;

// Fixture with a program folder whose System subfolder holds copies of the installation files, and
// a data folder path that SetUp does not create; each test writes the data file it needs and runs
// the program through Aufruf.
class Befehl : public ::testing::Test {
  protected:
    void SetUp() override {
        programm_ = tmp_.Pfad() / "prog";
        system_ = programm_ / "System";
        daten_ = tmp_.Pfad() / "daten";
        fs::create_directories(programm_);
        test::InstallationsdateienKopieren(system_);
    }

    // Writes the data file for jahr with tage day records; the first kurzeTage of them hold only a
    // short RTF paragraph without the day's texts.
    void Datendatei(int jahr, int tage, int kurzeTage = 0) {
        std::vector<std::string> saetze;
        for (int n = 1; n <= tage; ++n)
            saetze.push_back(n <= kurzeTage ? std::string("{\\rtf1 kurz\\par}")
                                            : TagesdatensatzErzeugen(Tagestext{
                                                  "", "Vers " + std::to_string(n), "Psalm 23", "",
                                                  "Lehrtext", "Römer 8,28"}));
        ASSERT_TRUE(DateiErsetzen(system_ / DatendateiName(std::to_string(jahr)),
                                  DatendateiErzeugen(jahr, saetze)));
    }

    Ausgabe Aufruf(std::string_view argumente) const {
        return test::TagesfunkeAufrufen(programm_, daten_, argumente);
    }

    test::TempOrdner tmp_;
    fs::path programm_;
    fs::path system_;
    fs::path daten_;
};

// A successful run puts the success message in Fehler and only the edition folder in Aus. It also
// stores the run in the settings file, which the U() and List1 checks read back.
TEST_F(Befehl, ErstelltDenJahrgangUndVermerktDenLauf) {
    Datendatei(2005, 365);
    const Ausgabe a = Aufruf("generate 2005");
    EXPECT_EQ(a.Code, 0) << a.Fehler;
    EXPECT_EQ(a.Fehler, "Die Tagesfunke wurden erstellt!\n");
    EXPECT_EQ(a.Aus, (daten_ / "2005").string() + "\n");
    EXPECT_TRUE(fs::exists(daten_ / "2005" / "1231.html"));
    EXPECT_TRUE(fs::exists(daten_ / "heute.html"));
    // The settings file keeps the run's preset.
    const EinstellungsStand stand = StilLaden(system_);
    EXPECT_EQ(stand.U(), 24);
    EXPECT_NE(stand.List1().front().find("    für 2005: "), std::string::npos);
}

// --preset selects a stored preset by name, and the DeepSkyBlue title row shows it was applied; an
// unknown name exits with 1 and quotes the name.
TEST_F(Befehl, GespeicherteVorgabe) {
    Datendatei(2005, 365);
    const Ausgabe a = Aufruf("generate 2005 --preset 'z.B.: Blau'");
    ASSERT_EQ(a.Code, 0) << a.Fehler;
    // Title row 1 in DeepSkyBlue.
    EXPECT_NE(test::DateiInhalt(daten_ / "2005" / "0101.html").find("<td bgcolor=\"#00BFFF\">"),
              std::string::npos);

    const Ausgabe b = Aufruf("generate 2005 --preset 'z.B.: Gibt es nicht'");
    EXPECT_EQ(b.Code, 1);
    EXPECT_EQ(b.Fehler,
              "Es ist keine Einstellung unter dem Namen \"z.B.: Gibt es nicht\" gespeichert.\n");
}

// A missing data file is reported by its Windows-style path under [Programmpfad], and neither the
// edition nor the settings file is written. A missing installation file is reported first by its
// path. Malformed arguments exit with 2, distinct from the failure code 1.
TEST_F(Befehl, Verweigerungen) {
    const Ausgabe ohneDatei = Aufruf("generate 2005");
    EXPECT_EQ(ohneDatei.Code, 1);
    EXPECT_EQ(ohneDatei.Fehler,
              "[Programmpfad]\\System\\Tägliche Losungen 2005 00.wwo\n"
              "Die Datendatei für die Losungen ist nicht vorhanden oder beschädigt!\n\n"
              "Die Tagesfunke konnten nicht erstellt werden.\n");
    EXPECT_EQ(ohneDatei.Aus, "");
    EXPECT_FALSE(fs::exists(daten_ / "2005"));
    EXPECT_FALSE(fs::exists(system_ / kEinstellungsdateiname));

    fs::remove(system_ / "unten.html");
    const Ausgabe ohnePflicht = Aufruf("generate 2005");
    EXPECT_EQ(ohnePflicht.Code, 1);
    EXPECT_EQ(ohnePflicht.Fehler.rfind("[Programmpfad]\\System\\unten.html\n", 0), 0u)
        << ohnePflicht.Fehler;

    for (const char* falsch :
         {"generate", "generate 2005 2006", "generate 2005 --preset", "preview x"})
        EXPECT_EQ(Aufruf(falsch).Code, 2) << falsch;
}

// Each day without text adds one line but does not fail the run; a plain file in place of the year
// folder gives exit 1 and the incomplete message instead of the success one, and no folder is
// printed.
TEST_F(Befehl, TageOhneTextUndFehlschlag) {
    Datendatei(2005, 365, 2);
    const Ausgabe a = Aufruf("generate 2005");
    EXPECT_EQ(a.Code, 0);
    EXPECT_EQ(a.Fehler, "kein Losungstext vorhanden!\nkein Losungstext vorhanden!\nDie Tagesfunke "
                        "wurden erstellt!\n");

    fs::remove_all(daten_ / "2005");
    ASSERT_TRUE(test::DateiAnlegen(daten_ / "2005", ""));
    const Ausgabe b = Aufruf("generate 2005");
    EXPECT_EQ(b.Code, 1);
    EXPECT_EQ(b.Fehler.find("Die Tagesfunke wurden erstellt!"), std::string::npos);
    EXPECT_NE(b.Fehler.find("Die Tagesfunke wurden nicht vollständig erstellt: "),
              std::string::npos);
    EXPECT_EQ(b.Aus, "");
}

// --modern writes a second edition under modern and prints both folders. A names file belonging to
// another data file is skipped with one notice, and only a modern run reads it. A file blocking
// the modern folder is reported with a count and the first failing path, and a repeated --modern
// is a usage error.
TEST_F(Befehl, ModerneAusgabe) {
    Datendatei(2005, 365);
    const fs::path modern = daten_ / "modern" / "2005";
    const Ausgabe a = Aufruf("generate 2005 --modern");
    EXPECT_EQ(a.Code, 0) << a.Fehler;
    EXPECT_EQ(a.Fehler, "Die Tagesfunke wurden erstellt!\n");
    EXPECT_EQ(a.Aus, (daten_ / "2005").string() + "\n" + modern.string() + "\n");
    EXPECT_TRUE(fs::exists(modern / "1231.html"));
    EXPECT_TRUE(fs::exists(modern / "losungen-2005.ics"));

    // A names file of another data file: left out, with one line after the run's message.
    const Namensliste fremd{2005, {1, 2}, {{{2005, 3, 25}, "Karfreitag"}}};
    ASSERT_TRUE(test::DateiAnlegen(system_ / NamensdateiName("2005"), NamensdateiText(fremd)));
    const Ausgabe n = Aufruf("generate 2005 --modern");
    EXPECT_EQ(n.Code, 0) << n.Fehler;
    EXPECT_EQ(n.Fehler, "Die Tagesfunke wurden erstellt!\nDie Datei „Tägliche Losungen 2005 00 "
                        "Namen.txt“ wird nicht verwendet (sie gehört zu einer anderen Datendatei "
                        "des Jahres); die moderne Ausgabe erscheint ohne Sonntagsnamen.\n");
    // The classic edition alone does not look at the names.
    EXPECT_EQ(Aufruf("generate 2005").Fehler, "Die Tagesfunke wurden erstellt!\n");
    fs::remove(system_ / NamensdateiName("2005"));

    // Modern files that cannot be written are reported like classic ones.
    fs::remove_all(daten_ / "modern");
    ASSERT_TRUE(test::DateiAnlegen(daten_ / "modern", ""));
    const Ausgabe b = Aufruf("generate 2005 --modern");
    EXPECT_EQ(b.Code, 1);
    EXPECT_EQ(b.Fehler, "Die Tagesfunke wurden nicht vollständig erstellt: 371 Dateien konnten "
                     "nicht geschrieben oder entfernt werden, zuerst " +
                         (modern / "stil.css").string() + " (ein Teil des Pfades ist kein Ordner).\n");
    EXPECT_EQ(b.Aus, "");

    EXPECT_EQ(Aufruf("generate 2005 --modern --modern").Code, 2);
}

// preview writes temp.html and tempk.html into System, byte for byte what the sample builders give
// for the current preset loaded from that folder.
TEST_F(Befehl, Vorschau) {
    const Ausgabe a = Aufruf("preview");
    EXPECT_EQ(a.Code, 0) << a.Fehler;
    const Einstellung stil = StilLaden(system_).Aktuell();
    EXPECT_EQ(test::DateiInhalt(system_ / "temp.html"), BeispielLosungSeiteErstellen(stil));
    EXPECT_EQ(test::DateiInhalt(system_ / "tempk.html"), BeispielKalenderSeiteErstellen(stil));
}

} // namespace
} // namespace tf
