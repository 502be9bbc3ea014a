// The preview in the HTML view: a colour pick shows at once in both sample pages, "Akt."
// reloads what is on disk without rewriting it, nothing is written while the controls are
// being set.
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "gui/widgets/netfarben.h"
#include "gui/preview/vorschau.h"
#include "hilfen/webskript.h"
#include "hilfen/fensterumgebung.h"

using namespace tf;
using namespace tf::gui;
using namespace tf::gui::test;

namespace {

QByteArray Lesen(const QString& datei) {
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class VorschauTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FensterUmgebung> umgebung;
    Bibeltext* w = nullptr;

    // Waits until the preview has loaded the sample pages again.
    void Geladen(QSignalSpy& spy) {
        QVERIFY(spy.count() > 0 || spy.wait(20000));
        spy.clear();
    }

    // Runs `skript` in the shown page and returns its result.
    QVariant Skript(const QString& skript) {
        return SkriptErgebnis(Control<QWebEngineView>(*w, "WB1")->page(), skript);
    }

    // Background colour of the body of frame `rahmen` (0 day page, 1 calendar).
    QString Hintergrund(int rahmen) {
        return Skript(QStringLiteral("window.frames[%1].document.body.getAttribute('bgcolor')")
                          .arg(rahmen))
            .toString();
    }

  private slots:
    void init() {
        umgebung = std::make_unique<FensterUmgebung>();
        w = &umgebung->Fenster();
    }
    void cleanup() { umgebung.reset(); }

    void FarbwahlZeigtSichSofort() {
        QSignalSpy spy(&w->Vorschauansicht(), &Vorschau::Geladen);
        Geladen(spy);
        QCOMPARE(Hintergrund(0), QString("#FFFFFF"));

        // A click on row 3 ("Gray") of the background list.
        auto* liste = Control<NetFarben>(*w, "NetFarben5");
        QTest::mousePress(liste->BildP2(), Qt::LeftButton, {},
                          QPoint(30, 2 * liste->Zeilenhoehe() + 1));
        Geladen(spy);
        QCOMPARE(Hintergrund(0), QString("#808080"));
        QCOMPARE(Hintergrund(1), QString("#808080"));

        liste->setColorindex(112); // Lavender, assigned
        Geladen(spy);
        QCOMPARE(Hintergrund(0), QString("#E6E6FA"));
    }

    // The start waits for this before the window shows: it must end with the load, not the
    // time limit, and return at once when nothing loads.
    void GeladenAbwartenEndetMitDemLaden() {
        QElapsedTimer uhr;
        uhr.start();
        QVERIFY(w->Vorschauansicht().GeladenAbwarten(20000));
        QVERIFY(uhr.elapsed() < 15000);
        QVERIFY(Hintergrund(0).startsWith('#'));
        uhr.restart();
        QVERIFY(w->Vorschauansicht().GeladenAbwarten(20000));
        QVERIFY(uhr.elapsed() < 1000);
    }

    void AktLaedtNeuOhneZuSchreiben() {
        QSignalSpy spy(&w->Vorschauansicht(), &Vorschau::Geladen);
        Geladen(spy);
        const QString datei = umgebung->Systemdatei("temp.html");
        const QByteArray vonHand = "<html><body bgcolor=\"#123456\">von Hand</body></html>";
        {
            QFile f(datei);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(vonHand);
        }
        const int vorher = w->Vorschauansicht().Aktualisierungen();

        Control<QPushButton>(*w, "Command7")->click();
        Geladen(spy);
        QTRY_COMPARE(Hintergrund(0), QString("#123456"));
        QCOMPARE(Lesen(datei), vonHand);
        QCOMPARE(w->Vorschauansicht().Aktualisierungen(), vorher);
    }

    // A sample page that cannot be written: the view says so, naming the file and the cause,
    // instead of showing the old page as the new one.
    void ScheiternWirdGezeigt() {
        const QString datei = umgebung->Systemdatei("temp.html");
        QVERIFY(QFile::remove(datei));
        QVERIFY(QDir().mkpath(datei + "/belegt"));
        QSignalSpy geladen(Control<QWebEngineView>(*w, "WB1"), &QWebEngineView::loadFinished);
        Control<NetFarben>(*w, "NetFarben6")->setColorindex(5);
        QVERIFY(geladen.wait(15000));
        const QString text =
            SkriptErgebnis(Control<QWebEngineView>(*w, "WB1")->page(), "document.body.innerText")
                .toString();
        QVERIFY2(text.contains("Die Vorschau konnte nicht aktualisiert werden."), qPrintable(text));
        QVERIFY2(text.contains("temp.html kann nicht ersetzt werden: ein Ordner steht an dieser "
                               "Stelle"),
                 qPrintable(text));
    }
};

TF_FENSTER_TEST_MAIN(VorschauTest)
#include "vorschau_test.moc"
