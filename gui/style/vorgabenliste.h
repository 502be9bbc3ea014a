#pragma once
// The presets list List1: shows the model's presets and selection, applies a preset the user
// picks, and runs save and delete with their dialog and question.
#include <QObject>
#include <QRect>

#include "gui/basis/meldungen.h"

class QWidget;

namespace tf::gui {

class Auswahlliste;
class Fenstermodell;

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
    VorgabenListe(Auswahlliste* list1, Fenstermodell& modell, Meldungen& meldungen,
                  QWidget* dialogEltern);

    // Brings the entries (when they differ) and the selection in line with the model, without
    // applying anything.
    void ListeAbgleichen();

    // BefSpeichern: asks for a name and saves the current style under it.
    void Speichern();
    // BefLöschen: deletes the marked preset after a Yes.
    void Loeschen();

  private:
    void Gewaehlt(int zeile);

    Auswahlliste* list1_;
    Fenstermodell& modell_;
    Meldungen& meldungen_;
    QWidget* dialogEltern_;
};

} // namespace tf::gui
