// The editor window. For now it proves the toolchain: start checks of the engine,
// and the preview frameset in the embedded HTML view.
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QSettings>
#include <QUrl>
#include <QWebEngineView>

#include "core/preview/beispiele.h"
#include "core/style/einstellungsdatei.h"
#include "core/version.h"
#include "core/workspace/ordnerlage.h"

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
    QApplication app(argc, argv);
    app.setApplicationName("EditorTagesfunke");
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

    if (const auto fehlt = tf::ErsteFehlendePflichtdatei(ab.Systemordner)) {
        QMessageBox box(QMessageBox::Critical, "Editor für Tagesfunke",
                        QString::fromStdString(tf::PflichtdateiMeldung(*fehlt)), QMessageBox::Ok);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
        return 1;
    }

    // The preview pages of the current style, shown by beisp.html.
    const tf::EinstellungsStand stil = tf::StilLaden(ab.Systemordner);
    tf::BeispieleSchreiben(ab.Systemordner, stil.Aktuell());

    QMainWindow fenster;
    fenster.setWindowTitle(
        QString::fromStdString("Editor für Tagesfunke    Version  " + std::string(tf::kVersion)));
    auto* ansicht = new QWebEngineView(&fenster);
    ansicht->setUrl(
        QUrl::fromLocalFile(QString::fromStdString((ab.Systemordner / "beisp.html").string())));
    fenster.setCentralWidget(ansicht);
    fenster.resize(900, 640);
    fenster.show();
    return app.exec();
}
