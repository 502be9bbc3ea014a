/*
 * Keeps the web space in memory and answers the sync's calls on it, with faults injected by the
 * public fields. Verbinden opens the pretend line and resets the per-connection upload count.
 * Every other call checks `verbunden_` and returns Unterbrochen while it is false. Listing, folder
 * creation, uploads and removals all work on `Dateien`, `Ordner` and `Zeiten`. Each step is logged
 * in `Protokoll` before or as it happens, so tests can compare the order of calls.
 */
#include "speicher_gegenstelle.h"

#include <thread>

#include "core/publish/bestand.h"
#include "tests/support/hilfen.h"

namespace tf::publish::test {
namespace {

// Gives "" for a path without a slash, the remote root folder, so "2026/0101.html" gives "2026"
// and "index.html" gives "".
std::string Eltern(const std::string& pfad) {
    const std::size_t s = pfad.rfind('/');
    return s == std::string::npos ? std::string() : pfad.substr(0, s);
}

std::string Name(const std::string& pfad) {
    const std::size_t s = pfad.rfind('/');
    return s == std::string::npos ? pfad : pfad.substr(s + 1);
}

Uebertragungsergebnis Unterbrochen() {
    return {Uebertragungsfehler::Unterbrochen, 0, "Die Verbindung zu test ist abgerissen."};
}

} // namespace

// Strips the five characters of "hoch ", the prefix that Hochladen writes before each stored path.
std::vector<std::string> SpeicherGegenstelle::Hochgeladen() const {
    std::vector<std::string> r;
    for (const std::string& z : Protokoll)
        if (z.rfind("hoch ", 0) == 0)
            r.push_back(z.substr(5));
    return r;
}

Verbindungsergebnis SpeicherGegenstelle::Verbinden() {
    ++Verbindungen;
    Protokoll.push_back("verbinden");
    // Drops any earlier connection first, so a failed connect leaves the space unreachable.
    verbunden_ = false;
    hochgeladenSeitVerbinden_ = 0;
    if (VerbindenScheitert > 0) {
        --VerbindenScheitert;
        return Uebertragungsergebnis{Uebertragungsfehler::Verbindung, 0,
                                     "Die Verbindung zu test wurde abgelehnt."};
    }
    // Refuses the connection until the trusted fingerprint equals `Hostschluessel`, and reports
    // the key so the caller can offer to trust it.
    if (Hostschluessel && angaben_.VertrauterFingerabdruck != Hostschluessel) {
        Verbindungsergebnis v(Uebertragungsergebnis{Uebertragungsfehler::HostUnbekannt, 0,
                                                    "Der Host test ist unbekannt."});
        v.Schluessel.Fingerabdruck = *Hostschluessel;
        v.Schluessel.Art = "ssh-ed25519";
        return v;
    }
    if (AnmeldungAblehnen)
        return Uebertragungsergebnis{Uebertragungsfehler::Anmeldung, 0,
                                     "Der Server test hat die Anmeldung abgelehnt."};
    verbunden_ = true;
    Verbindungsergebnis v;
    v.Unverschluesselt = angaben_.Art == Protokoll::Ftp;
    return v;
}

Auflistung SpeicherGegenstelle::Auflisten(const std::string& ordner) {
    Protokoll.push_back("liste " + ordner);
    // The post-decrement makes this fire exactly once. With 2, the third listing from now finds 0
    // and breaks the line, and the value then stays at -1.
    if (verbunden_ && ListenVerlorenNach >= 0 && ListenVerlorenNach-- == 0)
        verbunden_ = false;
    if (!verbunden_)
        return Auflistung(Unterbrochen());
    if (ListenVerweigertNach >= 0 && ListenVerweigertNach-- == 0) {
        // Pinning the counter at 0 makes every later listing refused too, not just one.
        ListenVerweigertNach = 0;
        return Auflistung(Uebertragungsergebnis{Uebertragungsfehler::KeinZugriff, 0,
                                                "Der Server test verweigert die Liste."});
    }
    Auflistung l;
    l.Vorhanden = Ordner.count(ordner) > 0;
    if (!l.Vorhanden)
        return l;
    for (const auto& [pfad, bytes] : Dateien)
        if (Eltern(pfad) == ordner && !(Verbergen && Verbergen(pfad))) {
            l.Eintraege.push_back({Name(pfad), bytes.size(), false});
            if (MitZeiten && Zeiten.count(pfad))
                l.Eintraege.back().Zeit = Zeiten.at(pfad);
        }
    // Leaves out "", whose parent is itself, so the root never lists itself as its own subfolder.
    for (const std::string& o : Ordner)
        if (!o.empty() && Eltern(o) == ordner)
            l.Eintraege.push_back({Name(o), 0, true});
    return l;
}

std::vector<Auflistung> SpeicherGegenstelle::Auflistungen(const std::vector<std::string>& ordner) {
    std::vector<Auflistung> l = Gegenstelle::Auflistungen(ordner);
    // Truncates the base class's batch so the caller gets fewer listings than it asked for.
    if (StapelHoechstens && l.size() > *StapelHoechstens)
        l.resize(*StapelHoechstens);
    return l;
}

Uebertragungsergebnis SpeicherGegenstelle::OrdnerAnlegen(const std::string& ordner) {
    Protokoll.push_back("anlegen " + ordner);
    if (!verbunden_)
        return Unterbrochen();
    // Inserts the folder and each ancestor down to the root: "2026/01" adds "2026/01", "2026" and
    // "".
    for (std::string o = ordner;; o = Eltern(o)) {
        Ordner.insert(o);
        if (o.empty())
            break;
    }
    return {};
}

Uebertragungsergebnis SpeicherGegenstelle::Hochladen(const std::vector<Hochladeauftrag>& auftraege,
                                                     const Stapelbericht& bericht) {
    std::uint64_t gesendet = 0;
    for (std::size_t i = 0; i < auftraege.size(); ++i) {
        if (bericht.Halt())
            return {Uebertragungsfehler::Abgebrochen, 0, "Das Hochladen wurde abgebrochen."};
        if (!verbunden_)
            return Unterbrochen();
        const Hochladeauftrag& a = auftraege[i];
        const std::string pfad = FernerPfad(a.Ordner, a.Name);
        // A missing folder ends the whole batch with a protocol error, instead of failing just
        // this file.
        if (!Ordner.count(a.Ordner))
            return {Uebertragungsfehler::Protokoll, 0, "Ordner fehlt: " + a.Ordner};
        // Counts uploads across connections, so the break happens once per object. It leaves
        // "halb" under the temporary upload name and not the final one.
        if (!verloren_ && VerlorenNach >= 0 && hochgeladen_ == VerlorenNach) {
            // Half a file under its temporary name, then the line goes dead.
            verloren_ = true;
            verbunden_ = false;
            Dateien[FernerPfad(a.Ordner, Hochladename(a.Name))] = "halb";
            return Unterbrochen();
        }
        // Counts only since the last Verbinden, so every new connection stalls again after the
        // same number of files.
        if (StocktJeweilsNach > 0 && hochgeladenSeitVerbinden_ == StocktJeweilsNach) {
            // No answer any more: the stall timer of the connection gives up.
            verbunden_ = false;
            return {Uebertragungsfehler::Zeitueberschreitung, 0,
                    "Der Server test antwortet nicht mehr."};
        }
        // Per-file failures are reported through `bericht` and the batch goes on with the next
        // file.
        if (const auto f = Dateifehler.find(pfad); f != Dateifehler.end()) {
            bericht.Fertig(i, {f->second, 0, "Der Server test verweigert " + pfad + "."});
            continue;
        }
        if (Verweigern && Verweigern(pfad)) {
            bericht.Fertig(i, {Uebertragungsfehler::KeinZugriff, 0,
                               "Der Server test verweigert " + pfad + "."});
            continue;
        }
        if (pfad == LangsameDatei) {
            SendetLangsam = true;
            std::this_thread::sleep_for(Langsam);
        }
        Protokoll.push_back("hoch " + pfad);
        Dateien[pfad] = tf::test::DateiInhalt(a.Quelle);
        // Without a server clock, times count up from `Uhr`: with 1000, the first upload gets
        // 1001.
        Zeiten[pfad] = Serveruhr ? Serveruhr() : ++Uhr;
        ++hochgeladen_;
        ++hochgeladenSeitVerbinden_;
        // Progress carries the running total of declared sizes, not the stored byte count.
        gesendet += a.Groesse;
        if (bericht.Fortschritt)
            bericht.Fortschritt(gesendet, a.Name);
        bericht.Fertig(i, {});
        // Runs after the file is reported done, so a test may change the clock or the space
        // between two files.
        if (NachDatei)
            NachDatei(pfad);
    }
    return {};
}

Uebertragungsergebnis SpeicherGegenstelle::Entfernen(const std::vector<Entfernauftrag>& auftraege,
                                                     const Stapelbericht& bericht) {
    for (std::size_t i = 0; i < auftraege.size(); ++i) {
        if (!verbunden_)
            return Unterbrochen();
        const std::string pfad = FernerPfad(auftraege[i].Ordner, auftraege[i].Name);
        Protokoll.push_back("weg " + pfad);
        // Erasing a path that is not there is no failure; the file is still reported done.
        Dateien.erase(pfad);
        Zeiten.erase(pfad);
        bericht.Fertig(i, {});
    }
    return {};
}

} // namespace tf::publish::test
