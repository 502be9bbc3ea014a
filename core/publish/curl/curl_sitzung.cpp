#include "core/publish/curl/curl_sitzung.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/publish/curl/curl_gegenstelle.h"
#include "core/publish/curl/servertext.h"
#include "core/publish/curl/zertifikatsnadeln.h"

namespace tf::publish {
namespace {

void CurlEinmalEinrichten() {
    static std::once_flag einmal;
    std::call_once(einmal, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long Sekunden(std::chrono::milliseconds ms) {
    return std::max<long>(1, static_cast<long>(std::ceil(static_cast<double>(ms.count()) / 1000.0)));
}

// The server refused to open the data connection of an FTP step.
bool DatenverbindungAbgelehnt(const Antwort& a) {
    return a.Code != CURLE_OK && (a.Status == 425 || a.Status == 522);
}

bool DreiZiffern(std::string_view z) {
    return z.size() >= 3 && z[0] >= '1' && z[0] <= '5' && z[1] >= '0' && z[1] <= '9' && z[2] >= '0' &&
           z[2] <= '9';
}

// How long a closing FTPS connection waits for the server to finish (see SocketSchliessen).
constexpr std::chrono::milliseconds kAbschiedsfrist{1000};

// Closes an FTPS socket without losing what the server has not read yet. Under TLS 1.3 the
// server sends session tickets after the handshake, which an upload's data connection never
// reads; a socket closed with unread data sends a reset instead of a plain end, and the
// server then loses the end of the upload it had not read yet ("426 Failure reading network
// stream", a file cut off). So: our end first, then what the server still sends is read and
// dropped until it ends too (bounded), then the close.
int SocketSchliessen(void*, curl_socket_t s) {
    ::shutdown(s, SHUT_WR);
    const auto ende = std::chrono::steady_clock::now() + kAbschiedsfrist;
    char puffer[4096];
    for (;;) {
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(ende - std::chrono::steady_clock::now());
        pollfd p{s, POLLIN, 0};
        if (rest.count() <= 0 || ::poll(&p, 1, static_cast<int>(rest.count())) <= 0)
            break;
        if (::recv(s, puffer, sizeof puffer, 0) <= 0)
            break;
    }
    return ::close(s);
}

} // namespace

// ---- Griff ----

Griff::Griff() : h_(curl_easy_init()), multi_(curl_multi_init()) {}

Griff::~Griff() {
    Zuruecksetzen();
    curl_multi_cleanup(multi_);
    curl_easy_cleanup(h_);
}

CURLcode Griff::Uebertragen() {
    if (curl_multi_add_handle(multi_, h_) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    for (;;) {
        int laufend = 0;
        if (curl_multi_perform(multi_, &laufend) != CURLM_OK || laufend == 0)
            break;
        // Between the passive-mode answer and the connect of an FTP data connection curl
        // waits for no socket and sets no timer, and would sleep for the whole poll time: it
        // is asked again soon instead.
        fd_set lesen, schreiben, ausnahme;
        FD_ZERO(&lesen);
        FD_ZERO(&schreiben);
        FD_ZERO(&ausnahme);
        int hoechster = -1;
        curl_multi_fdset(multi_, &lesen, &schreiben, &ausnahme, &hoechster);
        curl_multi_poll(multi_, nullptr, 0, hoechster < 0 ? 2 : 1000, nullptr);
    }
    CURLcode code = CURLE_OUT_OF_MEMORY; // curl itself failed before the step ended
    int rest = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &rest))
        if (m->msg == CURLMSG_DONE && m->easy_handle == h_)
            code = m->data.result;
    curl_multi_remove_handle(multi_, h_);
    return code;
}

void Griff::Zuruecksetzen() {
    curl_easy_reset(h_);
    for (curl_slist* l : listen_)
        curl_slist_free_all(l);
    listen_.clear();
    if (quelle_)
        std::fclose(quelle_);
    quelle_ = nullptr;
    inhalt_.clear();
    zuviel_ = false;
    kopf_ = {};
    Tls.Gesehen.clear();
    Tls.Pruefcode = 0;
    Tls.NadelFalsch = false;
    Tls.PerVertrauen = false;
}

void Griff::Liste(CURLoption option, const std::vector<std::string>& eintraege) {
    curl_slist* l = nullptr;
    for (const std::string& e : eintraege)
        l = curl_slist_append(l, e.c_str());
    listen_.push_back(l);
    curl_easy_setopt(h_, option, l);
}

bool Griff::QuelleSetzen(const std::filesystem::path& quelle) {
    quelle_ = std::fopen(quelle.c_str(), "rb");
    struct stat st {};
    if (!quelle_ || fstat(fileno(quelle_), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    curl_easy_setopt(h_, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h_, CURLOPT_READDATA, quelle_);
    curl_easy_setopt(h_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(st.st_size));
    return true;
}

void KopfzeileLesen(std::string_view z, Kopfzeilen& k) {
    while (!z.empty() && (z.back() == '\n' || z.back() == '\r'))
        z.remove_suffix(1);
    if (z.starts_with("HTTP/")) {
        k.Serverworte = std::string(z);
    } else if (DreiZiffern(z)) {
        // FTP replies: keep the last refusal, so that a later "221 Goodbye" does not hide it.
        const long code = (z[0] - '0') * 100 + (z[1] - '0') * 10 + (z[2] - '0');
        // Only the last line of a multi-line reply ("123 " rather than "123-") ends it.
        if (z.size() == 3 || z[3] == ' ')
            k.Codes.push_back(code);
        if (code >= 400 || k.FtpCode < 400) {
            k.Serverworte = std::string(z);
            k.FtpCode = code;
        }
    }
}

std::size_t Griff::Kopfzeile(char* daten, std::size_t groesse, std::size_t n, void* selbst) {
    KopfzeileLesen(std::string_view(daten, groesse * n), static_cast<Griff*>(selbst)->kopf_);
    return groesse * n;
}

std::size_t Griff::Inhalt(char* daten, std::size_t groesse, std::size_t n, void* selbst) {
    auto* g = static_cast<Griff*>(selbst);
    if (g->inhalt_.size() + groesse * n > kHoechsterInhalt) {
        g->zuviel_ = true;
        return 0;
    }
    g->inhalt_.append(daten, groesse * n);
    return groesse * n;
}

int Griff::Fortschritt(void* selbst, curl_off_t, curl_off_t, curl_off_t, curl_off_t hoch) {
    auto* g = static_cast<Griff*>(selbst);
    if (hoch > 0 && static_cast<std::uint64_t>(hoch) > g->Gesendet)
        g->Gesendet = static_cast<std::uint64_t>(hoch);
    return 0;
}

CURLcode Griff::SslKontext(CURL*, void* kontext, void* selbst) {
    auto* g = static_cast<Griff*>(selbst);
    TlspruefungEinrichten(kontext, &g->Tls);
    if (g->SteuersitzungFortsetzen)
        g->fortsetzung_.Einrichten(kontext);
    return CURLE_OK;
}

Antwort Griff::Abschliessen(CURLcode code) {
    Antwort a;
    a.Code = code;
    long status = 0;
    curl_easy_getinfo(h_, CURLINFO_RESPONSE_CODE, &status);
    a.Status = kopf_.FtpCode >= 400 ? kopf_.FtpCode : status;
    a.Serverworte = std::move(kopf_.Serverworte);
    a.Inhalt = std::move(inhalt_);
    a.Zuviel = zuviel_ && code == CURLE_WRITE_ERROR;
    a.Antwortcodes = std::move(kopf_.Codes);
    long verbindungen = 0;
    curl_off_t vorbereitet = 0;
    curl_easy_getinfo(h_, CURLINFO_NUM_CONNECTS, &verbindungen);
    curl_easy_getinfo(h_, CURLINFO_PRETRANSFER_TIME_T, &vorbereitet);
    a.Verbunden = verbindungen == 0 || vorbereitet > 0;
    a.Angemeldet = verbindungen == 0 || std::find_if(a.Antwortcodes.begin(), a.Antwortcodes.end(), [](long c) {
                                            return c == 230 || c == 232;
                                        }) != a.Antwortcodes.end();
    const char* einstieg = nullptr;
    if (curl_easy_getinfo(h_, CURLINFO_FTP_ENTRY_PATH, &einstieg) == CURLE_OK && einstieg)
        a.Einstiegspfad = einstieg;
    a.Tls = Tls;
    if (quelle_)
        std::fclose(quelle_);
    quelle_ = nullptr;
    return a;
}

// ---- CurlSitzung ----

CurlSitzung::CurlSitzung(const Verbindungsangaben& angaben) : angaben_(angaben) {
    CurlEinmalEinrichten();
    griffe_.push_back(std::make_unique<Griff>());
}

CurlSitzung::~CurlSitzung() {
    // Closing a connection waits for the server's goodbye (FTP: the answer to QUIT); the
    // connections take their leave at the same time.
    std::vector<std::jthread> abschied;
    for (std::size_t i = 1; i < griffe_.size(); ++i)
        abschied.emplace_back([g = std::move(griffe_[i])] {});
}

bool CurlSitzung::Tls() const {
    return angaben_.Art == Protokoll::Ftps || (angaben_.Art == Protokoll::Webdav && angaben_.Https);
}

std::uint16_t CurlSitzung::Port() const {
    if (angaben_.Port != 0)
        return angaben_.Port;
    if (Ftp())
        return 21;
    return angaben_.Https ? 443 : 80;
}

std::string CurlSitzung::Hostanzeige() const {
    const bool ipv6 = angaben_.Host.find(':') != std::string::npos;
    return (ipv6 ? "[" + angaben_.Host + "]" : angaben_.Host) + ":" + std::to_string(Port());
}

std::string CurlSitzung::Ursprung() const {
    const char* schema = Ftp() ? "ftp://" : angaben_.Https ? "https://" : "http://";
    return schema + Hostanzeige();
}

std::size_t CurlSitzung::Parallel() const {
    if (angaben_.Parallel > 0)
        return static_cast<std::size_t>(angaben_.Parallel);
    return static_cast<std::size_t>(Ftp() ? kFtpParallel : kWebdavParallel);
}

Verbindungsergebnis CurlSitzung::Verbinden(Schrittfolge& probe) {
    Verbindungsergebnis r;
    if (Tls()) {
        const Nadelliste l = NadelnLaden(angaben_.Zertifikatsnadeln);
        if (!l) {
            r = Uebertragungsergebnis{Uebertragungsfehler::Lokal, 0, l.Beschreibung};
            return r;
        }
        gepinnt_ = GepinnterFingerabdruck(l.Nadeln, angaben_.Host, Port());
    }
    r = Ausfuehren(probe);
    if (r)
        r = probe.Ergebnis;
    r.Unverschluesselt = !Tls();
    const Tlspruefung& tls = probe.Letzte.Tls;
    if (r.Fehler == Uebertragungsfehler::Zertifikat) {
        r.Schluessel.Fingerabdruck = tls.Gesehen;
        r.Schluessel.BekannterFingerabdruck = tls.NadelFalsch ? tls.Gepinnt : std::string();
        r.Schluessel.Art = "X.509";
        return r;
    }
    if (!r)
        return r;
    if (tls.PerVertrauen) {
        const Ergebnis<Nadelfehler> gespeichert =
            NadelSpeichern(angaben_.Zertifikatsnadeln, {angaben_.Host, Port(), tls.Gesehen});
        if (!gespeichert) {
            r = Uebertragungsergebnis{Uebertragungsfehler::Lokal, 0, gespeichert.Beschreibung};
            r.Unverschluesselt = !Tls();
            return r;
        }
        gepinnt_ = tls.Gesehen;
    }
    verbunden_ = true;
    return r;
}

void CurlSitzung::Grundeinstellungen(Griff& g) const {
    CURL* h = g.Handle();
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PRIVATE, &g);
    // The engine decides where a password comes from; curl never reads ~/.netrc itself.
    curl_easy_setopt(h, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    curl_easy_setopt(h, CURLOPT_USERNAME, angaben_.Benutzer.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, angaben_.Passwort ? angaben_.Passwort->c_str() : "");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(angaben_.Verbindungsfrist.count()));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, Sekunden(angaben_.Stillstandsfrist));
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Griff::Kopfzeile);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &g);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Griff::Inhalt);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &g);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Griff::Fortschritt);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &g);
    if (Ftp()) {
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, Sekunden(angaben_.Stillstandsfrist));
        // Every command names its full path: no CWD round trips, and quote commands see the
        // same folder on every connection.
        curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
        curl_easy_setopt(h, CURLOPT_FTP_SKIP_PASV_IP, 1L);
        if (angaben_.Art == Protokoll::Ftps)
        {
            curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
            curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
            curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &SocketSchliessen);
        }
    } else {
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, angaben_.Https ? "https" : "http");
        curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    }
    if (Tls()) {
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        // The host name is checked by our own certificate check, so that a pinned certificate
        // passes whatever name it carries.
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
        if (!angaben_.Zertifizierungsstellen.empty())
            curl_easy_setopt(h, CURLOPT_CAINFO, angaben_.Zertifizierungsstellen.c_str());
        // The authorities come from the CA file alone (the system's bundle holds those of its
        // folder too): curl then keeps the store it loaded for the next TLS connection of the
        // handle, instead of reading every certificate again for each FTP data connection.
        curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
        curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &Griff::SslKontext);
        curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &g);
        g.Tls.Host = angaben_.Host;
        g.Tls.Gepinnt = gepinnt_;
        g.Tls.Vertraut = angaben_.VertrauterFingerabdruck.value_or("");
        g.SteuersitzungFortsetzen = Ftp();
    }
}

