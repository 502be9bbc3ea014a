/*
 * Shows and edits the two reminder choices kept in the publisher file, and shows whether the terms
 * were accepted. Laden reads the file through publish::HerausgeberLesen when the widget is built
 * and each time it is shown, and sets the boxes while laedt_ is raised. A toggle by the user leads
 * to Speichern, which reads the file again, changes the two flags and writes it with
 * HerausgeberSpeichern. Speichern then calls Laden, so the boxes always end up showing what the
 * file holds.
 */
#include "gui/app/herausgeberwahl.h"

#include <QCheckBox>
#include <QLabel>

#include "core/publish/herausgeber.h"
#include "gui/basis/platzieren.h"
#include "gui/basis/text.h"

namespace tf::gui {

namespace {

const QString kTitel = QStringLiteral("Losungen des Herausgebers");

// "2026-12-01" as "01.12.2026".
QString DatumAnzeigen(const std::string& iso) {
    // Only the length is checked. Any string that is not exactly 10 characters long is shown
    // unchanged, and a 10-character string is cut by position without checking its digits or
    // dashes.
    if (iso.size() != 10)
        return Text(iso);
    return Text(iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4));
}

} // namespace

Herausgeberwahl::Herausgeberwahl(publish::Profilorte orte, Meldungen& meldungen, QWidget* eltern)
    : QWidget(eltern), orte_(std::move(orte)), meldungen_(meldungen) {
    setObjectName(QStringLiteral("Herausgeberwahl"));
    resize(217, 180);
    Bezeichnung(this, "LabelHerausgeber", kTitel + QStringLiteral(":"), QPoint(0, 0));
    labelBedingungen_ = Bezeichnung(this, "LabelBedingungen", {}, QRect(0, 20, 217, 56));
    labelBedingungen_->setWordWrap(true);
    // The long captions break by hand; the screen reader says them in one line.
    checkErinnern_ = Kasten(this, "CheckErinnern", QStringLiteral("Im Winter an das neue Jahr\nerinnern"),
                            {0, 84, 217, 36},
                            "Zwischen 15. November und 15. Januar eine Meldung auf dem "
                            "Schreibtisch, wenn einem Profil das neue Jahr fehlt",
                            true);
    checkErinnern_->setAccessibleName(kErinnernText);
    checkAutomatisch_ = Kasten(
        this, "CheckAutomatisch",
        QStringLiteral("Neues Jahr automatisch\nherunterladen, erstellen und\nveröffentlichen"),
        {0, 124, 217, 54},
        "Die Erinnerung lädt das neue Jahr selbst herunter, erstellt es im Stil des Vorjahres "
        "und veröffentlicht es mit jedem Profil (erst nach Annahme der Nutzungsbedingungen)");
    checkAutomatisch_->setAccessibleName(kAutomatischText);

    // The guard matters because Laden's setChecked calls also emit toggled. Without it, every load
    // would write the file again, possibly while the second box still shows its old value.
    connect(checkErinnern_, &QCheckBox::toggled, this, [this](bool an) {
        if (!laedt_)
            Speichern(an, checkAutomatisch_->isChecked());
    });
    connect(checkAutomatisch_, &QCheckBox::toggled, this, [this](bool an) {
        if (!laedt_)
            Speichern(checkErinnern_->isChecked(), an);
    });
    Laden();
}

void Herausgeberwahl::showEvent(QShowEvent* ereignis) {
    QWidget::showEvent(ereignis);
    Laden();
}

void Herausgeberwahl::Laden() {
    const publish::Herausgeberdatei datei = publish::HerausgeberLesen(orte_);
    laedt_ = true;
    // The boxes are set from the read values before the file's state is checked. A broken file
    // therefore still shows whatever values the result carries, and then the boxes are disabled.
    checkErinnern_->setChecked(datei.Angaben.Erinnern);
    checkAutomatisch_->setChecked(datei.Angaben.Automatisch);
    laedt_ = false;
    if (!datei) {
        // A broken file is mended by hand; the boxes would overwrite nothing.
        labelBedingungen_->setText(Text(datei.Beschreibung));
        checkErinnern_->setEnabled(false);
        checkAutomatisch_->setEnabled(false);
        return;
    }
    // The reminder box is enabled whenever the file is readable. The automatic box is enabled only
    // once the terms carry an acceptance.
    const bool angenommen = datei.Angaben.BedingungenAkzeptiert();
    labelBedingungen_->setText(
        angenommen ? QStringLiteral("Die Nutzungsbedingungen des Herausgebers wurden am %1 "
                                    "angenommen.")
                         .arg(DatumAnzeigen(datei.Angaben.BedingungenAngenommen))
                   : QStringLiteral("Die Nutzungsbedingungen des Herausgebers werden beim ersten "
                                    "Herunterladen angenommen (Kontextmenü der Jahresliste)."));
    checkErinnern_->setEnabled(true);
    checkAutomatisch_->setEnabled(angenommen);
}

void Herausgeberwahl::Speichern(bool erinnern, bool automatisch) {
    publish::Herausgeberdatei datei = publish::HerausgeberLesen(orte_);
    // e starts as the read result. If the file cannot be read, nothing is written, and the
    // description from the read is what gets shown.
    publish::Herausgeberergebnis e = datei;
    if (datei) {
        datei.Angaben.Erinnern = erinnern;
        // Without accepted terms, Automatisch is stored as false even when its box is checked.
        datei.Angaben.Automatisch = automatisch && datei.Angaben.BedingungenAkzeptiert();
        e = publish::HerausgeberSpeichern(orte_, datei.Angaben);
    }
    if (!e)
        meldungen_.Zeigen(window(), {kTitel, Text(e.Beschreibung).replace(QStringLiteral("\n"),
                                                                          QStringLiteral("\r\n")),
                                     Symbol::Kritisch});
    // Laden runs after success and after failure alike. A failed write puts the boxes back to the
    // file's values, and a dropped Automatisch unchecks its box again. Its toggled signal then
    // arrives with laedt_ set, so no second save follows.
    Laden();
}

} // namespace tf::gui
