#pragma once
// The presets list List1: keeps the list widget in step with the presets model, applies a
// picked preset, and runs save and delete with their dialog and question.
#include <QObject>
#include <QRect>

#include "core/style/vorgaben.h"
#include "gui/app/meldungen.h"
#include "gui/style/steuerflags.h"

class QListWidget;
class QWidget;

namespace tf::gui {

// Places that hide the sort key: the frame 2 pixels inside the bordered box, the list
// `schluesselBreite` + 1 pixels left of the frame and 1 pixel above it, as wide as the frame
// + 2 + `schluesselBreite` and as high as the frame + 2 (the frame clips it).
struct ListenGeometrie {
    QRect FrameListe; // in the box's parent
    QRect List1;      // in FrameListe
};
ListenGeometrie VorgabenListeGeometrie(const QRect& bez3D, int schluesselBreite);

// Width of the sort key "00000000000000    " in the list's font.
int SchluesselBreite(const QWidget& liste);

class VorgabenListe : public QObject {
    Q_OBJECT
  public:
    VorgabenListe(QListWidget* list1, EinstellungsStand& stand, Steuerflags& flags,
                  Meldungen& meldungen, QWidget* dialogEltern);

    // Rebuilds the entries from the model in list order and selects the model's selection,
    // without applying anything.
    void ListeAbgleichen();

    // Removes the selection; the current style stays.
    void AuswahlAufheben();

    // BefSpeichern: asks for a name and saves the current style under it.
    void Speichern();
    // BefLöschen: deletes the marked preset after a Yes.
    void Loeschen();

  signals:
    // A preset became the current style: the controls and the preview must follow.
    void VorgabeAngewendet();

  private:
    void Gewaehlt(int zeile);
    void WidgetAuswahlSetzen(int zeile);

    QListWidget* list1_;
    EinstellungsStand& stand_;
    Steuerflags& flags_;
    Meldungen& meldungen_;
    QWidget* dialogEltern_;
};

} // namespace tf::gui
