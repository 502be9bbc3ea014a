#pragma once
// Whole files: reading one into memory, replacing one through a temporary file and a rename
// (always, only when its bytes change, or flushed to the device), copying and removing one,
// clearing away the temporary files of a run that was killed, and a folder read once for those
// who write many files into it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/base/ergebnis.h"

namespace tf {

enum class Dateifehler : std::uint8_t {
    Keiner,
    Fehlt,            // nothing at the path
    KeineDatei,       // a folder or another kind of entry
    ZuGross,          // larger than the reader's limit; not read
    NichtLesbar,      // could not be opened or read completely
    NichtAngelegt,    // the temporary file could not be created
    NichtGeschrieben, // the temporary file could not be written
    NichtErsetzt,     // the temporary file could not be renamed over the target
    NichtEntfernt,    // the file is there and could not be removed
    NichtGesichert,   // replaced, but its folder could not be flushed to the device
};

using Dateiergebnis = Ergebnis<Dateifehler>;

// Who may read a file that is written: Ueblich as the user's umask allows, Privat the user
// alone (0600; the temporary file has these rights before its first byte is written).
// Everything under the user's configuration that names servers or holds records is Privat.
enum class Dateirechte : std::uint8_t { Ueblich, Privat };

inline constexpr std::uintmax_t kOhneGrenze = std::numeric_limits<std::uintmax_t>::max();

// Reads the whole regular file `pfad` into `inhalt` (empty after a failure). A file larger
// than `grenze` bytes is refused as ZuGross without being read.
Dateiergebnis DateiLesen(const std::filesystem::path& pfad, std::string& inhalt,
                         std::uintmax_t grenze = kOhneGrenze);

// The first bytes of a file and its whole size.
struct Dateianfang : Dateiergebnis {
    using Dateiergebnis::Dateiergebnis;
    Dateianfang() = default;
    Dateianfang(Dateiergebnis e) : Dateiergebnis(std::move(e)) {}
    std::string Bytes;
    std::uintmax_t Groesse = 0;
};

// The first `n` bytes of a regular file (all of a shorter one), without reading the rest.
Dateianfang DateianfangLesen(const std::filesystem::path& pfad, std::size_t n);

// What a folder held when it was read once: each entry's name and whether it is a plain file.
// Whoever writes many files into one folder (a generation run) reads it once and hands it to
// DateiAktualisieren, DateiKopieren and DateiEntfernen: a file it does not list is written
// without first trying to open it, an entry that is no plain file is replaced without being
// opened, and a file it does not list is not removed. Only a listed plain file is compared
// (and read only when its size matches), so a run over an unchanged tree costs what it cost
// without the stand. Their writes and removals keep it up to date.
// It is a hint and never makes a result wrong: a file that appears after the reading is
// replaced by the rename all the same (only its bytes are not compared first), and one that
// vanished is written anew. A stale file that appears after the reading is not removed; the
// files a run removes are those earlier runs left, which were there before it began.
// A folder that cannot be listed (missing, not a folder, no right to list it) gives a state
// that knows nothing (Bekannt false): the functions then handle every file as without one.
class Ordnerstand {
  public:
    struct Eintrag {
        bool Datei = false; // a plain file (not a link, a folder or a pipe)
    };

    Ordnerstand() = default; // knows nothing
    // Lists `ordner` once, following a link to a folder as the writes through it do.
    static Ordnerstand Lesen(const std::filesystem::path& ordner);

    bool Bekannt() const { return bekannt_; }
    const std::filesystem::path& Ordner() const { return ordner_; }
    const std::map<std::string, Eintrag, std::less<>>& Eintraege() const { return eintraege_; }
    // Whether `pfad` names an entry directly in this folder (as `Ordner() / name`).
    bool Betrifft(const std::filesystem::path& pfad) const;
    // The entry of that name; nullptr when the folder did not hold it or knows nothing.
    const Eintrag* Finden(std::string_view name) const;

    void Vermerken(std::string_view name); // now a plain file
    void Vergessen(std::string_view name);

  private:
    std::filesystem::path ordner_;
    bool bekannt_ = false;
    std::map<std::string, Eintrag, std::less<>> eintraege_;
};

// Replaces `ziel` by `inhalt`: writes a temporary file of its own beside the target and renames
// it over the target, so the target is always either the old file or the complete new one, and
// two writers of one target never share a temporary file. The temporary file is named
// "." + target name + ".tf-" + process id + "-" + six random letters or digits, for example
// ".0101.html.tf-4711-a8Zq0B"; a failure removes it again. No flush to the device.
Dateiergebnis DateiErsetzen(const std::filesystem::path& ziel, std::string_view inhalt,
                            Dateirechte rechte = Dateirechte::Ueblich);

// DateiErsetzen, but a plain file `ziel` that already holds exactly `inhalt` is left untouched:
// nothing is written, its modification time and inode stay. The comparison reads the old file
// only when its size matches, and stops at the first differing block. Generated files go this
// way, so a run that changes nothing writes nothing. With a `stand` of the target's folder
// (Ordnerstand), a target it does not list, or lists as no plain file, is replaced without
// being opened first.
Dateiergebnis DateiAktualisieren(const std::filesystem::path& ziel, std::string_view inhalt,
                                 Ordnerstand* stand = nullptr);

// DateiErsetzen for what cannot be written again (the user's settings, an imported data file):
// the temporary file is flushed to the device before the rename and the folder after it, so
// that a power cut keeps either the old file or the complete new one. A folder that cannot be
// flushed is reported as NichtGesichert after the file has been replaced.
Dateiergebnis DateiSicherErsetzen(const std::filesystem::path& ziel, std::string_view inhalt,
                                  Dateirechte rechte = Dateirechte::Ueblich);

// Copies a file: DateiLesen, then DateiAktualisieren (a target with the same bytes stays).
Dateiergebnis DateiKopieren(const std::filesystem::path& quelle, const std::filesystem::path& ziel,
                            Ordnerstand* stand = nullptr);

// Makes `ordner` a folder that the user alone may enter (0700): missing folders along the path
// are created 0700, and an existing `ordner` of the user's own is narrowed to 0700 (the folders
// above it stay as they are). Fails with NichtAngelegt when a folder cannot be created, when
// something else stands at the path, or when its rights cannot be narrowed.
Dateiergebnis PrivatenOrdnerAnlegen(const std::filesystem::path& ordner);

// Removes a file if it is there; fails only when it is there and cannot be removed. With a
// `stand` of its folder that does not list it, nothing is tried.
Dateiergebnis DateiEntfernen(const std::filesystem::path& ziel, Ordnerstand* stand = nullptr);

// Removes from `ordner` the temporary files of DateiErsetzen whose writing process no longer
// runs, as a run that was killed leaves them. Temporary files of running processes stay, and
// so does every entry whose name does not follow the scheme exactly or that is not a plain
// file. Returns how many were removed.
int VerwaisteZwischendateienEntfernen(const std::filesystem::path& ordner);
// The same from the entries of a folder read once; the removed ones leave `stand`.
int VerwaisteZwischendateienEntfernen(Ordnerstand& stand);

} // namespace tf
