#pragma once
// Publishing profiles: where an edition goes (protocol, host, user, remote folder), kept in a
// small text file of ours in the per-user configuration folder, one section per profile, read
// and written by both programs. A password never stands in it (keyring or ~/.netrc).
//
//   [Gemeinde]
//   protokoll = sftp
//   host = web.example.org
//   benutzer = gemeinde
//   ordner = /var/www/losung
//   adresse = https://www.example.org/losung/
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ergebnis.h"
#include "core/publish/gegenstelle.h"

namespace tf::publish {

struct Profil {
    std::string Name;
    Protokoll Art = Protokoll::Sftp;
    bool Https = true; // WebDAV only: https (true) or http
    std::string Host;
    std::uint16_t Port = 0; // 0 = the protocol's standard port
    std::string Benutzer;
    std::string Ordner;          // the remote folder that corresponds to the Datenordner
    std::string Adresse;         // public web address of that folder; optional
    std::string Schluesseldatei; // SFTP private key file; optional
    std::string Zertifizierungsstelle; // FTPS/https: CA file to verify against; empty = system's
    int Verbindungsfrist = 0;    // seconds; 0 = the standard connect time-out
    int Stillstandsfrist = 0;    // seconds without progress; 0 = the standard stall time-out
    int Wiederholungen = 0;      // reconnects in one run; 0 = the standard (10)
    int Mindestrate = 0;         // kB/s the run's deadline allows for; 0 = the standard (4)

    bool operator==(const Profil&) const = default;
};

enum class Profilfehler : std::uint8_t {
    Keiner,
    NichtLesbar,       // the file is there but cannot be read
    ZuGross,           // larger than any profile file of ours
    KeinUtf8,          // a line is not valid UTF-8
    AbschnittKaputt,   // "[" without a closing "]" and nothing else
    NameUngueltig,     // empty, or with characters a name cannot hold
    NameDoppelt,       // two sections of one name
    OhneAbschnitt,     // an entry before the first section
    OhneGleichheitszeichen,
    SchluesselUnbekannt,
    SchluesselDoppelt,
    WertUngueltig,     // protocol, port, time-out, host ... not acceptable
    PflichtangabeFehlt,
    Passwort,          // a password entry: refused, it belongs into the keyring
    NichtGeschrieben,  // the file could not be written
};
using Profilergebnis = Ergebnis<Profilfehler>;

struct Profilliste : Profilergebnis {
    using Profilergebnis::Profilergebnis;
    Profilliste() = default;
    Profilliste(Profilergebnis e) : Profilergebnis(std::move(e)) {}
    std::vector<Profil> Profile;
};

// "sftp", "ftps", "ftp", "webdav", and back.
std::string_view ProtokollName(Protokoll art);
std::optional<Protokoll> ProtokollAusName(std::string_view name);

// Standard port of a protocol (WebDAV: 443 with https, 80 with http).
std::uint16_t Standardport(Protokoll art, bool https);

// Plain FTP and WebDAV over http send password and files unencrypted.
bool Unverschluesselt(const Profil& p);

// Sets one field from its text as the file or the command line gives it (`schluessel` is the
// file's key: "protokoll", "host", "port", ...). A failure names the problem in German,
// without a line number. A key file ending in ".pub" is refused here (the file reader keeps
// one, so that such a profile can still be opened and mended).
Profilergebnis ProfilfeldSetzen(Profil& p, std::string_view schluessel, std::string_view wert);

// "„DATEI“ ist der öffentliche Schlüssel; wählen Sie die Datei ohne .pub." for a public key
// file chosen where the private key belongs (`schluessel` refuses a name ending in ".pub";
// the SFTP connection says it of a file that holds a public key).
std::string OeffentlicherSchluesselText(std::string_view datei);

// The text of one field as the file writes it (empty when it is not written); empty for an
// unknown key.
std::string ProfilfeldLesen(const Profil& p, std::string_view schluessel);

// Checks a whole profile as the writer needs it: a valid name and every required field.
Profilergebnis ProfilPruefen(const Profil& p);

// Reads the bytes of a profile file. Failures name the line ("Zeile 4: ...") and give the
// byte offset of its start.
Profilliste ProfileAuswerten(std::string_view bytes);

// Reads the profile file; a missing file is an empty list.
Profilliste ProfileLesen(const std::filesystem::path& datei);

// The bytes of a profile file holding `profile` in their order (each passes ProfilPruefen).
std::string ProfileText(const std::vector<Profil>& profile);

// The lines "schluessel = wert" of one profile, as in the file (without the section line).
std::string ProfilZeilen(const Profil& p);

// Writes the profile file (creating its folder), replacing the old one in one step.
Profilergebnis ProfileSpeichern(const std::filesystem::path& datei,
                                const std::vector<Profil>& profile);

// "Die Profildatei ist fehlerhaft: PATH" and the reader's reason on the next line.
std::string ProfildateiFehlerText(const std::filesystem::path& datei, const Profilergebnis& e);

// Keeps what the frontends do not edit (the CA file, the time-outs and the run's bounds) of the
// stored profile `alt` in its new version `p`.
void VerborgeneFelderUebernehmen(Profil& p, const Profil& alt);

const Profil* ProfilSuchen(const std::vector<Profil>& profile, std::string_view name);

// Where our publishing files live: $XDG_CONFIG_HOME (else ~/.config) + "Editor für Tagesfunke/",
// the folder the window's settings store uses.
struct Profilorte {
    std::filesystem::path Ordner;
    std::filesystem::path Profildatei;        // "Profile.conf"
    std::filesystem::path BekannteHosts;      // "bekannte_hosts": hosts confirmed in the program
    std::filesystem::path Zertifikatsnadeln;  // "zertifikate": pinned certificates
    std::filesystem::path Standordner;        // "Veroeffentlicht/": what was last published
    std::filesystem::path SystemBekannteHosts; // ~/.ssh/known_hosts
    std::filesystem::path Netrc;               // ~/.netrc
};
Profilorte ProfilorteErmitteln();
Profilorte ProfilorteUnter(const std::filesystem::path& konfigurationsordner,
                           const std::filesystem::path& heimordner);

// What a connection for the profile needs, without the secret (the caller adds it).
Verbindungsangaben VerbindungsangabenErstellen(const Profil& p, const Profilorte& orte);


} // namespace tf::publish
