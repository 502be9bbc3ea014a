#pragma once
// The planner of a sync: from the local files, the remote listings and the record it decides
// per file whether it goes up, which folders to create, what to remove, and in which order,
// so that no published link points to a page that is not there yet. A pure function.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/publish/bestand.h"
#include "core/publish/gegenstelle.h"
#include "core/publish/stand.h"

namespace tf::publish {

// Upload order: what pages use (pictures, scripts, style sheet, data files), then the day and
// print pages, then the pages that link them (kalender.html, index.html and heute.html of the
// modern edition), and the root heute.html last.
enum class Phase : std::uint8_t { Ressourcen, Seiten, Uebersichten, Einstieg };
inline constexpr std::size_t kPhasen = 4;

// The phase of a local file: its role in its edition, heute.html of the Datenordner last.
Phase PhaseVon(const LokaleDatei& datei);

// The remote listings by folder; a folder that is missing from the map was not listed
// because its parent does not hold it, and counts as not there.
using Fernlisten = std::map<std::string, Auflistung, std::less<>>;

struct Plan {
    std::vector<std::string> AnzulegendeOrdner; // parents first; "" = the remote folder itself
    // Indices into the local files, per phase, in the files' order.
    std::array<std::vector<std::size_t>, kPhasen> Hochladen;
    std::vector<Entfernauftrag> Veraltet; // remote files of ours the edition no longer has
    std::vector<Entfernauftrag> Reste;    // leftover temporary upload names of ours
    std::vector<Entfernauftrag> Ausgemustert; // files of ours in the year folders to retire
    std::size_t Unveraendert = 0;
    std::size_t Dateien = 0;    // files to upload
    std::uint64_t Bytes = 0;    // their bytes
};

// Decides per local file: upload when the remote folder lacks it, or the remote size or time
// differs from the record, or the record has no entry or another size or SHA-256 for it;
// unchanged otherwise. Where neither the listing nor the record has a time (a protocol that
// lists none, a file recorded before times were kept) size and SHA-256 decide alone.
// Stale files: remote files in an edition's year folder of the run that the local edition
// lacks, when a run writes files of that name (removed only with --delete). Leftover upload
// names are found in every listed folder. Retired years (`ausmustern`): in each edition's
// folder of such a year, every file whose name a run of that year writes; a file of another
// name stays.
Plan Planen(const Bestand& bestand, const Fernlisten& listen, const Stand& stand,
            const std::vector<int>& ausmustern = {});

// The remote folders of the years to retire, each edition's, with the folders above them,
// parents first ("2022", "modern", "modern/2022").
std::vector<std::string> AusmusterOrdner(const std::vector<int>& ausmustern);

} // namespace tf::publish
