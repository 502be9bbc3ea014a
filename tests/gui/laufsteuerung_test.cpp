// The generation run from the window's side: the question, the refusals with their group
// switch and focus move, the recorded preset, the lock and the progress bar around the core run
// on its worker, one box per day without text while the run waits, and the final message.
#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "core/base/datei.h"
#include "core/data/datendatei.h"
#include "core/data/datendatei_schreiber.h"
#include "core/data/namensdatei.h"
#include "core/generator/lauf.h"
#include "gui/arbeit/laufsteuerung.h"
#include "gui/arbeit/sperrarbeit.h"
#include "hilfen/antwortende_meldungen.h"
#include "hilfen/testumgebung.h"

using namespace tf;
using namespace tf::gui;
using tf::gui::test::Testfenster;
using tf::gui::test::Testordner;

Q_DECLARE_METATYPE(tf::gui::Antwort)
Q_DECLARE_METATYPE(tf::gui::Eingabefeld)

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Message boxes that also call `beimZeigen` while they are shown.
class BeobachtendeMeldungen : public gui::test::AntwortendeMeldungen {
  public:
    std::function<void(const Meldung&)> BeimZeigen;
    Antwort Zeigen(QWidget* eltern, const Meldung& meldung) override {
        if (BeimZeigen)
            BeimZeigen(meldung);
        return AntwortendeMeldungen::Zeigen(eltern, meldung);
    }
};

// Everything one run needs, wired as the window wires it.
struct Aufbau {
    Testordner ordner;
    Fenstermodell modell{ordner.Bereich(),
                         QString::fromStdString((ordner.Wurzel() / "speicher.ini").string())};
    Testfenster fenster{&modell};
    BeobachtendeMeldungen meldungen;
    Sperrarbeit arbeit{fenster};
    Laufsteuerung lauf{fenster, arbeit, meldungen, modell};

    Aufbau() { fenster.JahreSetzen({"2026", "2027"}, 0); }

    // Changes the model's style as loading would.
    void StilSetzen(const std::function<void(Einstellung&)>& aendern) {
        EinstellungsStand stand = modell.Stand();
        aendern(stand.Aktuell());
        modell.StandSetzen(stand);
    }

    // Starts with Yes and waits for the end of the run.
    void ErstellenUndWarten() {
        QSignalSpy beendet(&lauf, &Laufsteuerung::Beendet);
        meldungen.Antworten({Antwort::Ja});
        lauf.Erstellen();
        QVERIFY(arbeit.Laeuft());
        QVERIFY(beendet.wait(60000));
    }

    fs::path Jahrgang(const char* jahr) const { return ordner.Bereich().Datenordner / jahr; }
};

Meldung Frage() {
    return {kErstellenTitel, kErstellenFrage, Symbol::Frage, Knoepfe::JaNeinAbbrechen};
}

Meldung Hinweis(std::string_view text) {
    return {kErstellenTitel, Q(text), Symbol::Information, Knoepfe::OK};
}

} // namespace

class LaufsteuerungTest : public QObject {
    Q_OBJECT

    QTemporaryDir heim_;

  private slots:
    void initTestCase() { gui::test::PrivatesHeimEinrichten(heim_); }

    void OhneJaWirdNichtsGeschrieben_data() {
        QTest::addColumn<Antwort>("antwort");
        QTest::newRow("Nein") << Antwort::Nein;
        QTest::newRow("Abbrechen") << Antwort::Abbrechen;
    }
    void OhneJaWirdNichtsGeschrieben() {
        QFETCH(Antwort, antwort);
        Aufbau a;
        a.meldungen.Antworten({antwort});
        a.lauf.Erstellen();
        QCOMPARE(a.meldungen.Gezeigt, QList<Meldung>{Frage()});
        QVERIFY(!a.arbeit.Laeuft());
        QVERIFY(a.fenster.Sperrverlauf.isEmpty());
        QCOMPARE(a.modell.Stand().U(), 0);
        QCOMPARE(gui::test::DateienUnter(a.ordner.Bereich().Datenordner), 0);
    }

