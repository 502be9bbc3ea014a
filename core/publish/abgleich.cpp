#include "core/publish/abgleich.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "core/publish/plan.h"
#include "core/publish/sperre.h"
#include "core/publish/stand.h"

namespace tf::publish {
namespace {

using Uhr = std::chrono::steady_clock;

std::string Ordnerteil(std::string_view pfad) {
    const std::size_t s = pfad.rfind('/');
    return s == std::string_view::npos ? std::string() : std::string(pfad.substr(0, s));
}

// One run: the Gegenstelle, the order, the summary and what the run learned on the way.
class Lauf {
  public:
    Lauf(Gegenstelle& g, const Abgleichauftrag& a) : g_(g), a_(a) {}

    Abgleichergebnis Ausfuehren() {
        const auto anfang = Uhr::now();
        Ablauf();
        AbbruchVermerken();
        SchlussMelden();
        if (sperre_)
            sperre_->Freigeben();
        journal_.Schliessen();
        if (standGeaendert_ && !a_.Probelauf && !a_.Standdatei.empty())
            r_.StandGeschrieben = StandSchreiben(a_.Standdatei, stand_);
        r_.Nachher = stand_;
        r_.Dauer = std::chrono::duration_cast<std::chrono::milliseconds>(Uhr::now() - anfang);
        return std::move(r_);
    }

  private:
    bool Abgebrochen() const { return a_.Abbrechen && a_.Abbrechen->load(); }

    // The summary fails with `e` unless it already failed.
    void Scheitern(const Uebertragungsergebnis& e) {
        if (r_.Fehler != Uebertragungsfehler::Keiner)
            return;
        r_.Fehler = e.Fehler;
        r_.Offset = e.Offset;
        r_.Beschreibung = e.Beschreibung;
    }

    // Waits in small steps, so that a cancel is seen at once; false when cancelled.
    bool Warten(std::chrono::milliseconds dauer) {
        const auto ende = Uhr::now() + dauer;
        while (Uhr::now() < ende) {
            if (Abgebrochen())
                return false;
            std::this_thread::sleep_for(
                std::min<Uhr::duration>(std::chrono::milliseconds(50), ende - Uhr::now()));
        }
        return !Abgebrochen();
    }

    bool FristVorbei() const { return frist_ && Uhr::now() >= *frist_; }

    Uebertragungsergebnis FristUeberschritten() const {
        const auto minuten =
            std::chrono::duration_cast<std::chrono::minutes>(*frist_ - beginn_).count();
        return {Uebertragungsfehler::Zeitueberschreitung, 0,
                "Der Lauf hat seine Frist von " + std::to_string(std::max<long long>(1, minuten)) +
                    " Minuten überschritten und gibt auf (Profilschlüssel „mindestrate“)."};
    }

    // After a transient fault: waits (doubling each time) and connects again, up to the
    // allowed attempts since the last progress and in the whole run, and not past the run's
    // deadline. False when no attempt is left, the run was cancelled, or the new connection
    // failed for good; `fehler` is then the cause.
    bool Erholen(Uebertragungsergebnis& fehler) {
        while (versuche_ < a_.Wiederholungen) {
            if (static_cast<int>(r_.Wiederaufnahmen) >= a_.Unterbrechungen) {
                fehler.Beschreibung += " Die Verbindung brach " +
                                       std::to_string(r_.Wiederaufnahmen + 1) +
                                       "-mal ab; der Lauf gibt auf.";
                return false;
            }
            if (FristVorbei()) {
                fehler = FristUeberschritten();
                return false;
            }
            if (!Warten(a_.Wartezeit * (1 << versuche_)))
                return false;
            ++versuche_;
            const Verbindungsergebnis v = g_.Verbinden();
            if (v) {
                ++r_.Wiederaufnahmen;
                return true;
            }
            fehler = v;
            if (!Voruebergehend(v.Fehler))
                return false;
        }
        return false;
    }

