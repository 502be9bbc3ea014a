// The editor window: the start up to the window, then the event loop. The settings file is
// written when the window closes.
#include <QApplication>
#include <QTimer>
#include <QWebEngineView>
#include <chrono>
#include <cstdio>

#include "gui/app/anwendung.h"
#include "gui/app/programmstart.h"
#include "gui/preview/vorschau.h"

namespace {

// The window opens with its preview in place rather than blank; a preview that takes longer
// keeps loading in the shown window.
constexpr int kVorschauHoechstensMs = 2000;

// For the start benchmark: prints the moment the window is shown with its preview loaded, and
// ends the program.
void StartzeitMelden(bool vorschauGeladen, tf::gui::Bibeltext& fenster) {
    const auto melden = [] {
        const auto jetzt = std::chrono::system_clock::now().time_since_epoch();
        std::printf("vorschau-geladen %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(jetzt).count()));
        std::fflush(stdout);
        QCoreApplication::quit();
    };
    if (vorschauGeladen)
        QTimer::singleShot(0, &fenster, melden);
    else
        QObject::connect(fenster.findChild<QWebEngineView*>(QStringLiteral("WB1")),
                         &QWebEngineView::loadFinished, &fenster, melden);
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

    const bool vorschauGeladen =
        start.Fenster->Vorschauansicht().GeladenAbwarten(kVorschauHoechstensMs);
    start.Fenster->show();
    if (qEnvironmentVariableIsSet("TF_STARTZEIT_MELDEN"))
        StartzeitMelden(vorschauGeladen, *start.Fenster);
    return app.exec();
}
