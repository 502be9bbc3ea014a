// The settings controls and the current style: each handler writes its field, applies its
// enabling rule, refreshes the preview only where marked and removes the presets selection;
// setting the controls from a style writes it back unchanged.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include <QTabBar>

#include "gui/widgets/registerleiste.h"

#include "core/style/einstellung.h"
#include "gui/widgets/netfarben.h"
#include "gui/widgets/sbfarben.h"
#include "gui/preview/vorschau.h"
#include "gui/style/einstellungsbindung.h"
#include "gui/style/vorgabenliste.h"
#include "gui/arbeit/laufsteuerung.h"
#include "core/style/einstellungsdatei.h"
#include "hilfen/fensterumgebung.h"

using namespace tf;
using namespace tf::gui;
using namespace tf::gui::test;

namespace {

// Looks a field up by its name in EinstellungFelder and returns its text through FeldwertText, so
// data rows can name fields and values as plain strings. An unknown name ends the run through
// qFatal instead of returning an empty string, which could match a row that expects "" such as
// "baTextQuelle leer".
QString Feldwert(const Einstellung& e, const QString& name) {
    for (const EinstellungFeld& f : EinstellungFelder())
        if (QString::fromUtf8(f.Name.data(), static_cast<qsizetype>(f.Name.size())) == name)
            return QString::fromStdString(FeldwertText(e, f));
    qFatal("Kein Feld %s", qPrintable(name));
}

// A style in which every dependent control is enabled.
Einstellung Basisstil() {
    Einstellung e = StandardEinstellung();
    // The prefixed name is what EintragWaehlen later uses to find this style in List1.
    e.Name = std::string(NamensPraefix) + "Basis";
    e.StartseiteLink = 1;
    e.FramesetNachladen = 1;
    e.BibLink = 1;
    e.Druckformat = 1;
    return e;
}

} // namespace

