// The test page: which years are listed, the kept selection, the disabled controls, the page
// shown in the lower frame of the frameset (following the last command), the data folder.
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

#include <fstream>

#include "core/generator/jahresliste.h"
#include "gui/app/testseite.h"
#include "gui/modell/jahresmodell.h"
#include "hilfen/eigenes_heim.h"
#include "hilfen/webskript.h"

using namespace tf;
using namespace tf::gui;

namespace {

// The frameset and its two frame pages are copied from here into each temporary System folder.
const fs::path kSystemQuelle = fs::path(TF_SOURCE_DIR) / "resources" / "System";

void Datei(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "<html><head><title>" << p.parent_path().filename().string() << "/"
                     << p.filename().string() << "</title></head><body>" << p.filename().string()
                     << "</body></html>";
}

// Builds the folder layout in a temporary folder that is removed with the object. The data folder
// is "Internet/losung" below the root, the path that DatenordnerZeigtDenOrdnerMitDenJahren expects
// to be opened.
struct Umgebung {
    QTemporaryDir ordner;
    Arbeitsbereich bereich;
    QList<QUrl> geoeffnet;

    Umgebung() {
        const fs::path wurzel = ordner.path().toStdString();
        bereich.Programmordner = wurzel / "programm";
        bereich.Systemordner = bereich.Programmordner / "System";
        bereich.Hilfeordner = bereich.Programmordner / "Hilfe";
        bereich.Datenordner = wurzel / "Internet" / "losung";
        fs::create_directories(bereich.Systemordner);
        for (const char* name : {"frameindex.html", "oben.html", "unten.html"})
            fs::copy_file(kSystemQuelle / name, bereich.Systemordner / name);
        // 2024 and 2027 complete; 2025 without the page of 17 April, 2026 without calendar.
        for (const char* jahr : {"2024", "2027"})
            for (const char* datei : {"kalender.html", "0417.html"})
                Datei(bereich.Datenordner / jahr / datei);
        Datei(bereich.Datenordner / "2025" / "kalender.html");
        Datei(bereich.Datenordner / "2026" / "0417.html");
    }
};

const QStringList kJahre{"2024", "2025", "2026", "2027"};

// Members are set up in declaration order. liste and ansicht are found by findChild only after
// seite has been built, so they must stay declared after it.
struct Seite {
    const Arbeitsbereich& bereich;
    Jahresmodell jahre;
    TestSeite seite;
    QListView* liste = seite.findChild<QListView*>("List3");
    QWebEngineView* ansicht = seite.findChild<QWebEngineView*>("WB2");

    explicit Seite(Umgebung& u) : bereich(u.bereich), seite(u.bereich) {
        // Opened URLs are recorded in u.geoeffnet instead of being opened, so a test can read
        // them.
        seite.OeffnerSetzen([&u](const QUrl& ziel) { u.geoeffnet << ziel; });
        seite.JahreSetzen(&jahre);
        seite.show();
    }

    // The year list holds these years, each looked at on disk, as the window finds them.
    void JahreGeben(const QStringList& namen) {
        // Each name is checked on disk through JahreseintragErmitteln before the model is set.
        // JahreAktualisieren then rebuilds the page's list from that model.
        std::vector<Jahreseintrag> eintraege;
        for (const QString& name : namen)
            eintraege.push_back(JahreseintragErmitteln(bereich, *Jahr::AusText(name.toStdString())));
        jahre.Setzen(std::move(eintraege));
        seite.JahreAktualisieren();
    }

    void ZeileWaehlen(int zeile) { liste->setCurrentIndex(liste->model()->index(zeile, 0)); }

    QStringList Eintraege() const {
        QStringList e;
        for (int i = 0; i < liste->model()->rowCount(); ++i)
            e << liste->model()->index(i, 0).data().toString();
        return e;
    }

    QVariant Skript(const QString& js) { return gui::test::SkriptErgebnis(ansicht->page(), js); }

    // Title of the document shown in the lower frame.
    QString RahmenTitel() {
        // The try/catch returns an empty title while the lower frame is not reachable yet, so
        // RahmenZeigt keeps polling instead of failing on a script error.
        return Skript("(function(){try{return window.frames['Frame_Unten'].document.title;}"
                      "catch(e){return '';}})()")
            .toString();
    }

    bool RahmenZeigt(const QString& titel) {
        // Polls the lower frame's title until it matches or 15 s have passed.
        return QTest::qWaitFor([&] { return RahmenTitel() == titel; }, 15000);
    }

    void FramesetGeladen() {
        QVERIFY(gui::test::LadenAbwarten(ansicht->page(), [&] { seite.FramesetLaden(); }));
        QCOMPARE(seite.LocationName(), QString("frameindex.html"));
        // window.marke lives in the top document only. If the frameset were loaded again it would
        // be gone, and ListenklickFolgtDemLetztenBefehl reads it back at the end.
        Skript("window.marke = 'unveraendert';");
    }
};

} // namespace

class TestSeiteTest : public QObject {
    Q_OBJECT

  private slots:
    // Of 2024 to 2027, only 2024 and 2027 have both files. With {2027, 2030, 2024}, the year 2030
    // has no folder and is dropped, and the rest keep the order they were given in.
    void NurJahreMitBeidenDateien() {
        Umgebung u;
        Seite s(u);
        s.JahreGeben(kJahre);
        QCOMPARE(s.Eintraege(), (QStringList{"2024", "2027"}));
        QCOMPARE(s.liste->currentIndex().row(), 0);
        for (const char* name : {"Command2", "Command3", "BefOrdner", "List3"})
            QVERIFY2(s.seite.findChild<QWidget*>(name)->isEnabled(), name);
        // Only years of the year list are looked at, in its order.
        s.JahreGeben({"2027", "2030", "2024"});
        QCOMPARE(s.Eintraege(), (QStringList{"2027", "2024"}));
    }

