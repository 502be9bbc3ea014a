/*
 * A colour picker drawn as a scrolled list. Its rows run from ErsteZeile to kLetzteZeile: row 0,
 * where present, is the standard-colours entry, and the other rows come from the web colour table
 * with a swatch and a label. The rows are painted once into a pixmap shown by the child widget
 * Bild, which is as tall as all rows plus one spare; the scroll bar moves Bild up by whole rows.
 * Mouse, keys, typed search and program changes of the marked row go through setColorindex, which
 * clamps and rounds the index, re-lays out after unseen size changes, scrolls the row into view,
 * notifies accessibility and emits ListClick unless still_ is set. A factory gives Bild a list
 * interface whose row children are created on demand.
 */
#include "gui/widgets/farbliste.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <map>

#include "core/colours/webfarben.h"
#include "gui/basis/text.h"

namespace tf::gui {
namespace {

// Row numbers 1 to kLetzteZeile are passed to Webfarbtabelle as they are.
constexpr int kLetzteZeile = WebfarbenAnzahl;

// Exact halves go to the even neighbour, e.g. 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2; other
// values round normally, e.g. 2.6 gives 3.
int RundeHalbeZurGeraden(double x) {
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return static_cast<int>(2.0 * std::round(x / 2.0));
    return static_cast<int>(std::round(x));
}

QColor FarbeAusRgb(qint32 rgb) {
    // The lowest byte is red, the next green and the third blue, so 0x0000FF gives pure red.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

} // namespace

// The painted list. It is taller than the control and moved up and down to scroll; the marker
// inverts what lies under it.
class FarbListe::Bild : public QWidget {
  public:
    // Named so the accessibility factory can recognise it. It paints every pixel from the pixmap,
    // which makes it opaque, and it tracks the mouse so the tooltip follows the rows without a
    // button held.
    explicit Bild(FarbListe* liste) : QWidget(liste), liste_(liste) {
        setObjectName(QStringLiteral("BildP2"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, liste_->bitmap_);
        // Difference with white turns each pixel under the marker into its complement, so the
        // marked row shows on any swatch colour.
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.fillRect(liste_->FigurP(), Qt::white);
        if (hasFocus()) {
            // A dotted frame around the marked row shows where the keys act; inverted too, so
            // that it shows on every colour.
            QPen punkte(Qt::white, 1, Qt::DotLine);
            p.setPen(punkte);
            p.drawRect(liste_->FigurP().adjusted(0, 0, -1, -1));
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        // Keys that Taste refuses, such as Tab, go to the base class so focus navigation still
        // works.
        if (!liste_->Taste(*event))
            QWidget::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        update();
    }

    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        const int zeile = ZeileUnter(event);
        const QString text = liste_->IstZeile(zeile) ? liste_->Tooltip(zeile) : QString();
        // The tooltip text changes only when the cursor moves to another row; a tooltip already
        // showing is replaced in place.
        if (text == toolTip())
            return;
        setToolTip(text);
        if (QToolTip::isVisible())
            QToolTip::showText(event->globalPosition().toPoint(), text, this);
    }

    void mousePressEvent(QMouseEvent* event) override {
        const int zeile = ZeileUnter(event);
        // A click on a position that IstZeile rejects changes nothing.
        if (liste_->IstZeile(zeile))
            liste_->setColorindex(zeile);
    }

    // The list itself has no wheel handling; the wheel over it turns its scroll bar.
    void wheelEvent(QWheelEvent* event) override {
        // Forwarded unchanged; the bar's valueChanged then moves this widget.
        QCoreApplication::sendEvent(liste_->blf_, event);
    }

  private:
    friend class FarbListe;

    int ZeileUnter(const QMouseEvent* event) const {
        // Floored, so a position such as -0.5 counts as above the first row and gives -1.
        const int y = static_cast<int>(std::floor(event->position().y()));
        return y < 0 ? -1 : liste_->ZeileBei(y);
    }

    FarbListe* liste_;
};

// One row of the list for a screen reader: its number and colour name, selected when marked.
class FarbListe::ZeileZugang : public QAccessibleInterface {
  public:
    // A row is known only by its number; the QPointer makes every query return empty once the list
    // is gone.
    ZeileZugang(FarbListe* liste, int zeile) : liste_(liste), zeile_(zeile) {}