// init builds a new FensterUmgebung for every test slot and picks Basisstil as a preset, so each
// slot starts with all dependent controls enabled and a selection in List1; cleanup destroys the
// environment. Controls are reached by their object names through Control<T>.
class EinstellungsbindungTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FensterUmgebung> umgebung;
    // Set from umgebung->Fenster() in init and set again in VorgabeWaehlen after Schliessen, so
    // code must read it afresh after any call that may restart the window.
    Bibeltext* w = nullptr;

    // Adds `stil` as a preset and picks it in List1, as the user would.
    // A preset not yet listed is stored in the settings file first, and the window started
    // again with it.
    void VorgabeWaehlen(const Einstellung& stil) {
        // std::find compares whole Einstellung values with ==; a style equal to one already listed
        // skips the save and restart.
        const auto& vorhanden = w->Modell().Stand().Vorgaben();
        if (std::find(vorhanden.begin(), vorhanden.end(), stil) == vorhanden.end()) {
            // A separate EinstellungsStand object, taken before Schliessen, so the appended list
            // does not depend on the window that is about to close.
            EinstellungsStand stand = w->Modell().Stand();
            stand.VorgabeAnhaengen(stil);
            umgebung->Schliessen();
            // On failure QVERIFY records it and returns from this helper only; the calling slot
            // keeps running.
            QVERIFY(tf::EinstellungSpeichern(umgebung->Bereich().Systemordner, stand));
            // The old window was closed by Schliessen, so the pointer must be taken again here.
            w = &umgebung->Fenster();
        }
        // Picking must not alter any field: the comparison below fails if showing the style in the
        // controls writes anything back.
        EintragWaehlen(*w, stil.Name);
        QCOMPARE(w->Modell().Stand().Aktuell(), stil);
    }

    // Maps an action word to a control type: "klick" for buttons, "farbe" for colour controls
    // (SbFarben when the name starts with "Sb", NetFarben otherwise, argument read as a double),
    // "zeile" and "position" for list rows and combo indexes (argument read as an int), "tippen"
    // for line edits.
    void Ausfuehren(const QString& name, const QString& aktion, const QString& argument) {
        if (aktion == "klick")
            Control<QAbstractButton>(*w, name)->click();
        else if (aktion == "farbe" && name.startsWith("Sb"))
            Control<SbFarben>(*w, name)->setColorindex(argument.toDouble());
        else if (aktion == "farbe")
            Control<NetFarben>(*w, name)->setColorindex(argument.toDouble());
        else if (aktion == "zeile")
            Control<QListWidget>(*w, name)->setCurrentRow(argument.toInt());
        else if (aktion == "position")
            Control<QComboBox>(*w, name)->setCurrentIndex(argument.toInt());
        else if (aktion == "tippen") {
            // selectAll first so keyClicks replaces the old text; without it the typed characters
            // would be added to what the field already holds.
            auto* feld = Control<QLineEdit>(*w, name);
            feld->selectAll();
            QTest::keyClicks(feld, argument);
        } else
            QFAIL("unbekannte Aktion");
    }

  private slots:
    void init() {
        umgebung = std::make_unique<FensterUmgebung>();
        w = &umgebung->Fenster();
        // Leaves a preset selected, which lets the slots check that a handler removes the
        // selection again.
        VorgabeWaehlen(Basisstil());
    }
    void cleanup() { umgebung.reset(); }

    // Columns: control name, action and argument for Ausfuehren, the field expected to change, its
    // expected text, and whether the preview refresh count must rise by exactly one.
    void HandlerSchreibenIhrFeld_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("wert");
        QTest::addColumn<bool>("aktualisiert");
        // The row name is separate from the control name so one control can appear in several
        // rows, as ListSchriftLosung and baTextQuelle do.
        auto zeile = [](const char* name, const char* control, const char* aktion,
                        const char* argument, const char* feld, const char* wert,
                        bool aktualisiert) {
            QTest::newRow(name) << control << aktion << argument << feld << wert << aktualisiert;
        };
        zeile("NetFarben5", "NetFarben5", "farbe", "17", "Hintergrundfarbe", "17", true);
        zeile("NetFarben6", "NetFarben6", "farbe", "18", "Schriftfarbe", "18", true);
        // The list row and the stored value differ here: row 1 is expected to store "2", while row
        // 3 stores "3".
        zeile("ListSchriftLosung Courier New", "ListSchriftLosung", "zeile", "1", "Schriftfamilie",
              "2", true);
        zeile("ListSchriftLosung Verdana", "ListSchriftLosung", "zeile", "3", "Schriftfamilie", "3",
              true);
        // The checkbox rows expect "0" or "1" as the box is toggled away from the state Basisstil
        // left it in.
        zeile("Check6", "Check6", "klick", "", "SchriftGross", "1", true);
        zeile("Option1(2)", "Option1(2)", "klick", "", "TextAusricht", "2", true);
        zeile("Check4", "Check4", "klick", "", "LeerVorLosung", "0", true);
        zeile("Check5", "Check5", "klick", "", "LeerVorLehrtext", "0", true);
        zeile("Check9", "Check9", "klick", "", "LeerNachLehrtext", "0", true);
        zeile("NetFarben3", "NetFarben3", "farbe", "91", "Titel1Farbe", "91", true);
        zeile("NetFarben4", "NetFarben4", "farbe", "105", "Titel2Farbe", "105", true);
        zeile("NetFarben7", "NetFarben7", "farbe", "9", "TitelSchriftfarbe", "9", true);
        zeile("Check1", "Check1", "klick", "", "Druckformat", "0", true);
        zeile("Check8", "Check8", "klick", "", "ZeileTagZurueck", "0", true);
        zeile("Check10", "Check10", "klick", "", "KalZeile1", "0", true);
        zeile("Check11", "Check11", "klick", "", "KalZeile2", "0", true);
        zeile("Option3(1) weiss", "Option3(1)", "klick", "", "Pfeilfarbe", "9", true);
        zeile("NetFarben1", "NetFarben1", "farbe", "64", "Linkfarbe", "64", true);
        zeile("Option2(1)", "Option2(1)", "klick", "", "LinkAusricht", "1", true);
        zeile("Check3", "Check3", "klick", "", "StartseiteLink", "0", true);
        // Text rows expect surrounding spaces trimmed ("  /start.html " gives "/start.html") and
        // no preview refresh.
        zeile("TextStartseite", "TextStartseite", "tippen", "  /start.html ", "Startseite",
              "/start.html", false);
        zeile("Combo1 _blank", "Combo1", "position", "3", "StartseiteFenster", "3", false);
        zeile("Check2", "Check2", "klick", "", "FramesetNachladen", "0", false);
        zeile("TextFrameset", "TextFrameset", "tippen", " rahmen.html", "Frameset", "rahmen.html",
              false);
        zeile("SbFarben1(0)", "SbFarben1(0)", "farbe", "11", "SbGrund", "11", true);
        zeile("SbFarben1(1)", "SbFarben1(1)", "farbe", "12", "SbPfeil", "12", true);
        zeile("SbFarben1(2)", "SbFarben1(2)", "farbe", "13", "SbFace", "13", true);
        zeile("SbFarben1(3)", "SbFarben1(3)", "farbe", "14", "SbHintergrund", "14", true);
        zeile("SbFarben1(4)", "SbFarben1(4)", "farbe", "15", "Sb3DLinie3", "15", true);
        zeile("SbFarben1(5)", "SbFarben1(5)", "farbe", "16", "Sb3DLinie4", "16", true);
        zeile("SbFarben1(6)", "SbFarben1(6)", "farbe", "17", "Sb3DLinie1", "17", true);
        zeile("SbFarben1(7)", "SbFarben1(7)", "farbe", "18", "Sb3DLinie2", "18", true);
        zeile("baCheck1", "baCheck1", "klick", "", "BibLink", "0", true);
        zeile("baOption1(1)", "baOption1(1)", "klick", "", "BibAusricht", "1", true);
        zeile("baTextQuelle", "baTextQuelle", "tippen", " ../bibel/ ", "BibQuelle", "../bibel/",
              false);
        // Only spaces typed leaves an empty field value.
        zeile("baTextQuelle leer", "baTextQuelle", "tippen", "  ", "BibQuelle", "", false);
        zeile("baCombo1 FrameBibel", "baCombo1", "position", "4", "BibFenster", "4", false);
        // Together with the next row this expects the base style to tick box 2 only: adding box 9
        // gives "UE/LB/", removing box 2 gives "".
        zeile("baCheckBibel LB dazu", "baCheckBibel(9)", "klick", "", "BibUebers", "UE/LB/", true);
        zeile("baCheckBibel UE weg", "baCheckBibel(2)", "klick", "", "BibUebers", "", true);
    }

    void HandlerSchreibenIhrFeld() {
        QFETCH(QString, control);
        QFETCH(QString, aktion);
        QFETCH(QString, argument);
        QFETCH(QString, feld);
        QFETCH(QString, wert);
        QFETCH(bool, aktualisiert);
        // Snapshot of the whole style and the refresh counter before the action; every check below
        // is a difference against them.
        const Einstellung vorher = w->Modell().Stand().Aktuell();
        const int aktualisierungen = w->Vorschauansicht().Aktualisierungen();

        Ausfuehren(control, aktion, argument);

        QCOMPARE(Feldwert(w->Modell().Stand().Aktuell(), feld), wert);
        // No other field changed.
        Einstellung erwartet = w->Modell().Stand().Aktuell();
        // Every field but the named one must keep its value; f.Text set selects the text member
        // pointer, otherwise the number member f.Zahl is compared.
        for (const EinstellungFeld& f : EinstellungFelder())
            if (QString::fromUtf8(f.Name.data(), static_cast<qsizetype>(f.Name.size())) != feld) {
                if (f.Text)
                    QCOMPARE(erwartet.*f.Text, vorher.*f.Text);
                else
                    QCOMPARE(erwartet.*f.Zahl, vorher.*f.Zahl);
            }
        // Exactly one refresh or none, so a handler that refreshes twice also fails.
        QCOMPARE(w->Vorschauansicht().Aktualisierungen() - aktualisierungen, aktualisiert ? 1 : 0);
        // Any change through a handler leaves no preset selected, both in the model and in List1.
        QCOMPARE(w->Modell().Stand().Auswahl(), -1);
        QVERIFY(Control<QListWidget>(*w, "List1")->selectedItems().isEmpty());
    }

    void FreigabeFolgtDemKasten_data() {
        QTest::addColumn<QString>("kasten");
        QTest::addColumn<QStringList>("abhaengige");
        // Each checkbox with the controls whose enabled state must follow it.
        QTest::newRow("Check3") << "Check3"
                                << QStringList{"Label23", "TextStartseite", "Label11", "Combo1"};
        QTest::newRow("Check2") << "Check2" << QStringList{"Label22", "TextFrameset"};
        QStringList bibel{"baLabel1", "baLabel2",     "baLabel3",     "baLabel4",    "baTextQuelle",
                          "baCombo1", "baOption1(0)", "baOption1(1)", "baOption1(2)"};
        // Adds the ten boxes baCheckBibel(0) to baCheckBibel(9).
        for (int i = 0; i < 10; ++i)
            bibel << QStringLiteral("baCheckBibel(%1)").arg(i);
        QTest::newRow("baCheck1") << "baCheck1" << bibel;
        QTest::newRow("Check7") << "Check7" << QStringList{"Check1"};
    }

    void FreigabeFolgtDemKasten() {
        QFETCH(QString, kasten);
        QFETCH(QStringList, abhaengige);
        auto* k = Control<QCheckBox>(*w, kasten);
        // Runs through unchecked, then checked, clicking only when the box is not already in that
        // state, so the check holds whatever state the box starts in.
        for (bool an : {false, true}) {
            if (k->isChecked() != an)
                k->click();
            for (const QString& name : abhaengige)
                QVERIFY2(Control<QWidget>(*w, name)->isEnabled() == an, qPrintable(name));
        }
    }

    // kFolgeregeln in the window: clearing Check7 clears and locks Check1 as one change, and
    // the preset a run records keeps the rule as well.
    void Folgeregeln() {
        auto* check7 = Control<QCheckBox>(*w, "Check7");
        auto* check1 = Control<QCheckBox>(*w, "Check1");
        // Checked at the start because Basisstil sets Druckformat, the field row "Check1" shows
        // this box writes.
        QVERIFY(check1->isChecked());
        const int vorher = w->Vorschauansicht().Aktualisierungen();

        check7->click();
        QVERIFY(!check1->isChecked());
        QVERIFY(!check1->isEnabled());
        // Clearing Check7 writes ZeileKalender 0 and, through the rule, Druckformat 0 as well.
        QCOMPARE(w->Modell().Stand().Aktuell().ZeileKalender, 0);
        QCOMPARE(w->Modell().Stand().Aktuell().Druckformat, 0);
        // Check1's own handler neither refreshes nor deselects: one refresh in all.
        QCOMPARE(w->Vorschauansicht().Aktualisierungen() - vorher, 1);
        QCOMPARE(w->Modell().Stand().Auswahl(), -1);

        // Ticking Check7 again unlocks Check1 but leaves it cleared: the rule does not restore
        // Druckformat.
        check7->click();
        QVERIFY(check1->isEnabled());
        QVERIFY(!check1->isChecked());
        QCOMPARE(w->Modell().Stand().Aktuell().ZeileKalender, 1);
        QCOMPARE(w->Modell().Stand().Aktuell().Druckformat, 0);

        // Check1 is ticked and Check7 cleared once more, so the run starts from a state where the
        // rule has just cleared Druckformat.
        check1->click();
        check7->click();
        // The spy is attached before the click so a Beendet emitted early is not missed.
        QSignalSpy beendet(w->findChild<Laufsteuerung*>(), &Laufsteuerung::Beendet);
        // Queues Ja as the reply to the message the run asks, so the click does not wait on a
        // dialog.
        umgebung->Meldungen.Antworten({Antwort::Ja});
        Control<QPushButton>(*w, "BefErstellen")->click();
        QVERIFY(beendet.wait(60000));
        const auto& vorgaben = w->Modell().Stand().Vorgaben();
        // Finds the preset the run recorded by the substring "für 2026" in its name.
        const auto lauf = std::find_if(vorgaben.begin(), vorgaben.end(), [](const Einstellung& e) {
            return e.Name.find("für 2026") != std::string::npos;
        });
        QVERIFY(lauf != vorgaben.end());
        QCOMPARE(lauf->ZeileKalender, 0);
        QCOMPARE(lauf->Druckformat, 0);
        QVERIFY(EinstellungGueltig(*lauf));
    }

    // The boxes write BibUebers in the order of the Bibeluebersetzungen table, whatever the
    // order of the clicks; showing a record keeps its text, hidden codes and order included,
    // until the user ticks a box.
    void Bibeluebersetzungen_data() {
        // Columns: BibUebers of the picked style, boxes clicked in order, expected BibUebers
        // afterwards.
        QTest::addColumn<QString>("gezeigt");
        QTest::addColumn<QStringList>("klicks");
        QTest::addColumn<QString>("danach");
        // "HA/" shown, then box 9 and box 2 clicked: the result lists UE before LB despite the
        // click order, and HA is gone once a box is clicked.
        QTest::newRow("LB vor UE geklickt") << "HA/" << QStringList{"baCheckBibel(9)", "baCheckBibel(2)"}
                                           << "UE/LB/";
        QTest::newRow("gezeigt bleibt") << "LB/UE/HA/" << QStringList{} << "LB/UE/HA/";
        // Unticking box 9 in "LB/UE/HA/" rewrites the field from the boxes, leaving "UE/" only.
        QTest::newRow("Klick ordnet neu") << "LB/UE/HA/" << QStringList{"baCheckBibel(9)"}
                                         << "UE/";
    }
    void Bibeluebersetzungen() {
        QFETCH(QString, gezeigt);
        QFETCH(QStringList, klicks);
        QFETCH(QString, danach);
        Einstellung stil = Basisstil();
        // A name not among the presets, so VorgabeWaehlen stores the style before picking it.
        stil.Name = std::string(NamensPraefix) + "Übersetzungsfolge";
        stil.BibUebers = gezeigt.toStdString();
        VorgabeWaehlen(stil);

        for (const QString& kasten : klicks)
            Control<QCheckBox>(*w, kasten)->click();

        QCOMPARE(QString::fromStdString(w->Modell().Stand().Aktuell().BibUebers), danach);
    }

    void UebersetzungenAusStilSetzen_data() {
        QTest::addColumn<QString>("uebers");
        QTest::addColumn<bool>("ue");
        QTest::addColumn<bool>("lb");
        QTest::newRow("nur LB") << "LB/" << false << true;
        QTest::newRow("LB vor UE") << "LB/UE/" << true << true;
        // "HA/" ticks neither box 2 nor box 9.
        QTest::newRow("verborgene zählen nicht") << "HA/" << false << false;
    }

    // The boxes follow the field, and setting them leaves the field as it was.
    void UebersetzungenAusStilSetzen() {
        QFETCH(QString, uebers);
        QFETCH(bool, ue);
        QFETCH(bool, lb);
        Einstellung stil = Basisstil();
        stil.Name = std::string(NamensPraefix) + "Übersetzungen";
        stil.BibUebers = uebers.toStdString();
        VorgabeWaehlen(stil);
        QCOMPARE(Control<QCheckBox>(*w, "baCheckBibel(2)")->isChecked(), ue);
        QCOMPARE(Control<QCheckBox>(*w, "baCheckBibel(9)")->isChecked(), lb);
        // The field keeps its text as shown: "LB/UE/" stays in that order, although clicks would
        // write UE first.
        QCOMPARE(QString::fromStdString(w->Modell().Stand().Aktuell().BibUebers), uebers);
    }

    // Every built-in preset, shown by the controls, is written back unchanged; the preview
    // is refreshed once per pick.
    void JedeVorgabeUnveraendertUebernommen() {
        // Each built-in preset passes the full comparison in VorgabeWaehlen and costs exactly one
        // refresh.
        for (const Einstellung& vorgabe : EingebauteVorgaben()) {
            const int vorher = w->Vorschauansicht().Aktualisierungen();
            VorgabeWaehlen(vorgabe);
            QCOMPARE(w->Vorschauansicht().Aktualisierungen() - vorher, 1);
        }
        // Spot checks of what the controls show for the last one picked and a special one.
        Einstellung neon = EingebauteVorgaben()[14];
        // The extra suffix gives the copy a name of its own to be picked by.
        neon.Name += " 2";
        VorgabeWaehlen(neon);
        QVERIFY(Control<QAbstractButton>(*w, "Option3(1)")->isChecked());
        QCOMPARE(Control<NetFarben>(*w, "NetFarben5")->Colorindex(), 1.0);
        QCOMPARE(Control<NetFarben>(*w, "NetFarben6")->Colorindex(), 65.0);
    }

    void StdSetztAllesZurueck() {
        // Two changes first, so the reset below has something to undo besides the base style.
        Control<QAbstractButton>(*w, "Check6")->click();
        Control<SbFarben>(*w, "SbFarben1(2)")->setColorindex(30);
        // Picking the base style again puts a selection back, so the check that Command6 removes
        // it is meaningful.
        VorgabeWaehlen(Basisstil()); // selection present again
        const auto vorgaben = w->Modell().Stand().Vorgaben();
        const int vorher = w->Vorschauansicht().Aktualisierungen();

        Control<QPushButton>(*w, "Command6")->click();

        Einstellung erwartet = StandardEinstellung();
        // Frei1 is taken over from the current state, so it is left out of the comparison with the
        // standard style.
        erwartet.Frei1 = w->Modell().Stand().Aktuell().Frei1;
        QCOMPARE(w->Modell().Stand().Aktuell(), erwartet);
        QCOMPARE(w->Vorschauansicht().Aktualisierungen() - vorher, 1);
        QCOMPARE(w->Modell().Stand().Auswahl(), -1);
        QVERIFY(Control<QListWidget>(*w, "List1")->selectedItems().isEmpty());
        // Resetting changes the current style only; the preset list stays as it was.
        QCOMPARE(w->Modell().Stand().Vorgaben(), vorgaben);
        // The standard style leaves the start page link unticked, so its dependent field is
        // disabled again.
        QVERIFY(!Control<QCheckBox>(*w, "Check3")->isChecked());
        QVERIFY(!Control<QWidget>(*w, "TextStartseite")->isEnabled());
    }

    void AlleStdSetztNurRollbalkenZurueck() {
        // Sets the eight scrollbar colours to 20 through 27 and NetFarben5 to 33.
        for (int i = 0; i < 8; ++i)
            Control<SbFarben>(*w, QStringLiteral("SbFarben1(%1)").arg(i))->setColorindex(20 + i);
        Control<NetFarben>(*w, "NetFarben5")->setColorindex(33);
        // Stores the changed style as a preset and picks it, so a selection exists before
        // BefAlleStd is clicked.
        VorgabeWaehlen([&] {
            Einstellung e = w->Modell().Stand().Aktuell();
            e.Name = std::string(NamensPraefix) + "Rollbalken";
            return e;
        }());
        const Einstellung vorher = w->Modell().Stand().Aktuell();
        const int aktualisierungen = w->Vorschauansicht().Aktualisierungen();

        Control<QAbstractButton>(*w, "BefAlleStd")->click();

        Einstellung erwartet = vorher;
        // Only the eight scrollbar fields are expected at 0; NetFarben5's 33 and all other fields
        // stay as in vorher.
        erwartet.SbGrund = erwartet.Sb3DLinie1 = erwartet.SbPfeil = erwartet.Sb3DLinie4 =
            erwartet.SbFace = erwartet.Sb3DLinie2 = erwartet.Sb3DLinie3 = erwartet.SbHintergrund =
                0;
        QCOMPARE(w->Modell().Stand().Aktuell(), erwartet);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(Control<SbFarben>(*w, QStringLiteral("SbFarben1(%1)").arg(i))->Colorindex(),
                     0.0);
        QCOMPARE(w->Vorschauansicht().Aktualisierungen() - aktualisierungen, 1);
        QCOMPARE(w->Modell().Stand().Auswahl(), -1);
        QVERIFY(Control<QListWidget>(*w, "List1")->selectedItems().isEmpty());
        // After the click the focus is expected on the tab bar of TabStrip3.
        QCOMPARE(w->focusWidget(), Control<Registerleiste>(*w, "TabStrip3")->Tabs());
    }
};

TF_FENSTER_TEST_MAIN(EinstellungsbindungTest)
#include "einstellungsbindung_test.moc"
