// WebDAV through curl: PROPFIND for listings, MKCOL, PUT under a temporary name and MOVE over
// the target, DELETE. The requests of a batch share the keep-alive connections of the session.
#include <memory>

#include "core/publish/curl/curl_gegenstelle.h"
#include "core/publish/curl/curl_gegenstelle_basis.h"
#include "core/publish/curl/prozentkodierung.h"
#include "core/publish/curl/webdav_auflistung.h"

namespace tf::publish {
namespace {

// Declared ahead because WebdavHochladen keeps a reference to it and its methods are defined after
// the class.
class WebdavGegenstelle;

// PUT under a temporary name, then MOVE over the target. A server that does not move over an
// existing file gets the old file moved aside, the new one moved in, the old one deleted (and
// the old one back when the second move fails too).
class WebdavHochladen final : public CurlHochladen {
  public:
    WebdavHochladen(WebdavGegenstelle& g, const Hochladeauftrag& a, std::size_t index);
    bool Einrichten(Griff& g) override;
    bool Auswerten(const Antwort& a) override;

  private:
    // Success goes Senden then Verschieben. A refused overwrite goes Beiseite, Einsetzen,
    // AltEntfernen. A failed insertion goes Zurueck, and failures end in Aufraeumen, which deletes
    // the temporary file.
    enum class Schritt { Senden, Verschieben, Beiseite, Einsetzen, AltEntfernen, Zurueck, Aufraeumen };

    WebdavGegenstelle& wg_;
    // Einrichten prepares the request of the current step and Auswerten chooses the next one. Each
    // true return from Auswerten sets a new step first, and false ends the upload.
    Schritt schritt_ = Schritt::Senden;
};

class WebdavGegenstelle final : public CurlGegenstelle {
  public:
    explicit WebdavGegenstelle(const Verbindungsangaben& a) : CurlGegenstelle(a) {}

    Verbindungsergebnis Verbinden() override {
        Schrittfolge probe;
        // The probe is a depth-0 PROPFIND of the remote folder itself; its answer fills nothing
        // in.
        probe.Einrichtung = [this](Griff& g) {
            Propfind(g, "", "0");
            return true;
        };
        probe.Auswertung = [this, &probe](const Antwort& a) {
            // A remote folder that does not exist yet is created by the sync.
            if (const auto f = s_.Einordnen(a); f != Uebertragungsfehler::Keiner && f != Uebertragungsfehler::Fehlt)
                probe.Ergebnis = s_.Fehlschlag(f, a, "beim Anmelden");
            // False: the probe is a single request.
            return false;
        };
        return s_.Verbinden(probe);
    }

    Uebertragungsergebnis OrdnerAnlegen(const std::string& ordner) override {
        // MKCOL of the folder; a missing parent (409) is created first.
        Schrittfolge v;
        v.Einrichtung = [&](Griff& g) {
            Anfrage(g, "MKCOL", Url(ordner, "", true));
            return true;
        };
        // Stays 0 when curl itself failed, so a transport failure never matches 405 or 409.
        int antwort = 0;
        v.Auswertung = [&](const Antwort& a) {
            antwort = a.Code == CURLE_OK ? static_cast<int>(a.Status) : 0;
            const Uebertragungsfehler f = s_.Einordnen(a);
            // 405: the folder is there already.
            if (f != Uebertragungsfehler::Keiner && antwort != 405 && !(antwort == 409 && ordner.find('/') != std::string::npos))
                v.Ergebnis = s_.Fehlschlag(f, a, "beim Anlegen des Ordners " + InZeichen(ordner));
            return false;
        };
        if (Uebertragungsergebnis e = s_.Ausfuehren(v); !e)
            return e;
        // With "a/b/c" answering 409, "a/b" is created first (recursing to "a" if needed) and then
        // "a/b/c" is asked for again.
        if (antwort == 409 && v.Ergebnis) {
            if (Uebertragungsergebnis e = OrdnerAnlegen(ordner.substr(0, ordner.rfind('/'))); !e)
                return e;
            return OrdnerAnlegen(ordner);
        }
        return v.Ergebnis;
    }

    // ---- shared with the operations ----

