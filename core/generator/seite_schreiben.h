#pragma once
#include <filesystem>
#include <string_view>

#include "core/base/datei.h"

namespace tf {

// Writes a page (or any generated file) in one block through DateiAktualisieren
// (core/base/datei.h): a failure never leaves a half-written file, a shorter page never keeps
// an older tail, and a file that already holds exactly these bytes is left untouched (same
// modification time), so a run with an unchanged style writes nothing. A failure says why (the
// file and the system's cause). A run that writes many pages into one folder passes that
// folder's Ordnerstand, read once.
Dateiergebnis SeiteSchreiben(const std::filesystem::path& ziel, std::string_view inhalt,
                             Ordnerstand* stand = nullptr);

} // namespace tf
