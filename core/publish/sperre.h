#pragma once
// One run per destination. A run that uploads removes the temporary files that earlier runs
// left; it must never remove those of a run that is still going, from this computer or from
// another one that publishes the same site. So an uploading run holds two locks:
//
// - locally, an exclusive lock (flock) on the file "sperre" in the profile's record folder,
//   so that two runs of one configuration on this computer never overlap;
// - on the server, a claim: a small file in the remote folder whose name says which computer
//   and process holds it, since when, and when it was last refreshed:
//
//     tagesfunke-sperre_<since>_<refreshed>_<process>_<start>_<computer>
//
//   <since> and <refreshed> are seconds since 1970 by the holder's clock, <process> its process
//   id, <start> the process's start (boot id and start time) so that a process id used again
//   is not taken for the holder, <computer> the host name (letters, digits, '-' and '.').
//   The file holds the same in words for whoever looks at the server.
//
// Taking the server's lock needs no exclusive create, which FTP lacks: a run puts up its
// claim, then lists the remote folder. It holds the lock when the listing shows no other
// claim that is alive; otherwise it takes its own claim down again and stops, naming the
// holder. Two runs that claim at the same moment may both stop; they can never both go on,
// because each lists after its own claim is up. A claim is alive unless its holder is a
// process of this computer that no longer runs (taken over at once, so that a run straight
// after a kill goes ahead), or it was not refreshed for kVerfallszeit (another computer that
// crashed). The holder refreshes its claim every kErneuerungsabstand while the run goes on
// and removes it at the end. Claims are never published, listed as stale or taken for
// leftovers of uploads.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ergebnis.h"
#include "core/publish/gegenstelle.h"

namespace tf::publish {

inline constexpr std::chrono::seconds kErneuerungsabstand{60};
inline constexpr std::chrono::minutes kVerfallszeit{10};

// The name's parts of one claim.
struct Sperrvermerk {
    std::int64_t Seit = 0;
    std::int64_t Erneuert = 0;
    std::int64_t Prozess = 0;
    std::string Start;   // "<boot id>-<start time>", letters and digits and one '-'
    std::string Rechner;
    bool operator==(const Sperrvermerk&) const = default;
};

// The file name of a claim, and back (nullopt for any other name).
std::string SperrvermerkName(const Sperrvermerk& v);
std::optional<Sperrvermerk> SperrvermerkLesen(std::string_view name);
bool IstSperrname(std::string_view name);

// The claim of this process now: host name, process id and start, `seit` and `jetzt`.
Sperrvermerk EigenerSperrvermerk(std::int64_t seit, std::int64_t jetzt);

// Whether a process of this computer with that id and start still runs.
bool ProzessLebt(std::int64_t prozess, std::string_view start);

// The verdict about the claims of a listing for the run whose claim is `eigen`.
struct Sperrurteil {
    std::optional<Sperrvermerk> Inhaber;   // the first other claim that is alive
    std::vector<std::string> Verwaist;     // names of claims whose run has ended
};
// `lebt` tells whether a process of this computer runs (ProzessLebt in the program).
Sperrurteil SperreBeurteilen(const std::vector<Ferneintrag>& eintraege, const Sperrvermerk& eigen,
                             std::int64_t jetzt,
                             const std::function<bool(std::int64_t, std::string_view)>& lebt);

// "Das Ziel wird gerade von einem anderen Lauf beschickt: Rechner „x“, Prozess 12, seit
// 13.12.2026 17:42 …": the German message for a held lock.
std::string GesperrtText(const Sperrvermerk& inhaber, std::int64_t jetzt);

// The local lock of a profile's run; released when the object goes.
class LokaleSperre {
  public:
    LokaleSperre() = default;
    ~LokaleSperre();
    LokaleSperre(const LokaleSperre&) = delete;
    LokaleSperre& operator=(const LokaleSperre&) = delete;

    // Takes the lock on `datei` (creating it, 0600) without waiting. False when another
    // process holds it; `text` then says so in German.
    bool Nehmen(const std::filesystem::path& datei, std::string& text);

  private:
    int fd_ = -1;
};

// The claim of a run on the server: put up, checked, refreshed, taken down. Works through the
// Gegenstelle of the run and a small local file for the upload.
class Fernsperre {
  public:
    // `ablage`: a private local folder for the claim file's contents.
    Fernsperre(Gegenstelle& g, std::filesystem::path ablage);
    ~Fernsperre();
    Fernsperre(const Fernsperre&) = delete;
    Fernsperre& operator=(const Fernsperre&) = delete;

    enum class Ausgang { Gehalten, Gesperrt, Fehler };
    // Puts up the claim in the remote folder (which exists) and looks at the others. With
    // Gesperrt or Fehler, `ergebnis` says why (Gesperrt: GesperrtText); the own claim is down
    // again then. Verwaiste() are the claims of ended runs found. `wurzelAuflisten` lists the
    // remote folder for the look at the others (default: Auflisten("")), e.g. in one batch
    // with other folders; it is called only once the claim is up.
    Ausgang Nehmen(Uebertragungsergebnis& ergebnis,
                   const std::function<Auflistung()>& wurzelAuflisten = {});
    const std::vector<std::string>& Verwaiste() const { return verwaist_; }
    // Puts up a refreshed claim and takes the old one down when kErneuerungsabstand has passed.
    void Erneuern();
    // Takes the claim down (also claims of ended runs that were found).
    void Freigeben();

  private:
    Uebertragungsergebnis Aufstellen(const Sperrvermerk& v);
    void Abbauen(const std::vector<std::string>& namen);

    Gegenstelle& g_;
    std::filesystem::path ablage_;
    std::optional<Sperrvermerk> eigen_;
    std::vector<std::string> verwaist_;
    std::chrono::steady_clock::time_point erneuert_{};
};

} // namespace tf::publish
