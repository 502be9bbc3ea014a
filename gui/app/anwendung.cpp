#include "gui/app/anwendung.h"

#include <QApplication>
#include <QFont>

#include "gui/app/meldungen.h"

namespace tf::gui {

void AnwendungVorbereiten() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void AnwendungEinrichten() {
    QApplication::setApplicationName(kAnwendungstitel);
    QFont schrift(QStringLiteral("Liberation Sans"));
    schrift.setStyleHint(QFont::SansSerif);
    // 10 pixels: the size of an 8-point font at 96 dpi whose captions fit the places (the
    // metric-compatible font at a full 8 points, 11 pixels, is too wide for several labels).
    // Given in pixels, so the layout does not depend on the screen's logical dpi.
    schrift.setPixelSize(10);
    QApplication::setFont(schrift);
}

} // namespace tf::gui
