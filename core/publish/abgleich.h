#pragma once
// The sync of the Datenordner to the user's web space: connects, lists each needed folder once,
// plans (plan.h), creates folders, uploads phase by phase, removes what is to be removed, and
// keeps the local record up to date per finished file, so that an interrupted or failed run is
// simply run again and completes. Runs on the caller's thread (the window's worker, or the
// command line); progress and the end of each file are reported through callbacks on that
// thread, a cancel flag stops it after the files in flight.
//
// Order of an uploading run: connect; take the server's lock (sperre.h), whose look at the
// claims lists the remote folder and every folder of the edition in one batch; remove the
// leftovers of earlier runs (our temporary names, in every listed folder) before anything is
// uploaded; create folders; upload phase by phase (plan.h), refreshing the lock; remove stale
// files (with Loeschen, and only when everything is online); list the folders written to
// again, so that the record keeps the time the server shows for each file; release the lock.
//
// Faults: a transient fault is met with a new connection after a growing pause, up to
// Wiederholungen attempts without progress and Unterbrechungen in the whole run; the run also
// gives up when it passes its deadline (Grundfrist plus its bytes at Mindestrate).
//
// Trust: an unknown host key or certificate ends the run with HostUnbekannt or Zertifikat and
// the key in `Schluessel`; the use case (veroeffentlichung.h) decides and runs again with a
// Gegenstelle whose Verbindungsangaben carry the trusted fingerprint.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/publish/bestand.h"
#include "core/publish/gegenstelle.h"
#include "core/publish/sperre.h"
#include "core/publish/stand.h"

namespace tf::publish {

// The counts of a run as it goes. They are the summary's own counters (Abgleichergebnis), so
// that a progress display and the summary never disagree: DateienFertig is Hochgeladen,
// Fehlgeschlagen is Fehlgeschlagen, and BytesFertig is BytesHochgeladen plus the bytes of the
// files in flight. The last report of an uploading run (Ende) comes on every way out, also
// after a cancel or a failure, and holds exactly the summary's figures.
struct Fortschrittsstand {
    std::size_t DateienFertig = 0;  // uploaded files of the plan
    std::size_t Fehlgeschlagen = 0; // files that failed (upload or removal)
    std::size_t DateienGesamt = 0;  // files of the plan to upload
    std::uint64_t BytesFertig = 0;
    std::uint64_t BytesGesamt = 0;
    std::string Datei; // the remote path being sent, e.g. "2026/0101.html"
    bool Geplant = false; // the plan stands (else the counts are all 0)
    bool Ende = false;    // the last report of the run
};

struct Abgleichauftrag {
    std::filesystem::path Datenordner;
    Auswahl Umfang;
    bool Loeschen = false;  // remove stale files of ours from the published year folders
    bool Probelauf = false; // connect, list and plan only
    bool AllesHochladen = false; // upload every file, not only what changed (record ignored)
    // Years to take off the server (--retire): in their editions' folders the files whose
    // names a run of that year writes are removed, like stale files, once everything else is
    // online. The caller names only years of the record, and none of Umfang.
    std::vector<int> Ausmustern;
    std::string Ziel;       // Zielkennung of the connection (stand.h)
    // The record of this destination as it stands (the use case's StandLaden); nullopt: read
    // from Standdatei.
    std::optional<Stand> Vorher;
    std::filesystem::path Standdatei; // where the record is kept; empty = keep none
    // A private local folder for the claim of the server's lock (sperre.h); empty = the run
    // takes no lock (a dry run never takes one).
    std::filesystem::path Sperrablage;
    Sperrumgebung Sperrumfeld; // the lock's clocks and claim; empty members: the system's
    int Wiederholungen = 3;           // attempts after a transient fault without progress
    int Unterbrechungen = 10;         // reconnects in the whole run, progress or not
    std::chrono::milliseconds Wartezeit{1000}; // first back-off; doubled for each attempt
    // The run gives up after Grundfrist plus the time its bytes take at Mindestrate.
    std::chrono::seconds Grundfrist{600};
    std::uint64_t Mindestrate = 4000; // bytes per second
    const std::atomic<bool>* Abbrechen = nullptr;
    std::function<void(const Fortschrittsstand&)> Fortschritt;
};

// The summary of a run. Success (Fehler = Keiner) means that everything is online. The
// figures always add up: of the plan's files each is Hochgeladen, Fehlgeschlagen or
// Ausstehend, and Unveraendert are those that needed nothing.
struct Abgleichergebnis : Uebertragungsergebnis {
    using Uebertragungsergebnis::Uebertragungsergebnis;
    Abgleichergebnis() = default;
    Abgleichergebnis(Uebertragungsergebnis e) : Uebertragungsergebnis(std::move(e)) {}

    Gegenstellenschluessel Schluessel; // with HostUnbekannt, HostGeaendert, Zertifikat
    bool Verbunden = false;            // the connection and login succeeded
    bool Geplant = false;              // the listings were read and the plan stands
    bool Unverschluesselt = false;     // plain FTP or http
    bool NichtAtomar = false; // the server could not rename over a file: old removed first
    std::size_t Hochgeladen = 0;
    std::size_t Unveraendert = 0;
    std::size_t Geloescht = 0;      // stale files of ours removed (--delete, --retire)
    std::size_t Veraltet = 0;       // stale files of ours left on the server (no --delete)
    std::size_t ResteEntfernt = 0;  // leftover temporary upload names removed
    std::size_t Fehlgeschlagen = 0; // files that failed (upload or removal)
    std::size_t Ausstehend = 0;     // files of the plan not attempted (cancel, earlier failure)
    std::size_t Wiederaufnahmen = 0; // connection lost and taken up again
    std::size_t Gelesen = 0;        // local files whose SHA-256 had to be computed
    std::uint64_t BytesHochgeladen = 0;
    std::chrono::milliseconds Dauer{0};
    std::string ErsteFehlerhafteDatei; // remote path of the first file that failed
    // The plan: remote paths to upload and to remove, folders to create (also in a dry run).
    std::vector<std::string> Hochzuladen;
    std::vector<std::string> Zuloeschen;
    std::vector<std::string> AnzulegendeOrdner;
    Stand Nachher; // the record after the run (what is online)
    bool StandGeschrieben = false; // Nachher was written to Standdatei
};

Abgleichergebnis Abgleichen(Gegenstelle& gegenstelle, const Abgleichauftrag& auftrag);

} // namespace tf::publish
