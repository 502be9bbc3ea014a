// The real message boxes: German captions, the icon, the title fallback, and which button
// press gives which answer.
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "gui/basis/meldungen.h"

using namespace tf::gui;

// Drives the real message boxes and the line input of Meldungsfenster. Each test queues a
// zero-delay timer before the blocking call; the timer runs inside the modal dialog's own event
// loop. There it takes the active modal widget, records its captions, title, text, icon and on-top
// flag, and then clicks a button, presses Return or closes the box, so the blocking call returns
// the answer under test. Data-driven rows pair a caption with the Antwort it must give.
// Q_DECLARE_METATYPE lets std::optional<QString> serve as a QTest data column.
Q_DECLARE_METATYPE(std::optional<QString>)

class MeldungenTest : public QObject {
    Q_OBJECT

    // Presses the button captioned `taste` of the next message box as soon as it shows,
    // and keeps what the box looked like.
    struct Beobachtung {
        // Captions of every button, in the box's own order; tests that care only about which
        // buttons exist sort this list before comparing.
        QStringList tasten;
        QString titel;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // True when the box carries Qt::WindowStaysOnTopHint.
        bool obenAuf = false;
    };

    // Must be called before the blocking Zeigen call, because the queued lambda only runs once the
    // box's modal loop spins. b is captured by reference, so it must stay alive until the box is
    // answered; a test-local Beobachtung does, since Zeigen blocks until then. A failing QVERIFY
    // here only leaves the lambda, and the test fails later on its own checks.
    static void DrueckeBeimZeigen(const QString& taste, Beobachtung& b) {
        QTimer::singleShot(0, [taste, &b] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // Everything is recorded before any click, because a click closes the box.
            for (QAbstractButton* k : box->buttons())
                b.tasten << k->text();
            b.titel = box->windowTitle();
            b.text = box->text();
            b.icon = box->icon();
            b.obenAuf = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            for (QAbstractButton* k : box->buttons())
                if (k->text() == taste)
                    k->click();
        });
    }

  private slots:
    // One row per button of the three-button question, so each caption is checked against its own
    // Antwort.
    void FrageAntwortetNachGedrueckterTaste_data() {
        QTest::addColumn<QString>("taste");
        QTest::addColumn<Antwort>("erwartet");
        QTest::newRow("Ja") << "Ja" << Antwort::Ja;
        QTest::newRow("Nein") << "Nein" << Antwort::Nein;
        QTest::newRow("Abbrechen") << "Abbrechen" << Antwort::Abbrechen;
    }

    void FrageAntwortetNachGedrueckterTaste() {
        QFETCH(QString, taste);
        QFETCH(Antwort, erwartet);
        Beobachtung b;
        DrueckeBeimZeigen(taste, b);
        Meldungsfenster m;
        // Meldung is built from title, text, symbol and button kind, in that order.
        const Antwort a =
            m.Zeigen(nullptr, {"Einstellung löschen",
                               "Soll die markierte Einstellung wirklich gelöscht werden?",
                               Symbol::Frage, Knoepfe::JaNeinAbbrechen});
        QCOMPARE(a, erwartet);
        QCOMPARE(b.tasten.size(), 3);
        QVERIFY(b.tasten.contains("Ja") && b.tasten.contains("Nein") &&
                b.tasten.contains("Abbrechen"));
        QCOMPARE(b.titel, QString("Einstellung löschen"));
        QCOMPARE(b.icon, QMessageBox::Question);
    }

    // One row per button of every two- and three-button kind; the loops add a row for each caption
    // and answer pair, named with addRow's %s, e.g. "Profil ändern Verwerfen".
    void JedeKnopfartHatIhreTastenUndAntworten_data() {
        QTest::addColumn<Knoepfe>("art");
        QTest::addColumn<QStringList>("tasten");
        QTest::addColumn<QString>("taste");
        QTest::addColumn<Antwort>("erwartet");
        QTest::newRow("JaNein Nein") << Knoepfe::JaNein << QStringList{"Ja", "Nein"} << "Nein"
                                     << Antwort::Nein;
        QTest::newRow("Vertrauen") << Knoepfe::VertrauenAbbrechen
                                   << QStringList{"Abbrechen", "Vertrauen"} << "Vertrauen"
                                   << Antwort::Vertrauen;
        QTest::newRow("Vertrauen abgebrochen")
            << Knoepfe::VertrauenAbbrechen << QStringList{"Abbrechen", "Vertrauen"}
            << "Abbrechen" << Antwort::Abbrechen;
        QTest::newRow("Jetzt veroeffentlichen")
            << Knoepfe::SpaeterVeroeffentlichen << QStringList{"Später", "Jetzt veröffentlichen"}
            << "Jetzt veröffentlichen" << Antwort::Veroeffentlichen;
        QTest::newRow("Später") << Knoepfe::SpaeterVeroeffentlichen
                                << QStringList{"Später", "Jetzt veröffentlichen"} << "Später"
                                << Antwort::Spaeter;
        // Each pair holds a C string and an Antwort; QString(taste) turns the caption into the
        // column's type.
        for (const auto& [taste, antwort] :
             {std::pair{"Abbrechen", Antwort::Abbrechen},
              std::pair{"Neuen Schlüssel übernehmen …", Antwort::Uebernehmen}})
            QTest::addRow("Schlüssel geändert %s", taste)
                << Knoepfe::AbbrechenUebernehmen
                << QStringList{"Abbrechen", "Neuen Schlüssel übernehmen …"} << QString(taste)
                << antwort;
        for (const auto& [taste, antwort] : {std::pair{"Herunterladen", Antwort::Herunterladen},
                                             std::pair{"Abbrechen", Antwort::Abbrechen}})
            QTest::addRow("Bedingungen %s", taste)
                << Knoepfe::HerunterladenAbbrechen << QStringList{"Herunterladen", "Abbrechen"}
                << QString(taste) << antwort;
        for (const auto& [taste, antwort] :
             {std::pair{"Jetzt herunterladen", Antwort::Herunterladen},
              std::pair{"Später", Antwort::Spaeter}})
            QTest::addRow("Dezember %s", taste)
                << Knoepfe::SpaeterHerunterladen << QStringList{"Später", "Jetzt herunterladen"}
                << QString(taste) << antwort;
        for (const auto& [taste, antwort] :
             {std::pair{"Speichern", Antwort::Speichern}, std::pair{"Verwerfen", Antwort::Verwerfen},
              std::pair{"Abbrechen", Antwort::Abbrechen}})
            QTest::addRow("Profil ändern %s", taste)
                << Knoepfe::SpeichernVerwerfenAbbrechen
                << QStringList{"Speichern", "Verwerfen", "Abbrechen"} << QString(taste) << antwort;
    }

    void JedeKnopfartHatIhreTastenUndAntworten() {
        QFETCH(Knoepfe, art);
        QFETCH(QStringList, tasten);
        QFETCH(QString, taste);
        QFETCH(Antwort, erwartet);
        Beobachtung b;
        DrueckeBeimZeigen(taste, b);
        Meldungsfenster m;
        QCOMPARE(m.Zeigen(nullptr, {"Titel", "Text", Symbol::Frage, art}), erwartet);
        // Both lists are sorted, so only the set of captions counts and not their layout order.
        b.tasten.sort();
        tasten.sort();
        QCOMPARE(b.tasten, tasten);
    }

    // A box with choices shows them in a list between the text and the buttons and returns
    // the one marked with the button pressed; closing the offer is "Später".
    void WahlGibtDenMarkiertenEintrag() {
        Meldung m{"Titel", "Text", Symbol::Frage, Knoepfe::SpaeterVeroeffentlichen};
        // Three choices, so a valid index runs from 0 to 2.
        m.Wahl = QStringList{"Gemeinde", "Privat", "Mit allen 2 Profilen"};
        QStringList gezeigt;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // The choice list is found by its object name "KomboWahl".
            auto* kombo = box->findChild<QComboBox*>("KomboWahl");
            QVERIFY(kombo);
            for (int i = 0; i < kombo->count(); ++i)
                gezeigt << kombo->itemText(i);
            // The first entry is preselected.
            QCOMPARE(kombo->currentIndex(), 0);
            // Picking the last entry must come back as Gewaehlt 2 alongside the pressed button.
            kombo->setCurrentIndex(2);
            for (QAbstractButton* k : box->buttons())
                if (k->text() == "Jetzt veröffentlichen")
                    k->click();
        });
        Meldungsfenster f;
        const Meldungen::Wahlantwort a = f.Waehlen(nullptr, m);
        QCOMPARE(gezeigt, m.Wahl);
        QCOMPARE(a.Knopf, Antwort::Veroeffentlichen);
        QCOMPARE(a.Gewaehlt, 2);

        // Closing the window, rather than pressing a button, must map to Spaeter for this kind of
        // question.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        QCOMPARE(f.Waehlen(nullptr, m).Knopf, Antwort::Spaeter);
    }

    // A box with an address shows it as a link the desktop opens, below the text as it is
    // (markup in the text stays text); closing the terms question is "Abbrechen".
    void VerweisIstEinLinkUnterDemText() {
        // Angle brackets and CRLF test escaping: "Zeile <1>\r\nZeile 2" must become "Zeile
        // &lt;1&gt;<br>Zeile 2", then two <br> and the anchor, so the text stays literal while the
        // link is rich text.
        Meldung m{"Losungsdaten herunterladen", "Zeile <1>\r\nZeile 2", Symbol::Frage,
                  Knoepfe::HerunterladenAbbrechen};
        m.Verweis = "https://www.example.org/bedingungen/";
        QString text;
        bool offen = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            // "qt_msgbox_label" is the object name QMessageBox gives its text label.
            auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            QVERIFY(label);
            // Both are needed: the label opens links itself, and the link can be reached by
            // keyboard.
            offen = label->openExternalLinks() &&
                    label->textInteractionFlags().testFlag(Qt::LinksAccessibleByKeyboard);
            // reject() is what closing does, so this checks the close answer.
            box->reject();
        });
        Meldungsfenster f;
        QCOMPARE(f.Zeigen(nullptr, m), Antwort::Abbrechen);
        QCOMPARE(text, QString("Zeile &lt;1&gt;<br>Zeile 2<br><br><a "
                               "href=\"https://www.example.org/bedingungen/\">"
                               "https://www.example.org/bedingungen/</a>"));
        QVERIFY(offen);
    }

    // Closing a trust question or the box of a changed key never trusts: "Abbrechen" is the
    // default button and what closing means.
    void VertrauensfrageSchliessenIstAbbrechen_data() {
        QTest::addColumn<Knoepfe>("art");
        QTest::newRow("unbekannter Server") << Knoepfe::VertrauenAbbrechen;
        QTest::newRow("geänderter Schlüssel") << Knoepfe::AbbrechenUebernehmen;
    }
    void VertrauensfrageSchliessenIstAbbrechen() {
        QFETCH(Knoepfe, art);
        QString standard;
        QTimer::singleShot(0, [&standard] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // Reads the default button's caption before closing, to show that Abbrechen is the
            // default.
            standard = box->defaultButton()->text();
            box->reject();
        });
        Meldungsfenster m;
        QCOMPARE(m.Zeigen(nullptr, {"Titel", "Text", Symbol::Frage, art}), Antwort::Abbrechen);
        QCOMPARE(standard, QString("Abbrechen"));
    }

    // The input of a line: the text above the field, "Übernehmen" gives what was pasted,
    // "Abbrechen" nothing.
    void EingabeGibtDenEingefuegtenText_data() {
        QTest::addColumn<QString>("taste");
        QTest::addColumn<std::optional<QString>>("erwartet");
        // Only the Übernehmen row gets the typed text back; the Abbrechen row expects an empty
        // optional.
        QTest::newRow("Übernehmen") << "Übernehmen" << std::optional<QString>("SHA256:abc");
        QTest::newRow("Abbrechen") << "Abbrechen" << std::optional<QString>();
    }
    void EingabeGibtDenEingefuegtenText() {
        QFETCH(QString, taste);
        QFETCH(std::optional<QString>, erwartet);
        QString titel, text;
        QStringList tasten;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            titel = dialog->windowTitle();
            text = dialog->labelText();
            // The first line edit inside the input dialog receives the typed text.
            auto* feld = dialog->findChild<QLineEdit*>();
            QVERIFY(feld);
            // The text is typed key by key, as a user would, so the dialog's own field holds it.
            QTest::keyClicks(feld, "SHA256:abc");
            // Every caption is recorded, and the matching button is clicked, in one pass.
            for (QAbstractButton* k : dialog->findChildren<QAbstractButton*>()) {
                tasten << k->text();
                if (k->text() == taste)
                    k->click();
            }
        });
        Meldungsfenster m;
        const std::optional<QString> e =
            m.Eingeben(nullptr, {"Schlüssel übernehmen", "Zeile 1\r\nZeile 2"});
        QCOMPARE(e, erwartet);
        QCOMPARE(titel, QString("Schlüssel übernehmen"));
        // The label shows CRLF as a single LF.
        QCOMPARE(text, QString("Zeile 1\nZeile 2"));
        tasten.sort();
        QCOMPARE(tasten, (QStringList{"Abbrechen", "Übernehmen"}));
    }

    // A question may name its default button: Enter gives that answer.
    void VorgabeIstDerStandardknopf_data() {
        // An int column, because -1 has to mean "no Vorgabe"; other values are cast back with
        // Antwort(vorgabe).
        QTest::addColumn<int>("vorgabe"); // -1: none
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<Antwort>("antwort");
        // Without a Vorgabe the first button, Ja, is the default.
        QTest::newRow("ohne Vorgabe der erste") << -1 << "Ja" << Antwort::Ja;
        QTest::newRow("Nein") << int(Antwort::Nein) << "Nein" << Antwort::Nein;
    }

    void VorgabeIstDerStandardknopf() {
        QFETCH(int, vorgabe);
        QFETCH(QString, knopf);
        QFETCH(Antwort, antwort);
        QString standard;
        QTimer::singleShot(0, [&standard] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            standard = box->defaultButton()->text();
            // Return triggers the default button, so the returned answer shows which button that
            // is.
            QTest::keyClick(box, Qt::Key_Return);
        });
        Meldung m{"Titel", "Text", Symbol::Frage, Knoepfe::JaNein};
        if (vorgabe >= 0)
            m.Vorgabe = Antwort(vorgabe);
        Meldungsfenster fenster;
        QCOMPARE(fenster.Zeigen(nullptr, m), antwort);
        QCOMPARE(standard, knopf);
    }

    // An empty title falls back to the application title, CRLF becomes LF in the text, and an
    // omitted button kind gives a single OK.
    void MeldungOhneTitelZeigtAnwendungstitelUndZeilenumbrueche() {
        Beobachtung b;
        DrueckeBeimZeigen("OK", b);
        Meldungsfenster m;
        QCOMPARE(m.Zeigen(nullptr, {"", "Zeile 1\r\n\r\nZeile 3", Symbol::Information}),
                 Antwort::OK);
        QCOMPARE(b.tasten, QStringList{"OK"});
        // The application title used as the fallback.
        QCOMPARE(b.titel, QString("EditorTagesfunke"));
        QCOMPARE(b.text, QString("Zeile 1\n\nZeile 3"));
        QCOMPARE(b.icon, QMessageBox::Information);
        QVERIFY(!b.obenAuf);
    }

    void KritischeMeldungStehtUeberAllenFenstern() {
        Beobachtung b;
        DrueckeBeimZeigen("OK", b);
        Meldungsfenster m;
        // The fifth field asks for the box to stay on top, which must show up as
        // WindowStaysOnTopHint.
        m.Zeigen(nullptr, {"Editor für Tagesfunke", "fehlt", Symbol::Kritisch, Knoepfe::OK, true});
        QCOMPARE(b.icon, QMessageBox::Critical);
        QVERIFY(b.obenAuf);
    }

    void MeldungOhneSymbol() {
        Beobachtung b;
        DrueckeBeimZeigen("OK", b);
        Meldungsfenster m;
        // Symbol::Keins maps to QMessageBox::NoIcon.
        m.Zeigen(nullptr, {"", "kein Losungstext vorhanden!", Symbol::Keins});
        QCOMPARE(b.icon, QMessageBox::NoIcon);
        QCOMPARE(b.tasten, QStringList{"OK"});
    }
};

// QTEST_MAIN builds the QApplication and runs every private slot; the moc include is needed
// because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(MeldungenTest)
#include "meldungen_test.moc"
