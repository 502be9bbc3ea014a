// Builds demo data files "Tägliche Losungen YYYY 00.wwo" from the demo text source.
//   demodaten_erzeugen SOURCE TARGET_DIR YEAR...
// Demo data only: the pairs of the source repeat through the year.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/base/datei.h"
#include "core/data/datendatei.h"
#include "tools/demoquelle.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "Aufruf: demodaten_erzeugen QUELLE ZIELORDNER JAHR...\n";
        return 2;
    }
    std::string inhalt;
    if (!tf::DateiLesen(argv[1], inhalt)) {
        std::cerr << argv[1] << ": Datei kann nicht gelesen werden.\n";
        return 1;
    }
    // Parses the whole source once for all years; on failure Beschreibung reads "Zeile N: reason".
    const tf::demo::Demoquelle quelle = tf::demo::DemoquelleLesen(inhalt);
    if (!quelle) {
        std::cerr << argv[1] << ": " << quelle.Beschreibung << "\n";
        return 1;
    }
    const fs::path ziel = argv[2];
    std::error_code ec;
    // An error here is ignored; it surfaces as a failed write of the first file.
    fs::create_directories(ziel, ec);
    // One file per year argument, in order; files written before a failing year stay on disk.
    for (int i = 3; i < argc; ++i) {
        const std::string jahr = argv[i];
        char* ende = nullptr;
        const long wert = std::strtol(jahr.c_str(), &ende, 10);
        // Only exactly four characters parsing fully to at least 1000 pass, so "2025" is accepted
        // while "925", "+999" or "20x5" exit with 2.
        if (jahr.size() != 4 || *ende != '\0' || wert < 1000) {
            std::cerr << "Kein gültiges Jahr: " << jahr << "\n";
            return 2;
        }
        // The name uses the argument text as given, not the parsed number.
        const fs::path datei = ziel / tf::DatendateiName(jahr);
        const tf::Dateiergebnis geschrieben = tf::DateiErsetzen(
            datei, tf::demo::DemodateiErzeugen(quelle.Paare, static_cast<int>(wert)));
        if (!geschrieben) {
            std::cerr << geschrieben.Beschreibung << "\n";
            return 1;
        }
    }
    return 0;
}
