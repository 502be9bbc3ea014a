// The winter reminder from the command line: `next-year --check --notify` and the package
// timer's `next-year --timer`, with TAGESFUNKE_HEUTE as the clock and a stand-in notification
// service reached as the session bus of the user's runtime folder ($XDG_RUNTIME_DIR/bus). In and
// out of season, with and without a due profile, with the switches of Herausgeber.conf, and with
// a service that never answers.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "core/publish/herausgeber.h"
#include "core/publish/profil.h"
#include "tests/ausgabe/jahrgang.h"
#include "tests/publish/stand_hilfen.h"
#include "tests/publish/testheim.h"
#include "tests/support/hilfen.h"
#include "tests/support/server/benachrichtigungsdienst.h"
#include "tests/support/server/sitzungsbus.h"

namespace tf::publish {
namespace {

using namespace std::chrono_literals;
using namespace tf::test;
using namespace tf::publish::test;
using Dienst = testserver::Benachrichtigungsdienst;

enum class Stand { OhneProfile, Faellig, Online };

struct Fall {
    const char* Name;
    const char* Heute;
    const char* Argumente;
    Stand Profile;
    bool Erinnern;
    bool Automatisch;
    Dienst::Verhalten Verhalten;
    int Code;
    bool Gemeldet;            // the service got the reminder
    const char* Fehlerbeginn; // what stderr starts with
    bool AusgabeLeer;         // the timer did nothing at all
};

// A home of the test's own whose runtime folder leads to the private bus.
class Heim : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = temp_.Pfad() / "home";
        orte_ = ProfilorteUnter(home_ / ".config", home_);
        fs::create_directories(orte_.Ordner);
        // The program finds the user's session bus in its runtime folder, the home here.
        fs::create_symlink(testserver::PrivaterSitzungsbus().Laufzeit / "bus", home_ / "bus");
    }

    TempOrdner temp_;
    Demojahrgang jahrgang_;
    fs::path home_;
    Profilorte orte_;
};

class Erinnerung : public Heim, public ::testing::WithParamInterface<Fall> {};

TEST_P(Erinnerung, MeldetNurImWinterUndNurWasFaelligIst) {
    const Fall& f = GetParam();
    if (f.Profile != Stand::OhneProfile) {
        std::vector<Profil> profile(1);
        std::vector<std::string> online{"2026/0101.html"};
        if (f.Profile == Stand::Online)
            online.push_back("2027/0101.html");
        ASSERT_FALSE(VeroeffentlichtesProfil(profile[0], "gemeinde", orte_, online).empty());
        ASSERT_TRUE(ProfileSpeichern(orte_.Profildatei, profile));
    }
    Herausgeberangaben schalter;
    schalter.Erinnern = f.Erinnern;
    schalter.Automatisch = f.Automatisch;
    ASSERT_TRUE(HerausgeberSpeichern(orte_, schalter));
    Dienst dienst(f.Verhalten);

    const auto beginn = std::chrono::steady_clock::now();
    const Ausgabe a =
        BefehlImHeim(home_, jahrgang_, f.Argumente, "TAGESFUNKE_HEUTE=" + std::string(f.Heute));
    EXPECT_LT(std::chrono::steady_clock::now() - beginn, 20s);

    EXPECT_EQ(a.Code, f.Code) << a.Aus << a.Fehler;
    EXPECT_TRUE(a.Fehler.starts_with(f.Fehlerbeginn)) << a.Fehler;
    if (std::string_view(f.Fehlerbeginn).empty()) {
        EXPECT_EQ(a.Fehler, "");
    }
    if (f.AusgabeLeer) {
        EXPECT_EQ(a.Aus, "");
    }
    const auto m = dienst.Mitteilungen();
    if (!f.Gemeldet || f.Verhalten == Dienst::Verhalten::Schweigen) {
        EXPECT_EQ(m.size(), f.Verhalten == Dienst::Verhalten::Schweigen ? 1u : 0u);
        return;
    }
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].Titel, "Tagesfunke 2027");
    EXPECT_TRUE(m[0].Text.starts_with("Die Tagesfunke 2027 fehlen ")) << m[0].Text;
    EXPECT_NE(m[0].Text.find("(Profil „gemeinde“)"), std::string::npos) << m[0].Text;
    // The editor is built beside the program: a click would open it on the publishing page.
    if (fs::exists(fs::path(TF_BINARY_DIR) / "tagesfunke-editor")) {
        EXPECT_EQ(m[0].Aktionen, (std::vector<std::string>{"default", "Editor öffnen"}));
    }
}

