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

// The local file that the test uploads, in `ordner` (the system's temporary folder when empty)
// under `name` (a fresh leftover name of ours when empty). It is created anew, never through a
// link nor over a file that is there (a shared temporary folder is everyone's), readable by the
// user alone, and removed with the object, only when the object made it. Ok() is false when it
// could not be made; with an empty `name`, a name already taken is followed by a fresh one.
class Probedatei {
  public:
    explicit Probedatei(const std::filesystem::path& ordner, std::string name = {});
    ~Probedatei();
    Probedatei(const Probedatei&) = delete;
    Probedatei& operator=(const Probedatei&) = delete;

    bool Ok() const { return ok_; }
    const std::filesystem::path& Pfad() const { return pfad_; }

  private:
    std::filesystem::path pfad_;
    bool angelegt_ = false;
    bool ok_ = false;
};

// The remote name of the test file: a leftover upload name of ours, so that a sync removes it
// should the test be interrupted before it removed it.
std::string Testdateiname();

// `angaben` names host, user and folder in the sentence; `probeordner` is a local folder for
// the test file (the system's temporary folder when empty).
Verbindungstest VerbindungTesten(Gegenstelle& gegenstelle, const Verbindungsangaben& angaben,
                                 const std::filesystem::path& probeordner = {});

} // namespace tf::publish
