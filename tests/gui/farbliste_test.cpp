// The two colour lists at their window sizes and font, driven through the mouse, their scroll
// bar and their "<" button: clamping, picks, scrolling into view, tooltips and the painted
// marker.
#include <QApplication>
#include <QStyleHints>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <memory>

#include "core/colours/webfarben.h"
#include "gui/widgets/netfarben.h"
#include "gui/widgets/sbfarben.h"

using namespace tf::gui;

enum class Art { Netz, Sb };
// Registers Art so QTest can carry it in a data column and hand it back through QFETCH; Art::Netz
// makes a NetFarben and Art::Sb an SbFarben.
Q_DECLARE_METATYPE(Art)

// Where the selected row must stand in the visible area.
enum class Lage { Bleibt, Oben, LetzteGanze };
Q_DECLARE_METATYPE(Lage)

namespace {

// Default fixed size of each list: both are 137 pixels high and NetFarben is wider. The data
// functions also use this height to work out which row is the last wholly in view.
QSize Fenstergroesse(Art art) {
    return art == Art::Netz ? QSize(121, 137) : QSize(63, 137);
}

// Builds a list without showing it, with a fixed font family and the given point size. An empty
// groesse is not a valid QSize, so the list falls back to Fenstergroesse.
std::unique_ptr<FarbListe> Erzeugen(Art art, QSize groesse = {}, int punkte = 8) {
    std::unique_ptr<FarbListe> liste;
    if (art == Art::Netz)
        liste = std::make_unique<NetFarben>();
    else
        liste = std::make_unique<SbFarben>();
    liste->setFont(QFont(QStringLiteral("Liberation Sans"), punkte));
    liste->setFixedSize(groesse.isValid() ? groesse : Fenstergroesse(art));
    return liste;
}

// Shows the list and waits until its window is exposed. qFatal is used here instead of QVERIFY
// because QVERIFY returns from the function, which a function that returns a value cannot do.
std::unique_ptr<FarbListe> Gezeigt(Art art, QSize groesse = {}, int punkte = 8) {
    auto liste = Erzeugen(art, groesse, punkte);
    liste->show();
    if (!QTest::qWaitForWindowExposed(liste.get()))
        qFatal("window not exposed");
    return liste;
}

// Index of the row painted at the top of the picture: 1 for NetFarben and 0 for SbFarben, whose
// top row is [Std].
int ErsteZeile(Art art) {
    return art == Art::Netz ? 1 : 0;
}

// Top of a row in the picture.
int ZeileImBild(const FarbListe& liste, Art art, int zeile) {
    // Offsets the index by the first row, so with a row height of 13, NetFarben row 3 starts at (3
    // - 1) * 13 = 26 and SbFarben row 3 at 39.
    return (zeile - ErsteZeile(art)) * liste.Zeilenhoehe();
}

// Top of the selected row in the control.
int AuswahlImFenster(const FarbListe& liste) {
    // FigurP is the marker rectangle in picture coordinates, and the picture's y goes negative as
    // the list scrolls. A marker at 26 with the picture at -13 therefore stands at 13 in the
    // control.
    return liste.FigurP().top() + liste.BildP2()->y();
}

// A point of the picture, in the control; it must lie in view.
QPoint ImFenster(const FarbListe& liste, QPoint imBild) {
    // Maps into the control and then checks two things: the point lies inside the picture widget,
    // and it also lies inside the control. This catches rows that have scrolled out of view.
    // qFatal is used for the same reason as in Gezeigt.
    const QPoint p = liste.BildP2()->mapTo(&liste, imBild);
    if (!QRect(QPoint(0, 0), liste.BildP2()->size()).contains(imBild) || !liste.rect().contains(p))
        qFatal("point %d,%d of the picture is not in view", imBild.x(), imBild.y());
    return p;
}

void Druecken(FarbListe& liste, QPoint imBild, Qt::MouseButton taste = Qt::LeftButton) {
    const QPoint p = ImFenster(liste, imBild);
    // Events go to the window handle, so p must be in window coordinates. That holds because each
    // list here is shown as its own top-level window.
    QTest::mousePress(liste.windowHandle(), taste, {}, p);
    QTest::mouseRelease(liste.windowHandle(), taste, {}, p);
}

void Bewegen(FarbListe& liste, QPoint imBild) {
    QTest::mouseMove(liste.windowHandle(), ImFenster(liste, imBild));
}

void ZumEnde(FarbListe& liste) {
    // Scrolls the way the user would, through the scroll bar's own action, so that the list's
    // reaction to the scroll bar is exercised too.
    liste.BLf()->triggerAction(QAbstractSlider::SliderToMaximum);
}

// The picture always sits where the scroll value puts it.
void PruefeBildFolgtRollwert(const FarbListe& liste) {
    // The list only scrolls by whole rows. For example, a scroll value of -3 with a row height of
    // 13 puts the picture at y = -39.
    QCOMPARE(liste.BildP2()->y(), liste.Rollwert() * liste.Zeilenhoehe());
}

void PruefeLage(const FarbListe& liste, Lage lage, int rollwertVorher) {
    // Every placement check first checks that the picture matches the scroll value, so a stale
    // picture cannot pass.
    PruefeBildFolgtRollwert(liste);
    const int oben = AuswahlImFenster(liste);
    const int z = liste.Zeilenhoehe();
    switch (lage) {
    case Lage::Bleibt:
        QCOMPARE(liste.Rollwert(), rollwertVorher);
        break;
    // Oben: the selected row's top is exactly at the control's top edge.
    case Lage::Oben:
        QCOMPARE(oben, 0);
        break;
    case Lage::LetzteGanze:
        // LetzteGanze: the row fits wholly but a second row would not. With height 137 and z 13, a
        // top of 117 passes (130 <= 137 and 143 > 137), while 104 fails because the row below
        // would still fit.
        QVERIFY2(oben + z <= liste.height() && oben + 2 * z > liste.height(),
                 qPrintable(QString("row top %1, row height %2").arg(oben).arg(z)));
        break;
    }
}

QRgb Umgekehrt(QRgb farbe) {
    // Inverts each channel. qRgb sets alpha to opaque, which matches the RGB32 images from Bild.
    return qRgb(255 - qRed(farbe), 255 - qGreen(farbe), 255 - qBlue(farbe));
}

QImage Bild(FarbListe& liste) {
    // Renders the widget and converts it to RGB32, so pixel comparisons do not depend on the
    // grab's own format or alpha.
    return liste.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class FarblisteTest : public QObject {
    Q_OBJECT

  private slots:
    void ErsteAuswahl_data() {
        QTest::addColumn<Art>("art");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("NetFarben: Black") << Art::Netz << 1;
        QTest::newRow("SbFarben: [Std]") << Art::Sb << 0;
    }

    void ErsteAuswahl() {
        QFETCH(Art, art);
        QFETCH(int, erwartet);
        auto liste = Gezeigt(art);
        // Colorindex is a double, so the expected index is converted before comparing. At start
        // each list selects its topmost row, and neither the list nor the marker has moved.
        QCOMPARE(liste->Colorindex(), double(erwartet));
        QCOMPARE(liste->Rollwert(), 0);
        QCOMPARE(AuswahlImFenster(*liste), 0);
    }

    // The rows show that writes round half to even (1.5 -> 2, 2.5 -> 2, 3.5 -> 4, 0.5 -> 0) and
    // then clamp to the list's range: 1..140 for NetFarben and 0..140 for SbFarben. NaN lands on
    // the lowest row.
    void ColorindexSchreibenBegrenztRundetUndMeldet_data() {
        QTest::addColumn<Art>("art");
        QTest::addColumn<double>("wert");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("NetFarben 0") << Art::Netz << 0.0 << 1;
        QTest::newRow("NetFarben -3") << Art::Netz << -3.0 << 1;
        QTest::newRow("NetFarben 0.5") << Art::Netz << 0.5 << 1;
        QTest::newRow("NetFarben 1.5") << Art::Netz << 1.5 << 2;
        QTest::newRow("NetFarben 2.5") << Art::Netz << 2.5 << 2;
        QTest::newRow("NetFarben 3.5") << Art::Netz << 3.5 << 4;
        QTest::newRow("NetFarben 37.6") << Art::Netz << 37.6 << 38;
        QTest::newRow("NetFarben 139.5") << Art::Netz << 139.5 << 140;
        QTest::newRow("NetFarben 141") << Art::Netz << 141.0 << 140;
        QTest::newRow("NetFarben 40000") << Art::Netz << 40000.0 << 140;
        QTest::newRow("NetFarben NaN") << Art::Netz << std::nan("") << 1;
        QTest::newRow("SbFarben -1") << Art::Sb << -1.0 << 0;
        QTest::newRow("SbFarben -0.5") << Art::Sb << -0.5 << 0;
        QTest::newRow("SbFarben 0.5") << Art::Sb << 0.5 << 0;
        QTest::newRow("SbFarben 0") << Art::Sb << 0.0 << 0;
        QTest::newRow("SbFarben 2.5") << Art::Sb << 2.5 << 2;
        QTest::newRow("SbFarben 141") << Art::Sb << 141.0 << 140;
    }

    void ColorindexSchreibenBegrenztRundetUndMeldet() {
        QFETCH(Art, art);
        QFETCH(double, wert);
        QFETCH(int, erwartet);
        auto liste = Gezeigt(art);
        QSignalSpy meldungen(liste.get(), &FarbListe::ListClick);
        // SbFarben 0 writes the value that is already selected, and one report is still expected.
        // Every write reports once, even when it is clamped or changes nothing.
        liste->setColorindex(wert);
        QCOMPARE(liste->Colorindex(), double(erwartet));
        QCOMPARE(meldungen.count(), 1);
        QCOMPARE(meldungen.at(0).at(0).toInt(), erwartet);
        // The marker moves to the clamped row as well, not just the index.
        QCOMPARE(liste->FigurP().top(), ZeileImBild(*liste, art, erwartet));
    }

    // Cases cover both edges of a row's band (its top pixel row and, with letztePixelzeile, its
    // last one), the swatch and the name area, and the right and middle buttons, which pick just
    // as the left one does.
    void KlickWaehltZeileUnterDemZeiger_data() {
        QTest::addColumn<Art>("art");
        QTest::addColumn<bool>("amEnde");
        QTest::addColumn<int>("zeile");
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("letztePixelzeile");
        QTest::addColumn<Qt::MouseButton>("taste");
        QTest::newRow("NetFarben: Farbfeld der ersten Zeile")
            << Art::Netz << false << 1 << 2 << false << Qt::LeftButton;
        QTest::newRow("NetFarben: Name, letzte Pixelzeile der Zeile 3")
            << Art::Netz << false << 3 << 60 << true << Qt::LeftButton;
        QTest::newRow("NetFarben: rechte Taste")
            << Art::Netz << false << 5 << 60 << false << Qt::RightButton;
        QTest::newRow("NetFarben: Zeile 140 am Ende")
            << Art::Netz << true << 140 << 40 << false << Qt::LeftButton;
        QTest::newRow("SbFarben: oberste Zeile ist [Std]")
            << Art::Sb << false << 0 << 30 << false << Qt::LeftButton;
        QTest::newRow("SbFarben: Zeile 1") << Art::Sb << false << 1 << 5 << true << Qt::LeftButton;
        QTest::newRow("SbFarben: Zeile 140 am Ende")
            << Art::Sb << true << 140 << 20 << false << Qt::MiddleButton;
    }

    void KlickWaehltZeileUnterDemZeiger() {
        QFETCH(Art, art);
        QFETCH(bool, amEnde);
        QFETCH(int, zeile);
        QFETCH(int, x);
        QFETCH(bool, letztePixelzeile);
        QFETCH(Qt::MouseButton, taste);
        auto liste = Gezeigt(art);
        // Scrolling to the end first brings row 140 into view, since ImFenster stops on any point
        // that is not visible.
        if (amEnde)
            ZumEnde(*liste);
        const int rollwert = liste->Rollwert();
        QSignalSpy meldungen(liste.get(), &FarbListe::ListClick);
        const int y =
            ZeileImBild(*liste, art, zeile) + (letztePixelzeile ? liste->Zeilenhoehe() - 1 : 0);
        Druecken(*liste, QPoint(x, y), taste);
        QCOMPARE(meldungen.count(), 1);
        QCOMPARE(meldungen.at(0).at(0).toInt(), zeile);
        QCOMPARE(liste->Colorindex(), double(zeile));
        // Picking by mouse never scrolls the list.
        QCOMPARE(liste->Rollwert(), rollwert);
    }

    void ReservezeileWaehltNichtsUndHatKeinenTooltip_data() {
        QTest::addColumn<Art>("art");
        QTest::newRow("NetFarben") << Art::Netz;
        QTest::newRow("SbFarben") << Art::Sb;
    }

    void ReservezeileWaehltNichtsUndHatKeinenTooltip() {
        QFETCH(Art, art);
        auto liste = Gezeigt(art);
        // Selecting row 70 first means a pick in the spare row would show up as a change of index.
        liste->setColorindex(70);
        ZumEnde(*liste);
        const int z = liste->Zeilenhoehe();
        // The spare row follows row 140 as row 141. The picture ends exactly one row below the
        // spare row's top: 141 rows high for NetFarben and 142 for SbFarben.
        const int reserve = ZeileImBild(*liste, art, 141);
        QCOMPARE(liste->BildP2()->height(), reserve + z);

        // Hovering row 140 gives a tooltip, and moving onto the spare row must clear it again
        // rather than keep the old text.
        Bewegen(*liste, QPoint(40, ZeileImBild(*liste, art, 140) + 1));
        QVERIFY(!liste->BildP2()->toolTip().isEmpty());
        Bewegen(*liste, QPoint(40, reserve + 1));
        QCOMPARE(liste->BildP2()->toolTip(), QString());

        QSignalSpy meldungen(liste.get(), &FarbListe::ListClick);
        const int rollwert = liste->Rollwert();
        // Both a left and a right click in the spare row must leave the index, the scroll value
        // and the reports untouched.
        Druecken(*liste, QPoint(40, reserve + 1));
        Druecken(*liste, QPoint(2, reserve), Qt::RightButton);
        QCOMPARE(meldungen.count(), 0);
        QCOMPARE(liste->Colorindex(), 70.0);
        QCOMPARE(liste->Rollwert(), rollwert);
    }

    void TooltipNenntNummerNameUndHex_data() {
        QTest::addColumn<Art>("art");
        QTest::addColumn<int>("zeile");
        QTest::addColumn<QString>("erwartet");
        // Tooltips have the form "number name - #hex". The SbFarben row 0 instead has its own
        // fixed text.
        QTest::newRow("NetFarben 1") << Art::Netz << 1 << "1 Black - #000000";
        QTest::newRow("NetFarben 38") << Art::Netz << 38 << "38 Khaki - #F0E68C";
        QTest::newRow("NetFarben 140") << Art::Netz << 140 << "140 Lavenderblush - #FFF0F5";
        QTest::newRow("SbFarben [Std]") << Art::Sb << 0 << "Windows-Standardfarben verwenden";
        QTest::newRow("SbFarben 38") << Art::Sb << 38 << "38 Khaki - #F0E68C";
        QTest::newRow("SbFarben 89") << Art::Sb << 89 << "89 Aqua - #00FFFF";
    }

    void TooltipNenntNummerNameUndHex() {
        QFETCH(Art, art);
        QFETCH(int, zeile);
        QFETCH(QString, erwartet);
        auto liste = Gezeigt(art);
        liste->BLf()->setValue(zeile - ErsteZeile(art)); // row at the top, or the end in view
        // Vertical middle of the row. It is hovered once near the right edge, on the name, and
        // once at x = 1, on the swatch.
        const int y = ZeileImBild(*liste, art, zeile) + liste->Zeilenhoehe() / 2;
        Bewegen(*liste, QPoint(liste->BildP2()->width() - 3, y));
        QCOMPARE(liste->BildP2()->toolTip(), erwartet);
        // With z = 13 this is the row's top + 6 + 5 = top + 11, still inside the row's 13 pixels.
        // Both parts of a row give the same tooltip.
        Bewegen(*liste, QPoint(1, y + liste->Zeilenhoehe() / 2 - 1)); // swatch, same row
        QCOMPARE(liste->BildP2()->toolTip(), erwartet);
    }

    void AuswahlRolltNurWennNoetig_data() {
        QTest::addColumn<Art>("art");
        QTest::addColumn<bool>("vomEnde");
        QTest::addColumn<int>("index");
        QTest::addColumn<Lage>("lage");
        for (Art art : {Art::Netz, Art::Sb}) {
            const char* name = art == Art::Netz ? "NetFarben" : "SbFarben";
            // An unshown list is built only to read the row height for these rows, because data
            // functions run before the test shows anything.
            const auto liste = Erzeugen(art);
            // The last row wholly in view when the list stands at its first row.
            const int letzteGanze =
                Fenstergroesse(art).height() / liste->Zeilenhoehe() - 1 + ErsteZeile(art);
            QTest::addRow("%s: sichtbare Zeile", name) << art << false << 4 << Lage::Bleibt;
            QTest::addRow("%s: letzte ganze Zeile", name)
                << art << false << letzteGanze << Lage::Bleibt;
            QTest::addRow("%s: halb sichtbare Zeile darunter", name)
                << art << false << letzteGanze + 1 << Lage::LetzteGanze;
            QTest::addRow("%s: 140 von oben", name) << art << false << 140 << Lage::LetzteGanze;
            // From the end, rows above the view scroll up until they sit at the top edge. Row 140
            // is already in view there, so nothing moves.
            QTest::addRow("%s: erste Zeile vom Ende", name)
                << art << true << ErsteZeile(art) << Lage::Oben;
            QTest::addRow("%s: Zeile 60 vom Ende", name) << art << true << 60 << Lage::Oben;
            QTest::addRow("%s: Zeile 140 am Ende", name) << art << true << 140 << Lage::Bleibt;
        }
    }

    void AuswahlRolltNurWennNoetig() {
        QFETCH(Art, art);
        QFETCH(bool, vomEnde);
        QFETCH(int, index);
        QFETCH(Lage, lage);
        auto liste = Gezeigt(art);
        if (vomEnde)
            ZumEnde(*liste);
        // Saved so that Lage::Bleibt can check the scroll value afterwards.
        const int rollwert = liste->Rollwert();
        liste->setColorindex(index);
        PruefeLage(*liste, lage, rollwert);
    }

    void ListenknopfHoltAuswahlOhneListClickZurueck_data() {
        QTest::addColumn<Art>("art");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("zumEnde"); // where the user scrolls before pressing "<"
        QTest::addColumn<Lage>("lage");
        // Each case selects a row and then scrolls the other way, so the selection is off screen
        // before "<" is pressed.
        QTest::newRow("NetFarben: Auswahl lag oberhalb") << Art::Netz << 10 << true << Lage::Oben;
        QTest::newRow("NetFarben: Auswahl lag unterhalb")
            << Art::Netz << 100 << false << Lage::LetzteGanze;
        QTest::newRow("SbFarben: [Std] lag oberhalb") << Art::Sb << 0 << true << Lage::Oben;
        QTest::newRow("SbFarben: 140 lag unterhalb")
            << Art::Sb << 140 << false << Lage::LetzteGanze;
    }

    void ListenknopfHoltAuswahlOhneListClickZurueck() {
        QFETCH(Art, art);
        QFETCH(int, index);
        QFETCH(bool, zumEnde);
        QFETCH(Lage, lage);
        auto liste = Gezeigt(art);
        liste->setColorindex(index);
        if (zumEnde)
            ZumEnde(*liste);
        else
            liste->BLf()->triggerAction(QAbstractSlider::SliderToMinimum);
        // Precondition: the selected row is wholly above or below the visible area.
        QVERIFY(AuswahlImFenster(*liste) < 0 || AuswahlImFenster(*liste) >= liste->height());

        QSignalSpy meldungen(liste.get(), &FarbListe::ListClick);
        QPushButton* knopf = liste->BefListe();
        QCOMPARE(knopf->text(), QString("<"));
        QCOMPARE(knopf->toolTip(), QString("Zur aktuellen Auswahl"));
        QTest::mouseClick(knopf, Qt::LeftButton);
        // Bringing the selection back into view must not report a pick, and the index stays as it
        // was.
        QCOMPARE(meldungen.count(), 0);
        QCOMPARE(liste->Colorindex(), double(index));
        // The row lands at the top if it lay above and as the last whole row if it lay below. The
        // 0 is not used for these two placements.
        PruefeLage(*liste, lage, 0);
        // After the button, the focus is in the picture so that keys work on the list again.
        QCOMPARE(liste->focusWidget(), liste->BildP2());

        // Afterwards picks and writes are reported again.
        liste->setColorindex(index);
        QCOMPARE(meldungen.count(), 1);
    }

    // The host sets the lists from the stored style before the window shows; the row must be
    // in view once it shows.
    void AuswahlVorDemZeigenStehtImBlick() {
        // The list is never shown before the write, so the scroll to row 140 has to hold once the
        // window exists at its real size.
        auto liste = Erzeugen(Art::Netz);
        liste->setColorindex(140);
        liste->show();
        QVERIFY(QTest::qWaitForWindowExposed(liste.get()));
        PruefeLage(*liste, Lage::LetzteGanze, 0);
    }

    void ColorValueHexIstRgbDerAuswahl_data() {
        QTest::addColumn<Art>("art");
        QTest::addColumn<int>("index");
        QTest::addColumn<qint32>("erwartet");
        // The value holds the hex bytes in reverse order. Khaki #F0E68C gives 0x8CE6F0 = 9234160,
        // and Blue gives 0xFF0000. SbFarben [Std] gives 0.
        QTest::newRow("NetFarben 95 Blue") << Art::Netz << 95 << qint32(16711680);
        QTest::newRow("NetFarben 1 Black") << Art::Netz << 1 << qint32(0);
        QTest::newRow("NetFarben 38 Khaki") << Art::Netz << 38 << qint32(9234160);
        QTest::newRow("SbFarben 0 [Std]") << Art::Sb << 0 << qint32(0);
        QTest::newRow("SbFarben 140") << Art::Sb << 140 << qint32(16118015);
    }

    void ColorValueHexIstRgbDerAuswahl() {
        QFETCH(Art, art);
        QFETCH(int, index);
        QFETCH(qint32, erwartet);
        // No window is needed because only the value is read.
        auto liste = Erzeugen(art);
        liste->setColorindex(index);
        QCOMPARE(liste->ColorValueHex(), erwartet);
    }

    // Painted rows: the swatch fills its rectangle, with a blank column after it and a blank
    // pixel row at the bottom of the band.
    void FarbfeldFuelltSeinRechteck_data() {
        QTest::addColumn<Art>("art");
        QTest::addColumn<int>("zeile");
        QTest::addColumn<int>("breite");
        // breite is the swatch width in pixels: 26 in NetFarben and 16 in SbFarben.
        QTest::newRow("NetFarben 2 DimGray") << Art::Netz << 2 << 26;
        QTest::newRow("NetFarben 5 Silver") << Art::Netz << 5 << 26;
        QTest::newRow("SbFarben 1 Black") << Art::Sb << 1 << 16;
        QTest::newRow("SbFarben 3 Gray") << Art::Sb << 3 << 16;
    }

    void FarbfeldFuelltSeinRechteck() {
        QFETCH(Art, art);
        QFETCH(int, zeile);
        QFETCH(int, breite);
        auto liste = Gezeigt(art);
        // The marker is moved five rows down from the top, clear of rows 2, 3 and 5, so its
        // inversion does not touch the pixels checked here.
        liste->setColorindex(ErsteZeile(art) + 5); // marker away from the row
        const QImage bild = Bild(*liste);
        const int z = liste->Zeilenhoehe();
        const int oben = ZeileImBild(*liste, art, zeile);
        const std::string_view hex = tf::Webfarbtabelle(zeile).Hex;
        // The string_view may not end in a null byte, so its length is passed along with its data.
        const QRgb farbe = QColor(QString::fromLatin1(hex.data(), hex.size())).rgb();
        // x runs up to and including breite, so the column right after the swatch is checked for
        // white. The band's last pixel row must be white across the swatch too.
        for (int y = oben; y < oben + z; ++y)
            for (int x = 0; x <= breite; ++x) {
                const bool imFeld = x < breite && y < oben + z - 1;
                const QRgb soll = imFeld ? farbe : qRgb(255, 255, 255);
                QVERIFY2(bild.pixel(x, y) == soll,
                         qPrintable(QString("pixel %1,%2 is %3")
                                        .arg(x)
                                        .arg(y)
                                        .arg(QColor(bild.pixel(x, y)).name())));
            }
    }

    // The marker inverts exactly its rectangle: compared with the same row unselected, every
    // pixel inside is the inverse and every pixel outside unchanged.
    void MarkierungInvertiertNurIhrRechteck_data() {
        QTest::addColumn<Art>("art");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("links");
        // links is the first inverted column. NetFarben 27 = 26 + 1 and SbFarben 17 = 16 + 1, so
        // the swatch and its blank column stay unmarked. The SbFarben [Std] row is inverted from
        // column 0.
        QTest::newRow("NetFarben: Farbfeld bleibt") << Art::Netz << 2 << 27;
        QTest::newRow("SbFarben: Farbfeld bleibt") << Art::Sb << 3 << 17;
        QTest::newRow("SbFarben: [Std] ganz") << Art::Sb << 0 << 0;
    }

    void MarkierungInvertiertNurIhrRechteck() {
        QFETCH(Art, art);
        QFETCH(int, index);
        QFETCH(int, links);
        auto liste = Gezeigt(art);
        // Without focus no focus frame is drawn, so the two grabs differ only by the marker.
        liste->BildP2()->clearFocus(); // the focus frame is checked on its own
        // Row index + 3 is selected for the reference picture. Both selections stay at scroll
        // value 0, which is checked below, so the two pictures line up pixel for pixel.
        liste->setColorindex(index + 3);
        const QImage ohne = Bild(*liste);
        liste->setColorindex(index);
        const QImage mit = Bild(*liste);
        QCOMPARE(liste->Rollwert(), 0);

        const int z = liste->Zeilenhoehe();
        const int oben = ZeileImBild(*liste, art, index);
        const int breite = liste->BildP2()->width();
        int dunkleTextpunkte = 0;
        for (int y = oben; y < oben + z; ++y)
            for (int x = 0; x < breite; ++x) {
                // The band's last pixel row stays unmarked, just as in the swatch test.
                const bool invertiert = x >= links && y < oben + z - 1;
                const QRgb soll = invertiert ? Umgekehrt(ohne.pixel(x, y)) : ohne.pixel(x, y);
                QVERIFY2(mit.pixel(x, y) == soll, qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
                // Counts dark pixels of the unselected row inside the marked area. At least one
                // must exist, which shows the label text actually lies under the marker.
                if (x >= links && qGray(ohne.pixel(x, y)) < 128)
                    ++dunkleTextpunkte;
            }
        QVERIFY2(dunkleTextpunkte > 0, "the label lies under the marker");
    }

    // The page step is the rows in view less one, halves to even; scrolled to its end the list
    // shows row 140 whole and the spare row below it.
    void RollbereichUndSeitenschritt_data() {
        QTest::addColumn<Art>("art");
        QTest::addColumn<int>("punkte");
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<bool>("halbe"); // half a row more
        QTest::addColumn<int>("seitenschritt");
        // Worked page steps: 9.5 rows -> 8.5 -> 8; 10.5 -> 9.5 -> 10; 7 -> 6; 9 -> 8; 4.5 -> 3.5
        // -> 4.
        QTest::newRow("NetFarben 8 pt, 9.5 Zeilen") << Art::Netz << 8 << 9 << true << 8;
        QTest::newRow("NetFarben 8 pt, 10.5 Zeilen") << Art::Netz << 8 << 10 << true << 10;
        QTest::newRow("NetFarben 12 pt, 7 Zeilen") << Art::Netz << 12 << 7 << false << 6;
        QTest::newRow("SbFarben 8 pt, 9 Zeilen") << Art::Sb << 8 << 9 << false << 8;
        QTest::newRow("SbFarben 12 pt, 4.5 Zeilen") << Art::Sb << 12 << 4 << true << 4;
    }

    void RollbereichUndSeitenschritt() {
        QFETCH(Art, art);
        QFETCH(int, punkte);
        QFETCH(int, zeilen);
        QFETCH(bool, halbe);
        QFETCH(int, seitenschritt);
        // The temporary list only measures the row height at this point size and is destroyed at
        // the end of the statement.
        const int z = Erzeugen(art, {}, punkte)->Zeilenhoehe();
        // z / 2 truncates, so with an odd height the control would not be exactly half a row
        // taller.
        if (halbe && z % 2 != 0)
            QSKIP("odd row height: no height of exactly half a row more");
        // With z = 14 and 9.5 rows: 9 * 14 + 7 = 133 pixels.
        const int hoehe = zeilen * z + (halbe ? z / 2 : 0);
        auto liste = Gezeigt(art, QSize(Fenstergroesse(art).width(), hoehe), punkte);
        // One row per colour plus the spare row: rows 1..140 and 141 for NetFarben, rows 0..140
        // and 141 for SbFarben.
        QCOMPARE(liste->BildP2()->height(), (art == Art::Netz ? 141 : 142) * z);

        liste->BLf()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // One page down from the start moves the scroll value from 0 to minus the page step.
        QCOMPARE(liste->Rollwert(), -seitenschritt);
        PruefeBildFolgtRollwert(*liste);

        ZumEnde(*liste);
        PruefeBildFolgtRollwert(*liste);
        // geometry().bottom() is the last pixel row, so + 1 gives the first row below the picture
        // in control coordinates.
        const int ende = liste->BildP2()->geometry().bottom() + 1;
        QVERIFY(ende >= hoehe);    // nothing blank below the list
        QVERIFY(ende - z < hoehe); // the spare row at least in part, so row 140 whole
    }

    void MausradRolltDieListe() {
        auto liste = Gezeigt(Art::Netz);
        const QPoint p = ImFenster(*liste, QPoint(50, 20));
        // An angle delta of -120 is one wheel notch toward the user, which scrolls down.
        QWheelEvent rad(p, liste->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event is sent straight to the picture, so the list must react to wheel events that
        // arrive there.
        QApplication::sendEvent(liste->BildP2(), &rad);
        QVERIFY(liste->Rollwert() < 0);
        PruefeBildFolgtRollwert(*liste);
    }

    void AnordnungDerTeile_data() {
        QTest::addColumn<Art>("art");
        QTest::addColumn<QSize>("groesse");
        QTest::newRow("NetFarben 121x137") << Art::Netz << QSize(121, 137);
        QTest::newRow("SbFarben 63x137") << Art::Sb << QSize(63, 137);
        // A width of 60 checks the layout below the default 63.
        QTest::newRow("SbFarben 60x137") << Art::Sb << QSize(60, 137);
    }

    void AnordnungDerTeile() {
        QFETCH(Art, art);
        QFETCH(QSize, groesse);
        auto liste = Gezeigt(art, groesse);
        const int b = groesse.width();
        const int h = groesse.height();
        const int w = liste->BLf()->width();
        // Guards against a scroll bar of no width, which would let the geometry checks pass
        // trivially.
        QVERIFY(w > 8);
        // If w were 17 at width 121: the picture would sit at 0,0 and be 104 wide, the scroll bar
        // at 104,0 would be 17 by 120, and the "<" button at 105,120 would be 16 by 17, one pixel
        // narrower than the bar and shifted right by one.
        QCOMPARE(liste->BildP2()->geometry(), QRect(0, 0, b - w, liste->BildP2()->height()));
        QCOMPARE(liste->BLf()->geometry(), QRect(b - w, 0, w, h - w));
        QCOMPARE(liste->BefListe()->geometry(), QRect(b - w + 1, h - w, w - 1, w));
    }

    // Worked with the keys alone, as a list box: a key (or text typed in quick succession) in
    // the focused list moves the marker, scrolls it into view and reports the pick; a key that
    // does not move it reports nothing.
    void TastenWaehlenWieInEinerListe_data() {
        QTest::addColumn<Art>("art");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("taste");  // 0: only `text` is typed
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ziel");
        QTest::addColumn<int>("seiten"); // page steps added to `ziel`
        // Arrow keys stop at the ends. PageUp/PageDown move by the page step (seiten) and clamp at
        // 1 or 140.
        QTest::newRow("Pfeil ab") << Art::Netz << 5 << int(Qt::Key_Down) << "" << 6 << 0;
        QTest::newRow("Pfeil auf") << Art::Netz << 5 << int(Qt::Key_Up) << "" << 4 << 0;
        QTest::newRow("Pfeil auf in der ersten Zeile") << Art::Netz << 1 << int(Qt::Key_Up) << ""
                                                       << 1 << 0;
        QTest::newRow("Pfeil auf zu [Std]") << Art::Sb << 1 << int(Qt::Key_Up) << "" << 0 << 0;
        QTest::newRow("Pfeil ab in der letzten Zeile") << Art::Sb << 140 << int(Qt::Key_Down) << ""
                                                       << 140 << 0;
        QTest::newRow("Pos1") << Art::Netz << 77 << int(Qt::Key_Home) << "" << 1 << 0;
        QTest::newRow("Pos1 mit [Std]") << Art::Sb << 77 << int(Qt::Key_Home) << "" << 0 << 0;
        QTest::newRow("Ende") << Art::Netz << 3 << int(Qt::Key_End) << "" << 140 << 0;
        QTest::newRow("Bild ab") << Art::Netz << 1 << int(Qt::Key_PageDown) << "" << 1 << 1;
        QTest::newRow("Bild auf") << Art::Sb << 100 << int(Qt::Key_PageUp) << "" << 100 << -1;
        QTest::newRow("Bild auf am Anfang") << Art::Netz << 2 << int(Qt::Key_PageUp) << "" << 1
                                            << 0;
        QTest::newRow("Bild ab am Ende") << Art::Netz << 139 << int(Qt::Key_PageDown) << ""
                                         << 140 << 0;
        // "9", then "99", then "999": the last number is past 140, so its last key starts a new
        // search and lands on 9. "0" reaches [Std] only in SbFarben. Names match from their start
        // without regard to case, and a miss keeps the selection.
        QTest::newRow("Nummer") << Art::Netz << 1 << 0 << "17" << 17 << 0;
        QTest::newRow("dreistellige Nummer") << Art::Sb << 1 << 0 << "125" << 125 << 0;
        QTest::newRow("Nummer zu groß: neue Suche") << Art::Netz << 1 << 0 << "999" << 9 << 0;
        QTest::newRow("Null ist [Std]") << Art::Sb << 50 << 0 << "0" << 0 << 0;
        QTest::newRow("Null ohne [Std]") << Art::Netz << 50 << 0 << "0" << 50 << 0;
        QTest::newRow("Name") << Art::Netz << 1 << 0 << "red" << 12 << 0;
        QTest::newRow("Name groß geschrieben") << Art::Netz << 1 << 0 << "GO" << 16 << 0;
        QTest::newRow("Name ohne Treffer") << Art::Netz << 30 << 0 << "q" << 30 << 0;
        QTest::newRow("Name in der Scrollbar-Liste") << Art::Sb << 0 << 0 << "gray" << 3 << 0;
    }

    void TastenWaehlenWieInEinerListe() {
        QFETCH(Art, art);
        QFETCH(int, start);
        QFETCH(int, taste);
        QFETCH(QString, text);
        QFETCH(int, ziel);
        QFETCH(int, seiten);
        auto liste = Gezeigt(art);
        liste->setColorindex(start);
        QWidget* bild = liste->BildP2();
        bild->setFocus(Qt::TabFocusReason);
        QVERIFY(bild->hasFocus());
        // The page step is read from the shown list, because it depends on the list's height and
        // font.
        ziel += seiten * liste->BLf()->pageStep();

        QSignalSpy meldungen(liste.get(), &FarbListe::ListClick);
        if (taste != 0)
            QTest::keyClick(bild, Qt::Key(taste));
        else
            QTest::keyClicks(bild, text); // well within the typing interval
        QCOMPARE(liste->Colorindex(), double(ziel));
        // A key that does not move the selection reports nothing. Otherwise the last report names
        // the target, since intermediate picks may be reported while typing.
        if (ziel == start)
            QCOMPARE(meldungen.count(), 0);
        else
            QCOMPARE(meldungen.last().first().toInt(), ziel);
        // The new selection must be wholly in view afterwards.
        const int oben = AuswahlImFenster(*liste);
        QVERIFY(oben >= 0 && oben + liste->Zeilenhoehe() <= liste->height());
    }

    // Typing after a pause starts a new search instead of continuing the number.
    void PauseBeginntNeueSuche() {
        auto liste = Gezeigt(Art::Netz);
        QWidget* bild = liste->BildP2();
        bild->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bild, Qt::Key_1);
        QCOMPARE(liste->Colorindex(), 1.0);
        // Waiting longer than the platform's keyboard input interval makes "7" start a new search,
        // so the selection is 7 rather than 17.
        QTest::qWait(QGuiApplication::styleHints()->keyboardInputInterval() + 100);
        QTest::keyClick(bild, Qt::Key_7);
        QCOMPARE(liste->Colorindex(), 7.0);
    }

    // Tab reaches the list; its focus shows as a frame around the marked row.
    void FokusPerTabUndSichtbar() {
        auto liste = Gezeigt(Art::Netz);
        // Focus is only granted in an active window, so activation is awaited before the focus
        // checks.
        liste->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(liste.get()));
        QVERIFY(liste->BildP2()->focusPolicy() & Qt::TabFocus);
        liste->setColorindex(4);
        liste->BildP2()->clearFocus();
        const QImage ohne = Bild(*liste);
        liste->BildP2()->setFocus(Qt::TabFocusReason);
        QVERIFY(liste->BildP2()->hasFocus());
        const QImage mit = Bild(*liste);
        // Only the focus changed between the grabs, so any pixel difference is the focus frame.
        QVERIFY(ohne != mit);
    }
};

QTEST_MAIN(FarblisteTest)
#include "farbliste_test.moc"
