#pragma once
// The window's one worker: a piece of long work (a generation run, an import) on a worker
// thread while the window is locked. The window stays responsive and repaints; progress
// reaches the window through the GUI thread's event queue; questions the work asks are shown
// on the GUI thread while the work waits; the work may be asked to stop.
#include <QObject>
#include <atomic>
#include <functional>

namespace tf::gui {

class Arbeitsfenster;

// What the work may call from its worker thread.
struct Arbeitsmittel {
    // Moves the progress display to `wert` (queued; returns at once).
    std::function<void(int wert)> Fortschritt;
    // Runs `f` on the GUI thread and waits until it has returned (e.g. a message box).
    std::function<void(const std::function<void()>& f)> Warten;
    // Runs `f` on the GUI thread later (queued; returns at once), e.g. a progress report with
    // more than one number. Not run once the worker is being torn down.
    std::function<void(std::function<void()> f)> Senden;
    // True once Abbrechen() was called: the work should end at its next safe point.
    std::function<bool()> Abgebrochen;
    // The same as a flag, for engines that watch one themselves.
    const std::atomic<bool>* Abbruch = nullptr;
};

class Sperrarbeit : public QObject {
    Q_OBJECT
  public:
    explicit Sperrarbeit(Arbeitsfenster& fenster, QObject* parent = nullptr);
    // Waits for running work; boxes it still asks for are not shown.
    ~Sperrarbeit() override;

    bool Laeuft() const { return thread_ != nullptr; }

    // Locks the window (wait cursor, progress at 0 of `maximum`), then runs `arbeit` on a
    // worker thread. When it has returned: unlocks (progress hidden, normal cursor) and runs
    // `danach` on the GUI thread. False, and nothing done, while other work runs.
    bool Starten(int maximum, std::function<void(const Arbeitsmittel&)> arbeit,
                 std::function<void()> danach);

    // Asks the running work to stop (Arbeitsmittel::Abgebrochen).
    void Abbrechen() { abbrechen_ = true; }

  signals:
    // The work has ended and `danach` has run.
    void Beendet();

  private:
    void Entsperren();
    void Fertig();

    Arbeitsfenster& fenster_;
    class QThread* thread_ = nullptr;
    std::function<void()> danach_;
    std::atomic<bool> beenden_ = false;
    std::atomic<bool> abbrechen_ = false;
};

} // namespace tf::gui
