// The editor window: the start up to the window, then the event loop. The settings file is
// written when the window closes.
#include <QApplication>
#include <QWebEngineView>
#include <chrono>
#include <cstdio>

#include "gui/app/anwendung.h"
#include "gui/app/programmstart.h"

namespace {

// For the start benchmark: once the shown window's preview has loaded, print the moment and end.
void StartzeitMelden(tf::gui::Bibeltext& fenster) {
    QObject::connect(fenster.WB1(), &QWebEngineView::loadFinished, &fenster, [] {
        const auto jetzt = std::chrono::system_clock::now().time_since_epoch();
        std::printf("vorschau-geladen %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(jetzt).count()));
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

} // namespace

int main(int argc, char** argv) {
    tf::gui::AnwendungVorbereiten();
    QApplication app(argc, argv);
    tf::gui::AnwendungEinrichten();

    tf::gui::Meldungsfenster meldungen;
    tf::gui::Editorstart start =
        tf::gui::EditorStarten(QCoreApplication::applicationDirPath().toStdString(),
                               tf::gui::StartoptionenLesen(app.arguments()), meldungen);
    if (!start.Fenster)
        return start.Rueckgabe;

    if (qEnvironmentVariableIsSet("TF_STARTZEIT_MELDEN"))
        StartzeitMelden(*start.Fenster);
    start.Fenster->show();
    return app.exec();
}
