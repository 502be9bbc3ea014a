// FTP and FTPS through curl. Every command names its full path (no CWD), so one connection
// serves every folder; only the check whether a folder with an empty listing exists goes into
// it with CWD and straight back. An upload renames its temporary file with RNFR/RNTO on the
// same connection right after the transfer.
#include <algorithm>
#include <chrono>
#include <memory>

#include "core/publish/curl/curl_gegenstelle.h"
#include "core/publish/curl/curl_gegenstelle_basis.h"
#include "core/publish/curl/ftp_auflistung.h"
#include "core/publish/curl/prozentkodierung.h"

namespace tf::publish {
namespace {

// A line end or NUL in a path would end the command early and start another.
bool Sendbar(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

bool Enthaelt(const std::vector<long>& codes, long code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

class FtpGegenstelle;

// Upload under a temporary name with the rename right after it; a server that does not rename
// over an existing file gets the old file moved aside, the new one renamed, the old one removed
// (and the old one back when the second rename fails too).
class FtpHochladen final : public CurlHochladen {
  public:
    FtpHochladen(FtpGegenstelle& g, const Hochladeauftrag& a, std::size_t index);
    bool Einrichten(Griff& g) override;
    bool Auswerten(const Antwort& a) override;

  private:
    enum class Schritt { Senden, Umbenennen, Beiseite, Einsetzen, Zurueck, Aufraeumen };

    // Records the failure of the upload or of its rename; true when the temporary file can
    // no longer be removed on this connection (it is lost without a word from the server).
    // A refused or broken data connection (425, 426) leaves the control connection standing:
    // the temporary file, which the server may have created already, is removed first.
    bool Aufgegeben(const Antwort& a);

    FtpGegenstelle& fg_;
    Schritt schritt_ = Schritt::Senden;
};

class FtpGegenstelle final : public CurlGegenstelle {
  public:
    explicit FtpGegenstelle(const Verbindungsangaben& a) : CurlGegenstelle(a) {}

    Verbindungsergebnis Verbinden() override {
        jetzt_ = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
        Schrittfolge probe;
        probe.Einrichtung = [this](Griff& g) {
            curl_easy_setopt(g.Handle(), CURLOPT_URL, Url("", "", true).c_str());
            curl_easy_setopt(g.Handle(), CURLOPT_NOBODY, 1L);
            return true;
        };
        probe.Auswertung = [this, &probe](const Antwort& a) {
            if (const auto f = s_.Einordnen(a); f != Uebertragungsfehler::Keiner)
                probe.Ergebnis = s_.Fehlschlag(f, a, "beim Anmelden");
            return false;
        };
        return s_.Verbinden(probe);
    }

    Uebertragungsergebnis OrdnerAnlegen(const std::string& ordner) override {
        if (!Sendbar(ordner))
            return Unsendbar(ordner);
        // Parents first, each allowed to exist; then the folder itself, which may exist too:
        // that is checked with a listing when the server refuses.
        std::vector<std::string> befehle;
        std::size_t p = 0;
        while ((p = ordner.find('/', p + 1)) != std::string::npos)
            befehle.push_back("*MKD " + Befehlspfad(ordner.substr(0, p), ""));
        befehle.push_back("MKD " + Befehlspfad(ordner, ""));
        Schrittfolge v;
        Auflistung pruefung;
        Listenlauf lauf;
        bool pruefen = false;
        Antwort verweigert;
        v.Einrichtung = [&](Griff& g) {
            if (pruefen)
                return ListeEinrichten(g, ordner, lauf);
            g.Liste(CURLOPT_QUOTE, befehle);
            curl_easy_setopt(g.Handle(), CURLOPT_URL, Url("", "", true).c_str());
            curl_easy_setopt(g.Handle(), CURLOPT_NOBODY, 1L);
            return true;
        };
        v.Auswertung = [&](const Antwort& a) {
            const std::string taetigkeit = "beim Anlegen des Ordners " + InZeichen(ordner);
            if (pruefen) {
                const bool weiter = ListeAuswerten(a, ordner, pruefung, lauf);
                if (!weiter && v.Ergebnis && !pruefung.Vorhanden)
                    v.Ergebnis = s_.Fehlschlag(s_.Einordnen(verweigert), verweigert, taetigkeit);
                return weiter;
            }
            const Uebertragungsfehler f = s_.Einordnen(a);
            if (f == Uebertragungsfehler::Keiner)
                return false;
            v.Ergebnis = s_.Fehlschlag(f, a, taetigkeit);
            if (Verbindungsebene(f))
                return false;
            verweigert = a;
            pruefen = true;
            v.Ergebnis = {};
            return true;
        };
        if (Uebertragungsergebnis e = s_.Ausfuehren(v); !e)
            return e;
        return v.Ergebnis;
    }

    // ---- shared with the operations ----

    // The address of a folder (ending with '/') or of a file in it. A remote folder starting
    // with '/' is absolute (written "%2F" for curl); any other lies below the login folder.
    std::string Url(std::string_view ordner, std::string_view name, bool istOrdner) const {
        const std::string& basis = s_.Angaben().Ordner;
        const bool absolut = basis.starts_with('/');
        std::string pfad;
        for (const std::string& k : {PfadKodieren(basis), PfadKodieren(ordner), SegmentKodieren(name)})
            if (!k.empty())
                pfad += (pfad.empty() ? "" : "/") + k;
        std::string url = s_.Ursprung() + (absolut ? "/%2F" : "/") + pfad;
        if (istOrdner && (absolut || !pfad.empty()))
            url += '/';
        return url;
    }

    // The path of a folder or file as FTP commands name it.
    std::string Befehlspfad(std::string_view ordner, std::string_view name) const {
        const std::string& basis = s_.Angaben().Ordner;
        const std::string pfad = PfadteileVerbinden({basis, ordner, name});
        return basis.starts_with('/') ? "/" + pfad : pfad;
    }

    Uebertragungsergebnis Unsendbar(std::string_view pfad) const {
        return {Uebertragungsfehler::Lokal, 0,
                "Der Name " + InZeichen(pfad) + " enthält einen Zeilenumbruch und kann nicht per FTP übertragen werden."};
    }

    // Where a listing stands: an empty listing proves nothing (a server may answer LIST of a
    // missing folder with an empty one), so a CWD into the folder and back asks once more.
    struct Listenlauf {
        bool Pruefen = false;    // the next step is that CWD
        std::string Einstieg;    // the login folder to go back to
        bool OhneVersteckte = false; // the next step is a LIST without "-a"
    };

    // A listing step: MLSD; on a server without it "LIST -a" (names starting with a dot are
    // ours too: leftovers of the old temporary names), or plain LIST where "-a" is refused.
    bool ListeEinrichten(Griff& g, const std::string& ordner, const Listenlauf& lauf) const {
        if (lauf.Pruefen) {
            const std::string pfad = Befehlspfad(ordner, "");
            g.Liste(CURLOPT_QUOTE, {"CWD " + (pfad.empty() ? lauf.Einstieg : pfad), "CWD " + lauf.Einstieg});
            curl_easy_setopt(g.Handle(), CURLOPT_URL, Url("", "", true).c_str());
            curl_easy_setopt(g.Handle(), CURLOPT_NOBODY, 1L);
            return true;
        }
        curl_easy_setopt(g.Handle(), CURLOPT_URL, Url(ordner, "", true).c_str());
        if (mlsd_)
            curl_easy_setopt(g.Handle(), CURLOPT_CUSTOMREQUEST, "MLSD");
        else if (listeVersteckte_ && !lauf.OhneVersteckte)
            curl_easy_setopt(g.Handle(), CURLOPT_CUSTOMREQUEST, "LIST -a");
        return true;
    }

    // Evaluates a listing step into `liste` (or the failure into the operation); true when
    // another step follows (LIST after MLSD, LIST without "-a", the check with CWD).
    bool ListeAuswerten(const Antwort& a, const std::string& ordner, Auflistung& liste, Listenlauf& lauf) {
        const Uebertragungsfehler f = s_.Einordnen(a);
        const std::string taetigkeit = "beim Auflisten von " + InZeichen(ordner.empty() ? "/" : ordner);
        if (lauf.Pruefen) {
            lauf.Pruefen = false;
            if (f == Uebertragungsfehler::Keiner)
                return false; // the folder is there, and empty
            if (Verbindungsebene(f) || (!a.Antwortcodes.empty() && a.Antwortcodes.front() < 400)) {
                // Lost, or in the folder but not back: the connection's folder is unknown.
                liste = Auflistung(s_.Fehlschlag(f, a, taetigkeit));
                return false;
            }
            liste = Auflistung();
            liste.Vorhanden = false;
            return false;
        }
        const bool mitVersteckten = !mlsd_ && listeVersteckte_ && !lauf.OhneVersteckte;
        if (f == Uebertragungsfehler::Keiner) {
            if (!mlsd_ && lauf.OhneVersteckte)
                listeVersteckte_ = false; // "-a" was refused, plain LIST works
            liste = mlsd_ ? MlsdLesen(a.Inhalt) : ListLesen(a.Inhalt, jetzt_);
            if (!liste) {
                liste.Beschreibung = "Beim Auflisten von " + InZeichen(ordner) + " auf " + s_.Hostanzeige() +
                                     ": " + liste.Beschreibung;
                return false;
            }
            if (liste.Eintraege.empty() && !a.Einstiegspfad.empty()) {
                lauf.Pruefen = true;
                lauf.Einstieg = a.Einstiegspfad;
                return true;
            }
            return false;
        }
        if (mlsd_ && (a.Status == 500 || a.Status == 502 || a.Status == 504)) {
            mlsd_ = false;
            return true;
        }
        if (mitVersteckten && (a.Status == 500 || a.Status == 501 || a.Status == 550) && !Verbindungsebene(f)) {
            lauf.OhneVersteckte = true;
            return true;
        }
        if (a.Status == 550 && !Verbindungsebene(f)) {
            liste = Auflistung();
            liste.Vorhanden = false;
            return false;
        }
        liste = Auflistung(s_.Fehlschlag(f, a, taetigkeit));
        return false;
    }

  protected:
    void AuflistenEinrichten(Schrittfolge& v, const std::string& ordner, Auflistung& liste) override {
        auto lauf = std::make_shared<Listenlauf>();
        v.Einrichtung = [this, lauf, ordner](Griff& g) { return ListeEinrichten(g, ordner, *lauf); };
        v.Auswertung = [this, lauf, ordner, &liste](const Antwort& a) {
            return ListeAuswerten(a, ordner, liste, *lauf);
        };
    }

    std::unique_ptr<Vorgang> HochladenVorgang(const Hochladeauftrag& a, std::size_t index) override {
        return std::make_unique<FtpHochladen>(*this, a, index);
    }

    // DELE; a refusal is checked against a listing of the folder: a file that is gone counts
    // as removed.
    void EntfernenEinrichten(Schrittfolge& v, const Entfernauftrag& e) override {
        struct Zustand {
            bool pruefen = false;
            Antwort verweigert;
            Auflistung liste;
            Listenlauf lauf;
        };
        auto z = std::make_shared<Zustand>();
        v.Einrichtung = [this, z, &e, &v](Griff& g) {
            if (!Sendbar(e.Ordner) || !Sendbar(e.Name)) {
                v.Ergebnis = Unsendbar(Anzeige(e.Ordner, e.Name));
                return false;
            }
            if (z->pruefen)
                return ListeEinrichten(g, e.Ordner, z->lauf);
            g.Liste(CURLOPT_QUOTE, {"DELE " + Befehlspfad(e.Ordner, e.Name)});
            curl_easy_setopt(g.Handle(), CURLOPT_URL, Url("", "", true).c_str());
            curl_easy_setopt(g.Handle(), CURLOPT_NOBODY, 1L);
            return true;
        };
        v.Auswertung = [this, z, &e, &v](const Antwort& a) {
            const std::string taetigkeit = "beim Entfernen von " + InZeichen(Anzeige(e.Ordner, e.Name));
            if (z->pruefen) {
                if (ListeAuswerten(a, e.Ordner, z->liste, z->lauf))
                    return true;
                const bool da = z->liste && z->liste.Vorhanden &&
                                std::any_of(z->liste.Eintraege.begin(), z->liste.Eintraege.end(),
                                            [&](const Ferneintrag& f) { return f.Name == e.Name; });
                if (da || !z->liste)
                    v.Ergebnis = s_.Fehlschlag(s_.Einordnen(z->verweigert), z->verweigert, taetigkeit);
                return false;
            }
            const Uebertragungsfehler f = s_.Einordnen(a);
            if (f == Uebertragungsfehler::Keiner)
                return false;
            if (Verbindungsebene(f)) {
                v.Ergebnis = s_.Fehlschlag(f, a, taetigkeit);
                return false;
            }
            z->verweigert = a;
            z->pruefen = true;
            return true;
        };
    }

  private:
    std::atomic<bool> mlsd_ = true; // listings of a batch run on several threads
    // LIST dates without a year are read against the time of the connection, the same for
    // every listing of the run.
    std::atomic<std::int64_t> jetzt_ = 0;
    std::atomic<bool> listeVersteckte_ = true; // LIST takes "-a"
};

FtpHochladen::FtpHochladen(FtpGegenstelle& g, const Hochladeauftrag& a, std::size_t index)
    : CurlHochladen(g.Sitzung(), a, index), fg_(g) {}

bool FtpHochladen::Einrichten(Griff& g) {
    CURL* h = g.Handle();
    const std::string ziel = fg_.Befehlspfad(auftrag_.Ordner, auftrag_.Name);
    const std::string temp = fg_.Befehlspfad(auftrag_.Ordner, temp_);
    const std::string alt = fg_.Befehlspfad(auftrag_.Ordner, alt_);
    switch (schritt_) {
    case Schritt::Senden:
        if (!Sendbar(ziel)) {
            Ergebnis = fg_.Unsendbar(Anzeigename);
            return false;
        }
        if (!QuelleOeffnen(g))
            return false;
        curl_easy_setopt(h, CURLOPT_URL, fg_.Url(auftrag_.Ordner, temp_, false).c_str());
        return true;
    case Schritt::Umbenennen:
        // A step of its own right after the upload, on the same connection and without a
        // further round trip: its answers tell a refused rename from a failed transfer.
        g.Liste(CURLOPT_QUOTE, {"RNFR " + temp, "RNTO " + ziel});
        break;
    case Schritt::Beiseite:
        g.Liste(CURLOPT_QUOTE, {"RNFR " + ziel, "RNTO " + alt});
        break;
    case Schritt::Einsetzen:
        g.Liste(CURLOPT_QUOTE, {"RNFR " + temp, "RNTO " + ziel, "*DELE " + alt});
        break;
    case Schritt::Zurueck:
        g.Liste(CURLOPT_QUOTE, {"RNFR " + alt, "RNTO " + ziel});
        break;
    case Schritt::Aufraeumen:
        g.Liste(CURLOPT_QUOTE, {"*DELE " + temp});
        break;
    }
    curl_easy_setopt(h, CURLOPT_URL, fg_.Url("", "", true).c_str());
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    return true;
}

bool FtpHochladen::Aufgegeben(const Antwort& a) {
    const bool verloren = Fehlgeschlagen(a);
    const bool steuerungSteht = a.Status >= 400 && a.Status != 421;
    return verloren && !steuerungSteht;
}

bool FtpHochladen::Auswerten(const Antwort& a) {
    const bool ok = fg_.Sitzung().Einordnen(a) == Uebertragungsfehler::Keiner;
    switch (schritt_) {
    case Schritt::Senden:
        if (ok) {
            schritt_ = Schritt::Umbenennen;
            return true;
        }
        if (Aufgegeben(a))
            return false;
        schritt_ = Schritt::Aufraeumen;
        return true;
    case Schritt::Umbenennen:
        if (ok)
            return false;
        // RNFR was accepted, RNTO not: the server may refuse to rename over an existing file.
        if (a.Code == CURLE_QUOTE_ERROR && Enthaelt(a.Antwortcodes, 350)) {
            Fehlgeschlagen(a);
            schritt_ = Schritt::Beiseite;
            return true;
        }
        if (Aufgegeben(a))
            return false;
        schritt_ = Schritt::Aufraeumen;
        return true;
    case Schritt::Beiseite:
        if (!ok) {
            if (Verbindungsebene(fg_.Sitzung().Einordnen(a)))
                return Fehlgeschlagen(a), false;
            schritt_ = Schritt::Aufraeumen;
            return true;
        }
        schritt_ = Schritt::Einsetzen;
        return true;
    case Schritt::Einsetzen:
        if (ok) {
            fg_.NichtAtomar();
            Ergebnis = {};
            return false;
        }
        if (Fehlgeschlagen(a))
            return false;
        schritt_ = Schritt::Zurueck;
        return true;
    case Schritt::Zurueck:
        schritt_ = Schritt::Aufraeumen;
        return true;
    case Schritt::Aufraeumen:
        Ergebnis = fehler_;
        return false;
    }
    return false;
}

} // namespace

std::unique_ptr<Gegenstelle> FtpGegenstelleErzeugen(const Verbindungsangaben& angaben) {
    return std::make_unique<FtpGegenstelle>(angaben);
}

} // namespace tf::publish