constexpr auto kSchliessen = Dienst::Verhalten::Schliessen;
constexpr auto kSchweigen = Dienst::Verhalten::Schweigen;
const char* const kStderrText = "Tagesfunke 2027\nDie Tagesfunke 2027 fehlen noch";

INSTANTIATE_TEST_SUITE_P(
    Tabelle, Erinnerung,
    ::testing::Values(Fall{"ImWinterFaellig", "2026-12-14", "next-year --check --notify",
                           Stand::Faellig, true, false, kSchliessen, 1, true, "", false},
                      Fall{"ImSommerStill", "2026-07-01", "next-year --check --notify",
                           Stand::Faellig, true, false, kSchliessen, 1, false, "", false},
                      Fall{"NichtsFaellig", "2026-12-14", "next-year --check --notify",
                           Stand::Online, true, false, kSchliessen, 0, false, "", false},
                      Fall{"ErinnernAus", "2026-12-14", "next-year --check --notify",
                           Stand::Faellig, false, false, kSchliessen, 1, false, "", false},
                      Fall{"DienstSchweigtAufStandardfehler", "2026-12-14",
                           "next-year --check --notify", Stand::Faellig, true, false, kSchweigen, 1,
                           false, kStderrText, false},
                      Fall{"ZeitgeberImWinterPrueft", "2026-12-14", "next-year --timer",
                           Stand::Faellig, true, false, kSchliessen, 1, true, "", false},
                      Fall{"ZeitgeberAm15Januar", "2027-01-15", "next-year --timer", Stand::Faellig,
                           true, false, kSchliessen, 1, true, "", false},
                      Fall{"ZeitgeberAm16JanuarTutNichts", "2027-01-16", "next-year --timer",
                           Stand::Faellig, true, false, kSchliessen, 0, false, "", true},
                      Fall{"ZeitgeberImSommerTutNichts", "2026-07-01", "next-year --timer",
                           Stand::Faellig, true, true, kSchliessen, 0, false, "", true},
                      Fall{"ZeitgeberOhneProfileTutNichts", "2026-12-14", "next-year --timer",
                           Stand::OhneProfile, true, true, kSchliessen, 0, false, "", true},
                      Fall{"ZeitgeberAbgeschaltetTutNichts", "2026-12-14", "next-year --timer",
                           Stand::Faellig, false, false, kSchliessen, 0, false, "", true}),
    NachName{});

// With `automatisch = ja` the timer runs the whole turn of the year, not the check: here it
// stops at the terms that were never accepted, and says how to accept them.
TEST_F(Heim, ZeitgeberMitAutomatikMachtDenGanzenJahreswechsel) {
    std::vector<Profil> profile(1);
    ASSERT_FALSE(
        VeroeffentlichtesProfil(profile[0], "gemeinde", orte_, {"2026/0101.html"}).empty());
    ASSERT_TRUE(ProfileSpeichern(orte_.Profildatei, profile));
    Herausgeberangaben schalter;
    schalter.Automatisch = true;
    ASSERT_TRUE(HerausgeberSpeichern(orte_, schalter));
    Dienst dienst(kSchliessen);

    const Ausgabe pruefen =
        BefehlImHeim(home_, jahrgang_, "next-year --check", "TAGESFUNKE_HEUTE=2026-12-14");
    const Ausgabe a =
        BefehlImHeim(home_, jahrgang_, "next-year --timer", "TAGESFUNKE_HEUTE=2026-12-14");
    EXPECT_EQ(a.Code, 1);
    EXPECT_NE(a.Aus + a.Fehler, pruefen.Aus + pruefen.Fehler);
    EXPECT_NE((a.Aus + a.Fehler).find("--accept-terms"), std::string::npos) << a.Aus << a.Fehler;
    EXPECT_EQ(dienst.Mitteilungen().size(), 1u);
}

TEST_F(Heim, TimerNurAllein) {
    for (const char* argumente :
         {"next-year --timer --check", "next-year --notify --timer", "next-year --timer --timer"})
        EXPECT_EQ(BefehlImHeim(home_, jahrgang_, argumente).Code, 2) << argumente;
}

} // namespace
} // namespace tf::publish
