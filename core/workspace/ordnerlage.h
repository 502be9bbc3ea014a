#pragma once
#include <filesystem>
#include <optional>

#include "core/workspace/arbeitsbereich.h"

namespace tf {

// Decides the folders from the folder of the running executable:
// - `programmordner` (the --program-dir option) wins: the folders lie beside it;
// - installed (the executable in PREFIX/bin with PREFIX/share/tagesfunke present; the layout
//   decides, not the permissions, so this holds for root too): the Systemordner is
//   `anwendungsdaten`/Kolvander/Editor für Tagesfunke/System, the help folder
//   PREFIX/share/tagesfunke/Hilfe;
// - otherwise the program runs in place: the folders lie beside the executable.
Ordnerlage OrdnerlageBestimmen(const fs::path& programmdateiordner,
                               const std::optional<fs::path>& programmordner,
                               const fs::path& anwendungsdaten);

// Copies every file of `quelle` that `ziel` lacks (no subfolders), each written whole under a
// temporary name and then renamed; files already in `ziel` are never touched. Failing copies
// are skipped. Returns the number of files copied.
int FehlendeDateienKopieren(const fs::path& quelle, const fs::path& ziel);

// The start of both executables: decides the folders (OrdnerlageBestimmen with the per-user
// application data folder), creates them, seeds the per-user Systemordner of an installed
// program with the installation and data files it lacks, and reads the link base.
Arbeitsbereich ProgrammArbeitsbereichEinrichten(const fs::path& programmdateiordner,
                                                const std::optional<fs::path>& programmordner,
                                                const std::optional<fs::path>& datenordner);

} // namespace tf