    // Row 1 (2027) is kept across a refresh. Once 2024 loses its page, only 2027 is left, and row
    // 0 becomes current.
    void AuswahlBleibtNachAktualisierung() {
        Umgebung u;
        Seite s(u);
        s.JahreGeben(kJahre);
        s.ZeileWaehlen(1);
        s.JahreGeben(kJahre);
        QCOMPARE(s.seite.GewaehltesJahr(), QString("2027"));
        // The position no longer exists: the first year is selected.
        fs::remove(u.bereich.Datenordner / "2024" / "0417.html");
        s.JahreGeben(kJahre);
        QCOMPARE(s.Eintraege(), QStringList{"2027"});
        QCOMPARE(s.liste->currentIndex().row(), 0);
    }

    // 2025 and 2026 each lack a file, so the list is empty and all four controls are disabled.
    void OhneJahrAllesGesperrt() {
        Umgebung u;
        Seite s(u);
        s.JahreGeben(kJahre);
        s.JahreGeben({"2025", "2026"});
        QCOMPARE(s.liste->model()->rowCount(), 0);
        for (const char* name : {"Command2", "Command3", "BefOrdner", "List3"})
            QVERIFY2(!s.seite.findChild<QWidget*>(name)->isEnabled(), name);
    }

    // ZuletztKalender records the last command: 0 after "Command2" (the 17 April page) and 1 after
    // "Command3" (the calendar). A row click then shows the chosen year's page of that same kind.
    void ListenklickFolgtDemLetztenBefehl() {
        Umgebung u;
        Seite s(u);
        s.FramesetGeladen();
        QCOMPARE(s.seite.ZuletztKalender(), 0);
        // Opening the page shows the selected year's 17 April.
        s.JahreGeben(kJahre);
        QVERIFY(s.RahmenZeigt("2024/0417.html"));

        s.seite.findChild<QPushButton*>("Command3")->click();
        QVERIFY(s.RahmenZeigt("2024/kalender.html"));
        QCOMPARE(s.seite.ZuletztKalender(), 1);
        s.ZeileWaehlen(1);
        QVERIFY(s.RahmenZeigt("2027/kalender.html"));

        s.seite.findChild<QPushButton*>("Command2")->click();
        QVERIFY(s.RahmenZeigt("2027/0417.html"));
        QCOMPARE(s.seite.ZuletztKalender(), 0);
        s.ZeileWaehlen(0);
        QVERIFY(s.RahmenZeigt("2024/0417.html"));

        // Only the lower frame changed: the frameset document is the one loaded at first.
        QCOMPARE(s.seite.LocationName(), QString("frameindex.html"));
        QCOMPARE(s.Skript("window.marke").toString(), QString("unveraendert"));
    }

    void FramesetWirdBeiBedarfGeladen() {
        Umgebung u;
        Seite s(u);
        // Giving years loads the frameset first when it has not been loaded yet.
        s.JahreGeben(kJahre); // the frameset was not loaded before
        QVERIFY(s.RahmenZeigt("2024/0417.html"));
        QCOMPARE(s.seite.LocationName(), QString("frameindex.html"));
    }

    void GeloeschteDateiAendertNichts() {
        Umgebung u;
        Seite s(u);
        s.FramesetGeladen();
        s.JahreGeben(kJahre);
        QVERIFY(s.RahmenZeigt("2024/0417.html"));
        const QUrl vorher = s.seite.RahmenZiel();
        fs::remove(u.bereich.Datenordner / "2024" / "kalender.html");
        s.seite.findChild<QPushButton*>("Command3")->click();
        // The wait gives a load that might have started time to finish. Neither the recorded
        // command nor the frame's target may change, because the calendar file is gone.
        QTest::qWait(300);
        QCOMPARE(s.seite.ZuletztKalender(), 0);
        QCOMPARE(s.seite.RahmenZiel(), vorher);
        QCOMPARE(s.RahmenTitel(), QString("2024/0417.html"));
    }

    // The folder that holds the year folders, not the one above it.
    void DatenordnerZeigtDenOrdnerMitDenJahren() {
        Umgebung u;
        Seite s(u);
        s.JahreGeben(kJahre);
        s.seite.findChild<QPushButton*>("BefOrdner")->click();
        QCOMPARE(u.geoeffnet.size(), 1);
        QCOMPARE(u.geoeffnet[0], QUrl::fromLocalFile(u.ordner.filePath("Internet/losung")));
    }

    void OhneFramesetDateiBleibtDieAnsichtLeer() {
        Umgebung u;
        fs::remove(u.bereich.Systemordner / "frameindex.html");
        Seite s(u);
        s.seite.FramesetLaden();
        QVERIFY(s.ansicht->url().isEmpty());
    }

    // Command3 ends level with the list's bottom, BefOrdner keeps the same spacing that Command2
    // and Command3 have, and the page has a fixed size of 777×505.
    void KnoepfeAnDerListeAusgerichtet() {
        Umgebung u;
        Seite s(u);
        const QRect befehl2 = s.seite.findChild<QWidget*>("Command2")->geometry();
        const QRect befehl3 = s.seite.findChild<QWidget*>("Command3")->geometry();
        const QRect ordner = s.seite.findChild<QWidget*>("BefOrdner")->geometry();
        QCOMPARE(befehl3.bottom(), s.liste->geometry().bottom());
        QCOMPARE(ordner.top() - befehl3.top(), befehl3.top() - befehl2.top());
        QCOMPARE(s.seite.size(), QSize(777, 505));
    }
};

TF_QTEST_MAIN_EIGENES_HEIM(TestSeiteTest)
#include "testseite_test.moc"