    // Runs a step again after transient faults.
    template <class Schritt> auto Wiederholt(Schritt schritt) {
        for (;;) {
            auto e = schritt();
            if (e || !Voruebergehend(e.Fehler))
                return e;
            Uebertragungsergebnis grund = e;
            if (!Erholen(grund)) {
                if (grund.Fehler != e.Fehler || grund.Beschreibung != e.Beschreibung)
                    static_cast<Uebertragungsergebnis&>(e) = grund;
                return e;
            }
        }
    }

    bool Verbinden() {
        Verbindungsergebnis v = g_.Verbinden();
        if (!v && Voruebergehend(v.Fehler)) {
            Uebertragungsergebnis grund = v;
            if (Erholen(grund)) {
                --r_.Wiederaufnahmen; // the first connection, not one taken up again
                v = Verbindungsergebnis{};
            } else if (grund.Fehler != v.Fehler || grund.Beschreibung != v.Beschreibung) {
                v = Verbindungsergebnis(grund);
            }
        }
        if (!v) {
            r_.Schluessel = v.Schluessel;
            Scheitern(v);
            return false;
        }
        r_.Verbunden = true;
        r_.Unverschluesselt = r_.Unverschluesselt || v.Unverschluesselt;
        return true;
    }

    // Remembers a folder's listing; leftovers of ours found there join the plan.
    void Merken(const std::string& ordner, Auflistung l) {
        for (const Ferneintrag& e : l.Eintraege)
            if (!e.Ordner) {
                dateienGelistet_ = true;
                zeitenGelistet_ = zeitenGelistet_ || e.Zeit.has_value();
            }
        listen_[ordner] = std::move(l);
    }

    // Lists folders in one batch and remembers them, after transient faults again.
    bool Auflisten(const std::vector<std::string>& ordner) {
        std::map<std::string, Auflistung> roh;
        if (!Nachlisten(ordner, roh, [](const std::string&) { return true; }))
            return false;
        for (auto& [o, l] : roh)
            Merken(o, std::move(l));
        return true;
    }

    // Lists, in batches, those of `ordner` without a good listing in `roh` that `gebraucht`
    // does not rule out, until each has one; a transient fault leads to a new connection
    // (Erholen) and a new batch of what is missing. `gebraucht(o)` is true (needed), false (not
    // to be listed) or nullopt (not known before other listings are there); only the failure
    // of a needed folder fails the run.
    template <class Gebraucht>
    bool Nachlisten(const std::vector<std::string>& ordner, std::map<std::string, Auflistung>& roh,
                    Gebraucht gebraucht) {
        for (;;) {
            std::vector<std::string> offen;
            for (const std::string& o : ordner) {
                const std::optional<bool> g = gebraucht(o);
                if (g && !*g)
                    continue;
                const auto it = roh.find(o);
                if (it == roh.end()) {
                    offen.push_back(o);
                    continue;
                }
                if (it->second || !g)
                    continue;
                Uebertragungsergebnis grund = it->second;
                if (!Voruebergehend(grund.Fehler) || !Erholen(grund)) {
                    Scheitern(grund);
                    return false;
                }
                // Connected again: every listing that failed is asked for once more.
                for (auto f = roh.begin(); f != roh.end();)
                    f = f->second ? std::next(f) : roh.erase(f);
                offen.clear();
                break;
            }
            if (offen.empty()) {
                // Done unless a failure led to a new connection (then roh lost entries).
                const bool fehlt = std::any_of(ordner.begin(), ordner.end(), [&](const std::string& o) {
                    const std::optional<bool> g = gebraucht(o);
                    return !(g && !*g) && !roh.count(o);
                });
                if (!fehlt)
                    return true;
                continue;
            }
            std::vector<Auflistung> l = g_.Auflistungen(offen);
            for (std::size_t i = 0; i < offen.size(); ++i)
                roh[offen[i]] = i < l.size() ? std::move(l[i])
                                             : Auflistung(Uebertragungsergebnis{
                                                   Uebertragungsfehler::Protokoll, 0,
                                                   "Die Verbindung hat nicht jeden Ordner aufgelistet."});
        }
    }

