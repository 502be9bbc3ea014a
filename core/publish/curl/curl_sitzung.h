#pragma once
// A session with an FTP or WebDAV server through curl: one easy handle per connection, each
// keeping its logged-in connection for the whole run, and a runner that drives several
// operations at once, each a sequence of steps (e.g. upload, then rename) on a worker thread
// with a connection of its own, so that a step that blocks (a TLS handshake of an FTP data
// connection, the wait for the answer after a transfer) holds up only its own connection.
#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/publish/curl/curl_fehler.h"
#include "core/publish/curl/tls_fortsetzung.h"
#include "core/publish/curl/tls_pruefung.h"
#include "core/publish/gegenstelle.h"

namespace tf::publish {

// The most of a body that a step keeps; a larger one ends the step (a listing is never that
// large, see core/publish/fernliste.h).
inline constexpr std::size_t kHoechsterInhalt = 64u << 20;

// The answer to one step.
struct Antwort {
    CURLcode Code = CURLE_OK;
    long Status = 0;         // the server's last FTP reply code or HTTP status
    std::string Serverworte; // its last FTP reply line or HTTP status line
    std::string Inhalt;      // the body received
    bool Zuviel = false;     // the body passed kHoechsterInhalt: the step was ended there
    std::vector<long> Antwortcodes; // every FTP reply code of the step, in order
    bool Verbunden = false;  // the connection stood (a time-out then is a stall)
    bool Angemeldet = false; // FTP: the session had logged in (used again, or a 230 here)
    std::string Einstiegspfad; // FTP: the folder the login put us in (PWD), when known
    Tlspruefung Tls;         // what the certificate check saw
};

// What a step keeps of the header lines the server sent (HTTP status line, FTP reply lines).
struct Kopfzeilen {
    std::string Serverworte; // the HTTP status line, or the last FTP refusal (else last reply)
    long FtpCode = 0;        // the code of that FTP reply
    std::vector<long> Codes; // every final FTP reply code, in order
};
// Takes one header line as curl hands it over (its line end included or not).
void KopfzeileLesen(std::string_view zeile, Kopfzeilen& k);

// An easy handle with the buffers of its current step.
class Griff {
  public:
    Griff();
    ~Griff();
    Griff(const Griff&) = delete;
    Griff& operator=(const Griff&) = delete;

    CURL* Handle() const { return h_; }
    // Runs the step set up on the handle on this thread, until it ends; curl's result.
    CURLcode Uebertragen();
    // Forgets the options, buffers and the open file of the previous step.
    void Zuruecksetzen();
    // A list option (quote commands, headers) kept alive until the next reset.
    void Liste(CURLoption option, const std::vector<std::string>& eintraege);
    // Opens the local file as the body to send; false when it cannot be opened.
    bool QuelleSetzen(const std::filesystem::path& quelle);
    Antwort Abschliessen(CURLcode code);

    Tlspruefung Tls;
    // FTPS: the data connections resume the control connection's TLS session (see
    // tls_fortsetzung.h).
    bool SteuersitzungFortsetzen = false;
    // Bytes of the current operation sent so far (its largest step); read by the caller's
    // thread while a worker sends.
    std::atomic<std::uint64_t> Gesendet{0};

  private:
    static std::size_t Kopfzeile(char* daten, std::size_t groesse, std::size_t n, void* selbst);
    static std::size_t Inhalt(char* daten, std::size_t groesse, std::size_t n, void* selbst);
    static int Fortschritt(void* selbst, curl_off_t, curl_off_t, curl_off_t, curl_off_t hoch);
    static CURLcode SslKontext(CURL*, void* kontext, void* selbst);
    friend class CurlSitzung;

    CURL* h_ = nullptr;
    CURLM* multi_ = nullptr; // keeps the handle's connection between steps
    std::vector<curl_slist*> listen_;
    std::FILE* quelle_ = nullptr;
    std::string inhalt_;
    bool zuviel_ = false;
    Kopfzeilen kopf_;
    Tlsfortsetzung fortsetzung_;
};

// One operation: a sequence of steps on one handle (on a worker thread during a batch).
class Vorgang {
  public:
    virtual ~Vorgang() = default;
    // Sets up the handle (after the session's common options) for the current step; false
    // when the step cannot start (Ergebnis says why, and the operation ends).
    virtual bool Einrichten(Griff& g) = 0;
    // Takes the answer of the current step; true when another step follows.
    virtual bool Auswerten(const Antwort& a) = 0;

