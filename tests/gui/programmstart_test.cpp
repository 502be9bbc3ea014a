// The editor's start up to the window, on a temporary program and data folder: what the start
// leaves behind, a second copy that ends silently, and a broken installation that names its
// first missing file and ends.
#include <QFile>
#include <QListView>
#include <QSettings>

#include "core/workspace/arbeitsbereich.h"
#include "gui/app/programmstart.h"
#include "hilfen/fensterumgebung.h"

using namespace tf;
using namespace tf::gui;
using namespace tf::gui::test;

namespace {

// A program folder with the built System and Hilfe folders and an empty data folder.
struct Startordner {
    // Both folders are removed when the fixture is destroyed.
    QTemporaryDir programm;
    QTemporaryDir daten;

    Startordner() {
        tf::test::ProgrammordnerAnlegen(programm.path().toStdString());
        // The two temp files are removed, so the start has to create them again (checked in the
        // first test).
        QFile::remove(programm.path() + "/System/temp.html");
        QFile::remove(programm.path() + "/System/tempk.html");
    }
    fs::path Programm() const { return programm.path().toStdString(); }
    // A data subfolder that does not exist yet, so the start must create it.
    fs::path Daten() const { return (daten.path() + "/losung").toStdString(); }
    Startoptionen Optionen() const { return {Programm(), Daten()}; }
};

} // namespace

class ProgrammstartTest : public QObject {
    Q_OBJECT

  private slots:
    void StartRichtetOrdnerEintragUndFensterEin() {
        Startordner o;
        AntwortendeMeldungen meldungen;
        const Editorstart start = EditorStarten(o.Programm(), o.Optionen(), meldungen);

        QVERIFY(start.Fenster);
        QVERIFY(meldungen.Gezeigt.isEmpty());
        // The stored program path ends in a slash.
        QCOMPARE(QSettings(kEintragAnwendung, kEintragAnwendung).value(kEintragSchluessel),
                 QVariant(QString::fromStdString(o.Programm().string() + "/")));
        QVERIFY(fs::is_directory(o.Daten()));
        QVERIFY(fs::exists(o.Programm() / "System" / "temp.html"));
        QVERIFY(fs::exists(o.Programm() / "System" / "tempk.html"));
        const Bibeltext& f = *start.Fenster;
        // A normal start opens page 1, group 1, with List2 filled and its first row selected.
        QCOMPARE(f.AktuelleSeite(), 1);
        QCOMPARE(f.AktuelleGruppe(), 1);
        QVERIFY(!Zeilen(Control<QListView>(f, "List2")).isEmpty());
        QCOMPARE(Control<QListView>(f, "List2")->currentIndex().row(), 0);
    }

    void SeiteAusDerKommandozeile_data() {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<int>("seite");
        // No --seite, an unknown page name or a missing name all give page 1; "veroeffentlichen"
        // gives page 5.
        QTest::newRow("ohne") << QStringList{"tagesfunke-editor"} << 1;
        QTest::newRow("veroeffentlichen")
            << QStringList{"tagesfunke-editor", "--seite", "veroeffentlichen"} << 5;
        QTest::newRow("unbekannte Seite")
            << QStringList{"tagesfunke-editor", "--seite", "hilfe"} << 1;
        QTest::newRow("ohne Namen") << QStringList{"tagesfunke-editor", "--seite"} << 1;
    }
    void SeiteAusDerKommandozeile() {
        QFETCH(QStringList, argumente);
        QFETCH(int, seite);
        Startordner o;
        Startoptionen optionen = StartoptionenLesen(argumente);
        QCOMPARE(optionen.Seite, seite);
        // The folders are set after parsing, so only the page comes from the arguments.
        optionen.Programmordner = o.Programm();
        optionen.Datenordner = o.Daten();
        AntwortendeMeldungen meldungen;
        const Editorstart start = EditorStarten(o.Programm(), optionen, meldungen);
        QVERIFY(start.Fenster);
        QCOMPARE(start.Fenster->AktuelleSeite(), seite);
    }

    void ZweiterStartEndetOhneMeldung() {
        Startordner o;
        AntwortendeMeldungen meldungen;
        const Editorstart erster = EditorStarten(o.Programm(), o.Optionen(), meldungen);
        QVERIFY(erster.Fenster);

        // The first start's window is still alive, so the second returns no window, code 0 and no
        // message.
        const Editorstart zweiter = EditorStarten(o.Programm(), o.Optionen(), meldungen);
        QVERIFY(!zweiter.Fenster);
        QCOMPARE(zweiter.Rueckgabe, 0);
        QVERIFY(meldungen.Gezeigt.isEmpty());
    }

    void FehlendeDateiEndetMitMeldung_data() {
        QTest::addColumn<QStringList>("entfernt");
        QTest::addColumn<QString>("genannt");
        QTest::newRow("unten") << QStringList{"unten.html"} << "unten.html";
        // With two files gone, the message names only the one checked first.
        QTest::newRow("erste in der Reihenfolge")
            << QStringList{"beisp.html", "xgdown001.gif"} << "xgdown001.gif";
    }
    void FehlendeDateiEndetMitMeldung() {
        QFETCH(QStringList, entfernt);
        QFETCH(QString, genannt);
        Startordner o;
        for (const QString& datei : entfernt)
            QVERIFY(QFile::remove(o.programm.path() + "/System/" + datei));
        AntwortendeMeldungen meldungen;

        const Editorstart start = EditorStarten(o.Programm(), o.Optionen(), meldungen);

        QVERIFY(!start.Fenster);
        // A broken installation ends with code 1 after one critical, always-on-top message with a
        // single OK.
        QCOMPARE(start.Rueckgabe, 1);
        QCOMPARE(meldungen.Gezeigt.size(), 1);
        const Meldung& m = meldungen.Gezeigt.first();
        QCOMPARE(m.Titel, QString("Editor für Tagesfunke"));
        QCOMPARE(m.Art, Symbol::Kritisch);
        QCOMPARE(m.Tasten, Knoepfe::OK);
        QVERIFY(m.ImmerOben);
        // Only the text's first line, up to CRLF, names the file.
        QCOMPARE(m.Text.section("\r\n", 0, 0), "[Programmpfad]\\System\\" + genannt);
        // The folders were made before the test.
        QVERIFY(fs::is_directory(o.Daten()));
        QVERIFY(fs::is_directory(o.Programm() / "Hilfe"));
    }
};

TF_FENSTER_TEST_MAIN(ProgrammstartTest)
#include "programmstart_test.moc"