    // The root and every folder of the edition, all in one batch: a folder that does not
    // exist costs no more than its answer. Only the listings of folders whose parent holds
    // them as a folder count (a file of that name leaves the folder unlisted, its listing's
    // failure too). `roh` may hold listings taken already (with the lock's).
    bool AllesAuflisten(std::map<std::string, Auflistung> roh = {}) {
        const std::vector<std::string> alle = AlleOrdner();
        std::function<std::optional<bool>(const std::string&)> gebraucht =
            [&](const std::string& o) -> std::optional<bool> {
            if (o.empty())
                return true;
            const std::string eltern = Ordnerteil(o);
            const std::optional<bool> g = gebraucht(eltern);
            if (!g || !*g)
                return g;
            const auto it = roh.find(eltern);
            if (it == roh.end() || !it->second)
                return std::nullopt;
            const std::string name = o.substr(eltern.empty() ? 0 : eltern.size() + 1);
            return it->second.Vorhanden &&
                   std::any_of(it->second.Eintraege.begin(), it->second.Eintraege.end(),
                               [&](const Ferneintrag& e) { return e.Ordner && e.Name == name; });
        };
        if (!Nachlisten(alle, roh, gebraucht))
            return false;
        std::vector<std::string> gelistet;
        for (const std::string& o : alle)
            if (gebraucht(o).value_or(false))
                gelistet.push_back(o);
        for (const std::string& o : gelistet)
            Merken(o, std::move(roh[o]));
        return true;
    }

    // Forgets recorded files that a listed folder no longer holds.
    void StandBereinigen() {
        for (auto it = stand_.Dateien.begin(); it != stand_.Dateien.end();) {
            const std::string o = Ordnerteil(it->first);
            const auto l = listen_.find(o);
            bool weg = false;
            if (l != listen_.end()) {
                const std::string name = it->first.substr(o.empty() ? 0 : o.size() + 1);
                weg = !l->second.Vorhanden ||
                      std::none_of(l->second.Eintraege.begin(), l->second.Eintraege.end(),
                                   [&](const Ferneintrag& e) { return !e.Ordner && e.Name == name; });
            }
            if (weg) {
                it = stand_.Dateien.erase(it);
                standGeaendert_ = true;
            } else {
                ++it;
            }
        }
    }

    void Melden() {
        fortschritt_.DateienFertig = r_.Hochgeladen;
        fortschritt_.Fehlgeschlagen = r_.Fehlgeschlagen;
        if (a_.Fortschritt)
            a_.Fortschritt(fortschritt_);
    }

    // The last report of an uploading run, on every way out: the summary's counts exactly.
    void SchlussMelden() {
        if (a_.Probelauf)
            return;
        fortschritt_.BytesFertig = r_.BytesHochgeladen;
        fortschritt_.Geplant = r_.Geplant;
        fortschritt_.Ende = true;
        Melden();
    }

    void DateiFehlgeschlagen(const std::string& pfad, const Uebertragungsergebnis& e) {
        ++r_.Fehlgeschlagen;
        if (r_.ErsteFehlerhafteDatei.empty()) {
            r_.ErsteFehlerhafteDatei = pfad;
            Scheitern(e);
        }
    }

