#include "gui/widgets/farbliste.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "core/colours/webfarben.h"

namespace tf::gui {
namespace {

constexpr int kLetzteZeile = WebfarbenAnzahl;

int RundeHalbeZurGeraden(double x) {
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return static_cast<int>(2.0 * std::round(x / 2.0));
    return static_cast<int>(std::round(x));
}

QColor FarbeAusRgb(qint32 rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QString Text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// The painted list. It is taller than the control and moved up and down to scroll; the marker
// inverts what lies under it.
class FarbListe::Bild : public QWidget {
  public:
    explicit Bild(FarbListe* liste) : QWidget(liste), liste_(liste) {
        setObjectName(QStringLiteral("BildP2"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, liste_->bitmap_);
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.fillRect(liste_->FigurP(), Qt::white);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        const int zeile = ZeileUnter(event);
        const QString text = liste_->IstZeile(zeile) ? liste_->Tooltip(zeile) : QString();
        if (text == toolTip())
            return;
        setToolTip(text);
        if (QToolTip::isVisible())
            QToolTip::showText(event->globalPosition().toPoint(), text, this);
    }

    void mousePressEvent(QMouseEvent* event) override {
        const int zeile = ZeileUnter(event);
        if (liste_->IstZeile(zeile))
            liste_->setColorindex(zeile);
    }

    // The list itself has no wheel handling; the wheel over it turns its scroll bar.
    void wheelEvent(QWheelEvent* event) override {
        QCoreApplication::sendEvent(liste_->blf_, event);
    }

  private:
    int ZeileUnter(const QMouseEvent* event) const {
        const int y = static_cast<int>(std::floor(event->position().y()));
        return y < 0 ? -1 : liste_->ZeileBei(y);
    }

    FarbListe* liste_;
};

FarbListe::FarbListe(Art art, QWidget* parent) : QWidget(parent), art_(art) {
    bild_ = new Bild(this);
    blf_ = new QScrollBar(Qt::Vertical, this);
    blf_->setObjectName(QStringLiteral("BLf"));
    befListe_ = new QPushButton(QStringLiteral("<"), this);
    befListe_->setObjectName(QStringLiteral("BefListe"));
    befListe_->setToolTip(QStringLiteral("Zur aktuellen Auswahl"));
    befListe_->setAutoDefault(false);

    // The bar runs from 0 (first row at the top) to the end of the list; the scroll value in
    // rows is its negative.
    connect(blf_, &QScrollBar::valueChanged, this,
            [this] { bild_->move(0, Rollwert() * zeilenhoehe_); });
    connect(befListe_, &QPushButton::clicked, this, &FarbListe::ZurAuswahl);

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
    return -blf_->value();
}

QRect FarbListe::FigurP() const {
    const int hoehe = zeilenhoehe_ - 1;
    if (colorindex_ == 0)
        return QRect(0, 0, bild_->width(), hoehe);
    const int links = Farbfeldbreite() + 2;
    return QRect(links, ZeileOben(colorindex_), bild_->width() - links, hoehe);
}

int FarbListe::Zeilenanzahl() const {
    return kLetzteZeile - ErsteZeile() + 2;
}

QString FarbListe::Beschriftung(int zeile) const {
    if (zeile == 0)
        return QStringLiteral("[Std]");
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
    InSichtRollen();
    if (!still_)
        emit ListClick(colorindex_);
}

void FarbListe::ZeilenhoeheBestimmen() {
    const QFontMetricsF metrik(font());
    zeilenhoehe_ =
        RundeHalbeZurGeraden(metrik.size(Qt::TextSingleLine, QStringLiteral("Äg")).height()) + 2;
}

void FarbListe::Einrichten() {
    const int breite = width();
    const int hoehe = height();
    const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, blf_);
    const int bildHoehe = Zeilenanzahl() * zeilenhoehe_;

    blf_->setGeometry(breite - w, 0, w, hoehe - w);
    befListe_->setGeometry(breite - w + 1, hoehe - w, w - 1, w);

    // M <= 0 is the scroll value that brings the end of the list (with the spare row) into view.
    const int m = (hoehe - bildHoehe) / zeilenhoehe_;
    blf_->setRange(0, std::max(0, -m));
    blf_->setSingleStep(1);
    blf_->setPageStep(std::max(1, RundeHalbeZurGeraden(double(hoehe) / zeilenhoehe_ - 1)));

    bild_->setGeometry(0, Rollwert() * zeilenhoehe_, std::max(0, breite - w), bildHoehe);
    eingerichtet_ = size();
    BildMalen();
}

void FarbListe::BildMalen() {
    const qreal dpr = devicePixelRatioF();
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
            p.fillRect(QRect(QPoint(0, y), QPoint(Farbfeldbreite(), y + zeilenhoehe_ - 2)),
                       FarbeAusRgb(Webfarbtabelle(zeile).RGB));
            textLinks = Farbfeldbreite() + 2;
        }
        p.drawText(QPointF(textLinks, y + grundlinie), Beschriftung(zeile));
    }
    bild_->update();
}

void FarbListe::InSichtRollen() {
    const int t = FigurP().top() + bild_->y();
    const int platz = height();
    const int stelle = colorindex_ - ErsteZeile(); // rows above the selected one
    if (t < 0) {
        RollwertSetzen(-stelle);
    } else if (t > platz - zeilenhoehe_) {
        const int ganzeZeilen = platz / zeilenhoehe_;
        RollwertSetzen(ganzeZeilen - stelle - 1);
    }
}

void FarbListe::RollwertSetzen(int rollwert) {
    blf_->setValue(-std::min(rollwert, 0)); // the bar keeps it within the list
}

void FarbListe::ZurAuswahl() {
    still_ = true;
    setColorindex(colorindex_);
    still_ = false;
    bild_->setFocus();
}

void FarbListe::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Einrichten();
}

void FarbListe::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        ZeilenhoeheBestimmen();
        Einrichten();
    }
}

} // namespace tf::gui
