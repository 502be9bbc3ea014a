/*
 * Moves each website from one year's edition to the next. NaechstesJahr works out the due year
 * from today's date and reads every profile's recorded server state. It sorts each profile as
 * already online, due (last year online, this year not) or left in its default state. Unless only
 * checking, a Wechsel object then fetches the data file, generates the year and publishes it for
 * each due profile, in that order; a failed fetch or generation marks every waiting profile as
 * failed, and nothing is published. The profile lines, notes on year folders older than the terms
 * allow and a notification text are then collected into the returned Jahreswechsel.
 * Jahreswechselhinweise reuses the check for short reminders.
 */
#include "core/publish/jahreswechsel.h"

#include <algorithm>
#include <ctime>

#include "core/data/datendatei.h"
#include "core/data/jahr.h"
#include "core/generator/vermerkter_lauf.h"
#include "core/publish/stand.h"
#include "core/publish/veroeffentlichung.h"
#include "core/style/einstellungsdatei.h"

namespace tf::publish {
namespace {

std::string J(int jahr) {
    return std::to_string(jahr);
}

// "2022", "2022 und 2023", "2021, 2022 und 2023".
std::string Aufzaehlung(const std::vector<std::string>& teile, std::string_view und = " und ") {
    std::string s;
    for (std::size_t i = 0; i < teile.size(); ++i) {
        if (i > 0)
            s += i + 1 == teile.size() ? std::string(und) : std::string(", ");
        s += teile[i];
    }
    return s;
}

// "das Vorjahr, das laufende und das nächste Jahr" for the default terms.
std::string ErlaubteJahre(const Nutzungsbedingungen& b) {
    const auto zahl = [](int n) {
        // Indexes 0 and 1 are never reached, since counts are spelled only above 1; counts of 6 or
        // more are written as digits.
        static const char* const kWorte[] = {"", "", "zwei", "drei", "vier", "fünf"};
        return n < 6 ? std::string(kWorte[n]) : std::to_string(n);
    };
    std::vector<std::string> teile;
    if (b.Zurueck == 1)
        teile.push_back("das Vorjahr");
    else if (b.Zurueck > 1)
        teile.push_back("die " + zahl(b.Zurueck) + " Vorjahre");
    teile.push_back(b.Voraus > 0 ? "das laufende" : "das laufende Jahr");
    if (b.Voraus == 1)
        teile.push_back("das nächste Jahr");
    else if (b.Voraus > 1)
        teile.push_back("die " + zahl(b.Voraus) + " nächsten Jahre");
    return Aufzaehlung(teile);
}

bool Enthaelt(const std::vector<int>& jahre, int jahr) {
    return std::find(jahre.begin(), jahre.end(), jahr) != jahre.end();
}

// The record of the profile's present destination holds a file of the edition's year folder.
bool AusgabeImStand(const Stand& s, Ausgabe a, int jahr) {
    const std::string ordner = Ausgabeordner(a, jahr) + "/";
    // Dateien is ordered by path, so lower_bound lands on the first path at or after the folder
    // prefix. Any file inside the folder sorts there. The trailing slash keeps a folder whose name
    // merely begins with the same text from matching.
    const auto it = s.Dateien.lower_bound(ordner);
    return it != s.Dateien.end() && it->first.starts_with(ordner);
}

std::string Profilkopf(const std::string& name) {
    return "Profil „" + name + "“: ";
}

// A publish run without questions: no new trust, no password typed; its notes go on.
class OhneRueckfragen : public Rueckfragen {
  public:
    // Keeps only a reference to the callback, so the function passed in must outlive this object;
    // Veroeffentlichen passes the order's own Meldung.
    explicit OhneRueckfragen(const std::function<void(const std::string&)>& meldung)
        : meldung_(meldung) {}
    // Every question is answered no or with nothing. A new server, a changed key or a needed
    // password therefore makes the publish fail instead of waiting for a user.
    bool NeuemServerVertrauen(const Vertrauensfrage&) override { return false; }
    std::optional<std::string> GeaendertenSchluesselBestaetigen(const Vertrauensfrage&) override {
        return std::nullopt;
    }
    std::optional<std::string> PasswortErfragen(const Profil&) override { return std::nullopt; }
    void Fortschritt(const Fortschrittsstand&) override {}
    // Notes reach the order's callback when one is set; progress is dropped.
    void Hinweis(const std::string& text) override {
        if (meldung_)
            meldung_(text);
    }

