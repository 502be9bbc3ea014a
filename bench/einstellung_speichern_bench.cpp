// Saving the settings file: replaced through a temporary file as before, and flushed to the
// device before and after the rename as the save does now (what a power cut cannot take).
// The folder lies below TMPDIR (else /tmp): give it a folder on the disk in question.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/base/datei.h"
#include "core/style/einstellungsdatei.h"
#include "core/style/vorgaben.h"

namespace {

tf::Dateiergebnis OhneFlush(const std::filesystem::path& ziel, std::string_view inhalt) {
    return tf::DateiErsetzen(ziel, inhalt);
}
tf::Dateiergebnis MitFlush(const std::filesystem::path& ziel, std::string_view inhalt) {
    return tf::DateiSicherErsetzen(ziel, inhalt);
}

template <tf::Dateiergebnis (*Ersetzen)(const std::filesystem::path&, std::string_view)>
void BM_EinstellungSpeichern(benchmark::State& state) {
    const std::filesystem::path ordner =
        std::filesystem::temp_directory_path() / "tf_bench_einstellung";
    std::filesystem::create_directories(ordner);
    // The first start's presets and a year of recorded runs.
    tf::EinstellungsStand stand = tf::ErsterStartStand();
    for (int i = 0; i < 50; ++i)
        stand.LaufVermerken(2026, tf::Zeitpunkt{2026, 1 + i % 12, 1 + i % 28, 10, i, 0});
    const std::string bytes = tf::EinstellungsdateiBytes(stand);
    for (auto _ : state) {
        if (!Ersetzen(ordner / std::string(tf::kEinstellungsdateiname), bytes)) {
            state.SkipWithError("settings file not written");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    std::filesystem::remove_all(ordner);
}
BENCHMARK(BM_EinstellungSpeichern<OhneFlush>)
    ->Name("BM_EinstellungSpeichern/ohneFlush")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EinstellungSpeichern<MitFlush>)
    ->Name("BM_EinstellungSpeichern/mitFlush")
    ->Unit(benchmark::kMicrosecond);

} // namespace
