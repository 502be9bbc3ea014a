#pragma once
// What long work (a generation run, an import) asks of the main window, as intentions: lock,
// show progress, show a field. The choices a run works on (the marked year among them) are
// the model's, not the window's. The window implements it; tests drive the controllers
// through a small stand-in.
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

    // Shows the field (its settings group first) and puts the focus into it.
    virtual void FeldZeigen(Eingabefeld feld) = 0;
};

} // namespace tf::gui