  private:
    const std::function<void(const std::string&)>& meldung_;
};

// The steps of one run; each fills `w` and says whether the next may follow.
class Wechsel {
  public:
    // Holds references to the order and the result, which must outlive the steps. The year comes
    // from w.Faellig, so that must be set first.
    Wechsel(const Profilorte& orte, const Jahreswechselauftrag& a, Jahreswechsel& w)
        : orte_(orte), a_(a), w_(w), jahr_(w.Faellig.Jahr) {}

    // Fetches the data file when it is missing.
    bool DatenBeschaffen() {
        std::error_code ec;
        // An existing data file in the system folder ends the step with success; an error while
        // checking counts as missing.
        if (std::filesystem::exists(a_.Bereich.Systemordner / DatendateiName(J(jahr_)), ec))
            return true;
        // Without an Abrufen callback nothing is downloaded, and the year stops here.
        if (!a_.Abrufen) {
            Stoppen("Die Losungsdaten " + J(jahr_) + " fehlen.", "die Losungsdaten fehlen");
            return false;
        }
        Melden("Die Losungsdaten " + J(jahr_) + " werden beim Herausgeber heruntergeladen ...");
        Abrufauftrag abruf;
        abruf.Jahr = jahr_;
        abruf.Systemordner = a_.Bereich.Systemordner;
        abruf.Abbrechen = a_.Abbrechen;
        const Datum heute = DatumVon(a_.Jetzt);
        // Today as JJJJ-MM-TT with zero padding: 5 January 2026 becomes "2026-01-05".
        abruf.Heute = J(heute.Jahr) + "-" + (heute.Monat < 10 ? "0" : "") + J(heute.Monat) + "-" +
                      (heute.Tag < 10 ? "0" : "") + J(heute.Tag);
        const Abrufergebnis r = a_.Abrufen(orte_, abruf);
        if (r)
            return true;
        std::string text = r.Beschreibung;
        // When the terms are not yet accepted, the text gains the way to accept them, with the
        // first {JAHR} (six characters) in that phrase replaced by the year.
        if (r.Fehler == Abruffehler::BedingungenOffen) {
            std::string weg(a_.Worte.BedingungenAnnehmen);
            if (const std::size_t p = weg.find("{JAHR}"); p != std::string::npos)
                weg.replace(p, 6, J(jahr_));
            text += " Annehmen und herunterladen: " + weg + ".";
        }
        Stoppen(text, "die Losungsdaten fehlen");
        return false;
    }

    // Generates the year unless a recorded run generated it with every edition needed.
    bool Erstellen(bool modern) {
        EinstellungsStand stand = StilLaden(a_.Bereich.Systemordner);
        std::error_code ec;
        const auto da = [&](Ausgabe a) {
            return std::filesystem::is_directory(a_.Bereich.Datenordner / Ausgabeordner(a, jahr_),
                                                 ec);
        };
        // Generation is skipped only when this year has a recorded run and its classic folder
        // exists, plus the modern one when any due profile needs it. A missing folder forces a new
        // run even if one is recorded.
        if (stand.LetzterLauf(jahr_) >= 0 && da(Ausgabe::Klassisch) &&
            (!modern || da(Ausgabe::Modern)))
            return true;
        std::string stil = "der aktuellen Einstellung";
        // A recorded run of the previous year selects that run's setting for the new year;
        // otherwise the current setting is used.
        if (const int vorher = stand.LetzterLauf(jahr_ - 1); vorher >= 0) {
            stand.AuswahlSetzen(vorher);
            stil = "der Einstellung des letzten Laufs („" +
                   AngezeigterName(stand.List1()[static_cast<std::size_t>(vorher)]) + "“)";
        }
        Melden(J(jahr_) + " wird mit " + stil + " erstellt ...");
        Erstellungsauftrag auftrag;
        auftrag.Bereich = a_.Bereich;
        auftrag.Jahrgang = Jahr::AusZahl(jahr_);
        auftrag.Ausgaben.Setzen(Ausgabe::Modern, modern);
        const std::time_t t = std::chrono::system_clock::to_time_t(a_.Jetzt);
        const VermerkterLauf v = ErstellenUndVermerken(auftrag, stand, ZeitpunktLokal(t));
        // A run that was recorded but not saved only adds a line; the step succeeds or fails by
        // v.Lauf alone.
        if (v.Vermerkt && !v.Gespeichert)
            w_.Zeilen.push_back(EinstellungNichtGespeichertText(a_.Bereich.Systemordner));
        if (v.Lauf)
            return true;
        std::string text = v.Lauf.Beschreibung;
        // Each CRLF pair in the error text is turned into a single LF.
        for (std::size_t p; (p = text.find("\r\n")) != std::string::npos;)
            text.replace(p, 2, "\n");
        Stoppen(text, "das Erstellen ist gescheitert");
        return false;
    }