Uebertragungsfehler CurlSitzung::Einordnen(const Antwort& a) const {
    if (!a.Tls.Gesehen.empty() && (a.Tls.NadelFalsch || a.Tls.Pruefcode != 0))
        return Uebertragungsfehler::Zertifikat;
    if (Ftp() && DatenverbindungAbgelehnt(a) && abgelehnt_ >= kAbgelehnteDatenverbindungen)
        return Uebertragungsfehler::Protokoll;
    return Ftp() ? FtpEinordnen(a.Code, a.Status, a.Serverworte, a.Angemeldet)
                 : HttpEinordnen(a.Code, a.Status);
}

Uebertragungsergebnis CurlSitzung::Fehlschlag(Uebertragungsfehler fehler, const Antwort& a,
                                              const std::string& taetigkeit) const {
    if (fehler == Uebertragungsfehler::Verbindung && verbunden_)
        fehler = Uebertragungsfehler::Unterbrochen;
    if (fehler == Uebertragungsfehler::Zertifikat && !a.Tls.Gesehen.empty()) {
        std::string satz;
        if (a.Tls.NadelFalsch)
            satz = "Das Zertifikat von " + Hostanzeige() + " hat sich geändert: bestätigt ist der Fingerabdruck " +
                   a.Tls.Gepinnt + ", der Server zeigt " + a.Tls.Gesehen +
                   ". Nehmen Sie das neue Zertifikat nur an, wenn Sie seinen Fingerabdruck auf anderem Weg "
                   "geprüft haben.";
        else
            satz = "Das Zertifikat von " + Hostanzeige() + " ist nicht vertrauenswürdig: " +
                   Pruefgrund(a.Tls.Pruefcode, angaben_.Host) + ". Sein Fingerabdruck ist " + a.Tls.Gesehen +
                   "; nehmen Sie es nur an, wenn Sie diesen Fingerabdruck auf anderem Weg geprüft haben.";
        return {fehler, 0, satz};
    }
    if (fehler == Uebertragungsfehler::Protokoll && Ftp() && DatenverbindungAbgelehnt(a)) {
        std::string satz = "Der Server " + Hostanzeige() + " hat " + std::to_string(abgelehnt_.load()) +
                           " Datenverbindungen abgelehnt, zuletzt " + taetigkeit + " mit „" + a.Serverworte +
                           "“; ein neuer Versuch ändert daran nichts.";
        if (Tls())
            satz += " Viele FTPS-Server verlangen, dass jede Datenverbindung die TLS-Sitzung der "
                    "Steuerverbindung fortsetzt, und lehnen sonst ab. Bitten Sie den Anbieter, das "
                    "Protokoll des Servers zu prüfen, oder veröffentlichen Sie per SFTP.";
        else
            satz += " Oft sperrt eine Firewall die Ports für passive Datenverbindungen.";
        return {fehler, 0, satz};
    }
    Fehlerumstand u;
    u.Host = Hostanzeige();
    u.Benutzer = angaben_.Benutzer;
    u.Taetigkeit = taetigkeit;
    u.Serverworte = a.Serverworte;
    u.Frist = Sekunden(a.Verbunden ? angaben_.Stillstandsfrist : angaben_.Verbindungsfrist);
    return {fehler, 0, Fehlersatz(fehler, u)};
}

