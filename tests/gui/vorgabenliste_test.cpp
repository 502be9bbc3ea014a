// The presets list: saving with the name dialog and its overwrite question, deleting with its
// question, picking while locked, and the places that hide the sort key.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "core/style/einstellungsdatei.h"
#include "gui/preview/vorschau.h"
#include "gui/style/dlgfarbmuster.h"
#include "gui/style/vorgabenliste.h"
#include "hilfen/fensterumgebung.h"

using namespace tf;
using namespace tf::gui;
using namespace tf::gui::test;

namespace {

// Prefix that turns a shown list name into the stored preset name; Waehlen, ListenPosition and the
// Name checks all prepend it, so "Rot" is looked up as kSchluessel + "Rot".
const std::string kSchluessel(NamensPraefix);

// Expected delete question; tests compare it for equality with what the message stub recorded, so
// title, text, symbol and buttons must all match exactly.
const Meldung kLoeschenFrage{"Einstellung löschen",
                             "Soll die markierte Einstellung wirklich gelöscht werden?",
                             Symbol::Frage, Knoepfe::JaNeinAbbrechen};
// Expected overwrite question; the \r\n\r\n breaks are part of the text and must match character
// for character.
const Meldung kUeberschreibenFrage{"Einstellung speichern",
                                   "Es ist bereits eine Einstellung unter diesem Namen "
                                   "gespeichert!\r\n\r\nSoll die Einstellung überschrieben werden?",
                                   Symbol::Frage, Knoepfe::JaNeinAbbrechen};

// Runs `schritt` on the name dialog as soon as it shows.
void ImDialog(std::function<void(DlgFarbmuster&)> schritt) {
    // Queues the step with a zero timeout, so it runs from the event loop once the modal name
    // dialog is up; call this before the Speichern click that opens the dialog.
    QTimer::singleShot(0, [schritt] {
        auto* dialog = qobject_cast<DlgFarbmuster*>(QApplication::activeModalWidget());
        // Aborts the whole run if no DlgFarbmuster is the active modal widget, for example when
        // the save button opened no dialog.
        if (!dialog)
            qFatal("Kein Namensdialog offen");
        // Every step in this file ends by clicking OK or Abbrechen, which closes the dialog and
        // lets the triggering click return.
        schritt(*dialog);
    });
}

// Types `name` into the dialog and presses OK.
void NameEingeben(const QString& name) {
    // `name` is captured by value because the closure runs later, after NameEingeben has returned.
    ImDialog([name](DlgFarbmuster& d) {
        d.Text1->setText(name);
        d.BefOK->click();
    });
}

} // namespace

