/*
 * Implements three profile use cases: publishing, testing a connection and renaming. Publishing
 * and testing follow a shared path. They find the profile in the profile file, warn about an
 * unencrypted protocol, obtain a password, and then run the engine step inside MitVertrauen, which
 * repeats it once after the user trusts a new or changed server key. Veroeffentlichen also takes a
 * lock per profile, loads the record for the destination and derives which years go up or are
 * retired. Afterwards it turns the engine's result into summary lines and a Laufausgang.
 * ProfilUmbenennen rewrites the profile file and then moves the password and the record files to
 * the new name.
 */
#include "core/publish/veroeffentlichung.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "core/base/datei.h"
#include "core/publish/geheimnis.h"
#include "core/publish/jahreswechsel.h"
#include "core/publish/sperre.h"
#include "core/publish/stand.h"

namespace tf::publish {
namespace {

// Why a run could not begin, as the result of a use case.
template <class R> R Abgelehnt(std::string text) {
    R r;
    r.Ausgang = Laufausgang::Abgelehnt;
    r.Zeilen.push_back(std::move(text));
    return r;
}

std::string HostMitPort(const Profil& p) {
    // Port 0 adds nothing. Example: host web.example.org with port 22 gives "web.example.org:22".
    return p.Host + (p.Port ? ":" + std::to_string(p.Port) : std::string());
}

// Only these three errors can lead MitVertrauen to ask about trusting the server key.
bool Vertrauensfehler(Uebertragungsfehler f) {
    return f == Uebertragungsfehler::HostUnbekannt || f == Uebertragungsfehler::HostGeaendert ||
           f == Uebertragungsfehler::Zertifikat;
}

// The profile of the name from the profile file, or the text why there is none.
std::optional<Profil> ProfilFinden(const Profilorte& orte, const std::string& name,
                                   std::string& text) {
    const Profilliste l = ProfileLesen(orte.Profildatei);
    if (!l) {
        text = ProfildateiFehlerText(orte.Profildatei, l);
        return std::nullopt;
    }
    if (const Profil* p = ProfilSuchen(l.Profile, name))
        return *p;
    text = UnbekanntesProfilText(name, l.Profile);
    return std::nullopt;
}

std::string KeinPasswortText(const Profil& p, Passwortfund f, const Berichtsworte& w) {
    // Only the by-value copy is cleared; the caller's Passwortfund keeps its message.
    f.NetrcMeldung.clear(); // told as a note already
    // Without a sentence on saving the password, the plain missing-password text is used.
    if (w.PasswortSpeichern.empty())
        return PasswortFehltText(p, f);
    const std::string kopf =
        "Für das Profil „" + p.Name + "“ ist kein Passwort gespeichert" +
        (f.SchluesselbundErreichbar ? "" : ", und es ist kein Schlüsselbund erreichbar") + ".\n";
    const std::string netrc = "~/.netrc (nur für Sie lesbar, chmod 600):\n  machine " + p.Host +
                              " login " + p.Benutzer + " password ...";
    return kopf + std::string(w.PasswortSpeichern) +
           " Für den Betrieb ohne Anmeldung am Desktop kann es in " + netrc;
}

// The password for the run: given, keyring, ~/.netrc, question. False (with `text`) when one
// is needed and none can be had.
bool PasswortBeschaffen(const Profil& p, const Profilorte& orte,
                        std::optional<std::string> gegeben, const Berichtsworte& worte,
                        Rueckfragen& r, std::optional<std::string>& passwort, std::string& text) {
    // A given password is used as it is, even an empty one, and nothing else is looked up.
    if (gegeben) {
        passwort = std::move(gegeben);
        return true;
    }
    Passwortfund f = PasswortSuchen(p, orte.Netrc);
    if (!f.NetrcMeldung.empty())
        r.Hinweis("~/.netrc wird nicht verwendet: " + f.NetrcMeldung);
    if (f.Passwort) {
        passwort = std::move(f.Passwort);
        return true;
    }
    // SFTP can log in with a key (the profile's, the agent's or a default one).
    if (p.Art == Protokoll::Sftp)
        return true;
    // An empty answer counts as no password.
    if (auto eingabe = r.PasswortErfragen(p); eingabe && !eingabe->empty()) {
        passwort = std::move(eingabe);
        return true;
    }
    text = KeinPasswortText(p, f, worte);
    return false;
}

Vertrauensfrage FrageZu(const Profil& p, const Uebertragungsergebnis& e,
                        const Gegenstellenschluessel& s) {
    return {HostMitPort(p), s.Art, s.Fingerabdruck, s.BekannterFingerabdruck, e.Beschreibung};
}

// Runs `lauf(Gegenstelle&, angaben)` on a new connection, once more after the user trusted the
// server (at most twice). `ergebnis` is the engine's result type with Fehler and Schluessel.
// Returns the text when trust was refused (the result then stays the engine's).
template <class R, class Lauf>
std::string MitVertrauen(const Profil& p, Verbindungsangaben& angaben,
                         const Vertrauensvorgabe& vorgabe, Rueckfragen& rueckfragen, R& ergebnis,
                         Lauf lauf) {
    // A confirmed fingerprint is set before the first connection, so a server showing that key
    // passes without a question.
    if (vorgabe.Fingerabdruck)
        angaben.VertrauterFingerabdruck = vorgabe.Fingerabdruck;
    // Each pass builds a new Gegenstelle from angaben, so the second pass sees the fingerprint
    // stored at the end of the first.
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        const std::unique_ptr<Gegenstelle> g = GegenstelleErzeugen(angaben);
        if (!g) {
            ergebnis = R(Uebertragungsergebnis{
                Uebertragungsfehler::Protokoll, 0,
                "Das Protokoll „" + std::string(ProtokollName(p.Art)) +
                    "“ ist in diesem Programm nicht verfügbar."});
            return {};
        }
        ergebnis = lauf(*g, angaben);
        const Gegenstellenschluessel& s = ergebnis.Schluessel;
        // Only trust errors that come with a shown fingerprint lead on. Any other result, success
        // included, is returned as the engine gave it.
        if (!Vertrauensfehler(ergebnis.Fehler) || s.Fingerabdruck.empty())
            return {};
        const Vertrauensfrage frage = FrageZu(p, ergebnis, s);
        const bool geaendert = !s.BekannterFingerabdruck.empty();
        if (ergebnis.Fehler == Uebertragungsfehler::HostGeaendert && !geaendert)
            return {}; // a revoked key: never taken
        if (vorgabe.Fingerabdruck) // it would have been accepted had it matched
            return "Der Server " + frage.Host + " zeigt den Fingerabdruck " + s.Fingerabdruck +
                   ", bestätigt wurde aber " + *vorgabe.Fingerabdruck +
                   ". Es wurde nichts übertragen.";
        // If the second pass still fails on trust, no second question is asked, and the engine's
        // error stays in ergebnis.
        if (durchgang > 0)
            return {};
        std::optional<std::string> bestaetigt;
        if (geaendert) {
            bestaetigt = rueckfragen.GeaendertenSchluesselBestaetigen(frage);
            if (!bestaetigt)
                return {};
            // For a changed key the user must enter the fingerprint, and it has to match the shown
            // one exactly.
            if (*bestaetigt != s.Fingerabdruck)
                return "Der eingegebene Fingerabdruck " + *bestaetigt +
                       " ist nicht der, den der Server " + frage.Host + " zeigt (" +
                       s.Fingerabdruck + "); es wurde nichts übertragen.";
        } else if (vorgabe.NeueServer || rueckfragen.NeuemServerVertrauen(frage)) {
            bestaetigt = s.Fingerabdruck;
        } else {
            return "Dem Server " + frage.Host + " wurde nicht vertraut; es wurde nichts übertragen.";
        }
        rueckfragen.Hinweis("Dem Server " + frage.Host + " wird vertraut; sein Fingerabdruck " +
                            *bestaetigt + " wird gespeichert.");
        // The next pass connects again and expects exactly this fingerprint.
        angaben.VertrauterFingerabdruck = bestaetigt;
    }
    return {};
}

int JahrVon(std::chrono::system_clock::time_point t, int& monat) {
    const Datum d = DatumVon(t);
    monat = d.Monat;
    return d.Jahr;
}

} // namespace

