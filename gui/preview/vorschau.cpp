#include "gui/preview/vorschau.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>

namespace tf::gui {

Vorschau::Vorschau(QWebEngineView* wb1, std::filesystem::path systemordner,
                   const Steuerflags& flags)
    : QObject(wb1), wb1_(wb1), systemordner_(std::move(systemordner)), flags_(flags) {
    connect(wb1_, &QWebEngineView::loadFinished, this, [this] { laedt_ = false; });
}

QUrl Vorschau::Adresse() const {
    return QUrl::fromLocalFile(QString::fromStdString((systemordner_ / "beisp.html").string()));
}

void Vorschau::Navigieren() {
    laedt_ = true;
    wb1_->load(Adresse());
}

void Vorschau::BeispieleAktualisieren(const Einstellung& stil, const Uebersetzungshaken& haken) {
    if (!flags_.ControlsWerdenGesetzt) {
        hBeispielKalenderAktualisieren(systemordner_, stil);
        hBeispielLosungAktualisieren(systemordner_, stil, haken);
        ++aktualisierungen_;
    }
    Navigieren();
}

void Vorschau::Akt() {
    Navigieren();
    wb1_->reload();
}

bool Vorschau::GeladenAbwarten(int hoechstensMs) {
    if (!laedt_)
        return true;
    QEventLoop schleife;
    connect(wb1_, &QWebEngineView::loadFinished, &schleife, &QEventLoop::quit);
    QTimer::singleShot(hoechstensMs, &schleife, &QEventLoop::quit);
    schleife.exec();
    return !laedt_;
}

} // namespace tf::gui
