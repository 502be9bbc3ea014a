#pragma once
// A web space in memory for the sync's tests: files by remote path, folders, and faults to
// inject (refused login, an unknown host key, a file that fails, the connection lost after n
// files, connects that fail, a slow file). Every step is written to a log.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/publish/gegenstelle.h"

namespace tf::publish::test {

class SpeicherGegenstelle : public Gegenstelle {
  public:
    explicit SpeicherGegenstelle(Verbindungsangaben angaben = {}) : angaben_(std::move(angaben)) {}

    // The remote tree: path -> bytes, and the folders that exist ("" = the remote folder).
    std::map<std::string, std::string> Dateien;
    std::set<std::string> Ordner;

    // Faults.
    bool AnmeldungAblehnen = false;
    std::optional<std::string> Hostschluessel; // unknown host until this fingerprint is trusted
    std::map<std::string, Uebertragungsfehler> Dateifehler; // path -> failure of that upload
    int VerlorenNach = -1;       // the connection breaks once, after this many uploads
    int StocktJeweilsNach = 0;   // > 0: after this many uploads of a connection it stalls
    int ListenVerlorenNach = -1; // the connection breaks once, after this many more listings
    int ListenVerweigertNach = -1; // after this many more listings each is refused (KeinZugriff)
    int VerbindenScheitert = 0;  // that many following connects fail (Verbindung)
    bool Atomar = true;
    std::string LangsameDatei;   // this path takes `Langsam` to upload
    std::chrono::milliseconds Langsam{0};
    std::function<void(const std::string& pfad)> NachDatei; // after each finished upload
    // Listings name a modification time: each upload sets its file's time from a clock that
    // counts up from `Uhr` (tests change a file's time to show a change made by hand).
    bool MitZeiten = false;
    std::map<std::string, std::int64_t> Zeiten;
    std::int64_t Uhr = 1000;
    // The server's clock instead (seconds since 1970): the time of each upload.
    std::function<std::int64_t()> Serveruhr;
    // Names that listings leave out (a hoster's cached storage), and uploads that are refused.
    std::function<bool(const std::string& pfad)> Verbergen;
    std::function<bool(const std::string& pfad)> Verweigern;
    // Batch listings give at most this many listings (a connection that drops some).
    std::optional<std::size_t> StapelHoechstens;

    // Log: "verbinden", "liste 2026", "anlegen 2026", "hoch 2026/0101.html", "weg 2026/x".
    std::vector<std::string> Protokoll;
    std::vector<std::string> Hochgeladen() const; // the paths of "hoch" in order
    int Verbindungen = 0;
    std::atomic<bool> SendetLangsam{false};

    Verbindungsergebnis Verbinden() override;
    Auflistung Auflisten(const std::string& ordner) override;
    std::vector<Auflistung> Auflistungen(const std::vector<std::string>& ordner) override;
    Uebertragungsergebnis OrdnerAnlegen(const std::string& ordner) override;
    Uebertragungsergebnis Hochladen(const std::vector<Hochladeauftrag>& auftraege,
                                    const Stapelbericht& bericht) override;
    Uebertragungsergebnis Entfernen(const std::vector<Entfernauftrag>& auftraege,
                                    const Stapelbericht& bericht) override;
    bool AtomaresErsetzen() const override { return Atomar; }

  private:
    Verbindungsangaben angaben_;
    bool verbunden_ = false;
    int hochgeladen_ = 0;
    int hochgeladenSeitVerbinden_ = 0;
    bool verloren_ = false;
};

} // namespace tf::publish::test