Profilergebnis ProfilUmbenennen(const Profilorte& orte, const std::string& alt,
                                const std::string& neu, const Schluesselbundzugang& bund) {
    Profilliste l = ProfileLesen(orte.Profildatei);
    if (!l)
        return {l.Fehler, l.Offset, ProfildateiFehlerText(orte.Profildatei, l)};
    const auto it = std::find_if(l.Profile.begin(), l.Profile.end(),
                                 [&](const Profil& p) { return p.Name == alt; });
    if (it == l.Profile.end())
        return {Profilfehler::NameUngueltig, 0, UnbekanntesProfilText(alt, l.Profile)};
    // A rename to the same name succeeds without writing anything, but only once the old name has
    // been found.
    if (alt == neu)
        return {};
    // This check runs while the entry still carries its old name.
    if (ProfilSuchen(l.Profile, neu))
        return {Profilfehler::NameDoppelt, 0, "Es gibt schon ein Profil „" + neu + "“."};
    const Profil vorher = *it;
    it->Name = neu;
    // The renamed profile is validated in the list before anything is written.
    if (const Profilergebnis e = ProfilPruefen(*it); !e)
        return e;
    if (const Profilergebnis e = ProfileSpeichern(orte.Profildatei, l.Profile); !e)
        return e;
    // The password moves to the new name before the old entry goes.
    if (const Schluesselbundsuche s = bund.Suchen(vorher);
        s && s.Passwort && bund.Speichern(*it, *s.Passwort))
        bund.Entfernen(vorher);
    // Errors while moving record files are only collected in ec. The profile file has already been
    // rewritten, and the result is success regardless.
    std::error_code ec;
    const std::filesystem::path von = Profilstandordner(orte, alt);
    if (std::filesystem::exists(von, ec))
        std::filesystem::rename(von, Profilstandordner(orte, neu), ec);
    const std::filesystem::path altStand = AlteStanddatei(orte, alt);
    if (std::filesystem::exists(altStand, ec)) {
        std::filesystem::rename(altStand, AlteStanddatei(orte, neu), ec);
        // The journal of the old single record moves alongside it. When no journal exists, this
        // only sets ec.
        std::filesystem::rename(Journaldatei(altStand), Journaldatei(AlteStanddatei(orte, neu)), ec);
    }
    return {};
}

