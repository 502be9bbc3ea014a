/*
 * Builds QMessageBox and QInputDialog boxes from a Meldung. BoxEinrichten sets the title, icon,
 * text and optional link for every box. Hinweisen shows a non-modal box that deletes itself.
 * Waehlen runs a modal box whose buttons, Enter default, escape button and optional choice list
 * follow the Meldung's Knoepfe, and Zeigen is Waehlen without the choice index. Eingeben asks for
 * one line of text. Texts arrive with CR LF line ends, which become plain newlines before display.
 */
#include "gui/basis/meldungen.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace tf::gui {

namespace {

// Information, and any value not listed, ends at the Information icon after the switch.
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
    // Each CR LF becomes one LF, the line break the box shows.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setIcon(Icon(meldung.Art));
    // An empty title falls back to the application title.
    box.setWindowTitle(meldung.Titel.isEmpty() ? kAnwendungstitel : meldung.Titel);
    if (meldung.Verweis.isEmpty()) {
        box.setText(text);
    } else {
        // The text as it is, the address as a link below it.
        box.setTextFormat(Qt::RichText);
        // Escaping first keeps characters such as < and & literal; newlines then become <br>,
        // since rich text ignores them. The address is escaped both for the href and for the
        // visible link.
        box.setText(text.toHtmlEscaped().replace(QStringLiteral("\n"), QStringLiteral("<br>")) +
                    QStringLiteral("<br><br><a href=\"%1\">%2</a>")
                        .arg(meldung.Verweis.toHtmlEscaped(), meldung.Verweis.toHtmlEscaped()));
        // Makes the link clickable instead of plain selectable text.
        box.setTextInteractionFlags(Qt::TextBrowserInteraction);
    }
    if (meldung.ImmerOben)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

void Meldungsfenster::Hinweisen(QWidget* eltern, const Meldung& meldung) {
    // On the heap and left to WA_DeleteOnClose, because the box outlives this call.
    auto* box = new QMessageBox(eltern);
    BoxEinrichten(*box, meldung);
    box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setModal(false);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

Antwort Meldungsfenster::Zeigen(QWidget* eltern, const Meldung& meldung) {
    return Waehlen(eltern, meldung).Knopf;
}

Meldungen::Wahlantwort Meldungsfenster::Waehlen(QWidget* eltern, const Meldung& meldung) {
    QMessageBox box(eltern);
    BoxEinrichten(box, meldung);
    // The choices below the text, across the box's columns.
    QComboBox* wahl = nullptr;
    // With one choice or none no list is shown, and gewaehlt gives 0.
    if (meldung.Wahl.size() > 1) {
        wahl = new QComboBox(&box);
        wahl->setObjectName(QStringLiteral("KomboWahl"));
        wahl->addItems(meldung.Wahl);
        wahl->setAccessibleName(QStringLiteral("Auswahl"));
        // Between the text and the buttons: the button row moves one down.
        auto* raster = qobject_cast<QGridLayout*>(box.layout());
        auto* leiste = box.findChild<QDialogButtonBox*>();
        // The list is placed only when the box's layout is a grid holding the button box;
        // otherwise it belongs to the box without a place in any layout.
        if (raster && leiste && raster->indexOf(leiste) >= 0) {
            int zeile = 0, spalte = 0, zeilen = 0, spalten = 0;
            // Example: button box at row 3, column 0, spanning 2 columns: the list takes row 3
            // across both columns and the button box moves to row 4.
            raster->getItemPosition(raster->indexOf(leiste), &zeile, &spalte, &zeilen, &spalten);
            raster->removeWidget(leiste);
            raster->addWidget(wahl, zeile, spalte, 1, spalten);
            raster->addWidget(leiste, zeile + 1, spalte, zeilen, spalten);
        }
    }
    // currentIndex is -1 for an empty list; it is clamped to 0.
    const auto gewaehlt = [&] { return wahl ? std::max(0, wahl->currentIndex()) : 0; };
    // The buttons of each kind with the answer each gives; the first is the default, the last
    // is what closing the box means.
    struct Knopf {
        QString Text;
        QMessageBox::ButtonRole Rolle;
        Antwort Bedeutung;
    };
    std::vector<Knopf> knoepfe;
    switch (meldung.Tasten) {
    case Knoepfe::OK:
        knoepfe = {{QStringLiteral("OK"), QMessageBox::AcceptRole, Antwort::OK}};
        break;
    case Knoepfe::JaNeinAbbrechen:
        knoepfe = {{QStringLiteral("Ja"), QMessageBox::YesRole, Antwort::Ja},
                   {QStringLiteral("Nein"), QMessageBox::NoRole, Antwort::Nein},
                   {QStringLiteral("Abbrechen"), QMessageBox::RejectRole, Antwort::Abbrechen}};
        break;
    case Knoepfe::JaNein:
        knoepfe = {{QStringLiteral("Ja"), QMessageBox::YesRole, Antwort::Ja},
                   {QStringLiteral("Nein"), QMessageBox::NoRole, Antwort::Nein}};
        break;
    case Knoepfe::VertrauenAbbrechen:
        // Trust is never the default: the user has to compare the fingerprint first.
        knoepfe = {{QStringLiteral("Abbrechen"), QMessageBox::RejectRole, Antwort::Abbrechen},
                   {QStringLiteral("Vertrauen"), QMessageBox::AcceptRole, Antwort::Vertrauen}};
        break;
    case Knoepfe::SpaeterVeroeffentlichen:
        knoepfe = {{QStringLiteral("Später"), QMessageBox::RejectRole, Antwort::Spaeter},
                   {QStringLiteral("Jetzt veröffentlichen"), QMessageBox::ActionRole,
                    Antwort::Veroeffentlichen}};
        break;
    case Knoepfe::AbbrechenUebernehmen:
        // Taking a changed key is never the default.
        knoepfe = {{QStringLiteral("Abbrechen"), QMessageBox::RejectRole, Antwort::Abbrechen},
                   {QStringLiteral("Neuen Schlüssel übernehmen …"), QMessageBox::AcceptRole,
                    Antwort::Uebernehmen}};
        break;
    case Knoepfe::HerunterladenAbbrechen:
        knoepfe = {{QStringLiteral("Herunterladen"), QMessageBox::AcceptRole, Antwort::Herunterladen},
                   {QStringLiteral("Abbrechen"), QMessageBox::RejectRole, Antwort::Abbrechen}};
        break;
    case Knoepfe::SpaeterHerunterladen:
        knoepfe = {{QStringLiteral("Später"), QMessageBox::RejectRole, Antwort::Spaeter},
                   {QStringLiteral("Jetzt herunterladen"), QMessageBox::ActionRole,
                    Antwort::Herunterladen}};
        break;
    case Knoepfe::SpeichernVerwerfenAbbrechen:
        knoepfe = {{QStringLiteral("Speichern"), QMessageBox::AcceptRole, Antwort::Speichern},
                   {QStringLiteral("Verwerfen"), QMessageBox::DestructiveRole, Antwort::Verwerfen},
                   {QStringLiteral("Abbrechen"), QMessageBox::RejectRole, Antwort::Abbrechen}};
        break;
    }
    std::vector<QPushButton*> gebaut;
    for (const Knopf& k : knoepfe)
        gebaut.push_back(box.addButton(k.Text, k.Rolle));
    // The first button is the default unless Vorgabe names one of the built buttons; a Vorgabe
    // naming none of them is ignored.
    QPushButton* vorgabe = gebaut.front();
    for (std::size_t i = 0; i < gebaut.size(); ++i)
        if (meldung.Vorgabe == knoepfe[i].Bedeutung)
            vorgabe = gebaut[i];
    box.setDefaultButton(vorgabe);
    // For these four kinds the first button, Abbrechen or Später, is what closing means; for every
    // other kind it is the last (Nein, Abbrechen or the single OK).
    const std::size_t schliessen = meldung.Tasten == Knoepfe::VertrauenAbbrechen ||
                                           meldung.Tasten == Knoepfe::SpaeterVeroeffentlichen ||
                                           meldung.Tasten == Knoepfe::SpaeterHerunterladen ||
                                           meldung.Tasten == Knoepfe::AbbrechenUebernehmen
                                       ? 0
                                       : gebaut.size() - 1;
    box.setEscapeButton(gebaut[schliessen]);
    // Blocks in a local event loop until the box is closed.
    box.exec();
    for (std::size_t i = 0; i < gebaut.size(); ++i)
        if (box.clickedButton() == gebaut[i])
            return {knoepfe[i].Bedeutung, gewaehlt()};
    // Reached when no built button was clicked; the answer is then that of the escape button.
    return {knoepfe[schliessen].Bedeutung, gewaehlt()};
}

std::optional<QString> Meldungsfenster::Eingeben(QWidget* eltern, const Meldung& meldung) {
    QInputDialog dialog(eltern);
    dialog.setObjectName(QStringLiteral("EingabeDialog"));
    dialog.setWindowTitle(meldung.Titel.isEmpty() ? kAnwendungstitel : meldung.Titel);
    QString text = meldung.Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    dialog.setLabelText(text);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setOkButtonText(QStringLiteral("Übernehmen"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    // Wide enough for a fingerprint (SHA256: and 43 characters) to be read whole.
    dialog.resize(std::max(dialog.sizeHint().width(), 520), dialog.sizeHint().height());
    // The dialog's own line edit, found by type, gets an accessible name.
    if (auto* feld = dialog.findChild<QLineEdit*>())
        feld->setAccessibleName(QStringLiteral("Eingabe"));
    if (meldung.ImmerOben)
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Cancel, Escape and closing the window all give nullopt; accepted text is returned untrimmed.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace tf::gui