    bool isValid() const override { return !liste_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return liste_ ? liste_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return liste_ ? QAccessible::queryAccessibleInterface(liste_->bild_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text art) const override {
        if (!liste_)
            return {};
        // Row 0 has a fixed name, and its description is the row's tooltip text.
        if (zeile_ == 0)
            return art == QAccessible::Name ? QStringLiteral("Standardfarben")
                                            : liste_->Tooltip(0);
        const Webfarbe& farbe = Webfarbtabelle(zeile_);
        if (art == QAccessible::Name)
            return QStringLiteral("%1 %2").arg(zeile_).arg(Text(farbe.Name));
        if (art == QAccessible::Description)
            return Text(farbe.Hex);
        return {};
    }

    QRect rect() const override {
        if (!liste_)
            return {};
        // Computed from Bild's current position, so the rectangle follows scrolling; it is
        // returned in global coordinates.
        const QRect zeile(0, liste_->ZeileOben(zeile_), liste_->bild_->width(),
                          liste_->zeilenhoehe_);
        return QRect(liste_->bild_->mapToGlobal(zeile.topLeft()), zeile.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!liste_)
            return s;
        s.selectable = true;
        s.focusable = true;
        s.selected = liste_->colorindex_ == zeile_;
        s.focused = s.selected && liste_->bild_->hasFocus();
        const QRect sichtbar = liste_->rect();
        // Brought into the control's own coordinates; a row scrolled above the top or below the
        // bottom is offscreen.
        const QRect hier = rect().translated(-liste_->mapToGlobal(QPoint(0, 0)));
        s.offscreen = !sichtbar.intersects(hier);
        s.invisible = !liste_->isVisible();
        return s;
    }

  private:
    QPointer<FarbListe> liste_;
    int zeile_;
};

// The picture for a screen reader: a list named after the control, one item per row.
class FarbListe::BildZugang : public QAccessibleWidget {
  public:
    BildZugang(Bild* bild, FarbListe* liste)
        : QAccessibleWidget(bild, QAccessible::List), liste_(liste) {}

    // The row interfaces are registered with QAccessible under ids; each is deleted here along
    // with the list interface.
    ~BildZugang() override {
        for (const auto& [zeile, id] : zeilen_)
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text art) const override {
        if (art == QAccessible::Name && liste_ && !liste_->accessibleName().isEmpty())
            return liste_->accessibleName();
        if (art == QAccessible::Description && liste_)
            return liste_->accessibleDescription();
        return QAccessibleWidget::text(art);
    }

    int childCount() const override {
        // One child per row from ErsteZeile to kLetzteZeile; the spare row has none.
        return liste_ ? kLetzteZeile - liste_->ErsteZeile() + 1 : 0;
    }

    QAccessibleInterface* child(int index) const override {
        if (!liste_ || index < 0 || index >= childCount())
            return nullptr;
        const int zeile = liste_->ErsteZeile() + index;
        // Created on first request and cached by row, so repeated queries return the same
        // interface and id.
        auto it = zeilen_.find(zeile);
        if (it == zeilen_.end()) {
            auto* schnittstelle = new ZeileZugang(liste_, zeile);
            it = zeilen_.emplace(zeile, QAccessible::registerAccessibleInterface(schnittstelle))
                     .first;
        }
        return QAccessible::accessibleInterface(it->second);
    }

    int indexOfChild(const QAccessibleInterface* kind) const override {
        for (const auto& [zeile, id] : zeilen_)
            if (QAccessible::accessibleInterface(id) == kind)
                return zeile - liste_->ErsteZeile();
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        if (!liste_)
            return nullptr;
        const QPoint p = liste_->bild_->mapFromGlobal(QPoint(x, y));
        if (!liste_->bild_->rect().contains(p))
            return nullptr;
        const int zeile = liste_->ZeileBei(p.y());
        // The child index is the row minus ErsteZeile, the same mapping that child() and
        // setColorindex's events use.
        return liste_->IstZeile(zeile) ? child(zeile - liste_->ErsteZeile()) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        if (!liste_ || !liste_->bild_->hasFocus())
            return nullptr;
        // The focus child is the marked row, and only while Bild has focus.
        return child(liste_->colorindex_ - liste_->ErsteZeile());
    }

