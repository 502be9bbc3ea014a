// Every relative link, image and script of every page of a generated year resolves to a file of
// the edition (anchors included). Links to the Bible display and to the user's start page or
// frameset leave the edition by design and are skipped.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "core/style/einstellung.h"
#include "jahrgang.h"
#include "tests/support/hilfen.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Targets a page refers to: href and src attributes (quoted or not) and the file its print
// script opens.
std::vector<std::string> Ziele(const std::string& seite) {
    static const std::regex kAttribut(R"re(\b(?:href|src)=(?:"([^"]*)"|([^\s>"]+)))re",
                                      std::regex::icase);
    static const std::regex kSkript(R"re(window\.open\("([^"]*)")re");
    std::vector<std::string> ziele;
    for (auto it = std::sregex_iterator(seite.begin(), seite.end(), kAttribut);
         it != std::sregex_iterator(); ++it)
        ziele.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    for (auto it = std::sregex_iterator(seite.begin(), seite.end(), kSkript);
         it != std::sregex_iterator(); ++it)
        ziele.push_back((*it)[1].str());
    return ziele;
}

bool HatAnker(const std::string& seite, const std::string& anker) {
    return seite.find("<a name=\"" + anker + "\">") != std::string::npos;
}

struct Fall {
    const char* name;
    void (*stil)(Einstellung&);
};

class Verweise : public ::testing::TestWithParam<Fall> {};

TEST_P(Verweise, AlleZieleLiegenInDerAusgabe) {
    test::Demojahrgang j;
    Einstellung stil = StandardEinstellung();
    stil.Druckformat = 1;
    stil.BibLink = 1;
    stil.BibUebers = "UE/LB/";
    stil.StartseiteLink = 1;
    stil.FramesetNachladen = 1;
    GetParam().stil(stil);
    ASSERT_TRUE(j.StilSetzen(stil));
    ASSERT_EQ(j.Erstellen(2026), "");

    // Leave the edition by design: the Bible display, the start page, the frameset page.
    const std::set<std::string> aussen = {stil.Startseite, stil.Frameset};
    const auto verlaesst = [&](const std::string& ziel) {
        return ziel.rfind(stil.BibQuelle, 0) == 0 || aussen.count(ziel) > 0;
    };

    const fs::path wurzel = fs::weakly_canonical(j.Daten());
    std::map<fs::path, std::string> geladen;
    const auto inhalt = [&](const fs::path& p) -> const std::string& {
        auto it = geladen.find(p);
        if (it == geladen.end())
            it = geladen.emplace(p, test::DateiInhalt(p)).first;
        return it->second;
    };

    int seiten = 0;
    int geprueft = 0;
    for (const auto& e : fs::directory_iterator(j.Jahrgang(2026))) {
        if (e.path().extension() != ".html")
            continue;
        ++seiten;
        const std::string& seite = inhalt(e.path());
        for (const std::string& ziel : Ziele(seite)) {
            if (ziel.rfind("javascript:", 0) == 0 || ziel.find("://") != std::string::npos ||
                verlaesst(ziel))
                continue;
            ++geprueft;
            const std::size_t raute = ziel.find('#');
            const std::string datei = ziel.substr(0, raute);
            const std::string anker = raute == std::string::npos ? "" : ziel.substr(raute + 1);
            const fs::path p =
                datei.empty() ? e.path() : fs::weakly_canonical(e.path().parent_path() / datei);
            const auto [ende, _] = std::mismatch(wurzel.begin(), wurzel.end(), p.begin(), p.end());
            EXPECT_TRUE(ende == wurzel.end())
                << e.path().filename() << ": " << ziel << " leaves the edition";
            ASSERT_TRUE(fs::is_regular_file(p)) << e.path().filename() << ": " << ziel;
            if (!anker.empty()) {
                EXPECT_TRUE(HatAnker(inhalt(p), anker)) << e.path().filename() << ": " << ziel;
            }
        }
    }
    EXPECT_GE(seiten, 365 * (stil.Druckformat ? 2 : 1) + 1); // day and print pages, calendar
    EXPECT_GT(geprueft, seiten * 2);
}

INSTANTIATE_TEST_SUITE_P(Stile, Verweise,
                         ::testing::Values(Fall{"TitelzeilenMitPfeilen", [](Einstellung&) {}},
                                           Fall{"VerweiseInDerUnterenZeile",
                                                [](Einstellung& e) {
                                                    e.ZeileKalender = 0;
                                                    e.ZeileTagZurueck = 0;
                                                    e.Druckformat = 0;
                                                    e.Pfeilfarbe = 9;
                                                }}),
                         tf::test::NachName());

} // namespace
} // namespace tf