    // Each refusal shows its message, then the group and the focus move; nothing is locked,
    // recorded or written.
    void VorbedingungLehntAb_data() {
        QTest::addColumn<bool>("frameset");
        QTest::addColumn<bool>("startseite");
        QTest::addColumn<QString>("jahr");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QList<Eingabefeld>>("felder");
        // Both fields blank: the frameset check comes first.
        QTest::newRow("Frameset vor Startseite") << true << true << "2026" << Q(kFramesetFehlt)
                                                 << QList<Eingabefeld>{Eingabefeld::Frameset};
        QTest::newRow("Startseite") << false << true << "2026" << Q(kStartseiteFehlt)
                                    << QList<Eingabefeld>{Eingabefeld::Startseite};
        QTest::newRow("kein Jahr") << false << false << "" << Q(kJahrFehlt)
                                   << QList<Eingabefeld>{Eingabefeld::Jahresliste};
        QTest::newRow("Datendatei fehlt")
            << false << false << "2031" << Q(DatendateiMeldung("2031")) << QList<Eingabefeld>{};
    }
    void VorbedingungLehntAb() {
        QFETCH(bool, frameset);
        QFETCH(bool, startseite);
        QFETCH(QString, jahr);
        QFETCH(QString, meldung);
        QFETCH(QList<Eingabefeld>, felder);
        Aufbau a;
        a.StilSetzen([&](Einstellung& e) {
            e.FramesetNachladen = frameset ? 1 : 0;
            e.Frameset = "   ";
            e.StartseiteLink = startseite ? 1 : 0;
            e.Startseite = "";
        });
        a.fenster.JahreSetzen({"2026", "2027", "2031"}, -1);
        if (!jahr.isEmpty())
            a.fenster.List2()->findItems(jahr, Qt::MatchExactly).first()->setSelected(true);

        a.meldungen.Antworten({Antwort::Ja});
        a.lauf.Erstellen();
        QCOMPARE(a.meldungen.Gezeigt, (QList<Meldung>{Frage(), Hinweis(meldung.toStdString())}));
        QCOMPARE(a.fenster.Felder, felder);
        QVERIFY(!a.arbeit.Laeuft());
        QVERIFY(a.fenster.Sperrverlauf.isEmpty());
        QCOMPARE(a.modell.Stand().U(), 0);
        QCOMPARE(gui::test::DateienUnter(a.ordner.Bereich().Datenordner), 0);
    }

    // A demo year: locked while it runs with the event loop going, the progress bar counting
    // the days of 366, then unlocked, the preset recorded and the success message.
    void VollerLauf() {
        Aufbau a;
        QList<int> werte;
        connect(a.fenster.Progress1(), &QProgressBar::valueChanged,
                [&werte](int w) { werte << w; });
        int ticksImLauf = 0;
        QTimer uhr;
        connect(&uhr, &QTimer::timeout, [&] {
            if (a.arbeit.Laeuft()) {
                ++ticksImLauf;
                QVERIFY(a.fenster.Gesperrt);
                QVERIFY(a.fenster.Progress1()->isVisible());
                QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            }
        });
        uhr.start(0);
        a.fenster.show();

        a.ErstellenUndWarten();
        uhr.stop();

        QVERIFY(ticksImLauf > 0);
        QCOMPARE(a.fenster.Progress1()->maximum(), 366);
        QVERIFY(werte.contains(1));
        QVERIFY(werte.contains(365));
        QVERIFY(!werte.contains(366));
        QCOMPARE(a.fenster.Sperrverlauf, (QList<bool>{true, false}));
        QVERIFY(!a.fenster.Progress1()->isVisible());
        QCOMPARE(a.fenster.Progress1()->value(), 0);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(a.modell.Stand().U(), 1);
        QVERIFY(QString::fromStdString(a.modell.Stand().List1()[0]).contains("für 2026: "));
        QCOMPARE(a.modell.Stand().Auswahl(), 0); // selected, not applied
        QCOMPARE(a.meldungen.Gezeigt.last(),
                 (Meldung{"Tagesfunke", "Die Tagesfunke wurden erstellt!", Symbol::Information,
                          Knoepfe::OK}));
        QVERIFY(fs::exists(a.Jahrgang("2026") / "0101.html"));
        QVERIFY(fs::exists(a.Jahrgang("2026") / "1231.html"));
        QVERIFY(fs::exists(a.Jahrgang("2026") / "kalender.html"));
        QVERIFY(fs::exists(a.ordner.Bereich().Datenordner / "heute.html"));
    }

    // A names file that cannot be used: the run's box says so below its report, and the modern
    // edition is written all the same.
    void UnbrauchbareNamensdateiStehtImSchlusskasten() {
        Aufbau a;
        a.modell.AusgabeSetzen(Ausgabe::Modern, true);
        QVERIFY(DateiErsetzen(a.ordner.Bereich().Systemordner / NamensdateiName("2026"),
                             "tagesfunke-sonntagsn"));
        a.ErstellenUndWarten();
        const QString text = a.meldungen.Gezeigt.last().Text;
        QVERIFY2(text.startsWith("Die Tagesfunke wurden erstellt!\r\n\r\nDie Datei „Tägliche "
                                 "Losungen 2026 00 Namen.txt“ wird nicht verwendet"),
                 qPrintable(text));
        QVERIFY(fs::exists(a.ordner.Bereich().Datenordner / "modern" / "2026" / "0101.html"));
    }

