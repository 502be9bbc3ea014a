// Page 5's choice in the window model turned into what a run publishes: the written years but
// those taken out, heute.html and the modern edition only where written and chosen; and the
// offer after a generation run, which publishes its one year without the standing choice.
#include <QtTest>
#include <set>

#include "gui/modell/fenstermodell.h"
#include "hilfen/eigenes_heim.h"
#include "hilfen/testumgebung.h"

using namespace tf;
using namespace tf::gui;
using tf::gui::test::Testordner;

namespace {

// The demo years 2026 (with its modern edition) and 2027 (classic only) written; heute.html
// when `heute`.
struct Aufbau {
    Testordner ordner;
    Fenstermodell modell{ordner.Bereich(),
                         QString::fromStdString((ordner.Wurzel() / "speicher.ini").string())};

    explicit Aufbau(bool heute) {
        const fs::path daten = ordner.Bereich().Datenordner;
        for (const char* jahr : {"2026", "2027"}) {
            fs::create_directories(daten / jahr);
            for (const char* datei : {"kalender.html", "0417.html"})
                QVERIFY(tf::test::DateiAnlegen(daten / jahr / datei, "<html></html>"));
        }
        fs::create_directories(daten / Ausgabeordner(Ausgabe::Modern, 2026));
        if (heute)
            QVERIFY(tf::test::DateiAnlegen(daten / kHeuteSeite, "<html></html>"));
        modell.JahreErmitteln();
    }
};

std::vector<int> Jahre(std::initializer_list<int> l) {
    return l;
}

} // namespace

class FenstermodellTest : public QObject {
    Q_OBJECT

  private slots:
    void UmfangFolgtDerWahl_data() {
        QTest::addColumn<QList<int>>("abgewaehlt");
        QTest::addColumn<bool>("heuteGewaehlt");
        QTest::addColumn<bool>("modernGewaehlt");
        QTest::addColumn<bool>("heuteDa");
        QTest::addColumn<QList<int>>("jahre");
        QTest::addColumn<bool>("heute");
        QTest::addColumn<bool>("modern");
        QTest::newRow("alles") << QList<int>{} << true << true << true << QList<int>{2026, 2027}
                               << true << true;
        QTest::newRow("heute.html nicht geschrieben")
            << QList<int>{} << true << true << false << QList<int>{2026, 2027} << false << true;
        QTest::newRow("heute.html abgewählt")
            << QList<int>{} << false << true << true << QList<int>{2026, 2027} << false << true;
        QTest::newRow("moderne Ausgabe abgewählt")
            << QList<int>{} << true << false << true << QList<int>{2026, 2027} << true << false;
        QTest::newRow("nur das Jahr ohne moderne Ausgabe")
            << QList<int>{2026} << true << true << true << QList<int>{2027} << true << false;
        QTest::newRow("kein Jahr") << QList<int>{2026, 2027} << true << true << true
                                   << QList<int>{} << true << false;
    }
    void UmfangFolgtDerWahl() {
        QFETCH(QList<int>, abgewaehlt);
        QFETCH(bool, heuteGewaehlt);
        QFETCH(bool, modernGewaehlt);
        QFETCH(bool, heuteDa);
        QFETCH(QList<int>, jahre);
        QFETCH(bool, heute);
        QFETCH(bool, modern);
        Aufbau a(heuteDa);
        Veroeffentlichungswahl wahl;
        wahl.Abgewaehlt = std::set<int>(abgewaehlt.begin(), abgewaehlt.end());
        wahl.Heute = heuteGewaehlt;
        wahl.Modern = modernGewaehlt;
        a.modell.WahlSetzen(wahl);

        const publish::Auswahl umfang = a.modell.Umfang();
        QCOMPARE(QList<int>(umfang.Jahre.begin(), umfang.Jahre.end()), jahre);
        QCOMPARE(umfang.Heute, heute);
        QCOMPARE(umfang.Ausgaben.Enthaelt(Ausgabe::Klassisch), true);
        QCOMPARE(umfang.Ausgaben.Enthaelt(Ausgabe::Modern), modern);
    }

    // The offer's year with heute.html and its own modern edition, whatever the page's choice
    // says; a year not written publishes nothing.
    void UmfangNurSiehtVonDerWahlAb() {
        Aufbau a(true);
        Veroeffentlichungswahl wahl;
        wahl.Abgewaehlt = {2026, 2027};
        wahl.Heute = false;
        wahl.Modern = false;
        a.modell.WahlSetzen(wahl);

        const publish::Auswahl mitModern = a.modell.UmfangNur(2026);
        QVERIFY(mitModern.Jahre == Jahre({2026}));
        QVERIFY(mitModern.Heute);
        QVERIFY(mitModern.Ausgaben.Enthaelt(Ausgabe::Modern));
        const publish::Auswahl klassisch = a.modell.UmfangNur(2027);
        QVERIFY(klassisch.Jahre == Jahre({2027}));
        QVERIFY(!klassisch.Ausgaben.Enthaelt(Ausgabe::Modern));
        QVERIFY(a.modell.UmfangNur(2031).Jahre.empty());
        QVERIFY(a.modell.Wahl() == wahl);
    }
};

TF_QTEST_MAIN_EIGENES_HEIM(FenstermodellTest)
#include "fenstermodell_test.moc"
