// The user's change survives what only moves the focus or the view: a group switch, Tab
// through every control, focus entering the presets list. Also Qt's own texts in German, and
// the modern edition switch with its store entry.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTextEdit>

#include "core/style/einstellungsdatei.h"
#include "gui/app/veroeffentlichungsseite.h"
#include "gui/arbeit/importsteuerung.h"
#include "gui/arbeit/laufsteuerung.h"
#include "gui/widgets/netfarben.h"
#include "gui/widgets/registerleiste.h"
#include "hilfen/fensterumgebung.h"
#include "tests/support/hilfen.h"

using namespace tf;
using namespace tf::gui;
using namespace tf::gui::test;

class GruppenwechselTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FensterUmgebung> umgebung;
    Bibeltext* w = nullptr;

    // Clicks row `zeile` of a colour list, as the user picks a colour.
    static void FarbzeileKlicken(NetFarben* liste, int zeile) {
        QWidget* bild = liste->findChildren<QWidget*>().first();
        const int hoehe = bild->height() / 141;
        QTest::mouseClick(bild, Qt::LeftButton, {}, QPoint(40, (zeile - 1) * hoehe + hoehe / 2));
    }

  private slots:
    void init() {
        umgebung = std::make_unique<FensterUmgebung>();
        w = &umgebung->Fenster();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    void cleanup() { umgebung.reset(); }

    // A colour picked in group 1, then group 2 chosen and Tab pressed through every control of
    // the page (through List1 and out again), back to group 1: the record and the settings file
    // hold the pick and no preset is selected.
    void GruppenwechselUndTabBehaltenAenderung() {
        auto* netFarben5 = Control<NetFarben>(*w, "NetFarben5");
        FarbzeileKlicken(netFarben5, 17);
        QCOMPARE(w->Modell().Stand().Aktuell().Hintergrundfarbe, 17);
        QCOMPARE(w->Modell().Stand().Auswahl(), -1);
        const Einstellung geaendert = w->Modell().Stand().Aktuell();

        w->RegisterEinrichtenEinst(2);
        QCOMPARE(w->AktuelleGruppe(), 2);
        // Tab into the presets list and out again, as focus leaving the hidden group does.
        auto* list1 = Control<QListWidget>(*w, "List1");
        list1->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), list1);
        QTest::keyClick(list1, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != list1);
        w->RegisterEinrichtenEinst(1);

        QCOMPARE(w->Modell().Stand().Aktuell(), geaendert);
        QCOMPARE(w->Modell().Stand().Auswahl(), -1);
        QVERIFY(list1->selectedItems().isEmpty());
        QCOMPARE(netFarben5->Colorindex(), 17.0);
        umgebung->Schliessen();
        const Ladeergebnis gelesen = EinstellungLaden(umgebung->Bereich().Systemordner);
        QCOMPARE(gelesen.Stand.Aktuell().Hintergrundfarbe, 17);
        QCOMPARE(gelesen.Stand.Auswahl(), -1);
    }

    // Focus entering List1 while nothing is selected picks nothing; a key the user presses in
    // the list then does.
    void FokusInListeWaehltNichts() {
        AuswahlDurchAenderungAufheben(*w);
        const Einstellung vorher = w->Modell().Stand().Aktuell();
        auto* list1 = Control<QListWidget>(*w, "List1");
        list1->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(w->Modell().Stand().Aktuell(), vorher);
        QCOMPARE(w->Modell().Stand().Auswahl(), -1);
        QTest::keyClick(list1, Qt::Key_Down);
        const int gewaehlt = w->Modell().Stand().Auswahl();
        QVERIFY(gewaehlt >= 0);
        QCOMPARE(w->Modell().Stand().Aktuell().Name,
                 w->Modell().Stand().List1()[static_cast<std::size_t>(gewaehlt)]);
    }

    // Qt's own texts are German: the import's file dialog and a text's context menu.
    void QtTexteDeutsch() {
        std::unique_ptr<QFileDialog> dialog(ImportDateidialog(w));
        QStringList texte;
        for (QLabel* l : dialog->findChildren<QLabel*>())
            texte << l->text();
        for (QAbstractButton* k : dialog->findChildren<QAbstractButton*>())
            texte << k->text();
        const QString alle = texte.join('|');
        QVERIFY2(alle.contains("Suchen in"), qPrintable(alle));
        QVERIFY2(alle.contains("Abbrechen"), qPrintable(alle));
        QVERIFY2(alle.contains("&Öffnen") || alle.contains("Öffnen"), qPrintable(alle));
        QVERIFY2(!alle.contains("Look in") && !alle.contains("Cancel"), qPrintable(alle));

        QTextEdit text;
        text.setPlainText("Losung");
        text.selectAll();
        std::unique_ptr<QMenu> menue(text.createStandardContextMenu());
        QStringList eintraege;
        for (QAction* a : menue->actions())
            eintraege << a->text();
        const QString menuetext = eintraege.join('|');
        QVERIFY2(menuetext.contains("&Kopieren") || menuetext.contains("Kopieren"),
                 qPrintable(menuetext));
        QVERIFY2(!menuetext.contains("&Copy"), qPrintable(menuetext));
    }

    // The file dialogs start in a folder that exists: a missing Downloads or ~/.ssh never ends
    // up as text in the file name field.
    void DateidialogeStartenInVorhandenemOrdner() {
        const QString heim = QDir::homePath();
        const auto pruefen = [&](QFileDialog* roh, const QString& ordner) {
            std::unique_ptr<QFileDialog> dialog(roh);
            QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(ordner).canonicalPath());
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            QCOMPARE(name->text(), QString());
        };
        QDir(heim + "/Downloads").removeRecursively();
        QDir(heim + "/.ssh").removeRecursively();
        pruefen(ImportDateidialog(w), heim);
        pruefen(SchluesselDateidialog(w), heim);
        QVERIFY(QDir(heim).mkpath(".ssh"));
        pruefen(SchluesselDateidialog(w), heim + "/.ssh");
        QDir(heim + "/.ssh").removeRecursively();
    }

    // The modern switch sits on page 1 at its free place, keeps its state in the per-user store
    // under Ausgabe/Modern, and a run with it on writes both editions; the classic one is the
    // same, byte for byte, as a run without it.
    void ModerneAusgabeMitschreiben() {
        auto* kasten = Control<QCheckBox>(*w, "CheckModern");
        QCOMPARE(kasten->geometry(), QRect(288, 6, 177, 17));
        QVERIFY(!kasten->isChecked());
        const fs::path daten = umgebung->Bereich().Datenordner;

        auto erstellen = [&] {
            QSignalSpy beendet(w->findChild<Laufsteuerung*>(), &Laufsteuerung::Beendet);
            umgebung->Meldungen.Antworten({Antwort::Ja});
            Control<QPushButton>(*w, "BefErstellen")->click();
            QVERIFY(beendet.wait(60000));
            QCOMPARE(umgebung->Meldungen.Gezeigt.last().Text,
                     QString("Die Tagesfunke wurden erstellt!"));
        };
        erstellen();
        QVERIFY(!fs::exists(daten / "modern"));
        const auto klassisch = tf::test::Baum(daten / "2026");

        kasten->click();
        QVERIFY(w->Modell().Ausgaben().Enthaelt(Ausgabe::Modern));
        QCOMPARE(QSettings(umgebung->Speicher(), QSettings::IniFormat)
                     .value("Ausgabe/Modern")
                     .toString(),
                 QString("true"));
        erstellen();
        QVERIFY(fs::exists(daten / "modern" / "2026" / "index.html"));
        QVERIFY(fs::exists(daten / "modern" / "2026" / "losungen-2026.json"));
        QCOMPARE(tf::test::Baum(daten / "2026"), klassisch);

        // The next window starts with the stored choice.
        umgebung->Schliessen();
        w = &umgebung->Fenster();
        QVERIFY(Control<QCheckBox>(*w, "CheckModern")->isChecked());
    }
};

TF_FENSTER_TEST_MAIN(GruppenwechselTest)
#include "gruppenwechsel_test.moc"
