#pragma once
// A tab strip whose pages are separate frames of the window: it only draws the tabs and the
// pane border and reports which tab to show. Switching on mouse-down guesses the tab from the
// horizontal position alone; click (also by keyboard) and mouse-up report the selected tab.
#include <QList>
#include <QWidget>

class QTabBar;

namespace tf::gui {

// The 1-based tab under horizontal position x, from the tabs' left edges (same coordinates):
// the last tab whose left edge is at or left of x; 1 when none.
int RegisterUnterX(const QList<int>& linkeKanten, int x);

class Registerleiste : public QWidget {
    Q_OBJECT
  public:
    // A strip at `ort` in `parent` with one tab per title.
    Registerleiste(const QStringList& titel, const QRect& ort, QWidget* parent);

    QTabBar* Tabs() const { return tabs_; }
    // The selected tab, 1-based.
    int Gewaehlt() const;
    // Selects a tab (1-based) without reporting it.
    void Waehlen(int index);

  signals:
    // A tab (1-based) should be shown.
    void Gewechselt(int neuindex);

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void paintEvent(QPaintEvent* ereignis) override;
    void resizeEvent(QResizeEvent* ereignis) override;
    void mousePressEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;

  private:
    void TabzeileLegen();
    // Mouse-down guess from x in this widget's coordinates.
    void Gedrueckt(int x);

    QTabBar* tabs_;
};

} // namespace tf::gui
