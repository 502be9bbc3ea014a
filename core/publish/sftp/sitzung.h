#pragma once
// The file transfer protocol over a byte channel to the server's "sftp" subsystem, with many
// requests in flight at once: each file of a batch advances through open, write, close and
// rename as its answers arrive, bounded in files and bytes under way. Knows nothing of SSH;
// the channel is given (SshKanal in the real program, an in-memory server in tests).
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/publish/fernliste.h"
#include "core/publish/gegenstelle.h"
#include "core/publish/sftp/paket.h"

namespace tf::publish::sftp {

// A two-way byte stream to the server's subsystem.
class Kanal {
  public:
    virtual ~Kanal() = default;
    // How many bytes can be sent now without waiting for the peer (the SSH channel window).
    virtual std::size_t Sendefenster() = 0;
    // Sends all of `bytes` (at most Sendefenster()).
    virtual Uebertragungsergebnis Senden(std::string_view bytes) = 0;
    // Waits at most `frist` for bytes from the server and appends what came to `puffer`;
    // nothing appended is no failure. The end of the stream is Unterbrochen.
    virtual Uebertragungsergebnis Empfangen(std::string& puffer,
                                            std::chrono::milliseconds frist) = 0;
};

// Limits of the pipeline.
struct Grenzen {
    int Dateien = 64;                          // files in flight at once
    std::size_t Bytes = 2 * 1024 * 1024;       // written bytes not yet confirmed
    std::size_t Stueck = 32 * 1024;            // data bytes in one WRITE
};

// The default number of files in flight, chosen by measurement over a slow link.
inline constexpr int kStandardParallel = 64;

// READDIR requests under way per folder of a listing: a folder of a year (some hundred names,
// a hundred per answer at most servers) is read in one or two round trips. Those sent ahead of
// the end are answered with the end again.
inline constexpr int kReaddirVoraus = 8;

class Sitzung {
  public:
    // `host` names the server in messages; `basis` is the remote folder that relative paths
    // start from ("" = the login folder); `stillstand` ends a wait without any byte; `liste`
    // bounds each folder listing (the READDIR answers too).
    Sitzung(Kanal& kanal, std::string host, std::string basis, std::chrono::milliseconds stillstand,
            Grenzen grenzen = {}, Listengrenzen liste = {});

    // INIT and VERSION: the protocol version and the extensions the server announces.
    Uebertragungsergebnis Beginnen();
    bool PosixRename() const { return posixRename_; }

    Auflistung Auflisten(const std::string& ordner);
    // Several folders at once: up to Grenzen::Dateien folders open, each with a few READDIR
    // requests ahead, so that the whole batch takes about the round trips of one folder.
    // Each folder's CLOSE is sent without waiting for its answer.
    std::vector<Auflistung> Auflistungen(const std::vector<std::string>& ordner);
    Uebertragungsergebnis OrdnerAnlegen(const std::string& ordner);
    Uebertragungsergebnis Hochladen(const std::vector<Hochladeauftrag>& auftraege,
                                    const Stapelbericht& bericht);
    Uebertragungsergebnis Entfernen(const std::vector<Entfernauftrag>& auftraege,
                                    const Stapelbericht& bericht);
    bool AtomaresErsetzen() const { return atomar_; }

    // The path on the server of a relative folder and a name in it.
    std::string Fernpfad(std::string_view ordner, std::string_view name = {}) const;

  private:
    using Rueckruf = std::function<void(const Antwort&)>;
    struct Upload;
    struct Listung;

    // Queues a request built by `bauen(id)`; `rueckruf` gets its answer.
    void Anfragen(const std::function<std::string(std::uint32_t)>& bauen, Rueckruf rueckruf);
    // Sends and receives until `fertig()` holds or the connection fails; a connection failure
    // stays (every later call returns it).
    Uebertragungsergebnis Pumpen(const std::function<bool()>& fertig);
    Uebertragungsergebnis Senden();
    Uebertragungsergebnis Verteilen();
    // One request, waited for.
    Uebertragungsergebnis Einzeln(const std::function<std::string(std::uint32_t)>& bauen,
                                  Antwort& antwort);

    // Steps of a listing: OPENDIR, READDIR until the end, CLOSE.
    void ListungStarten(Listung& l);
    void ListungLesen(Listung& l);
    void ListungNamen(Listung& l, const Antwort& a);
    void ListungBeenden(Listung& l, Uebertragungsergebnis fehler);

    // Steps of an upload: open the temporary name, write, close, rename over the target;
    // UploadFortsetzen takes the next step that the answers so far allow.
    void UploadStarten(Upload& u);
    void UploadSchreiben(Upload& u);
    void UploadUmbenennen(Upload& u);
    void UploadFortsetzen(Upload& u);
    void UploadAbschliessen(Upload& u, const Uebertragungsergebnis& ergebnis);
    // Whether one more WRITE fits under the byte limit (always when nothing is under way).
    bool SchreibenErlaubt() const;

    Kanal& kanal_;
    std::string host_;
    std::string basis_;
    std::chrono::milliseconds stillstand_;
    Grenzen grenzen_;
    Listengrenzen liste_;
    bool posixRename_ = false;
    bool atomar_ = true;

    std::uint32_t naechsteId_ = 1;
    std::deque<std::string> ausgang_;       // requests waiting for the send window
    std::map<std::uint32_t, Rueckruf> offen_; // requests waiting for their answer
    std::string eingang_;                   // received bytes not yet a whole packet
    std::size_t unterwegs_ = 0;             // written bytes not yet confirmed
    Uebertragungsergebnis verbindungsfehler_;
    std::optional<Antwort> version_;
    // The batch being uploaded.
    const Stapelbericht* bericht_ = nullptr;
    std::size_t laufend_ = 0;
    std::uint64_t bestaetigt_ = 0;
};

// A duration for messages: "30 Sekunden", "1 Sekunde", "0,3 Sekunden".
std::string Dauertext(std::chrono::milliseconds dauer);

// The failure a STATUS answer means for `aktion` ("schreiben", ...) on `pfad` at `host`.
Uebertragungsergebnis StatusFehler(const Antwort& status, std::string_view aktion,
                                   std::string_view pfad, std::string_view host);

} // namespace tf::publish::sftp
