#include "core/publish/abgleich.h"

#include <algorithm>
#include <set>
#include <thread>

#include "core/publish/plan.h"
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
        journal_.Schliessen();
        if (standGeaendert_ && !a_.Probelauf && !a_.Standdatei.empty())
            StandSchreiben(a_.Standdatei, stand_);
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

    // After a transient fault: waits (doubling each time) and connects again, up to the
    // allowed attempts since the last progress. False when no attempt is left, the run was
    // cancelled, or the new connection failed for good; `fehler` is then the cause.
    bool Erholen(Uebertragungsergebnis& fehler) {
        while (versuche_ < a_.Wiederholungen) {
            if (!Warten(a_.Wartezeit * (1 << versuche_)))
                return false;
            ++versuche_;
            const Verbindungsergebnis v = g_.Verbinden();
            if (v)
                return true;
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

    // Lists a folder and remembers it; leftovers of ours found there join the plan.
    bool Auflisten(const std::string& ordner) {
        Auflistung l = Wiederholt([&] { return g_.Auflisten(ordner); });
        if (!l) {
            Scheitern(l);
            return false;
        }
        listen_[ordner] = std::move(l);
        return true;
    }

    // The root, then each folder of the edition whose parent holds it as a folder.
    bool AllesAuflisten() {
        if (!Auflisten(""))
            return false;
        for (const std::string& o : bestand_.Ordner) {
            if (o.empty())
                continue;
            const std::string eltern = Ordnerteil(o);
            const std::string name = o.substr(eltern.empty() ? 0 : eltern.size() + 1);
            const auto it = listen_.find(eltern);
            const bool da = it != listen_.end() && it->second.Vorhanden &&
                            std::any_of(it->second.Eintraege.begin(), it->second.Eintraege.end(),
                                        [&](const Ferneintrag& e) {
                                            return e.Ordner && e.Name == name;
                                        });
            if (da && !Auflisten(o))
                return false;
        }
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
        if (a_.Fortschritt)
            a_.Fortschritt(fortschritt_);
    }

    void DateiFehlgeschlagen(const std::string& pfad, const Uebertragungsergebnis& e) {
        ++r_.Fehlgeschlagen;
        if (r_.ErsteFehlerhafteDatei.empty()) {
            r_.ErsteFehlerhafteDatei = pfad;
            Scheitern(e);
        }
    }

    // Uploads the files of one phase; false when the run must stop (cancelled, connection
    // lost for good, or a file of this phase failed: the next phase would link to it).
    bool PhaseHochladen(std::vector<std::size_t> offen) {
        const std::size_t fehlerVorher = r_.Fehlgeschlagen;
        while (!offen.empty()) {
            if (Abgebrochen())
                break;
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
                    const Standeintrag eintrag{d.Groesse, d.Sha256};
                    journal_.Hochgeladen(pfad, eintrag);
                    stand_.Dateien[pfad] = eintrag;
                    standGeaendert_ = true;
                    ++r_.Hochgeladen;
                    r_.BytesHochgeladen += d.Groesse;
                    fertigBytes += d.Groesse;
                    versuche_ = 0;
                } else if (Voruebergehend(e.Fehler)) {
                    nochmal.push_back(offen[k]);
                    if (voruebergehend)
                        voruebergehend = e;
                    return;
                } else {
                    DateiFehlgeschlagen(pfad, e);
                }
                ++fortschritt_.DateienFertig;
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
            Uebertragungsergebnis grund = !stapel ? stapel : voruebergehend;
            if (grund) // the batch ended fine but did not report every file
                grund = {Uebertragungsfehler::Protokoll, 0,
                         "Die Verbindung hat nicht jede Datei als fertig gemeldet."};
            if (!Voruebergehend(grund.Fehler) || !Erholen(grund)) {
                Scheitern(grund);
                r_.Ausstehend += offen.size();
                if (r_.ErsteFehlerhafteDatei.empty())
                    r_.ErsteFehlerhafteDatei = bestand_.Dateien[offen.front()].Pfad();
                return false;
            }
            // Connected again: look once more at the folders of the files still to go, for
            // leftovers of the broken transfers.
            std::set<std::string> ordner;
            for (const std::size_t i : offen)
                ordner.insert(bestand_.Dateien[i].Ordner);
            for (const std::string& o : ordner) {
                if (!Auflisten(o)) {
                    r_.Ausstehend += offen.size();
                    return false;
                }
                ResteAufnehmen(o);
            }
        }
        if (!offen.empty()) { // cancelled
            r_.Ausstehend += offen.size();
            return false;
        }
        return r_.Fehlgeschlagen == fehlerVorher;
    }

    void ResteAufnehmen(const std::string& ordner) {
        const auto it = listen_.find(ordner);
        if (it == listen_.end() || !it->second.Vorhanden)
            return;
        for (const Ferneintrag& e : it->second.Eintraege) {
            if (e.Ordner || !IstHochladename(e.Name))
                continue;
            const bool bekannt = std::any_of(plan_.Reste.begin(), plan_.Reste.end(),
                                             [&](const Entfernauftrag& r) {
                                                 return r.Ordner == ordner && r.Name == e.Name;
                                             });
            if (!bekannt)
                plan_.Reste.push_back({ordner, e.Name});
        }
    }

    // Removes leftovers and, when everything is online, the stale files of ours.
    void Entfernen(bool veralteteAuch) {
        std::vector<Entfernauftrag> auftraege = plan_.Reste;
        if (veralteteAuch)
            auftraege.insert(auftraege.end(), plan_.Veraltet.begin(), plan_.Veraltet.end());
        while (!auftraege.empty() && !Abgebrochen()) {
            std::vector<bool> gemeldet(auftraege.size(), false);
            Stapelbericht bericht;
            bericht.Abbrechen = a_.Abbrechen;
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
            Uebertragungsergebnis grund = stapel;
            if (grund)
                grund = {Uebertragungsfehler::Protokoll, 0,
                         "Die Verbindung hat nicht jede Datei als entfernt gemeldet."};
            if (!Voruebergehend(grund.Fehler) || !Erholen(grund)) {
                for (const Entfernauftrag& x : auftraege)
                    if (!IstHochladename(x.Name) && r_.ErsteFehlerhafteDatei.empty())
                        r_.ErsteFehlerhafteDatei = FernerPfad(x.Ordner, x.Name);
                Scheitern(grund);
                break;
            }
        }
        for (const Entfernauftrag& x : auftraege) // cancelled before these were removed
            if (!IstHochladename(x.Name))
                ++r_.Ausstehend;
    }

    void Ablauf() {
        bestand_ = BestandErmitteln(a_.Datenordner, a_.Umfang);
        if (!bestand_) {
            Scheitern(bestand_);
            return;
        }
        if (!Verbinden() || !AllesAuflisten())
            return;
        if (!a_.Standdatei.empty())
            stand_ = StandLesen(a_.Standdatei, a_.Ziel);
        stand_.Ziel = a_.Ziel;
        StandBereinigen();
        // Without the record every file counts as changed and goes up again.
        const Stand ohneStand{a_.Ziel, {}};
        plan_ = Planen(bestand_.Dateien, bestand_.Ordner, listen_,
                       a_.AllesHochladen ? ohneStand : stand_, a_.Loeschen);

        r_.Unveraendert = plan_.Unveraendert;
        r_.AnzulegendeOrdner = plan_.AnzulegendeOrdner;
        for (const auto& phase : plan_.Hochladen)
            for (const std::size_t i : phase)
                r_.Hochzuladen.push_back(bestand_.Dateien[i].Pfad());
        for (const Entfernauftrag& e : plan_.Veraltet)
            r_.Zuloeschen.push_back(FernerPfad(e.Ordner, e.Name));
        fortschritt_.DateienGesamt = plan_.Dateien;
        fortschritt_.BytesGesamt = plan_.Bytes;
        if (a_.Probelauf)
            return;
        standGeaendert_ = true; // a journal of an earlier run is folded in as well

        for (const std::string& o : plan_.AnzulegendeOrdner) {
            const Uebertragungsergebnis e = Wiederholt([&] { return g_.OrdnerAnlegen(o); });
            if (!e) {
                Scheitern(e);
                r_.Ausstehend = plan_.Dateien + plan_.Veraltet.size();
                return;
            }
        }
        if (!a_.Standdatei.empty())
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

        // Leftovers go whenever the connection still stands; stale pages only when everything
        // is online, so that no page still links them.
        const bool verbunden = r_.Fehler == Uebertragungsfehler::Keiner ||
                               !Voruebergehend(r_.Fehler);
        bool veralteteVersucht = false;
        if (!Abgebrochen() && verbunden) {
            Entfernen(weiter);
            veralteteVersucht = weiter;
        }
        if (!veralteteVersucht)
            r_.Ausstehend += plan_.Veraltet.size();

        if (Abgebrochen() && r_.Fehler == Uebertragungsfehler::Keiner) {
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
    bool standGeaendert_ = false;
    int versuche_ = 0;
};

} // namespace

Abgleichergebnis Abgleichen(Gegenstelle& gegenstelle, const Abgleichauftrag& auftrag) {
    return Lauf(gegenstelle, auftrag).Ausfuehren();
}

} // namespace tf::publish