// Each slot gets a fresh FensterUmgebung from init and loses it in cleanup, so each test, and each
// data row, starts from the built-in presets.
class VorgabenlisteTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FensterUmgebung> umgebung;
    // Non-owning pointer into umgebung's window; valid only while umgebung lives.
    Bibeltext* w = nullptr;

    // Picks a row as a user would, by its shown name, which unlike setCurrentRow applies the
    // preset.
    void Waehlen(const QString& angezeigt) {
        EintragWaehlen(*w, kSchluessel + angezeigt.toStdString());
    }
    void Speichern() { Control<QToolButton>(*w, "BefSpeichern")->click(); }

    // The widget shows the model: same entries, same selection.
    void ListeStimmt() {
        // Row count must equal the model's List1 size, and each row text must equal the model
        // entry at the same index.
        QCOMPARE(Control<QListWidget>(*w, "List1")->count(), static_cast<int>(w->Modell().Stand().List1().size()));
        for (int i = 0; i < Control<QListWidget>(*w, "List1")->count(); ++i)
            QCOMPARE(Control<QListWidget>(*w, "List1")->item(i)->text().toStdString(), w->Modell().Stand().List1()[i]);
        // With Auswahl -1 the widget must have no current row and no selected item; otherwise
        // exactly one.
        QCOMPARE(Control<QListWidget>(*w, "List1")->currentRow(), w->Modell().Stand().Auswahl());
        QCOMPARE(Control<QListWidget>(*w, "List1")->selectedItems().size(), w->Modell().Stand().Auswahl() < 0 ? 0 : 1);
    }

  private slots:
    void init() {
        umgebung = std::make_unique<FensterUmgebung>();
        w = &umgebung->Fenster();
    }
    void cleanup() { umgebung.reset(); }

    void DialogSchlaegtAuswahlVor_data() {
        QTest::addColumn<QString>("gewaehlt");
        QTest::newRow("z.B.: Blau gewählt") << "z.B.: Blau";
        QTest::newRow("nichts gewählt") << "";
    }

    // The empty row covers saving with nothing selected, where the dialog must start empty.
    void DialogSchlaegtAuswahlVor() {
        QFETCH(QString, gewaehlt);
        if (gewaehlt.isEmpty())
            AuswahlDurchAenderungAufheben(*w);
        else
            Waehlen(gewaehlt);
        // Snapshot used to prove that Abbrechen stored nothing.
        const auto vorgaben = w->Modell().Stand().Vorgaben();
        QString text, markiert, titel;
        // The dialog is prefilled with the selected shown name, fully selected so typing replaces
        // it.
        ImDialog([&](DlgFarbmuster& d) {
            text = d.Text1->text();
            markiert = d.Text1->selectedText();
            titel = d.windowTitle();
            d.BefAbbrechen->click();
        });
        Speichern();
        QCOMPARE(text, gewaehlt);
        QCOMPARE(markiert, gewaehlt);
        QCOMPARE(titel, QString("Einstellung speichern unter"));
        QCOMPARE(w->Modell().Stand().Vorgaben(), vorgaben);
    }

    void NeuerNameWirdEinsortiertUndGewaehlt() {
        // Changes the current setting so the saved preset shows SchriftGross 1 and differs from
        // the built-ins.
        Control<QCheckBox>(*w, "Check6")->click();
        const int vorher = w->Vorschauansicht().Aktualisierungen();
        // Surrounding blanks are trimmed: the stored name ends in "Rot", not "  Rot  ".
        NameEingeben("  Rot  ");
        Speichern();

        // 23 built-in presets plus the new one.
        QCOMPARE(w->Modell().Stand().U(), 24);
        const std::string name = kSchluessel + "Rot";
        // Storage order appends at the end, while the shown list is sorted and puts the new name
        // at row 0.
        QCOMPARE(w->Modell().Stand().Vorgaben().back().Name, name);
        QCOMPARE(w->Modell().Stand().Vorgaben().back().SchriftGross, 1);
        QCOMPARE(w->Modell().Stand().Aktuell().Name, name);
        QCOMPARE(ListenPosition(w->Modell().Stand(), name), 0); // "Rot" sorts before "z.B.: ..."
        QCOMPARE(w->Modell().Stand().Auswahl(), 0);
        ListeStimmt();
        // Saving refreshes the preview exactly once.
        QCOMPARE(w->Vorschauansicht().Aktualisierungen() - vorher, 1);
        QVERIFY(umgebung->Meldungen.Gezeigt.isEmpty());
    }

    void GrossKleinVerschiedenErgibtZweiVorgaben() {
        // Names are compared case-sensitively: "rot" after "Rot" raises no overwrite question and
        // adds a second preset, giving 23 + 2 = 25.
        NameEingeben("Rot");
        Speichern();
        NameEingeben("rot");
        Speichern();
        QVERIFY(umgebung->Meldungen.Gezeigt.isEmpty());
        QCOMPARE(w->Modell().Stand().U(), 25);
        QVERIFY(ListenPosition(w->Modell().Stand(), kSchluessel + "Rot") >= 0);
        QVERIFY(ListenPosition(w->Modell().Stand(), kSchluessel + "rot") >= 0);
        QCOMPARE(w->Modell().Stand().Aktuell().Name, kSchluessel + "rot");
        ListeStimmt();
    }

    // No keeps the dialog open with the focus in Text1; Yes overwrites the built-in preset.
    void UeberschreibenNurMitJa() {
        Control<QCheckBox>(*w, "Check6")->click();
        bool offenNachNein = false;
        bool fokusImText = false;
        QString textNachNein;
        ImDialog([&](DlgFarbmuster& d) {
            d.Text1->setText("z.B.: Blau");
            // Answers are consumed in order by the message stub; the first OK gets Nein.
            umgebung->Meldungen.Antworten({Antwort::Nein});
            d.BefOK->click();
            // Checked inside the step, between the two OK clicks, while the dialog is still open.
            offenNachNein = d.isVisible();
            fokusImText = d.focusWidget() == d.Text1;
            textNachNein = d.Text1->text();
            // The second OK gets Ja and closes the dialog.
            umgebung->Meldungen.Antworten({Antwort::Ja});
            d.BefOK->click();
        });
        Speichern();

        QVERIFY(offenNachNein);
        QVERIFY(fokusImText);
        QCOMPARE(textNachNein, QString("z.B.: Blau"));
        // Both OK clicks ask the same overwrite question.
        QCOMPARE(umgebung->Meldungen.Gezeigt.size(), 2);
        QCOMPARE(umgebung->Meldungen.Gezeigt[0], kUeberschreibenFrage);
        // Overwriting replaces in place: the count stays 23 and the preset keeps index 2 in
        // Vorgaben.
        QCOMPARE(w->Modell().Stand().U(), 23);
        const std::string name = kSchluessel + "z.B.: Blau";
        const Einstellung& blau = w->Modell().Stand().Vorgaben()[2];
        QCOMPARE(blau.Name, name);
        QCOMPARE(blau.SchriftGross, 1);
        QCOMPARE(blau.Titel1Farbe, EingebauteVorgaben()[6].Titel1Farbe); // the Lemon style saved
        QCOMPARE(w->Modell().Stand().Auswahl(), ListenPosition(w->Modell().Stand(), name));
        ListeStimmt();
    }

    void AbbrechenBeiUeberschreibenLaesstDialogOffen() {
        bool offen = false;
        ImDialog([&](DlgFarbmuster& d) {
            d.Text1->setText("z.B.: Grau");
            d.BefOK->click(); // unanswered question: "Abbrechen"
            offen = d.isVisible();
            d.BefAbbrechen->click();
        });
        Speichern();
        QVERIFY(offen);
        // The stored preset still equals its built-in value, so cancelling the question wrote
        // nothing.
        QCOMPARE(w->Modell().Stand().Vorgaben()[4], EingebauteVorgaben()[3]);
    }

    void LeererNameSpeichertNichts() {
        const auto vorgaben = w->Modell().Stand().Vorgaben();
        // A name of blanks trims to empty; nothing is saved and no message is shown.
        NameEingeben("   ");
        Speichern();
        QCOMPARE(w->Modell().Stand().Vorgaben(), vorgaben);
        QVERIFY(umgebung->Meldungen.Gezeigt.isEmpty());
        ListeStimmt();
    }

    void LoeschenNurMitJa_data() {
        QTest::addColumn<Antwort>("antwort");
        QTest::addColumn<bool>("geloescht");
        QTest::newRow("Ja") << Antwort::Ja << true;
        QTest::newRow("Nein") << Antwort::Nein << false;
        QTest::newRow("Abbrechen") << Antwort::Abbrechen << false;
    }

    // Only Ja deletes; for Nein and Abbrechen everything must stay as before.
    void LoeschenNurMitJa() {
        QFETCH(Antwort, antwort);
        QFETCH(bool, geloescht);
        Waehlen("z.B.: Gelbgrün"); // preset 3 of 23
        const Einstellung aktuell = w->Modell().Stand().Aktuell();
        const int vorher = w->Vorschauansicht().Aktualisierungen();
        umgebung->Meldungen.Antworten({antwort});

        Control<QToolButton>(*w, "BefLöschen")->click();

        // Exactly one question, whatever the answer.
        QCOMPARE(umgebung->Meldungen.Gezeigt, QList<Meldung>{kLoeschenFrage});
        QCOMPARE(w->Modell().Stand().U(), geloescht ? 22 : 23);
        QCOMPARE(ListenPosition(w->Modell().Stand(), kSchluessel + "z.B.: Gelbgrün") < 0, geloescht);
        if (geloescht) {
            // Later presets moved down one element.
            QCOMPARE(w->Modell().Stand().Vorgaben()[3], EingebauteVorgaben()[3]);
            // After deleting, nothing is selected.
            QCOMPARE(w->Modell().Stand().Auswahl(), -1);
        }
        // Deleting never changes the current setting or refreshes the preview.
        QCOMPARE(w->Modell().Stand().Aktuell(), aktuell);
        QCOMPARE(w->Vorschauansicht().Aktualisierungen(), vorher);
        ListeStimmt();
    }

    void LoeschenOhneAuswahlFragtNicht() {
        // Without a selection the delete button does nothing and asks nothing.
        AuswahlDurchAenderungAufheben(*w);
        Control<QToolButton>(*w, "BefLöschen")->click();
        QVERIFY(umgebung->Meldungen.Gezeigt.isEmpty());
        QCOMPARE(w->Modell().Stand().U(), 23);
    }

    // Deleting every preset leaves an empty list that stays empty after the next start.
    void AlleVorgabenGeloeschtBleibenWeg() {
        // Each pass selects row 0 and answers Ja, removing one preset, until the list is empty.
        while (Control<QListWidget>(*w, "List1")->count() > 0) {
            ZeileKlicken(*w, 0);
            umgebung->Meldungen.Antworten({Antwort::Ja});
            Control<QToolButton>(*w, "BefLöschen")->click();
        }
        QCOMPARE(w->Modell().Stand().U(), 0);
        ListeStimmt();
        // Closes the window; Fenster() then builds a new one from the stored file, and the list
        // must stay empty rather than show the built-ins again.
        umgebung->Schliessen();
        Bibeltext& neu = umgebung->Fenster();
        QCOMPARE(Control<QListWidget>(neu, "List1")->count(), 0);
        QCOMPARE(neu.Modell().Stand().U(), 0);
    }

    // Only the user picks: a current row set by program, or by focus entering the list,
    // applies nothing.
    void ProgrammWahlWendetNichtsAn() {
        // Clearing first makes setCurrentRow(3) a real change of the current row.
        AuswahlDurchAenderungAufheben(*w);
        const Einstellung vorher = w->Modell().Stand().Aktuell();
        const int aktualisierungen = w->Vorschauansicht().Aktualisierungen();
        // A programmatic current row leaves the model's Auswahl at -1 and applies nothing.
        Control<QListWidget>(*w, "List1")->setCurrentRow(3);
        QCOMPARE(w->Modell().Stand().Aktuell(), vorher);
        QCOMPARE(w->Modell().Stand().Auswahl(), -1);
        QCOMPARE(w->Vorschauansicht().Aktualisierungen(), aktualisierungen);
        Waehlen("z.B.: Zeitung");
        // A user pick applies built-in 12 and refreshes the preview once.
        QCOMPARE(w->Modell().Stand().Aktuell(), EingebauteVorgaben()[12]);
        QCOMPARE(w->Vorschauansicht().Aktualisierungen() - aktualisierungen, 1);
    }

    void ListenGeometrieVerbirgtSchluessel() {
        // Worked case with key width 98: the frame is inset 2 pixels per side (552+2, 169-4 =
        // 165). The list is shifted left by 98+1 to x -99 and widened to 165+98+2 = 265. Its right
        // edge is -99+265-1 = 165, which equals the frame width.
        const ListenGeometrie g = VorgabenListeGeometrie(QRect(552, 336, 169, 121), 98);
        QCOMPARE(g.FrameListe, QRect(554, 338, 165, 117));
        QCOMPARE(g.List1, QRect(-99, -1, 265, 119));
        // In the window: the list's right edge is clipped by one pixel, like its left border.
        auto* frame = Control<QWidget>(*w, "FrameListe");
        QCOMPARE(Control<QListWidget>(*w, "List1")->geometry().right(), frame->width());
        // The list's x is minus the key column width minus its 1-pixel border, so both lie left of
        // the frame.
        QCOMPARE(Control<QListWidget>(*w, "List1")->x(), -(SchluesselBreite(*Control<QListWidget>(*w, "List1")) + 1));
    }
};

TF_FENSTER_TEST_MAIN(VorgabenlisteTest)
#include "vorgabenliste_test.moc"
