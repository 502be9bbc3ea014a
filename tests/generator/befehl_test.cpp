// The command line's generate and preview commands, run as a process.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "core/base/datei.h"
#include "core/data/datendatei.h"
#include "core/data/datendatei_schreiber.h"
#include "core/preview/beispiele.h"
#include "core/style/einstellungsdatei.h"
#include "hilfen.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

struct Ausgabe {
    int code = -1;
    std::string out;
    std::string err;
};

class Befehl : public ::testing::Test {
  protected:
    void SetUp() override {
        programm_ = tmp_.Pfad() / "prog";
        system_ = programm_ / "System";
        daten_ = tmp_.Pfad() / "daten";
        fs::create_directories(programm_);
        fs::copy(fs::path(TF_SOURCE_DIR) / "resources" / "System", system_,
                 fs::copy_options::recursive);
    }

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

    Ausgabe Aufruf(const std::string& argumente) {
        const fs::path out = tmp_.Pfad() / "out.txt";
        const fs::path err = tmp_.Pfad() / "err.txt";
        const std::string befehl = "'" + std::string(TF_BINARY_DIR) +
                                   "/tagesfunke' --program-dir '" + programm_.string() +
                                   "' --data-dir '" + daten_.string() + "' " + argumente + " >'" +
                                   out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(befehl.c_str());
        Ausgabe a;
        a.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        a.out = test::DateiInhalt(out);
        a.err = test::DateiInhalt(err);
        return a;
    }

    test::TempOrdner tmp_;
    fs::path programm_;
    fs::path system_;
    fs::path daten_;
};

TEST_F(Befehl, ErstelltDenJahrgangUndVermerktDenLauf) {
    Datendatei(2005, 365);
    const Ausgabe a = Aufruf("generate 2005");
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.err, "Die Tagesfunke wurden erstellt!\n");
    EXPECT_EQ(a.out, (daten_ / "2005").string() + "\n");
    EXPECT_TRUE(fs::exists(daten_ / "2005" / "1231.html"));
    EXPECT_TRUE(fs::exists(daten_ / "heute.html"));
    // The settings file keeps the run's preset.
    const EinstellungsStand stand = StilLaden(system_);
    EXPECT_EQ(stand.U(), 24);
    EXPECT_NE(stand.List1().front().find("    für 2005: "), std::string::npos);
}

TEST_F(Befehl, GespeicherteVorgabe) {
    Datendatei(2005, 365);
    const Ausgabe a = Aufruf("generate 2005 --preset 'z.B.: Blau'");
    ASSERT_EQ(a.code, 0) << a.err;
    // Title row 1 in DeepSkyBlue.
    EXPECT_NE(test::DateiInhalt(daten_ / "2005" / "0101.html").find("<td bgcolor=\"#00BFFF\">"),
              std::string::npos);

    const Ausgabe b = Aufruf("generate 2005 --preset 'z.B.: Gibt es nicht'");
    EXPECT_EQ(b.code, 1);
    EXPECT_EQ(b.err,
              "Es ist keine Einstellung unter dem Namen \"z.B.: Gibt es nicht\" gespeichert.\n");
}

TEST_F(Befehl, Verweigerungen) {
    const Ausgabe ohneDatei = Aufruf("generate 2005");
    EXPECT_EQ(ohneDatei.code, 1);
    EXPECT_EQ(ohneDatei.err,
              "[Programmpfad]\\System\\Tägliche Losungen 2005 00.wwo\n"
              "Die Datendatei für die Losungen ist nicht vorhanden oder beschädigt!\n\n"
              "Die Tagesfunke konnten nicht erstellt werden.\n");
    EXPECT_EQ(ohneDatei.out, "");
    EXPECT_FALSE(fs::exists(daten_ / "2005"));
    EXPECT_FALSE(fs::exists(system_ / kEinstellungsdateiname));

    fs::remove(system_ / "unten.html");
    const Ausgabe ohnePflicht = Aufruf("generate 2005");
    EXPECT_EQ(ohnePflicht.code, 1);
    EXPECT_EQ(ohnePflicht.err.rfind("[Programmpfad]\\System\\unten.html\n", 0), 0u)
        << ohnePflicht.err;

    for (const char* falsch :
         {"generate", "generate 2005 2006", "generate 2005 --preset", "preview x"})
        EXPECT_EQ(Aufruf(falsch).code, 2) << falsch;
}

TEST_F(Befehl, TageOhneTextUndFehlschlag) {
    Datendatei(2005, 365, 2);
    const Ausgabe a = Aufruf("generate 2005");
    EXPECT_EQ(a.code, 0);
    EXPECT_EQ(a.err, "kein Losungstext vorhanden!\nkein Losungstext vorhanden!\nDie Tagesfunke "
                     "wurden erstellt!\n");

    fs::remove_all(daten_ / "2005");
    ASSERT_TRUE(test::DateiAnlegen(daten_ / "2005", ""));
    const Ausgabe b = Aufruf("generate 2005");
    EXPECT_EQ(b.code, 1);
    EXPECT_EQ(b.err.find("Die Tagesfunke wurden erstellt!"), std::string::npos);
    EXPECT_NE(b.err.find("Die Tagesfunke wurden nicht vollständig erstellt: "), std::string::npos);
    EXPECT_EQ(b.out, "");
}

TEST_F(Befehl, Vorschau) {
    const Ausgabe a = Aufruf("preview");
    EXPECT_EQ(a.code, 0) << a.err;
    const Einstellung stil = StilLaden(system_).Aktuell();
    EXPECT_EQ(test::DateiInhalt(system_ / "temp.html"), BeispielLosungSeiteErstellen(stil));
    EXPECT_EQ(test::DateiInhalt(system_ / "tempk.html"), BeispielKalenderSeiteErstellen(stil));
}

} // namespace
} // namespace tf
