#pragma once
// What the Datenordner holds for publishing: the chosen editions of the generated years and
// heute.html, and for each file its size, modification time and SHA-256. The generator says
// which folder and which files an edition consists of (core/generator/dateinamen.h).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/generator/dateinamen.h"
#include "core/publish/gegenstelle.h"

namespace tf::publish {

struct Stand;

// The editions found in a Datenordner: per edition the years whose folder it has.
struct Ausgabeinhalt {
    std::vector<int> Jahre; // year folders of the classic edition, ascending
    std::array<std::vector<int>, kAusgaben.size()> JahreJeAusgabe; // by edition, ascending
    bool Heute = false;     // "heute.html" in the Datenordner itself
    const std::vector<int>& JahreVon(Ausgabe a) const {
        return JahreJeAusgabe[static_cast<std::size_t>(a)];
    }
};

// Looks for each edition's year folders (four-digit names only) and "heute.html".
Ausgabeinhalt AusgabeErkunden(const std::filesystem::path& datenordner);

// What to publish: chosen years (empty = every year found), the root "heute.html", and the
// editions of those years where they exist.
struct Auswahl {
    std::vector<int> Jahre;
    std::vector<int> Ohne; // years left out also when Jahre is empty (years being retired)
    bool Heute = true;
    Ausgabenmenge Ausgaben = Ausgabenmenge::Alle();
};

// One folder of an edition's year, as it goes to the server.
struct Ausgabeteil {
    std::string Ordner; // "2026", "modern/2026"
    Ausgabe Art = Ausgabe::Klassisch;
    int Jahr = 0;
};

struct LokaleDatei {
    std::string Ordner; // remote folder, relative: "", "2026", "modern/2026"
    std::string Name;
    std::filesystem::path Quelle;
    std::uint64_t Groesse = 0;
    std::int64_t Zeit = 0; // modification time, nanoseconds since 1970
    std::string Sha256;    // lower-case hex
    std::optional<Ausgabe> Art; // its edition; none for heute.html in the Datenordner

    std::string Pfad() const; // "2026/0101.html"
};

struct Bestand : Uebertragungsergebnis {
    using Uebertragungsergebnis::Uebertragungsergebnis;
    Bestand() = default;
    Bestand(Uebertragungsergebnis e) : Uebertragungsergebnis(std::move(e)) {}
    // The remote folders the files go into, parents before their children ("" first when
    // heute.html goes along, "modern" before "modern/2026").
    std::vector<std::string> Ordner;
    std::vector<Ausgabeteil> Teile;   // the editions' year folders among them
    std::vector<LokaleDatei> Dateien; // sorted by folder, then name
    std::size_t Gelesen = 0;          // files whose SHA-256 had to be computed
};

// Reads the files of the chosen editions: every plain file of an edition's year folder whose
// name does not start with "." (our temporary files), and heute.html. A file whose size and
// modification time equal what `stand` noted for its path keeps the noted SHA-256 and is not
// read. Fails (Lokal) when a chosen year has no folder or a file cannot be read.
Bestand BestandErmitteln(const std::filesystem::path& datenordner, const Auswahl& auswahl,
                         const Stand* stand = nullptr);

// SHA-256 of a file, or of bytes, as lower-case hex; nullopt when the file cannot be read.
std::optional<std::string> DateiSha256(const std::filesystem::path& datei);
std::string Sha256Hex(std::string_view bytes);

// "ordner/name", or "name" in the remote folder itself.
std::string FernerPfad(std::string_view ordner, std::string_view name);

} // namespace tf::publish
