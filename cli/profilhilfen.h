#pragma once
// What the commands publish and profile share: the profile file and reading a password.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "cli/befehle.h"
#include "core/publish/bericht.h"
#include "core/publish/gegenstelle.h"
#include "core/publish/profil.h"

namespace tf::cli {

// The profiles of the user; a broken file is reported on the error stream (nullopt).
std::optional<std::vector<publish::Profil>> ProfileLaden(Kontext& k,
                                                         const publish::Profilorte& orte);

// "Es gibt kein Profil „NAME“ ..." naming the profiles there are.
std::string UnbekanntesProfil(std::string_view name, const std::vector<publish::Profil>& profile);

// Reads one line from standard input as a password; on a terminal the prompt goes to the
// error stream and the typing is not echoed. nullopt at the end of the input.
std::optional<std::string> PasswortEinlesen(Kontext& k, std::string_view aufforderung);

// True when standard input is a terminal.
bool EingabeIstTerminal();

// The password for the profile: keyring, ~/.netrc, or a prompt on a terminal. nullopt with
// `abbruch` set when none can be had and one is needed (the reason is on the error stream).
std::optional<std::string> PasswortBeschaffen(Kontext& k, const publish::Profil& p,
                                              const publish::Profilorte& orte, bool& abbruch);

// A server that is not trusted (unknown, changed, or an unverified certificate): the reason,
// the fingerprints, and what the user can do.
void Vertrauensfrage(Kontext& k, const publish::Profil& p, const publish::Uebertragungsergebnis& r,
                     const publish::Gegenstellenschluessel& schluessel);

// True for the failures Vertrauensfrage explains.
bool Vertrauensfehler(publish::Uebertragungsfehler f);

// "Das Protokoll ... ist in diesem Programm nicht verfügbar." on the error stream.
void ProtokollFehlt(Kontext& k, const publish::Profil& p);
// "Dem Server ... wird vertraut; ..." on the error stream.
void VertrauenMelden(Kontext& k, const publish::Profil& p, const std::string& fingerabdruck);

// Runs `lauf(Gegenstelle&)` on a new connection of `angaben`. With `vertrauen` (--trust-host),
// a server not trusted yet is trusted with the fingerprint it showed and `lauf` runs once more.
// The password in `angaben` is forgotten afterwards. nullopt when the protocol is not
// available in this program (said on the error stream).
template <class Lauf>
auto MitVertrauenAusfuehren(Kontext& k, const publish::Profil& p, publish::Verbindungsangaben& angaben,
                            bool vertrauen, Lauf lauf)
    -> std::optional<decltype(lauf(std::declval<publish::Gegenstelle&>()))> {
    std::optional<decltype(lauf(std::declval<publish::Gegenstelle&>()))> ergebnis;
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        const std::unique_ptr<publish::Gegenstelle> g = publish::GegenstelleErzeugen(angaben);
        if (!g) {
            ProtokollFehlt(k, p);
            ergebnis.reset();
            break;
        }
        ergebnis = lauf(*g);
        if (!publish::VertrauenErfragbar(ergebnis->Fehler, ergebnis->Schluessel) || !vertrauen ||
            angaben.VertrauterFingerabdruck)
            break;
        VertrauenMelden(k, p, ergebnis->Schluessel.Fingerabdruck);
        angaben.VertrauterFingerabdruck = ergebnis->Schluessel.Fingerabdruck;
    }
    angaben.Passwort.reset();
    return ergebnis;
}

} // namespace tf::cli
