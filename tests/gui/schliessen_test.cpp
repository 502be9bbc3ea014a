// Closing the window: a close request is honoured at any moment of the start (while the preview
// loads, with the note about a broken settings file open) and writes the settings file; during
// a run the window says why it waits and closes by itself when the run has ended.
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include "gui/arbeit/laufsteuerung.h"
#include "gui/arbeit/sperrarbeit.h"
#include "gui/preview/vorschau.h"
#include "hilfen/fensterumgebung.h"

using namespace tf;
using namespace tf::gui;
using namespace tf::gui::test;

namespace {

constexpr int kVorschauHoechstensMs = 2000;

bool DateiVorhanden(const QString& pfad) {
    return QFileInfo::exists(pfad);
}

// Replaces the settings file of `u` by the bytes of a fixture.
bool EinstellungsdateiErsetzen(const FensterUmgebung& u, const char* fixture) {
    const QString ziel = u.Systemdatei("ilOptions3.dat");
    QFile::remove(ziel);
    return QFile::copy(QStringLiteral(TF_SOURCE_DIR "/tests/fixtures/") + fixture, ziel);
}

} // namespace

class SchliessenTest : public QObject {
    Q_OBJECT

  private slots:
    // The start used to wait for the preview in an event loop of its own and show the window
    // afterwards: a close handled during that wait was undone by the show, and the program
    // kept running. Now the window opens from the event loop, and a close before that stands.
    void SchliessenWaehrendDieVorschauLaedtBleibtGeschlossen() {
        FensterUmgebung u;
        Bibeltext& f = u.Fenster();
        QFile::remove(u.Systemdatei("ilOptions3.dat"));
        QSignalSpy geoeffnet(&f, &Bibeltext::Geoeffnet);
        QSignalSpy geschlossen(&f, &Bibeltext::Geschlossen);

        f.Oeffnen(kVorschauHoechstensMs);
        QVERIFY(f.close());

        QCOMPARE(geschlossen.size(), 1);
        QVERIFY(DateiVorhanden(u.Systemdatei("ilOptions3.dat")));
        // Past the preview's load and the time limit the window is still closed.
        QTest::qWait(kVorschauHoechstensMs + 200);
        QVERIFY(!f.Vorschauansicht().Laedt());
        QVERIFY(!f.isVisible());
        QCOMPARE(geoeffnet.size(), 0);
    }

    void OeffnenZeigtDasFensterNachDerVorschau() {
        FensterUmgebung u;
        Bibeltext& f = u.Fenster();
        QSignalSpy geoeffnet(&f, &Bibeltext::Geoeffnet);

        f.Oeffnen(20000);

        QVERIFY(geoeffnet.wait(20000));
        QVERIFY(f.isVisible());
        QVERIFY(!f.Vorschauansicht().Laedt());
        QSignalSpy geschlossen(&f, &Bibeltext::Geschlossen);
        QVERIFY(f.close());
        QCOMPARE(geschlossen.size(), 1);
        QVERIFY(DateiVorhanden(u.Systemdatei("ilOptions3.dat")));
    }

    // The note about the kept copy opened inside that wait, before the window, with the
    // window's title, and blocked it: a close request reached the note instead. It comes now
    // once the window is up, under a title of its own, without blocking the window.
    void BeschaedigteEinstellungsdateiHaeltDasSchliessenNichtAuf() {
        FensterUmgebung u;
        QVERIFY(EinstellungsdateiErsetzen(u, "style/abgeschnitten.dat"));
        Bibeltext& f = u.Fenster();
        QSignalSpy geoeffnet(&f, &Bibeltext::Geoeffnet);
        QVERIFY(u.Meldungen.Gezeigt.isEmpty());

        f.Oeffnen(20000);
        QVERIFY(geoeffnet.wait(20000));
        QTRY_COMPARE_WITH_TIMEOUT(u.Meldungen.Gezeigt.size(), 1, 5000);

        const Meldung hinweis = u.Meldungen.Gezeigt.first();
        QCOMPARE(hinweis.Titel, QString("Einstellungsdatei beschädigt"));
        QVERIFY(hinweis.Text.contains("ilOptions3.dat.defekt"));
        QVERIFY(f.close());
        QVERIFY(!f.isVisible());
        // Told once, also when the window is shown again.
        f.show();
        QTest::qWait(50);
        QCOMPARE(u.Meldungen.Gezeigt.size(), 1);
    }

    void HinweisBlockiertDasFensterNicht() {
        QWidget fenster;
        fenster.show();
        Meldungsfenster boxen;

        boxen.Hinweisen(&fenster, {"Einstellungsdatei beschädigt", "Text", Symbol::Information,
                                   Knoepfe::OK});

        auto* box = fenster.findChild<QMessageBox*>();
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        QVERIFY(!box->isModal());
        QCOMPARE(QGuiApplication::modalWindow(), nullptr);
        QVERIFY(fenster.close());
    }

    // A running year is not cut off: the window says why it stays, and closes when the run
    // has ended, with the settings file written.
    void SchliessenWaehrendEinesLaufsWartetSichtbarAufDasEnde() {
        FensterUmgebung u;
        Bibeltext& f = u.Fenster();
        f.show();
        QFile::remove(u.Systemdatei("ilOptions3.dat"));
        QSignalSpy beendet(f.findChild<Laufsteuerung*>(), &Laufsteuerung::Beendet);
        QSignalSpy geschlossen(&f, &Bibeltext::Geschlossen);
        u.Meldungen.Antworten({Antwort::Ja});
        QTest::mouseClick(Control<QPushButton>(f, "BefErstellen"), Qt::LeftButton);
        QVERIFY(f.findChild<Sperrarbeit*>()->Laeuft());

        QVERIFY(!f.close());

        auto* balken = Control<QProgressBar>(f, "Progress1");
        QVERIFY(f.isVisible());
        QVERIFY(balken->isVisible() && balken->isTextVisible());
        QCOMPARE(balken->format(), QString("Schließt nach dem Ende …"));
        QVERIFY(!DateiVorhanden(u.Systemdatei("ilOptions3.dat")));

        QVERIFY(beendet.wait(60000));
        QTRY_COMPARE_WITH_TIMEOUT(geschlossen.size(), 1, 5000);
        QVERIFY(!f.isVisible());
        QVERIFY(DateiVorhanden(u.Systemdatei("ilOptions3.dat")));
        QCOMPARE(u.Meldungen.Gezeigt.last().Text, QString("Die Tagesfunke wurden erstellt!"));
    }
};

TF_FENSTER_TEST_MAIN(SchliessenTest)
#include "schliessen_test.moc"
