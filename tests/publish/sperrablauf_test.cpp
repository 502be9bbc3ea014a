// The server's lock over a whole run: run A publishes into a web space in memory whose clock
// the test sets, while after each of A's files computer B tries to take the lock. A file of A
// uploaded while B holds the lock is the fault these rows look for.
#include <gtest/gtest.h>

#include <optional>

#include "core/publish/abgleich.h"
#include "core/publish/sperre.h"
#include "speicher_gegenstelle.h"
#include "tests/support/hilfen.h"

namespace tf::publish {
namespace {

using namespace tf::test;
using test::SpeicherGegenstelle;

constexpr int kDateien = 40;
constexpr std::int64_t kSchlaf = 1200; // a laptop's nap, in seconds

struct Ablauffall {
    const char* name;
    std::int64_t schritt = 30;    // seconds each of A's files takes
    std::int64_t versatzB = 0;    // B's clock minus A's, in seconds
    int schlaeftNach = -1;        // A sleeps after this many files
    int verweigertNach = -1;      // from this many files on, the server refuses A's claims
    int verborgenNach = -1;       // listings do not show A's claims put up after this many files
    bool gleicherName = false;    // B has A's computer name (another boot id)
    bool aFertig = true;          // A uploads every file
    bool bUebernimmt = false;     // B takes the lock during A's run
    const char* meldung = "";     // the start of A's German message
};

const Ablauffall kAblauffaelle[] = {
    {.name = "LangerStapelWirdRechtzeitigErneuert"},
    {.name = "ScheiterndesErneuernHaeltAn", .verweigertNach = 10, .aFertig = false,
     .meldung = "Die Sperre auf dem Server ließ sich seit 5 Minuten nicht erneuern"},
    {.name = "UhrenZwanzigMinutenAuseinander", .versatzB = 20 * 60},
    {.name = "UhrenZwanzigMinutenAuseinanderAndersHerum", .versatzB = -20 * 60},
    {.name = "SchlafenderInhaberHaeltAn", .schlaeftNach = 12, .aFertig = false,
     .bUebernimmt = true, .meldung = "Die Sperre auf dem Server ließ sich seit 2"},
    {.name = "ListeOhneEigenenVermerk", .verborgenNach = 0, .aFertig = false,
     .meldung = "Der Server zeigt die eigene Sperrdatei nicht in seiner Liste an"},
    {.name = "ErneuerterVermerkFehltInDerListe", .verborgenNach = 10, .aFertig = false,
     .meldung = "Die erneuerte Sperrdatei fehlt in der Liste des Servers"},
    {.name = "GleicherRechnernameAndererStart", .gleicherName = true},
};

class Sperrablauf : public ::testing::TestWithParam<Ablauffall> {};

TEST_P(Sperrablauf, NieHaltenZweiLaeufeDieSperre) {
    const Ablauffall& f = GetParam();
    TempOrdner temp;
    const fs::path daten = temp.Pfad() / "losung";
    for (int i = 1; i <= kDateien; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "2026/%02d%02d.html", 1 + (i - 1) / 28, 1 + (i - 1) % 28);
        fs::create_directories((daten / name).parent_path());
        ASSERT_TRUE(DateiAnlegen(daten / name, "Tag " + std::to_string(i)));
    }

    std::int64_t t = 1'800'000'000; // the server's clock, in seconds
    const std::int64_t t0 = t;
    SpeicherGegenstelle g;
    g.MitZeiten = true;
    g.Serveruhr = [&] { return t; };
    const auto vonA = [](const std::string& pfad) {
        const std::optional<Sperrvermerk> v = SperrvermerkLesen(pfad);
        return v && v->Prozess == 100;
    };
    int dateienA = 0;
    // The claims A puts up from then on (a hoster's cache that does not show new files yet).
    g.Verbergen = [&](const std::string& pfad) {
        const std::optional<Sperrvermerk> v = SperrvermerkLesen(pfad);
        return f.verborgenNach >= 0 && vonA(pfad) && v->Erneuert >= t0 + f.verborgenNach * f.schritt;
    };
    g.Verweigern = [&](const std::string& pfad) {
        return f.verweigertNach >= 0 && dateienA >= f.verweigertNach && vonA(pfad);
    };