    void Veroeffentlichen(Profilwechsel& p) {
        // Publishes only the due year plus heute.html (Umfang.Heute): always the classic edition,
        // and the modern one when the profile had it last year.
        Melden(J(jahr_) + " wird mit dem Profil „" + p.Profil + "“ veröffentlicht ...");
        Veroeffentlichungsauftrag v;
        v.Profilname = p.Profil;
        v.Datenordner = a_.Bereich.Datenordner;
        v.Umfang.Jahre = {jahr_};
        v.Umfang.Heute = true;
        v.Umfang.Ausgaben = Ausgabenmenge{Ausgabe::Klassisch};
        v.Umfang.Ausgaben.Setzen(Ausgabe::Modern, p.Modern);
        v.Worte = a_.Worte.Bericht;
        v.Abbrechen = a_.Abbrechen;
        v.Jetzt = a_.Jetzt;
        OhneRueckfragen rueckfragen(a_.Meldung);
        const Veroeffentlichung r = publish::Veroeffentlichen(orte_, v, rueckfragen);
        const std::vector<int> online = JahreImStand(r.Lauf.Nachher);
        // A profile counts as published only when the run succeeds and the year appears in the
        // state recorded after it; if either is missing it becomes Gescheitert.
        if (r.Ausgang == Laufausgang::Erfolg && Enthaelt(online, jahr_)) {
            p.Stand = Wechselstand::Veroeffentlicht;
            p.Zeile = Profilkopf(p.Profil) + J(jahr_) +
                      " ist jetzt online (hochgeladen: " + Dateitext(r.Lauf.Hochgeladen) + ").";
            // Alt is recomputed from the new state against the calendar year of Jetzt, not the due
            // year.
            p.Alt = AlteJahrgaenge(online, DatumVon(a_.Jetzt).Jahr);
            return;
        }
        p.Stand = Wechselstand::Gescheitert;
        std::string grund;
        // The failure reason joins the run's non-empty lines with single spaces.
        for (const std::string& z : r.Zeilen) {
            if (z.empty())
                continue;
            grund += (grund.empty() ? "" : " ") + z;
        }
        p.Zeile = Profilkopf(p.Profil) + J(jahr_) + " ist nicht online. " + grund;
    }

  private:
    void Melden(const std::string& text) const {
        if (a_.Meldung)
            a_.Meldung(text);
    }

    // A step failed: its text, and every profile that waits for the year fails with `kurz`.
    void Stoppen(const std::string& text, const std::string& kurz) {
        // Called only from the fetch and generate steps, before any profile is published; only
        // profiles still Faellig change.
        w_.Zeilen.push_back(text);
        for (Profilwechsel& p : w_.Profile)
            if (p.Stand == Wechselstand::Faellig) {
                p.Stand = Wechselstand::Gescheitert;
                p.Zeile = Profilkopf(p.Profil) + J(jahr_) + " ist nicht online: " + kurz + ".";
            }
    }

