// Pages 2 to 4 in the window: start-up loads the help and the terms and builds the contents tree,
// the test page shows the frameset, and each switch to page 2 lists the created years anew.
#include <QLabel>
#include <QTreeWidget>

#include "gui/app/hilfeseite.h"
#include "gui/app/nutzungsseite.h"
#include "gui/app/testseite.h"
#include "hilfen/fensterumgebung.h"

using namespace tf;
using namespace tf::gui;
using namespace tf::gui::test;

namespace {

// Writes the two files that a year folder holds here, kalender.html and 0417.html, under
// Datenordner/jahr. A failing QVERIFY inside this void helper returns only from the helper, so the
// calling test carries on.
void JahrgangAnlegen(const Arbeitsbereich& b, const char* jahr) {
    for (const char* datei : {"kalender.html", "0417.html"}) {
        const fs::path p = b.Datenordner / jahr / datei;
        fs::create_directories(p.parent_path());
        QFile f(QString::fromStdString(p.string()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }
}

} // namespace

class SeitenTest : public QObject {
    Q_OBJECT

  private slots:
    // Each Karte(n) found by name must be the same object as the typed page. After the built help
    // folder is copied, the help and the terms are not empty. The label holds "\n" breaks, so the
    // expected hint has its CR LF pairs replaced before comparing.
    void StartLaedtDokumenteUndBaut() {
        FensterUmgebung u;
        QVERIFY(tf::test::OrdnerKopieren(fs::path(TF_BINARY_DIR) / "Hilfe", u.Bereich().Hilfeordner));
        Bibeltext& f = u.Fenster();
        QCOMPARE(Control<QWidget>(f, QStringLiteral("Karte(%1)").arg(2)), static_cast<QWidget*>(Control<TestSeite>(f, "Karte(2)")));
        QCOMPARE(Control<QWidget>(f, QStringLiteral("Karte(%1)").arg(3)), static_cast<QWidget*>(Control<NutzungsSeite>(f, "Karte(3)")));
        QCOMPARE(Control<QWidget>(f, QStringLiteral("Karte(%1)").arg(4)), static_cast<QWidget*>(Control<HilfeSeite>(f, "Karte(4)")));
        QVERIFY(!Control<HilfeSeite>(f, "Karte(4)")->Hilfetext().empty());
        QVERIFY(!Control<NutzungsSeite>(f, "Karte(3)")->Bedingungstext().empty());
        QTreeWidget* baum = Control<QTreeWidget>(f, "TreeView1");
        QCOMPARE(baum->topLevelItemCount(), 6);
        QCOMPARE(Control<TestSeite>(f, "Karte(2)")->LocationName(), QString("frameindex.html"));
        QCOMPARE(Control<QLabel>(f, "Label15")->text(),
                 QString(kTestseiteHinweis).replace("\r\n", "\n"));
    }

    // Without copied documents both texts stay empty, yet the contents tree still has its six
    // top-level entries, so building the tree does not depend on those documents.
    void OhneDokumenteBleibenDieSeitenLeer() {
        FensterUmgebung u;
        Bibeltext& f = u.Fenster();
        QVERIFY(Control<HilfeSeite>(f, "Karte(4)")->Hilfetext().empty());
        QVERIFY(Control<NutzungsSeite>(f, "Karte(3)")->Bedingungstext().empty());
        QCOMPARE(Control<QTreeWidget>(f, "TreeView1")->topLevelItemCount(), 6);
    }

    // The test creates only 2027, yet List2 shows "2026" and "2027" while List3 shows "2027"
    // alone. After 2026 is created, switching to the page already shown changes nothing. Only a
    // switch away to page 4 and back lists both years, with row 0 still current and the list
    // enabled.
    void Seite2ListetDieErstelltenJahre() {
        FensterUmgebung u;
        JahrgangAnlegen(u.Bereich(), "2027");
        Bibeltext& f = u.Fenster();
        QListView* list3 = Control<QListView>(f, "List3");
        QCOMPARE(Zeilen(Control<QListView>(f, "List2")), (QStringList{"2026", "2027"}));
        f.RegisterEinrichten(2);
        QCOMPARE(Zeilen(list3), QStringList{"2027"});
        // A year created meanwhile shows at the next switch; the selected position stays.
        JahrgangAnlegen(u.Bereich(), "2026");
        f.RegisterEinrichten(2); // the page already shown: nothing refreshed
        QCOMPARE(Zeilen(list3), QStringList{"2027"});
        f.RegisterEinrichten(4);
        f.RegisterEinrichten(2);
        QCOMPARE(Zeilen(list3).size(), 2);
        QCOMPARE(list3->currentIndex().row(), 0);
        QVERIFY(list3->isEnabled());
    }
};

TF_FENSTER_TEST_MAIN(SeitenTest)
#include "seiten_test.moc"