    // The server's lock between batches, and within one: a batch halts before its next file
    // when a refresh is due (Stapelbericht::Anhalten) and goes on after it. False when the run
    // must stop uploading (sperre.h: the lock may have passed to another run).
    bool SperreHalten() {
        if (!sperre_)
            return true;
        const Uebertragungsergebnis e = sperre_->Erneuern();
        if (!e)
            Scheitern(e);
        return static_cast<bool>(e);
    }
    std::function<bool()> SperreAnhalten() const {
        if (!sperre_)
            return {};
        return [s = &*sperre_] { return s->Faellig(); };
    }
    // The batch ended because the lock halted it, not the user nor the connection.
    bool Angehalten(const Uebertragungsergebnis& stapel) const {
        return sperre_ && !Abgebrochen() &&
               (stapel || stapel.Fehler == Uebertragungsfehler::Abgebrochen) && sperre_->Faellig();
    }

    // Files of a batch at most: between batches the lock is refreshed and the deadline
    // looked at.
    static constexpr std::size_t kStapel = 256;

    // Uploads the files of one phase; false when the run must stop (cancelled, deadline,
    // connection lost for good, or a file of this phase failed: the next phase would link to
    // it).
    bool PhaseHochladen(const std::vector<std::size_t>& phase) {
        const std::size_t fehlerVorher = r_.Fehlgeschlagen;
        for (std::size_t anfang = 0; anfang < phase.size(); anfang += kStapel) {
            const std::size_t ende = std::min(phase.size(), anfang + kStapel);
            if (!StapelHochladen({phase.begin() + static_cast<std::ptrdiff_t>(anfang),
                                  phase.begin() + static_cast<std::ptrdiff_t>(ende)})) {
                r_.Ausstehend += phase.size() - ende;
                return false;
            }
        }
        return r_.Fehlgeschlagen == fehlerVorher;
    }

    bool StapelHochladen(std::vector<std::size_t> offen) {
        while (!offen.empty()) {
            if (Abgebrochen())
                break;
            if (FristVorbei()) {
                Scheitern(FristUeberschritten());
                r_.Ausstehend += offen.size();
                return false;
            }
            if (!SperreHalten()) {
                r_.Ausstehend += offen.size();
                return false;
            }
            std::vector<Hochladeauftrag> auftraege;
            for (const std::size_t i : offen) {
                const LokaleDatei& d = bestand_.Dateien[i];
                auftraege.push_back({d.Ordner, d.Name, d.Quelle, d.Groesse});
            }
            std::vector<bool> gemeldet(offen.size(), false);
            std::vector<std::size_t> nochmal;
            Uebertragungsergebnis voruebergehend;
            const std::uint64_t basis = fortschritt_.BytesFertig;
            std::uint64_t fertigBytes = 0;

            Stapelbericht bericht;
            bericht.Abbrechen = a_.Abbrechen;
            bericht.Anhalten = SperreAnhalten();
            bericht.Fortschritt = [&](std::uint64_t gesendet, const std::string& datei) {
                fortschritt_.BytesFertig = std::max(fortschritt_.BytesFertig,
                                                    std::min(basis + gesendet, fortschritt_.BytesGesamt));
                for (const Hochladeauftrag& h : auftraege)
                    if (h.Name == datei || FernerPfad(h.Ordner, h.Name) == datei) {
                        fortschritt_.Datei = FernerPfad(h.Ordner, h.Name);
                        break;
                    }
                Melden();
            };
            bericht.Fertig = [&](std::size_t k, const Uebertragungsergebnis& e) {
                if (k >= offen.size() || gemeldet[k])
                    return;
                gemeldet[k] = true;
                const LokaleDatei& d = bestand_.Dateien[offen[k]];
                const std::string pfad = d.Pfad();
                if (e) {
                    const Standeintrag eintrag{d.Groesse, d.Sha256, std::nullopt, d.Zeit};
                    journal_.Hochgeladen(pfad, eintrag);
                    stand_.Dateien[pfad] = eintrag;
                    standGeaendert_ = true;
                    ++r_.Hochgeladen;
                    r_.BytesHochgeladen += d.Groesse;
                    fertigBytes += d.Groesse;
                    versuche_ = 0;
                    geschrieben_.insert(d.Ordner);
                } else if (Voruebergehend(e.Fehler)) {
                    nochmal.push_back(offen[k]);
                    if (voruebergehend)
                        voruebergehend = e;
                    return;
                } else {
                    DateiFehlgeschlagen(pfad, e);
                }
                fortschritt_.Datei = pfad;
                Melden();
            };
            const Uebertragungsergebnis stapel = g_.Hochladen(auftraege, bericht);
            fortschritt_.BytesFertig = basis + fertigBytes;

            std::vector<std::size_t> rest = nochmal;
            for (std::size_t k = 0; k < offen.size(); ++k)
                if (!gemeldet[k])
                    rest.push_back(offen[k]);
            std::sort(rest.begin(), rest.end());
            offen = std::move(rest);
            if (offen.empty() || Abgebrochen())
                break;
            if (Angehalten(stapel) && voruebergehend)
                continue; // the lock is refreshed before the rest
            Uebertragungsergebnis grund = !stapel ? stapel : voruebergehend;
            if (grund) // the batch ended fine but did not report every file
                grund = {Uebertragungsfehler::Protokoll, 0,
                         "Die Verbindung hat nicht jede Datei als fertig gemeldet."};
            if (!Voruebergehend(grund.Fehler) || !Erholen(grund)) {
                Scheitern(grund);
                r_.Ausstehend += offen.size();
                return false;
            }
            // Connected again: the broken transfers may have left temporary names behind;
            // they go before the files are sent again.
            std::set<std::string> ordner;
            for (const std::size_t i : offen)
                ordner.insert(bestand_.Dateien[i].Ordner);
            if (!Auflisten(std::vector<std::string>(ordner.begin(), ordner.end()))) {
                r_.Ausstehend += offen.size();
                return false;
            }
            std::vector<Entfernauftrag> reste;
            for (const std::string& o : ordner)
                for (const Ferneintrag& e : listen_[o].Eintraege)
                    if (!e.Ordner && IstHochladename(e.Name))
                        reste.push_back({o, e.Name});
            Entfernen(reste);
        }
        if (!offen.empty()) { // cancelled
            r_.Ausstehend += offen.size();
            return false;
        }
        return true;
    }

