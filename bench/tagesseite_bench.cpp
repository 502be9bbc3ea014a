// Composing one day in memory, with print pages and Bible links on (the heaviest style).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/data/datendatei.h"
#include "core/generator/fragmente.h"
#include "core/generator/tagesangaben.h"
#include "core/generator/tagesseite.h"
#include "core/style/einstellung.h"
#include "tools/demoquelle.h"

namespace {

// Turns on Bible links, print pages, the calendar and day-back lines and the start-page link.
tf::Einstellung VollerStil() {
    tf::Einstellung e = tf::StandardEinstellung();
    e.BibLink = 1;
    e.BibUebers = "UE/LB/";
    e.Druckformat = 1;
    e.ZeileKalender = 1;
    e.ZeileTagZurueck = 1;
    e.StartseiteLink = 1;
    e.Startseite = "/index.html";
    e.SbGrund = 9;
    e.SbPfeil = 1;
    return e;
}

const tf::Tagestext kTag{
    "",
    "Der HERR ist mein Hirte; mir wird nichts mangeln.",
    "Psalm 23,1",
    "Jesus spricht:",
    " Ich bin ein guter Hirte. Der gute Hirte l\u00e4\u00dft sein Leben f\u00fcr die Schafe.",
    "Johannes 10,11"};

// Built once per benchmark, outside the timed loop, so only the composing of the pages is
// measured.
struct Umgebung {
    tf::Einstellung stil = VollerStil();
    tf::Seitenfragmente fragmente = tf::SeitenfragmenteErmitteln(stil, "", "2026");
    // Uses the same call as BM_TagKomplett, with the day number fixed at 107.
    tf::Tagesangaben angaben = tf::TagesangabenErmitteln("2026", 365, 107);
};

void BM_Tagesseite(benchmark::State& state) {
    const Umgebung u;
    // Declared outside the loop, so the same string is passed to every iteration.
    std::string seite;
    for (auto _ : state) {
        tf::TagesseiteErstellen(seite, u.fragmente, u.angaben, kTag);
        benchmark::DoNotOptimize(seite.data());
    }
    // Uses the size of the last page composed, so the byte rate assumes every page is the same
    // size.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * seite.size()));
}
BENCHMARK(BM_Tagesseite);

void BM_Druckseite(benchmark::State& state) {
    const Umgebung u;
    std::string seite;
    for (auto _ : state) {
        tf::DruckseiteErstellen(seite, u.fragmente, u.angaben, kTag);
        benchmark::DoNotOptimize(seite.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * seite.size()));
}
BENCHMARK(BM_Druckseite);

// The whole per-day work of a run, in memory: read and clean the record, split it, derive the
// day's names, compose the day page and the print page.
void BM_TagKomplett(benchmark::State& state) {
    // The demo source is read whole from the source tree.
    std::ifstream f(std::string(TF_SOURCE_DIR) + "/resources/demo/demolosungen.txt",
                    std::ios::binary);
    std::ostringstream quelle;
    quelle << f.rdbuf();
    const tf::demo::Demoquelle demo = tf::demo::DemoquelleLesen(quelle.str());
    // If the demo source cannot be read, the benchmark is skipped rather than timing nothing.
    if (!demo) {
        state.SkipWithError("demo source not readable");
        return;
    }
    // The year's data file is built once in memory, outside the timing.
    const std::string datei = tf::demo::DemodateiErzeugen(demo.Paare, 2026);
    const tf::Einstellung stil = VollerStil();
    const tf::Seitenfragmente fragmente = tf::SeitenfragmenteErmitteln(stil, "", "2026");
    tf::RtfDokument rtf;
    std::string tagesseite;
    std::string druckseite;
    int n = 0;
    for (auto _ : state) {
        // Cycles through the days 1 to 365. For example, n = 365 gives 365 % 365 + 1 = 1, so the
        // first day follows the last.
        n = n % 365 + 1;
        // Each iteration reads and cleans day n from the buffer into rtf, which is reused across
        // iterations.
        if (!tf::LosungErmittelnAusPuffer(datei, n, "2026", rtf)) {
            state.SkipWithError("day not readable");
            return;
        }
        const tf::Tagestextergebnis tag = tf::TagestextAufteilen(rtf, n);
        // The day's names are derived anew for each n, as a real run does, rather than fixed as in
        // Umgebung.
        const tf::Tagesangaben angaben = tf::TagesangabenErmitteln("2026", 365, n);
        tf::TagesseiteErstellen(tagesseite, fragmente, angaben, tag.Text);
        tf::DruckseiteErstellen(druckseite, fragmente, angaben, tag.Text);
        benchmark::DoNotOptimize(tagesseite.data());
        benchmark::DoNotOptimize(druckseite.data());
    }
}
BENCHMARK(BM_TagKomplett);

} // namespace
