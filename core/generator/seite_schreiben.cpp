/*
 * Passes a generated page's path, content and optional folder state straight to
 * DateiAktualisieren.
 */
#include "core/generator/seite_schreiben.h"

#include "core/base/datei.h"

namespace tf {

Dateiergebnis SeiteSchreiben(const std::filesystem::path& ziel, std::string_view inhalt,
                             Ordnerstand* stand) {
    return DateiAktualisieren(ziel, inhalt, stand);
}

} // namespace tf
