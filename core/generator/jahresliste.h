#pragma once
// The years the program knows: one per data file in the Systemordner, in file-name order,
// with what has been written of each into the Datenordner.
#include <vector>

#include "core/data/jahr.h"
#include "core/generator/dateinamen.h"
#include "core/workspace/arbeitsbereich.h"

namespace tf {

struct Jahreseintrag {
    Jahr Jahrgang;
    // The year's folder holds "kalender.html" and "0417.html" (the test page can show it).
    bool Erstellt = false;
    // The editions whose folder of the year exists (the classic one when Erstellt).
    Ausgabenmenge Ausgaben;

    bool operator==(const Jahreseintrag&) const = default;
};

// Discovers the data files' years (JahreErmitteln) and looks into the Datenordner for each.
std::vector<Jahreseintrag> JahreslisteErmitteln(const Arbeitsbereich& ab);

// The entry of one year, looked up on disk again (e.g. after a run or an import).
Jahreseintrag JahreseintragErmitteln(const Arbeitsbereich& ab, const Jahr& jahr);

} // namespace tf
