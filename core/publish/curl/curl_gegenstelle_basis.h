#pragma once
// What the FTP and the WebDAV connection share: the session, the batches of uploads and
// removals, an upload's state under its temporary name, and how names appear in messages.
#include <atomic>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/publish/curl/curl_sitzung.h"

namespace tf::publish {

// "ordner/name", as messages and progress reports show a remote file.
std::string Anzeige(std::string_view ordner, std::string_view name);
// A name in German quotation marks, for a message.
std::string InZeichen(std::string_view s);
// The parts joined by single slashes, each without its leading and trailing slashes; empty
// parts are left out.
std::string PfadteileVerbinden(std::initializer_list<std::string_view> teile);

// One file of a batch that goes up under a temporary name in its folder and is then put over
// the target; where the server does not replace, the old file is moved aside under a second
// name of ours first.
class CurlHochladen : public Vorgang {
  public:
    CurlHochladen(CurlSitzung& s, const Hochladeauftrag& a, std::size_t index);

  protected:
    // Opens the local file as the body to send; false with the reason in Ergebnis.
    bool QuelleOeffnen(Griff& g);
    // Records the failure of the step; true when it is one of the connection (nothing more to try).
    bool Fehlgeschlagen(const Antwort& a);

    CurlSitzung& sitzung_;
    const Hochladeauftrag& auftrag_;
    std::string temp_;
    std::string alt_;
    Uebertragungsergebnis fehler_;
};

class CurlGegenstelle : public Gegenstelle {
  public:
    explicit CurlGegenstelle(const Verbindungsangaben& a) : s_(a) {}

    Auflistung Auflisten(const std::string& ordner) override;
    // Several listings at once, each on a connection of its own (at most Parallel()); a
    // connection that stands takes the next folder.
    std::vector<Auflistung> Auflistungen(const std::vector<std::string>& ordner) override;
    Uebertragungsergebnis Hochladen(const std::vector<Hochladeauftrag>& auftraege,
                                    const Stapelbericht& bericht) override;
    Uebertragungsergebnis Entfernen(const std::vector<Entfernauftrag>& auftraege,
                                    const Stapelbericht& bericht) override;
    bool AtomaresErsetzen() const override { return atomar_; }

    CurlSitzung& Sitzung() { return s_; }
    // An upload had to remove the old file before its new one was in place.
    void NichtAtomar() { atomar_ = false; }

  protected:
    // The operation that uploads `a`, the `index`-th file of its batch.
    virtual std::unique_ptr<Vorgang> HochladenVorgang(const Hochladeauftrag& a, std::size_t index) = 0;
    // Sets up the steps that list `ordner` into `liste`: the folder's listing, or its failure.
    virtual void AuflistenEinrichten(Schrittfolge& v, const std::string& ordner, Auflistung& liste) = 0;
    // Sets up the steps that remove `e` (Datei, Index and Anzeigename of `v` are set).
    virtual void EntfernenEinrichten(Schrittfolge& v, const Entfernauftrag& e) = 0;

    CurlSitzung s_;

  private:
    std::atomic<bool> atomar_ = true; // cleared by an upload on a worker thread
};

} // namespace tf::publish