std::string UnbekanntesProfilText(std::string_view name, const std::vector<Profil>& profile) {
    std::string s = "Es gibt kein Profil „";
    s += name;
    s += "“.";
    if (profile.empty()) {
        s += " Es ist noch keines angelegt (tagesfunke profile add).";
        return s;
    }
    s += " Vorhanden: ";
    for (std::size_t i = 0; i < profile.size(); ++i) {
        if (i > 0)
            s += ", ";
        s += profile[i].Name;
    }
    s += '.';
    return s;
}

std::string Jahreswechselhinweis(const std::vector<int>& online, int jahr, int monat,
                                 std::string_view einSchritt) {
    const auto da = [&](int j) { return std::find(online.begin(), online.end(), j) != online.end(); };
    // Example: December 2026 with 2026 online and 2027 not gives the hint. In November, or once
    // 2027 is online, the result is empty.
    if (monat != 12 || !da(jahr) || da(jahr + 1))
        return {};
    const std::string naechstes = std::to_string(jahr + 1);
    std::string text = "Ab 1. Januar " + naechstes + " führt heute.html auf " + naechstes +
                       "/0101.html, das noch nicht online ist.";
    // With an empty einSchritt, the sentence about doing it in one step is left out.
    if (!einSchritt.empty())
        text += " " + std::string(einSchritt) + " lädt " + naechstes +
                " herunter, erstellt und veröffentlicht es in einem Schritt.";
    return text;
}

