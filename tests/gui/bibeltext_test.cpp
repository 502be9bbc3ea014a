// The main window: caption and fixed size, captions that fit their places, start state,
// page and group switching with the mouse-down guess, centring, and the settings file
// written at close.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QScopeGuard>
#include <QTabBar>
#include <algorithm>
#include <filesystem>

#include "core/publish/stand.h"
#include "gui/arbeit/abrufsteuerung.h"
#include "tests/publish/stand_hilfen.h"
#include "core/style/einstellungsdatei.h"
#include "gui/widgets/registerleiste.h"
#include "gui/widgets/umbruchknopf.h"
#include "gui/widgets/netfarben.h"
#include "gui/widgets/sbfarben.h"
#include "gui/preview/vorschau.h"
#include "hilfen/fensterumgebung.h"

using namespace tf;
using namespace tf::gui;
using namespace tf::gui::test;

// Each test function gets a fresh window from a new FensterUmgebung in init, and cleanup drops it,
// so no test sees captions, pages, settings or messages left by another; w is valid only between
// these two calls.
class BibeltextTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FensterUmgebung> umgebung;
    // Raw pointer into the window owned by umgebung; it dangles once umgebung is reset or
    // replaced, which is why the download-offer test reassigns it after building a new
    // environment.
    Bibeltext* w = nullptr;

    // The index is 1-based like the window's pages and groups, while QTabBar::tabRect counts from
    // 0, hence the minus one; TabMitte(leiste, 3) gives the centre of the third tab.
    static QPoint TabMitte(Registerleiste* leiste, int index) {
        return leiste->Tabs()->tabRect(index - 1).center();
    }

  private slots:
    // QtTest calls this before every test function, and before every row of a data-driven one, so
    // each run starts from a newly built window.
    void init() {
        umgebung = std::make_unique<FensterUmgebung>();
        w = &umgebung->Fenster();
    }
    // Destroying the environment here closes the window before the next init builds another.
    void cleanup() { umgebung.reset(); }

    // Equal minimum and maximum sizes keep the user from resizing; the maximize hint is off while
    // minimize stays. The icon checks pass the object name to QVERIFY2 so a failure names the
    // button.
    void FensterHatTitelUndFesteGroesse() {
        QCOMPARE(w->windowTitle(), QString("Editor für Tagesfunke    Version  2.5.0"));
        QCOMPARE(w->size(), QSize(793, 545));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!w->windowIcon().pixmap(32).isNull());
        for (const char* knopf :
             {"BefSpeichern", "BefLöschen", "Option1(0)", "Option2(1)", "baOption1(2)"})
            QVERIFY2(!Control<QAbstractButton>(*w, knopf)->icon().pixmap(16).isNull(), knopf);
    }

    // Every caption of the window fits its place in the application font.
    void BeschriftungenPassen() {
        // Counts widgets whose caption was actually measured; the check at the end keeps the test
        // from passing with nothing measured if no widget matched a branch.
        int geprueft = 0;
        for (QWidget* control : w->findChildren<QWidget*>()) {
            QString text;
            // Width in pixels the caption needs; it stays 0 for widgets of other kinds, whose text
            // also stays empty, so they are skipped below.
            int noetig = 0;
            const QFontMetrics m = control->fontMetrics();
            // Only unwrapped labels are measured: a wrapping label may spread over lines, so its
            // one-line width is not what it needs.
            if (auto* label = qobject_cast<QLabel*>(control); label && !label->wordWrap()) {
                text = label->text();
                noetig = m.horizontalAdvance(text);
            } else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
                // Indicator, spacing, text: what the style draws; a caption broken by hand
                // needs its widest line and the height of all its lines.
                text = static_cast<QAbstractButton*>(control)->text();
                const QStyle* stil = control->style();
                int breiteste = 0;
                for (const QString& zeile : text.split(QLatin1Char('\n')))
                    breiteste = std::max(breiteste, m.horizontalAdvance(zeile));
                noetig = stil->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, control) +
                         stil->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, control) +
                         breiteste;
                // A caption with one '\n' has two lines and so needs twice the font's line height.
                QVERIFY2(m.height() * (text.count(QLatin1Char('\n')) + 1) <= control->height(),
                         qPrintable(control->objectName()));
            } else if (auto* umbruch = qobject_cast<UmbruchKnopf*>(control)) {
                text = umbruch->text();
                const QRect flaeche = umbruch->Textflaeche();
                // Laying the text out in the button's own text width with its own flags and a
                // generous height lets it wrap as the button would, so the returned height shows
                // whether the wrapped lines fit.
                const QRect noetigeFlaeche = m.boundingRect(QRect(0, 0, flaeche.width(), 1000),
                                                            UmbruchKnopf::kTextFlags, text);
                QVERIFY2(noetigeFlaeche.height() <= flaeche.height(), qPrintable(text));
                // The measured width gets the same four-pixel allowance as a plain push button's
                // caption.
                noetig = noetigeFlaeche.width() + 4;
            } else if (auto* knopf = qobject_cast<QPushButton*>(control)) {
                text = knopf->text();
                noetig = m.horizontalAdvance(text) + 4;
            }
            // Skips both unmatched widget kinds and matched controls with a blank caption.
            if (text.isEmpty())
                continue;
            ++geprueft;
            // A failure reads like "Check7 "text": 97 > 90", naming the control, its caption, the
            // needed and the actual width.
            QVERIFY2(noetig <= control->width(), qPrintable(QStringLiteral("%1 \"%2\": %3 > %4")
                                                                .arg(control->objectName(), text)
                                                                .arg(noetig)
                                                                .arg(control->width())));
            // Every measured control must be at least one text line tall, whatever its kind.
            QVERIFY2(m.height() <= control->height(), qPrintable(control->objectName()));
        }
        QVERIFY(geprueft > 0);
    }

    // isVisibleTo(w) works before the window is shown, so it tells which page and group card the
    // window would display; exactly one of each is visible at start.
    void StartZeigtSeite1Gruppe1UndJahre() {
        QCOMPARE(w->AktuelleSeite(), 1);
        QCOMPARE(w->AktuelleGruppe(), 1);
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(Control<QWidget>(*w, QStringLiteral("Karte(%1)").arg(i))->isVisibleTo(w), i == 1);
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(Control<QWidget>(*w, QStringLiteral("KarteE(%1)").arg(i))->isVisibleTo(w), i == 1);
        QCOMPARE(Zeilen(Control<QListView>(*w, "List2")), (QStringList{"2026", "2027"}));
        QCOMPARE(Control<QListView>(*w, "List2")->currentIndex().row(), 0);
        // The preview is built exactly once during start.
        QCOMPARE(w->Vorschauansicht().Aktualisierungen(), 1);
        // A first start: "z.B.: Lemon" selected and shown.
        QCOMPARE(Control<QListWidget>(*w, "List1")->currentItem()->text(), QString("99990000000000    z.B.: Lemon"));
        QCOMPARE(Control<NetFarben>(*w, "NetFarben3")->Colorindex(), 40.0);
        QVERIFY(QFile::exists(umgebung->Systemdatei("temp.html")));
        QVERIFY(QFile::exists(umgebung->Systemdatei("tempk.html")));
        QVERIFY(!Control<QProgressBar>(*w, "Progress1")->isVisibleTo(w));
        QVERIFY(!Control<QWidget>(*w, "SbFarben1(2)")->isVisibleTo(w));
    }

    // The boundaries {2, 100, 200, 300} act as the tabs' left edges: x = 130 lies between 100 and
    // 200, giving tab 2; x = 200 equals the third edge, giving 3; x = -5 still maps to tab 1 and x
    // = 900 to the last, 4.
    void RegisterUnterX_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("tab");
        QTest::newRow("links vom ersten") << -5 << 1;
        QTest::newRow("linke Kante des ersten") << 2 << 1;
        QTest::newRow("im zweiten") << 130 << 2;
        QTest::newRow("linke Kante des dritten") << 200 << 3;
        QTest::newRow("rechts vom letzten") << 900 << 4;
    }

    void RegisterUnterX() {
        QFETCH(int, x);
        QFETCH(int, tab);
        QCOMPARE(tf::gui::RegisterUnterX({2, 100, 200, 300}, x), tab);
    }

    // processEvents lets the handling queued by the click finish before the page is checked.
    void TabKlickWechseltSeiteUndGruppe() {
        QTest::mouseClick(Control<Registerleiste>(*w, "TabStrip1")->Tabs(), Qt::LeftButton, {}, TabMitte(Control<Registerleiste>(*w, "TabStrip1"), 3));
        QCoreApplication::processEvents();
        QCOMPARE(w->AktuelleSeite(), 3);
        QVERIFY(Control<QWidget>(*w, QStringLiteral("Karte(%1)").arg(3))->isVisibleTo(w) && !Control<QWidget>(*w, QStringLiteral("Karte(%1)").arg(1))->isVisibleTo(w));

        // Brings page 1 back by program before the group strip is clicked.
        w->RegisterEinrichten(1);
        QTest::mouseClick(Control<Registerleiste>(*w, "TabStrip3")->Tabs(), Qt::LeftButton, {}, TabMitte(Control<Registerleiste>(*w, "TabStrip3"), 4));
        QCoreApplication::processEvents();
        QCOMPARE(w->AktuelleGruppe(), 4);
        QVERIFY(Control<QWidget>(*w, QStringLiteral("KarteE(%1)").arg(4))->isVisibleTo(w) && !Control<QWidget>(*w, QStringLiteral("KarteE(%1)").arg(1))->isVisibleTo(w));

        // Keyboard navigation raises the click as well.
        Control<Registerleiste>(*w, "TabStrip3")->Tabs()->setCurrentIndex(1);
        // setCurrentIndex is 0-based, so index 1 is group 2; the switch follows without a mouse
        // click.
        QCOMPARE(w->AktuelleGruppe(), 2);
    }

    // Clicking the already selected tab must not rerun the switch; hiding its page first makes a
    // rerun visible, since a rerun would show the page again.
    void GewaehlterTabTutNichts() {
        QTest::mouseClick(Control<Registerleiste>(*w, "TabStrip1")->Tabs(), Qt::LeftButton, {}, TabMitte(Control<Registerleiste>(*w, "TabStrip1"), 2));
        QCoreApplication::processEvents();
        QCOMPARE(w->AktuelleSeite(), 2);
        // Hiding the page by hand shows whether the switch runs again.
        Control<QWidget>(*w, QStringLiteral("Karte(%1)").arg(2))->hide();
        QTest::mouseClick(Control<Registerleiste>(*w, "TabStrip1")->Tabs(), Qt::LeftButton, {}, TabMitte(Control<Registerleiste>(*w, "TabStrip1"), 2));
        QCoreApplication::processEvents();
        QVERIFY(!Control<QWidget>(*w, QStringLiteral("Karte(%1)").arg(2))->isVisibleTo(w));
    }

    // A press right of the last tab switches to it at once; the release brings back the
    // page of the selected tab.
    void MausDrueckenRaetLoslassenKorrigiert() {
        // tabRect(4) is the fifth and last tab of the group strip; the point five pixels right of
        // it lies outside every tab.
        QTabBar* tabs = Control<Registerleiste>(*w, "TabStrip3")->Tabs();
        const QPoint rechts(tabs->tabRect(4).right() + 5, tabs->tabRect(4).center().y());
        QTest::mousePress(tabs, Qt::LeftButton, {}, rechts);
        // The press alone already switches: outside the tabs it guesses the nearest, here group 5.
        QCOMPARE(w->AktuelleGruppe(), 5);
        QTest::mouseRelease(tabs, Qt::LeftButton, {}, rechts);
        QCoreApplication::processEvents();
        // After the release the strip's selected tab, still the first, wins and group 1 returns.
        QCOMPARE(w->AktuelleGruppe(), 1);

        // A right-button press guesses nothing.
        QTest::mousePress(tabs, Qt::RightButton, {}, TabMitte(Control<Registerleiste>(*w, "TabStrip3"), 3));
        QCOMPARE(w->AktuelleGruppe(), 1);
        QTest::mouseRelease(tabs, Qt::RightButton, {}, TabMitte(Control<Registerleiste>(*w, "TabStrip3"), 3));
    }

    // Switching by program keeps the strip's tab in step with the page shown.
    void RegisterEinrichtenWaehltDenTab() {
        // RegisterEinrichtenEinst drives the group strip and RegisterEinrichten the page strip;
        // Gewaehlt reports the selected tab 1-based, matching the card shown.
        w->RegisterEinrichtenEinst(3);
        QCOMPARE(Control<Registerleiste>(*w, "TabStrip3")->Gewaehlt(), 3);
        QVERIFY(Control<QWidget>(*w, QStringLiteral("KarteE(%1)").arg(3))->isVisibleTo(w));
        w->RegisterEinrichten(4);
        QCOMPARE(Control<Registerleiste>(*w, "TabStrip1")->Gewaehlt(), 4);
        QVERIFY(Control<QWidget>(*w, QStringLiteral("Karte(%1)").arg(4))->isVisibleTo(w));
    }

    // Worked rows: (1280 − 799) / 2 = 240 and (1024 − 571) / 2 = 226 with integer halving; an area
    // smaller than the window gives its top-left (0, 0); with the area starting at y = 30, y = 30
    // + (994 − 570) / 2 = 242.
    void FensterMitte_data() {
        QTest::addColumn<QRect>("flaeche");
        QTest::addColumn<QSize>("aussen");
        QTest::addColumn<QPoint>("links");
        QTest::newRow("1280x1024")
            << QRect(0, 0, 1280, 1024) << QSize(799, 571) << QPoint(240, 226);
        QTest::newRow("zu klein") << QRect(0, 0, 640, 480) << QSize(799, 571) << QPoint(0, 0);
        QTest::newRow("Leiste oben")
            << QRect(0, 30, 1280, 994) << QSize(800, 570) << QPoint(240, 242);
    }

    void FensterMitte() {
        QFETCH(QRect, flaeche);
        QFETCH(QSize, aussen);
        QFETCH(QPoint, links);
        QCOMPARE(tf::gui::FensterMitte(flaeche, aussen), links);
    }

    // The window is moved away, minimized and restored; restoring must put it back at the centred
    // position it had on first show.
    void WiederherstellenZentriert() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QPoint mitte = w->pos();
        w->move(0, 0);
        w->showMinimized();
        w->showNormal();
        QCoreApplication::processEvents();
        QCOMPARE(w->pos(), mitte);
    }

    // What the controls show at close is what the settings file holds.
    void SchliessenSpeichertWasDasFensterZeigt() {
        Control<QAbstractButton>(*w, "Check7")->click();
        Control<NetFarben>(*w, "NetFarben5")->setColorindex(112);
        Control<SbFarben>(*w, "SbFarben1(3)")->setColorindex(7);
        Control<QAbstractButton>(*w, "Check3")->click();
        auto* startseite = Control<QLineEdit>(*w, "TextStartseite");
        startseite->selectAll();
        QTest::keyClicks(startseite, "/meine/seite.html");
        Control<QAbstractButton>(*w, "Option3(1)")->click();
        // Snapshot of the style the controls show, taken before closing, since the window is gone
        // afterwards.
        const Einstellung gezeigt = w->Modell().Stand().Aktuell();

        // Closing writes ilOptions3.dat in the system folder, which is then read back with the
        // core's reader.
        umgebung->Schliessen();

        QFile datei(umgebung->Systemdatei("ilOptions3.dat"));
        QVERIFY(datei.open(QIODevice::ReadOnly));
        const QByteArray bytes = datei.readAll();
        Dateiinhalt inhalt;
        // The reader gets the raw bytes and reports failure on a file it cannot parse.
        QVERIFY(EinstellungsdateiLesen(std::string_view(bytes.constData(), bytes.size()), inhalt));
        QCOMPARE(inhalt.Aktuell, gezeigt);
        QCOMPARE(inhalt.Aktuell.ZeileKalender, 0);
        QCOMPARE(inhalt.Aktuell.Hintergrundfarbe, 112);
        QCOMPARE(inhalt.Aktuell.SbHintergrund, 7);
        QCOMPARE(inhalt.Aktuell.StartseiteLink, 1);
        QCOMPARE(inhalt.Aktuell.Startseite, std::string("/meine/seite.html"));
        QCOMPARE(inhalt.Aktuell.Pfeilfarbe, 9);
        QCOMPARE(inhalt.Position, -1);
        QCOMPARE(inhalt.U, 23);

        // The next start shows the same style.
        Bibeltext& neu = umgebung->Fenster();
        // The reloaded current style equals the one shown before close only with its Name cleared.
        Einstellung erwartet = gezeigt;
        erwartet.Name.clear();
        QCOMPARE(neu.Modell().Stand().Aktuell(), erwartet);
        QCOMPARE(Control<QLineEdit>(neu, "TextStartseite")->text(), QString("/meine/seite.html"));
        QVERIFY(Control<QRadioButton>(neu, "Option3(1)")->isChecked());
        QVERIFY(!Control<QCheckBox>(neu, "Check1")->isEnabled());
    }

    // In December the window says once after its start, without blocking, which profile has
    // this year online and not the next; a profile that has both is not named.
    void JahreswechselWirdEinmalNachDemStartGesagt() {
        // The clock is replaced before the window is shown, because the December check runs after
        // its start.
        umgebung->Uhr = [] {
            return std::chrono::system_clock::from_time_t(1797163200); // 2026-12-13 12:00 UTC
        };
        const publish::Profilorte& orte = w->Modell().Profile().Orte();
        std::vector<publish::Profil> profile(2);
        using publish::test::VeroeffentlichtesProfil;
        // Two profiles: "gemeinde" has only 2026 published, "fertig" has both years; only the
        // first may be named. Each call must return a non-empty result.
        QVERIFY(!VeroeffentlichtesProfil(profile[0], "gemeinde", orte, {"2026/0101.html"}).empty());
        QVERIFY(!VeroeffentlichtesProfil(profile[1], "fertig", orte,
                                         {"2026/0101.html", "2027/0101.html"})
                     .empty());
        QVERIFY(publish::ProfileSpeichern(orte.Profildatei, profile));
        // Removes the profiles' stands and the profile file on any exit, including a failed check
        // returning early, so later tests do not meet these profiles.
        const auto aufraeumen = qScopeGuard([&] {
            publish::StaendeEntfernen(orte, "gemeinde");
            publish::StaendeEntfernen(orte, "fertig");
            std::filesystem::remove(orte.Profildatei);
        });

        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Polled, because the note comes after the start without blocking the window.
        QTRY_COMPARE(umgebung->Meldungen.Gezeigt.size(), qsizetype(1));
        const Meldung& hinweis = umgebung->Meldungen.Gezeigt.first();
        QCOMPARE(hinweis.Titel, QString("Veröffentlichen"));
        QCOMPARE(hinweis.Text,
                 QString("Profil „gemeinde“: 2027 fehlt noch: Ab 1. Januar 2027 führt heute.html "
                         "auf 2027/0101.html.\r\n„Jetzt herunterladen“ oder „tagesfunke "
                         "next-year“ lädt 2027 herunter, erstellt und veröffentlicht es in einem "
                         "Schritt."));
        QCOMPARE(hinweis.Tasten, Knoepfe::OK);

        // Shown again (restored from the task bar): not said again.
        w->hide();
        w->show();
        QTest::qWait(50);
        QCOMPARE(umgebung->Meldungen.Gezeigt.size(), qsizetype(1));
    }

    // Without the next year's data file the December note offers "Jetzt herunterladen", which
    // leads to the download (here: its terms question, declined).
    void JahreswechselBietetHerunterladenAn() {
        // A new environment, so the next year's data file can be removed before the window is
        // built; w is reassigned once it exists.
        umgebung = std::make_unique<FensterUmgebung>();
        QVERIFY(QFile::remove(umgebung->Systemdatei("Tägliche Losungen 2027 00.wwo")));
        umgebung->Uhr = [] {
            return std::chrono::system_clock::from_time_t(1797163200); // 2026-12-13 12:00 UTC
        };
        // Determined directly, because the window, and with it its model's profiles, does not
        // exist yet.
        const publish::Profilorte orte = publish::ProfilorteErmitteln();
        std::vector<publish::Profil> profile(1);
        QVERIFY(!publish::test::VeroeffentlichtesProfil(profile[0], "gemeinde", orte,
                                                        {"2026/0101.html"})
                     .empty());
        QVERIFY(publish::ProfileSpeichern(orte.Profildatei, profile));
        const auto aufraeumen = qScopeGuard([&] {
            publish::StaendeEntfernen(orte, "gemeinde");
            std::filesystem::remove(orte.Profildatei);
        });
        // Answers are consumed in order: "Herunterladen" for the December note, then "Abbrechen"
        // for the terms question, so no download starts.
        umgebung->Meldungen.Antworten({Antwort::Herunterladen, Antwort::Abbrechen});
        w = &umgebung->Fenster();

        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_COMPARE(umgebung->Meldungen.Gezeigt.size(), qsizetype(2));
        const Meldung& hinweis = umgebung->Meldungen.Gezeigt[0];
        QVERIFY(hinweis.Text.startsWith("Profil „gemeinde“: 2027 fehlt noch: Ab 1. Januar 2027"));
        // With the data file missing the note offers a download button pair instead of plain OK.
        QCOMPARE(hinweis.Tasten, Knoepfe::SpaeterHerunterladen);
        QCOMPARE(umgebung->Meldungen.Gezeigt[1], BedingungenFrage());
        QVERIFY(!QFile::exists(umgebung->Systemdatei("Tägliche Losungen 2027 00.wwo")));
    }
};

TF_FENSTER_TEST_MAIN(BibeltextTest)
#include "bibeltext_test.moc"
