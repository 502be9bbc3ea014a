#pragma once
// What the Datenordner holds for publishing: the generated years, heute.html and the modern
// edition, and for each file its size and SHA-256.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/publish/gegenstelle.h"

namespace tf::publish {

// The editions found in a Datenordner.
struct Ausgabeinhalt {
    std::vector<int> Jahre;        // year folders "YYYY", ascending
    std::vector<int> ModerneJahre; // folders "modern/YYYY", ascending
    bool Heute = false;            // "heute.html" in the Datenordner itself
};

// Looks for the year folders, "heute.html" and "modern/YYYY" (four-digit folder names only).
Ausgabeinhalt AusgabeErkunden(const std::filesystem::path& datenordner);

// What to publish: chosen years (empty = every year found), the root "heute.html", and the
// modern edition of those years where it exists.
struct Auswahl {
    std::vector<int> Jahre;
    bool Heute = true;
    bool Modern = true;
};

struct LokaleDatei {
    std::string Ordner; // remote folder, relative: "", "2026", "modern/2026"
    std::string Name;
    std::filesystem::path Quelle;
    std::uint64_t Groesse = 0;
    std::string Sha256; // lower-case hex

    std::string Pfad() const; // "2026/0101.html"
};

struct Bestand : Uebertragungsergebnis {
    using Uebertragungsergebnis::Uebertragungsergebnis;
    Bestand() = default;
    Bestand(Uebertragungsergebnis e) : Uebertragungsergebnis(std::move(e)) {}
    // The remote folders the files go into, parents before their children ("" first when
    // heute.html goes along, "modern" before "modern/2026").
    std::vector<std::string> Ordner;
    std::vector<LokaleDatei> Dateien; // sorted by folder, then name
};

// Reads the files of the chosen editions: every plain file of a year folder (and of
// modern/YYYY) whose name does not start with "." (our temporary files), and heute.html.
// Fails (Lokal) when a chosen year has no folder or a file cannot be read.
Bestand BestandErmitteln(const std::filesystem::path& datenordner, const Auswahl& auswahl);

// SHA-256 of a file as lower-case hex; nullopt when it cannot be read.
std::optional<std::string> DateiSha256(const std::filesystem::path& datei);

// "ordner/name", or "name" in the remote folder itself.
std::string FernerPfad(std::string_view ordner, std::string_view name);

} // namespace tf::publish
