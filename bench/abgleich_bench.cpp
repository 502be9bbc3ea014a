// Publishing a year: reading the local edition with SHA-256 (about 740 files), and planning
// the sync when the server and the record already hold everything (the common second run).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/publish/bestand.h"
#include "core/publish/plan.h"

namespace {

namespace fs = std::filesystem;
namespace pub = tf::publish;

// A year folder shaped like a generated one: day and print pages of realistic size, the
// calendar, the pictures, and heute.html.
fs::path JahrgangAnlegen() {
    // The folder is emptied first, so files left by an earlier run cannot change the count that
    // the benchmark reports.
    const fs::path daten = fs::temp_directory_path() / "tf_bench_abgleich";
    fs::remove_all(daten);
    fs::create_directories(daten / "2026");
    auto schreiben = [](const fs::path& p, std::size_t groesse, char c) {
        std::ofstream(p, std::ios::binary) << std::string(groesse, c);
    };
    for (int monat = 1; monat <= 12; ++monat)
        for (int tag = 1; tag <= 31; ++tag) {
            // Leaves the 365 dates of 2026, which is not a leap year: 29 to 31 February and the
            // 31st of April, June, September and November are skipped.
            if (monat * 100 + tag > 1231 || (monat == 2 && tag > 28) ||
                (tag == 31 && (monat == 4 || monat == 6 || monat == 9 || monat == 11)))
                continue;
            char name[16];
            std::snprintf(name, sizeof name, "%02d%02d.html", monat, tag);
            // Day pages get 6000 bytes plus the day, e.g. 6015 for the 15th, so that their sizes
            // differ.
            schreiben(daten / "2026" / name, 6000 + static_cast<std::size_t>(tag), 'a');
            // The print page takes the same name with a leading "d", e.g. d0115.html.
            schreiben(daten / "2026" / (std::string("d") + name), 3000, 'b');
        }
    schreiben(daten / "2026" / "kalender.html", 60000, 'k');
    for (const char* bild : {"xgdown001.gif", "xgnext001.gif", "xgoup001.gif", "xgprev001.gif",
                             "xdruckformat.gif"})
        schreiben(daten / "2026" / bild, 300, 'g');
    // heute.html lies at the top level rather than in 2026, so the edition spans two folders and
    // holds 737 files in all.
    schreiben(daten / "heute.html", 2000, 'h');
    return daten;
}

void BM_BestandEinesJahrgangs(benchmark::State& state) {
    const fs::path daten = JahrgangAnlegen();
    std::size_t dateien = 0;
    for (auto _ : state) {
        // Every iteration reads and hashes the whole edition again.
        const pub::Bestand b = pub::BestandErmitteln(daten, {});
        // A failed read stops the benchmark with an error instead of timing it.
        if (!b) {
            state.SkipWithError("edition not read");
            break;
        }
        dateien = b.Dateien.size();
    }
    state.counters["Dateien"] = static_cast<double>(dateien);
    fs::remove_all(daten);
}
BENCHMARK(BM_BestandEinesJahrgangs)->Unit(benchmark::kMillisecond);

void BM_PlanOhneAenderung(benchmark::State& state) {
    const fs::path daten = JahrgangAnlegen();
    const pub::Bestand b = pub::BestandErmitteln(daten, {});
    pub::Fernlisten listen;
    pub::Stand stand;
    for (const std::string& o : b.Ordner)
        listen[o].Vorhanden = true;
    // The top-level listing names 2026 with the flag true, while the files below get false.
    listen[""].Eintraege.push_back({"2026", 0, true});
    for (const pub::LokaleDatei& d : b.Dateien) {
        listen[d.Ordner].Eintraege.push_back({d.Name, d.Groesse, false});
        // The record holds each file's size and SHA-256 under its path, so the server listing and
        // the record both match the local edition.
        stand.Dateien[d.Pfad()] = {d.Groesse, d.Sha256};
    }
    for (auto _ : state) {
        const pub::Plan p = pub::Planen(b, listen, stand);
        // A plan with files in it would time a different case, so the run stops there.
        if (p.Dateien != 0) {
            state.SkipWithError("plan not empty");
            break;
        }
        benchmark::DoNotOptimize(p);
    }
    fs::remove_all(daten);
}
BENCHMARK(BM_PlanOhneAenderung)->Unit(benchmark::kMillisecond);

} // namespace
