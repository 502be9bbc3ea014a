#pragma once
// The sync of the Datenordner to the user's web space: connects, lists each needed folder once,
// plans (plan.h), creates folders, uploads phase by phase, removes what is to be removed, and
// keeps the local record up to date per finished file, so that an interrupted or failed run is
// simply run again and completes. Runs on the caller's thread (the window's worker, or the
// command line); progress and the end of each file are reported through callbacks on that
// thread, a cancel flag stops it after the files in flight.
//
// Trust: an unknown host key or certificate ends the run with HostUnbekannt or Zertifikat and
// the key in `Schluessel`; the caller asks the user and runs again with a Gegenstelle whose
// Verbindungsangaben carry that fingerprint in VertrauterFingerabdruck.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/publish/bestand.h"
#include "core/publish/gegenstelle.h"

namespace tf::publish {

struct Fortschrittsstand {
    std::size_t DateienFertig = 0; // uploaded (or failed) files of the plan
    std::size_t DateienGesamt = 0;
    std::uint64_t BytesFertig = 0;
    std::uint64_t BytesGesamt = 0;
    std::string Datei; // the remote path being sent, e.g. "2026/0101.html"
};

struct Abgleichauftrag {
    std::filesystem::path Datenordner;
    Auswahl Umfang;
    bool Loeschen = false;  // remove stale files of ours from the published year folders
    bool Probelauf = false; // connect, list and plan only
    bool AllesHochladen = false; // upload every file, not only what changed (record ignored)
    std::string Ziel;       // Zielkennung of the connection (stand.h)
    std::filesystem::path Standdatei; // the record of this profile; empty = keep none
    int Wiederholungen = 3;           // attempts after a transient fault without progress
    std::chrono::milliseconds Wartezeit{1000}; // first back-off; doubled for each attempt
    const std::atomic<bool>* Abbrechen = nullptr;
    std::function<void(const Fortschrittsstand&)> Fortschritt;
};

// The summary of a run. Success (Fehler = Keiner) means that everything is online.
struct Abgleichergebnis : Uebertragungsergebnis {
    using Uebertragungsergebnis::Uebertragungsergebnis;
    Abgleichergebnis() = default;
    Abgleichergebnis(Uebertragungsergebnis e) : Uebertragungsergebnis(std::move(e)) {}

    Gegenstellenschluessel Schluessel; // with HostUnbekannt, HostGeaendert, Zertifikat
    bool Verbunden = false;            // the connection and login succeeded
    bool Unverschluesselt = false;     // plain FTP or http
    bool NichtAtomar = false; // the server could not rename over a file: old removed first
    std::size_t Hochgeladen = 0;
    std::size_t Unveraendert = 0;
    std::size_t Geloescht = 0;      // stale files of ours removed (--delete)
    std::size_t ResteEntfernt = 0;  // leftover temporary upload names removed
    std::size_t Fehlgeschlagen = 0; // files that failed (upload or removal)
    std::size_t Ausstehend = 0;     // files of the plan not attempted (cancel, earlier failure)
    std::uint64_t BytesHochgeladen = 0;
    std::chrono::milliseconds Dauer{0};
    std::string ErsteFehlerhafteDatei; // remote path of the first file that failed
    // The plan: remote paths to upload and to remove, folders to create (also in a dry run).
    std::vector<std::string> Hochzuladen;
    std::vector<std::string> Zuloeschen;
    std::vector<std::string> AnzulegendeOrdner;
};

Abgleichergebnis Abgleichen(Gegenstelle& gegenstelle, const Abgleichauftrag& auftrag);

} // namespace tf::publish
