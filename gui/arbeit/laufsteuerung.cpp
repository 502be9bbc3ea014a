/*
 * Runs a generation on the shared Sperrarbeit after a yes/no/cancel question, and maps its reasons
 * for refusal to a box title and a field to show. Erstellen takes a snapshot of the model's area,
 * style, marked year and outputs, and checks the preconditions before anything is locked. It then
 * notes the run in the model and starts the work; a day without text is reported from the worker
 * through Warten. At the finish the year is refreshed. If VeroeffentlichtMit is set and names
 * earlier profiles for a successful run, the report offers to publish again and emits
 * JetztVeroeffentlichen after Beendet.
 */
#include "gui/arbeit/laufsteuerung.h"

#include <ctime>
#include <memory>

#include "gui/arbeit/arbeitsfenster.h"
#include "gui/arbeit/sperrarbeit.h"
#include "gui/modell/fenstermodell.h"

namespace tf::gui {

// Keiner gives the "done" title and no field. FramesetFehlt, StartseiteFehlt and KeinJahr give the
// "create" title and their field. Datendatei, Unvollstaendig and any value outside the enum fall
// through to the "create" title with no field.
Laufantwort LaufantwortZu(Laufgrund grund) {
    switch (grund) {
    case Laufgrund::Keiner:
        return {kErstelltTitel, std::nullopt};
    case Laufgrund::FramesetFehlt:
        return {kErstellenTitel, Eingabefeld::Frameset};
    case Laufgrund::StartseiteFehlt:
        return {kErstellenTitel, Eingabefeld::Startseite};
    case Laufgrund::KeinJahr:
        return {kErstellenTitel, Eingabefeld::Jahresliste};
    case Laufgrund::Datendatei:
    case Laufgrund::Unvollstaendig:
        break;
    }
    return {kErstellenTitel, std::nullopt};
}

Laufsteuerung::Laufsteuerung(Arbeitsfenster& fenster, Sperrarbeit& arbeit, Meldungen& meldungen,
                             Fenstermodell& modell, QObject* parent)
    : QObject(parent), fenster_(fenster), arbeit_(arbeit), meldungen_(meldungen),
      modell_(modell) {}

// One profile gives a yes/no sentence. Several are quoted, all but the last joined with commas and
// the last added after "und", e.g. A, B, C gives „A“, „B“ und „C“. Callers here pass only
// non-empty lists.
QString Angebotstext(const QString& jahr, const QStringList& profile) {
    if (profile.size() == 1)
        return QStringLiteral("Das Jahr %1 wurde schon mit dem Profil „%2“ veröffentlicht. Soll "
                              "es jetzt neu veröffentlicht werden?")
            .arg(jahr, profile.front());
    QStringList namen;
    for (const QString& p : profile)
        namen << QStringLiteral("„%1“").arg(p);
    const QString letzter = namen.takeLast();
    return QStringLiteral("Das Jahr %1 wurde schon mit den Profilen %2 und %3 veröffentlicht "
                          "(zuerst das zuletzt benutzte). Mit welchem soll es jetzt neu "
                          "veröffentlicht werden?")
        .arg(jahr, namen.join(QStringLiteral(", ")), letzter);
}

namespace {

// The run's report, followed by its notes (e.g. a names file that does not belong to the year).
std::string Schlusstext(const Erstellungsergebnis& e) {
    // Success gives kErstelltMeldung and failure gives the Beschreibung. The notes are added in
    // both cases, each after a blank CRLF line.
    std::string text = e ? std::string(kErstelltMeldung) : e.Beschreibung;
    for (const std::string& hinweis : e.Hinweise)
        text += "\r\n\r\n" + hinweis;
    return text;
}

} // namespace

// Every box shown through this has only the OK button.
void Laufsteuerung::Melden(const QString& titel, const std::string& text, Symbol art) {
    meldungen_.Zeigen(fenster_.Fenster(), {titel, QString::fromStdString(text), art, Knoepfe::OK});
}

void Laufsteuerung::Erstellen() {
    // Nothing happens while other work runs.
    if (arbeit_.Laeuft())
        return;
    const Antwort antwort = meldungen_.Zeigen(
        fenster_.Fenster(),
        {kErstellenTitel, kErstellenFrage, Symbol::Frage, Knoepfe::JaNeinAbbrechen});
    // Both No and Cancel end without a run.
    if (antwort != Antwort::Ja)
        return;

    // The run works on the style, year and choice of this moment.
    const Erstellungsauftrag auftrag{modell_.Bereich(), modell_.Stil(), modell_.MarkiertesJahr(),
                                     modell_.Ausgaben()};
    // Refusals come before the lock and the preset, each with the field it points to.
    if (const Vorbedingungsergebnis v =
            VorbedingungenPruefen(auftrag.Bereich, auftrag.Stil, auftrag.Jahrgang);
        !v) {
        const Laufantwort weg = LaufantwortZu(v.Fehler);
        Melden(weg.Titel, v.Beschreibung, Symbol::Information);
        if (weg.Feld)
            fenster_.FeldZeigen(*weg.Feld);
        return;
    }
    // The run is noted with the year and the current local time only after the checks pass and
    // before the start, so a run that fails later is still noted. std::time is read directly, not
    // through an injected clock.
    modell_.LaufVermerken(auftrag.Jahrgang->Zahl(), ZeitpunktLokal(std::time(nullptr)));

    auto ergebnis = std::make_shared<Erstellungsergebnis>();
    arbeit_.Starten(
        kFortschrittMaximum,
        [this, ergebnis, auftrag](const Arbeitsmittel& mittel) {
            Laufbegleitung begleitung;
            begleitung.Fortschritt = [&mittel](int wert, int) { mittel.Fortschritt(wert); };
            // Each day without text goes through mittel.Warten, and Melden shows it with no title
            // and no symbol.
            begleitung.TagOhneText = [this, &mittel](int) {
                mittel.Warten([this] { Melden({}, std::string(kKeinLosungstext), Symbol::Keins); });
            };
            *ergebnis = TagesfunkeErstellen(auftrag, begleitung);
        },
        [this, ergebnis, jahr = *auftrag.Jahrgang] {
            modell_.JahrAktualisieren(jahr);
            const QString titel = LaufantwortZu(ergebnis->Fehler).Titel;
            // Earlier profiles are asked for only after success and only when VeroeffentlichtMit
            // is set; otherwise the list stays empty and the plain report follows.
            const QStringList profile =
                *ergebnis && VeroeffentlichtMit ? VeroeffentlichtMit(jahr) : QStringList();
            if (profile.isEmpty()) {
                Melden(titel, Schlusstext(*ergebnis), Symbol::Information);
                emit Beendet();
                return;
            }
            Meldung angebot{titel,
                            QString::fromStdString(Schlusstext(*ergebnis)) + "\r\n\r\n" +
                                Angebotstext(QString::fromStdString(jahr.Text()), profile),
                            Symbol::Information, Knoepfe::SpaeterVeroeffentlichen};
            // Several: each of them (the last used first), then all of them.
            if (profile.size() > 1)
                angebot.Wahl = profile + QStringList{
                                             QStringLiteral("Mit allen %1 Profilen nacheinander")
                                                 .arg(profile.size())};
            const Meldungen::Wahlantwort wahl = meldungen_.Waehlen(fenster_.Fenster(), angebot);
            // Beendet comes after the box has closed and before any publishing signal.
            emit Beendet();
            if (wahl.Knopf != Antwort::Veroeffentlichen)
                return;
            // A choice inside the profile list publishes with that single profile. The "all"
            // entry, a single profile or an out-of-range choice publishes with every profile: with
            // 3 profiles, Gewaehlt 1 gives the second profile and Gewaehlt 3 gives all of them.
            if (profile.size() > 1 && wahl.Gewaehlt >= 0 && wahl.Gewaehlt < profile.size())
                emit JetztVeroeffentlichen({profile[wahl.Gewaehlt]}, jahr.Zahl());
            else
                emit JetztVeroeffentlichen(profile, jahr.Zahl());
        });
}

} // namespace tf::gui