int CurlSitzung::Durchfuehren(Griff& g, Vorgang& v, Antwort& letzte, bool* abgelehnt) const {
    int schritte = 0;
    for (;;) {
        g.Zuruecksetzen();
        Grundeinstellungen(g);
        ++schritte;
        if (!v.Einrichten(g))
            return schritte;
        letzte = g.Abschliessen(g.Uebertragen());
        if (Ftp() && DatenverbindungAbgelehnt(letzte)) {
            ++abgelehnt_;
            if (abgelehnt)
                *abgelehnt = true;
        }
        if (!v.Auswerten(letzte))
            return schritte;
    }
}

Uebertragungsergebnis CurlSitzung::Ausfuehren(Vorgang& vorgang) {
    Antwort letzte;
    Durchfuehren(*griffe_[0], vorgang, letzte);
    if (!vorgang.Ergebnis && Verbindungsebene(vorgang.Ergebnis.Fehler))
        return vorgang.Ergebnis;
    return {};
}

// What the workers of a batch and the calling thread share, guarded by `Sperre`.
struct CurlSitzung::Stapel {
    std::mutex Sperre;
    std::condition_variable Arbeit;  // for the workers: an operation queued, or the end
    std::condition_variable Meldung; // for the caller: a file finished, or a worker ended
    std::deque<Vorgang*> Warteschlange;
    std::vector<Vorgang*> Laufend;   // per connection: its operation, or nullptr
    std::vector<Vorgang*> Fertig;    // files finished and not yet reported
    std::vector<bool> Abgewiesen;    // per connection: the server refused it
    std::size_t Unterwegs = 0;       // operations in flight
    std::size_t Lebend = 0;          // workers that have not ended
    bool Gestoppt = false;
    Uebertragungsergebnis Erster;    // the first connection-level failure
    const Stapelbericht* Bericht = nullptr;
};

