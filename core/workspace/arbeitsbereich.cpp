/*
 * Sets up the program's folders on a POSIX system: picks the data folder from an explicit path or
 * the XDG data location, creates the help, system and data folders, removes leftover temporary
 * files, seeds the System folder from an installation folder when one is given, and reads the link
 * base from Pfadangabe.txt. It also finds the first missing required system file, builds the
 * message shown for it, and holds a single-instance lock with flock on a lock file for the
 * lifetime of an EinzelInstanzSperre.
 */
#include "core/workspace/arbeitsbereich.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <sys/file.h>
#include <unistd.h>

#include "core/base/datei.h"
#include "core/data/zeichensatz.h"
#include "core/workspace/ordnerlage.h"

namespace tf {

// Prefers a non-empty XDG_DATA_HOME, then HOME/.local/share; with neither set it returns an empty
// path, which makes StandardDatenordner a path relative to the working directory.
fs::path AnwendungsdatenOrdner() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return fs::path(xdg);
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fs::path(home) / ".local" / "share";
    return {};
}

fs::path StandardDatenordner(const fs::path& anwendungsdaten) {
    return anwendungsdaten / "Kolvander" / "Editor für Tagesfunke" / "Internet" / "losung";
}

// No installation folder is set, so setup with this layout copies no files.
Ordnerlage OrdnerlageAmOrt(const fs::path& programmordner) {
    return Ordnerlage{programmordner, programmordner / "Hilfe", programmordner / "System", {}};
}

Arbeitsbereich ArbeitsbereichEinrichten(const fs::path& programmordner,
                                        const std::optional<fs::path>& datenordner) {
    return ArbeitsbereichEinrichten(OrdnerlageAmOrt(programmordner), datenordner);
}

Arbeitsbereich ArbeitsbereichEinrichten(const Ordnerlage& lage,
                                        const std::optional<fs::path>& datenordner) {
    Arbeitsbereich ab;
    ab.Programmordner = lage.Programmordner;
    ab.Hilfeordner = lage.Hilfeordner;
    ab.Systemordner = lage.Systemordner;
    ab.Datenordner = datenordner ? *datenordner : StandardDatenordner(AnwendungsdatenOrdner());
    // Creation failures land in ec, which is not examined, so setup goes on and returns the paths
    // regardless.
    std::error_code ec;
    fs::create_directories(ab.Hilfeordner, ec);
    fs::create_directories(ab.Systemordner, ec);
    fs::create_directories(ab.Datenordner, ec);
    // Temporary files of a settings save, an import or a seeding copy that was killed.
    VerwaisteZwischendateienEntfernen(ab.Systemordner);
    if (!lage.Installationsordner.empty())
        FehlendeDateienKopieren(lage.Installationsordner / "System", ab.Systemordner);
    ab.Pfadangabe = PfadangabeLesen(ab.Systemordner);
    return ab;
}

std::string PfadangabeLesen(const fs::path& systemordner) {
    // Only the first line matters; a link base is short, so read a bounded prefix.
    std::string zeile = DateianfangLesen(systemordner / "Pfadangabe.txt", 4096).Bytes;
    // Cuts at the first CR or LF and trims only spaces, not tabs: "  abc \r\nrest" becomes "abc",
    // and a line of spaces only gives an empty text. The bytes are converted from Windows-1252 to
    // UTF-8 last.
    if (const auto ende = zeile.find_first_of("\r\n"); ende != std::string::npos)
        zeile.resize(ende);
    const auto anfang = zeile.find_first_not_of(' ');
    if (anfang == std::string::npos)
        return {};
    zeile = zeile.substr(anfang, zeile.find_last_not_of(' ') - anfang + 1);
    return Cp1252ZuUtf8(zeile);
}

std::optional<std::string> ErsteFehlendePflichtdatei(const fs::path& systemordner) {
    // Checks in kPflichtdateien order; a directory of that name or a failed check counts as
    // missing.
    for (std::string_view name : kPflichtdateien) {
        std::error_code ec;
        if (!fs::is_regular_file(systemordner / name, ec))
            return std::string(name);
    }
    return std::nullopt;
}

std::string PflichtdateiMeldung(std::string_view dateiname) {
    // Uses a backslash path, CRLF line breaks and a literal placeholder rather than the real
    // program folder.
    std::string m = "[Programmpfad]\\System\\";
    m += dateiname;
    m += "\r\nDie Datei ist beschädigt oder nicht vorhanden!\r\n\r\n"
         "Sie können das Problem nur durch eine Neuinstallation des Programms beheben.";
    return m;
}

EinzelInstanzSperre::EinzelInstanzSperre(const fs::path& sperrdatei) {
    std::error_code ec;
    fs::create_directories(sperrdatei.parent_path(), ec);
    // O_CLOEXEC keeps the descriptor, and with it the lock, out of programs started by exec.
    const int fd = ::open(sperrdatei.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // LOCK_NB returns at once instead of waiting; only EWOULDBLOCK, another holder of the lock,
    // sets besetzt_. In every failure the descriptor is closed and fd_ is left alone.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        besetzt_ = errno == EWOULDBLOCK;
        ::close(fd);
        return;
    }
    fd_ = fd;
}

// Closing the descriptor releases the flock lock, so the lock lasts exactly as long as this object
// holds it.
EinzelInstanzSperre::~EinzelInstanzSperre() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace tf
