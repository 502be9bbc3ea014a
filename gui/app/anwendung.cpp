#include "gui/app/anwendung.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "gui/basis/meldungen.h"

namespace tf::gui {

void AnwendungVorbereiten() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

bool QtDeutschLaden() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* uebersetzung = new QTranslator(qApp);
    if (!uebersetzung->load(QLocale(QLocale::German), QStringLiteral("qtbase"),
                            QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete uebersetzung;
        return false;
    }
    return QCoreApplication::installTranslator(uebersetzung);
}

void AnwendungEinrichten() {
    QApplication::setApplicationName(kAnwendungstitel);
    QtDeutschLaden();
    QFont schrift(QStringLiteral("Liberation Sans"));
    schrift.setStyleHint(QFont::SansSerif);
    // 10 pixels: the size of an 8-point font at 96 dpi whose captions fit the places (the
    // metric-compatible font at a full 8 points, 11 pixels, is too wide for several labels).
    // Given in pixels, so the layout does not depend on the screen's logical dpi.
    schrift.setPixelSize(10);
    QApplication::setFont(schrift);
}

} // namespace tf::gui