    // Removes files: leftovers of ours, whose failure does no harm and is not counted, or
    // stale files, which are counted. False when the connection was lost for good.
    bool Entfernen(std::vector<Entfernauftrag> auftraege) {
        while (!auftraege.empty() && !Abgebrochen()) {
            if (!SperreHalten()) {
                for (const Entfernauftrag& x : auftraege)
                    if (!IstHochladename(x.Name))
                        ++r_.Ausstehend;
                return false;
            }
            std::vector<bool> gemeldet(auftraege.size(), false);
            Stapelbericht bericht;
            bericht.Abbrechen = a_.Abbrechen;
            bericht.Anhalten = SperreAnhalten();
            bericht.Fertig = [&](std::size_t k, const Uebertragungsergebnis& e) {
                if (k >= auftraege.size() || gemeldet[k])
                    return;
                gemeldet[k] = true;
                const Entfernauftrag& x = auftraege[k];
                const std::string pfad = FernerPfad(x.Ordner, x.Name);
                const bool rest = IstHochladename(x.Name);
                if (!e) {
                    if (!rest) // a leftover that stays does no harm; a stale page is counted
                        DateiFehlgeschlagen(pfad, e);
                    return;
                }
                versuche_ = 0;
                if (rest) {
                    ++r_.ResteEntfernt;
                    return;
                }
                ++r_.Geloescht;
                journal_.Entfernt(pfad);
                stand_.Dateien.erase(pfad);
                standGeaendert_ = true;
            };
            const Uebertragungsergebnis stapel = g_.Entfernen(auftraege, bericht);
            std::vector<Entfernauftrag> rest;
            for (std::size_t k = 0; k < auftraege.size(); ++k)
                if (!gemeldet[k])
                    rest.push_back(auftraege[k]);
            auftraege = std::move(rest);
            if (auftraege.empty() || Abgebrochen())
                break;
            if (Angehalten(stapel))
                continue;
            Uebertragungsergebnis grund = stapel;
            if (grund)
                grund = {Uebertragungsfehler::Protokoll, 0,
                         "Die Verbindung hat nicht jede Datei als entfernt gemeldet."};
            if (!Voruebergehend(grund.Fehler) || !Erholen(grund)) {
                Scheitern(grund);
                for (const Entfernauftrag& x : auftraege)
                    if (!IstHochladename(x.Name))
                        ++r_.Ausstehend;
                return false;
            }
        }
        for (const Entfernauftrag& x : auftraege) // cancelled before these were removed
            if (!IstHochladename(x.Name))
                ++r_.Ausstehend;
        return true;
    }

