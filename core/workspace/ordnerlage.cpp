/*
 * Decides where the program, help and system folders lie, then builds the workspace from that
 * layout. An explicit program folder wins. Otherwise, only a PREFIX/bin executable folder with
 * PREFIX/share/tagesfunke present takes help from share and puts the Systemordner under the
 * per-user data folder. FehlendeDateienKopieren adds regular files to a folder without overwriting
 * anything already there.
 */
#include "core/workspace/ordnerlage.h"

#include "core/base/datei.h"

namespace tf {
namespace {

// PREFIX/share/tagesfunke when the executable's folder is PREFIX/bin and that folder exists.
std::optional<fs::path> InstallationsordnerZu(const fs::path& programmdateiordner) {
    fs::path bin = programmdateiordner.lexically_normal();
    // A trailing separator leaves the filename empty: "/usr/bin/" stays "/usr/bin/" after
    // normalizing, so parent_path yields "/usr/bin", whose filename is "bin".
    if (!bin.has_filename())
        bin = bin.parent_path();
    if (bin.filename() != "bin")
        return std::nullopt;
    const fs::path share = bin.parent_path() / "share" / "tagesfunke";
    std::error_code ec;
    // The error_code overload means an unreadable share path counts as not installed instead of
    // throwing.
    if (!fs::is_directory(share, ec))
        return std::nullopt;
    return share;
}

} // namespace

Ordnerlage OrdnerlageBestimmen(const fs::path& programmdateiordner,
                               const std::optional<fs::path>& programmordner,
                               const fs::path& anwendungsdaten) {
    if (programmordner)
        return OrdnerlageAmOrt(*programmordner);
    const std::optional<fs::path> share = InstallationsordnerZu(programmdateiordner);
    if (!share)
        return OrdnerlageAmOrt(programmdateiordner);
    return Ordnerlage{programmdateiordner, *share / "Hilfe",
                      anwendungsdaten / "Kolvander" / "Editor für Tagesfunke" / "System", *share};
}

int FehlendeDateienKopieren(const fs::path& quelle, const fs::path& ziel) {
    int kopiert = 0;
    std::error_code ec;
    // An unreadable source folder or a failed step ends the loop, returning the count so far.
    for (fs::directory_iterator it(quelle, ec), ende; !ec && it != ende; it.increment(ec)) {
        std::error_code fehler;
        if (!it->is_regular_file(fehler))
            continue;
        const fs::path datei = ziel / it->path().filename();
        // Anything already there, even a dangling link, is the user's; so is an unknown state.
        if (fs::symlink_status(datei, fehler).type() != fs::file_type::not_found)
            continue;
        if (DateiKopieren(it->path(), datei))
            ++kopiert;
    }
    return kopiert;
}

Arbeitsbereich ProgrammArbeitsbereichEinrichten(const fs::path& programmdateiordner,
                                                const std::optional<fs::path>& programmordner,
                                                const std::optional<fs::path>& datenordner) {
    return ArbeitsbereichEinrichten(
        OrdnerlageBestimmen(programmdateiordner, programmordner, AnwendungsdatenOrdner()),
        datenordner);
}

} // namespace tf
