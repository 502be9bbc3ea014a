// The window for a screen reader and for the keyboard: every control of the five pages (and of
// the five settings groups) has an accessible name, the captions name their controls, and Tab
// walks the visible page without entering the preview.
#include <QAccessible>
#include <QAbstractButton>
#include <QListView>
#include <QTabBar>
#include <QWebEngineView>
#include <QSet>

#include "gui/widgets/farbliste.h"
#include "gui/widgets/registerleiste.h"
#include "hilfen/fensterumgebung.h"

using namespace tf;
using namespace tf::gui;
using namespace tf::gui::test;

namespace {

// Roles a user works with; such an element, or any that takes the focus, needs a name.
bool Bedienelement(const QAccessibleInterface& i) {
    switch (i.role()) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Tree:
    case QAccessible::TreeItem:
    case QAccessible::Table:
    case QAccessible::PageTabList:
    case QAccessible::PageTab:
    case QAccessible::ScrollBar:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Link:
        return true;
    case QAccessible::StaticText: // a label, also one whose text can be selected
        return false;
    default:
        return i.state().focusable;
    }
}

// Where an element sits, for the failure message: the nearest object name above it.
QString Ort(QAccessibleInterface* i) {
    for (QAccessibleInterface* p = i; p; p = p->parent())
        if (p->object() && !p->object()->objectName().isEmpty())
            return p->object()->objectName();
    return QStringLiteral("?");
}

// Collects every visible control below `i` without a name. The page inside a web view is the
// browser engine's; only the view itself is checked.
void OhneNamen(QAccessibleInterface* i, QStringList& fehlend, int tiefe = 0) {
    if (!i || tiefe > 40 || i->state().invisible)
        return;
    if (Bedienelement(*i) && i->text(QAccessible::Name).trimmed().isEmpty())
        fehlend << QStringLiteral("%1 (Rolle %2)").arg(Ort(i)).arg(int(i->role()));
    if (i->object() && i->object()->inherits("QWebEngineView"))
        return;
    for (int k = 0; k < i->childCount(); ++k)
        OhneNamen(i->child(k), fehlend, tiefe + 1);
}

bool InVorschau(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (qobject_cast<const QWebEngineView*>(w))
            return true;
    return false;
}

QString Name(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

} // namespace

class ZugaenglichkeitTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FensterUmgebung> umgebung;
    Bibeltext* w = nullptr;

  private slots:
    void init() {
        umgebung = std::make_unique<FensterUmgebung>();
        w = &umgebung->Fenster();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    void cleanup() { umgebung.reset(); }

    // Tab from the year list, the last control of page 1, goes straight to the page tabs.
    void TabVonDerJahreslisteZuDenSeitenreitern() {
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The preview itself takes Tab focus: without care Tab would enter it.
        bool vorschauNimmtTab = false;
        for (QWidget* kind : Control<QWidget>(*w, "WB1")->findChildren<QWidget*>())
            vorschauNimmtTab |= (kind->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
        QVERIFY(vorschauNimmtTab);
        QListView* list2 = Control<QListView>(*w, "List2");
        list2->setFocus(Qt::TabFocusReason);
        QVERIFY(list2->hasFocus());
        QTest::keyClick(list2, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Control<Registerleiste>(*w, "TabStrip1")->Tabs());
        // and back with Shift+Tab
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list2));
    }

    // On every page Tab visits the page's controls once each, never a preview, and comes back
    // to the page tabs.
    void TabDurchJedeSeiteOhneVorschau() {
        QVERIFY(QTest::qWaitForWindowActive(w));
        // A written year, so that page 2 has its controls enabled.
        for (const char* datei : {"kalender.html", "0417.html"}) {
            const fs::path p = umgebung->Bereich().Datenordner / "2026" / datei;
            fs::create_directories(p.parent_path());
            QFile f(QString::fromStdString(p.string()));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<html></html>");
        }
        QTabBar* reiter = Control<Registerleiste>(*w, "TabStrip1")->Tabs();
        for (int seite = 1; seite <= 5; ++seite) {
            w->RegisterEinrichten(seite);
            reiter->setFocus(Qt::TabFocusReason);
            QSet<QWidget*> besucht;
            for (int schritt = 0;; ++schritt) {
                QVERIFY2(schritt < 200, qPrintable(QString("Seite %1: kein Rückweg").arg(seite)));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* fokus = QApplication::focusWidget();
                if (fokus == reiter)
                    break;
                QVERIFY2(!InVorschau(fokus), qPrintable(QString("Seite %1").arg(seite)));
                QVERIFY2(!besucht.contains(fokus), qPrintable(fokus->objectName()));
                QVERIFY2(w->findChild<QWidget*>(QString("Karte(%1)").arg(seite))->isAncestorOf(fokus),
                         qPrintable(fokus->objectName()));
                besucht.insert(fokus);
            }
            QVERIFY2(!besucht.isEmpty(), qPrintable(QString("Seite %1").arg(seite)));
        }
    }

    // F6 enters the shown page's preview and leaves it for the control before.
    void F6InDieVorschauUndZurueck() {
        QVERIFY(QTest::qWaitForWindowActive(w));
        QWidget* kasten = Control<QWidget>(*w, "Check6");
        kasten->setFocus(Qt::TabFocusReason);
        QTest::keyClick(kasten, Qt::Key_F6);
        QVERIFY(InVorschau(QApplication::focusWidget()));
        QVERIFY(Control<QWidget>(*w, "WB1")->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == Control<QWidget>(*w, "WB1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), kasten);
    }

    // A right click on the year list keeps the marked year (its context menu still opens).
    void RechtsklickAufDieJahreslisteWaehltNichts() {
        QListView* list2 = Control<QListView>(*w, "List2");
        QVERIFY(list2->model()->rowCount() >= 2);
        QCOMPARE(w->Modell().MarkiertesJahr()->Text(), std::string("2026"));
        const QRect zweite = list2->visualRect(list2->model()->index(1, 0));
        QTest::mouseClick(list2->viewport(), Qt::RightButton, {}, zweite.center());
        QCOMPARE(w->Modell().MarkiertesJahr()->Text(), std::string("2026"));
        QTest::mouseClick(list2->viewport(), Qt::LeftButton, {}, zweite.center());
        QCOMPARE(w->Modell().MarkiertesJahr()->Text(), std::string("2027"));
    }

    // All five pages, page 1 with each of its five settings groups.
    void JedesBedienelementHatEinenNamen() {
        QStringList fehlend;
        for (int seite = 1; seite <= 5; ++seite) {
            w->RegisterEinrichten(seite);
            for (int gruppe = 1; gruppe <= (seite == 1 ? 5 : 1); ++gruppe) {
                w->RegisterEinrichtenEinst(gruppe);
                OhneNamen(QAccessible::queryAccessibleInterface(w), fehlend);
            }
        }
        fehlend.removeDuplicates();
        QVERIFY2(fehlend.isEmpty(), qPrintable("Ohne Namen: " + fehlend.join(", ")));
    }

    // A list or field is named by its caption, a button without words by its tooltip.
    void NamenKommenVonBeschriftungUndTooltip_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("Liste der Vorgaben") << "List1" << "Gespeicherte Einstellungen";
        QTest::newRow("Schriftliste") << "ListSchriftLosung" << "Schriftfamilie";
        QTest::newRow("Jahresliste") << "List2"
                                     << "Liste aller Jahre, für die Losungsdaten vorhanden sind";
        QTest::newRow("Bildknopf") << "BefLöschen" << "Markierte Einstellung aus der Liste löschen";
        QTest::newRow("Ausrichtungsknopf") << "Option1(1)" << "Losungs- und Lehrtext zentriert";
        QTest::newRow("Inhalt der Hilfe") << "TreeView1" << "Inhalt";
        QTest::newRow("Profile") << "ListeProfile" << "Profile";
        QTest::newRow("Port") << "TextPort" << "Port";
        QTest::newRow("Passwort") << "TextPasswort" << "Passwort";
        QTest::newRow("Schlüsselknopf") << "BefSchluessel" << "Schlüsseldatei wählen";
        QTest::newRow("Jahre zum Veröffentlichen") << "ListeJahre" << "Veröffentlichen";
        QTest::newRow("Testansicht") << "WB2" << "Zuletzt erstellte Tagesfunke";
    }

    void NamenKommenVonBeschriftungUndTooltip() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QCOMPARE(Name(Control<QWidget>(*w, control)), name);
    }

    // The colour list is a list of its rows, named by its caption; the marked row is selected.
    void FarblisteIstEineListeIhrerZeilen() {
        auto* liste = Control<FarbListe>(*w, "NetFarben5");
        liste->setColorindex(17);
        QAccessibleInterface* bild = QAccessible::queryAccessibleInterface(liste->BildP2());
        QCOMPARE(bild->role(), QAccessible::List);
        QCOMPARE(bild->text(QAccessible::Name), QString("Hintergrundfarbe"));
        QCOMPARE(bild->childCount(), 140);
        QAccessibleInterface* zeile = bild->child(16);
        QCOMPARE(zeile->role(), QAccessible::ListItem);
        QVERIFY(zeile->text(QAccessible::Name).startsWith("17 "));
        QVERIFY(zeile->state().selected);
        QVERIFY(!bild->child(15)->state().selected);
        QCOMPARE(bild->indexOfChild(zeile), 16);
        QCOMPARE(zeile->parent(), bild);

        auto* sb = Control<FarbListe>(*w, "SbFarben1(0)");
        QAccessibleInterface* sbBild = QAccessible::queryAccessibleInterface(sb->BildP2());
        QCOMPARE(sbBild->text(QAccessible::Name), QString("Grundfarbe"));
        QCOMPARE(sbBild->childCount(), 141); // with the standard row
    }
};

TF_FENSTER_TEST_MAIN(ZugaenglichkeitTest)
#include "zugaenglichkeit_test.moc"
