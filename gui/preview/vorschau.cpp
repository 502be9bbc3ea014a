#include "gui/preview/vorschau.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>

namespace tf::gui {

Vorschau::Vorschau(QWebEngineView* wb1, std::filesystem::path systemordner)
    : QObject(wb1), wb1_(wb1), systemordner_(std::move(systemordner)) {
    connect(wb1_, &QWebEngineView::loadFinished, this, [this] {
        laedt_ = false;
        emit Geladen();
    });
}

QUrl Vorschau::Adresse() const {
    return QUrl::fromLocalFile(QString::fromStdString((systemordner_ / "beisp.html").string()));
}

void Vorschau::Navigieren() {
    laedt_ = true;
    wb1_->load(Adresse());
}

Dateiergebnis Vorschau::BeispieleAktualisieren(const Einstellung& stil,
                                               const Uebersetzungshaken& haken) {
    Dateiergebnis kalender = hBeispielKalenderAktualisieren(systemordner_, stil);
    Dateiergebnis losung = hBeispielLosungAktualisieren(systemordner_, stil, haken);
    ++aktualisierungen_;
    Dateiergebnis ergebnis = !kalender ? std::move(kalender) : std::move(losung);
    if (ergebnis) {
        Navigieren();
        return ergebnis;
    }
    laedt_ = true;
    wb1_->setHtml(QStringLiteral("<html><body style=\"font-family:sans-serif;font-size:13px\">"
                                 "<p><b>Die Vorschau konnte nicht aktualisiert werden.</b></p>"
                                 "<p>%1</p></body></html>")
                      .arg(QString::fromStdString(ergebnis.Beschreibung).toHtmlEscaped()));
    return ergebnis;
}

void Vorschau::Akt() {
    Navigieren();
    wb1_->reload();
}

bool Vorschau::GeladenAbwarten(int hoechstensMs) {
    if (!laedt_)
        return true;
    QEventLoop schleife;
    connect(this, &Vorschau::Geladen, &schleife, &QEventLoop::quit);
    QTimer::singleShot(hoechstensMs, &schleife, &QEventLoop::quit);
    schleife.exec();
    return !laedt_;
}

} // namespace tf::gui
