// Import in the window: a dropped file and the year list's context menu lead to the core
// import on a worker while the window is locked; the new year takes its sorted place in the
// year list and is selected; a refusal shows the importer's message and writes nothing.
#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "core/data/datendatei.h"
#include "core/import/import.h"
#include "gui/arbeit/importsteuerung.h"
#include "gui/arbeit/sperrarbeit.h"
#include "hilfen/antwortende_meldungen.h"
#include "hilfen/importhilfen.h"
#include "hilfen/testumgebung.h"

using namespace tf;
using namespace tf::gui;
using tf::gui::test::Testfenster;
using tf::gui::test::Testordner;
using namespace tf::gui::test;

namespace {

// Sorted names of the folder's direct entries, so two calls compare equal whatever order directory
// iteration uses.
QStringList Dateinamen(const fs::path& ordner) {
    QStringList namen;
    for (const auto& e : fs::directory_iterator(ordner))
        namen << QString::fromStdString(e.path().filename().string());
    namen.sort();
    return namen;
}

// Members are built in declaration order: the folder first, then the model over its area and
// settings file, the window on the model, the lock on the window, and the import control on all
// four; destruction runs in reverse.
struct Aufbau {
    Testordner ordner;
    Fenstermodell modell{ordner.Bereich(),
                         QString::fromStdString((ordner.Wurzel() / "speicher.ini").string())};
    Testfenster fenster{&modell};
    gui::test::AntwortendeMeldungen meldungen;
    Sperrarbeit arbeit{fenster};
    Importsteuerung steuerung{fenster, arbeit, meldungen, modell};

    // The year list starts as 2026 and 2027 with row 1 selected. Dateiwahl aborts the test, so any
    // path that opens the file dialog fails loudly unless a test installs its own hook.
    Aufbau() {
        modell.JahreErmitteln();
        fenster.JahreSetzen({"2026", "2027"}, 1);
        steuerung.Einrichten(&fenster, fenster.List2());
        steuerung.Dateiwahl = [](QWidget*) -> QString { qFatal("file dialog opened"); };
    }

    // Writes the bytes to a file in the folder root, outside the system folder, and returns its
    // path; a failed or short write aborts the test.
    QString Quelle(const QString& name, const QByteArray& bytes) const {
        const QString pfad =
            QString::fromStdString((ordner.Wurzel() / name.toStdString()).string());
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the import file");
        return pfad;
    }

    // The place a year's data file is expected after a successful import.
    fs::path Datendatei(const char* jahr) const {
        return ordner.Bereich().Systemordner / DatendateiName(jahr);
    }
};

} // namespace

class ImportsteuerungTest : public QObject {
    Q_OBJECT

    QTemporaryDir heim_;

  private slots:
    // A private home folder for the whole run; heim_ lives as long as the test object.
    void initTestCase() { gui::test::PrivatesHeimEinrichten(heim_); }

    void ImportDurchAblegen() {
        Aufbau a;
        a.fenster.show();
        QList<int> werte;
        // Progress values are recorded as they change, so reaching 366 can still be checked after
        // the bar is hidden.
        connect(a.fenster.Progress1(), &QProgressBar::valueChanged,
                [&werte](int w) { werte << w; });
        QSignalSpy beendet(&a.steuerung, &Importsteuerung::Beendet);
        const QString quelle = a.Quelle("losungen 2028.csv", CsvJahr(2028));

        const auto daten = Dateien({quelle});
        QVERIFY(Ablegen(a.fenster, daten.get()));
        // Dropping one CSV must start the work at once, with the window locked before the finished
        // signal.
        QVERIFY(a.arbeit.Laeuft());
        QVERIFY(a.fenster.Gesperrt);
        QVERIFY(beendet.wait(30000));

        QCOMPARE(beendet.first().first().toBool(), true);
        QVERIFY(fs::exists(a.Datendatei("2028")));
        QCOMPARE(a.fenster.Jahre(), (QStringList{"2026", "2027", "2028"}));
        QCOMPARE(a.fenster.List2()->currentRow(), 2);
        QVERIFY(a.fenster.List2()->item(2)->isSelected());
        // 2028 is a leap year, so the bar counts 366 days.
        QCOMPARE(a.fenster.Progress1()->maximum(), 366);
        QVERIFY(werte.contains(366));
        // Locked once, then unlocked once.
        QCOMPARE(a.fenster.Sperrverlauf, (QList<bool>{true, false}));
        QVERIFY(!a.fenster.Progress1()->isVisible());
        QCOMPARE(
            a.meldungen.Gezeigt,
            (QList<Meldung>{{"Losungsdaten importieren",
                             "Die Losungsdaten für das Jahr 2028 wurden importiert (366 Tage).",
                             Symbol::Information, Knoepfe::OK}}));
    }

    // The context menu of the year list offers the import; its file dialog is the seam.
    void ImportUeberKontextmenue() {
        Aufbau a;
        a.fenster.show();
        // The context menu is opened only after the window is shown on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&a.fenster));
        const QString quelle = a.Quelle("losungen.csv", CsvJahr(2025));
        QList<QWidget*> dialoge;
        a.steuerung.Dateiwahl = [&](QWidget* eltern) {
            dialoge << eltern;
            return quelle;
        };
        QSignalSpy beendet(&a.steuerung, &Importsteuerung::Beendet);

        QStringList eintraege;
        // Runs once the event loop turns, which includes any loop the menu runs while shown. It
        // lists the active popup's entries, makes the first one active and presses Return.
        QTimer::singleShot(0, [&] {
            auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menue);
            for (QAction* aktion : menue->actions())
                eintraege << aktion->text();
            menue->setActiveAction(menue->actions().first());
            QTest::keyClick(menue, Qt::Key_Return);
        });
        QWidget* ansicht = a.fenster.List2()->viewport();
        // A mouse-type context-menu event at the viewport centre with its matching global
        // position, as a right click would deliver.
        QContextMenuEvent rechts(QContextMenuEvent::Mouse, ansicht->rect().center(),
                                 ansicht->mapToGlobal(ansicht->rect().center()));
        QApplication::sendEvent(ansicht, &rechts);

