// Screenshots of the editor window for looking at the layout: page 1 with each of the five
// settings groups, then pages 2 to 4, as PNG files. Run under an X server (e.g. xvfb-run) so
// the preview is drawn:
//   fensterbilder --program-dir DIR --data-dir DIR --out DIR
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>

#include "core/workspace/arbeitsbereich.h"
#include "gui/app/anwendung.h"
#include "gui/app/bibeltext.h"
#include "gui/app/meldungen.h"

namespace {

// Lets events run for `ms` milliseconds (the preview draws in another process).
void Warten(int ms) {
    QEventLoop schleife;
    QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
    schleife.exec();
}

bool Speichern(const QWidget& fenster, const QString& datei) {
    const QPixmap bild = fenster.screen()->grabWindow(fenster.winId());
    return bild.save(datei);
}

} // namespace

int main(int argc, char** argv) {
    tf::gui::AnwendungVorbereiten();
    QApplication app(argc, argv);
    tf::gui::AnwendungEinrichten();
    QString programmordner = QCoreApplication::applicationDirPath() + "/..";
    QString datenordner = QDir::tempPath() + "/tagesfunke-fensterbilder";
    QString ziel = ".";
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--program-dir")
            programmordner = args[i + 1];
        else if (args[i] == "--data-dir")
            datenordner = args[i + 1];
        else if (args[i] == "--out")
            ziel = args[i + 1];
    }
    const tf::Arbeitsbereich ab =
        tf::ArbeitsbereichEinrichten(programmordner.toStdString(), datenordner.toStdString());
    tf::gui::Meldungsfenster meldungen;
    tf::gui::Bibeltext fenster(ab, meldungen);
    fenster.Starten();
    fenster.show();
    Warten(2500);

    bool gut = true;
    for (int gruppe = 1; gruppe <= 5; ++gruppe) {
        fenster.RegisterEinrichtenEinst(gruppe);
        Warten(300);
        gut &= Speichern(fenster, QStringLiteral("%1/seite1_gruppe%2.png").arg(ziel).arg(gruppe));
    }
    for (int seite = 2; seite <= 4; ++seite) {
        fenster.RegisterEinrichten(seite);
        Warten(800);
        gut &= Speichern(fenster, QStringLiteral("%1/seite%2.png").arg(ziel).arg(seite));
    }
    std::fprintf(stderr, "%s\n", gut ? "Bilder gespeichert." : "Nicht alle Bilder gespeichert.");
    return gut ? 0 : 1;
}
