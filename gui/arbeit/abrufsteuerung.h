#pragma once
// Fetching a year from the publisher in the window: "Losungsdaten herunterladen ..." in the
// context menu of the year list (next year proposed) and "Jetzt herunterladen" in the December
// note. The publisher's terms are asked once (a box with their address as a link); the
// download and its import run on the window's worker, with a progress box whose "Abbrechen"
// stops the download; on success the year appears in the year list, marked, as after an import.
// The rules are the core's (core/publish/abruf.h); this only asks and shows.
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include "core/publish/profil.h"
#include "gui/basis/meldungen.h"

class QAction;
class QProgressDialog;
class QWidget;

namespace tf::gui {

class Arbeitsfenster;
class Fenstermodell;
class Sperrarbeit;

// Caption of the context menu entry and title of its boxes.
inline const QString kAbrufMenue = QStringLiteral("Losungsdaten herunterladen ...");
inline const QString kAbrufTitel = QStringLiteral("Losungsdaten herunterladen");

class Abrufsteuerung : public QObject {
    Q_OBJECT
  public:
    Abrufsteuerung(Arbeitsfenster& fenster, Sperrarbeit& arbeit, Meldungen& meldungen,
                   Fenstermodell& modell, publish::Profilorte orte, QObject* parent = nullptr);

    // The context menu's entry: asks for the year (next year proposed) and downloads it.
    QAction* AbrufAktion() const { return abrufAktion_; }

    // Downloads and imports `jahr`: the terms question first when they were never accepted,
    // then the work with its progress box. False when nothing was started (other work runs,
    // the terms were declined, Herausgeber.conf cannot be read).
    bool Herunterladen(int jahr);

    // The year the user asks for, given the proposal; nullopt when cancelled. Tests put their
    // own answer here.
    std::function<std::optional<int>(QWidget* eltern, int vorschlag)> Jahreswahl;
    // The window's clock: the proposed year and the date of an acceptance.
    std::function<std::chrono::system_clock::time_point()> Uhr = std::chrono::system_clock::now;

    // The progress box while a download runs (null otherwise).
    QProgressDialog* Fortschrittsbox() const;

  signals:
    // A started download ended (also a cancelled one): the window is unlocked and the message,
    // if any, was shown.
    void Beendet(bool erfolgreich);

  private:
    void JahrWaehlenUndHerunterladen();

    Arbeitsfenster& fenster_;
    Sperrarbeit& arbeit_;
    Meldungen& meldungen_;
    Fenstermodell& modell_;
    publish::Profilorte orte_;
    QAction* abrufAktion_ = nullptr;
    QPointer<QProgressDialog> box_;
};

// The terms question: the publisher's terms as a link, "Herunterladen" and "Abbrechen".
Meldung BedingungenFrage();

} // namespace tf::gui
