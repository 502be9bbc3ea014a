// The German help of the command line, its usage errors, and the man page beside it.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/support/hilfen.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Runs the built tagesfunke with an empty program folder and data folder of its own.
test::Ausgabe Tagesfunke(const test::TempOrdner& a, const std::string& argumente) {
    return test::TagesfunkeAufrufen(a.Pfad() / "prog", a.Pfad() / "daten", argumente);
}

// English words that slipped into a help text; option names are taken out first.
std::string EnglischeWoerter(std::string text) {
    text = std::regex_replace(text, std::regex("--[a-z-]+"), "");
    // Command names are fixed words, not prose.
    text = std::regex_replace(text, std::regex("next-year"), "");
    static const std::regex englisch(
        R"(\b(the|and|of|to|with|into|usage|writes|prints|reads|file|folder|command|year|data|settings file|show the|help)\b)",
        std::regex::icase);
    std::string gefunden;
    for (std::sregex_iterator it(text.begin(), text.end(), englisch), ende; it != ende; ++it)
        gefunden += it->str() + " ";
    return gefunden;
}

// The command forms listed under "Befehle:" in the overview, e.g. "generate JAHR [--preset NAME]".
std::vector<std::string> Befehlsformen(const std::string& hilfe) {
    std::vector<std::string> formen;
    std::istringstream ein(hilfe.substr(hilfe.find("\nBefehle:\n") + 10));
    for (std::string z; std::getline(ein, z) && !z.empty();)
        if (z.rfind("  ", 0) == 0 && z[2] != ' ')
            formen.push_back(z.substr(2));
    return formen;
}

// The words that call a command: "settings show", "generate", ...
std::string Befehlswoerter(const std::string& form) {
    static const std::regex woerter("^[a-z-]+( [a-z]+)?");
    std::smatch m;
    std::regex_search(form, m, woerter);
    return m.str();
}

TEST(Hilfe, UebersichtAufDeutschMitAllenBefehlenUndOptionen) {
    test::TempOrdner a;
    const test::Ausgabe l = Tagesfunke(a, "--help");
    EXPECT_EQ(l.Code, 0);
    EXPECT_EQ(l.Fehler, "");
    EXPECT_EQ(l.Aus.rfind("Aufruf: tagesfunke [--program-dir ORDNER] [--data-dir ORDNER] BEFEHL "
                          "[ARGUMENTE]\n",
                          0),
              0u)
        << l.Aus;
    for (const char* form : {"years", "day JAHR N", "generate JAHR [--preset NAME] [--modern]",
                             "preview", "settings show", "settings reset", "import DATEI"})
        EXPECT_NE(l.Aus.find("\n  " + std::string(form) + "\n"), std::string::npos) << form;
    for (const char* option : {"  --program-dir ORDNER  ", "  --data-dir ORDNER     ",
                               "  -h, --help  ", "  --version  "})
        EXPECT_NE(l.Aus.find(option), std::string::npos) << option;
    EXPECT_EQ(EnglischeWoerter(l.Aus), "");
    // Nothing was set up for a help text.
    EXPECT_FALSE(fs::exists(a.Pfad() / "prog"));
}

TEST(Hilfe, JederBefehlHatEigeneDeutscheHilfe) {
    test::TempOrdner a;
    const std::vector<std::string> formen = Befehlsformen(Tagesfunke(a, "--help").Aus);
    ASSERT_FALSE(formen.empty());
    for (const std::string& form : formen) {
        const std::string name = form.substr(0, form.find(' '));
        for (const char* schalter : {"--help", "-h"}) {
            const test::Ausgabe l = Tagesfunke(a, name + " " + schalter);
            EXPECT_EQ(l.Code, 0) << name;
            EXPECT_EQ(l.Fehler, "") << name;
            EXPECT_EQ(l.Aus.rfind("Aufruf: tagesfunke " + name, 0), 0u) << l.Aus;
            EXPECT_NE(l.Aus.find("tagesfunke " + form + "\n"), std::string::npos) << l.Aus;
            EXPECT_GT(l.Aus.size(), 120u) << name << ": only the usage line";
            EXPECT_EQ(EnglischeWoerter(l.Aus), "") << name;
        }
    }
    // After the arguments as well.
    const test::Ausgabe spaet = Tagesfunke(a, "generate 2026 --help");
    EXPECT_EQ(spaet.Code, 0);
    EXPECT_EQ(spaet.Aus.rfind("Aufruf: tagesfunke generate JAHR", 0), 0u);
    EXPECT_FALSE(fs::exists(a.Pfad() / "daten" / "2026"));
}

struct AufruffehlerFall {
    const char* name;
    const char* argumente;
    const char* fehlerAnfang;
};

class Aufruffehler : public ::testing::TestWithParam<AufruffehlerFall> {};

TEST_P(Aufruffehler, Status2UndDeutscherAufrufAufStderr) {
    test::TempOrdner a;
    const test::Ausgabe l = Tagesfunke(a, GetParam().argumente);
    EXPECT_EQ(l.Code, 2);
    EXPECT_EQ(l.Aus, "");
    EXPECT_EQ(l.Fehler.rfind(GetParam().fehlerAnfang, 0), 0u) << l.Fehler;
    EXPECT_EQ(EnglischeWoerter(l.Fehler), "");
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Aufruffehler,
    ::testing::Values(
        AufruffehlerFall{"unbekannter_befehl", "frobnicate",
                         "Unbekannter Befehl: frobnicate\n\nAufruf: tagesfunke [--program-dir "
                         "ORDNER] [--data-dir ORDNER] BEFEHL [ARGUMENTE]\n"},
        AufruffehlerFall{"ohne_befehl", "", "Aufruf: tagesfunke [--program-dir ORDNER]"},
        AufruffehlerFall{"unbekannte_option", "--farbe rot",
                         "Unbekannte Option: --farbe\n\nAufruf: tagesfunke"},
        AufruffehlerFall{"day_ohne_tag", "day 2026",
                         "Aufruf: tagesfunke day JAHR N\nMehr dazu: tagesfunke day --help\n"},
        AufruffehlerFall{"settings_zwei_formen", "settings zeigen",
                         "Aufruf: tagesfunke settings show\n"
                         "        tagesfunke settings reset\n"
                         "Mehr dazu: tagesfunke settings --help\n"}),
    tf::test::NachName());

// Every command of the overview has its entry under BEFEHLE in the man page.
TEST(Handbuchseite, NenntJedenBefehl) {
    test::TempOrdner a;
    const std::string seite =
        test::DateiInhalt(fs::path(TF_SOURCE_DIR) / "resources/man/tagesfunke.1");
    const std::size_t befehle = seite.find("\n.SH BEFEHLE\n");
    const std::size_t optionen = seite.find("\n.SH OPTIONEN\n");
    ASSERT_LT(befehle, optionen);
    const std::string abschnitt = seite.substr(befehle, optionen - befehle);
    for (const std::string& form : Befehlsformen(Tagesfunke(a, "--help").Aus)) {
        // A hyphen of a command's name is "\-" in the page.
        const std::string woerter =
            std::regex_replace(Befehlswoerter(form), std::regex("-"), "\\\\-");
        const std::regex eintrag("\n\\.TP\n\\.BI? \"?" + woerter + "[ \"\n]");
        EXPECT_TRUE(std::regex_search(abschnitt, eintrag)) << woerter;
    }
}

} // namespace
} // namespace tf
