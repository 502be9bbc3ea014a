// A generated demo edition, used the way a visitor uses it, in the browser engine of the window:
// "heute.html" forwards to today's page, every day link of the calendar opens its page, the
// next-day links walk the year and the previous-day links lead back, the print icon opens the
// print page.
#include <QDate>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include "core/style/einstellung.h"
#include "hilfen/eigenes_heim.h"
#include "hilfen/webskript.h"
#include "tests/ausgabe/jahrgang.h"

using namespace tf;

namespace {

constexpr int kDemojahr = 2026;

QString Datumstitel(const QDate& d) {
    return "Losung vom " + d.toString("dd.MM.yyyy");
}

} // namespace

class BrowserpruefungTest : public QObject {
    Q_OBJECT

    test::Demojahrgang jahrgang_;
    QWebEngineView* ansicht_ = nullptr;

    QUrl Url(const fs::path& p) const { return QUrl::fromLocalFile(QString::fromStdString(p)); }

    // Loads the address and waits until the page has finished loading.
    bool Laden(const QUrl& url) { return gui::test::SeiteLaden(ansicht_->page(), url); }

    QVariant Skript(const QString& js) { return gui::test::SkriptErgebnis(ansicht_->page(), js); }

    // Clicks the first link matching the selector, as a visitor would, and waits for the page it
    // opens. False when the page has no such link.
    bool Klicken(const QString& selektor) {
        const QString js = "(function(){var a=document.querySelector('" + selektor +
                           "');if(!a)return false;a.click();return true;})()";
        bool gefunden = false;
        const bool geladen =
            gui::test::LadenAbwarten(ansicht_->page(), [&] { gefunden = Skript(js).toBool(); });
        return gefunden && geladen;
    }

    QString Titel() { return ansicht_->page()->title(); }

  private slots:
    void initTestCase() {
        Einstellung stil = StandardEinstellung();
        stil.Druckformat = 1;
        stil.BibLink = 1;
        QVERIFY(jahrgang_.StilSetzen(stil));
        QCOMPARE(QString::fromStdString(jahrgang_.Erstellen(kDemojahr)), QString());
        // "heute.html" needs the year of the clock; it may have no shipped data file.
        const int heute = QDate::currentDate().year();
        if (heute != kDemojahr)
            QCOMPARE(QString::fromStdString(jahrgang_.Erstellen(heute)), QString());
        ansicht_ = new QWebEngineView;
        ansicht_->resize(800, 600);
    }

    void cleanupTestCase() { delete ansicht_; }

    void HeuteLeitetZumHeutigenTagWeiter() {
        const QDate vorher = QDate::currentDate();
        ansicht_->load(Url(jahrgang_.Daten() / "heute.html"));
        QVERIFY(QTest::qWaitFor([&] { return Titel().startsWith("Losung vom"); }, 15000));
        const QDate nachher = QDate::currentDate();
        const auto ziel = [&](const QDate& d) {
            return Url(jahrgang_.Jahrgang(d.year()) /
                       d.toString("MMdd").append(".html").toStdString());
        };
        QVERIFY2(ansicht_->url() == ziel(vorher) || ansicht_->url() == ziel(nachher),
                 qPrintable(ansicht_->url().toString()));
        QVERIFY(Titel() == Datumstitel(vorher) || Titel() == Datumstitel(nachher));
    }

    void JederKalendertagOeffnetSeineSeite() {
        const QUrl kalender = Url(jahrgang_.Jahrgang(kDemojahr) / "kalender.html");
        QVERIFY(Laden(kalender));
        const QStringList ziele =
            Skript("Array.prototype.map.call(document.querySelectorAll("
                   "'a[title=\"Zum Losungstext\"]'),function(a){return a.href;})")
                .toStringList();
        const QDate erster(kDemojahr, 1, 1);
        QCOMPARE(ziele.size(), erster.daysInYear());
        // The first link by a click, as a visitor follows it; the others by their addresses.
        QVERIFY(Klicken("a[title=\"Zum Losungstext\"]"));
        QCOMPARE(Titel(), Datumstitel(erster));
        for (int i = 0; i < ziele.size(); ++i) {
            QVERIFY2(Laden(QUrl(ziele[i])), qPrintable(ziele[i]));
            QCOMPARE(Titel(), Datumstitel(erster.addDays(i)));
        }
    }

    void VorUndZurueckDurchDasJahr() {
        QDate tag(kDemojahr, 1, 1);
        QVERIFY(Laden(Url(jahrgang_.Jahrgang(kDemojahr) / "0101.html")));
        QVERIFY2(!Klicken("a[title=\"Zur Losung vom Vortag\"]"), "1 January has no way back");
        while (Klicken("a[title=\"Zur Losung vom n\\u00e4chsten Tag\"]")) {
            tag = tag.addDays(1);
            QCOMPARE(Titel(), Datumstitel(tag));
        }
        QCOMPARE(tag, QDate(kDemojahr, 12, 31));
        QCOMPARE(ansicht_->url().fileName(), QString("1231.html"));
        while (Klicken("a[title=\"Zur Losung vom Vortag\"]")) {
            tag = tag.addDays(-1);
            QCOMPARE(Titel(), Datumstitel(tag));
        }
        QCOMPARE(tag, QDate(kDemojahr, 1, 1));
        QCOMPARE(ansicht_->url().fileName(), QString("0101.html"));
    }

    void DrucksymbolOeffnetDieDruckseite() {
        QVERIFY(Laden(Url(jahrgang_.Jahrgang(kDemojahr) / "0417.html")));
        QVERIFY(Klicken("a[title=\"Texte im Druckformat anzeigen\"]"));
        QCOMPARE(ansicht_->url().fileName(), QString("d0417.html"));
        QCOMPARE(Titel(), Datumstitel(QDate(kDemojahr, 4, 17)) + " - Druckformat");
    }
};

TF_QTEST_MAIN_EIGENES_HEIM(BrowserpruefungTest)
#include "browserpruefung_test.moc"
