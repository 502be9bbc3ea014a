// The run and the import in the real window: BefErstellen asks, refuses with the group switch
// and the focus move, or locks the window around the run with Progress1 counting and the run's
// preset selected but not applied; a file dropped on the window adds its year to List2.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "core/data/datendatei.h"
#include "gui/arbeit/importsteuerung.h"
#include "gui/arbeit/laufsteuerung.h"
#include "gui/widgets/registerleiste.h"
#include "gui/arbeit/sperrarbeit.h"
#include "gui/style/vorgabenliste.h"
#include "hilfen/fensterumgebung.h"
#include "hilfen/importhilfen.h"

using namespace tf;
using namespace tf::gui;
using namespace tf::gui::test;

namespace {

// Counts regular files below ordner, including subfolders. The error_code overloads avoid
// throwing: a missing folder counts 0 files, and the loop stops at the first error.
int DateienIn(const fs::path& ordner) {
    std::error_code ec;
    int n = 0;
    for (fs::recursive_directory_iterator it(ordner, ec), e; !ec && it != e; it.increment(ec))
        n += it->is_regular_file() ? 1 : 0;
    return n;
}

// What the window shows as locked, sampled while the run works.
struct Sperrbild {
    // The defaults describe the idle, unlocked window: controls enabled and the progress bar
    // disabled and hidden.
    bool TabsAktiv = true;
    bool KnopfAktiv = true;
    bool VorgabenAktiv = true;
    bool BalkenAktiv = false;
    bool BalkenSichtbar = false;
};

// Looks up five controls by object name and records their state at the moment of the call.
Sperrbild SperrbildVon(const Bibeltext& f) {
    return {Control<Registerleiste>(f, "TabStrip1")->isEnabled(), Control<QPushButton>(f, "BefErstellen")->isEnabled(), Control<QListWidget>(f, "List1")->isEnabled(),
            Control<QProgressBar>(f, "Progress1")->isEnabled(), Control<QProgressBar>(f, "Progress1")->isVisible()};
}

} // namespace

class FensterlaufTest : public QObject {
    Q_OBJECT

  private slots:
    void LaufSperrtZaehltUndVermerktVorgabe() {
        FensterUmgebung u;
        Bibeltext& f = u.Fenster();
        f.show();
        const Einstellung stilVorher = f.Modell().Stand().Aktuell();
        const int vorgabenVorher = Control<QListWidget>(f, "List1")->count();
        int hoechsterWert = 0;
        // Tracks the highest value the progress bar ever reaches, since by the time the run ends
        // it may have been reset or hidden.
        connect(Control<QProgressBar>(f, "Progress1"), &QProgressBar::valueChanged,
                [&](int wert) { hoechsterWert = std::max(hoechsterWert, wert); });
        QSignalSpy beendet(f.findChild<Laufsteuerung*>(), &Laufsteuerung::Beendet);
        // Queues a yes for the question BefErstellen asks before it starts.
        u.Meldungen.Antworten({Antwort::Ja});

        QTest::mouseClick(Control<QPushButton>(f, "BefErstellen"), Qt::LeftButton);

        // The run is still going right after the click, so the lock can be sampled while it works.
        QVERIFY(f.findChild<Sperrarbeit*>()->Laeuft());
        const Sperrbild gesperrt = SperrbildVon(f);
        QVERIFY(!gesperrt.TabsAktiv && !gesperrt.KnopfAktiv && !gesperrt.VorgabenAktiv);
        QVERIFY(gesperrt.BalkenAktiv && gesperrt.BalkenSichtbar);
        QCOMPARE(Control<QProgressBar>(f, "Progress1")->maximum(), 366);
        // The run's preset is listed and selected; the style stays what it was.
        QCOMPARE(Control<QListWidget>(f, "List1")->count(), vorgabenVorher + 1);
        QVERIFY(Control<QListWidget>(f, "List1")->currentItem()->text().contains("für 2026: "));
        QVERIFY(f.Modell().Stand().Aktuell() == stilVorher);
        // The window is not closed under a running year.
        QVERIFY(!f.close());
        QVERIFY(f.isVisible());

        QVERIFY(beendet.wait(60000));
        QCOMPARE(hoechsterWert, 365);
        const Sperrbild danach = SperrbildVon(f);
        QVERIFY(danach.TabsAktiv && danach.KnopfAktiv && danach.VorgabenAktiv);
        QVERIFY(!danach.BalkenSichtbar);
        QCOMPARE(u.Meldungen.Gezeigt.last().Text, QString("Die Tagesfunke wurden erstellt!"));
        // The file for the year's last day shows that the whole year was written.
        QVERIFY(fs::exists(u.Bereich().Datenordner / "2026" / "1231.html"));
    }

