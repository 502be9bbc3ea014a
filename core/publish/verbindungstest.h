#pragma once
// "Verbindung testen": connects with a profile's connection, lists the remote folder (creating
// it when it is missing, as the first publish would), uploads a small file of ours under a name
// that a later sync removes as a leftover, and removes it again. The result says in one German
// sentence what worked, or what failed and why.
#include <filesystem>
#include <string>

#include "core/publish/gegenstelle.h"

namespace tf::publish {

struct Verbindungstest : Verbindungsergebnis {
    using Verbindungsergebnis::Verbindungsergebnis;
    Verbindungstest() = default;
    Verbindungstest(Verbindungsergebnis e) : Verbindungsergebnis(std::move(e)) {}
    // The one sentence for the user; on success what was done, on failure the step that
    // failed with the server's reason (Beschreibung holds the reason alone).
    std::string Satz;
    bool OrdnerAngelegt = false; // the remote folder was missing and has been created
    std::size_t Eintraege = 0;   // entries of the remote folder before the test file
};

// The remote name of the test file: a leftover upload name of ours, so that a sync removes it
// should the test be interrupted before it removed it.
std::string Testdateiname();

// `angaben` names host, user and folder in the sentence; `probeordner` is a local folder for
// the test file (the system's temporary folder when empty).
Verbindungstest VerbindungTesten(Gegenstelle& gegenstelle, const Verbindungsangaben& angaben,
                                 const std::filesystem::path& probeordner = {});

} // namespace tf::publish
