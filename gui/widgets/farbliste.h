#pragma once
// A list of the web colours painted once into a tall picture that scrolls inside the control.
// NetFarben and SbFarben are its two variants. The picture takes the focus (Tab or a click) and
// is worked with the keys as a list box is: arrows, Page Up/Down, Home/End, and typing a row's
// number or the start of its colour name. Screen readers see it as a list of its rows, named
// after the control's accessible name (its caption).
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

class QAccessibleInterface;
class QKeyEvent;
class QPushButton;
class QScrollBar;

namespace tf::gui {

class FarbListe : public QWidget {
    Q_OBJECT

  public:
    // The selected index. Writing clamps to the valid rows, rounds halves to even, moves the
    // marker, scrolls the row into view and raises ListClick (unless the "<" button writes it).
    double Colorindex() const { return colorindex_; }
    void setColorindex(double wert);

    // RGB value of the selected row, red in the low byte.
    qint32 ColorValueHex() const;

    // Row height in pixels: height of "Äg" in the widget's font plus 2.
    int Zeilenhoehe() const { return zeilenhoehe_; }
    // Scroll value in rows: 0 shows the first row, negative values move the list up.
    int Rollwert() const;
    // Selection marker in picture coordinates.
    QRect FigurP() const;

    // The painted list (taller than the control), the scroll bar and the "<" button.
    QWidget* BildP2() const;
    QScrollBar* BLf() const { return blf_; }
    QPushButton* BefListe() const { return befListe_; }

  signals:
    // Every pick with the mouse and every write of Colorindex, with the stored index.
    void ListClick(int colorindex);

  protected:
    enum class Art { Netz, Scrollbar };
    FarbListe(Art art, QWidget* parent);

    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    class Bild;
    class BildZugang;
    class ZeileZugang;

    // The screen reader's view of the picture (installed once as an accessibility factory).
    static QAccessibleInterface* ZugangFuer(const QString& klasse, QObject* objekt);
    // A key pressed in the picture; false when it is not one of the list's keys.
    bool Taste(const QKeyEvent& taste);
    // The row whose number or colour name starts with what was typed, or -1.
    int Gesucht(const QString& eingabe) const;
    // Picks `zeile` as a click on it does (nothing when it is already picked).
    void Waehlen(int zeile);

    int ErsteZeile() const { return art_ == Art::Netz ? 1 : 0; }
    int Zeilenanzahl() const; // rows drawn plus the spare row
    int Farbfeldbreite() const { return art_ == Art::Netz ? 25 : 15; }
    int ZeileOben(int zeile) const { return (zeile - ErsteZeile()) * zeilenhoehe_; }
    int ZeileBei(int y) const { return y / zeilenhoehe_ + ErsteZeile(); }
    bool IstZeile(int zeile) const { return zeile >= ErsteZeile() && zeile <= 140; }
    QString Beschriftung(int zeile) const;
    QString Tooltip(int zeile) const;

    void ZeilenhoeheBestimmen();
    void Einrichten(); // layout, scroll range and the painted picture for the current size
    void BildMalen();
    void InSichtRollen();
    void RollwertSetzen(int rollwert);
    void ZurAuswahl();

    const Art art_;
    int colorindex_ = 0;
    int zeilenhoehe_ = 0;
    bool still_ = false; // while set, writing Colorindex raises no ListClick
    QString eingabe_;    // what was typed for the search so far
    QElapsedTimer eingabeZeit_;
    QSize eingerichtet_;
    QPixmap bitmap_;
    Bild* bild_ = nullptr;
    QScrollBar* blf_ = nullptr;
    QPushButton* befListe_ = nullptr;
};

} // namespace tf::gui
