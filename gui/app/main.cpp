// The editor window: the start up to the window, then the event loop. The settings file is
// written when the window closes.
#include <QApplication>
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
void StartzeitMelden(tf::gui::Bibeltext& fenster) {
    const auto melden = [] {
        const auto jetzt = std::chrono::system_clock::now().time_since_epoch();
        std::printf("vorschau-geladen %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(jetzt).count()));
        std::fflush(stdout);
        QCoreApplication::quit();
    };
    QObject::connect(&fenster, &tf::gui::Bibeltext::Geoeffnet, &fenster, [&fenster, melden] {
        tf::gui::Vorschau& vorschau = fenster.Vorschauansicht();
        if (vorschau.Laedt())
            QObject::connect(&vorschau, &tf::gui::Vorschau::Geladen, &fenster, melden);
        else
            melden();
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

    // Everything from here on happens inside the event loop: a close request is handled there
    // at any moment, and it ends the program.
    QObject::connect(start.Fenster.get(), &tf::gui::Bibeltext::Geschlossen, &app,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    if (qEnvironmentVariableIsSet("TF_STARTZEIT_MELDEN"))
        StartzeitMelden(*start.Fenster);
    start.Fenster->Oeffnen(kVorschauHoechstensMs);
    return app.exec();
}