    // Days without text: one box each, shown while the run waits on that day; the run goes on.
    void TageOhneTextEinKastenJeTag() {
        Aufbau a;
        std::vector<std::string> saetze;
        for (int n = 1; n <= 365; ++n)
            saetze.push_back(n == 2 || n == 200
                                 ? std::string("{\\rtf1\\ansi kurz\\par}")
                                 : TagesdatensatzErzeugen({"", "Ein Vers für den Tag.", "Psalm 1,1",
                                                           "", "Ein zweiter Vers.", "Römer 1,1"}));
        QVERIFY(DateiErsetzen(a.ordner.Bereich().Systemordner / DatendateiName("2030"),
                              DatendateiErzeugen(2030, saetze)));
        a.fenster.JahreSetzen({"2026", "2030"}, 1);

        QList<int> tageBeimKasten;
        a.meldungen.BeimZeigen = [&](const Meldung& m) {
            if (m.Text != Q(kKeinLosungstext))
                return;
            // Every progress value posted so far has arrived; the worker waits on this day.
            QCoreApplication::processEvents();
            QTest::qWait(50);
            tageBeimKasten << a.fenster.Progress1()->value();
            QVERIFY(a.fenster.Gesperrt);
        };
        a.ErstellenUndWarten();

        QCOMPARE(tageBeimKasten, (QList<int>{2, 200}));
        const Meldung ohneText{"", Q(kKeinLosungstext), Symbol::Keins, Knoepfe::OK};
        QCOMPARE(a.meldungen.Gezeigt.mid(1, 2), (QList<Meldung>{ohneText, ohneText}));
        QCOMPARE(a.meldungen.Gezeigt.last().Text, QString("Die Tagesfunke wurden erstellt!"));
        QVERIFY(!fs::exists(a.Jahrgang("2030") / "0102.html"));
        QVERIFY(fs::exists(a.Jahrgang("2030") / "0103.html"));
    }

    // Files that cannot be written: the core's report with the first failed path, never the
    // success message; the window is unlocked.
    void SeitenNichtSchreibbar() {
        Aufbau a;
        fs::create_directories(a.ordner.Bereich().Datenordner);
        QFile blockiert(QString::fromStdString(a.Jahrgang("2026").string()));
        QVERIFY(blockiert.open(QIODevice::WriteOnly));
        blockiert.close();

        a.ErstellenUndWarten();

        const Meldung& ende = a.meldungen.Gezeigt.last();
        QCOMPARE(ende.Titel, kErstellenTitel);
        QVERIFY(ende.Text.startsWith("Die Tagesfunke wurden nicht vollständig erstellt: "));
        // The pictures come before the first page.
        QVERIFY2(ende.Text.contains(
                     QString::fromStdString((a.Jahrgang("2026") / "xgdown001.gif").string())),
                 qPrintable(ende.Text));
        for (const Meldung& m : a.meldungen.Gezeigt)
            QVERIFY(m.Text != "Die Tagesfunke wurden erstellt!");
        QCOMPARE(a.fenster.Sperrverlauf, (QList<bool>{true, false}));
        QVERIFY(!a.fenster.Progress1()->isVisible());
    }

    // A data file that breaks off mid-year: the data-file message after unlocking; the
    // recorded preset stays.
    void DatendateiBrichtAb() {
        Aufbau a;
        std::vector<std::string> saetze(
            365, TagesdatensatzErzeugen({"", "Vers.", "Psalm 1,1", "", "Vers.", "Römer 1,1"}));
        std::string datei = DatendateiErzeugen(2030, saetze);
        // Day 10's index entry gets the record length 0.
        for (std::size_t k = 0; k < 4; ++k)
            datei[99 + 8 * 9 + 4 + k] = 0;
        QVERIFY(DateiErsetzen(a.ordner.Bereich().Systemordner / DatendateiName("2030"), datei));
        a.fenster.JahreSetzen({"2030"}, 0);

        a.ErstellenUndWarten();

        QCOMPARE(a.meldungen.Gezeigt.last(), Hinweis(DatendateiMeldung("2030")));
        QCOMPARE(a.fenster.Sperrverlauf, (QList<bool>{true, false}));
        QCOMPARE(a.modell.Stand().U(), 1);
        QVERIFY(fs::exists(a.Jahrgang("2030") / "0109.html"));
        QVERIFY(!fs::exists(a.Jahrgang("2030") / "kalender.html"));
    }

