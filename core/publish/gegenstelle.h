#pragma once
// A connection to the user's web space, whatever the protocol: listing a folder, creating
// folders, uploading files so that a visitor never sees half of one, and removing files.
// The sync (core/publish/abgleich.h) decides what to do; a Gegenstelle only does it.
//
// Remote paths are relative to the profile's remote folder and use '/': "" is that folder
// itself, "2026" a year folder, "modern/2026" a folder of the modern edition.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ergebnis.h"

namespace tf::publish {

enum class Protokoll : std::uint8_t { Sftp, Ftps, Ftp, Webdav };

// Why a step on the server failed. The description of a result says it in German and names
// the host, the file and the server's own words where they help; never a password.
enum class Uebertragungsfehler : std::uint8_t {
    Keiner,
    Adresse,             // the host name cannot be resolved
    Verbindung,          // the connection was refused or broke off before the login
    Zeitueberschreitung, // no connection within the connect time-out, or no progress (stall)
    HostUnbekannt,       // SSH: the host key is in no list of known hosts
    HostGeaendert,       // SSH: the host key differs from the known one (never accepted)
    Zertifikat,          // TLS: the certificate is not trusted (issuer, name, date, pin)
    Anmeldung,           // user, password or key refused
    KeinZugriff,         // the server refuses the step (permission)
    Fehlt,               // the folder or file is not there
    Voll,                // no space left or quota exceeded
    Unterbrochen,        // the connection was lost during the run
    Protokoll,           // an answer that does not follow the protocol
    Abgebrochen,         // the user cancelled
    Lokal,               // a local file could not be read
    Gesperrt,            // another run holds the destination (sperre.h)
};
using Uebertragungsergebnis = Ergebnis<Uebertragungsfehler>;

// Faults that a new attempt may cure (a reconnect with back-off).
bool Voruebergehend(Uebertragungsfehler fehler);

// What a connection needs. The secret is given by the caller (keyring, ~/.netrc, prompt) and
// held only in memory.
struct Verbindungsangaben {
    Protokoll Art = Protokoll::Sftp;
    std::string Host;
    std::uint16_t Port = 0; // 0 = the protocol's standard port
    std::string Benutzer;
    std::string Ordner;                     // the remote folder (absolute or below the login folder)
    bool Https = true;                      // WebDAV only: https (true) or http
    std::optional<std::string> Passwort;    // never logged, never written to a file
    std::filesystem::path Schluesseldatei;  // SFTP: private key file (empty: ssh-agent, default keys)
    // Trust: where known hosts and pinned certificates are looked up and stored.
    std::filesystem::path EigeneBekannteHosts;  // our own known_hosts file (read and written)
    std::filesystem::path SystemBekannteHosts;  // ~/.ssh/known_hosts (read only)
    std::filesystem::path Zertifikatsnadeln;    // pinned TLS certificates (read and written)
    std::filesystem::path Zertifizierungsstellen; // CA file to verify against; empty = the system's
    // Accept this SHA-256 fingerprint (as shown in HostUnbekannt/Zertifikat) once and store
    // it, so later connections trust it. A changed SSH host key is refused even then.
    std::optional<std::string> VertrauterFingerabdruck;
    std::chrono::milliseconds Verbindungsfrist{15000}; // connect time-out
    std::chrono::milliseconds Stillstandsfrist{30000}; // no progress for this long = stall
    int Parallel = 0; // transfers at once; 0 = the protocol's measured default
};

// The key or certificate a server showed, for the trust question.
struct Gegenstellenschluessel {
    std::string Fingerabdruck;          // "SHA256:" + base64 without padding
    std::string BekannterFingerabdruck; // HostGeaendert: the one on record
    std::string Art;                    // e.g. "ssh-ed25519", or "X.509" for a certificate
};

struct Verbindungsergebnis : Uebertragungsergebnis {
    using Uebertragungsergebnis::Uebertragungsergebnis;
    Verbindungsergebnis() = default;
    Verbindungsergebnis(Uebertragungsergebnis e) : Uebertragungsergebnis(std::move(e)) {}
    Gegenstellenschluessel Schluessel; // with HostUnbekannt, HostGeaendert, Zertifikat
    bool Unverschluesselt = false;     // plain FTP or http: the run must say so
};

// One entry of a remote folder.
struct Ferneintrag {
    std::string Name;
    std::uint64_t Groesse = 0;
    bool Ordner = false;
    // The modification time the listing shows, in seconds since 1970-01-01 UTC (as precise as
    // the listing gives it); nullopt where the listing names none. Only ever compared with
    // what an earlier listing of the same server showed, never with a local clock.
    std::optional<std::int64_t> Zeit;
};

struct Auflistung : Uebertragungsergebnis {
    using Uebertragungsergebnis::Uebertragungsergebnis;
    Auflistung() = default;
    Auflistung(Uebertragungsergebnis e) : Uebertragungsergebnis(std::move(e)) {}
    bool Vorhanden = false; // false: the folder does not exist (not an error)
    std::vector<Ferneintrag> Eintraege;
};

// One file to upload.
struct Hochladeauftrag {
    std::string Ordner;             // remote folder, relative (see above)
    std::string Name;               // file name in that folder
    std::filesystem::path Quelle;   // the local file
    std::uint64_t Groesse = 0;      // its size, for progress
};

// One file to remove.
struct Entfernauftrag {
    std::string Ordner;
    std::string Name;
};

// How a batch reports back. Called on the thread that called the Gegenstelle.
struct Stapelbericht {
    // Bytes of the batch sent so far (monotonic), and the name of a file being sent.
    std::function<void(std::uint64_t gesendet, const std::string& datei)> Fortschritt;
    // One file of the batch is finished: online under its name (ok), or failed.
    std::function<void(std::size_t index, const Uebertragungsergebnis& ergebnis)> Fertig;
    // Checked before a file is started; files already started are completed, so the server
    // keeps either the old or the new version of each file.
    const std::atomic<bool>* Abbrechen = nullptr;
    // Checked with Abbrechen: the sync halts a batch this way when its lock on the server is
    // due for a refresh (the batch then ends as if cancelled). May be called on any thread.
    std::function<bool()> Anhalten;
    bool Halt() const { return (Abbrechen && Abbrechen->load()) || (Anhalten && Anhalten()); }
};

// The temporary name of an upload in its folder: name + ".tfpub-" + eight letters or digits,
// never a name of the edition; and the test whether a remote name is such a leftover, also in
// the form of earlier versions, "." in front. Without the dot every listing shows it (some
// servers hide names starting with a dot), so that a leftover is found and removed.
std::string Hochladename(std::string_view name);
bool IstHochladename(std::string_view name);

class Gegenstelle {
  public:
    virtual ~Gegenstelle() = default;

