#pragma once
// The local record of what was last published with a profile to one destination: per remote
// path the size and SHA-256 of the file that went up, the modification time the server's
// listing showed for it afterwards, and the local file's modification time when its SHA-256
// was taken. A profile keeps one record per destination (protocol, user, host, port, folder),
// so that a changed profile neither trusts nor overwrites the record of another destination:
//
//   Veroeffentlicht/<profile>/<first 16 hex digits of the SHA-256 of the target>.stand
//
// A run appends each finished file to a journal beside the record and at its end folds the
// journal into the record, which is then replaced whole. Version 2 of the record:
//
//   tagesfunke-stand 2
//   ziel sftp://anna@web.example.org:22/var/www/losung
//   <sha256> <size> <remote time|-> <local time|-> 2026/0101.html
//
// Remote time: seconds since 1970 as the listing showed them; local time: nanoseconds since
// 1970; "-" where none is known. Version 1 (written by earlier versions, without both times:
// "<sha256> <size> <path>") is read as well. Journal lines: "* <entry of version 2>" for a file
// now online ("+ <entry of version 1>" in journals of earlier versions), "- <path>" for one
// removed; its first line names the target as the record does.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/publish/gegenstelle.h"
#include "core/publish/profil.h"

namespace tf::publish {

struct Standeintrag {
    std::uint64_t Groesse = 0;
    std::string Sha256;
    std::optional<std::int64_t> FernZeit;  // as the server's listing showed it after the upload
    std::optional<std::int64_t> LokalZeit; // the local file's, when its SHA-256 was taken
    bool operator==(const Standeintrag&) const = default;
};

struct Stand {
    std::string Ziel;
    std::map<std::string, Standeintrag, std::less<>> Dateien;
    bool operator==(const Stand&) const = default;
};

// "sftp://anna@web.example.org:22/var/www/losung" (WebDAV over http: "webdav+http://...").
std::string Zielkennung(const Verbindungsangaben& a);

// The record's bytes (version 2), and back. A text that is not a record of ours reads as an
// empty one.
std::string StandText(const Stand& s);
Stand StandAuswerten(std::string_view bytes);
// Applies a journal's complete lines to `s` when its first line names `ziel`.
void JournalAnwenden(std::string_view bytes, std::string_view ziel, Stand& s);

// The folder of a profile's records below Standordner (the name made safe as a file name).
std::filesystem::path Profilstandordner(const Profilorte& orte, std::string_view profilname);
// The record of a profile for the destination `ziel` (a Zielkennung).
std::filesystem::path Standdatei(const Profilorte& orte, std::string_view profilname,
                                 std::string_view ziel);
// The one record per profile that earlier versions kept: Standordner/<profile>.stand.
std::filesystem::path AlteStanddatei(const Profilorte& orte, std::string_view profilname);

// The journal beside a record: record path + ".journal".
std::filesystem::path Journaldatei(const std::filesystem::path& standdatei);

// The record for `ziel` with its journal applied; empty when there is none, or when it
// describes another target. A torn last journal line is ignored.
Stand StandLesen(const std::filesystem::path& standdatei, std::string_view ziel);

// The record of the profile for `ziel`: its own file, else the old single record of the
// profile when that describes `ziel` (taken over by the next StandSchreiben of the run, which
// then removes the old file through AltenStandEntfernen).
Stand StandLaden(const Profilorte& orte, std::string_view profilname, std::string_view ziel);
// Removes the old single record of the profile (and its journal) when it describes `ziel`.
void AltenStandEntfernen(const Profilorte& orte, std::string_view profilname,
                         std::string_view ziel);

// Replaces the record (flushed to the device: it cannot be written again cheaply; readable by
// the user alone) and then removes the journal. False when the record could not be written
// (the journal then stays).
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

// Removes every record of a profile with its journals (the profile is gone).
void StaendeEntfernen(const Profilorte& orte, std::string_view profilname);

// The years whose year folder ("2026/...") a record holds a file of, ascending.
std::vector<int> JahreImStand(const Stand& s);
// JahreImStand of the record of the profile's present destination: what is online with it.
std::vector<int> VeroeffentlichteJahre(const Profil& p, const Profilorte& orte);

// The first of `profile` whose record holds a file of the year folder `jahr` ("2026/..."):
// that year was published with it before. nullptr when none.
const Profil* VeroeffentlichtMit(const std::vector<Profil>& profile, const Profilorte& orte,
                                 int jahr);

// Every one of `profile` whose record holds a file of the year folder `jahr`, the last used
// first: the one whose record (or its journal) was written last; equal times keep the order
// of `profile`. Pointers into `profile`; empty when none.
std::vector<const Profil*> VeroeffentlichtMitAllen(const std::vector<Profil>& profile,
                                                  const Profilorte& orte, int jahr);

} // namespace tf::publish