Veroeffentlichung Veroeffentlichen(const Profilorte& orte, const Veroeffentlichungsauftrag& auftrag,
                                   Rueckfragen& rueckfragen) {
    std::string text;
    const std::optional<Profil> p = ProfilFinden(orte, auftrag.Profilname, text);
    if (!p)
        return Abgelehnt<Veroeffentlichung>(text);
    if (Unverschluesselt(*p))
        rueckfragen.Hinweis(UnverschluesseltText(*p));

    Verbindungsangaben angaben = VerbindungsangabenErstellen(*p, orte);
    const std::string ziel = Zielkennung(angaben);
    const std::filesystem::path standordner = Profilstandordner(orte, p->Name);
    LokaleSperre sperre;
    // A dry run takes no lock and creates or removes no local files here.
    if (!auftrag.Probelauf) {
        if (!sperre.Nehmen(standordner / "sperre", text)) {
            Veroeffentlichung v = Abgelehnt<Veroeffentlichung>(text);
            // A lock held by another run is reported as Gesperrt, with the profile, rather than as
            // Abgelehnt.
            v.Ausgang = Laufausgang::Gesperrt;
            v.Profil = p;
            return v;
        }
        // Records of earlier versions may lie in a folder others can read.
        PrivatenOrdnerAnlegen(orte.Standordner);
        // The record's temporary files of a run that was killed.
        VerwaisteZwischendateienEntfernen(standordner);
        VerwaisteZwischendateienEntfernen(orte.Standordner);
    }
    if (!PasswortBeschaffen(*p, orte, auftrag.Passwort, auftrag.Worte, rueckfragen,
                            angaben.Passwort, text))
        return Abgelehnt<Veroeffentlichung>(text);

    Abgleichauftrag a;
    a.Datenordner = auftrag.Datenordner;
    a.Umfang = auftrag.Umfang;
    // The record may come from the profile's old single file, which is removed only after
    // StandGeschrieben below.
    a.Vorher = StandLaden(orte, p->Name, ziel);
    int monat = 0;
    const int jahr = JahrVon(auftrag.Jetzt, monat);
    const std::vector<int> vorherOnline = JahreImStand(*a.Vorher);
    // The old years of the record are both retired on the server and excluded from the upload.
    if (auftrag.Ausmustern) {
        a.Ausmustern = AlteJahrgaenge(vorherOnline, jahr);
        a.Umfang.Ohne = a.Ausmustern;
    }
    // Without chosen years, an old year of the Datenordner goes up only while it is online (a
    // retired year stays off the server).
    if (a.Umfang.Jahre.empty())
        for (const int j : AlteJahrgaenge(AusgabeErkunden(auftrag.Datenordner).Jahre, jahr))
            if (std::find(vorherOnline.begin(), vorherOnline.end(), j) == vorherOnline.end())
                a.Umfang.Ohne.push_back(j);
    a.Loeschen = auftrag.Loeschen;
    a.Probelauf = auftrag.Probelauf;
    a.AllesHochladen = auftrag.AllesHochladen;
    a.Ziel = ziel;
    a.Standdatei = Standdatei(orte, p->Name, ziel);
    // Sperrablage is set only for real runs, matching the lock taken above.
    if (!auftrag.Probelauf)
        a.Sperrablage = standordner;
    if (p->Wiederholungen > 0)
        a.Unterbrechungen = p->Wiederholungen;
    if (p->Mindestrate > 0)
        a.Mindestrate = static_cast<std::uint64_t>(p->Mindestrate) * 1000;
    a.Abbrechen = auftrag.Abbrechen;
    // The callback holds rueckfragen by reference and is only called during Abgleichen, within
    // this function.
    a.Fortschritt = [&rueckfragen](const Fortschrittsstand& f) { rueckfragen.Fortschritt(f); };

    Veroeffentlichung v;
    v.Profil = p;
    const std::string verweigert =
        MitVertrauen(*p, angaben, auftrag.Vertrauen, rueckfragen, v.Lauf,
                     [&a](Gegenstelle& g, const Verbindungsangaben&) { return Abgleichen(g, a); });
    // The password is dropped from angaben as soon as no further connection needs it.
    angaben.Passwort.reset();
    // The earlier version's record goes only once the new one is written.
    if (v.Lauf.StandGeschrieben)
        AltenStandEntfernen(orte, p->Name, ziel);

    const Abgleichergebnis& r = v.Lauf;
    // A trust failure or refusal returns only the engine's description and the refusal text,
    // without the summary.
    if (Vertrauensfehler(r.Fehler) || !verweigert.empty()) {
        v.Ausgang = Laufausgang::Abgelehnt;
        v.Zeilen = {r.Beschreibung};
        if (!verweigert.empty())
            v.Zeilen.push_back(verweigert);
        return v;
    }
    v.Zeilen = Zusammenfassung(r, auftrag.Probelauf, auftrag.Worte);
    v.Ausgemustert = a.Ausmustern;
    // A dry run changes nothing online, so its years come from the record before the run; a real
    // run uses the record after it.
    const std::vector<int> online = JahreImStand(auftrag.Probelauf ? *a.Vorher : r.Nachher);
    if (const std::string hinweis =
            Jahreswechselhinweis(online, jahr, monat, auftrag.Worte.NaechstesJahr);
        !hinweis.empty())
        v.Zeilen.push_back(hinweis);
    // A dry run of --retire shows what it removes; the years it would leave are named.
    std::vector<int> alt = AlteJahrgaenge(online, jahr);
    // In a dry run the retired years are still in the record, so they are removed here to name
    // only the years that would remain.
    if (auftrag.Probelauf)
        std::erase_if(alt, [&](int j) {
            return std::find(a.Ausmustern.begin(), a.Ausmustern.end(), j) != a.Ausmustern.end();
        });
    if (std::string satz = AlteJahrgaengeText(alt, auftrag.Worte.AlteEntfernen); !satz.empty())
        v.Zeilen.push_back(std::move(satz));
    // An abort or a held lock gets its own outcome; every other failure counts as Gescheitert.
    if (r)
        v.Ausgang = Laufausgang::Erfolg;
    else if (r.Fehler == Uebertragungsfehler::Abgebrochen)
        v.Ausgang = Laufausgang::Abgebrochen;
    else if (r.Fehler == Uebertragungsfehler::Gesperrt)
        v.Ausgang = Laufausgang::Gesperrt;
    else
        v.Ausgang = Laufausgang::Gescheitert;
    return v;
}

