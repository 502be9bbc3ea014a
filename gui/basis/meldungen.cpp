#include "gui/basis/meldungen.h"

#include <QMessageBox>
#include <QPushButton>

namespace tf::gui {

namespace {

QMessageBox::Icon Icon(Symbol s) {
    switch (s) {
    case Symbol::Frage:
        return QMessageBox::Question;
    case Symbol::Kritisch:
        return QMessageBox::Critical;
    case Symbol::Keins:
        return QMessageBox::NoIcon;
    case Symbol::Information:
        break;
    }
    return QMessageBox::Information;
}

// The box of `meldung` with its title, icon and text; buttons are added by the caller.
void BoxEinrichten(QMessageBox& box, const Meldung& meldung) {
    QString text = meldung.Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setIcon(Icon(meldung.Art));
    box.setWindowTitle(meldung.Titel.isEmpty() ? kAnwendungstitel : meldung.Titel);
    box.setText(text);
    if (meldung.ImmerOben)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

void Meldungsfenster::Hinweisen(QWidget* eltern, const Meldung& meldung) {
    auto* box = new QMessageBox(eltern);
    BoxEinrichten(*box, meldung);
    box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setModal(false);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

Antwort Meldungsfenster::Zeigen(QWidget* eltern, const Meldung& meldung) {
    QMessageBox box(eltern);
    BoxEinrichten(box, meldung);
    if (meldung.Tasten == Knoepfe::OK) {
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
        return Antwort::OK;
    }
    QPushButton* ja = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton* nein = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
    QPushButton* abbrechen = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(ja);
    box.setEscapeButton(abbrechen);
    box.exec();
    if (box.clickedButton() == ja)
        return Antwort::Ja;
    if (box.clickedButton() == nein)
        return Antwort::Nein;
    return Antwort::Abbrechen;
}

} // namespace tf::gui
