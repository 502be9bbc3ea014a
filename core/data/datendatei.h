#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/rtf.h"
#include "core/data/tagestext.h"

namespace tf {

// Outcome of reading one day: success, or a German text saying what failed and where.
struct LeseErgebnis {
    bool ok = true;
    std::string grund;

    explicit operator bool() const { return ok; }
};

// "Tägliche Losungen " + jahr + " 00.wwo" (UTF-8).
std::string DatendateiName(std::string_view jahr);

// Reads day `DatensatzID` (1 = 1 January) of year `Jahr` from the system folder into `RtfL`
// and cleans it (no-break spaces gone, single leading blanks gone, cut at the first three blanks).
LeseErgebnis xLosungErmitteln(const std::filesystem::path& systemordner, std::int32_t DatensatzID,
                              const std::string& Jahr, RtfDokument& RtfL);

// The same on the bytes of a whole data file held in memory.
LeseErgebnis xLosungErmittelnAusPuffer(std::string_view datei, std::int32_t DatensatzID,
                                       const std::string& Jahr, RtfDokument& RtfL);

// Splits a successfully read day into its six parts; nullopt when the text is too short or lacks
// a line break the split needs.
std::optional<Tagestext> TagestextAufteilen(const RtfDokument& RtfL);

// The generation run's data-file test: exists, larger than 199999 bytes, length field = size,
// kind marker 6666, year = Jahr (flag not tested). Returns the day count `Tage`.
std::optional<int> DatendateiKopfPruefen(const std::filesystem::path& systemordner,
                                         const std::string& Jahr);

// Years of the data files in the system folder, in file-name order.
std::vector<std::string> JahreErmitteln(const std::filesystem::path& systemordner);

} // namespace tf
