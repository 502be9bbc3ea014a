#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/ergebnis.h"
#include "core/data/rtf.h"
#include "core/data/tagestext.h"

namespace tf {

enum class Datendateifehler : std::uint8_t {
    Keiner,
    DateiFehlt,         // no data file of the year
    NichtLesbar,        // the file could not be read
    ZuKlein,            // shorter than the 200000 bytes the run accepts
    ZuKurz,             // a header field or an index entry lies past the end
    Laenge,             // the length field differs from the file's size
    Kennung,            // the kind marker is not 6666
    Jahr,               // the year field is not the year asked for
    Kennzeichen,        // the flag is not 0
    TagAusserhalb,      // the day is not in the index
    Indexeintrag,       // the day's index entry holds no valid position and length
    DatensatzUeberEnde, // the day's record runs past the end
    Rtf,                // the day's record is no valid RTF
};

// Outcome of reading a data file: the offset is that of the failing field, index entry or
// record in the file.
using Datendateiergebnis = Ergebnis<Datendateifehler>;

// "Tägliche Losungen " + jahr + " 00.wwo" (UTF-8).
std::string DatendateiName(std::string_view jahr);

// "[Programmpfad]\System\<data file>" and, on a second line, that the data file is missing or
// damaged (CR LF between the lines).
std::string DatendateiBeschaedigtMeldung(std::string_view jahr);

// Reads day `datensatzID` (1 = 1 January) of year `jahr` from the system folder into `rtfL`
// and cleans it (no-break spaces gone, single leading blanks gone, cut at the first three
// blanks).
Datendateiergebnis xLosungErmitteln(const std::filesystem::path& systemordner,
                                    std::int32_t datensatzID, const std::string& jahr,
                                    RtfDokument& rtfL);

// The same on the bytes of a whole data file held in memory.
Datendateiergebnis LosungErmittelnAusPuffer(std::string_view datei, std::int32_t datensatzID,
                                            const std::string& jahr, RtfDokument& rtfL);

// What a day's text lacks for the split.
enum class Tagestextfehler : std::uint8_t {
    Keiner,
    KeinText,     // 19 characters or fewer
    UmbruchFehlt, // fewer line breaks than the six parts need
};

// Description of a day without text, as the run reports it.
inline constexpr std::string_view kKeinLosungstext = "kein Losungstext vorhanden!";

// A day's text split into its six parts; the offset is the character position in the plain
// text from where a missing line break was looked for.
struct Tagestextergebnis : Ergebnis<Tagestextfehler> {
    using Ergebnis<Tagestextfehler>::Ergebnis;
    Tagestext Text;
};

// Splits the successfully read text of day `datensatzID` into its six parts.
Tagestextergebnis TagestextAufteilen(const RtfDokument& rtfL, std::int32_t datensatzID);

// The generation run's data-file test: exists, at least 200000 bytes, length field = size,
// kind marker 6666, year = jahr (flag not tested). Tage is the file's day count.
struct Datendateikopf : Datendateiergebnis {
    using Datendateiergebnis::Datendateiergebnis;
    Datendateikopf() = default;
    Datendateikopf(Datendateiergebnis e) : Datendateiergebnis(std::move(e)) {}
    int Tage = 0;
};
Datendateikopf DatendateiKopfPruefen(const std::filesystem::path& systemordner,
                                     const std::string& jahr);

// Years of the data files in the system folder, in file-name order.
std::vector<std::string> JahreErmitteln(const std::filesystem::path& systemordner);

} // namespace tf