    void VerweigerterLaufZeigtGruppeUndFeld_data() {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<int>("gruppe");
        QTest::addColumn<QString>("feld");
        // gruppe is the page the window must switch to, and feld is the control that must receive
        // the focus.
        QTest::newRow("Frameset ohne Namen") << "frameset" << 3 << "TextFrameset";
        QTest::newRow("Startseite ohne Namen") << "startseite" << 3 << "TextStartseite";
        QTest::newRow("kein Jahr markiert") << "jahr" << 1 << "List2";
    }
    void VerweigerterLaufZeigtGruppeUndFeld() {
        QFETCH(QString, fall);
        QFETCH(int, gruppe);
        QFETCH(QString, feld);
        FensterUmgebung u;
        Bibeltext& f = u.Fenster();
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        if (fall == "frameset") {
            Control<QCheckBox>(f, "Check2")->setChecked(true);
            // A name made only of spaces counts as missing.
            Control<QLineEdit>(f, "TextFrameset")->setText("  ");
        } else if (fall == "startseite") {
            Control<QCheckBox>(f, "Check3")->setChecked(true);
            Control<QLineEdit>(f, "TextStartseite")->setText("");
        } else {
            Control<QListView>(f, "List2")->clearSelection();
        }
        const int vorgaben = Control<QListWidget>(f, "List1")->count();
        u.Meldungen.Antworten({Antwort::Ja});

        QTest::mouseClick(Control<QPushButton>(f, "BefErstellen"), Qt::LeftButton);

        QVERIFY(!f.findChild<Sperrarbeit*>()->Laeuft());
        // Two messages are shown, and the last one carries the run's title.
        QCOMPARE(u.Meldungen.Gezeigt.size(), 2);
        QCOMPARE(u.Meldungen.Gezeigt.last().Titel, QString("Tagesfunke erstellen"));
        QCOMPARE(f.AktuelleGruppe(), gruppe);
        QCOMPARE(QApplication::focusWidget()->objectName(), feld);
        // A refused run adds no preset and writes no files.
        QCOMPARE(Control<QListWidget>(f, "List1")->count(), vorgaben);
        QCOMPARE(DateienIn(u.Bereich().Datenordner), 0);
    }

    // The marked year lives in the model: a click in List2 marks it there, the page switches
    // that find the years again keep it, the run writes the model's year, and a year whose
    // data file has gone is marked no more.
    void MarkiertesJahrLebtImModell() {
        FensterUmgebung u;
        Bibeltext& f = u.Fenster();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto* list2 = Control<QListView>(f, "List2");
        QCOMPARE(f.Modell().MarkiertesJahr(), Jahr::AusText("2026"));
        // Clicks the second year in List2, which must change the year marked in the model.
        QTest::mouseClick(list2->viewport(), Qt::LeftButton, {},
                          list2->visualRect(list2->model()->index(1, 0)).center());
        QCOMPARE(f.Modell().MarkiertesJahr(), Jahr::AusText("2027"));
        // Rebuilding pages 2, 5 and 1 finds the years again; the mark must survive and still
        // select exactly one row.
        for (int seite : {2, 5, 1})
            f.RegisterEinrichten(seite);
        QCOMPARE(f.Modell().MarkiertesJahr(), Jahr::AusText("2027"));
        QCOMPARE(list2->currentIndex().data().toString(), QString("2027"));
        QCOMPARE(list2->selectionModel()->selectedIndexes().size(), 1);

        QSignalSpy beendet(f.findChild<Laufsteuerung*>(), &Laufsteuerung::Beendet);
        u.Meldungen.Antworten({Antwort::Ja});
        QTest::mouseClick(Control<QPushButton>(f, "BefErstellen"), Qt::LeftButton);
        QVERIFY(beendet.wait(60000));
        QVERIFY(fs::exists(u.Bereich().Datenordner / "2027" / "0101.html"));
        // Only the marked year is written, not the default 2026.
        QVERIFY(!fs::exists(u.Bereich().Datenordner / "2026"));

        // After its data file is removed, rebuilding the pages finds 2027 no more, so the mark is
        // dropped and List2 selects nothing.
        fs::remove(u.Bereich().Systemordner / DatendateiName("2027"));
        f.RegisterEinrichten(2);
        f.RegisterEinrichten(1);
        QCOMPARE(f.Modell().MarkiertesJahr(), std::nullopt);
        QVERIFY(list2->selectionModel()->selectedIndexes().isEmpty());
    }

    void AbgelegteDateiKommtInDieJahresliste() {
        FensterUmgebung u;
        Bibeltext& f = u.Fenster();
        f.show();
        QTemporaryDir quelle;
        const QString datei = quelle.path() + "/losungen 2028.csv";
        {
            QFile csv(datei);
            QVERIFY(csv.open(QIODevice::WriteOnly));
            csv.write(CsvJahr(2028));
        }
        QSignalSpy beendet(f.findChild<Importsteuerung*>(), &Importsteuerung::Beendet);

        const auto daten = Dateien({datei});
        // The drop starts the import, and the tab strip is locked until it ends.
        QVERIFY(Ablegen(f, daten.get()));
        QVERIFY(!Control<Registerleiste>(f, "TabStrip1")->isEnabled());
        QVERIFY(beendet.wait(60000));

        // The import's first reported value is true, it unlocks the tabs, and the new year 2028 is
        // selected in List2.
        QCOMPARE(beendet.first().first().toBool(), true);
        QVERIFY(Control<Registerleiste>(f, "TabStrip1")->isEnabled());
        QCOMPARE(Control<QListView>(f, "List2")->currentIndex().data().toString(), QString("2028"));
        QCOMPARE(Control<QListView>(f, "List2")->contextMenuPolicy(), Qt::CustomContextMenu);
    }
};

TF_FENSTER_TEST_MAIN(FensterlaufTest)
#include "fensterlauf_test.moc"