Profiltest ProfilTesten(const Profilorte& orte, const Testauftrag& auftrag,
                        Rueckfragen& rueckfragen) {
    std::string text;
    const std::optional<Profil> p = ProfilFinden(orte, auftrag.Profilname, text);
    // Without a profile, Ausgang keeps its default value.
    if (!p) {
        Profiltest t;
        t.Satz = text;
        return t;
    }
    if (Unverschluesselt(*p))
        rueckfragen.Hinweis(UnverschluesseltText(*p));
    Verbindungsangaben angaben = VerbindungsangabenErstellen(*p, orte);
    Profiltest t;
    t.Profil = p;
    if (!PasswortBeschaffen(*p, orte, auftrag.Passwort, auftrag.Worte, rueckfragen,
                            angaben.Passwort, text)) {
        t.Satz = text;
        return t;
    }
    const std::string verweigert = MitVertrauen(
        *p, angaben, auftrag.Vertrauen, rueckfragen, t.Test,
        [](Gegenstelle& g, const Verbindungsangaben& a) { return VerbindungTesten(g, a); });
    angaben.Passwort.reset();
    if (Vertrauensfehler(t.Test.Fehler) || !verweigert.empty()) {
        t.Ausgang = Laufausgang::Abgelehnt;
        t.Satz = t.Test.Beschreibung;
        // When both texts are present, they appear on separate lines.
        if (!verweigert.empty())
            t.Satz += (t.Satz.empty() ? "" : "\n") + verweigert;
        return t;
    }
    // Satz is empty when MitVertrauen filled the result from a Gegenstelle that could not be
    // created; the description is shown instead.
    t.Satz = t.Test.Satz.empty() ? t.Test.Beschreibung : t.Test.Satz;
    t.Ausgang = t.Test ? Laufausgang::Erfolg : Laufausgang::Gescheitert;
    return t;
}

} // namespace tf::publish
