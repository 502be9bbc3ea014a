// The page "Veröffentlichen" in the real window against real servers (sshd with SFTP, Apache
// httpd with WebDAV over https) and a private Secret Service: a profile made on the page, the
// connection test, trust on first use, publishing a year, a cancel in the middle and the click
// that completes the tree, a changed host key, a wrong password, the password in the keyring
// and in no file, and "Jetzt veröffentlichen" after a run of a published year.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTcpServer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "core/publish/geheimnis.h"
#include "core/publish/profil.h"
#include "core/publish/stand.h"
#include "gui/app/veroeffentlichungsseite.h"
#include "gui/arbeit/sperrarbeit.h"
#include "gui/arbeit/veroeffentlichungssteuerung.h"
#include "gui/widgets/registerleiste.h"
#include "hilfen/fensterumgebung.h"
#include "tests/support/server/schluesselbund.h"
#include "tests/support/server/sftpserver.h"
#include "tests/support/server/webdavserver.h"

using namespace tf;
using namespace tf::gui;
using namespace tf::gui::test;
namespace ts = tf::testserver;
namespace pub = tf::publish;

Q_DECLARE_METATYPE(tf::gui::Antwort)

namespace {

// Longest a run against a loopback server may take here.
constexpr int kLauffrist = 120000;

// Types into the page's fields as a user would.
void Ausfuellen(const Bibeltext& f, const std::vector<std::pair<QString, QString>>& felder) {
    for (const auto& [name, text] : felder) {
        QLineEdit* feld = Control<QLineEdit>(f, name);
        feld->clear();
        QTest::keyClicks(feld, text);
    }
}

void ProtokollWaehlen(const Bibeltext& f, const QString& text) {
    auto* kombo = Control<QComboBox>(f, "KomboProtokoll");
    kombo->setCurrentIndex(kombo->findText(text));
}

void Klicken(const Bibeltext& f, const QString& knopf) {
    QTest::mouseClick(Control<QPushButton>(f, knopf), Qt::LeftButton);
}

// Clicks `knopf` and waits until the work it started has ended.
bool KlickenUndWarten(const Bibeltext& f, const QString& knopf) {
    QSignalSpy beendet(f.findChild<Veroeffentlichungssteuerung*>(),
                       &Veroeffentlichungssteuerung::Beendet);
    Klicken(f, knopf);
    return beendet.wait(kLauffrist);
}

QString Bericht(const Bibeltext& f) {
    return Control<QPlainTextEdit>(f, "TextBericht")->toPlainText();
}

// Every file below `ordner` whose bytes contain `text`.
QStringList DateienMit(const fs::path& ordner, const std::string& text) {
    QStringList treffer;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(ordner, ec), e; !ec && it != e; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        if (tf::test::DateiInhalt(it->path()).find(text) != std::string::npos)
            treffer << QString::fromStdString(it->path().string());
    }
    return treffer;
}

// A loopback port nobody listens on (bound once, then let go).
quint16 FreierPort() {
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        qFatal("kein freier Port");
    return s.serverPort();
}

// The remote tree below `ordner`; empty while the folder does not exist.
std::map<std::string, std::string> Fern(const fs::path& ordner) {
    std::error_code ec;
    if (!fs::is_directory(ordner, ec))
        return {};
    return tf::test::Baum(ordner);
}

} // namespace

class VeroeffentlichungsseiteTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ts::Schluesselbund> bund_;

    // The window with the demo year 2026 (and its modern edition) written, on page 5.
    struct Umgebung {
        FensterUmgebung Fenster;
        pub::Profilorte Orte = pub::ProfilorteErmitteln();
        QList<QUrl> Geoeffnet;

        Umgebung() {
            const auto a = tf::test::TagesfunkeAufrufen(Fenster.Bereich().Programmordner,
                                                        Fenster.Bereich().Datenordner,
                                                        "generate 2026 --modern");
            if (a.Code != 0)
                qFatal("generate: %s", a.Fehler.c_str());
        }
        Bibeltext& Seite() {
            Bibeltext& f = Fenster.Fenster();
            f.findChild<VeroeffentlichungsSeite*>()->OeffnerSetzen(
                [this](const QUrl& u) { Geoeffnet << u; });
            f.show();
            f.RegisterEinrichten(5);
            return f;
        }
        std::map<std::string, std::string> Lokal() const {
            return tf::test::Baum(Fenster.Bereich().Datenordner);
        }
    };

    // A profile for the SFTP server typed into the page (key login, no password).
    static void SftpProfil(const Bibeltext& f, const ts::SftpServer& s) {
        Klicken(f, "BefNeu");
        ProtokollWaehlen(f, "SFTP");
        Ausfuellen(f, {{"TextName", "Gemeinde"},
                       {"TextHost", "127.0.0.1"},
                       {"TextPort", QString::number(s.Port())},
                       {"TextBenutzer", QString::fromStdString(s.Benutzer())},
                       {"TextOrdner", QString::fromStdString((s.Wurzel() / "losung").string())},
                       {"TextAdresse", "https://www.example.org/losung/"},
                       {"TextSchluessel", QString::fromStdString(s.Clientschluessel().string())}});
    }

    // The SFTP profile saved and its host already trusted.
    void SftpVertraut(Umgebung& u, const ts::SftpServer& s) {
        Bibeltext& f = u.Seite();
        SftpProfil(f, s);
        Klicken(f, "BefProfilSpeichern");
        QVERIFY(tf::test::DateiAnlegen(u.Orte.BekannteHosts, s.BekannterHost() + "\n"));
    }

  private slots:
    void initTestCase() { bund_ = std::make_unique<ts::Schluesselbund>(); }

    // Each test starts with no profiles and an empty keyring: what one test stored is never
    // found by the next.
    void init() {
        std::error_code ec;
        fs::remove_all(pub::ProfilorteErmitteln().Ordner, ec);
        bund_.reset();
        bund_ = std::make_unique<ts::Schluesselbund>();
    }

    // From a fresh start: a profile for a local SFTP server, the connection test with the
    // trust question, publishing 2026, the tree equal, and a second click with nothing to do.
    void SftpVomNeuenProfilBisZumZweitenKlick() {
        ts::SftpServer server;
        Umgebung u;
        Bibeltext& f = u.Seite();
        QCOMPARE(Control<QListWidget>(f, "ListeJahre")->count(), 1);
        QCOMPARE(Control<QListWidget>(f, "ListeJahre")->item(0)->text(), QString("2026"));
        SftpProfil(f, server);
        Klicken(f, "BefProfilSpeichern");
        const pub::Profilliste gespeichert = pub::ProfileLesen(u.Orte.Profildatei);
        QVERIFY(gespeichert);
        QCOMPARE(gespeichert.Profile.size(), std::size_t{1});
        QCOMPARE(gespeichert.Profile[0].Art, pub::Protokoll::Sftp);
        QCOMPARE(gespeichert.Profile[0].Port, server.Port());
        QCOMPARE(Zeilen(Control<QListView>(f, "ListeProfile")), QStringList{"Gemeinde"});
        QVERIFY(Control<QLabel>(f, "LabelWarnung")->text().isEmpty());

        u.Fenster.Meldungen.Antworten({Antwort::Vertrauen});
        QVERIFY(KlickenUndWarten(f, "BefTesten"));
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), 1);
        const Meldung frage = u.Fenster.Meldungen.Gezeigt[0];
        QCOMPARE(frage.Tasten, Knoepfe::VertrauenAbbrechen);
        QVERIFY2(frage.Text.contains(QString::fromStdString(server.Fingerabdruck())),
                 qPrintable(frage.Text));
        QVERIFY(frage.Text.contains("127.0.0.1"));
        QVERIFY(frage.Text.contains("Anbieter"));
        const QString satz = Control<QLabel>(f, "LabelTest")->text();
        QVERIFY2(satz.startsWith("Die Verbindung klappt: angemeldet als"), qPrintable(satz));
        QVERIFY(fs::is_empty(server.Wurzel() / "losung"));

        // The host is trusted now: no question any more.
        QVERIFY(KlickenUndWarten(f, "BefVeroeffentlichen"));
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), 1);
        QVERIFY2(Bericht(f).startsWith("Hochgeladen: 743 "), qPrintable(Bericht(f)));
        QVERIFY(Fern(server.Wurzel() / "losung") == u.Lokal());
        QVERIFY(Control<QPushButton>(f, "BefWebsite")->isVisible());
        Klicken(f, "BefWebsite");
        QCOMPARE(u.Geoeffnet, QList<QUrl>{QUrl("https://www.example.org/losung/heute.html")});

        QVERIFY(KlickenUndWarten(f, "BefVeroeffentlichen"));
        QVERIFY2(Bericht(f).startsWith("Nichts zu tun: alle 743 Dateien sind schon online"),
                 qPrintable(Bericht(f)));
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), 1);
    }

    // A year online before the publisher's terms allow: the summary names it, and "Alte
    // Jahrgänge entfernen" removes, after a question naming it, exactly the program's files of
    // it; a hand-made file stays and the button goes.
    void AlteJahrgaengeNachDerFrageEntfernen() {
        ts::SftpServer server;
        Umgebung u;
        SftpVertraut(u, server);
        Bibeltext& f = u.Seite();
        f.findChild<VeroeffentlichungsSeite*>()->Uhr = [] {
            return std::chrono::system_clock::from_time_t(1797163200); // 2026-12-13 12:00 UTC
        };
        const fs::path fern = server.Wurzel() / "losung";
        fs::create_directories(fern / "2023");
        for (const char* name : {"0101.html", "kalender.html", "notizen.txt"})
            QVERIFY(tf::test::DateiAnlegen(fern / "2023" / name, name));
        // The record of the profile's destination holds the program's files of 2023.
        const pub::Profil p = pub::ProfileLesen(u.Orte.Profildatei).Profile.at(0);
        const std::string ziel = pub::Zielkennung(pub::VerbindungsangabenErstellen(p, u.Orte));
        pub::Stand stand;
        stand.Ziel = ziel;
        for (const char* pfad : {"2023/0101.html", "2023/kalender.html"})
            stand.Dateien[pfad] = {9, std::string(64, 'c'), std::nullopt, std::nullopt};
        QVERIFY(pub::StandSchreiben(pub::Standdatei(u.Orte, p.Name, ziel), stand));

        QVERIFY(KlickenUndWarten(f, "BefVeroeffentlichen"));
        QVERIFY2(Bericht(f).contains("Auf dem Server liegt noch der Jahrgang 2023. Die "
                                     "Nutzungsbedingungen des Herausgebers erlauben nur das "
                                     "Vorjahr, das laufende und das nächste Jahr; „Alte Jahrgänge "
                                     "entfernen“ entfernt ihn."),
                 qPrintable(Bericht(f)));
        QVERIFY(Control<QPushButton>(f, "BefAlteEntfernen")->isVisible());

        // "Nein" changes nothing.
        const qsizetype vorher = u.Fenster.Meldungen.Gezeigt.size();
        u.Fenster.Meldungen.Antworten({Antwort::Nein});
        Klicken(f, "BefAlteEntfernen");
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), vorher + 1);
        const Meldung frage = u.Fenster.Meldungen.Gezeigt.last();
        QCOMPARE(frage.Tasten, Knoepfe::JaNein);
        QVERIFY2(frage.Text.startsWith("Die Jahrgänge 2023 vom Server des Profils „Gemeinde“ "
                                       "entfernen?"),
                 qPrintable(frage.Text));
        QVERIFY(fs::exists(fern / "2023" / "0101.html"));

        u.Fenster.Meldungen.Antworten({Antwort::Ja});
        QVERIFY(KlickenUndWarten(f, "BefAlteEntfernen"));
        QVERIFY(!fs::exists(fern / "2023" / "0101.html"));
        QVERIFY(!fs::exists(fern / "2023" / "kalender.html"));
        QVERIFY(fs::exists(fern / "2023" / "notizen.txt"));
        QVERIFY(fs::exists(fern / "2026" / "0101.html"));
        QVERIFY(!Control<QPushButton>(f, "BefAlteEntfernen")->isVisible());
        QVERIFY2(!Bericht(f).contains("Auf dem Server liegt"), qPrintable(Bericht(f)));
    }

    // "Abbrechen" stops after the files in flight: every remote page is the old or the new
    // one, the window said what is missing, and the next click completes the tree.
    void AbbrechenLaesstAltOderNeuUndDerNaechsteKlickVervollstaendigt() {
        ts::SftpServer server;
        Umgebung u;
        SftpVertraut(u, server);
        Bibeltext& f = u.Seite();
        QVERIFY(KlickenUndWarten(f, "BefVeroeffentlichen"));
        const auto alt = Fern(server.Wurzel() / "losung");
        QVERIFY(alt == u.Lokal());

        // Another style: (nearly) every page changes.
        const auto a = tf::test::TagesfunkeAufrufen(u.Fenster.Bereich().Programmordner,
                                                    u.Fenster.Bereich().Datenordner,
                                                    "generate 2026 --modern --preset 'z.B.: Blau'");
        QCOMPARE(a.Code, 0);
        const auto neu = u.Lokal();
        QVERIFY(neu != alt);

        bool abgebrochen = false;
        std::size_t gesamt = 0;
        connect(
            f.findChild<Veroeffentlichungssteuerung*>(), &Veroeffentlichungssteuerung::Fortschritt,
            &f, [&](const pub::Fortschrittsstand& s) {
                gesamt = s.DateienGesamt;
                if (!abgebrochen && Control<QPushButton>(f, "BefAbbrechenVeroeff")->isEnabled()) {
                    abgebrochen = true;
                    Klicken(f, "BefAbbrechenVeroeff");
                }
            });
        QVERIFY(KlickenUndWarten(f, "BefVeroeffentlichen"));
        QVERIFY(abgebrochen);
        QVERIFY(gesamt > 100);
        QVERIFY2(Bericht(f).contains("Das Veröffentlichen wurde abgebrochen."),
                 qPrintable(Bericht(f)));
        QVERIFY2(Bericht(f).contains("Ein neuer Klick auf „Veröffentlichen“ setzt fort."),
                 qPrintable(Bericht(f)));
        const auto mitten = Fern(server.Wurzel() / "losung");
        QVERIFY(mitten != neu);
        for (const auto& [pfad, bytes] : mitten) {
            const bool altOderNeu = (alt.count(pfad) && alt.at(pfad) == bytes) ||
                                    (neu.count(pfad) && neu.at(pfad) == bytes);
            QVERIFY2(altOderNeu, pfad.c_str());
        }
        // The cancel is no failure box.
        for (const Meldung& m : u.Fenster.Meldungen.Gezeigt)
            QVERIFY(m.Art != Symbol::Kritisch);

        QVERIFY(KlickenUndWarten(f, "BefVeroeffentlichen"));
        QVERIFY2(Bericht(f).startsWith("Hochgeladen: "), qPrintable(Bericht(f)));
        QVERIFY(Fern(server.Wurzel() / "losung") == neu);
    }

    // The bar under the buttons and the summary give the same figures, however the run ends:
    // uploaded files and bytes, failed files.
    void BalkenUndZusammenfassungNennenDieselbenZahlen_data() {
        QTest::addColumn<QString>("ende");
        QTest::newRow("fertig") << "fertig";
        QTest::newRow("abgebrochen") << "abgebrochen";
        QTest::newRow("gescheitert") << "gescheitert";
    }
    void BalkenUndZusammenfassungNennenDieselbenZahlen() {
        QFETCH(QString, ende);
        ts::SftpServer server;
        Umgebung u;
        SftpVertraut(u, server);
        Bibeltext& f = u.Seite();
        if (ende == "gescheitert") {
            // A folder where a page belongs: that page cannot go up.
            fs::create_directories(server.Wurzel() / "losung" / "2026" / "0105.html");
        }
        bool abgebrochen = false;
        if (ende == "abgebrochen")
            connect(f.findChild<Veroeffentlichungssteuerung*>(),
                    &Veroeffentlichungssteuerung::Fortschritt, &f,
                    [&](const pub::Fortschrittsstand& s) {
                        if (!abgebrochen && s.DateienFertig > 0 &&
                            Control<QPushButton>(f, "BefAbbrechenVeroeff")->isEnabled()) {
                            abgebrochen = true;
                            Klicken(f, "BefAbbrechenVeroeff");
                        }
                    });
        QVERIFY(KlickenUndWarten(f, "BefVeroeffentlichen"));
        QCOMPARE(abgebrochen, ende == "abgebrochen");

        const QRegularExpression muster(
            "Hochgeladen: (\\d+) \\(([^)]*)\\), unverändert: \\d+, gelöscht: \\d+, "
            "fehlgeschlagen: (\\d+)");
        const QRegularExpressionMatch z = muster.match(Bericht(f));
        QVERIFY2(z.hasMatch(), qPrintable(Bericht(f)));
        const int hochgeladen = z.captured(1).toInt();
        const int fehlgeschlagen = z.captured(3).toInt();
        auto* balken = Control<QProgressBar>(f, "ProgressVeroeff");
        QCOMPARE(balken->value(), hochgeladen);
        QCOMPARE(balken->maximum(), 743);
        QVERIFY2(balken->format().startsWith(QString("%1 von 743 Dateien hochgeladen, %2 von ")
                                                 .arg(hochgeladen)
                                                 .arg(z.captured(2))),
                 qPrintable(balken->format() + " / " + Bericht(f)));
        QCOMPARE(balken->format().contains(QString(", %1 fehlgeschlagen").arg(fehlgeschlagen)),
                 fehlgeschlagen > 0);
        if (ende == "fertig") {
            QCOMPARE(hochgeladen, 743);
        } else {
            QVERIFY2(hochgeladen > 0 && hochgeladen < 743, qPrintable(Bericht(f)));
            QCOMPARE(fehlgeschlagen, ende == "gescheitert" ? 1 : 0);
        }
    }

    // "Abbrechen" while the run waits for a server that is down ends as cancelled: the page
    // says so, and no failure box comes.
    void AbbrechenBeimVerbindenSagtAbgebrochen() {
        Umgebung u;
        Bibeltext& f = u.Seite();
        Klicken(f, "BefNeu");
        ProtokollWaehlen(f, "SFTP");
        Ausfuellen(f, {{"TextName", "Weg"},
                       {"TextHost", "127.0.0.1"},
                       {"TextPort", QString::number(FreierPort())},
                       {"TextBenutzer", "b"},
                       {"TextOrdner", "/o"}});
        Klicken(f, "BefProfilSpeichern");
        QTimer::singleShot(500, &f, [&f] { Klicken(f, "BefAbbrechenVeroeff"); });
        QElapsedTimer uhr;
        uhr.start();
        QVERIFY(KlickenUndWarten(f, "BefVeroeffentlichen"));
        QVERIFY(uhr.elapsed() < 5000);
        for (const Meldung& m : u.Fenster.Meldungen.Gezeigt)
            QVERIFY2(m.Art != Symbol::Kritisch, qPrintable(m.Text));
        QVERIFY2(Bericht(f).contains("Das Veröffentlichen wurde abgebrochen."),
                 qPrintable(Bericht(f)));
        QVERIFY(Control<QProgressBar>(f, "ProgressVeroeff")->format().isEmpty());
    }

    // A changed host key: the box names each fingerprint once, "Abbrechen" is its default, and
    // the new key is taken only when the user pastes exactly the fingerprint the server shows.
    // Cancelled or pasted wrong, nothing is uploaded and the known key stays.
    void GeaenderterHostschluesselNurMitEingefuegtemFingerabdruck_data() {
        QTest::addColumn<QString>("weg");
        QTest::newRow("Abbrechen") << "Abbrechen";
        QTest::newRow("Eingabe abgebrochen") << "Eingabe abgebrochen";
        QTest::newRow("falsch eingefügt") << "falsch";
        QTest::newRow("richtig eingefügt") << "richtig";
    }
    void GeaenderterHostschluesselNurMitEingefuegtemFingerabdruck() {
        QFETCH(QString, weg);
        ts::SftpServer server;
        Umgebung u;
        SftpVertraut(u, server);
        const QString alt = QString::fromStdString(server.Fingerabdruck());
        server.HostschluesselWechseln();
        const QString neu = QString::fromStdString(server.Fingerabdruck());
        const std::string bekannt = tf::test::DateiInhalt(u.Orte.BekannteHosts);
        Bibeltext& f = u.Seite();
        AntwortendeMeldungen& m = u.Fenster.Meldungen;
        if (weg != "Abbrechen")
            m.Antworten({Antwort::Uebernehmen});
        if (weg == "falsch")
            m.Eingaben({alt});
        else if (weg == "richtig")
            m.Eingaben({"  " + neu + "\n"});
        QVERIFY(KlickenUndWarten(f, "BefVeroeffentlichen"));

        const Meldung box = m.Gezeigt.at(0);
        QCOMPARE(box.Titel, QString("Schlüssel des Servers geändert"));
        QCOMPARE(box.Tasten, Knoepfe::AbbrechenUebernehmen);
        QCOMPARE(box.Vorgabe, Antwort::Abbrechen);
        QCOMPARE(box.Art, Symbol::Kritisch);
        QCOMPARE(box.Text.count(alt), 1);
        QCOMPARE(box.Text.count(neu), 1);
        QCOMPARE(box.Text.count("Anbieter"), 1);
        QCOMPARE(box.Text.count("bekannt", Qt::CaseInsensitive), 0);
        QVERIFY2(box.Text.contains("127.0.0.1:" + QString::number(server.Port())),
                 qPrintable(box.Text));

        const bool uebernommen = weg == "richtig";
        QCOMPARE(m.Gezeigt.size(), weg == "Abbrechen" ? 1 : weg == "falsch" ? 3 : 2);
        if (weg != "Abbrechen")
            QCOMPARE(m.Gezeigt.at(1).Titel, QString("Neuen Schlüssel übernehmen"));
        if (weg == "falsch") {
            const Meldung falsch = m.Gezeigt.at(2);
            QCOMPARE(falsch.Art, Symbol::Kritisch);
            QVERIFY2(falsch.Text.contains("ist nicht der, den der Server"),
                     qPrintable(falsch.Text));
            QVERIFY(falsch.Text.contains("nicht übernommen"));
        }
        if (uebernommen) {
            QVERIFY2(Bericht(f).contains("Hochgeladen: 743 "), qPrintable(Bericht(f)));
            QVERIFY(Fern(server.Wurzel() / "losung") == u.Lokal());
            const std::string jetzt = tf::test::DateiInhalt(u.Orte.BekannteHosts);
            QVERIFY(jetzt != bekannt);
            // The next connection takes the new key without a question.
            QVERIFY(KlickenUndWarten(f, "BefTesten"));
            QCOMPARE(m.Gezeigt.size(), 2);
        } else {
            QVERIFY(Fern(server.Wurzel() / "losung").empty());
            QCOMPARE(tf::test::DateiInhalt(u.Orte.BekannteHosts), bekannt);
        }
    }

    // The line under the form shows a long sentence (a refused key with both fingerprints)
    // whole: it scrolls rather than cutting the text off after three lines.
    void ZeileUnterDemFormularZeigtDenGanzenSatz() {
        ts::SftpServer server;
        Umgebung u;
        SftpVertraut(u, server);
        server.HostschluesselWechseln();
        Bibeltext& f = u.Seite();
        QVERIFY(KlickenUndWarten(f, "BefTesten"));
        auto* zeile = Control<QLabel>(f, "LabelTest");
        QTest::qWait(50); // the layout follows the new text
        QVERIFY2(zeile->text().contains(QString::fromStdString(server.Fingerabdruck())),
                 qPrintable(zeile->text()));
        QVERIFY(zeile->isVisible());
        QVERIFY(zeile->heightForWidth(zeile->width()) > 3 * zeile->fontMetrics().lineSpacing());
        QVERIFY2(zeile->height() >= zeile->heightForWidth(zeile->width()),
                 qPrintable(QString("%1 < %2")
                                .arg(zeile->height())
                                .arg(zeile->heightForWidth(zeile->width()))));
        auto* bereich = Control<QScrollArea>(f, "BereichTest");
        QVERIFY(bereich->verticalScrollBar()->maximum() > 0);
        QVERIFY(bereich->isEnabled());
    }

    // WebDAV over https with a password: typed once, it goes to the keyring (the private
    // Secret Service) and into no file; the certificate is trusted on first use; the publish
    // takes the password from the keyring.
    void WebdavPasswortImSchluesselbundUndZertifikatVertraut() {
        ts::WebdavServer server;
        Umgebung u;
        Bibeltext& f = u.Seite();
        Klicken(f, "BefNeu");
        ProtokollWaehlen(f, "WebDAV (https)");
        Ausfuellen(f, {{"TextName", "Dav"},
                       {"TextHost", "127.0.0.1"},
                       {"TextPort", QString::number(server.Port())},
                       {"TextBenutzer", QString::fromStdString(server.Benutzer())},
                       {"TextOrdner", "/losung"},
                       {"TextPasswort", QString::fromStdString(server.Passwort())}});
        Klicken(f, "BefProfilSpeichern");
        QVERIFY(Control<QLineEdit>(f, "TextPasswort")->text().isEmpty());
        const pub::Profilliste profile = pub::ProfileLesen(u.Orte.Profildatei);
        QCOMPARE(profile.Profile.size(), std::size_t{1});
        const pub::Schluesselbundsuche s = pub::SchluesselbundSuchen(profile.Profile[0]);
        QVERIFY2(s, s.Beschreibung.c_str());
        QVERIFY(s.Passwort == server.Passwort());

        u.Fenster.Meldungen.Antworten({Antwort::Vertrauen});
        QVERIFY(KlickenUndWarten(f, "BefVeroeffentlichen"));
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), 1);
        QCOMPARE(u.Fenster.Meldungen.Gezeigt[0].Tasten, Knoepfe::VertrauenAbbrechen);
        // The note that the certificate is trusted now comes above the summary.
        QVERIFY2(Bericht(f).contains("\nHochgeladen: 743 "), qPrintable(Bericht(f)));
        server.WurzelUebergeben();
        QVERIFY(Fern(server.Wurzel() / "losung") == u.Lokal());

        // No file of the home, the program or the data folder holds the password (the
        // keyring keeps its own files elsewhere).
        const std::string heim = qgetenv("HOME").toStdString();
        QCOMPARE(DateienMit(heim, server.Passwort()), QStringList{});
        QCOMPARE(DateienMit(u.Fenster.Bereich().Programmordner, server.Passwort()), QStringList{});
        QCOMPARE(DateienMit(u.Fenster.Bereich().Datenordner, server.Passwort()), QStringList{});
        QVERIFY(!Bericht(f).contains(QString::fromStdString(server.Passwort())));
    }

    // A wrong password: a German box, the password in no message, nothing uploaded.
    void FalschesPasswortWirdAufDeutschGesagt() {
        ts::WebdavServer server;
        Umgebung u;
        Bibeltext& f = u.Seite();
        Klicken(f, "BefNeu");
        ProtokollWaehlen(f, "WebDAV (https)");
        const QString falsch = "Falsch-9Zq";
        Ausfuellen(f, {{"TextName", "Dav"},
                       {"TextHost", "127.0.0.1"},
                       {"TextPort", QString::number(server.Port())},
                       {"TextBenutzer", QString::fromStdString(server.Benutzer())},
                       {"TextOrdner", "/losung"},
                       {"TextPasswort", falsch}});
        // The new profile is offered to be saved first (without the password typed for the run).
        u.Fenster.Meldungen.Antworten({Antwort::Speichern, Antwort::Vertrauen});
        QVERIFY(KlickenUndWarten(f, "BefVeroeffentlichen"));
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), 3);
        QCOMPARE(u.Fenster.Meldungen.Gezeigt[0].Text,
                 QString("Änderungen am Profil „Dav“ speichern?"));
        const Meldung m = u.Fenster.Meldungen.Gezeigt[2];
        QCOMPARE(m.Titel, QString("Veröffentlichen"));
        QCOMPARE(m.Art, Symbol::Kritisch);
        QVERIFY2(m.Text.contains("Die Anmeldung als „" + QString::fromStdString(server.Benutzer()) +
                                 "“ bei 127.0.0.1:" + QString::number(server.Port()) +
                                 " wurde abgelehnt: Benutzername oder Passwort "
                                 "sind falsch."),
                 qPrintable(m.Text));
        QVERIFY(!m.Text.contains(falsch));
        QVERIFY(!Bericht(f).contains(falsch));
        QVERIFY(Fern(server.Wurzel()).empty());
        // The typed password is in no file and not in the keyring.
        QCOMPARE(DateienMit(qgetenv("HOME").toStdString(), falsch.toStdString()), QStringList{});
        pub::Profil p;
        p.Name = "Dav";
        p.Art = pub::Protokoll::Webdav;
        p.Host = "127.0.0.1";
        p.Benutzer = server.Benutzer();
        const pub::Schluesselbundsuche s = pub::SchluesselbundSuchen(p);
        QVERIFY2(s, s.Beschreibung.c_str());
        QVERIFY(!s.Passwort);
    }

    // After a run of a year published before, the final message offers to publish it, and the
    // offer publishes it on page 5 with its own choice: the year the user took out of the
    // page's choice is published all the same, and the page's choice stays as it was.
    void JetztVeroeffentlichenNachDemErstellen() {
        ts::SftpServer server;
        Umgebung u;
        SftpVertraut(u, server);
        Bibeltext& f = u.Seite();
        QVERIFY(KlickenUndWarten(f, "BefVeroeffentlichen"));
        auto* jahre = Control<QListWidget>(f, "ListeJahre");
        jahre->item(0)->setCheckState(Qt::Unchecked);
        Control<QCheckBox>(f, "CheckNurAenderungen")->click();
        const Veroeffentlichungswahl wahl = f.Modell().Wahl();
        QCOMPARE(wahl.Abgewaehlt, std::set<int>{2026});
        f.RegisterEinrichten(1);

        u.Fenster.Meldungen.Antworten({Antwort::Ja, Antwort::Veroeffentlichen});
        QSignalSpy veroeffentlicht(f.findChild<Veroeffentlichungssteuerung*>(),
                                   &Veroeffentlichungssteuerung::Beendet);
        Klicken(f, "BefErstellen");
        QVERIFY(veroeffentlicht.wait(kLauffrist));
        const Meldung ende = u.Fenster.Meldungen.Gezeigt[1];
        QCOMPARE(ende.Tasten, Knoepfe::SpaeterVeroeffentlichen);
        QVERIFY2(ende.Text.contains("„Gemeinde“"), qPrintable(ende.Text));
        QCOMPARE(f.AktuelleSeite(), 5);
        QVERIFY2(Bericht(f).startsWith("Hochgeladen: ") || Bericht(f).startsWith("Nichts zu tun"),
                 qPrintable(Bericht(f)));
        QVERIFY(Fern(server.Wurzel() / "losung") == u.Lokal());
        QVERIFY(f.Modell().Wahl() == wahl);
        QCOMPARE(jahre->item(0)->checkState(), Qt::Unchecked);
        QVERIFY(!Control<QCheckBox>(f, "CheckNurAenderungen")->isChecked());
        QVERIFY(Control<QCheckBox>(f, "CheckHeute")->isChecked());
    }

    // What to publish lives in the model: each tick of the user goes there once (nothing is
    // reported back), a page switch shows it again, and "Vorschau" works on it.
    void AuswahlLebtImModell() {
        Umgebung u;
        ZweiProfile(u);
        Bibeltext& f = u.Seite();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QSignalSpy berichte(&f.Modell(), &Fenstermodell::Geaendert);
        auto* jahre = Control<QListWidget>(f, "ListeJahre");
        jahre->item(0)->setCheckState(Qt::Unchecked);
        Control<QCheckBox>(f, "CheckVeraltete")->click();
        Control<QCheckBox>(f, "CheckHeute")->click();
        QCOMPARE(berichte.size(), 3);
        for (const QList<QVariant>& bericht : berichte)
            QCOMPARE(bericht.first().value<Aenderung>(), Aenderung::Wahl);
        Veroeffentlichungswahl erwartet;
        erwartet.Abgewaehlt = {2026};
        erwartet.Veraltete = true;
        erwartet.Heute = false;
        QVERIFY(f.Modell().Wahl() == erwartet);
        // Without a written year left there is nothing to modern-publish either.
        QVERIFY(!Control<QCheckBox>(f, "CheckModernMit")->isEnabled());

        for (int seite : {1, 2, 5})
            f.RegisterEinrichten(seite);
        QVERIFY(f.Modell().Wahl() == erwartet);
        QCOMPARE(jahre->item(0)->checkState(), Qt::Unchecked);
        QVERIFY(Control<QCheckBox>(f, "CheckVeraltete")->isChecked());
        QVERIFY(!Control<QCheckBox>(f, "CheckHeute")->isChecked());
        QVERIFY(Control<QCheckBox>(f, "CheckNurAenderungen")->isChecked());

        QSignalSpy gestartet(f.findChild<Veroeffentlichungssteuerung*>(),
                             &Veroeffentlichungssteuerung::Gestartet);
        Klicken(f, "BefVorschau");
        QCOMPARE(gestartet.size(), 0);
        QVERIFY2(u.Fenster.Meldungen.Gezeigt.last().Text.contains("mindestens einen erstellten"),
                 qPrintable(u.Fenster.Meldungen.Gezeigt.last().Text));
    }

    // A year published with two profiles: the offer names both, the last used first, and
    // "alle" publishes with one after the other, each summary under its profile.
    void JetztVeroeffentlichenMitAllenProfilen() {
        ts::SftpServer server;
        Umgebung u;
        SftpVertraut(u, server);
        Bibeltext& f = u.Seite();
        QVERIFY(KlickenUndWarten(f, "BefVeroeffentlichen"));
        Klicken(f, "BefNeu");
        Ausfuellen(f, {{"TextName", "Zweites"},
                       {"TextHost", "127.0.0.1"},
                       {"TextPort", QString::number(server.Port())},
                       {"TextBenutzer", QString::fromStdString(server.Benutzer())},
                       {"TextOrdner", QString::fromStdString((server.Wurzel() / "zwei").string())},
                       {"TextSchluessel", QString::fromStdString(server.Clientschluessel().string())}});
        Klicken(f, "BefProfilSpeichern");
        QVERIFY(KlickenUndWarten(f, "BefVeroeffentlichen"));
        QVERIFY(Fern(server.Wurzel() / "zwei") == u.Lokal());
        f.RegisterEinrichten(1);

        const qsizetype vorher = u.Fenster.Meldungen.Gezeigt.size();
        u.Fenster.Meldungen.Antworten({Antwort::Ja, Antwort::Veroeffentlichen});
        u.Fenster.Meldungen.Waehlen({2});
        QSignalSpy beendet(f.findChild<Veroeffentlichungssteuerung*>(),
                           &Veroeffentlichungssteuerung::Beendet);
        Klicken(f, "BefErstellen");
        for (int i = 0; i < 2 && beendet.size() < 2; ++i)
            QVERIFY(beendet.wait(kLauffrist));
        QCOMPARE(beendet.size(), 2);
        const Meldung ende = u.Fenster.Meldungen.Gezeigt[vorher + 1];
        QCOMPARE(ende.Tasten, Knoepfe::SpaeterVeroeffentlichen);
        QCOMPARE(ende.Wahl, (QStringList{"Zweites", "Gemeinde", "Mit allen 2 Profilen nacheinander"}));
        QVERIFY(Fern(server.Wurzel() / "zwei") == u.Lokal());
        QVERIFY(Fern(server.Wurzel() / "losung") == u.Lokal());
        const QString bericht = Bericht(f);
        QVERIFY2(bericht.startsWith("Profil „Zweites“:\n"), qPrintable(bericht));
        QVERIFY2(bericht.contains("\n\nProfil „Gemeinde“:\n"), qPrintable(bericht));
        QCOMPARE(bericht.count("Das Veröffentlichen"), 0);
        QCOMPARE(Control<QLineEdit>(f, "TextName")->text(), QString("Gemeinde"));
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), vorher + 2);
    }

    // "Website öffnen" stays after "Speichern" and comes back with the published profile;
    // "Neu" clears the summary, the counts and the connection test's line of the one before.
    void WebsiteUndBerichtGehoerenZumGezeigtenProfil() {
        ts::SftpServer server;
        Umgebung u;
        SftpVertraut(u, server);
        Bibeltext& f = u.Seite();
        QVERIFY(KlickenUndWarten(f, "BefVeroeffentlichen"));
        QVERIFY(KlickenUndWarten(f, "BefTesten"));
        QVERIFY(!Control<QLabel>(f, "LabelTest")->text().isEmpty());
        Klicken(f, "BefProfilSpeichern");
        QVERIFY(Control<QPushButton>(f, "BefWebsite")->isVisible());
        QVERIFY(!Bericht(f).isEmpty());

        Klicken(f, "BefNeu");
        QVERIFY(Bericht(f).isEmpty());
        QVERIFY(Control<QLabel>(f, "LabelTest")->text().isEmpty());
        QVERIFY(Control<QProgressBar>(f, "ProgressVeroeff")->format().isEmpty());
        QCOMPARE(Control<QProgressBar>(f, "ProgressVeroeff")->value(), 0);
        QVERIFY(!Control<QPushButton>(f, "BefWebsite")->isVisible());

        ProfilAnklicken(f, 0);
        QVERIFY(Control<QPushButton>(f, "BefWebsite")->isVisible());
        Klicken(f, "BefWebsite");
        QCOMPARE(u.Geoeffnet, QList<QUrl>{QUrl("https://www.example.org/losung/heute.html")});
    }

    // Without a published year the final message is the plain one.
    void OhneVeroeffentlichungKeinAngebot() {
        Umgebung u;
        Bibeltext& f = u.Fenster.Fenster();
        f.show();
        u.Fenster.Meldungen.Antworten({Antwort::Ja});
        QSignalSpy beendet(f.findChild<Sperrarbeit*>(), &Sperrarbeit::Beendet);
        Klicken(f, "BefErstellen");
        QVERIFY(beendet.wait(kLauffrist));
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.last().Tasten, Knoepfe::OK);
    }

    // The fifth tab follows "Hilfe" and shows its page on the spot of page 1; the four tabs
    // before it keep their captions.
    void FuenfterReiterAufDerStelleVonSeite1() {
        Umgebung u;
        Bibeltext& f = u.Fenster.Fenster();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTabBar* tabs = Control<Registerleiste>(f, "TabStrip1")->Tabs();
        QStringList titel;
        for (int i = 0; i < tabs->count(); ++i)
            titel << tabs->tabText(i);
        QCOMPARE(titel, (QStringList{"Tagesfunke erstellen", "Tagesfunke testen",
                                     "Nutzungsbedingungen", "Hilfe", "Veröffentlichen"}));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
        QCOMPARE(f.AktuelleSeite(), 5);
        QWidget* seite5 = Control<QWidget>(f, "Karte(5)");
        QVERIFY(seite5->isVisible());
        QCOMPARE(seite5->geometry(), Control<QWidget>(f, "Karte(1)")->geometry());
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
        QCOMPARE(f.AktuelleSeite(), 4);
        QVERIFY(!seite5->isVisible());
    }

    // Leaving the page and coming back keeps what was typed into a stored profile's fields,
    // the password included; a profile changed in the file meanwhile is shown anew.
    void SeitenwechselBehaeltEingaben() {
        Umgebung u;
        Bibeltext& f = u.Seite();
        Klicken(f, "BefNeu");
        Ausfuellen(f, {{"TextName", "Gemeinde"},
                       {"TextHost", "h.example"},
                       {"TextBenutzer", "b"},
                       {"TextOrdner", "/o"}});
        Klicken(f, "BefProfilSpeichern");
        Ausfuellen(f, {{"TextHost", "neu.example"}, {"TextPasswort", "pw"}});
        f.RegisterEinrichten(4);
        f.RegisterEinrichten(5);
        QCOMPARE(Control<QLineEdit>(f, "TextHost")->text(), QString("neu.example"));
        QCOMPARE(Control<QLineEdit>(f, "TextPasswort")->text(), QString("pw"));
        QCOMPARE(Control<QListView>(f, "ListeProfile")->currentIndex().row(), 0);

        pub::Profil p = pub::ProfileLesen(u.Orte.Profildatei).Profile.at(0);
        p.Host = "anders.example";
        QVERIFY(pub::ProfileSpeichern(u.Orte.Profildatei, {p}));
        f.RegisterEinrichten(4);
        f.RegisterEinrichten(5);
        QCOMPARE(Control<QLineEdit>(f, "TextHost")->text(), QString("anders.example"));
    }

    // The fields are checked with the caption of the field to fix, which gets the focus; plain
    // FTP and WebDAV over http show the warning line while chosen.
    void FelderUndWarnung_data() {
        QTest::addColumn<QString>("protokoll");
        QTest::addColumn<QString>("leer");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<bool>("warnung");
        QTest::newRow("SFTP ohne Server") << "SFTP"
                                          << "TextHost"
                                          << "Bitte füllen Sie das Feld „Server“ aus." << false;
        QTest::newRow("FTP ohne Benutzer") << "FTP (unverschlüsselt)"
                                           << "TextBenutzer"
                                           << "Bitte füllen Sie das Feld „Benutzer“ aus." << true;
        QTest::newRow("FTPS ohne Ordner")
            << "FTPS (FTP mit TLS)"
            << "TextOrdner"
            << "Bitte füllen Sie das Feld „Ordner auf dem Server“ aus." << false;
        QTest::newRow("http ohne Namen") << "WebDAV (http, unverschlüsselt)"
                                         << "TextName"
                                         << "Bitte geben Sie dem Profil einen Namen." << true;
    }
    void FelderUndWarnung() {
        QFETCH(QString, protokoll);
        QFETCH(QString, leer);
        QFETCH(QString, meldung);
        QFETCH(bool, warnung);
        Umgebung u;
        Bibeltext& f = u.Seite();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        Klicken(f, "BefNeu");
        ProtokollWaehlen(f, protokoll);
        Ausfuellen(
            f, {{"TextName", "p"}, {"TextHost", "h"}, {"TextBenutzer", "b"}, {"TextOrdner", "o"}});
        Control<QLineEdit>(f, leer)->clear();
        QCOMPARE(Control<QLabel>(f, "LabelWarnung")->text().isEmpty(), !warnung);
        if (warnung)
            QVERIFY(Control<QLabel>(f, "LabelWarnung")->text().contains("unverschlüsselt"));
        Klicken(f, "BefProfilSpeichern");
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), 1);
        QCOMPARE(u.Fenster.Meldungen.Gezeigt[0].Text, meldung);
        QCOMPARE(QApplication::focusWidget()->objectName(), leer);
        QVERIFY(!fs::exists(u.Orte.Profildatei));
    }

    // A profile file the engine cannot read is told once and never written over.
    void FehlerhafteProfildateiBleibtUnberuehrt() {
        Umgebung u;
        const std::string kaputt = "[Gemeinde]\nprotokoll = sftp\nhost = h\npasswort = x\n";
        fs::create_directories(u.Orte.Ordner);
        QVERIFY(tf::test::DateiAnlegen(u.Orte.Profildatei, kaputt));
        Bibeltext& f = u.Seite();
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), 1);
        QVERIFY(u.Fenster.Meldungen.Gezeigt[0].Text.contains("Die Profildatei ist fehlerhaft"));
        f.RegisterEinrichten(1);
        f.RegisterEinrichten(5);
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), 1);

        Klicken(f, "BefNeu");
        Ausfuellen(
            f,
            {{"TextName", "Neu"}, {"TextHost", "h"}, {"TextBenutzer", "b"}, {"TextOrdner", "/o"}});
        Klicken(f, "BefProfilSpeichern");
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), 2);
        QVERIFY2(u.Fenster.Meldungen.Gezeigt[1].Text.contains("wird nicht überschrieben"),
                 qPrintable(u.Fenster.Meldungen.Gezeigt[1].Text));
        QCOMPARE(tf::test::DateiInhalt(u.Orte.Profildatei), kaputt);
    }

    // A close request during a publish run stops it after the files in flight; the window
    // closes by itself when the run has ended, and what is online is whole.
    void SchliessenWaehrendDesVeroeffentlichens() {
        ts::SftpServer server;
        Umgebung u;
        SftpVertraut(u, server);
        Bibeltext& f = u.Seite();
        QSignalSpy geschlossen(&f, &Bibeltext::Geschlossen);
        Klicken(f, "BefVeroeffentlichen");
        QVERIFY(f.findChild<Sperrarbeit*>()->Laeuft());
        QVERIFY(!f.close());
        QVERIFY(geschlossen.wait(kLauffrist));
        QVERIFY(!f.isVisible());
        const auto lokal = u.Lokal();
        for (const auto& [pfad, bytes] : Fern(server.Wurzel() / "losung"))
            QVERIFY2(lokal.count(pfad) && lokal.at(pfad) == bytes, pfad.c_str());
    }

    // "Löschen" asks, removes the profile from the file and its password from the keyring.
    void ProfilLoeschenMitPasswort() {
        Umgebung u;
        Bibeltext& f = u.Seite();
        Klicken(f, "BefNeu");
        ProtokollWaehlen(f, "FTPS (FTP mit TLS)");
        Ausfuellen(f, {{"TextName", "Weg"},
                       {"TextHost", "h.example"},
                       {"TextBenutzer", "b"},
                       {"TextOrdner", "/o"},
                       {"TextPasswort", "pw-123"}});
        Klicken(f, "BefProfilSpeichern");
        const pub::Profil p = pub::ProfileLesen(u.Orte.Profildatei).Profile.at(0);
        QVERIFY(pub::SchluesselbundSuchen(p).Passwort == std::string("pw-123"));
        u.Fenster.Meldungen.Antworten({Antwort::Ja});
        Klicken(f, "BefProfilLoeschen");
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.last().Tasten, Knoepfe::JaNein);
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.last().Vorgabe, Antwort::Nein);
        QVERIFY(u.Fenster.Meldungen.Gezeigt.last().Text.contains("Passwort"));
        QVERIFY(pub::ProfileLesen(u.Orte.Profildatei).Profile.empty());
        QVERIFY(!pub::SchluesselbundSuchen(p).Passwort);
        QCOMPARE(Control<QListView>(f, "ListeProfile")->model()->rowCount(), 0);
    }

    // An SFTP profile may log in with its key alone: the question names no password, and "Nein"
    // is its default too. Answered "Nein", the profile stays.
    void ProfilLoeschenMitSchluesselNenntKeinPasswort() {
        Umgebung u;
        Bibeltext& f = u.Seite();
        Klicken(f, "BefNeu");
        ProtokollWaehlen(f, "SFTP");
        Ausfuellen(f, {{"TextName", "Schluessel"},
                       {"TextHost", "h.example"},
                       {"TextBenutzer", "b"},
                       {"TextOrdner", "/o"},
                       {"TextSchluessel", "/home/b/.ssh/id_ed25519"}});
        Klicken(f, "BefProfilSpeichern");
        u.Fenster.Meldungen.Antworten({Antwort::Nein});
        Klicken(f, "BefProfilLoeschen");
        const Meldung& frage = u.Fenster.Meldungen.Gezeigt.last();
        QVERIFY2(!frage.Text.contains("Passwort"), qPrintable(frage.Text));
        QVERIFY(frage.Text.contains("„Schluessel“"));
        QCOMPARE(frage.Vorgabe, Antwort::Nein);
        QCOMPARE(pub::ProfileLesen(u.Orte.Profildatei).Profile.size(), 1u);
    }

    // "Löschen" with no profile marked says so instead of doing nothing.
    void LoeschenOhneMarkiertesProfilSagtEs() {
        Umgebung u;
        Bibeltext& f = u.Seite();
        Klicken(f, "BefNeu");
        const qsizetype vorher = u.Fenster.Meldungen.Gezeigt.size();
        Klicken(f, "BefProfilLoeschen");
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), vorher + 1);
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.last().Tasten, Knoepfe::OK);
        QVERIFY2(u.Fenster.Meldungen.Gezeigt.last().Text.contains("markieren"),
                 qPrintable(u.Fenster.Meldungen.Gezeigt.last().Text));
    }

    // Two saved profiles "Erstes" and "Zweites" (file order), the first shown.
    static void ZweiProfile(Umgebung& u) {
        pub::Profil a;
        a.Name = "Erstes";
        a.Host = "eins.example";
        a.Benutzer = "b";
        a.Ordner = "/o";
        pub::Profil b = a;
        b.Name = "Zweites";
        b.Host = "zwei.example";
        fs::create_directories(u.Orte.Ordner);
        QVERIFY(pub::ProfileSpeichern(u.Orte.Profildatei, {a, b}));
    }

    static void ProfilAnklicken(const Bibeltext& f, int zeile) {
        auto* liste = Control<QListView>(f, "ListeProfile");
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualRect(liste->model()->index(zeile, 0)).center());
    }

    // Another profile, "Neu" or closing the window with an edited profile asks to save it:
    // Speichern saves and goes on, Verwerfen goes on, Abbrechen stays with the edits.
    void UngespeicherteAenderungenWerdenErfragt_data() {
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<Antwort>("antwort");
        for (const char* aktion : {"Wechsel", "Neu", "Schliessen"})
            for (const auto& [name, antwort] :
                 {std::pair{"Speichern", Antwort::Speichern},
                  std::pair{"Verwerfen", Antwort::Verwerfen},
                  std::pair{"Abbrechen", Antwort::Abbrechen}})
                QTest::addRow("%s %s", aktion, name) << QString(aktion) << antwort;
    }
    void UngespeicherteAenderungenWerdenErfragt() {
        QFETCH(QString, aktion);
        QFETCH(Antwort, antwort);
        Umgebung u;
        ZweiProfile(u);
        Bibeltext& f = u.Seite();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto* liste = Control<QListView>(f, "ListeProfile");
        QCOMPARE(Control<QLineEdit>(f, "TextName")->text(), QString("Erstes"));
        Ausfuellen(f, {{"TextHost", "neu.example"}});

        u.Fenster.Meldungen.Antworten({antwort});
        bool geschlossen = false;
        if (aktion == "Wechsel")
            ProfilAnklicken(f, 1);
        else if (aktion == "Neu")
            Klicken(f, "BefNeu");
        else
            geschlossen = f.close();

        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), 1);
        const Meldung frage = u.Fenster.Meldungen.Gezeigt[0];
        QCOMPARE(frage.Text, QString("Änderungen am Profil „Erstes“ speichern?"));
        QCOMPARE(frage.Tasten, Knoepfe::SpeichernVerwerfenAbbrechen);
        const std::vector<pub::Profil> datei = pub::ProfileLesen(u.Orte.Profildatei).Profile;
        QCOMPARE(datei.size(), std::size_t{2});
        QCOMPARE(datei[0].Host,
                 std::string(antwort == Antwort::Speichern ? "neu.example" : "eins.example"));

        if (antwort == Antwort::Abbrechen) {
            QVERIFY(!geschlossen);
            QVERIFY(f.isVisible());
            QCOMPARE(liste->currentIndex().row(), 0);
            QCOMPARE(Control<QLineEdit>(f, "TextName")->text(), QString("Erstes"));
            QCOMPARE(Control<QLineEdit>(f, "TextHost")->text(), QString("neu.example"));
            return;
        }
        if (aktion == "Wechsel") {
            QCOMPARE(liste->currentIndex().row(), 1);
            QCOMPARE(Control<QLineEdit>(f, "TextName")->text(), QString("Zweites"));
            QCOMPARE(Control<QLineEdit>(f, "TextHost")->text(), QString("zwei.example"));
        } else if (aktion == "Neu") {
            QVERIFY(!liste->currentIndex().isValid());
            QVERIFY(Control<QLineEdit>(f, "TextName")->text().isEmpty());
            QVERIFY(Control<QLineEdit>(f, "TextHost")->text().isEmpty());
        } else {
            QVERIFY(geschlossen);
            QVERIFY(!f.isVisible());
        }
    }

    // "Verbindung testen", "Vorschau" and "Veröffentlichen" with an edited profile ask the
    // question of a switch: Speichern saves and runs on the edits, Verwerfen shows the saved
    // profile again and runs on it, Abbrechen runs nothing and keeps the edits.
    void SpeicherfrageVorDemLauf_data() {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<Antwort>("antwort");
        for (const char* knopf : {"BefTesten", "BefVorschau", "BefVeroeffentlichen"})
            for (const auto& [name, antwort] : {std::pair{"Speichern", Antwort::Speichern},
                                                std::pair{"Verwerfen", Antwort::Verwerfen},
                                                std::pair{"Abbrechen", Antwort::Abbrechen}})
                QTest::addRow("%s %s", knopf, name) << QString(knopf) << antwort;
    }
    void SpeicherfrageVorDemLauf() {
        QFETCH(QString, knopf);
        QFETCH(Antwort, antwort);
        Umgebung u;
        // A closed loopback port: every run ends at once, with the profile it used.
        const fs::path schluessel = u.Fenster.Bereich().Datenordner.parent_path() / "id_test";
        QVERIFY(tf::test::DateiAnlegen(schluessel, "kein Schlüssel\n"));
        pub::Profil p;
        p.Name = "Erstes";
        p.Host = "127.0.0.1";
        p.Port = 1;
        p.Benutzer = "b";
        p.Ordner = "/gespeichert";
        p.Schluesseldatei = schluessel.string();
        fs::create_directories(u.Orte.Ordner);
        QVERIFY(pub::ProfileSpeichern(u.Orte.Profildatei, {p}));
        Bibeltext& f = u.Seite();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        Ausfuellen(f, {{"TextOrdner", "/bearbeitet"}});

        auto* steuerung = f.findChild<Veroeffentlichungssteuerung*>();
        std::optional<std::string> laufordner;
        connect(steuerung, &Veroeffentlichungssteuerung::Getestet, this,
                [&](const pub::Profiltest& t) { laufordner = t.Profil ? t.Profil->Ordner : "?"; });
        connect(steuerung, &Veroeffentlichungssteuerung::Veroeffentlicht, this,
                [&](const pub::Veroeffentlichung& v, bool) {
                    laufordner = v.Profil ? v.Profil->Ordner : "?";
                });
        QSignalSpy beendet(steuerung, &Veroeffentlichungssteuerung::Beendet);
        u.Fenster.Meldungen.Antworten({antwort});
        Klicken(f, knopf);

        const Meldung frage = u.Fenster.Meldungen.Gezeigt.at(0);
        QCOMPARE(frage.Text, QString("Änderungen am Profil „Erstes“ speichern?"));
        QCOMPARE(frage.Tasten, Knoepfe::SpeichernVerwerfenAbbrechen);
        const std::string gespeichert = pub::ProfileLesen(u.Orte.Profildatei).Profile.at(0).Ordner;
        const QString feld = Control<QLineEdit>(f, "TextOrdner")->text();
        if (antwort == Antwort::Abbrechen) {
            QVERIFY(!steuerung->Laeuft());
            QCOMPARE(beendet.size(), 0);
            QCOMPARE(gespeichert, std::string("/gespeichert"));
            QCOMPARE(feld, QString("/bearbeitet"));
            return;
        }
        QVERIFY(beendet.size() == 1 || beendet.wait(kLauffrist));
        const std::string erwartet = antwort == Antwort::Speichern ? "/bearbeitet" : "/gespeichert";
        QCOMPARE(laufordner, std::optional<std::string>(erwartet));
        QCOMPARE(gespeichert, erwartet);
        QCOMPARE(feld, QString::fromStdString(erwartet));
        QCOMPARE(f.Modell().GewaehltesProfil(), std::string("Erstes"));
    }

    // Without edits nothing is asked; a new profile with only a name typed counts as edited,
    // a typed password in a saved profile (for this run only) does not.
    void OhneAenderungenKeineFrage() {
        Umgebung u;
        ZweiProfile(u);
        Bibeltext& f = u.Seite();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        Ausfuellen(f, {{"TextPasswort", "nur-jetzt"}});
        ProfilAnklicken(f, 1);
        QCOMPARE(Control<QLineEdit>(f, "TextName")->text(), QString("Zweites"));
        Klicken(f, "BefNeu");
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), 0);
        Ausfuellen(f, {{"TextName", "Drittes"}});
        u.Fenster.Meldungen.Antworten({Antwort::Verwerfen});
        ProfilAnklicken(f, 0);
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), 1);
        QCOMPARE(u.Fenster.Meldungen.Gezeigt[0].Text,
                 QString("Änderungen am Profil „Drittes“ speichern?"));
        QCOMPARE(Control<QLineEdit>(f, "TextName")->text(), QString("Erstes"));
        QVERIFY(f.close());
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), 1);
    }

    // "Umbenennen …" renames the marked profile: the file, its record folder and its password
    // in the keyring move to the new name, and the list marks it. A name taken is refused.
    void UmbenennenNimmtStandUndPasswortMit() {
        Umgebung u;
        Bibeltext& f = u.Seite();
        Klicken(f, "BefNeu");
        ProtokollWaehlen(f, "FTPS (FTP mit TLS)");
        Ausfuellen(f, {{"TextName", "Alt"},
                       {"TextHost", "h.example"},
                       {"TextBenutzer", "b"},
                       {"TextOrdner", "/o"},
                       {"TextPasswort", "pw-umbenannt"}});
        Klicken(f, "BefProfilSpeichern");
        pub::Profil alt = pub::ProfileLesen(u.Orte.Profildatei).Profile.at(0);
        const fs::path standAlt = pub::Profilstandordner(u.Orte, "Alt");
        fs::create_directories(standAlt);
        QVERIFY(tf::test::DateiAnlegen(standAlt / "ziel.stand", "tagesfunke-stand 2\n"));

        auto* seite = f.findChild<VeroeffentlichungsSeite*>();
        QStringList gefragt;
        seite->Namenswahl = [&](QWidget*, const QString& name) -> std::optional<QString> {
            gefragt << name;
            return QString(" Neuer Name ");
        };
        Klicken(f, "BefProfilUmbenennen");
        QCOMPARE(gefragt, QStringList{"Alt"});
        const std::vector<pub::Profil> datei = pub::ProfileLesen(u.Orte.Profildatei).Profile;
        QCOMPARE(datei.size(), std::size_t{1});
        QCOMPARE(datei[0].Name, std::string("Neuer Name"));
        QCOMPARE(datei[0].Host, alt.Host);
        QVERIFY(pub::SchluesselbundSuchen(datei[0]).Passwort == std::string("pw-umbenannt"));
        QVERIFY(!pub::SchluesselbundSuchen(alt).Passwort);
        QVERIFY(!fs::exists(standAlt));
        QVERIFY(fs::is_regular_file(pub::Profilstandordner(u.Orte, "Neuer Name") / "ziel.stand"));
        QCOMPARE(Zeilen(Control<QListView>(f, "ListeProfile")), QStringList{"Neuer Name"});
        QCOMPARE(Control<QListView>(f, "ListeProfile")->currentIndex().row(), 0);
        QCOMPARE(Control<QLineEdit>(f, "TextName")->text(), QString("Neuer Name"));
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), 0);

        // A second profile cannot take the name of the first.
        Klicken(f, "BefNeu");
        Ausfuellen(f, {{"TextName", "Zweites"},
                       {"TextHost", "h.example"},
                       {"TextBenutzer", "b"},
                       {"TextOrdner", "/o"}});
        Klicken(f, "BefProfilSpeichern");
        seite->Namenswahl = [](QWidget*, const QString&) { return QString("Neuer Name"); };
        Klicken(f, "BefProfilUmbenennen");
        QCOMPARE(u.Fenster.Meldungen.Gezeigt.size(), 1);
        QCOMPARE(u.Fenster.Meldungen.Gezeigt[0].Text,
                 QString("Es gibt schon ein Profil „Neuer Name“."));
        QCOMPARE(Zeilen(Control<QListView>(f, "ListeProfile")),
                 (QStringList{"Neuer Name", "Zweites"}));
        QCOMPARE(Control<QLineEdit>(f, "TextName")->text(), QString("Zweites"));
    }

    // "Speichern", "Umbenennen …" and "Löschen" ask the keyring beside the window: while a
    // keyring that does not answer keeps them waiting, the window goes on (a timer runs), the
    // page says that it waits and its buttons are off; when it answers, the page goes on.
    void SchluesselbundWirdNebenDemFensterGefragt_data() {
        QTest::addColumn<QString>("knopf");
        QTest::newRow("Speichern") << "BefProfilSpeichern";
        QTest::newRow("Umbenennen") << "BefProfilUmbenennen";
        QTest::newRow("Löschen") << "BefProfilLoeschen";
    }
    void SchluesselbundWirdNebenDemFensterGefragt() {
        QFETCH(QString, knopf);
        Umgebung u;
        Bibeltext& f = u.Seite();
        auto* seite = f.findChild<VeroeffentlichungsSeite*>();
        Klicken(f, "BefNeu");
        ProtokollWaehlen(f, "FTPS (FTP mit TLS)");
        Ausfuellen(f, {{"TextName", "Alt"},
                       {"TextHost", "h.example"},
                       {"TextBenutzer", "b"},
                       {"TextOrdner", "/o"}});
        if (knopf != "BefProfilSpeichern")
            Klicken(f, "BefProfilSpeichern");
        Ausfuellen(f, {{"TextPasswort", "pw-1"}});

        // A keyring that answers only when the test lets it (at most 20 s).
        std::atomic<bool> gefragt{false}, freigegeben{false};
        QStringList aufrufe; // on the keyring's thread, read after it has answered
        const auto warten = [&](const QString& aufruf) {
            aufrufe << aufruf;
            gefragt = true;
            for (int i = 0; i < 2000 && !freigegeben; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        };
        seite->Schluesselbund.Suchen = [&](const pub::Profil& p) {
            warten("suchen " + QString::fromStdString(p.Name));
            pub::Schluesselbundsuche s;
            s.Passwort = "pw-alt";
            return s;
        };
        seite->Schluesselbund.Speichern = [&](const pub::Profil& p, std::string_view pw) {
            aufrufe << "speichern " + QString::fromStdString(p.Name) + " " +
                           QString::fromUtf8(pw.data(), static_cast<qsizetype>(pw.size()));
            return pub::Schluesselbundergebnis{};
        };
        seite->Schluesselbund.Entfernen = [&](const pub::Profil& p) {
            warten("entfernen " + QString::fromStdString(p.Name));
            return pub::Schluesselbundergebnis{};
        };
        if (knopf == "BefProfilSpeichern")
            seite->Schluesselbund.Speichern = [&](const pub::Profil& p, std::string_view pw) {
                warten("speichern " + QString::fromStdString(p.Name) + " " +
                       QString::fromUtf8(pw.data(), static_cast<qsizetype>(pw.size())));
                return pub::Schluesselbundergebnis{};
            };
        seite->Namenswahl = [](QWidget*, const QString&) { return QString("Neu"); };
        if (knopf == "BefProfilUmbenennen")
            Ausfuellen(f, {{"TextPasswort", ""}});
        if (knopf == "BefProfilLoeschen")
            u.Fenster.Meldungen.Antworten({Antwort::Ja});

        // What the window shows while the keyring has not answered.
        QString wartezeile;
        QStringList anKnoepfe;
        QTimer uhr;
        int tick = 0;
        connect(&uhr, &QTimer::timeout, &f, [&] {
            ++tick;
            if (!gefragt || freigegeben)
                return;
            wartezeile = Control<QLabel>(f, "LabelTest")->text();
            for (const char* k : {"BefNeu", "BefProfilSpeichern", "BefProfilLoeschen",
                                  "BefProfilUmbenennen", "BefTesten", "BefVeroeffentlichen"})
                if (Control<QPushButton>(f, k)->isEnabled())
                    anKnoepfe << k;
            freigegeben = true;
        });
        uhr.start(20);
        Klicken(f, knopf);
        uhr.stop();

        QVERIFY(gefragt);
        QVERIFY(freigegeben); // the timer ran while the keyring was asked
        QCOMPARE(wartezeile, QString("Schlüsselbund wird gefragt …"));
        QCOMPARE(anKnoepfe, QStringList{});
        QVERIFY(Control<QPushButton>(f, "BefProfilSpeichern")->isEnabled());
        const QString zeile = Control<QLabel>(f, "LabelTest")->text();
        const std::vector<pub::Profil> datei = pub::ProfileLesen(u.Orte.Profildatei).Profile;
        if (knopf == "BefProfilSpeichern") {
            QCOMPARE(aufrufe, QStringList{"speichern Alt pw-1"});
            QCOMPARE(zeile, QString("Das Profil „Alt“ ist gespeichert. Das Passwort steht im "
                                    "Schlüsselbund."));
            QVERIFY(Control<QLineEdit>(f, "TextPasswort")->text().isEmpty());
        } else if (knopf == "BefProfilUmbenennen") {
            QCOMPARE(aufrufe, (QStringList{"suchen Alt", "speichern Neu pw-alt", "entfernen Alt"}));
            QCOMPARE(zeile, QString("Das Profil „Alt“ heißt jetzt „Neu“."));
            QCOMPARE(datei.size(), std::size_t{1});
            QCOMPARE(datei[0].Name, std::string("Neu"));
        } else {
            QCOMPARE(aufrufe, QStringList{"entfernen Alt"});
            QVERIFY(datei.empty());
        }
        QVERIFY(tick > 0);
    }

    // The port field takes digits from 1 to 65535 only, as they are typed.
    void PortNimmtNurZahlenVon1Bis65535_data() {
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("feld");
        QTest::newRow("Zahl") << "2222" << "2222";
        QTest::newRow("Buchstaben") << "ab" << "";
        QTest::newRow("gemischt") << "2a2" << "22";
        QTest::newRow("größte") << "65535" << "65535";
        QTest::newRow("zu groß") << "65536" << "6553";
        QTest::newRow("Null") << "0" << "";
        QTest::newRow("Minus") << "-21" << "21";
        QTest::newRow("Leerzeichen") << " 21" << "21";
    }

    void PortNimmtNurZahlenVon1Bis65535() {
        QFETCH(QString, getippt);
        QFETCH(QString, feld);
        Umgebung u;
        Bibeltext& f = u.Seite();
        Ausfuellen(f, {{"TextPort", getippt}});
        QCOMPARE(Control<QLineEdit>(f, "TextPort")->text(), feld);
    }
};

TF_FENSTER_TEST_MAIN(VeroeffentlichungsseiteTest)
#include "veroeffentlichungsseite_test.moc"
