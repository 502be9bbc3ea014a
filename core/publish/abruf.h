#pragma once
// Fetching a year from the publisher: `tagesfunke fetch JAHR`, the window's "Losungsdaten
// herunterladen ..." and the first step of the turn of the year. Its rules:
// - the publisher's terms come first: without a recorded acceptance nothing is downloaded;
//   accepting records the date and the terms' address in Herausgeber.conf;
// - only https, also for every redirect; the CA is the system's or Herausgeber.conf's;
// - bounded: at most kImportHoechstgroesse bytes, a connect time-out, a stall time-out and an
//   overall time-out; the usual proxy variables (https_proxy, no_proxy) are honoured;
// - the download is held in memory and imported exactly as `import` does it (every check,
//   nothing written on a fault, a file of another year refused); a cancelled or killed
//   download leaves no data file and no temporary file;
// - every failure is one German sentence that also names the manual way (the download page,
//   then import).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "core/import/import.h"
#include "core/publish/herausgeber.h"
#include "core/publish/profil.h"

namespace tf::publish {

enum class Abruffehler : std::uint8_t {
    Keiner,
    BedingungenOffen, // the terms were never accepted
    Einstellung,      // Herausgeber.conf cannot be read or holds a bad value
    NichtBereit,      // 404: the year is not published yet
    Zertifikat,       // the server's certificate cannot be verified
    Proxy,            // the proxy refused or cannot be reached
    Verbindung,       // host unknown, refused, unreachable, the connection broke
    Zeitueberschreitung,
    ZuGross,
    KeinZip,          // the answer is a page, not the yearly file
    Umleitung,        // a redirect to http or too many redirects
    Server,           // another HTTP status
    Abgebrochen,
    Import,           // the download was refused by the import's checks, or not written
};
using Abrufergebnis0 = Ergebnis<Abruffehler>;

struct Abrufergebnis : Abrufergebnis0 {
    using Abrufergebnis0::Abrufergebnis0;
    Abrufergebnis() = default;
    Abrufergebnis(Abrufergebnis0 e) : Abrufergebnis0(std::move(e)) {}
    std::string Adresse;   // the address asked
    ImportErgebnis Import; // the import's result (data file, day count) once downloaded
};

struct Abrufauftrag {
    int Jahr = 0;
    std::filesystem::path Systemordner;
    // Accept the publisher's terms now (--accept-terms, "Herunterladen" in the terms box).
    bool BedingungenAnnehmen = false;
    // Bytes received and expected (0 when unknown); called on the fetching thread.
    std::function<void(std::uint64_t empfangen, std::uint64_t erwartet)> Fortschritt;
    const std::atomic<bool>* Abbrechen = nullptr;
    std::chrono::seconds Verbindungsfrist{15};
    std::chrono::seconds Stillstandsfrist{30};
    std::chrono::seconds Gesamtfrist{300};
    // The date written as the acceptance: "JJJJ-MM-TT".
    std::string Heute;
};

// The sentence for a fetch refused because the terms were not accepted: the terms' address and
// that downloading means accepting them.
std::string BedingungenText();

// Downloads and imports the year. Reads Herausgeber.conf from `orte`, records the acceptance
// when asked to.
Abrufergebnis JahrgangAbrufen(const Profilorte& orte, const Abrufauftrag& auftrag);

} // namespace tf::publish
