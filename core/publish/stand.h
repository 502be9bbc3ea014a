#pragma once
// The local record of what was last published with a profile: size and SHA-256 per remote
// path, and the target it describes (protocol, user, host, port, folder), so that a changed
// profile does not trust an old record. A run appends each finished file to a journal beside
// the record and at its end folds the journal into the record, which is then replaced whole.
//
//   tagesfunke-stand 1
//   ziel sftp://anna@web.example.org:22/var/www/losung
//   <sha256> <size> 2026/0101.html
//
// Journal lines: "+ <sha256> <size> <path>" for a file now online, "- <path>" for one removed;
// its first line names the target as the record does.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "core/publish/gegenstelle.h"
#include "core/publish/profil.h"

namespace tf::publish {

struct Standeintrag {
    std::uint64_t Groesse = 0;
    std::string Sha256;
    bool operator==(const Standeintrag&) const = default;
};

struct Stand {
    std::string Ziel;
    std::map<std::string, Standeintrag, std::less<>> Dateien;
    bool operator==(const Stand&) const = default;
};

// "sftp://anna@web.example.org:22/var/www/losung" (WebDAV over http: "webdav+http://...").
std::string Zielkennung(const Verbindungsangaben& a);

// The record's bytes, and back. A text that is not a record of ours reads as an empty one.
std::string StandText(const Stand& s);
Stand StandAuswerten(std::string_view bytes);

// The journal beside a record: record path + ".journal".
std::filesystem::path Journaldatei(const std::filesystem::path& standdatei);

// The record for `ziel` with its journal applied; empty when there is none, or when it
// describes another target. A torn last journal line is ignored.
Stand StandLesen(const std::filesystem::path& standdatei, std::string_view ziel);

// Replaces the record (flushed to the device: it cannot be written again cheaply) and then
// removes the journal. False when the record could not be written (the journal then stays).
bool StandSchreiben(const std::filesystem::path& standdatei, const Stand& s);

// Appends to the journal of a record; every line is handed to the system at once, so a run
// that is killed keeps what it finished.
class Standjournal {
  public:
    Standjournal() = default;
    ~Standjournal();
    Standjournal(const Standjournal&) = delete;
    Standjournal& operator=(const Standjournal&) = delete;

    // Opens (creating the folder) and starts with the target line when the journal is new.
    bool Oeffnen(const std::filesystem::path& standdatei, std::string_view ziel);
    void Hochgeladen(std::string_view pfad, const Standeintrag& e);
    void Entfernt(std::string_view pfad);
    void Schliessen();

  private:
    void Zeile(const std::string& zeile);
    int fd_ = -1;
};

// Removes the record of a profile and its journal (the profile is gone).
void StandEntfernen(const std::filesystem::path& standdatei);

// The first of `profile` whose record holds a file of the year folder `jahr` ("2026/..."):
// that year was published with it before. nullptr when none.
const Profil* VeroeffentlichtMit(const std::vector<Profil>& profile, const Profilorte& orte,
                                 int jahr);

} // namespace tf::publish
