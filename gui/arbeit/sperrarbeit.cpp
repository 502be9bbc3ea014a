/*
 * Runs one piece of work at a time on a QThread while the window is locked, then unlocks it on the
 * GUI thread once the thread has ended. Starten locks the window and builds the Arbeitsmittel,
 * whose callbacks post lambdas to this object's thread. It also connects the thread's finished
 * signal, queued, to Fertig. Fertig joins and deletes the thread, unlocks, runs danach and emits
 * Beendet. The destructor sets beenden_ so that calls still delivered do nothing, then pumps this
 * object's posted meta-calls until the worker has ended.
 */
#include "gui/arbeit/sperrarbeit.h"

#include <QApplication>
#include <QCursor>
#include <QThread>

#include "gui/arbeit/arbeitsfenster.h"

namespace tf::gui {

Sperrarbeit::Sperrarbeit(Arbeitsfenster& fenster, QObject* parent)
    : QObject(parent), fenster_(fenster) {}

Sperrarbeit::~Sperrarbeit() {
    if (!thread_)
        return;
    // Calls the worker still waits for are answered without running them.
    beenden_ = true;
    abbrechen_ = true;
    // A worker blocked in Warten waits for a BlockingQueuedConnection call; delivering this
    // object's meta-call events here releases it (the lambda skips f because beenden_ is set), so
    // the wait cannot hang.
    while (!thread_->wait(10))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    delete thread_;
    // Balances the cursor set in Starten; Fertig returns early once beenden_ is set and never
    // reaches Entsperren.
    QApplication::restoreOverrideCursor();
}

bool Sperrarbeit::Starten(int maximum, std::function<void(const Arbeitsmittel&)> arbeit,
                          std::function<void()> danach) {
    // thread_ is cleared only in Fertig, so a second Starten before the first run's finished
    // signal has been handled is refused.
    if (thread_)
        return false;
    // Clears a cancel request left over from an earlier run.
    abbrechen_ = false;
    fenster_.Sperren(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fenster_.FortschrittBeginnen(maximum);
    danach_ = std::move(danach);
    thread_ = QThread::create([this, arbeit = std::move(arbeit)] {
        Arbeitsmittel mittel;
        mittel.Fortschritt = [this](int wert) {
            QMetaObject::invokeMethod(
                this,
                [this, wert] {
                    if (!beenden_)
                        fenster_.FortschrittSetzen(wert);
                },
                Qt::QueuedConnection);
        };
        mittel.Warten = [this](const std::function<void()>& f) {
            QMetaObject::invokeMethod(
                this,
                [this, &f] {
                    if (!beenden_)
                        f();
                },
                Qt::BlockingQueuedConnection);
        };
        mittel.Senden = [this](std::function<void()> f) {
            QMetaObject::invokeMethod(
                this,
                [this, f = std::move(f)] {
                    if (!beenden_)
                        f();
                },
                Qt::QueuedConnection);
        };
        mittel.Abgebrochen = [this] { return abbrechen_.load(); };
        mittel.Abbruch = &abbrechen_;
        arbeit(mittel);
    });
    // Queued to this thread, after every progress value the worker posted.
    connect(thread_, &QThread::finished, this, &Sperrarbeit::Fertig, Qt::QueuedConnection);
    thread_->start();
    return true;
}

void Sperrarbeit::Entsperren() {
    fenster_.FortschrittBeenden();
    fenster_.Sperren(false);
    QApplication::restoreOverrideCursor();
}

void Sperrarbeit::Fertig() {
    // During teardown the destructor owns and deletes the thread itself.
    if (!thread_ || beenden_)
        return;
    // finished is emitted before the thread has fully exited; waiting lets it end before the
    // delete.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    Entsperren();
    // Moved out and cleared first, so danach may call Starten again and set a new danach_ without
    // overwriting the function that is running.
    const std::function<void()> danach = std::move(danach_);
    danach_ = nullptr;
    if (danach)
        danach();
    emit Beendet();
}

} // namespace tf::gui
