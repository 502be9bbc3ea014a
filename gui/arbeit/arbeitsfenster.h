#pragma once
// What long work (a generation run, an import) asks of the main window, as intentions: lock,
// show progress, name the chosen year, choose a year, show a field. The window implements it;
// tests drive the controllers through a small stand-in.
#include <optional>

#include "core/data/jahr.h"

class QWidget;

namespace tf::gui {

// A field a refused run points the user to.
enum class Eingabefeld { Frameset, Startseite, Jahresliste };

class Arbeitsfenster {
  public:
    virtual ~Arbeitsfenster() = default;

    // Owner of the message boxes and dialogs.
    virtual QWidget* Fenster() = 0;

    // true: the window takes no input but can still be read and closed; false: free again.
    virtual void Sperren(bool gesperrt) = 0;
    // The progress display: shown at 0 of `maximum`, moved on, hidden again.
    virtual void FortschrittBeginnen(int maximum) = 0;
    virtual void FortschrittSetzen(int wert) = 0;
    virtual void FortschrittBeenden() = 0;

    // The year chosen in the year list; nullopt when none is.
    virtual std::optional<Jahr> GewaehltesJahr() const = 0;
    // Makes `jahr` the chosen year (after the model has it).
    virtual void JahrWaehlen(const Jahr& jahr) = 0;

    // Shows the field (its settings group first) and puts the focus into it.
    virtual void FeldZeigen(Eingabefeld feld) = 0;
};

} // namespace tf::gui
