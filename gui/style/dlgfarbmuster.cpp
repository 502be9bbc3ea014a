/*
 * Asks the user for a preset name and decides whether the dialog may close. NameAbfragen fills the
 * field, selects it and runs the dialog modally. OK trims the text into EinstellName; when
 * EinstellungsStand already holds that name, it asks through Meldungen whether to overwrite, and
 * anything but Yes keeps the dialog open. Cancel or Escape end in reject, which empties
 * EinstellName. The dialog centres itself on its screen whenever it is shown.
 */
#include "gui/style/dlgfarbmuster.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/data/zeichensatz.h"

namespace tf::gui {

namespace {

// Only Yes lets the save go on; No and Cancel both send the user back to the name field with the
// dialog still open.
const Meldung kUeberschreibenFrage{
    "Einstellung speichern",
    "Es ist bereits eine Einstellung unter diesem Namen gespeichert!\r\n\r\n"
    "Soll die Einstellung überschrieben werden?",
    Symbol::Frage, Knoepfe::JaNeinAbbrechen};

} // namespace

// With CustomizeWindowHint plus WindowTitleHint the window keeps its title bar but loses the other
// title-bar buttons.
DlgFarbmuster::DlgFarbmuster(const EinstellungsStand& stand, Meldungen& meldungen, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), stand_(stand),
      meldungen_(meldungen) {
    setWindowTitle("Einstellung speichern unter");
    setFixedSize(218, 145);

    Label1 = new QLabel("Geben Sie den Namen ein, unter dem die aktuelle Einstellung in der "
                        "Liste gespeichert werden soll:",
                        this);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(8, 8, 201, 57);
    Text1 = new QLineEdit(this);
    Text1->setGeometry(24, 72, 169, 19);
    BefOK = new QPushButton("OK", this);
    BefOK->setGeometry(8, 112, 81, 25);
    BefOK->setDefault(true);
    BefAbbrechen = new QPushButton("Abbrechen", this);
    BefAbbrechen->setGeometry(128, 112, 81, 25);

    connect(BefOK, &QPushButton::clicked, this, &DlgFarbmuster::BefOKClick);
    connect(BefAbbrechen, &QPushButton::clicked, this, &DlgFarbmuster::reject);
}

void DlgFarbmuster::NameAbfragen(const QString& vorschlag) {
    Text1->setText(vorschlag);
    Text1->selectAll();
    Text1->setFocus();
    exec();
}

void DlgFarbmuster::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    if (const QScreen* bildschirm = screen()) {
        const QRect flaeche = bildschirm->geometry();
        // Done after the base showEvent so that the final size is used; the dialog's centre is put
        // on the centre of the whole screen geometry.
        move(flaeche.center() - rect().center());
    }
}

void DlgFarbmuster::BefOKClick() {
    // The same trimmed text is used for the existence check and as the result, so " Blau " and
    // "Blau" count as one name.
    EinstellName =
        QString::fromStdString(std::string(OhneRandLeerzeichen(Text1->text().toStdString())));
    // EinstellName already holds the trimmed text here; if the user later cancels, reject clears
    // it again.
    if (stand_.NameVorhanden(EinstellName.toStdString()) &&
        meldungen_.Zeigen(this, kUeberschreibenFrage) != Antwort::Ja) {
        Text1->setFocus();
        return;
    }
    accept();
}

void DlgFarbmuster::reject() {
    // Cleared before closing, so the Cancel button and Escape, which both end in reject, leave the
    // caller an empty name.
    EinstellName.clear();
    QDialog::reject();
}

} // namespace tf::gui
