// Fetching a year from the publisher in the window, against a stand-in of the publisher's
// https server: the year list's context menu entry beside the import with next year proposed,
// the terms question, the download with its progress box and cancel, and the two switches of
// the winter reminder stored in Herausgeber.conf and read back by the core's reader.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "core/data/datendatei.h"
#include "core/publish/abruf.h"
#include "gui/app/herausgeberwahl.h"
#include "gui/arbeit/abrufsteuerung.h"
#include "gui/arbeit/importsteuerung.h"
#include "gui/arbeit/sperrarbeit.h"
#include "hilfen/antwortende_meldungen.h"
#include "hilfen/importhilfen.h"
#include "hilfen/testumgebung.h"
#include "tests/support/server/herausgeberserver.h"

using namespace tf;
using namespace tf::gui;
using namespace tf::gui::test;
using tf::testserver::Herausgeberserver;

namespace {

// 2026-12-13 12:00 UTC.
std::chrono::system_clock::time_point Dezember() {
    return std::chrono::system_clock::from_time_t(1797163200);
}

struct Aufbau {
    Testordner ordner;
    Fenstermodell modell{ordner.Bereich(),
                         QString::fromStdString((ordner.Wurzel() / "speicher.ini").string())};
    Testfenster fenster{&modell};
    AntwortendeMeldungen meldungen;
    Sperrarbeit arbeit{fenster};
    publish::Profilorte orte =
        publish::ProfilorteUnter(ordner.Wurzel() / "konfiguration", ordner.Wurzel());
    Importsteuerung import{fenster, arbeit, meldungen, modell};
    Abrufsteuerung steuerung{fenster, arbeit, meldungen, modell, orte};
    std::unique_ptr<Herausgeberserver> server;

    Aufbau() {
        modell.JahreErmitteln();
        fenster.JahreSetzen({"2026", "2027"}, 1);
        import.Einrichten(&fenster, fenster.List2());
        import.AktionHinzufuegen(steuerung.AbrufAktion());
        import.Dateiwahl = [](QWidget*) -> QString { qFatal("file dialog opened"); };
        steuerung.Jahreswahl = [](QWidget*, int) -> std::optional<int> {
            qFatal("year asked");
        };
        steuerung.Uhr = Dezember;
    }

    // The stand-in with the years 2028 (a whole year) and 2031 (large, served slowly), and
    // Herausgeber.conf pointing to it below `weg`.
    void ServerStarten(const std::string& weg, bool angenommen) {
        server = std::make_unique<Herausgeberserver>();
        const QByteArray csv = CsvJahr(2028);
        server->Ablegen("Losung_2028.csv", csv.toStdString());
        server->GrosseDateiAblegen("Losung_2031.csv", 2u << 20);
        publish::Herausgeberangaben a;
        a.Adresse = server->Url() + weg + "Losung_{JAHR}.csv";
        a.Zertifizierungsstelle = server->Zertifikate().Zertifizierungsstelle().string();
        if (angenommen) {
            a.BedingungenAngenommen = "2026-12-01";
            a.BedingungenAdresse = publish::BedingungenAdresse();
        }
        QVERIFY(publish::HerausgeberSpeichern(orte, a));
    }

    fs::path Datendatei(const char* jahr) const {
        return ordner.Bereich().Systemordner / DatendateiName(jahr);
    }
};

} // namespace

class AbrufsteuerungTest : public QObject {
    Q_OBJECT

    QTemporaryDir heim_;

  private slots:
    void initTestCase() { PrivatesHeimEinrichten(heim_); }

