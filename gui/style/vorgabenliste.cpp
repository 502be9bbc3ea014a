#include "gui/style/vorgabenliste.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "gui/style/dlgfarbmuster.h"

namespace tf::gui {

namespace {

const Meldung kLoeschenFrage{"Einstellung löschen",
                             "Soll die markierte Einstellung wirklich gelöscht werden?",
                             Symbol::Frage, Knoepfe::JaNeinAbbrechen};

} // namespace

ListenGeometrie VorgabenListeGeometrie(const QRect& bez3D, int schluesselBreite) {
    const QRect frame = bez3D.adjusted(2, 2, -2, -2);
    return {frame, QRect(-(schluesselBreite + 1), -1, frame.width() + 2 + schluesselBreite,
                         frame.height() + 2)};
}

int SchluesselBreite(const QWidget& liste) {
    return liste.fontMetrics().horizontalAdvance(QString::fromUtf8("00000000000000    "));
}

VorgabenListe::VorgabenListe(QListWidget* list1, EinstellungsStand& stand, Steuerflags& flags,
                             Meldungen& meldungen, QWidget* dialogEltern)
    : QObject(list1), list1_(list1), stand_(stand), flags_(flags), meldungen_(meldungen),
      dialogEltern_(dialogEltern) {
    connect(list1_, &QListWidget::currentRowChanged, this, &VorgabenListe::Gewaehlt);
}

void VorgabenListe::WidgetAuswahlSetzen(int zeile) {
    const QSignalBlocker sperre(list1_);
    list1_->setCurrentRow(zeile);
    if (zeile < 0)
        list1_->clearSelection();
}

void VorgabenListe::ListeAbgleichen() {
    {
        const QSignalBlocker sperre(list1_);
        list1_->clear();
        for (const std::string& name : stand_.List1())
            list1_->addItem(QString::fromStdString(name));
    }
    WidgetAuswahlSetzen(stand_.Auswahl());
}

void VorgabenListe::AuswahlAufheben() {
    stand_.AuswahlAufheben();
    WidgetAuswahlSetzen(-1);
}

void VorgabenListe::Gewaehlt(int zeile) {
    if (flags_.ListeGesperrt) {
        // Picking does nothing: the list keeps showing the model's selection.
        WidgetAuswahlSetzen(stand_.Auswahl());
        return;
    }
    if (stand_.AuswahlSetzen(zeile))
        emit VorgabeAngewendet();
}

void VorgabenListe::Speichern() {
    QString name;
    {
        DlgFarbmuster dialog(stand_, meldungen_, dialogEltern_);
        dialog.NameAbfragen(QString::fromStdString(stand_.Namensvorschlag()));
        name = dialog.EinstellName;
    }
    if (!stand_.AktuelleSpeichern(name.toStdString()))
        return;
    // The saved preset is selected and applied, as a pick in the list would.
    ListeAbgleichen();
    emit VorgabeAngewendet();
}

void VorgabenListe::Loeschen() {
    if (stand_.Auswahl() < 0)
        return;
    if (meldungen_.Zeigen(dialogEltern_, kLoeschenFrage) != Antwort::Ja)
        return;
    stand_.MarkierteLoeschen();
    ListeAbgleichen();
}

} // namespace tf::gui
