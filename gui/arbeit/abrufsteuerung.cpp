/*
 * Downloads one chosen year from the publisher and imports it, started from the menu action or by
 * a direct call to Herunterladen. Herunterladen reads the publisher file, asks the terms question
 * if needed, and then starts the work on the shared Sperrarbeit with a progress box. The worker
 * lambda writes into a shared result and passes progress both to the Arbeitsmittel and, through
 * Senden, to the box. The finishing lambda removes the box, puts a recognised year into the model,
 * shows any message and emits Beendet. box_ points to the box from just before the start until the
 * finish or a refused start.
 */
#include "gui/arbeit/abrufsteuerung.h"

#include <QAction>
#include <QInputDialog>
#include <QProgressDialog>
#include <QSpinBox>
#include <algorithm>
#include <memory>

#include "core/base/datum.h"
#include "core/data/jahr.h"
#include "core/publish/abruf.h"
#include "core/style/vorgaben.h"
#include "gui/arbeit/arbeitsfenster.h"
#include "gui/arbeit/sperrarbeit.h"
#include "gui/basis/text.h"
#include "gui/modell/fenstermodell.h"

namespace tf::gui {

namespace {

// Steps of the progress display: thousandths of the download.
constexpr int kSchritte = 1000;

// Goes through time_t to local calendar fields, so the injected Uhr sets both the proposed year
// and the date of the day.
Zeitpunkt Lokal(std::chrono::system_clock::time_point t) {
    return ZeitpunktLokal(std::chrono::system_clock::to_time_t(t));
}

// Joins year, month and day with dashes: the year comes as std::to_string writes it, and month and
// day go through ZweiStellenAnhaengen.
std::string TagesdatumVon(const Zeitpunkt& z) {
    std::string s = std::to_string(z.Jahr) + "-";
    ZweiStellenAnhaengen(s, z.Monat);
    s += '-';
    ZweiStellenAnhaengen(s, z.Tag);
    return s;
}

// Default Jahreswahl: a modal integer dialog limited to 1000..9999 that opens at the proposal. It
// returns nullopt unless the dialog is accepted.
std::optional<int> StandardJahreswahl(QWidget* eltern, int vorschlag) {
    QInputDialog dialog(eltern);
    dialog.setObjectName(QStringLiteral("JahrDialog"));
    dialog.setWindowTitle(kAbrufTitel);
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setLabelText(QStringLiteral("Die Losungen welchen Jahres herunterladen?"));
    dialog.setIntRange(1000, 9999);
    dialog.setIntValue(vorschlag);
    dialog.setOkButtonText(QStringLiteral("Herunterladen"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    // The dialog's spin box is found by type only to give it an accessible name; if none is found,
    // the dialog works without one.
    if (auto* feld = dialog.findChild<QSpinBox*>())
        feld->setAccessibleName(QStringLiteral("Jahr"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.intValue();
}

// "\n" of the engine's sentences as the boxes' line ends.
QString Boxtext(const std::string& s) {
    return Text(s).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

} // namespace

// Verweis carries the terms address from the core, so the box can show it next to the
// Herunterladen and Abbrechen buttons.
Meldung BedingungenFrage() {
    Meldung m{kAbrufTitel,
              QStringLiteral("Die Losungen werden nach den Nutzungsbedingungen des Herausgebers "
                             "abgegeben. Wer sie herunterlädt, nimmt diese Bedingungen an."),
              Symbol::Frage, Knoepfe::HerunterladenAbbrechen};
    m.Verweis = Text(publish::BedingungenAdresse());
    return m;
}

Abrufsteuerung::Abrufsteuerung(Arbeitsfenster& fenster, Sperrarbeit& arbeit, Meldungen& meldungen,
                               Fenstermodell& modell, publish::Profilorte orte, QObject* parent)
    : QObject(parent), Jahreswahl(StandardJahreswahl), fenster_(fenster), arbeit_(arbeit),
      meldungen_(meldungen), modell_(modell), orte_(std::move(orte)) {
    // The action has this object as its parent, so it lives exactly as long as the controller.
    abrufAktion_ = new QAction(kAbrufMenue, this);
    connect(abrufAktion_, &QAction::triggered, this, &Abrufsteuerung::JahrWaehlenUndHerunterladen);
}

QProgressDialog* Abrufsteuerung::Fortschrittsbox() const { return box_; }

void Abrufsteuerung::JahrWaehlenUndHerunterladen() {
    // A trigger while other work runs does nothing; Herunterladen checks again for callers that
    // reach it directly.
    if (arbeit_.Laeuft())
        return;
    // The proposal is the local year of Uhr plus one, e.g. a clock in 2025 proposes 2026. A
    // cancelled choice downloads nothing.
    if (const std::optional<int> jahr = Jahreswahl(fenster_.Fenster(), Lokal(Uhr()).Jahr + 1))
        Herunterladen(*jahr);
}

bool Abrufsteuerung::Herunterladen(int jahr) {
    // Returns false, showing no message, while other work runs.
    if (arbeit_.Laeuft())
        return false;
    // The publisher file is read again on every call. A failed read shows its Beschreibung in a
    // critical box, and nothing starts.
    const publish::Herausgeberdatei datei = publish::HerausgeberLesen(orte_);
    if (!datei) {
        meldungen_.Zeigen(fenster_.Fenster(),
                          {kAbrufTitel, Boxtext(datei.Beschreibung), Symbol::Kritisch});
        return false;
    }
    publish::Abrufauftrag auftrag;
    auftrag.Jahr = jahr;
    auftrag.Systemordner = modell_.Bereich().Systemordner;
    // The date of the day comes from the same injected clock as the proposal, so tests can fix it.
    auftrag.Heute = TagesdatumVon(Lokal(Uhr()));
    // The question comes only while the file reports the terms as not accepted, and any answer but
    // Herunterladen ends without starting. The acceptance travels to the core inside the auftrag.
    if (!datei.Angaben.BedingungenAkzeptiert()) {
        if (meldungen_.Zeigen(fenster_.Fenster(), BedingungenFrage()) != Antwort::Herunterladen)
            return false;
        auftrag.BedingungenAnnehmen = true;
    }

    // The box with "Abbrechen"; the window's own progress bar moves along.
    auto* box = new QProgressDialog(
        QStringLiteral("Die Losungen %1 werden heruntergeladen …").arg(jahr),
        QStringLiteral("Abbrechen"), 0, kSchritte, fenster_.Fenster());
    box->setObjectName(QStringLiteral("AbrufFortschritt"));
    box->setWindowTitle(kAbrufTitel);
    box->setAccessibleName(kAbrufTitel);
    // With autoClose and autoReset off, reaching kSchritte neither hides nor resets the box before
    // the finishing lambda removes it. Minimum duration 0 shows it at once.
    box->setAutoClose(false);
    box->setAutoReset(false);
    box->setMinimumDuration(0);
    box->setValue(0);
    box_ = box;
    // Cancelling only asks the work to stop. The box stays until the finish, where an Abgebrochen
    // result shows no message.
    connect(box, &QProgressDialog::canceled, this, [this] { arbeit_.Abbrechen(); });

    // The worker lambda writes this result and the finishing lambda reads it; the shared pointer
    // keeps it alive after this call returns.
    auto ergebnis = std::make_shared<publish::Abrufergebnis>();
    // Copied so that the worker captures its own locations rather than reading this object's
    // member.
    const publish::Profilorte orte = orte_;
    const bool gestartet = arbeit_.Starten(
        kSchritte,
        [ergebnis, orte, auftrag, anzeige = QPointer<QProgressDialog>(box)](
            const Arbeitsmittel& mittel) mutable {
            // The core checks the worker's cancel flag through the auftrag.
            auftrag.Abbrechen = mittel.Abbruch;
            // mittel is captured by reference; this is usable because JahrgangAbrufen calls it
            // only while the worker lambda runs.
            auftrag.Fortschritt = [&mittel, anzeige](std::uint64_t empfangen,
                                                     std::uint64_t erwartet) {
                // An unknown total of 0 reports no progress, which also avoids a division by zero.
                if (erwartet == 0)
                    return;
                // Scales to thousandths in 64-bit arithmetic and clamps to kSchritte: 250 of 1000
                // bytes gives 250, and 3000 of 2000 gives 1000.
                const int wert = static_cast<int>(std::min<std::uint64_t>(
                    kSchritte, empfangen * static_cast<std::uint64_t>(kSchritte) / erwartet));
                mittel.Fortschritt(wert);
                // The box is set through Senden rather than from the worker. The QPointer copy
                // skips a box that is already destroyed.
                mittel.Senden([anzeige, wert] {
                    if (anzeige)
                        anzeige->setValue(wert);
                });
            };
            *ergebnis = publish::JahrgangAbrufen(orte, auftrag);
        },
        [this, ergebnis] {
            // deleteLater leaves the destruction to the event loop. Clearing box_ makes
            // Fortschrittsbox return null after the end.
            if (box_)
                box_->deleteLater();
            box_ = nullptr;
            const bool gut = static_cast<bool>(*ergebnis);
            if (gut) {
                // The model gets the year only if Jahr::AusZahl accepts the number; the success
                // message is shown either way.
                if (const std::optional<Jahr> j = Jahr::AusZahl(ergebnis->Import.Jahr)) {
                    modell_.JahrAktualisieren(*j);
                    modell_.JahrMarkieren(*j);
                }
                meldungen_.Zeigen(fenster_.Fenster(),
                                  {kAbrufTitel,
                                   QStringLiteral("Die Losungsdaten für das Jahr %1 wurden "
                                                  "heruntergeladen und importiert (%2 Tage).")
                                       .arg(ergebnis->Import.Jahr)
                                       .arg(ergebnis->Import.Tage),
                                   Symbol::Information});
            } else if (ergebnis->Fehler != publish::Abruffehler::Abgebrochen) {
                // A refusal of the terms' question never gets here; every other failure
                // names the manual way in its own words.
                meldungen_.Zeigen(fenster_.Fenster(),
                                  {kAbrufTitel, Boxtext(ergebnis->Beschreibung),
                                   ergebnis->Fehler == publish::Abruffehler::NichtBereit
                                       ? Symbol::Information
                                       : Symbol::Kritisch});
            }
            // Emitted for every started download, including a cancelled or failed one, after any
            // message.
            emit Beendet(gut);
        });
    // If Starten refuses, the box is never shown: it is removed, box_ is cleared and false is
    // returned.
    if (!gestartet) {
        box->deleteLater();
        box_ = nullptr;
        return false;
    }
    box->show();
    return true;
}

} // namespace tf::gui
