/*
 * Keeps the presets list widget in step with the model's EinstellungsStand and runs the preset
 * commands. ListeAbgleichen rebuilds the entries only when names or order differ, then shows the
 * model's selection without reporting it. A user pick arrives through Auswahlliste::Gewaehlt and
 * reaches VorgabeWaehlen unless that preset is already selected. Save and delete first ask the
 * user, then hand the result to the model.
 */
#include "gui/style/vorgabenliste.h"

#include "gui/modell/fenstermodell.h"
#include "gui/style/dlgfarbmuster.h"
#include "gui/widgets/auswahlliste.h"

namespace tf::gui {

namespace {

const Meldung kLoeschenFrage{"Einstellung löschen",
                             "Soll die markierte Einstellung wirklich gelöscht werden?",
                             Symbol::Frage, Knoepfe::JaNeinAbbrechen};

} // namespace

// Example: a box at (10,10) of size 100×80 with a key width of 50 gives a frame at (12,12) of size
// 96×76 and a list at (-51,-1) of size 148×78.
ListenGeometrie VorgabenListeGeometrie(const QRect& bez3D, int schluesselBreite) {
    const QRect frame = bez3D.adjusted(2, 2, -2, -2);
    return {frame, QRect(-(schluesselBreite + 1), -1, frame.width() + 2 + schluesselBreite,
                         frame.height() + 2)};
}

int SchluesselBreite(const QWidget& liste) {
    return liste.fontMetrics().horizontalAdvance(QString::fromUtf8("00000000000000    "));
}

VorgabenListe::VorgabenListe(Auswahlliste* list1, Fenstermodell& modell, Meldungen& meldungen,
                             QWidget* dialogEltern)
    : QObject(list1), list1_(list1), modell_(modell), meldungen_(meldungen),
      dialogEltern_(dialogEltern) {
    connect(list1_, &Auswahlliste::Gewaehlt, this, &VorgabenListe::Gewaehlt);
}

void VorgabenListe::ListeAbgleichen() {
    const std::vector<std::string>& namen = modell_.Stand().List1();
    // Entries are compared by count and then by text in order; the rebuild runs under a signal
    // blocker so that clear and addItem report nothing.
    bool gleich = list1_->count() == static_cast<int>(namen.size());
    for (int i = 0; gleich && i < list1_->count(); ++i)
        gleich = list1_->item(i)->text().toStdString() == namen[static_cast<std::size_t>(i)];
    if (!gleich) {
        const QSignalBlocker sperre(list1_);
        list1_->clear();
        for (const std::string& name : namen)
            list1_->addItem(QString::fromStdString(name));
    }
    // The selection is shown even when the entries were kept.
    list1_->AuswahlZeigen(modell_.Stand().Auswahl());
}

void VorgabenListe::Gewaehlt(int zeile) {
    // Picking the preset that is already selected does not apply it again.
    if (zeile == modell_.Stand().Auswahl())
        return;
    modell_.VorgabeWaehlen(zeile);
}

void VorgabenListe::Speichern() {
    QString name;
    {
        DlgFarbmuster dialog(modell_.Stand(), meldungen_, dialogEltern_);
        dialog.NameAbfragen(QString::fromStdString(modell_.Stand().Namensvorschlag()));
        name = dialog.EinstellName;
    }
    // The saved preset is selected and applied, as a pick in the list would.
    modell_.Speichern(name.toStdString());
}

void VorgabenListe::Loeschen() {
    // With no marked preset (-1) the question is not even asked.
    if (modell_.Stand().Auswahl() < 0)
        return;
    if (meldungen_.Zeigen(dialogEltern_, kLoeschenFrage) != Antwort::Ja)
        return;
    modell_.MarkierteLoeschen();
}

} // namespace tf::gui
