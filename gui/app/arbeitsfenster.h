#pragma once
// What the generation run and the import need of the main window. The window implements it;
// tests drive the run and the import through a small stand-in.
#include "core/generator/lauf.h"

class QListWidget;
class QProgressBar;
class QWidget;

namespace tf::gui {

class Arbeitsfenster {
  public:
    virtual ~Arbeitsfenster() = default;

    // Owner of the message boxes and dialogs.
    virtual QWidget* Fenster() = 0;
    virtual QProgressBar* Progress1() const = 0;
    // The year list: one four-digit entry per data file, in file-name order.
    virtual QListWidget* List2() const = 0;

    // true: the main tab strip and page 1 are disabled; false: enabled again.
    virtual void Sperren(bool gesperrt) = 0;
    // Shows settings group 1..5.
    virtual void RegisterEinrichtenEinst(int neuindex) = 0;
    // Puts the focus into the field a refused precondition names.
    virtual void FokusSetzen(Eingabefeld feld) = 0;
    // Records the current style as the run's preset (EinstellungsStand::LaufVermerken) and
    // selects its entry in the presets list while `ListeGesperrt` is set, so that nothing is
    // applied.
    virtual void LaufVorgabeVermerken(int jahr, const Zeitpunkt& zeit) = 0;
};

} // namespace tf::gui