    const Profilorte& orte_;
    const Jahreswechselauftrag& a_;
    Jahreswechsel& w_;
    int jahr_;
};

// The line of a profile before any step, and while checking.
std::string Prueflinie(const Profilwechsel& p, const Faelligkeit& f) {
    const std::string jahr = J(f.Jahr);
    // Online and NichtBetroffen get their final wording. Every other state gets the due-year
    // message, the stronger form once Verspaetet is set.
    switch (p.Stand) {
    case Wechselstand::NichtBetroffen:
        return Profilkopf(p.Profil) + J(f.Jahr - 1) + " ist nicht online; nichts zu tun.";
    case Wechselstand::Online:
        return Profilkopf(p.Profil) + jahr + " ist online.";
    default:
        break;
    }
    if (f.Verspaetet)
        return Profilkopf(p.Profil) + jahr + " fehlt: Seit 1. Januar führt heute.html auf " + jahr +
               "/0101.html, und die Besucher der Website sehen eine Fehlerseite.";
    return Profilkopf(p.Profil) + jahr + " fehlt noch: Ab 1. Januar " + jahr +
           " führt heute.html auf " + jahr + "/0101.html.";
}

std::string Namen(const std::vector<Profilwechsel>& profile, Wechselstand stand) {
    // Quoted names of the profiles in one state, joined as an enumeration; empty when none match.
    std::vector<std::string> namen;
    for (const Profilwechsel& p : profile)
        if (p.Stand == stand)
            namen.push_back("„" + p.Profil + "“");
    return Aufzaehlung(namen);
}

std::string Benachrichtigung(const Jahreswechsel& w, const Wechselworte& worte) {
    // Published profiles come first, in one sentence. Profiles still due or failed follow, with
    // the effect on visitors and the one-step command from worte. With nothing outstanding, only
    // the first sentence, or an empty string, is returned.
    const std::string jahr = J(w.Faellig.Jahr);
    std::string text;
    if (const std::string fertig = Namen(w.Profile, Wechselstand::Veroeffentlicht); !fertig.empty())
        text = "Die Tagesfunke " + jahr + " sind jetzt online (Profil " + fertig + ").";
    std::vector<std::string> namen;
    for (const Profilwechsel& p : w.Profile)
        if (p.Stand == Wechselstand::Faellig || p.Stand == Wechselstand::Gescheitert)
            namen.push_back("„" + p.Profil + "“");
    if (namen.empty())
        return text;
    if (!text.empty())
        text += " ";
    text += "Die Tagesfunke " + jahr + " fehlen " + (w.Faellig.Verspaetet ? "" : "noch ") +
            "auf Ihrer Website (Profil " + Aufzaehlung(namen) + "): ";
    text += w.Faellig.Verspaetet ? "heute.html zeigt den Besuchern seit 1. Januar eine Fehlerseite."
                                 : "Ab 1. Januar führt heute.html ins Leere.";
    text += " " + std::string(worte.Bericht.NaechstesJahr) +
            " lädt das Jahr herunter, erstellt und veröffentlicht es in einem Schritt.";
    return text;
}

} // namespace

std::vector<int> AlteJahrgaenge(const std::vector<int>& online, int jahr,
                                const Nutzungsbedingungen& b) {
    // Keeps the years older than jahr minus b.Zurueck, sorted and without duplicates. With jahr
    // 2026, Zurueck 1 and online {2023, 2025, 2026, 2023} the result is {2023}.
    std::vector<int> alt;
    for (const int j : online)
        if (j < jahr - b.Zurueck)
            alt.push_back(j);
    std::sort(alt.begin(), alt.end());
    alt.erase(std::unique(alt.begin(), alt.end()), alt.end());
    return alt;
}

std::string AlteJahrgaengeText(const std::vector<int>& alt, std::string_view entfernen,
                               const Nutzungsbedingungen& b) {
    // No old years give no text, so callers skip the line when it is empty.
    if (alt.empty())
        return {};
    std::vector<std::string> jahre;
    for (const int j : alt)
        jahre.push_back(J(j));
    return std::string("Auf dem Server ") +
           (alt.size() == 1 ? "liegt noch der Jahrgang " : "liegen noch die Jahrgänge ") +
           Aufzaehlung(jahre, ", ") + ". Die Nutzungsbedingungen des Herausgebers erlauben nur " +
           ErlaubteJahre(b) + "; " + std::string(entfernen) + " entfernt " +
           (alt.size() == 1 ? "ihn." : "sie.");
}

Faelligkeit FaelligesJahr(const Datum& heute) {
    // Until 15 January the current year is due and already late; from 16 January the next year is
    // due and not late. 10 January 2026 gives {2026, true}; 16 January and 1 December 2026 both
    // give {2027, false}.
    if (heute.Monat == 1 && heute.Tag <= 15)
        return {heute.Jahr, true};
    return {heute.Jahr + 1, false};
}

Datum DatumVon(std::chrono::system_clock::time_point t) {
    // The local calendar date of t, via ZeitpunktLokal.
    const Zeitpunkt z = ZeitpunktLokal(std::chrono::system_clock::to_time_t(t));
    return {z.Jahr, z.Monat, z.Tag};
}

std::chrono::system_clock::time_point MittagAm(const Datum& d) {
    // Builds 12:00 local time on d. tm_isdst -1 leaves daylight saving to mktime, and noon keeps
    // the instant inside d even when the offset shifts by an hour.
    std::tm tm{};
    tm.tm_year = d.Jahr - 1900;
    tm.tm_mon = d.Monat - 1;
    tm.tm_mday = d.Tag;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

bool Jahreswechsel::EtwasFaellig() const {
    // Gescheitert counts as pending alongside Faellig.
    return std::any_of(Profile.begin(), Profile.end(), [](const Profilwechsel& p) {
        return p.Stand == Wechselstand::Faellig || p.Stand == Wechselstand::Gescheitert;
    });
}

Jahreswechsel NaechstesJahr(const Profilorte& orte, const Jahreswechselauftrag& auftrag) {
    Jahreswechsel w;
    const Datum heute = DatumVon(auftrag.Jetzt);
    w.Faellig = FaelligesJahr(heute);
    const int jahr = w.Faellig.Jahr;
    const Profilliste liste = ProfileLesen(orte.Profildatei);
    // An unreadable profile file ends the call with Lesbar false and one error line; no profile is
    // examined.
    if (!liste) {
        w.Lesbar = false;
        w.Zeilen.push_back(ProfildateiFehlerText(orte.Profildatei, liste));
        return w;
    }
    bool modern = false;
    for (const Profil& p : liste.Profile) {
        Profilwechsel x;
        x.Profil = p.Name;
        // The state is looked up by the profile's name and the id of its current connection
        // target.
        const Stand stand =
            StandLaden(orte, p.Name, Zielkennung(VerbindungsangabenErstellen(p, orte)));
        const std::vector<int> online = JahreImStand(stand);
        // Old years are measured against the calendar year, not the due one.
        x.Alt = AlteJahrgaenge(online, heute.Jahr);
        // The due year being online wins. Otherwise the previous year being online makes the
        // profile due, and a profile with neither keeps its default state.
        if (Enthaelt(online, jahr))
            x.Stand = Wechselstand::Online;
        else if (Enthaelt(online, jahr - 1))
            x.Stand = Wechselstand::Faellig;
        // The modern edition is published for the new year only where last year's record holds a
        // modern file; one such due profile makes the generation include modern for all.
        x.Modern = AusgabeImStand(stand, Ausgabe::Modern, jahr - 1);
        modern = modern || (x.Stand == Wechselstand::Faellig && x.Modern);
        x.Zeile = Prueflinie(x, w.Faellig);
        w.Profile.push_back(std::move(x));
    }

    // Check mode, or nothing due, skips every step. Otherwise the steps run in order, and a failed
    // fetch stops the chain before generation, a failed generation before publishing.
    if (!auftrag.Pruefen && w.EtwasFaellig()) {
        Wechsel schritte(orte, auftrag, w);
        if (schritte.DatenBeschaffen() && schritte.Erstellen(modern))
            for (Profilwechsel& p : w.Profile)
                if (p.Stand == Wechselstand::Faellig &&
                    !(auftrag.Abbrechen && auftrag.Abbrechen->load()))
                    schritte.Veroeffentlichen(p);
    }
    // Lines are collected only after all steps, so they show the final states.
    for (const Profilwechsel& p : w.Profile) {
        w.Zeilen.push_back(p.Zeile);
        if (const std::string alt = AlteJahrgaengeText(p.Alt, auftrag.Worte.Bericht.AlteEntfernen);
            !alt.empty())
            w.Zeilen.push_back(Profilkopf(p.Profil) + alt);
    }
    // Only in check mode does the report end with how to do the whole change in one step.
    if (auftrag.Pruefen && w.EtwasFaellig())
        w.Zeilen.push_back(std::string(auftrag.Worte.Bericht.NaechstesJahr) + " lädt " + J(jahr) +
                           " herunter, erstellt und veröffentlicht es in einem Schritt.");
    w.Benachrichtigungstext = Benachrichtigung(w, auftrag.Worte);
    return w;
}

std::vector<std::string> Jahreswechselhinweise(const Profilorte& orte,
                                               std::chrono::system_clock::time_point jetzt,
                                               std::string_view einSchritt) {
    std::vector<std::string> zeilen;
    const Datum heute = DatumVon(jetzt);
    if (heute.Monat != 12 && !FaelligesJahr(heute).Verspaetet)
        return zeilen;
    Jahreswechselauftrag auftrag;
    auftrag.Pruefen = true;
    auftrag.Jetzt = jetzt;
    const Jahreswechsel w = NaechstesJahr(orte, auftrag);
    for (const Profilwechsel& p : w.Profile)
        if (p.Stand == Wechselstand::Faellig)
            zeilen.push_back(p.Zeile);
    if (!zeilen.empty())
        zeilen.push_back(std::string(einSchritt) + " lädt " + J(w.Faellig.Jahr) +
                         " herunter, erstellt und veröffentlicht es in einem Schritt.");
    return zeilen;
}

} // namespace tf::publish