    // The record keeps, per file online, the time the server's listing shows and the local
    // file's time (so that the next run need not read it again). Files recorded before times
    // were kept take the time of this run's listing, if their size and SHA-256 agree.
    void ZeitenVermerken(const Fernlisten& listen) {
        for (const LokaleDatei& d : bestand_.Dateien) {
            const auto it = stand_.Dateien.find(d.Pfad());
            if (it == stand_.Dateien.end() || it->second.Sha256 != d.Sha256 ||
                it->second.Groesse != d.Groesse)
                continue;
            Standeintrag neu = it->second;
            neu.LokalZeit = d.Zeit;
            if (const auto l = listen.find(d.Ordner); l != listen.end() && l->second.Vorhanden)
                for (const Ferneintrag& e : l->second.Eintraege)
                    if (!e.Ordner && e.Name == d.Name) {
                        if (e.Groesse == d.Groesse && e.Zeit &&
                            (!neu.FernZeit || geschrieben_.count(d.Ordner)))
                            neu.FernZeit = e.Zeit;
                        break;
                    }
            if (!(neu == it->second)) {
                it->second = neu;
                standGeaendert_ = true;
            }
        }
    }

    // After the uploads: the folders written to are listed again for the server's times.
    void NachUploadAuflisten() {
        if (dateienGelistet_ && !zeitenGelistet_)
            return; // this server lists no times: size alone decides
        if (geschrieben_.empty() || Abgebrochen())
            return;
        const std::vector<std::string> ordner(geschrieben_.begin(), geschrieben_.end());
        std::vector<Auflistung> listen = g_.Auflistungen(ordner);
        Fernlisten nachher;
        for (std::size_t i = 0; i < ordner.size() && i < listen.size(); ++i) {
            const std::string& o = ordner[i];
            Auflistung& l = listen[i];
            if (!l || !l.Vorhanden)
                continue;
            const bool mitZeit = std::any_of(l.Eintraege.begin(), l.Eintraege.end(),
                                             [](const Ferneintrag& e) { return e.Zeit.has_value(); });
            if (!mitZeit)
                return; // this server lists no times: size alone decides
            nachher[o] = std::move(l);
        }
        ZeitenVermerken(nachher);
    }

    // The remote folder and every folder of the edition, the root first.
    std::vector<std::string> AlleOrdner() const {
        std::vector<std::string> alle{""};
        for (const std::string& o : bestand_.Ordner)
            if (!o.empty())
                alle.push_back(o);
        for (std::string& o : AusmusterOrdner(a_.Ausmustern))
            if (std::find(alle.begin(), alle.end(), o) == alle.end())
                alle.push_back(std::move(o));
        return alle;
    }

    // What the run removes besides leftovers: stale files (--delete) and retired years.
    std::vector<Entfernauftrag> Wegzuraeumen() const {
        std::vector<Entfernauftrag> weg = plan_.Ausgemustert;
        if (a_.Loeschen)
            weg.insert(weg.end(), plan_.Veraltet.begin(), plan_.Veraltet.end());
        return weg;
    }

