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
//   <since> and <refreshed> are seconds since 1970 by the holder's clock (for people reading the
//   name; no run compares them with its own clock), <process> its process id, <start> the
//   process's start ("<boot id>-<start time>", at most 32 letters and digits and one '-') so that
//   a process id used again is not taken for the holder, <computer> the host name (letters,
//   digits, '-' and '.', at most 64). A temporary upload name of a claim (gegenstelle.h) is no
//   claim. The file holds the same in words for whoever looks at the server.
//
// Taking the server's lock needs no exclusive create, which FTP lacks: a run puts up its
// claim, then lists the remote folder. The look counts only when the listing shows the run's
// own claim (a hoster's cached storage may not show it yet): else it lists again a few times
// and then gives up. The run holds the lock when the listing shows no other claim that is
// alive; otherwise it takes its own claim down again and stops, naming the holder. Two runs
// that claim at the same moment may both stop; they can never both go on, because each lists
// after its own claim is seen.
//
// A claim is alive unless
// - its holder is a process of this computer (same name and same boot id) that no longer runs:
//   taken over at once, so that a run straight after a kill goes ahead;
// - or its listed modification time is more than kVerfallszeit before that of the looking
//   run's own fresh claim in the same listing: the server's clock alone measures the age, so
//   that two computers whose clocks differ agree. Only a server that lists no times leaves
//   the age to the times in the names.
//
// The holder puts up a refreshed claim every kErneuerungsabstand (also between the files of a
// batch: the sync halts a batch for it) and checks that the listing shows it. Its time is
// measured by a clock that counts sleep. A holder that has not refreshed successfully within
// half of kVerfallszeit, or whose refreshed claim the listing does not show, stops uploading:
// by then another run may have taken over. At the end the holder removes its claim. Claims
// are never published, listed as stale or taken for leftovers of uploads.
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
inline constexpr std::size_t kGroessterRechnername = 64;
inline constexpr std::size_t kGroessteStartkennung = 32;

// The boot id of a claim's Start (the part before '-').
std::string_view Bootkennung(std::string_view start);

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
    bool EigenerGesehen = false;           // the listing shows the own claim
    std::optional<Sperrvermerk> Inhaber;   // the earliest other claim that is alive
    std::int64_t InhaberAlter = 0;         // its age in seconds (see above)
    std::vector<std::string> Verwaist;     // names of claims whose run has ended
};
// `lebt` tells whether a process of this computer runs (ProzessLebt in the program). Without
// EigenerGesehen the verdict says nothing.
Sperrurteil SperreBeurteilen(const std::vector<Ferneintrag>& eintraege, const Sperrvermerk& eigen,
                             const std::function<bool(std::int64_t, std::string_view)>& lebt);

// "Auf dieses Ziel veröffentlicht gerade ein anderer Lauf: Rechner „x“, Prozess 12, seit
// 13.12.2026 17:42 …": the German message for a held lock; `alter` as in Sperrurteil.
std::string GesperrtText(const Sperrvermerk& inhaber, std::int64_t alter);

// What the server's lock takes from the system; tests give their own.
struct Sperrumgebung {
    // The claim of this run (EigenerSperrvermerk).
    std::function<Sperrvermerk(std::int64_t seit, std::int64_t jetzt)> Vermerk;
    std::function<std::int64_t()> Wanduhr; // seconds since 1970, for the claim's name
    // A clock that goes on while the computer sleeps (CLOCK_BOOTTIME).
    std::function<std::chrono::milliseconds()> Bootuhr;
    std::function<bool(std::int64_t, std::string_view)> Lebt; // ProzessLebt
    std::function<void(std::chrono::milliseconds)> Warten;    // before listing again
};
// The system's: every member set.
Sperrumgebung Systemumgebung();

// How often and how long a run lists again for its own claim to show.
inline constexpr int kSichtversuche = 4;
inline constexpr std::chrono::milliseconds kSichtpause{500};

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
    // `ablage`: a private local folder for the claim file's contents. Members of `umgebung`
    // left empty are the system's.
    Fernsperre(Gegenstelle& g, std::filesystem::path ablage, Sperrumgebung umgebung = {});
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
    // True when a refresh is due or the claim is past half its expiry: the sync halts its
    // batch before the next file. Reads only the clock; may be called on any thread.
    bool Faellig() const;
    // When due: puts up a refreshed claim, checks that the listing shows it and takes the old
    // one down. Fails (German text) when the run must stop uploading: no successful refresh
    // within half of kVerfallszeit, or the refreshed claim is not listed. A failed attempt
    // before that is tried again after kWiederholabstand.
    Uebertragungsergebnis Erneuern();
    // Takes the claim down (also claims of ended runs that were found).
    void Freigeben();

    static constexpr std::chrono::seconds kWiederholabstand{10};

  private:
    Uebertragungsergebnis Aufstellen(const Sperrvermerk& v);
    void Abbauen(const std::vector<std::string>& namen);
    // Lists until the own claim `v` shows (kSichtversuche); the verdict, or the failure.
    Uebertragungsergebnis Sehen(const Sperrvermerk& v, const std::function<Auflistung()>& auflisten,
                                Sperrurteil& urteil);

    Gegenstelle& g_;
    std::filesystem::path ablage_;
    std::optional<Sperrvermerk> eigen_;
    std::vector<std::string> verwaist_;
    Sperrumgebung u_;
    // By Bootuhr: when the claim that is up now was started, and the last attempt.
    std::chrono::milliseconds erneuert_{0};
    std::chrono::milliseconds versucht_{0};
};

} // namespace tf::publish
