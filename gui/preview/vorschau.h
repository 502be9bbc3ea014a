#pragma once
// The live preview in the embedded HTML view WB1: the two sample pages rewritten from the
// current style, and the frameset "beisp.html" that shows them side by side.
#include <QObject>
#include <QUrl>
#include <filesystem>
#include <functional>

#include "core/preview/beispiele.h"

class QWebEngineView;

namespace tf::gui {

class Vorschau : public QObject {
    Q_OBJECT
  public:
    Vorschau(QWebEngineView* wb1, std::filesystem::path systemordner);

    // Rewrites "tempk.html", then "temp.html", then shows "beisp.html" again. When a sample page
    // cannot be written the view says so, with the file and the cause, instead of showing the
    // old page as if it were the new one.
    Dateiergebnis BeispieleAktualisieren(const Einstellung& stil, const Uebersetzungshaken& haken);

    // "Akt.": shows "beisp.html" again and reloads it from disk; rewrites nothing.
    void Akt();

    // Number of rewrites of the sample pages so far.
    int Aktualisierungen() const { return aktualisierungen_; }

    QUrl Adresse() const;

    // True while the view has not finished its last load.
    bool Laedt() const { return laedt_; }

    // Lets events run until the view has finished its last load, at most `hoechstensMs`
    // milliseconds. True when it has.
    bool GeladenAbwarten(int hoechstensMs);

  signals:
    // The view has finished its last load: the frameset, or both of its frames.
    void Geladen();

  private:
    // Shows the new sample pages: the frames reloaded, or the frameset loaded anew.
    void Navigieren();
    void Laden();

    QWebEngineView* wb1_;
    std::filesystem::path systemordner_;
    int aktualisierungen_ = 0;
    bool laedt_ = false;
};

} // namespace tf::gui