    Abgleichauftrag a;
    a.Datenordner = daten;
    a.Ziel = "sftp://u@h:22/www";
    a.Standdatei = temp.Pfad() / "stand" / "a.stand";
    a.Sperrablage = temp.Pfad() / "sperre-a";
    a.Wartezeit = std::chrono::milliseconds(1);
    a.Sperrumfeld.Vermerk = [](std::int64_t seit, std::int64_t jetzt) {
        return Sperrvermerk{seit, jetzt, 100, "aaaa-1", "rechner-a"};
    };
    a.Sperrumfeld.Wanduhr = [&] { return t; };
    // Counts on while the computer sleeps, like the server's clock.
    a.Sperrumfeld.Bootuhr = [&] { return std::chrono::milliseconds((t - t0) * 1000); };
    a.Sperrumfeld.Lebt = [](std::int64_t, std::string_view) { return false; };
    a.Sperrumfeld.Warten = [&](std::chrono::milliseconds) { ++t; };

    Sperrumgebung b;
    b.Vermerk = [&](std::int64_t seit, std::int64_t jetzt) {
        return Sperrvermerk{seit, jetzt, 200, "bbbb-2", f.gleicherName ? "rechner-a" : "rechner-b"};
    };
    b.Wanduhr = [&] { return t + f.versatzB; };
    b.Bootuhr = [&] { return std::chrono::milliseconds((t - t0) * 1000); };
    b.Lebt = [](std::int64_t, std::string_view) { return false; }; // A's process is not B's
    b.Warten = [&](std::chrono::milliseconds) { ++t; };
    std::optional<Fernsperre> sperreB;
    bool inB = false;
    int verletzungen = 0;
    int bVersuche = 0;

    g.NachDatei = [&](const std::string& pfad) {
        if (inB || IstSperrname(pfad))
            return;
        ++dateienA;
        if (sperreB)
            ++verletzungen;
        t += f.schritt;
        if (dateienA == f.schlaeftNach)
            t += kSchlaf;
        if (sperreB)
            return;
        inB = true;
        sperreB.emplace(g, temp.Pfad() / "sperre-b", b);
        Uebertragungsergebnis e;
        ++bVersuche;
        if (sperreB->Nehmen(e) != Fernsperre::Ausgang::Gehalten)
            sperreB.reset();
        inB = false;
    };

    const Abgleichergebnis r = Abgleichen(g, a);
    EXPECT_EQ(verletzungen, 0);
    EXPECT_EQ(sperreB.has_value(), f.bUebernimmt);
    EXPECT_EQ(static_cast<bool>(r), f.aFertig) << r.Beschreibung;
    EXPECT_EQ(r.Hochgeladen == kDateien, f.aFertig) << r.Hochgeladen;
    if (f.aFertig) {
        EXPECT_GE(t - t0, 2 * 60 * 10) << "the run must outlast the expiry twice";
        EXPECT_EQ(bVersuche, kDateien);
    } else {
        EXPECT_EQ(r.Beschreibung.rfind(f.meldung, 0), 0u) << r.Beschreibung;
        if (r.Geplant)
            EXPECT_EQ(r.Hochgeladen + r.Ausstehend + r.Fehlgeschlagen, std::size_t(kDateien));
    }
    // A's claims are down at the end, B's claim stays while B holds.
    for (const auto& [pfad, bytes] : g.Dateien)
        EXPECT_FALSE(vonA(pfad)) << pfad;
}

INSTANTIATE_TEST_SUITE_P(Faelle, Sperrablauf, ::testing::ValuesIn(kAblauffaelle), NachName());

} // namespace
} // namespace tf::publish