    // The year list's context menu offers the download beside the import; it proposes next
    // year by the window's clock, and a cancelled year input does nothing.
    void KontextmenueBietetHerunterladenMitNaechstemJahr() {
        Aufbau a;
        a.fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a.fenster));
        QList<int> vorschlaege;
        a.steuerung.Jahreswahl = [&](QWidget* eltern, int vorschlag) -> std::optional<int> {
            [&] { QCOMPARE(eltern, static_cast<QWidget*>(&a.fenster)); }();
            vorschlaege << vorschlag;
            return std::nullopt;
        };
        QStringList eintraege;
        QTimer::singleShot(0, [&] {
            auto* menue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menue);
            for (QAction* aktion : menue->actions())
                eintraege << aktion->text();
            menue->setActiveAction(menue->actions().last());
            QTest::keyClick(menue, Qt::Key_Return);
        });
        QWidget* ansicht = a.fenster.List2()->viewport();
        QContextMenuEvent rechts(QContextMenuEvent::Mouse, ansicht->rect().center(),
                                 ansicht->mapToGlobal(ansicht->rect().center()));
        QApplication::sendEvent(ansicht, &rechts);

        QCOMPARE(eintraege,
                 (QStringList{"Losungsdaten importieren ...", "Losungsdaten herunterladen ..."}));
        QCOMPARE(vorschlaege, QList<int>{2027});
        QVERIFY(!a.arbeit.Laeuft());
        QVERIFY(a.meldungen.Gezeigt.isEmpty());
        QVERIFY(!fs::exists(publish::HerausgeberdateiPfad(a.orte)));
    }

    // The first download asks the terms question (their address as a link); "Herunterladen"
    // accepts them with the window's date, downloads with progress, and the year appears in
    // the list, marked.
    void BedingungenAnnehmenUndHerunterladen() {
        Aufbau a;
        a.ServerStarten("", false);
        a.fenster.show();
        a.meldungen.Antworten({Antwort::Herunterladen});
        QList<int> werte;
        connect(a.fenster.Progress1(), &QProgressBar::valueChanged,
                [&werte](int w) { werte << w; });
        QSignalSpy beendet(&a.steuerung, &Abrufsteuerung::Beendet);

        QVERIFY(a.steuerung.Herunterladen(2028));
        QVERIFY(a.arbeit.Laeuft());
        QVERIFY(a.fenster.Gesperrt);
        QVERIFY(a.steuerung.Fortschrittsbox());
        QVERIFY(a.steuerung.Fortschrittsbox()->isVisible());
        QVERIFY(beendet.wait(30000));

        QCOMPARE(beendet.first().first().toBool(), true);
        QVERIFY(!a.steuerung.Fortschrittsbox());
        QVERIFY(fs::exists(a.Datendatei("2028")));
        QCOMPARE(a.fenster.Jahre(), (QStringList{"2026", "2027", "2028"}));
        QCOMPARE(a.fenster.List2()->currentRow(), 2);
        QCOMPARE(a.fenster.Progress1()->maximum(), 1000);
        QVERIFY(werte.contains(1000));
        QCOMPARE(a.fenster.Sperrverlauf, (QList<bool>{true, false}));
        QCOMPARE(a.meldungen.Gezeigt.size(), qsizetype(2));
        const Meldung& frage = a.meldungen.Gezeigt[0];
        QCOMPARE(frage, BedingungenFrage());
        QCOMPARE(frage.Tasten, Knoepfe::HerunterladenAbbrechen);
        QCOMPARE(frage.Verweis, QString::fromStdString(publish::BedingungenAdresse()));
        QCOMPARE(a.meldungen.Gezeigt[1],
                 (Meldung{"Losungsdaten herunterladen",
                          "Die Losungsdaten für das Jahr 2028 wurden heruntergeladen und "
                          "importiert (366 Tage).",
                          Symbol::Information, Knoepfe::OK}));
        const publish::Herausgeberdatei d = publish::HerausgeberLesen(a.orte);
        QCOMPARE(d.Angaben.BedingungenAngenommen, std::string("2026-12-13"));

        // Later downloads ask no more; a year not published yet says so.
        a.meldungen.Gezeigt.clear();
        QVERIFY(a.steuerung.Herunterladen(2029));
        QVERIFY(beendet.wait(30000));
        QCOMPARE(beendet.last().first().toBool(), false);
        QCOMPARE(a.meldungen.Gezeigt.size(), qsizetype(1));
        QVERIFY(a.meldungen.Gezeigt[0].Text.startsWith(
            "Die Losungen 2029 stehen beim Herausgeber noch nicht bereit.\r\nVon Hand"));
    }

    // "Abbrechen" in the terms question: the publisher is not asked, nothing is written.
    void BedingungenAbgelehntFragtDenHerausgeberNicht() {
        Aufbau a;
        a.ServerStarten("", false);
        const std::string vorher = tf::test::DateiInhalt(publish::HerausgeberdateiPfad(a.orte));
        a.meldungen.Antworten({Antwort::Abbrechen});
        QVERIFY(!a.steuerung.Herunterladen(2028));
        QVERIFY(!a.arbeit.Laeuft());
        QCOMPARE(a.meldungen.Gezeigt, QList<Meldung>{BedingungenFrage()});
        QCOMPARE(a.server->Zugriffe(), std::string());
        QVERIFY(!fs::exists(a.Datendatei("2028")));
        QCOMPARE(tf::test::DateiInhalt(publish::HerausgeberdateiPfad(a.orte)), vorher);
    }

    // "Abbrechen" in the progress box stops the download: no message, no data file, the window
    // free again.
    void DownloadAbbrechen() {
        Aufbau a;
        a.ServerStarten("langsam/", true);
        a.fenster.show();
        QSignalSpy beendet(&a.steuerung, &Abrufsteuerung::Beendet);
        QVERIFY(a.steuerung.Herunterladen(2031));
        QProgressDialog* box = a.steuerung.Fortschrittsbox();
        QVERIFY(box);
        QTRY_VERIFY_WITH_TIMEOUT(box->value() > 0, 20000);
        QPushButton* abbrechen = box->findChild<QPushButton*>();
        QVERIFY(abbrechen);
        QCOMPARE(abbrechen->text(), QString("Abbrechen"));
        abbrechen->click();
        QVERIFY(beendet.wait(20000));

        QCOMPARE(beendet.first().first().toBool(), false);
        QVERIFY(a.meldungen.Gezeigt.isEmpty());
        QVERIFY(!fs::exists(a.Datendatei("2031")));
        QCOMPARE(a.fenster.Jahre(), (QStringList{"2026", "2027"}));
        QCOMPARE(a.fenster.Sperrverlauf, (QList<bool>{true, false}));
        QVERIFY(!a.arbeit.Laeuft());
    }

    // The reminder's two switches go into Herausgeber.conf at once (by mouse or by keyboard)
    // and read back through the core's reader; the automatic one only once the terms were
    // accepted; a hand-written address stays.
    void SchalterWerdenInDerHerausgeberdateiGespeichert() {
        Aufbau a;
        Herausgeberwahl wahl(a.orte, a.meldungen);
        wahl.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wahl));
        QCOMPARE(wahl.Erinnern()->accessibleName(), QString("Im Winter an das neue Jahr erinnern"));
        QCOMPARE(wahl.Automatisch()->accessibleName(),
                 QString("Neues Jahr automatisch herunterladen, erstellen und veröffentlichen"));
        QVERIFY(wahl.Erinnern()->isChecked());
        QVERIFY(wahl.Erinnern()->isEnabled());
        QVERIFY(!wahl.Automatisch()->isChecked());
        QVERIFY(!wahl.Automatisch()->isEnabled());

        wahl.Erinnern()->setFocus();
        QTest::keyClick(wahl.Erinnern(), Qt::Key_Space);
        QVERIFY(!wahl.Erinnern()->isChecked());
        QCOMPARE(publish::HerausgeberLesen(a.orte).Angaben.Erinnern, false);

        // The terms accepted elsewhere (a download, the command line), an address by hand.
        QVERIFY(tf::test::DateiAnlegen(publish::HerausgeberdateiPfad(a.orte),
                                       "[Herausgeber]\n"
                                       "adresse = https://spiegel.example.org/{JAHR}.zip\n"
                                       "bedingungen_angenommen = 2026-12-13\n"
                                       "erinnern = nein\n"));
        wahl.Laden();
        QVERIFY(wahl.Automatisch()->isEnabled());
        QVERIFY(wahl.Bedingungen()->text().contains("13.12.2026"));
        QTest::mouseClick(wahl.Automatisch(), Qt::LeftButton, {},
                          QPoint(8, wahl.Automatisch()->height() / 2));
        QVERIFY(wahl.Automatisch()->isChecked());

        const publish::Herausgeberdatei d = publish::HerausgeberLesen(a.orte);
        QVERIFY2(d, d.Beschreibung.c_str());
        QCOMPARE(d.Angaben.Automatisch, true);
        QCOMPARE(d.Angaben.Erinnern, false);
        QCOMPARE(d.Angaben.Adresse, std::string("https://spiegel.example.org/{JAHR}.zip"));
        QVERIFY(a.meldungen.Gezeigt.isEmpty());
    }
};

QTEST_MAIN(AbrufsteuerungTest)
#include "abrufsteuerung_test.moc"
