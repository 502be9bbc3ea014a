/*
 * Draws a tab strip above a framed pane and reports tab changes as 1-based Gewechselt signals. A
 * QTabBar child spans the full width. Presses on the bar reach Gedrueckt through the event filter,
 * and presses elsewhere reach it through mousePressEvent; both emit the tab guessed from the tabs'
 * left edges. The bar's currentChanged and each release report again, with the release queued so
 * it sees the bar's new selection. Waehlen blocks the bar's signals, so it reports nothing.
 */
#include "gui/widgets/registerleiste.h"

#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace tf::gui {

// Scans from the rightmost edge. With edges {0, 60, 130}, x = 75 stops at index 1 and returns 2,
// while x = -5 matches no edge and returns 1.
int RegisterUnterX(const QList<int>& linkeKanten, int x) {
    for (qsizetype i = linkeKanten.size() - 1; i >= 0; --i)
        if (linkeKanten[i] <= x)
            return static_cast<int>(i) + 1;
    return 1;
}

Registerleiste::Registerleiste(const QStringList& titel, const QRect& ort, QWidget* parent)
    : QWidget(parent), tabs_(new QTabBar(this)) {
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    for (const QString& t : titel)
        tabs_->addTab(t);
    tabs_->installEventFilter(this);
    setFocusProxy(tabs_);
    // The bar counts from 0, so 1 is added; this also fires for presses and keys the bar handles
    // itself.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) { emit Gewechselt(i + 1); });
    setGeometry(ort);
    TabzeileLegen();
}

int Registerleiste::Gewaehlt() const {
    return tabs_->currentIndex() + 1;
}

void Registerleiste::Waehlen(int index) {
    const QSignalBlocker sperre(tabs_);
    tabs_->setCurrentIndex(index - 1);
}

void Registerleiste::Gedrueckt(int x) {
    QList<int> kanten;
    for (int i = 0; i < tabs_->count(); ++i)
        kanten << tabs_->x() + tabs_->tabRect(i).left();
    emit Gewechselt(RegisterUnterX(kanten, x));
}

bool Registerleiste::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == tabs_) {
        if (ereignis->type() == QEvent::MouseButtonPress) {
            auto* maus = static_cast<QMouseEvent*>(ereignis);
            // The press is mapped to this widget's coordinates for the guess and is not consumed,
            // so the bar still selects the tab itself.
            if (maus->button() == Qt::LeftButton)
                Gedrueckt(tabs_->mapToParent(maus->position().toPoint()).x());
        } else if (ereignis->type() == QEvent::MouseButtonRelease) {
            // After the tab bar has handled the release.
            QMetaObject::invokeMethod(
                this, [this] { emit Gewechselt(Gewaehlt()); }, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(objekt, ereignis);
}

void Registerleiste::mousePressEvent(QMouseEvent* ereignis) {
    if (ereignis->button() == Qt::LeftButton)
        Gedrueckt(ereignis->position().toPoint().x());
}

void Registerleiste::mouseReleaseEvent(QMouseEvent*) {
    emit Gewechselt(Gewaehlt());
}

void Registerleiste::TabzeileLegen() {
    // The tab row spans the whole width, so a press right of the last tab reaches it.
    tabs_->setGeometry(0, 0, width(), tabs_->sizeHint().height());
}

void Registerleiste::resizeEvent(QResizeEvent*) {
    TabzeileLegen();
}

void Registerleiste::paintEvent(QPaintEvent*) {
    QStylePainter maler(this);
    QStyleOptionTabWidgetFrame rahmen;
    rahmen.initFrom(this);
    // The pane's top edge sits just inside the bar's bottom row, so the frame line runs behind the
    // tabs.
    rahmen.rect = rect().adjusted(0, tabs_->geometry().bottom() - 1, 0, 0);
    rahmen.tabBarSize = tabs_->size();
    rahmen.tabBarRect = tabs_->geometry();
    rahmen.shape = QTabBar::RoundedNorth;
    rahmen.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    maler.drawPrimitive(QStyle::PE_FrameTabWidget, rahmen);
}

} // namespace tf::gui
