#pragma once
// A list box that tells apart what the user picks from what merely happens to its current row:
// Gewaehlt comes for a click on an entry and for a key the user presses in the list that moves
// to another entry. Focus entering the list (Tab, or a hidden frame handing focus on), which
// makes the toolkit put the current row on the first entry, and any change by program, pick
// nothing.
#include <QListWidget>

namespace tf::gui {

// In `ansicht` only a left click (or a key) marks an entry: right and middle clicks mark
// nothing, and the context menu still opens.
void NurLinksklickWaehlt(QAbstractItemView* ansicht);

class Auswahlliste : public QListWidget {
    Q_OBJECT
  public:
    explicit Auswahlliste(QWidget* eltern = nullptr) : QListWidget(eltern) {}

    // The row shown as picked (selected and current), or none (-1), without reporting it.
    void AuswahlZeigen(int zeile);

  signals:
    void Gewaehlt(int zeile);

  protected:
    void mousePressEvent(QMouseEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
};

} // namespace tf::gui
