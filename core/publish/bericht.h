#pragma once
// The German words of a publish run that the command line and the window both show: sizes,
// the summary of a run, the warning for an unencrypted connection, the published heute.html.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/publish/abgleich.h"
#include "core/publish/profil.h"

namespace tf::publish {

// "812 Bytes", "4,2 kB", "12,3 MB".
std::string Bytetext(std::uint64_t bytes);
// "1 Datei", "740 Dateien".
std::string Dateitext(std::size_t anzahl);
// "2,5 s".
std::string Dauertext(std::chrono::milliseconds dauer);

// What a frontend words its own way in the summary.
struct Berichtsworte {
    std::string_view Fortsetzen;       // how the user completes the tree ("Ein neuer Aufruf ...")
    std::string_view VeraltetLoeschen; // how stale files are removed ("„--delete“")
    // How a password is stored for the profile; empty: "tagesfunke profile password NAME".
    std::string_view PasswortSpeichern;
    // The one step of the turn of the year, and how years outside the terms are removed.
    std::string_view NaechstesJahr = "„tagesfunke next-year“";
    std::string_view AlteEntfernen = "„tagesfunke publish --retire“";
};

// The summary of a run, one sentence per line: what was done (or planned in a dry run; also a
// run that stopped before its plan), connections taken up again, the note about a server
// without atomic replace, stale files left on the server, and for a failed run the first
// failing file, the cause and what is still missing.
std::vector<std::string> Zusammenfassung(const Abgleichergebnis& r, bool probelauf,
                                         const Berichtsworte& worte);

// The warning of every run over plain FTP or WebDAV over http.
std::string UnverschluesseltText(const Profil& p);

// An unknown host or an unverified certificate with its fingerprint: the user may compare it
// and trust it (a changed host key is never asked about).
bool VertrauenErfragbar(Uebertragungsfehler fehler, const Gegenstellenschluessel& schluessel);

// The published heute.html below the profile's web address; empty without an address.
std::string HeuteAdresse(const Profil& p);

} // namespace tf::publish