    // The run holds the lock of the remote folder (created when missing); false when it must
    // stop. The listing that checks the claims lists every folder of the edition in the same
    // batch: `roh` gets them all.
    bool SperreNehmen(std::map<std::string, Auflistung>& roh) {
        if (a_.Sperrablage.empty())
            return true;
        // The claim goes into a folder that exists (an upload into a missing one leaves some
        // FTP servers answering the next step out of turn).
        const Auflistung wurzel = Wiederholt([&] { return g_.Auflisten(""); });
        if (!wurzel) {
            Scheitern(wurzel);
            return false;
        }
        if (!wurzel.Vorhanden) {
            const Uebertragungsergebnis e = Wiederholt([&] { return g_.OrdnerAnlegen(""); });
            if (!e) {
                Scheitern(e);
                return false;
            }
        }
        const auto wurzelMitAllen = [&] {
            const std::vector<std::string> alle = AlleOrdner();
            std::vector<Auflistung> l = g_.Auflistungen(alle);
            roh.clear();
            // A folder the batch left out is no empty folder: the look did not happen.
            for (std::size_t i = 0; i < alle.size(); ++i)
                roh[alle[i]] = i < l.size() ? std::move(l[i])
                                            : Auflistung(Uebertragungsergebnis{
                                                  Uebertragungsfehler::Protokoll, 0,
                                                  "Die Verbindung hat nicht jeden Ordner aufgelistet."});
            return roh[""];
        };
        sperre_.emplace(g_, a_.Sperrablage, a_.Sperrumfeld);
        Uebertragungsergebnis e;
        if (sperre_->Nehmen(e, wurzelMitAllen) != Fernsperre::Ausgang::Gehalten) {
            sperre_.reset();
            roh.clear();
            Scheitern(e);
            return false;
        }
        return true;
    }

