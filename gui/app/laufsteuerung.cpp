/*
 * Runs the yearly generation after asking the user. It checks the preconditions against copies of
 * the selected year and current style. On a failed check it shows the message, switches to the
 * settings group and moves the focus. Otherwise it records the run preset and hands the core run
 * to Sperrarbeit. The completion step shows the run's final message and emits Beendet.
 */
#include "gui/app/laufsteuerung.h"

#include <QListWidget>
#include <ctime>
#include <memory>

#include "core/generator/lauf.h"
#include "gui/app/arbeitsfenster.h"
#include "gui/app/sperrarbeit.h"

namespace tf::gui {

namespace {

// The explicit length lets views that are not null-terminated convert correctly.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The selected entry of the year list; empty when nothing is selected.
std::string AusgewaehltesJahr(const QListWidget* list2) {
    const QList<QListWidgetItem*> auswahl = list2->selectedItems();
    return auswahl.isEmpty() ? std::string() : auswahl.first()->text().toStdString();
}

} // namespace

Laufsteuerung::Laufsteuerung(Arbeitsfenster& fenster, Sperrarbeit& arbeit, Meldungen& meldungen,
                             const Arbeitsbereich& bereich, const EinstellungsStand& stand,
                             QObject* parent)
    : QObject(parent), fenster_(fenster), arbeit_(arbeit), meldungen_(meldungen), bereich_(bereich),
      stand_(stand) {}

void Laufsteuerung::Melden(const std::string& titel, const std::string& text, Symbol art) {
    meldungen_.Zeigen(fenster_.Fenster(), {Q(titel), Q(text), art, Knoepfe::OK});
}

void Laufsteuerung::Erstellen() {
    if (arbeit_.Laeuft())
        return;
    const Antwort antwort =
        meldungen_.Zeigen(fenster_.Fenster(), {Q(kErstellenTitel), Q(kErstellenFrage),
                                               Symbol::Frage, Knoepfe::JaNeinAbbrechen});
    // Only Ja continues; Nein and Abbrechen both end here.
    if (antwort != Antwort::Ja)
        return;

    // Copies: the run works on the style and year of this moment.
    const std::string jahr = AusgewaehltesJahr(fenster_.List2());
    const Einstellung stil = stand_.Aktuell();
    const Arbeitsbereich bereich = bereich_;
    const Vorbedingungsergebnis v = VorbedingungenPruefen(bereich, stil, jahr);
    if (!v) {
        Melden(std::string(kErstellenTitel), v.Meldung, Symbol::Information);
        // A group number of 0 or less means no settings group is switched to.
        if (v.Einstellungsgruppe > 0)
            fenster_.RegisterEinrichtenEinst(v.Einstellungsgruppe);
        if (v.Fokus != Eingabefeld::Keins)
            fenster_.FokusSetzen(v.Fokus);
        return;
    }

    // The selected year text converted to a number, and the current local time.
    fenster_.LaufVorgabeVermerken(QString::fromStdString(jahr).toInt(),
                                  ZeitpunktLokal(std::time(nullptr)));

    auto ergebnis = std::make_shared<Erstellungsergebnis>();
    const int tage = v.Tage;
    arbeit_.Starten(
        [this, ergebnis, bereich, stil, jahr, tage](const Arbeitsmittel& mittel) {
            *ergebnis = JahrgangSchreiben(
                bereich, stil, jahr, tage, [&mittel](int wert, int) { mittel.Fortschritt(wert); },
                /*modern=*/false,
                [this, &mittel](int) {
                    // Each call of this callback, whose argument is unused, shows one box through
                    // mittel.Warten.
                    mittel.Warten(
                        [this] { Melden({}, std::string(kKeinLosungstext), Symbol::Keins); });
                });
        },
        [this, ergebnis] {
            Melden(ergebnis->Titel, ergebnis->Meldung, Symbol::Information);
            emit Beendet();
        });
}

} // namespace tf::gui
