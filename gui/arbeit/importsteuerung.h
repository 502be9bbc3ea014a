#pragma once
// Import of the publisher's yearly download in the window: a file dropped on the window, or
// chosen through the context menu of the year list. The import runs on a worker while the
// window is locked; on success the year appears in the year list at once and is selected.
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "gui/basis/meldungen.h"

class QAction;
class QFileDialog;
class QMimeData;
class QPoint;
class QWidget;

namespace tf::gui {

class Arbeitsfenster;
class Fenstermodell;
class Sperrarbeit;

// Caption of the context menu entry and title of the dialog and messages.
inline const QString kImportMenue = QStringLiteral("Losungsdaten importieren ...");
inline const QString kImportTitel = QStringLiteral("Losungsdaten importieren");

class Importsteuerung : public QObject {
    Q_OBJECT
  public:
    Importsteuerung(Arbeitsfenster& fenster, Sperrarbeit& arbeit, Meldungen& meldungen,
                    Fenstermodell& modell, QObject* parent = nullptr);

    // Takes file drops on `ablageziel` (the window) and gives `jahresliste` its context menu.
    void Einrichten(QWidget* ablageziel, QWidget* jahresliste);

    // The context menu's entry: opens the file dialog and imports the chosen file.
    QAction* ImportAktion() const { return importAktion_; }
    // A further entry of the year list's context menu, after the import's (e.g. the download
    // from the publisher); like the import's, it is offered only while no other work runs.
    void AktionHinzufuegen(QAction* aktion) { weitere_.push_back(aktion); }

    // Imports one file: lock and progress as for a run; the importer's message on refusal;
    // on success the year into the model, chosen in the year list. False when other work runs.
    bool Importieren(const QString& datei);

    // The file dialog; tests put their own choice here. Returns the chosen path or empty.
    std::function<QString(QWidget* eltern)> Dateiwahl;

  signals:
    // A started import ended: the window is unlocked and the message was shown.
    void Beendet(bool erfolgreich);

  protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

  private:
    void KontextmenueZeigen(const QPoint& stelle);
    void DateiWaehlenUndImportieren();

    Arbeitsfenster& fenster_;
    Sperrarbeit& arbeit_;
    Meldungen& meldungen_;
    Fenstermodell& modell_;
    QWidget* ablageziel_ = nullptr;
    QWidget* jahresliste_ = nullptr;
    QAction* importAktion_ = nullptr;
    std::vector<QAction*> weitere_;
};

// The one local file a drag carries, or empty (no file, or more than one).
QString AbgelegteDatei(const QMimeData* daten);

// The import's file dialog (Qt's own, so that its captions follow the program's language),
// set up for the yearly downloads; not yet shown.
QFileDialog* ImportDateidialog(QWidget* eltern);

} // namespace tf::gui
