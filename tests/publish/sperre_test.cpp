// One run per destination: the claim's name, the verdict about the claims on the server, the
// local lock, and the note at the turn of the year.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "core/generator/adressen.h"
#include "core/publish/sperre.h"
#include "core/publish/stand.h"
#include "tests/publish/stand_hilfen.h"
#include "core/publish/veroeffentlichung.h"
#include "tests/support/hilfen.h"

namespace tf::publish {
namespace {

using namespace tf::test;
using test::VeroeffentlichtesProfil;

TEST(Sperrvermerk, NameUndZurueck) {
    const Sperrvermerk v{1765000000, 1765000060, 4711, "0a1b2c3d-12345", "web-01.example.org"};
    EXPECT_EQ(SperrvermerkName(v),
              "tagesfunke-sperre_1765000000_1765000060_4711_0a1b2c3d-12345_web-01.example.org");
    EXPECT_EQ(SperrvermerkLesen(SperrvermerkName(v)), v);
    const std::string lang(65, 'r');
    for (const std::string& kein :
         {std::string("tagesfunke-sperre_1_2_3_a"), std::string("tagesfunke-sperre_1_2_x_a-1_h"),
          std::string("tagesfunke-sperre_1_2_3__h"), std::string("tagesfunke-sperre_1_2_3_a-1_"),
          std::string("tagesfunke-sperre_1_2_3_a-1_h/x"), std::string("heute.html"),
          std::string("sperre_1_2_3_a-1_h"), std::string("tagesfunke-sperre_01_2_3_a-1_h"),
          // the temporary name under which a claim is uploaded
          Hochladename(SperrvermerkName(v)), "." + Hochladename(SperrvermerkName(v)),
          // computer names and starts beyond their bounds
          "tagesfunke-sperre_1_2_3_a-1_" + lang, "tagesfunke-sperre_1_2_3_" + lang + "-1_h"})
        EXPECT_FALSE(IstSperrname(kein)) << kein;
    EXPECT_TRUE(IstSperrname("tagesfunke-sperre_1_2_3_a-1_" + lang.substr(1)));
    EXPECT_FALSE(IstHochladename(SperrvermerkName(v)));
    EXPECT_EQ(Bootkennung("0a1b2c3d-12345"), "0a1b2c3d");
}

struct Sperrfall {
    const char* name;
    Sperrvermerk anderer;
    std::optional<std::int64_t> zeit; // the other claim's listed time (the own one's: kServer)
    bool lebt; // the other process of this computer runs
    bool gesperrt;
};

constexpr std::int64_t kJetzt = 1765000000;
constexpr std::int64_t kServer = 1700000000; // the server's clock, far from ours
const Sperrvermerk kEigen{kJetzt, kJetzt, 100, "b-1", "hier"};

const Sperrfall kSperrfaelle[] = {
    // The server's times decide, whatever the names say.
    {"AndererRechnerFrisch", {kJetzt - 3000, kJetzt - 3000, 7, "c-1", "dort"}, kServer - 120, false, true},
    {"AndererRechnerVerfallen", {kJetzt - 3000, kJetzt, 7, "c-1", "dort"}, kServer - 601, false, false},
    {"AndererRechnerGeradeNochFrisch", {kJetzt, kJetzt, 7, "c-1", "dort"}, kServer - 600, false, true},
    // A server that lists no times: the names' times.
    {"OhneZeitenFrisch", {kJetzt - 3000, kJetzt - 120, 7, "c-1", "dort"}, std::nullopt, false, true},
    {"OhneZeitenVerfallen", {kJetzt - 3000, kJetzt - 601, 7, "c-1", "dort"}, std::nullopt, false, false},
    {"DieserRechnerLaeuft", {kJetzt - 3000, kJetzt - 3000, 7, "b-9", "hier"}, kServer - 3000, true, true},
    {"DieserRechnerBeendet", {kJetzt - 5, kJetzt - 5, 7, "b-9", "hier"}, kServer - 5, false, false},
    // Another computer of the same name (its boot id differs): the expiry rule, not the process.
    {"GleicherNameAndererStartFrisch", {kJetzt, kJetzt, 7, "x-9", "hier"}, kServer - 60, false, true},
    {"GleicherNameAndererStartVerfallen", {kJetzt, kJetzt, 7, "x-9", "hier"}, kServer - 900, true, false},
    {"DerEigeneVermerk", kEigen, kServer, true, false},
};

class Sperrurteile : public ::testing::TestWithParam<Sperrfall> {};

TEST_P(Sperrurteile, EinLebenderLaufHaeltDasZielEinBeendeterNicht) {
    const Sperrfall& f = GetParam();
    const bool zeiten = f.zeit.has_value();
    std::vector<Ferneintrag> liste = {{SperrvermerkName(f.anderer), 10, false, f.zeit},
                                      {SperrvermerkName(kEigen), 10, false},
                                      {"heute.html", 10, false},
                                      {"2026", 0, true}};
    if (zeiten)
        liste[1].Zeit = kServer;
    const Sperrurteil u =
        SperreBeurteilen(liste, kEigen, [&](std::int64_t, std::string_view) { return f.lebt; });
    EXPECT_TRUE(u.EigenerGesehen);
    EXPECT_EQ(u.Inhaber.has_value(), f.gesperrt);
    const bool eigen = f.anderer == kEigen;
    EXPECT_EQ(u.Verwaist.size(), f.gesperrt || eigen ? 0u : 1u);

    // Without the own claim in the listing the look counts for nothing.
    std::erase_if(liste, [](const Ferneintrag& e) { return e.Name == SperrvermerkName(kEigen); });
    EXPECT_FALSE(SperreBeurteilen(liste, kEigen, [](std::int64_t, std::string_view) { return true; })
                     .EigenerGesehen);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Sperrurteile, ::testing::ValuesIn(kSperrfaelle), NachName());

TEST(Sperre, DerEigeneProzessLebtEinBeendeterNicht) {
    const Sperrvermerk v = EigenerSperrvermerk(kJetzt, kJetzt);
    EXPECT_EQ(v.Prozess, ::getpid());
    EXPECT_TRUE(ProzessLebt(v.Prozess, v.Start));
    EXPECT_FALSE(ProzessLebt(v.Prozess, v.Start + "0")); // the id used again by another one
    EXPECT_FALSE(ProzessLebt(999999999, v.Start));

    // A killed run whose parent has not collected it yet (a zombie) runs no more.
    int rohr[2];
    ASSERT_EQ(::pipe(rohr), 0);
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        const std::string start = EigenerSperrvermerk(0, 0).Start;
        if (::write(rohr[1], start.data(), start.size()) < 0)
            ::_exit(1);
        ::_exit(0);
    }
    ::close(rohr[1]);
    char puffer[128] = {};
    const ssize_t n = ::read(rohr[0], puffer, sizeof puffer - 1);
    ::close(rohr[0]);
    ASSERT_GT(n, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(ProzessLebt(kind, std::string(puffer, static_cast<std::size_t>(n))));
    ::waitpid(kind, nullptr, 0);
}

TEST(Sperre, LokaleSperreLaesstNurEinenLaufZu) {
    TempOrdner t;
    const fs::path datei = t.Pfad() / "profil" / "sperre";
    std::string text;
    {
        LokaleSperre erste;
        ASSERT_TRUE(erste.Nehmen(datei, text)) << text;
        LokaleSperre zweite;
        EXPECT_FALSE(zweite.Nehmen(datei, text));
        EXPECT_EQ(text, "Auf dieses Ziel veröffentlicht gerade ein anderer Lauf dieses Rechners "
                        "(Prozess " +
                            std::to_string(::getpid()) + "). Warten Sie, bis er fertig ist.");
    }
    LokaleSperre danach;
    EXPECT_TRUE(danach.Nehmen(datei, text));
    EXPECT_EQ(fs::status(datei).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(Jahreswechsel, ImDezemberFehltDasNaechsteJahr) {
    struct Fall {
        std::vector<int> online;
        int jahr, monat;
        const char* hinweis;
    };
    const Fall faelle[] = {
        {{2026}, 2026, 12,
         "Ab 1. Januar 2027 führt heute.html auf 2027/0101.html, das noch nicht online ist."},
        {{2025, 2026}, 2026, 12,
         "Ab 1. Januar 2027 führt heute.html auf 2027/0101.html, das noch nicht online ist."},
        {{2026, 2027}, 2026, 12, ""},
        {{2026}, 2026, 11, ""},
        {{2025}, 2026, 12, ""},
        {{}, 2026, 12, ""},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Jahreswechselhinweis(f.online, f.jahr, f.monat), f.hinweis)
            << ::testing::PrintToString(f.online) << " " << f.monat;
}

} // namespace
} // namespace tf::publish
