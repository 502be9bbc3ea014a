#pragma once
// Publishing with a saved profile: the one use case behind `tagesfunke publish`,
// `tagesfunke profile test` and the window's page "Veröffentlichen". It reads the profile
// from the profile file (an edited, unsaved profile is never used), finds the password
// (given for this run, else the keyring, else ~/.netrc, else a question; SFTP may log in
// with a key alone), takes the local lock of the destination, connects and settles trust,
// warns about an unencrypted connection, runs the sync, the dry run or the connection test,
// and words the summary. A frontend implements Rueckfragen only: the questions to the user
// and the reports; it repeats no step of the sequence.
//
// Trust is only ever given to a fingerprint:
// - a server not known yet is trusted when the user confirms the fingerprint it shows
//   (question, or --trust-host before the run), or when its fingerprint equals the one the
//   user gave beforehand (--trust-host=SHA256:...);
// - a changed SSH host key or certificate is refused unless the user gives exactly its new
//   fingerprint (after comparing it with the hoster's); that fingerprint, and no other, is
//   then stored in place of the old one.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/publish/abgleich.h"
#include "core/publish/bericht.h"
#include "core/publish/geheimnis.h"
#include "core/publish/profil.h"
#include "core/publish/verbindungstest.h"

namespace tf::publish {

// A server that is not trusted, for the question to the user.
struct Vertrauensfrage {
    std::string Host;          // "web.example.org", or "web.example.org:2222"
    std::string Art;           // "ssh-ed25519", "X.509", ...
    std::string Fingerabdruck; // what the server shows now
    std::string Bekannt;       // a changed key: the fingerprint on record; else empty
    std::string Grund;         // the engine's sentence about it
};

// What the user said about trust before the run (--trust-host, --trust-host=SHA256:...).
struct Vertrauensvorgabe {
    bool NeueServer = false;                  // trust a server not known yet
    std::optional<std::string> Fingerabdruck; // trust exactly this fingerprint
};

// The frontend's side: questions answered by the user, and reports. Called on the thread that
// runs the use case (the window's worker, or the command line).
class Rueckfragen {
  public:
    virtual ~Rueckfragen() = default;
    // A server not known yet: may its fingerprint be trusted and stored?
    virtual bool NeuemServerVertrauen(const Vertrauensfrage& frage) = 0;
    // A changed key or certificate: the new fingerprint as the user confirms it after comparing
    // it with the hoster's (it is taken only when it equals the one shown); nullopt refuses.
    virtual std::optional<std::string> GeaendertenSchluesselBestaetigen(
        const Vertrauensfrage& frage) = 0;
    // No password is stored: one for this run, or nullopt.
    virtual std::optional<std::string> PasswortErfragen(const Profil& p) = 0;
    // Progress of an upload (at most a few times a second is up to the frontend).
    virtual void Fortschritt(const Fortschrittsstand& stand) = 0;
    // A note for the user while the work goes on: an unencrypted connection, a ~/.netrc that
    // is not used, a fingerprint that is now trusted.
    virtual void Hinweis(const std::string& text) = 0;
};

// How a run ended, for the exit code of the command line and the window's boxes.
enum class Laufausgang : std::uint8_t {
    Erfolg,
    Abgelehnt,   // before any connection: profile, password, trust refused
    Gescheitert, // the run failed (connection, server, a file)
    Gesperrt,    // another run holds the destination
    Abgebrochen, // cancelled (Abbrechen, a signal)
};

struct Veroeffentlichungsauftrag {
    std::string Profilname;
    std::filesystem::path Datenordner;
    Auswahl Umfang;
    bool Probelauf = false;
    bool Loeschen = false;
    bool AllesHochladen = false;
    // --retire: the years of the record before those the publisher's terms allow
    // (jahreswechsel.h AlteJahrgaenge) are removed with the files of ours in them; the
    // chosen years leave them out. Without chosen years, a year of the Datenordner before
    // those the terms allow goes up only while the record holds it.
    bool Ausmustern = false;
    Vertrauensvorgabe Vertrauen;
    std::optional<std::string> Passwort; // typed for this run only; never stored here
    Berichtsworte Worte;
    const std::atomic<bool>* Abbrechen = nullptr;
    // Today, for the note at the turn of the year.
    std::chrono::system_clock::time_point Jetzt = std::chrono::system_clock::now();
};

struct Veroeffentlichung {
    Laufausgang Ausgang = Laufausgang::Abgelehnt;
    std::optional<publish::Profil> Profil; // the saved profile the run used
    Abgleichergebnis Lauf;
    // The lines for the user: the summary (or why the run did not start), the note at the
    // turn of the year, the years online outside the publisher's terms.
    std::vector<std::string> Zeilen;
    std::vector<int> Ausgemustert; // the years a --retire run took off the server (planned)
};

Veroeffentlichung Veroeffentlichen(const Profilorte& orte, const Veroeffentlichungsauftrag& auftrag,
                                   Rueckfragen& rueckfragen);

struct Testauftrag {
    std::string Profilname;
    Vertrauensvorgabe Vertrauen;
    std::optional<std::string> Passwort;
    Berichtsworte Worte;
};

struct Profiltest {
    Laufausgang Ausgang = Laufausgang::Abgelehnt;
    std::optional<publish::Profil> Profil;
    Verbindungstest Test;
    std::string Satz; // the one sentence for the user
};

Profiltest ProfilTesten(const Profilorte& orte, const Testauftrag& auftrag,
                        Rueckfragen& rueckfragen);

// Renames a profile in the profile file; its records and its keyring entry (through `bund`)
// move with it (the trusted keys and certificates belong to the host, not to the profile). A
// failure names the problem in German; a keyring that cannot be reached moves nothing and is
// no failure.
Profilergebnis ProfilUmbenennen(const Profilorte& orte, const std::string& alt,
                                const std::string& neu, const Schluesselbundzugang& bund = {});

// "Es gibt kein Profil „NAME“. Vorhanden: ..." naming the profiles there are.
std::string UnbekanntesProfilText(std::string_view name, const std::vector<Profil>& profile);

// From 1 December on, when `online` holds `jahr` but not the next year: "Ab 1. Januar JJJJ
// führt heute.html auf JJJJ/0101.html, das noch nicht online ist."; with `einSchritt` (the
// frontend's way to the turn of the year, "„tagesfunke next-year“") followed by what it does.
// Empty otherwise.
std::string Jahreswechselhinweis(const std::vector<int>& online, int jahr, int monat,
                                 std::string_view einSchritt = {});

} // namespace tf::publish