    // A year published before: the final message names every profile that published it (the
    // last used first) and offers to publish it with one of them or all; only "Jetzt
    // veröffentlichen" asks for it.
    void VeroeffentlichterJahrgangBietetVeroeffentlichenAn_data() {
        QTest::addColumn<QStringList>("profile");
        QTest::addColumn<Antwort>("antwort");
        QTest::addColumn<int>("wahl");
        QTest::addColumn<QStringList>("gewuenscht"); // empty: no publishing
        const QStringList eins{"Gemeinde"};
        const QStringList drei{"Neu", "Gemeinde", "Alt"};
        QTest::newRow("eines, jetzt") << eins << Antwort::Veroeffentlichen << 0 << eins;
        QTest::newRow("eines, später") << eins << Antwort::Spaeter << 0 << QStringList{};
        QTest::newRow("drei, das zuletzt benutzte")
            << drei << Antwort::Veroeffentlichen << 0 << QStringList{"Neu"};
        QTest::newRow("drei, das zweite")
            << drei << Antwort::Veroeffentlichen << 1 << QStringList{"Gemeinde"};
        QTest::newRow("drei, alle") << drei << Antwort::Veroeffentlichen << 3 << drei;
        QTest::newRow("drei, später") << drei << Antwort::Spaeter << 3 << QStringList{};
    }
    void VeroeffentlichterJahrgangBietetVeroeffentlichenAn() {
        QFETCH(QStringList, profile);
        QFETCH(Antwort, antwort);
        QFETCH(int, wahl);
        QFETCH(QStringList, gewuenscht);
        Aufbau a;
        QList<int> gefragt;
        a.lauf.VeroeffentlichtMit = [&](const Jahr& jahr) {
            gefragt << jahr.Zahl();
            return profile;
        };
        QSignalSpy wunsch(&a.lauf, &Laufsteuerung::JetztVeroeffentlichen);
        QSignalSpy beendet(&a.lauf, &Laufsteuerung::Beendet);
        a.meldungen.Antworten({Antwort::Ja, antwort});
        a.meldungen.Waehlen({wahl});
        a.lauf.Erstellen();
        QVERIFY(beendet.wait(60000));
        QCOMPARE(gefragt, QList<int>{2026});
        const Meldung ende = a.meldungen.Gezeigt.last();
        QCOMPARE(ende.Tasten, Knoepfe::SpaeterVeroeffentlichen);
        QVERIFY(ende.Text.startsWith(Q(kErstelltMeldung)));
        for (const QString& p : profile)
            QVERIFY2(ende.Text.contains("„" + p + "“"), qPrintable(ende.Text));
        if (profile.size() == 1)
            QVERIFY(ende.Wahl.isEmpty());
        else
            QCOMPARE(ende.Wahl, profile + QStringList{"Mit allen 3 Profilen nacheinander"});
        QCOMPARE(wunsch.size(), gewuenscht.isEmpty() ? 0 : 1);
        if (!gewuenscht.isEmpty()) {
            QCOMPARE(wunsch[0][0].toStringList(), gewuenscht);
            QCOMPARE(wunsch[0][1].toInt(), 2026);
        }
    }

    // The offer's sentence for one profile and for several.
    void Angebotstext_data() {
        QTest::addColumn<QStringList>("profile");
        QTest::addColumn<QString>("text");
        QTest::newRow("eines") << QStringList{"A"}
                               << "Das Jahr 2026 wurde schon mit dem Profil „A“ veröffentlicht. "
                                  "Soll es jetzt neu veröffentlicht werden?";
        QTest::newRow("zwei") << QStringList{"A", "B"}
                              << "Das Jahr 2026 wurde schon mit den Profilen „A“ und „B“ "
                                 "veröffentlicht (zuerst das zuletzt benutzte). Mit welchem soll "
                                 "es jetzt neu veröffentlicht werden?";
        QTest::newRow("drei") << QStringList{"A", "B", "C"}
                              << "Das Jahr 2026 wurde schon mit den Profilen „A“, „B“ und „C“ "
                                 "veröffentlicht (zuerst das zuletzt benutzte). Mit welchem soll "
                                 "es jetzt neu veröffentlicht werden?";
    }
    void Angebotstext() {
        QFETCH(QStringList, profile);
        QFETCH(QString, text);
        QCOMPARE(tf::gui::Angebotstext("2026", profile), text);
    }
};

QTEST_MAIN(LaufsteuerungTest)
#include "laufsteuerung_test.moc"