void CurlSitzung::Arbeiten(Stapel& s, std::size_t nr) {
    Griff& g = *griffe_[nr];
    std::unique_lock sperre(s.Sperre);
    for (;;) {
        // Another worker may still put back an operation its connection could not start.
        s.Arbeit.wait(sperre, [&] { return s.Gestoppt || !s.Warteschlange.empty() || s.Unterwegs == 0; });
        if (s.Gestoppt || s.Warteschlange.empty())
            break;
        if (s.Bericht && s.Bericht->Halt()) {
            s.Gestoppt = true;
            break;
        }
        Vorgang* v = s.Warteschlange.front();
        s.Warteschlange.pop_front();
        s.Laufend[nr] = v;
        ++s.Unterwegs;
        g.Gesendet = 0;
        sperre.unlock();
        Antwort a;
        bool datenAbgelehnt = false;
        const int schritte = Durchfuehren(g, *v, a, &datenAbgelehnt);
        sperre.lock();
        s.Laufend[nr] = nullptr;
        --s.Unterwegs;
        const Uebertragungsfehler f = v->Ergebnis.Fehler;
        // Refused data connections that repeat end the batch like a lost connection, with
        // their diagnosis.
        const bool endgueltig = f == Uebertragungsfehler::Protokoll && datenAbgelehnt;
        if (!v->Ergebnis && (Verbindungsebene(f) || endgueltig)) {
            // A server that allows fewer connections than we open refuses the extra ones (421,
            // 530, or no answer) while the others stand: they go on without this one.
            const bool abgewiesen = schritte == 1 && !a.Verbunden && f != Uebertragungsfehler::Zertifikat &&
                                    f != Uebertragungsfehler::Adresse && s.Lebend > 1;
            if (abgewiesen && !s.Gestoppt) {
                v->Ergebnis = {};
                s.Warteschlange.push_front(v);
                s.Abgewiesen[nr] = true;
                grenze_ = s.Lebend - 1;
                break;
            }
            if (s.Erster)
                s.Erster = v->Ergebnis;
            s.Gestoppt = true;
            break;
        }
        if (v->Datei)
            s.Fertig.push_back(v);
        s.Meldung.notify_one();
        s.Arbeit.notify_all();
    }
    --s.Lebend;
    s.Arbeit.notify_all();
    s.Meldung.notify_one();
}

