#include "core/generator/seite_schreiben.h"

#include "core/base/datei.h"

namespace tf {

bool SeiteSchreiben(const std::filesystem::path& ziel, std::string_view inhalt) {
    return static_cast<bool>(DateiAktualisieren(ziel, inhalt));
}

} // namespace tf
