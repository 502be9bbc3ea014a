/*
 * Reads the command-line options and runs the start sequence in order. First comes the
 * single-instance lock, then the workspace folders, then the per-user entry, then the installation
 * file check, and last the window, started and switched to the requested page. Each early exit
 * leaves Fenster empty and sets Rueckgabe.
 */
#include "gui/app/programmstart.h"

#include <QSettings>

#include "core/workspace/ordnerlage.h"

namespace tf::gui {

Startoptionen StartoptionenLesen(const QStringList& argumente) {
    Startoptionen o;
    // Each option needs a value after it, so an option given as the last argument is ignored.
    // After "--seite" its value is consumed even when it is not "veroeffentlichen".
    for (qsizetype i = 1; i + 1 < argumente.size(); ++i) {
        if (argumente[i] == "--program-dir")
            o.Programmordner = argumente[++i].toStdString();
        else if (argumente[i] == "--data-dir")
            o.Datenordner = argumente[++i].toStdString();
        else if (argumente[i] == "--seite" && argumente[++i] == "veroeffentlichen")
            o.Seite = 5;
    }
    return o;
}

Editorstart EditorStarten(const fs::path& programmdateiordner, const Startoptionen& optionen,
                          Meldungen& meldungen) {
    Editorstart start;
    // A lock that cannot be made at all (no writable data folder) does not keep the program
    // from starting; only another running copy does.
    start.Sperre = std::make_unique<EinzelInstanzSperre>(AnwendungsdatenOrdner() / "Kolvander" /
                                                         "Editor für Tagesfunke" / "editor.lock");
    // A second copy returns with no window and exit code 0.
    if (start.Sperre->AndereInstanz())
        return start;

    const Arbeitsbereich bereich = ProgrammArbeitsbereichEinrichten(
        programmdateiordner, optionen.Programmordner, optionen.Datenordner);

    QSettings eintrag(kEintragAnwendung, kEintragAnwendung);
    // The program folder is stored with a trailing "/".
    eintrag.setValue(kEintragSchluessel,
                     QString::fromStdString(bereich.Programmordner.string() + "/"));

    if (const auto fehlt = ErsteFehlendePflichtdatei(bereich.Systemordner)) {
        meldungen.Zeigen(nullptr, {QStringLiteral("Editor für Tagesfunke"),
                                   QString::fromStdString(PflichtdateiMeldung(*fehlt)),
                                   Symbol::Kritisch, Knoepfe::OK, true});
        start.Rueckgabe = 1;
        return start;
    }

    start.Fenster = std::make_unique<Bibeltext>(bereich, Fensteranschluesse{meldungen});
    start.Fenster->Starten();
    // Page 1 is where the window starts, so only other pages need switching.
    if (optionen.Seite != 1)
        start.Fenster->RegisterEinrichten(optionen.Seite);
    return start;
}

} // namespace tf::gui