        QCOMPARE(eintraege, QStringList{"Losungsdaten importieren ..."});
        // The file-dialog hook ran exactly once, with the window as parent.
        QCOMPARE(dialoge, QList<QWidget*>{&a.fenster});
        QVERIFY(beendet.wait(30000));
        QCOMPARE(beendet.first().first().toBool(), true);
        QCOMPARE(a.fenster.Jahre(), (QStringList{"2025", "2026", "2027"}));
        // 2025 sorts before 2026, so the new year is row 0 and selected.
        QCOMPARE(a.fenster.List2()->currentRow(), 0);
    }

    // An imported year takes its place in file-name order; a year already listed is only
    // selected; nothing else in the list changes.
    void JahrNimmtSeinenPlatzEin_data() {
        QTest::addColumn<QStringList>("vorher");
        QTest::addColumn<int>("jahr");
        QTest::addColumn<QStringList>("nachher");
        QTest::addColumn<int>("zeile");
        // The list follows the model's years (the data files), whatever it showed before.
        QTest::newRow("leer") << QStringList{} << 2026 << QStringList{"2026", "2027"} << 0;
        QTest::newRow("dazwischen")
            << QStringList{"2024", "2027"} << 2026 << QStringList{"2026", "2027"} << 0;
        QTest::newRow("vorhanden")
            << QStringList{"2026", "2027"} << 2026 << QStringList{"2026", "2027"} << 0;
    }
    void JahrNimmtSeinenPlatzEin() {
        QFETCH(QStringList, vorher);
        QFETCH(int, jahr);
        QFETCH(QStringList, nachher);
        QFETCH(int, zeile);
        Aufbau a;
        // Selects the last row of vorher; for the empty list that is -1.
        a.fenster.JahreSetzen(vorher, vorher.size() - 1);
        QSignalSpy beendet(&a.steuerung, &Importsteuerung::Beendet);
        // Importieren is called directly, without a drop or the menu, and must accept the file.
        QVERIFY(a.steuerung.Importieren(a.Quelle("jahr.csv", CsvJahr(jahr))));
        QVERIFY(beendet.wait(30000));
        QCOMPARE(a.fenster.Jahre(), nachher);
        QCOMPARE(a.fenster.List2()->currentRow(), zeile);
    }

    // A refused file: the importer's own message, nothing written, the list as it was.
    void AbgelehnterImportSchreibtNichts() {
        Aufbau a;
        QByteArray csv = CsvJahr(2028);
        // 29.02.2028 is a real date in that leap year; 30.02 makes the file invalid.
        csv.replace("29.02.2028", "30.02.2028");
        const QString quelle = a.Quelle("kaputt.csv", csv);
        // The expected text comes from the core CSV reader run on the same bytes, so the test
        // follows its wording; an empty text would mean the reader accepted the file.
        const std::string erwartet =
            ImportCsvLesen(std::string_view(csv.constData(), csv.size())).Beschreibung;
        QVERIFY(!erwartet.empty());
        const QStringList systemVorher = Dateinamen(a.ordner.Bereich().Systemordner);
        QSignalSpy beendet(&a.steuerung, &Importsteuerung::Beendet);

        const auto daten = Dateien({quelle});
        QVERIFY(Ablegen(a.fenster, daten.get()));
        QVERIFY(beendet.wait(30000));

        QCOMPARE(beendet.first().first().toBool(), false);
        QCOMPARE(a.meldungen.Gezeigt,
                 (QList<Meldung>{{"Losungsdaten importieren", QString::fromStdString(erwartet),
                                  Symbol::Information, Knoepfe::OK}}));
        QCOMPARE(Dateinamen(a.ordner.Bereich().Systemordner), systemVorher);
        QCOMPARE(a.fenster.Jahre(), (QStringList{"2026", "2027"}));
        // Row 1, as the constructor selected it, stays current.
        QCOMPARE(a.fenster.List2()->currentRow(), 1);
        QCOMPARE(a.fenster.Sperrverlauf, (QList<bool>{true, false}));
    }

    // Only a drag of exactly one local file is taken.
    void AblageNimmtNurEineDatei_data() {
        // Two files, a web address and plain text without any URL must each be refused.
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("text");
        QTest::newRow("zwei Dateien")
            << QList<QUrl>{QUrl::fromLocalFile("/tmp/a.csv"), QUrl::fromLocalFile("/tmp/b.csv")}
            << QString();
        QTest::newRow("Adresse") << QList<QUrl>{QUrl("https://example.org/losungen.xml")}
                                 << QString();
        QTest::newRow("nur Text") << QList<QUrl>{} << QString("2028");
    }
    void AblageNimmtNurEineDatei() {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, text);
        Aufbau a;
        QMimeData daten;
        // Only the row's non-empty parts are set, so the text-only row carries no URL list at all.
        if (!urls.isEmpty())
            daten.setUrls(urls);
        if (!text.isEmpty())
            daten.setText(text);
        // A false return means the drop was not taken; no work starts and no message appears.
        QVERIFY(!Ablegen(a.fenster, &daten));
        QVERIFY(!a.arbeit.Laeuft());
        QVERIFY(a.meldungen.Gezeigt.isEmpty());
    }
};

QTEST_MAIN(ImportsteuerungTest)
#include "importsteuerung_test.moc"
