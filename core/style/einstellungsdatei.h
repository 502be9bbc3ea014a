#pragma once
// The settings file "ilOptions3.dat": the current style, the list selection and the presets.
//
// Layout, little-endian, no padding: int32 total file length; the current record; int32 list
// position (-1 none); int32 U; records 0..U of Vorgaben (0 is the unused empty record).
// A record is its 39 fields in declared order: int16 integers, strings as uint16 byte length
// followed by Windows-1252 bytes. Records hold UTF-8 in memory; characters without a
// Windows-1252 byte are written as '?', strings longer than 65535 bytes are cut there.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ergebnis.h"
#include "core/style/einstellung.h"
#include "core/style/vorgaben.h"

namespace tf {

inline constexpr std::string_view kEinstellungsdateiname = "ilOptions3.dat";
// A file that passed the acceptance test but could not be read is kept as
// "ilOptions3.dat.defekt" (then ".defekt1", ".defekt2", ... when that name holds other bytes).
inline constexpr std::string_view kSicherungsendung = ".defekt";

// Size of a record whose five strings are empty.
inline constexpr std::size_t kLeererDatensatzGroesse = 78;

enum class Lesefehler {
    Keiner,
    DateiFehlt,          // no file, or it could not be opened or read
    ZuKurz,              // 3 bytes or fewer
    LaengeFalsch,        // the length word differs from the file's length
    DatenEnde,           // an integer runs past the end
    TextUeberEnde,       // a string length runs past the end
    ObergrenzeUngueltig, // U negative, or more records than the remaining bytes can hold
};

// Result of reading: what failed and at which byte offset (the start of the failing value),
// e.g. "Textlänge über das Dateiende hinaus bei Byte 162".
struct Leseergebnis : Ergebnis<Lesefehler> {
    Leseergebnis() = default;
    Leseergebnis(Lesefehler fehler, std::size_t offset);

    // The file failed the acceptance test (or is missing): it is treated as missing.
    bool Abgelehnt() const;
    // The file passed the acceptance test but broke off while reading.
    bool Abgebrochen() const;
};

// Raw content of a settings file, before repair.
struct Dateiinhalt {
    Einstellung Aktuell = StandardEinstellung(); // fields not reached keep standard values
    std::int32_t Position = -1;
    std::int32_t U = 0;
    std::vector<Einstellung> Datensaetze; // records 0, 1, ... that were read completely
};

// Appends one serialised record.
void EinstellungSerialisieren(std::string& ziel, const Einstellung& e);

// The complete file for a state: length word, current record, selection, U, records 0..U.
std::string EinstellungsdateiBytes(const EinstellungsStand& stand);

// Acceptance test, then reading in file order until the end or the first failure.
// Never trusts a size from the file: lengths and U are checked against the bytes left.
Leseergebnis EinstellungsdateiLesen(std::string_view bytes, Dateiinhalt& inhalt);

struct Ladeergebnis {
    EinstellungsStand Stand;
    Leseergebnis Lesen;
    std::optional<std::filesystem::path> Sicherung; // copy kept of a broken file
};

// The state that loading builds from the file's bytes (nullopt: no file):
// - missing or rejected file: ErsterStartStand();
// - read completely: current record (Name emptied) and presets repaired, presets with a blank
//   Name dropped, stored selection restored (and applied) when -1 <= P < entries;
// - broken off: the current record repaired (fields not read have standard values), no
//   presets (the list is filled only after every record was read), nothing selected.
Ladeergebnis EinstellungenAuswerten(std::optional<std::string_view> bytes);

// Start-up loading from systemordner / "ilOptions3.dat". A file that broke off is first kept
// as a backup beside it (kSicherungsendung; an existing backup with the same bytes is reused;
// a new one is flushed to the device before the next save can replace the original).
Ladeergebnis EinstellungLaden(const std::filesystem::path& systemordner);

// Writes the state to systemordner / "ilOptions3.dat": the complete file goes to a temporary
// file in the same folder that then replaces the old one, flushed to the device before and
// after (DateiSicherErsetzen), so a failed save or a power cut leaves the old file or the new
// one. False when it could not be written.
bool EinstellungSpeichern(const std::filesystem::path& systemordner,
                          const EinstellungsStand& stand);

// For callers that only need the style: what start-up loads (file or built-in presets).
// Apply a preset by its shown name with EinstellungsStand::VorgabeAnwendenNachName.
EinstellungsStand StilLaden(const std::filesystem::path& systemordner);
// Same as EinstellungSpeichern.
bool StilSpeichern(const std::filesystem::path& systemordner, const EinstellungsStand& stand);

// Writes the file of a first start followed by an unchanged close (3948 bytes).
bool ErsterStartSchreiben(const std::filesystem::path& systemordner);

} // namespace tf
