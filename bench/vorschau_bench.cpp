// From a settings change to both preview files rewritten on disk: the calendar sample, then
// the day sample, as the window's refresh does after every refreshing control change.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/generator/bibellinks.h"
#include "core/preview/beispiele.h"
#include "core/style/einstellung.h"

namespace {

void BM_VorschauNachAenderung(benchmark::State& state) {
    const std::filesystem::path ordner =
        std::filesystem::temp_directory_path() / "tf_bench_vorschau";
    std::filesystem::create_directories(ordner);
    tf::Einstellung stil = tf::StandardEinstellung();
    stil.BibLink = 1;
    stil.BibUebers = "UE/LB/";
    stil.SbGrund = 105;
    const tf::Uebersetzungshaken haken = tf::GewaehlteUebersetzungen(stil);
    std::int16_t farbe = 1;
    for (auto _ : state) {
        farbe = static_cast<std::int16_t>(farbe % 140 + 1); // the change: a colour picked
        stil.Hintergrundfarbe = farbe;
        if (!tf::hBeispielKalenderAktualisieren(ordner, stil) ||
            !tf::hBeispielLosungAktualisieren(ordner, stil, haken)) {
            state.SkipWithError("preview files not written");
            break;
        }
    }
    std::filesystem::remove_all(ordner);
}
BENCHMARK(BM_VorschauNachAenderung)->Unit(benchmark::kMicrosecond);

} // namespace
