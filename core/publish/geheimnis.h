#pragma once
// Where the password of a profile comes from: the desktop's keyring (Secret Service, one schema
// of ours, so both programs find what the other stored), or ~/.netrc for unattended use (the
// convention of the common transfer tools: machine/login/password/default, macdef skipped).
// A password is held only in memory; no message here ever contains one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ergebnis.h"
#include "core/publish/profil.h"

namespace tf::publish {

// ---- ~/.netrc ----

enum class Netrcfehler : std::uint8_t {
    Keiner,
    NichtLesbar,
    ZuGross,
    AnfuehrungOffen, // a quoted value is not closed on its line
    WertFehlt,       // a keyword at the end of the file without its value
    OhneEintrag,     // login, password or account before the first machine or default
    Unsicher,        // others may read or change the file, or it is not the user's: not used
};
using Netrcergebnis = Ergebnis<Netrcfehler>;

struct NetrcEintrag {
    bool Standard = false; // "default": matches every host
    std::string Maschine;
    std::string Anmeldung;
    std::optional<std::string> Passwort;
    std::optional<std::string> Konto;

    bool operator==(const NetrcEintrag&) const = default;
};

struct Netrc : Netrcergebnis {
    using Netrcergebnis::Netrcergebnis;
    Netrc() = default;
    Netrc(Netrcergebnis e) : Netrcergebnis(std::move(e)) {}
    std::vector<NetrcEintrag> Eintraege;
};

// Reads the bytes of a netrc file. Failures name the line, never a value.
Netrc NetrcAuswerten(std::string_view bytes);
// Reads the file; a missing file has no entries. A file that group or others may read or
// write, or that another user owns, is refused as Unsicher without being read: the passwords
// in it are no secret any more, or someone else decides which server gets them.
Netrc NetrcLesen(const std::filesystem::path& datei);
// The entries as a netrc text (values quoted where needed).
std::string NetrcText(const std::vector<NetrcEintrag>& eintraege);
// The password of the first entry for `host` (case-insensitive) whose login is `benutzer`; a
// "default" entry matches any host. An entry without login gives no password: it would hand
// it to whatever user a profile names.
std::optional<std::string> NetrcPasswort(const std::vector<NetrcEintrag>& eintraege,
                                         std::string_view host, std::string_view benutzer);

// ---- the keyring ----

enum class Schluesselbundfehler : std::uint8_t {
    Keiner,
    NichtErreichbar, // no D-Bus session, or no Secret Service in it
    Fehlgeschlagen,  // the service refused (e.g. a locked keyring that cannot be unlocked)
};
using Schluesselbundergebnis = Ergebnis<Schluesselbundfehler>;

struct Schluesselbundsuche : Schluesselbundergebnis {
    using Schluesselbundergebnis::Schluesselbundergebnis;
    Schluesselbundsuche() = default;
    Schluesselbundsuche(Schluesselbundergebnis e) : Schluesselbundergebnis(std::move(e)) {}
    std::optional<std::string> Passwort;
};

// The keyring entry of a profile is found by its name, protocol, host and user.
Schluesselbundsuche SchluesselbundSuchen(const Profil& p);
Schluesselbundergebnis SchluesselbundSpeichern(const Profil& p, std::string_view passwort);
// Removes the profile's entry; an entry that is not there (or no keyring) is no failure.
Schluesselbundergebnis SchluesselbundEntfernen(const Profil& p);

// The three calls above as one value: a frontend hands them to a thread of its own (a locked
// keyring may wait for the user, a hung service for its time-out), and a test puts a stand-in
// in their place.
struct Schluesselbundzugang {
    std::function<Schluesselbundsuche(const Profil&)> Suchen = SchluesselbundSuchen;
    std::function<Schluesselbundergebnis(const Profil&, std::string_view)> Speichern =
        SchluesselbundSpeichern;
    std::function<Schluesselbundergebnis(const Profil&)> Entfernen = SchluesselbundEntfernen;
};

// ---- both ----

enum class Passwortquelle : std::uint8_t { Keine, Schluesselbund, Netrc };

struct Passwortfund {
    std::optional<std::string> Passwort;
    Passwortquelle Quelle = Passwortquelle::Keine;
    bool SchluesselbundErreichbar = true;
    std::string NetrcMeldung; // a broken ~/.netrc: what is wrong with it (no value)
};

// The keyring first, then the netrc file; a missing keyring is no failure here.
Passwortfund PasswortSuchen(const Profil& p, const std::filesystem::path& netrc);

// What the user is told when `fund` holds no password for the profile, in full German
// sentences, one per line (no line end after the last): why ~/.netrc was not used (when it
// was not), that no password is stored or that no keyring is reachable at all, and how to
// store one: in the keyring ("tagesfunke profile password NAME", when one is reachable) or in
// ~/.netrc with the entry "machine HOST login USER password ..." and "chmod 600 ~/.netrc".
std::string PasswortFehltText(const Profil& p, const Passwortfund& fund);

} // namespace tf::publish
