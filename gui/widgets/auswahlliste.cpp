/*
 * Implements a list that reports only the user's picks. Mouse and key presses go to QListWidget
 * first, and Gewaehlt is then emitted from the row they produced. AuswahlZeigen sets the row with
 * signals blocked. A separate event filter, owned by the view it is installed on, swallows every
 * non-left mouse button on that view's viewport.
 */
#include "gui/widgets/auswahlliste.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace tf::gui {

namespace {

class Linksklickfilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        switch (ereignis->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // Accepting and consuming the press, release and double click keeps the view from
            // marking anything; the context-menu event is a different event type and still gets
            // through.
            if (static_cast<QMouseEvent*>(ereignis)->button() != Qt::LeftButton) {
                ereignis->accept();
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(objekt, ereignis);
    }
};

} // namespace

void NurLinksklickWaehlt(QAbstractItemView* ansicht) {
    // The filter is parented to the view and is deleted with it.
    ansicht->viewport()->installEventFilter(new Linksklickfilter(ansicht));
}

void Auswahlliste::AuswahlZeigen(int zeile) {
    // Blocked so the program's change emits no Qt selection signals; Gewaehlt comes only from the
    // event handlers.
    const QSignalBlocker sperre(this);
    if (zeile < 0) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(zeile);
}

void Auswahlliste::mousePressEvent(QMouseEvent* ereignis) {
    QListWidget::mousePressEvent(ereignis);
    // Only a left press on an entry reports, even when that entry is already current; a press
    // below the last entry gives an invalid index and reports nothing.
    if (ereignis->button() != Qt::LeftButton)
        return;
    const QModelIndex getroffen = indexAt(ereignis->position().toPoint());
    if (getroffen.isValid())
        emit Gewaehlt(getroffen.row());
}

void Auswahlliste::keyPressEvent(QKeyEvent* ereignis) {
    const int vorher = currentRow();
    // Focus can make a row current without selecting it. Remembering that lets the first key on
    // that row, such as Space, count as a pick.
    const bool warGewaehlt = vorher >= 0 && item(vorher)->isSelected();
    QListWidget::keyPressEvent(ereignis);
    const int nachher = currentRow();
    // A move to another entry, or the first key on an entry that focus only made current.
    if (nachher >= 0 && (nachher != vorher || (!warGewaehlt && item(nachher)->isSelected())))
        emit Gewaehlt(nachher);
}

} // namespace tf::gui
