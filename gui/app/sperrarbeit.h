#pragma once
// One piece of long work (a generation run, an import) on a worker thread while the window is
// locked. The window stays responsive and repaints; progress reaches Progress1 through the GUI
// thread's event queue.
#include <QObject>
#include <atomic>
#include <functional>

namespace tf::gui {

class Arbeitsfenster;

// What the work may call from its worker thread.
struct Arbeitsmittel {
    // Sets Progress1 to `wert` (queued; returns at once).
    std::function<void(int wert)> Fortschritt;
    // Runs `f` on the GUI thread and waits until it has returned (e.g. a message box).
    std::function<void(const std::function<void()>& f)> Warten;
};

class Sperrarbeit : public QObject {
    Q_OBJECT
  public:
    explicit Sperrarbeit(Arbeitsfenster& fenster, QObject* parent = nullptr);
    // Waits for running work; boxes it still asks for are not shown.
    ~Sperrarbeit() override;

    bool Laeuft() const { return thread_ != nullptr; }

    // Locks the window (main tabs and page 1 disabled, wait cursor, Progress1 at maximum 366,
    // value 0, shown), then runs `arbeit` on a worker thread. When it has returned: unlocks
    // (Progress1 hidden and 0, enabled, normal cursor) and runs `danach` on the GUI thread.
    // False, and nothing done, while other work runs.
    bool Starten(std::function<void(const Arbeitsmittel&)> arbeit, std::function<void()> danach);

  private:
    void Sperren();
    void Entsperren();
    void Fertig();

    Arbeitsfenster& fenster_;
    class QThread* thread_ = nullptr;
    std::function<void()> danach_;
    std::atomic<bool> beenden_ = false;
};

} // namespace tf::gui
