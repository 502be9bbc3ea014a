#pragma once
// The editor's start up to the opened window: single instance, folders, the per-user entry,
// the installation files, then the window started with the loaded style.
#include <QStringList>
#include <memory>
#include <optional>

#include "core/workspace/arbeitsbereich.h"
#include "gui/app/bibeltext.h"
#include "gui/basis/meldungen.h"

namespace tf::gui {

// What the command line may set: --program-dir DIR, --data-dir DIR and --seite NAME, the page
// the window opens on (only "veroeffentlichen", page 5, which the winter reminder opens; any
// other name leaves page 1).
struct Startoptionen {
    std::optional<fs::path> Programmordner;
    std::optional<fs::path> Datenordner;
    int Seite = 1;
};
Startoptionen StartoptionenLesen(const QStringList& argumente);

// Organisation and application of the per-user settings store that holds the program folder
// (section "Data", key "DataPath"); the program never reads it back.
inline const QString kEintragAnwendung = QStringLiteral("Editor für Tagesfunke");
inline const QString kEintragSchluessel = QStringLiteral("Data/DataPath");

struct Editorstart {
    // Held as long as the window lives.
    std::unique_ptr<EinzelInstanzSperre> Sperre;
    // Started, not yet shown; empty when the program must end.
    std::unique_ptr<Bibeltext> Fenster;
    // Exit code when the program ends at once: 0 for a second copy, 1 for a broken
    // installation.
    int Rueckgabe = 0;
};

// `programmdateiordner` is the folder of the running executable. A second copy ends silently;
// a missing installation file is named in a critical box above all windows, then the program
// ends.
Editorstart EditorStarten(const fs::path& programmdateiordner, const Startoptionen& optionen,
                          Meldungen& meldungen);

} // namespace tf::gui