    // The path of a folder (ending with '/') or of a file below the remote folder, not encoded.
    std::string Pfad(std::string_view ordner, std::string_view name, bool istOrdner) const {
        // Decoded path, the form that PropfindLesen compares hrefs with; Url builds the encoded
        // address instead.
        std::string pfad = "/" + PfadteileVerbinden({s_.Angaben().Ordner, ordner, name});
        if (istOrdner && pfad.size() > 1)
            pfad += '/';
        return pfad;
    }

    // Empty parts are skipped, so an empty remote folder with empty ordner and name gives
    // Ursprung() + "/". The trailing '/' is added only when a path exists.
    std::string Url(std::string_view ordner, std::string_view name, bool istOrdner) const {
        std::string pfad = PfadKodieren(s_.Angaben().Ordner);
        for (const std::string& k : {PfadKodieren(ordner), SegmentKodieren(name)})
            if (!k.empty())
                pfad += (pfad.empty() ? "" : "/") + k;
        return s_.Ursprung() + "/" + pfad + (istOrdner && !pfad.empty() ? "/" : "");
    }

    void Anfrage(Griff& g, const char* methode, const std::string& url,
                 std::vector<std::string> kopf = {}) const {
        curl_easy_setopt(g.Handle(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(g.Handle(), CURLOPT_CUSTOMREQUEST, methode);
        // No "Expect: 100-continue" wait before a body.
        kopf.push_back("Expect:");
        g.Liste(CURLOPT_HTTPHEADER, kopf);
    }

    void Propfind(Griff& g, const std::string& ordner, const char* tiefe) const {
        // Depth "0" asks only about the folder (the probe), while "1" also lists its children.
        Anfrage(g, "PROPFIND", Url(ordner, "", true),
                {std::string("Depth: ") + tiefe, "Content-Type: application/xml; charset=utf-8"});
        const std::string_view body = PropfindAnfrage();
        // POSTFIELDS does not copy the body; it points at the literal returned by PropfindAnfrage,
        // which lives for the whole program.
        curl_easy_setopt(g.Handle(), CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(g.Handle(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }

    // MOVE with the absolute address of the target.
    void Verschieben(Griff& g, const std::string& ordner, const std::string& von, const std::string& nach,
                     bool ueberschreiben) const {
        // Only the first move sends "Overwrite: T". The fallback moves send F, so they never
        // replace anything.
        Anfrage(g, "MOVE", Url(ordner, von, false),
                {"Destination: " + Url(ordner, nach, false), ueberschreiben ? "Overwrite: T" : "Overwrite: F"});
    }

  protected:
    void AuflistenEinrichten(Schrittfolge& v, const std::string& ordner, Auflistung& liste) override {
        // `ordner` is captured by copy, but `liste` by reference, so it must outlive the request.
        v.Einrichtung = [this, ordner](Griff& g) {
            Propfind(g, ordner, "1");
            return true;
        };
        v.Auswertung = [this, ordner, &liste](const Antwort& a) {
            const Uebertragungsfehler f = s_.Einordnen(a);
            if (f == Uebertragungsfehler::Keiner) {
                liste = PropfindLesen(a.Inhalt, Pfad(ordner, "", true));
                if (!liste)
                    liste.Beschreibung = "Beim Auflisten von " + InZeichen(ordner) + " auf " + s_.Hostanzeige() +
                                         ": " + liste.Beschreibung;
            } else if (a.Code == CURLE_OK && a.Status == 404) {
                liste = Auflistung();
                liste.Vorhanden = false;
            } else {
                liste = Auflistung(s_.Fehlschlag(f, a, "beim Auflisten von " + InZeichen(ordner.empty() ? "/" : ordner)));
            }
            return false;
        };
    }

    std::unique_ptr<Vorgang> HochladenVorgang(const Hochladeauftrag& a, std::size_t index) override {
        return std::make_unique<WebdavHochladen>(*this, a, index);
    }

    // DELETE; a file that is gone already (404) counts as removed.
    void EntfernenEinrichten(Schrittfolge& v, const Entfernauftrag& e) override {
        // `e` is captured by reference, so the Entfernauftrag must live until the request has been
        // set up.
        v.Einrichtung = [this, &e](Griff& g) {
            Anfrage(g, "DELETE", Url(e.Ordner, e.Name, false));
            return true;
        };
        v.Auswertung = [this, &v](const Antwort& a) {
            const Uebertragungsfehler f = s_.Einordnen(a);
            if (f != Uebertragungsfehler::Keiner && !(a.Code == CURLE_OK && a.Status == 404))
                v.Ergebnis = s_.Fehlschlag(f, a, "beim Entfernen von " + InZeichen(v.Anzeigename));
            return false;
        };
    }
};

WebdavHochladen::WebdavHochladen(WebdavGegenstelle& g, const Hochladeauftrag& a, std::size_t index)
    : CurlHochladen(g.Sitzung(), a, index), wg_(g) {}

bool WebdavHochladen::Einrichten(Griff& g) {
    const std::string& ordner = auftrag_.Ordner;
    switch (schritt_) {
    case Schritt::Senden:
        // If the source cannot be opened, no request is made at all.
        if (!QuelleOeffnen(g))
            return false;
        // The body goes to the temporary name, never straight to the target.
        curl_easy_setopt(g.Handle(), CURLOPT_URL, wg_.Url(ordner, temp_, false).c_str());
        g.Liste(CURLOPT_HTTPHEADER, {"Expect:"});
        return true;
    case Schritt::Verschieben:
        wg_.Verschieben(g, ordner, temp_, auftrag_.Name, true);
        return true;
    case Schritt::Beiseite:
        // Moves the existing file aside to alt_ without overwriting.
        wg_.Verschieben(g, ordner, auftrag_.Name, alt_, false);
        return true;
    case Schritt::Einsetzen:
        wg_.Verschieben(g, ordner, temp_, auftrag_.Name, false);
        return true;
    case Schritt::AltEntfernen:
        wg_.Anfrage(g, "DELETE", wg_.Url(ordner, alt_, false));
        return true;
    case Schritt::Zurueck:
        wg_.Verschieben(g, ordner, alt_, auftrag_.Name, false);
        return true;
    case Schritt::Aufraeumen:
        wg_.Anfrage(g, "DELETE", wg_.Url(ordner, temp_, false));
        return true;
    }
    return false;
}

bool WebdavHochladen::Auswerten(const Antwort& a) {
    // The classification is computed once and reused by every step below.
    const bool ok = wg_.Sitzung().Einordnen(a) == Uebertragungsfehler::Keiner;
    auto danach = [&](Schritt s) {
        schritt_ = s;
        return true;
    };
    switch (schritt_) {
    case Schritt::Senden:
        if (ok)
            return danach(Schritt::Verschieben);
        if (Fehlgeschlagen(a))
            return false;
        return danach(Schritt::Aufraeumen);
    case Schritt::Verschieben:
        if (ok)
            return false;
        if (Fehlgeschlagen(a))
            return false;
        // Refused to replace the existing file.
        if (a.Code == CURLE_OK && (a.Status == 412 || a.Status == 403 || a.Status == 405 || a.Status == 409))
            return danach(Schritt::Beiseite);
        return danach(Schritt::Aufraeumen);
    case Schritt::Beiseite:
        if (ok)
            return danach(Schritt::Einsetzen);
        // A failure at the connection level ends without cleanup, since no further request could
        // reach the server.
        if (Verbindungsebene(wg_.Sitzung().Einordnen(a)))
            return Fehlgeschlagen(a), false;
        return danach(Schritt::Aufraeumen);
    case Schritt::Einsetzen:
        if (ok) {
            // The new file is in place. The replacement is reported as not atomic, and the result
            // is cleared so the upload succeeds whatever the deletion of the old file returns.
            wg_.NichtAtomar();
            Ergebnis = {};
            return danach(Schritt::AltEntfernen);
        }
        if (Fehlgeschlagen(a))
            return false;
        return danach(Schritt::Zurueck);
    case Schritt::AltEntfernen:
        // The answer to deleting the old file is not evaluated.
        return false;
    case Schritt::Zurueck:
        // The answer to moving the old file back is ignored; cleanup follows either way.
        return danach(Schritt::Aufraeumen);
    case Schritt::Aufraeumen:
        // The upload's result is fehler_, whatever the DELETE of the temporary file answered.
        Ergebnis = fehler_;
        return false;
    }
    return false;
}

} // namespace

std::unique_ptr<Gegenstelle> WebdavGegenstelleErzeugen(const Verbindungsangaben& angaben) {
    return std::make_unique<WebdavGegenstelle>(angaben);
}

} // namespace tf::publish