    void Ablauf() {
        beginn_ = Uhr::now();
        if (a_.Vorher)
            stand_ = *a_.Vorher;
        else if (!a_.Standdatei.empty())
            stand_ = StandLesen(a_.Standdatei, a_.Ziel);
        stand_.Ziel = a_.Ziel;
        bestand_ = BestandErmitteln(a_.Datenordner, a_.Umfang, &stand_);
        if (!bestand_) {
            Scheitern(bestand_);
            return;
        }
        r_.Gelesen = bestand_.Gelesen;
        if (!Verbinden() || Abgebrochen())
            return;
        std::map<std::string, Auflistung> roh;
        if (!a_.Probelauf && !SperreNehmen(roh))
            return;
        if (!AllesAuflisten(std::move(roh)))
            return;
        StandBereinigen();
        // Without the record every file counts as changed and goes up again.
        const Stand ohneStand{a_.Ziel, {}};
        plan_ = Planen(bestand_, listen_, a_.AllesHochladen ? ohneStand : stand_, a_.Ausmustern);
        ZeitenVermerken(listen_);

        r_.Geplant = true;
        r_.Unveraendert = plan_.Unveraendert;
        r_.AnzulegendeOrdner = plan_.AnzulegendeOrdner;
        for (const auto& phase : plan_.Hochladen)
            for (const std::size_t i : phase)
                r_.Hochzuladen.push_back(bestand_.Dateien[i].Pfad());
        const std::vector<Entfernauftrag> weg = Wegzuraeumen();
        for (const Entfernauftrag& e : weg)
            r_.Zuloeschen.push_back(FernerPfad(e.Ordner, e.Name));
        if (!a_.Loeschen)
            r_.Veraltet = plan_.Veraltet.size();
        fortschritt_.DateienGesamt = plan_.Dateien;
        fortschritt_.BytesGesamt = plan_.Bytes;
        fortschritt_.Geplant = true;
        if (a_.Probelauf)
            return;
        frist_ = Uhr::now() + a_.Grundfrist +
                 std::chrono::seconds(plan_.Bytes / std::max<std::uint64_t>(1, a_.Mindestrate));
        // A journal of an earlier run is folded into the record, and a record read from
        // elsewhere (an earlier version's folder) is written to its place; a run with nothing
        // to do leaves the record as it is.
        std::error_code ec;
        standGeaendert_ = standGeaendert_ || (!a_.Standdatei.empty() &&
                                              (std::filesystem::exists(Journaldatei(a_.Standdatei), ec) ||
                                               !std::filesystem::exists(a_.Standdatei, ec)));
        const bool zuTun = plan_.Dateien > 0 || !weg.empty();

        // Leftovers of earlier runs first: under the lock none of them is still being written.
        const std::size_t ausstehendVorher = r_.Ausstehend;
        if (!Entfernen(plan_.Reste) || Abgebrochen()) {
            r_.Ausstehend = ausstehendVorher + plan_.Dateien + weg.size();
            return;
        }
        for (const std::string& o : plan_.AnzulegendeOrdner) {
            const Uebertragungsergebnis e = Wiederholt([&] { return g_.OrdnerAnlegen(o); });
            if (!e) {
                Scheitern(e);
                r_.Ausstehend = plan_.Dateien + weg.size();
                return;
            }
        }
        if (!a_.Standdatei.empty() && zuTun)
            journal_.Oeffnen(a_.Standdatei, a_.Ziel);
        Melden();

        bool weiter = true;
        std::size_t phase = 0;
        for (; phase < kPhasen && weiter; ++phase) {
            if (plan_.Hochladen[phase].empty())
                continue;
            weiter = PhaseHochladen(plan_.Hochladen[phase]);
        }
        for (; phase < kPhasen; ++phase)
            r_.Ausstehend += plan_.Hochladen[phase].size();
        if (r_.Hochgeladen > 0)
            r_.NichtAtomar = !g_.AtomaresErsetzen();

        // Stale pages and retired years only when everything is online, so that no page still
        // links them.
        const bool verbunden = r_.Fehler == Uebertragungsfehler::Keiner ||
                               !Voruebergehend(r_.Fehler);
        if (!weg.empty()) {
            if (weiter && verbunden && !Abgebrochen())
                Entfernen(weg);
            else
                r_.Ausstehend += weg.size();
        }
        if (verbunden && !Abgebrochen())
            NachUploadAuflisten();
    }

    // A cancel ends the run as cancelled, also when the connection broke on the way out (a
    // signal may cut a wait short); files that really failed keep their cause.
    void AbbruchVermerken() {
        const bool allesOnline = r_ && r_.Geplant && r_.Ausstehend == 0;
        if (Abgebrochen() && r_.Fehlgeschlagen == 0 && !allesOnline) {
            r_.Fehler = Uebertragungsfehler::Abgebrochen;
            r_.Beschreibung = "Das Veröffentlichen wurde abgebrochen.";
        }
    }

    Gegenstelle& g_;
    const Abgleichauftrag& a_;
    Abgleichergebnis r_;
    Bestand bestand_;
    Fernlisten listen_;
    Stand stand_;
    Plan plan_;
    Standjournal journal_;
    Fortschrittsstand fortschritt_;
    std::optional<Fernsperre> sperre_;
    std::set<std::string> geschrieben_; // folders that files were uploaded into
    Uhr::time_point beginn_{};
    std::optional<Uhr::time_point> frist_;
    bool standGeaendert_ = false;
    bool dateienGelistet_ = false; // a listing of this run named a file
    bool zeitenGelistet_ = false;  // ... and a modification time
    int versuche_ = 0;
};

} // namespace

Abgleichergebnis Abgleichen(Gegenstelle& gegenstelle, const Abgleichauftrag& auftrag) {
    return Lauf(gegenstelle, auftrag).Ausfuehren();
}

} // namespace tf::publish