    Uebertragungsergebnis Ergebnis;
    // A file of a batch: reported through Stapelbericht::Fertig with this index.
    bool Datei = false;
    std::size_t Index = 0;
    std::string Anzeigename;
    std::uint64_t Groesse = 0;
};

// An operation from two functions, for short sequences of steps.
class Schrittfolge final : public Vorgang {
  public:
    std::function<bool(Griff&)> Einrichtung;
    std::function<bool(const Antwort&)> Auswertung;
    Antwort Letzte; // the answer to the last step

    bool Einrichten(Griff& g) override { return Einrichtung(g); }
    bool Auswerten(const Antwort& a) override {
        Letzte = a;
        return Auswertung(a);
    }
};

class CurlSitzung {
  public:
    explicit CurlSitzung(const Verbindungsangaben& angaben);
    ~CurlSitzung();
    CurlSitzung(const CurlSitzung&) = delete;
    CurlSitzung& operator=(const CurlSitzung&) = delete;

    const Verbindungsangaben& Angaben() const { return angaben_; }
    bool Ftp() const { return angaben_.Art == Protokoll::Ftp || angaben_.Art == Protokoll::Ftps; }
    bool Tls() const;
    std::uint16_t Port() const;
    // "host:port" for messages.
    std::string Hostanzeige() const;
    // The address of the server without a path: "ftp://host:port" or "https://host:port".
    std::string Ursprung() const;
    // Transfers at once for batches.
    std::size_t Parallel() const;
    // Connections opened so far (each stays logged in for the next batch).
    std::size_t Verbindungen() const { return griffe_.size(); }

    // Connects and logs in through `probe` (whose Auswertung sets its Ergebnis): loads the pin
    // of the server, reports a certificate that is not trusted with its fingerprint, and pins
    // one the user accepted once.
    Verbindungsergebnis Verbinden(Schrittfolge& probe);

    // Runs the operations on at most `parallel` connections at once, each on a worker thread
    // that takes the next operation when its last one has ended. Files (Vorgang::Datei) are
    // reported through `bericht` on the calling thread and are not started after a cancel or
    // after a connection-level failure; that failure (the first) is returned. A connection
    // that the server refuses while others stand (too many per user) ends its worker, and the
    // session goes on with fewer from then on.
    Uebertragungsergebnis Ausfuehren(const std::vector<Vorgang*>& vorgaenge, std::size_t parallel,
                                     const Stapelbericht* bericht = nullptr);
    // One operation alone, on the calling thread and the first connection.
    Uebertragungsergebnis Ausfuehren(Vorgang& vorgang);

    // The failure for an answer: the sentence with the host, the step and the server's words.
    Uebertragungsergebnis Fehlschlag(Uebertragungsfehler fehler, const Antwort& a,
                                     const std::string& taetigkeit) const;
    // The kind of fault of an answer (Keiner for success), by protocol. An FTP data
    // connection the server refuses (425, 522) is a lost connection that a new one may cure,
    // until the session has seen kAbgelehnteDatenverbindungen of them: then it is a fault of
    // the protocol, which ends the run with a diagnosis instead of trying again and again.
    Uebertragungsfehler Einordnen(const Antwort& a) const;
    static constexpr int kAbgelehnteDatenverbindungen = 4;

  private:
    struct Stapel;

    void Grundeinstellungen(Griff& g) const;
    // Runs the steps of `v` on `g` until it ends; the number of steps taken, the answer to the
    // last one in `letzte`, and in `abgelehnt` whether the server refused a data connection.
    int Durchfuehren(Griff& g, Vorgang& v, Antwort& letzte, bool* abgelehnt = nullptr) const;
    // A worker of a batch on the connection `nr`.
    void Arbeiten(Stapel& s, std::size_t nr);

    Verbindungsangaben angaben_;
    // The connections; [0] serves single operations and the first worker of a batch.
    std::vector<std::unique_ptr<Griff>> griffe_;
    std::string gepinnt_;
    bool verbunden_ = false;
    std::size_t grenze_ = 0; // lowered when the server refuses further connections
    mutable std::atomic<int> abgelehnt_{0}; // FTP data connections the server refused
};

} // namespace tf::publish