Uebertragungsergebnis CurlSitzung::Ausfuehren(const std::vector<Vorgang*>& vorgaenge, std::size_t parallel,
                                              const Stapelbericht* bericht) {
    if (vorgaenge.empty())
        return {};
    std::size_t anzahl = std::min(std::max<std::size_t>(1, parallel), vorgaenge.size());
    if (grenze_ > 0)
        anzahl = std::min(anzahl, grenze_);
    while (griffe_.size() < anzahl)
        griffe_.push_back(std::make_unique<Griff>());

    Stapel s;
    s.Warteschlange.assign(vorgaenge.begin(), vorgaenge.end());
    s.Laufend.assign(anzahl, nullptr);
    s.Abgewiesen.assign(anzahl, false);
    s.Lebend = anzahl;
    s.Bericht = bericht;
    std::vector<std::jthread> arbeiter;
    // Whatever ends this function early, the workers start nothing more and are awaited.
    struct Ende {
        Stapel& S;
        ~Ende() {
            {
                std::lock_guard sperre(S.Sperre);
                S.Gestoppt = true;
            }
            S.Arbeit.notify_all();
        }
    } ende{s};
    for (std::size_t nr = 0; nr < anzahl; ++nr)
        arbeiter.emplace_back([this, &s, nr] { Arbeiten(s, nr); });

    // The reports, on this thread: finished files as they come, the bytes sent now and then.
    std::uint64_t fertigeBytes = 0;
    std::uint64_t gemeldet = 0;
    std::unique_lock sperre(s.Sperre);
    for (;;) {
        s.Meldung.wait_for(sperre, std::chrono::milliseconds(200),
                           [&] { return !s.Fertig.empty() || s.Lebend == 0; });
        const std::vector<Vorgang*> fertig = std::exchange(s.Fertig, {});
        for (const Vorgang* v : fertig)
            fertigeBytes += v->Groesse;
        std::uint64_t summe = fertigeBytes;
        std::string name;
        for (std::size_t nr = 0; nr < anzahl; ++nr)
            if (const Vorgang* v = s.Laufend[nr]; v && v->Datei) {
                summe += std::min<std::uint64_t>(griffe_[nr]->Gesendet, v->Groesse);
                if (name.empty())
                    name = v->Anzeigename;
            }
        const bool vorbei = s.Lebend == 0;
        sperre.unlock();
        if (bericht && bericht->Fertig)
            for (const Vorgang* v : fertig)
                bericht->Fertig(v->Index, v->Ergebnis);
        if (bericht && bericht->Fortschritt && summe > gemeldet) {
            gemeldet = summe;
            bericht->Fortschritt(summe, name);
        }
        if (vorbei)
            break;
        sperre.lock();
    }
    for (std::jthread& t : arbeiter)
        t.join();
    // The handles of refused connections go, so that the next batch uses those that stand and
    // opens no connection the server would refuse again.
    for (std::size_t nr = anzahl; nr-- > 0;)
        if (s.Abgewiesen[nr])
            griffe_.erase(griffe_.begin() + static_cast<std::ptrdiff_t>(nr));
    return s.Erster;
}

} // namespace tf::publish
