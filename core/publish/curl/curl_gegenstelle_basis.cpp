/*
 * The part shared by FTP and WebDAV. The protocol subclasses only set up the steps of one listing,
 * upload or removal, and CurlGegenstelle wraps these in operations and hands them as batches to
 * its CurlSitzung, which runs them on parallel connections. Listings of several folders share one
 * bound on name bytes and come back one per folder, in the order asked. Uploads and removals
 * report finished files through the Stapelbericht by their position in the batch.
 */
#include "core/publish/curl/curl_gegenstelle_basis.h"

#include <algorithm>
#include <atomic>

#include "core/publish/curl/curl_fehler.h"
#include "core/publish/fernliste.h"

namespace tf::publish {

// Example: ("2026", "0101.html") gives "2026/0101.html", and ("", "heute.html") gives
// "heute.html".
std::string Anzeige(std::string_view ordner, std::string_view name) {
    std::string s(ordner);
    if (!s.empty() && !name.empty())
        s += '/';
    s += name;
    return s;
}

std::string InZeichen(std::string_view s) { return "„" + std::string(s) + "“"; }

// Only slashes at each part's ends go; inner ones stay. Example: {"/", "/modern/", "2026"} gives
// "modern/2026", and the part of slashes alone drops out.
std::string PfadteileVerbinden(std::initializer_list<std::string_view> teile) {
    std::string pfad;
    for (std::string_view t : teile) {
        while (t.starts_with('/'))
            t.remove_prefix(1);
        while (t.ends_with('/'))
            t.remove_suffix(1);
        if (!t.empty())
            pfad += (pfad.empty() ? "" : "/") + std::string(t);
    }
    return pfad;
}

// auftrag_ refers to `a`, so the order has to outlive the operation. A batch's orders live until
// Ausfuehren has returned.
CurlHochladen::CurlHochladen(CurlSitzung& s, const Hochladeauftrag& a, std::size_t index)
    : sitzung_(s), auftrag_(a), temp_(Hochladename(a.Name)), alt_(Hochladename(a.Name)) {
    Datei = true;
    Index = index;
    Anzeigename = Anzeige(a.Ordner, a.Name);
    Groesse = a.Groesse;
}

bool CurlHochladen::QuelleOeffnen(Griff& g) {
    if (g.QuelleSetzen(auftrag_.Quelle))
        return true;
    Ergebnis = {Uebertragungsfehler::Lokal, 0, "Die Datei " + InZeichen(auftrag_.Quelle.string()) + " kann nicht gelesen werden."};
    return false;
}

bool CurlHochladen::Fehlgeschlagen(const Antwort& a) {
    fehler_ = sitzung_.Fehlschlag(sitzung_.Einordnen(a), a, "beim Hochladen von " + InZeichen(Anzeigename));
    Ergebnis = fehler_;
    return Verbindungsebene(fehler_.Fehler);
}

namespace {

// Built in batch order, so each Index is the order's position for the Fertig reports. `vorgaenge`
// owns the operations until Ausfuehren has awaited its workers, which see only raw pointers.
template <class Auftrag, class Erzeugen>
Uebertragungsergebnis Stapel(CurlSitzung& s, const std::vector<Auftrag>& auftraege, const Stapelbericht& bericht,
                             Erzeugen erzeugen) {
    std::vector<std::unique_ptr<Vorgang>> vorgaenge;
    std::vector<Vorgang*> zeiger;
    for (std::size_t i = 0; i < auftraege.size(); ++i) {
        vorgaenge.push_back(erzeugen(auftraege[i], i));
        zeiger.push_back(vorgaenge.back().get());
    }
    return s.Ausfuehren(zeiger, s.Parallel(), &bericht);
}

} // namespace

Auflistung CurlGegenstelle::Auflisten(const std::string& ordner) {
    return std::move(Auflistungen({ordner}).front());
}

std::vector<Auflistung> CurlGegenstelle::Auflistungen(const std::vector<std::string>& ordner) {
    // Each Listung lives on the heap so that its address holds while the vector grows: the
    // evaluation captures it, and the session holds pointers to its Vorgang.
    struct Listung {
        Schrittfolge Vorgang;
        Auflistung Liste;
        bool Fertig = false;
    };
    std::vector<std::unique_ptr<Listung>> listungen;
    std::vector<Vorgang*> zeiger;
    // The bound of name bytes holds for the batch as a whole, not per folder; the listings
    // are read on the connections' threads.
    std::atomic<std::size_t> namensbytes{0};
    for (const std::string& o : ordner) {
        auto l = std::make_unique<Listung>();
        AuflistenEinrichten(l->Vorgang, o, l->Liste);
        // A failure of the connection is the operation's too, so that it ends the batch.
        l->Vorgang.Auswertung = [this, o, auswerten = std::move(l->Vorgang.Auswertung),
                                 l = l.get(), &namensbytes](const Antwort& a) {
            const Listengrenzen grenzen;
            const auto begrenzt = [&](Listengrenze g, std::size_t offset) {
                l->Liste = Auflistung(GrenzeUeberschritten(g, grenzen, offset));
                l->Liste.Beschreibung =
                    "Beim Auflisten von " + InZeichen(o) + " auf " + s_.Hostanzeige() + ": " + l->Liste.Beschreibung;
            };
            if (a.Zuviel) {
                // Cut off far above the listing's byte bound: that bound's message.
                begrenzt(Listengrenze::Bytes, grenzen.Bytes);
            } else if (auswerten(a)) {
                return true;
            } else if (l->Liste) {
                std::size_t bytes = 0;
                for (const Ferneintrag& e : l->Liste.Eintraege)
                    bytes += e.Name.size();
                // fetch_add returns the total before this folder. With a bound of 1000 and 900
                // bytes counted, a folder of 150 bytes gives 1050 and fails, and its bytes stay
                // counted.
                if (namensbytes.fetch_add(bytes) + bytes > grenzen.Namensbytes)
                    begrenzt(Listengrenze::Namensbytes, 0);
            }
            l->Fertig = true;
            // Copying a connection-level failure into the operation's Ergebnis is what makes the
            // session stop the batch. Other failures stay in the list alone.
            if (!l->Liste && Verbindungsebene(l->Liste.Fehler))
                l->Vorgang.Ergebnis = l->Liste;
            return false;
        };
        zeiger.push_back(&l->Vorgang);
        listungen.push_back(std::move(l));
    }
    // A further connection costs about as many round trips as two listings (the login, and
    // TLS twice over FTPS): one per two folders, besides those that stand already.
    const std::size_t verbindungen =
        std::min(s_.Parallel(), std::max(s_.Verbindungen(), (zeiger.size() + 1) / 2));
    if (zeiger.empty())
        return {};
    // Example: with Parallel() 8, two connections standing and nine folders, min(8, max(2, 5)) = 5
    // connections run. A single folder runs alone on the first connection.
    const Uebertragungsergebnis e = zeiger.size() == 1 ? s_.Ausfuehren(*zeiger.front())
                                                       : s_.Ausfuehren(zeiger, verbindungen);
    std::vector<Auflistung> listen;
    for (const auto& l : listungen) {
        if (l->Fertig)
            listen.push_back(std::move(l->Liste));
        else if (!l->Vorgang.Ergebnis)
            listen.push_back(Auflistung(l->Vorgang.Ergebnis));
        else if (!e)
            listen.push_back(Auflistung(e));
        else // not started although no connection failed: cannot be, but never an empty folder
            listen.push_back(Auflistung(Uebertragungsergebnis{
                Uebertragungsfehler::Unterbrochen, 0,
                "Die Verbindung zu " + s_.Hostanzeige() + " hat nicht jeden Ordner aufgelistet."}));
    }
    return listen;
}

Uebertragungsergebnis CurlGegenstelle::Hochladen(const std::vector<Hochladeauftrag>& auftraege,
                                                 const Stapelbericht& bericht) {
    return Stapel(s_, auftraege, bericht,
                  [this](const Hochladeauftrag& a, std::size_t i) { return HochladenVorgang(a, i); });
}

Uebertragungsergebnis CurlGegenstelle::Entfernen(const std::vector<Entfernauftrag>& auftraege,
                                                 const Stapelbericht& bericht) {
    return Stapel(s_, auftraege, bericht, [this](const Entfernauftrag& e, std::size_t i) -> std::unique_ptr<Vorgang> {
        auto v = std::make_unique<Schrittfolge>();
        v->Datei = true;
        v->Index = i;
        v->Anzeigename = Anzeige(e.Ordner, e.Name);
        EntfernenEinrichten(*v, e);
        return v;
    });
}

} // namespace tf::publish