  private:
    QPointer<FarbListe> liste_;
    mutable std::map<int, QAccessible::Id> zeilen_;
};

QAccessibleInterface* FarbListe::ZugangFuer(const QString& klasse, QObject* objekt) {
    // The picture has no meta object of its own: it is asked for as a plain widget. Other
    // objects may be asked for while they are built or torn down, so nothing else is looked at.
    if (klasse != QLatin1String("QWidget") || !objekt ||
        objekt->objectName() != QLatin1String("BildP2"))
        return nullptr;
    // The name check alone could match another widget; dynamic_cast confirms the object really is
    // a Bild before it is wrapped.
    if (auto* bild = dynamic_cast<Bild*>(objekt))
        return new BildZugang(bild, bild->liste_);
    return nullptr;
}

FarbListe::FarbListe(Art art, QWidget* parent) : QWidget(parent), art_(art) {
    // The factory is installed once per process, by the first FarbListe built.
    static const bool zugangEingerichtet = [] {
        QAccessible::installFactory(&FarbListe::ZugangFuer);
        return true;
    }();
    (void)zugangEingerichtet;
    bild_ = new Bild(this);
    blf_ = new QScrollBar(Qt::Vertical, this);
    blf_->setObjectName(QStringLiteral("BLf"));
    blf_->setAccessibleName(QStringLiteral("Bildlauf"));
    befListe_ = new QPushButton(QStringLiteral("<"), this);
    befListe_->setObjectName(QStringLiteral("BefListe"));
    befListe_->setToolTip(QStringLiteral("Zur aktuellen Auswahl"));
    befListe_->setAutoDefault(false);

    // The bar runs from 0 (first row at the top) to the end of the list; the scroll value in
    // rows is its negative.
    connect(blf_, &QScrollBar::valueChanged, this,
            [this] { bild_->move(0, Rollwert() * zeilenhoehe_); });
    connect(befListe_, &QPushButton::clicked, this, &FarbListe::ZurAuswahl);

    // Row height comes first because Einrichten sizes the picture from it. The ListClick that
    // setColorindex emits here reaches no slot, since none can be connected yet.
    ZeilenhoeheBestimmen();
    Einrichten();
    setColorindex(ErsteZeile());
}

QWidget* FarbListe::BildP2() const {
    return bild_;
}

qint32 FarbListe::ColorValueHex() const {
    return Webfarbtabelle(colorindex_).RGB;
}

int FarbListe::Rollwert() const {
    // A bar value v gives -v: a bar at 3 means the picture is moved up by 3 rows.
    return -blf_->value();
}

// Row 0's marker spans the full width from the top; other markers start right of the swatch, so
// the swatch keeps its true colour. Each marker is one pixel shorter than a row.
QRect FarbListe::FigurP() const {
    const int hoehe = zeilenhoehe_ - 1;
    if (colorindex_ == 0)
        return QRect(0, 0, bild_->width(), hoehe);
    const int links = Farbfeldbreite() + 2;
    return QRect(links, ZeileOben(colorindex_), bild_->width() - links, hoehe);
}

int FarbListe::Zeilenanzahl() const {
    // All rows from ErsteZeile to kLetzteZeile plus one spare row at the end.
    return kLetzteZeile - ErsteZeile() + 2;
}

QString FarbListe::Beschriftung(int zeile) const {
    if (zeile == 0)
        return QStringLiteral("[Std]");
    // Three digits with leading zeros, e.g. row 7 gives "007"; lists of kind Scrollbar show only
    // the number.
    const QString nummer = QStringLiteral("%1").arg(zeile, 3, 10, QLatin1Char('0'));
    if (art_ == Art::Scrollbar)
        return nummer;
    return nummer + QLatin1Char(' ') + Text(Webfarbtabelle(zeile).Name);
}

QString FarbListe::Tooltip(int zeile) const {
    if (zeile == 0)
        return QStringLiteral("Windows-Standardfarben verwenden");
    const Webfarbe& farbe = Webfarbtabelle(zeile);
    return QStringLiteral("%1 %2 - %3").arg(zeile).arg(Text(farbe.Name), Text(farbe.Hex));
}

void FarbListe::setColorindex(double wert) {
    const double kleinster = ErsteZeile();
    if (!(wert >= kleinster)) // also catches NaN
        wert = kleinster;
    if (wert > kLetzteZeile)
        wert = kLetzteZeile;
    colorindex_ = RundeHalbeZurGeraden(wert);

    // A hidden widget gets its resize event only when shown: lay out for the size it already has.
    if (size() != eingerichtet_)
        Einrichten();
    bild_->update();
    // Scrolling comes after any re-layout, so it uses the current geometry.
    InSichtRollen();
    if (QAccessible::isActive()) {
        // Accessibility events name the child by row minus ErsteZeile, matching BildZugang::child.
        const int kind = colorindex_ - ErsteZeile();
        QAccessibleEvent auswahl(bild_, QAccessible::Selection);
        auswahl.setChild(kind);
        QAccessible::updateAccessibility(&auswahl);
        if (bild_->hasFocus()) {
            QAccessibleEvent fokus(bild_, QAccessible::Focus);
            fokus.setChild(kind);
            QAccessible::updateAccessibility(&fokus);
        }
    }
    // Only ZurAuswahl sets still_. Every other call reports, even when the index did not change.
    if (!still_)
        emit ListClick(colorindex_);
}

bool FarbListe::Taste(const QKeyEvent& taste) {
    int ziel = colorindex_;
    switch (taste.key()) {
    case Qt::Key_Up:
        ziel = colorindex_ - 1;
        break;
    case Qt::Key_Down:
        ziel = colorindex_ + 1;
        break;
    case Qt::Key_PageUp:
        // Page keys move by the bar's page step, which is one row fewer than fit in the control.
        ziel = colorindex_ - blf_->pageStep();
        break;
    case Qt::Key_PageDown:
        ziel = colorindex_ + blf_->pageStep();
        break;
    case Qt::Key_Home:
        ziel = ErsteZeile();
        break;
    case Qt::Key_End:
        ziel = kLetzteZeile;
        break;
    default: {
        // Typing searches like a list box: the keys typed in quick succession form one number
        // or the start of one name; a key that continues neither starts a new search.
        const QString text = taste.text();
        // Non-printing keys, spaces and shortcut combinations are left to the caller by returning
        // false.
        if (text.isEmpty() || !text.front().isPrint() || text.front().isSpace() ||
            (taste.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        // After the platform's keyboard input interval has passed since the last key, the search
        // starts over.
        if (!eingabeZeit_.isValid() ||
            eingabeZeit_.elapsed() > QGuiApplication::styleHints()->keyboardInputInterval())
            eingabe_.clear();
        eingabeZeit_.start();
        eingabe_ += text;
        // Typing "1" then "2" quickly searches "12" and marks row 12. If a combined text such as
        // "1x" finds nothing, "x" alone is tried.
        int gefunden = Gesucht(eingabe_);
        if (gefunden < 0) {
            eingabe_ = text;
            gefunden = Gesucht(eingabe_);
        }
        if (gefunden >= 0)
            Waehlen(gefunden);
        return true;
    }
    }
    eingabe_.clear();
    // Navigation keys end any typed search and are clamped, so Up on the first row stays there and
    // only scrolls it into view.
    Waehlen(std::clamp(ziel, ErsteZeile(), kLetzteZeile));
    return true;
}

int FarbListe::Gesucht(const QString& eingabe) const {
    bool zahl = false;
    const int nummer = eingabe.toInt(&zahl);
    // A number picks that row directly, e.g. "007" gives 7; a number that is not a row gives -1.
    if (zahl)
        return IstZeile(nummer) ? nummer : -1;
    // Names are matched by prefix, ignoring case, from row 1 on, so the standard entry is skipped;
    // the first match in table order wins.
    for (int zeile = std::max(1, ErsteZeile()); zeile <= kLetzteZeile; ++zeile)
        if (Text(Webfarbtabelle(zeile).Name).startsWith(eingabe, Qt::CaseInsensitive))
            return zeile;
    return -1;
}

void FarbListe::Waehlen(int zeile) {
    // Picking the row that is already marked only scrolls it into view, without a ListClick.
    if (zeile == colorindex_)
        InSichtRollen();
    else
        setColorindex(zeile);
}

void FarbListe::ZeilenhoeheBestimmen() {
    const QFontMetricsF metrik(font());
    // The rounded height of a line holding an accented capital and a descender, plus 2 pixels of
    // spacing.
    zeilenhoehe_ =
        RundeHalbeZurGeraden(metrik.size(Qt::TextSingleLine, QStringLiteral("Äg")).height()) + 2;
}

void FarbListe::Einrichten() {
    const int breite = width();
    const int hoehe = height();
    // The bar's width comes from the style; the button fills the bottom-right square of that width
    // below the bar.
    const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, blf_);
    const int bildHoehe = Zeilenanzahl() * zeilenhoehe_;

    blf_->setGeometry(breite - w, 0, w, hoehe - w);
    befListe_->setGeometry(breite - w + 1, hoehe - w, w - 1, w);

    // M <= 0 is the scroll value that brings the end of the list (with the spare row) into view.
    const int m = (hoehe - bildHoehe) / zeilenhoehe_;
    // Example: height 100, rows of 20 and a picture of 12 rows (240) give m = (100-240)/20 = -7,
    // so the bar runs from 0 to 7.
    blf_->setRange(0, std::max(0, -m));
    blf_->setSingleStep(1);
    // Rows that fit, minus one, and at least 1: a height of 100 with rows of 20 gives 4.
    blf_->setPageStep(std::max(1, RundeHalbeZurGeraden(double(hoehe) / zeilenhoehe_ - 1)));

    // The width leaves room for the bar, and the vertical offset keeps the current scroll position
    // across a resize.
    bild_->setGeometry(0, Rollwert() * zeilenhoehe_, std::max(0, breite - w), bildHoehe);
    // Remembered so setColorindex can detect a size change that came without a resize event.
    eingerichtet_ = size();
    BildMalen();
}

void FarbListe::BildMalen() {
    const qreal dpr = devicePixelRatioF();
    // Sized in device pixels so text stays sharp on high-density screens; a null pixmap, for a
    // zero size, skips painting.
    bitmap_ = QPixmap(bild_->size() * dpr);
    bitmap_.setDevicePixelRatio(dpr);
    if (bitmap_.isNull())
        return;
    bitmap_.fill(Qt::white);

    QPainter p(&bitmap_);
    p.setFont(font());
    p.setPen(Qt::black);
    const qreal grundlinie = p.fontMetrics().ascent();
    for (int zeile = ErsteZeile(); zeile <= kLetzteZeile; ++zeile) {
        const int y = ZeileOben(zeile);
        int textLinks = 0;
        if (zeile > 0) {
            // The swatch ends above the next row's top, leaving a gap between neighbouring
            // swatches.
            p.fillRect(QRect(QPoint(0, y), QPoint(Farbfeldbreite(), y + zeilenhoehe_ - 2)),
                       FarbeAusRgb(Webfarbtabelle(zeile).RGB));
            textLinks = Farbfeldbreite() + 2;
        }
        p.drawText(QPointF(textLinks, y + grundlinie), Beschriftung(zeile));
    }
    bild_->update();
}

void FarbListe::InSichtRollen() {
    // t is the marked row's top in the control's coordinates.
    const int t = FigurP().top() + bild_->y();
    const int platz = height();
    const int stelle = colorindex_ - ErsteZeile(); // rows above the selected one
    if (t < 0) {
        // Above the visible area: scroll so the marked row becomes the top row.
        RollwertSetzen(-stelle);
    } else if (t > platz - zeilenhoehe_) {
        const int ganzeZeilen = platz / zeilenhoehe_;
        // Below the area: make it the last whole row. For example, 5 whole rows and a marked row
        // 20 rows down give 5-20-1 = -16, showing rows 16 to 20.
        RollwertSetzen(ganzeZeilen - stelle - 1);
    }
}

void FarbListe::RollwertSetzen(int rollwert) {
    // Positive values would move the picture down and are cut to 0; values that are too negative
    // are held by the bar's range.
    blf_->setValue(-std::min(rollwert, 0)); // the bar keeps it within the list
}

void FarbListe::ZurAuswahl() {
    // Re-applies the marked row only to scroll back to it, with ListClick suppressed, and then
    // gives the keys to the list.
    still_ = true;
    setColorindex(colorindex_);
    still_ = false;
    bild_->setFocus();
}

void FarbListe::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every resize lays out and repaints the picture for the new size.
    Einrichten();
}

void FarbListe::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Font and style changes alter the row height and the bar width, so both are recomputed before
    // the layout.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        ZeilenhoeheBestimmen();
        Einrichten();
    }
}

} // namespace tf::gui
