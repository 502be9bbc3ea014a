// The editor window: single instance, folders, the per-user entry, the installation files,
// then the window with the loaded style. The settings file is written when it closes.
#include <QApplication>
#include <QSettings>

#include "core/workspace/ordnerlage.h"
#include "gui/app/anwendung.h"
#include "gui/app/bibeltext.h"
#include "gui/app/meldungen.h"

namespace {

struct Optionen {
    std::optional<tf::fs::path> programmordner;
    std::optional<tf::fs::path> datenordner;
};

Optionen OptionenLesen(const QStringList& args) {
    Optionen o;
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--program-dir")
            o.programmordner = args[++i].toStdString();
        else if (args[i] == "--data-dir")
            o.datenordner = args[++i].toStdString();
    }
    return o;
}

} // namespace

int main(int argc, char** argv) {
    tf::gui::AnwendungVorbereiten();
    QApplication app(argc, argv);
    tf::gui::AnwendungEinrichten();
    const Optionen opt = OptionenLesen(app.arguments());

    // A second copy ends at once, without a message.
    tf::EinzelInstanzSperre sperre(tf::AnwendungsdatenOrdner() / "Kolvander" /
                                   "Editor für Tagesfunke" / "editor.lock");
    if (!sperre.Erhalten())
        return 0;

    const tf::Arbeitsbereich ab = tf::ProgrammArbeitsbereichEinrichten(
        QCoreApplication::applicationDirPath().toStdString(), opt.programmordner, opt.datenordner);

    QSettings eintrag("Editor für Tagesfunke", "Editor für Tagesfunke");
    eintrag.setValue("Data/DataPath", QString::fromStdString(ab.Programmordner.string() + "/"));

    tf::gui::Meldungsfenster meldungen;
    if (const auto fehlt = tf::ErsteFehlendePflichtdatei(ab.Systemordner)) {
        meldungen.Zeigen(nullptr, {"Editor für Tagesfunke",
                                   QString::fromStdString(tf::PflichtdateiMeldung(*fehlt)),
                                   tf::gui::Symbol::Kritisch, tf::gui::Knoepfe::OK, true});
        return 1;
    }

    tf::gui::Bibeltext fenster(ab, meldungen);
    fenster.Starten();
    fenster.show();
    return app.exec();
}
