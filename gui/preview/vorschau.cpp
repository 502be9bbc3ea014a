#include "gui/preview/vorschau.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace tf::gui {

namespace {

// What the frameset's script writes to the console once both frames have loaded again.
const QString kRahmenGeladen = QStringLiteral("tagesfunke-vorschau-geladen");

// Reloads both frames of the shown frameset from disk (the frameset itself never changes) and
// reports their end on the console; false when the page is not the two-frame frameset.
const QString kRahmenNeuLaden = QStringLiteral(
    "(function(){var n=window.frames.length,f=0;if(n!==2)return false;"
    "for(var i=0;i<n;i++){var e=window.frames[i].frameElement;if(!e)return false;"
    "e.onload=function(){this.onload=null;if(++f===n)console.log('%1');};"
    "window.frames[i].location.reload();}return true;})()")
                                      .arg(kRahmenGeladen);

class VorschauSeite : public QWebEnginePage {
  public:
    VorschauSeite(QObject* eltern, std::function<void()> rahmenGeladen)
        : QWebEnginePage(eltern), rahmenGeladen_(std::move(rahmenGeladen)) {}

  protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& meldung, int,
                                  const QString&) override {
        if (meldung == kRahmenGeladen)
            rahmenGeladen_();
    }

  private:
    std::function<void()> rahmenGeladen_;
};

} // namespace

Vorschau::Vorschau(QWebEngineView* wb1, std::filesystem::path systemordner)
    : QObject(wb1), wb1_(wb1), systemordner_(std::move(systemordner)) {
    const auto geladen = [this] {
        laedt_ = false;
        emit Geladen();
    };
    wb1_->setPage(new VorschauSeite(wb1_, geladen));
    connect(wb1_, &QWebEngineView::loadFinished, this, geladen);
}

QUrl Vorschau::Adresse() const {
    return QUrl::fromLocalFile(QString::fromStdString((systemordner_ / "beisp.html").string()));
}

void Vorschau::Navigieren() {
    // A shown frameset only needs its two frames reloaded, which takes about a third less time
    // than loading the frameset again.
    if (wb1_->url() == Adresse() && !wb1_->page()->isLoading()) {
        laedt_ = true;
        wb1_->page()->runJavaScript(kRahmenNeuLaden, [this](const QVariant& neuGeladen) {
            if (!neuGeladen.toBool())
                Laden();
        });
        return;
    }
    Laden();
}

void Vorschau::Laden() {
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
    Laden();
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
