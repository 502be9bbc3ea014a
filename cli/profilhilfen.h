#pragma once
// What the commands publish and profile share: the profile file and reading a password.
#include <optional>
#include <string>

#include "cli/befehle.h"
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

} // namespace tf::cli