    // Connects and logs in (SSH: checks the host key first; TLS: the certificate).
    virtual Verbindungsergebnis Verbinden() = 0;

    // The entries of a remote folder, one listing each (SFTP readdir, FTP MLSD or LIST -a,
    // WebDAV PROPFIND depth 1); names starting with a dot included where the server allows.
    // A missing folder is Vorhanden = false, not a failure; an empty listing does not prove
    // that the folder is there (FTP asks again with CWD).
    virtual Auflistung Auflisten(const std::string& ordner) = 0;

    // The listings of several folders, one per folder in the order asked, each as Auflisten
    // gives it (a missing folder is Vorhanden = false); a connection may have several under
    // way at once. A failure of one folder's listing leaves the others; the first failure of
    // the connection itself (Voruebergehend: lost, stalled) ends the batch, and every folder
    // not listed by then carries that failure. By default one folder after another.
    virtual std::vector<Auflistung> Auflistungen(const std::vector<std::string>& ordner);

    // Creates the folder and its missing parents below the remote folder.
    virtual Uebertragungsergebnis OrdnerAnlegen(const std::string& ordner) = 0;

    // Uploads each file under Hochladename in its folder and renames it over the target;
    // the folders exist. Several files may be in flight at once; each reports through
    // `bericht.Fertig` exactly once, unless the batch ends early (cancelled, or the connection
    // lost: then the files not reported are not online, except that a file whose rename the
    // server did just as the connection broke is online whole). Returns the first
    // connection-level failure (files that merely failed are reported per file).
    virtual Uebertragungsergebnis Hochladen(const std::vector<Hochladeauftrag>& auftraege,
                                            const Stapelbericht& bericht) = 0;

    // Removes files (our own leftovers, stale pages with --delete); per file through
    // `bericht.Fertig`; a file already gone counts as removed.
    virtual Uebertragungsergebnis Entfernen(const std::vector<Entfernauftrag>& auftraege,
                                            const Stapelbericht& bericht) = 0;

    // False when the server cannot rename over an existing file, so that an upload had to
    // remove the old file first (known after the first upload that replaced a file).
    virtual bool AtomaresErsetzen() const = 0;
};

// The Gegenstelle for the protocol of `angaben`; nullptr when this program has no connection
// for it.
std::unique_ptr<Gegenstelle> GegenstelleErzeugen(const Verbindungsangaben& angaben);

} // namespace tf::publish
