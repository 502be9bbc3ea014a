#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tf {

namespace fs = std::filesystem;

// The folders fixed at start. Paths use '/'; the folders need not end with a separator.
// Running in place, Hilfeordner and Systemordner lie in the Programmordner; for an installed
// program see OrdnerlageBestimmen (core/workspace/ordnerlage.h).
struct Arbeitsbereich {
    fs::path Programmordner; // the folder of the executable, or --program-dir
    fs::path Hilfeordner;
    fs::path Systemordner;
    fs::path Datenordner; // per-user data folder / Kolvander/Editor für Tagesfunke/Internet/losung
    std::string Pfadangabe; // link base; empty = relative links
};

// $XDG_DATA_HOME, else ~/.local/share (empty when neither is known).
fs::path AnwendungsdatenOrdner();

// Kolvander/Editor für Tagesfunke/Internet/losung below the given per-user data folder.
fs::path StandardDatenordner(const fs::path& anwendungsdaten);

// Where the program folder, the help folder and the Systemordner lie.
struct Ordnerlage {
    fs::path Programmordner;
    fs::path Hilfeordner;
    fs::path Systemordner;
    // PREFIX/share/tagesfunke of an installed program: its System/ seeds the per-user
    // Systemordner. Empty when the program runs in place or from --program-dir.
    fs::path Installationsordner;
};

// The program folder with Hilfe/ and System/ beside it (running in place).
Ordnerlage OrdnerlageAmOrt(const fs::path& programmordner);

// Fixes the folders and creates the help, system and data folders (failures are skipped,
// as at start); removes from the Systemordner the temporary files that a killed settings save
// or import left (VerwaisteZwischendateienEntfernen); seeds the Systemordner from an installed
// program's share folder.
// `datenordner` overrides the per-user output root.
Arbeitsbereich ArbeitsbereichEinrichten(const Ordnerlage& lage,
                                        const std::optional<fs::path>& datenordner);
Arbeitsbereich ArbeitsbereichEinrichten(const fs::path& programmordner,
                                        const std::optional<fs::path>& datenordner);

// First line of Systemordner/Pfadangabe.txt, cut before the first CR or LF, trimmed of blanks,
// as UTF-8. Empty when the file is missing or empty.
std::string PfadangabeLesen(const fs::path& systemordner);

// The installation files in the order they are tested at start.
inline constexpr std::array<std::string_view, 13> kPflichtdateien = {
    "xgdown001.gif",   "xgnext001.gif", "xgoup001.gif", "xgprev001.gif", "xdruckformat.gif",
    "xgdown009.gif",   "xgnext009.gif", "xgoup009.gif", "xgprev009.gif", "beisp.html",
    "frameindex.html", "oben.html",     "unten.html"};

// The first required file missing from the system folder, if any.
std::optional<std::string> ErsteFehlendePflichtdatei(const fs::path& systemordner);

// The message shown for a missing installation file.
std::string PflichtdateiMeldung(std::string_view dateiname);

// Holds an exclusive lock for the lifetime of the object; a second holder fails.
class EinzelInstanzSperre {
  public:
    explicit EinzelInstanzSperre(const fs::path& sperrdatei);
    ~EinzelInstanzSperre();
    EinzelInstanzSperre(const EinzelInstanzSperre&) = delete;
    EinzelInstanzSperre& operator=(const EinzelInstanzSperre&) = delete;
    // True while this object holds the lock.
    bool Erhalten() const { return fd_ >= 0; }
    // True only when another process holds the lock. A lock file that cannot be created or
    // opened (no writable data folder) proves nothing: the program then runs unguarded.
    bool AndereInstanz() const { return besetzt_; }

  private:
    int fd_ = -1;
    bool besetzt_ = false;
};

} // namespace tf
