// The help page: the contents tree, its jumps into the real help document, copying and printing.
#include <QClipboard>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <fstream>

#include "core/data/zeichensatz.h"
#include "gui/app/hilfeseite.h"
#include "gui/widgets/rtfansicht.h"
#include "hilfen/eigenes_heim.h"

using namespace tf;
using namespace tf::gui;

namespace {

// The help document in the build tree; every test that builds Seite from it reads this file from
// disk.
const std::filesystem::path kHilfe =
    std::filesystem::path(TF_BINARY_DIR) / "Hilfe" / "Hilfe zum Editor für Tagesfunke.rtf";

// Walks all items in pre-order, parents before their children, and includes collapsed children
// because the iterator goes through the model rather than the visible rows. So index k-1 is node k
// as the tests number nodes.
QList<QTreeWidgetItem*> AlleKnoten(QTreeWidget* baum) {
    QList<QTreeWidgetItem*> alle;
    for (QTreeWidgetItemIterator it(baum); *it; ++it)
        alle << *it;
    return alle;
}

// Plain-text index of every paragraph that ends with the heading mark, in document order.
std::vector<std::size_t> MarkierteUeberschriften(const std::u32string& text) {
    std::vector<std::size_t> starts;
    std::size_t anfang = 0;
    // anfang can equal text.size() after a final CRLF, so the loop runs once more on an empty
    // paragraph. ende > anfang skips empty paragraphs, so text[ende - 1] never reads before
    // anfang. For U"A·\r\nB" this yields {0}: the first paragraph spans 0..2 and ends in ·; then
    // anfang=4, ende=5, 'B' is unmarked, and anfang=7 ends the loop.
    while (anfang <= text.size()) {
        std::size_t ende = text.find(U"\r\n", anfang);
        if (ende == std::u32string::npos)
            ende = text.size();
        if (ende > anfang && text[ende - 1] == U'\u00B7')
            starts.push_back(anfang);
        anfang = ende + 2;
    }
    return starts;
}

// When no CRLF follows, find returns npos, and npos - anfang exceeds what is left, so substr takes
// the rest of the text; anfang past the end makes substr throw.
std::u32string AbsatzAb(const std::u32string& text, std::size_t anfang) {
    return text.substr(anfang, text.find(U"\r\n", anfang) - anfang);
}

// seite is declared first, so it exists before the two findChild initializers run; each lookup is
// by object name and gives null if the page has no such child.
struct Seite {
    HilfeSeite seite;
    RtfAnsicht* ansicht = seite.findChild<RtfAnsicht*>("RtfHilfe");
    QTreeWidget* baum = seite.findChild<QTreeWidget*>("TreeView1");

    // Shown before loading, so the tree and view have real geometry for the mouse clicks and
    // scroll-bar checks the tests make.
    explicit Seite(const std::filesystem::path& dokument) {
        seite.show();
        seite.DokumentLaden(dokument);
        seite.HilfeEinrichten();
    }

    // knoten is 1-based. Scrolling first brings the item into the viewport; otherwise the centre
    // of its visual rect could lie outside the viewport and the click would miss the row.
    void Klicken(int knoten) {
        QTreeWidgetItem* k = AlleKnoten(baum).at(knoten - 1);
        baum->scrollToItem(k);
        QTest::mouseClick(baum->viewport(), Qt::LeftButton, {}, baum->visualItemRect(k).center());
    }
};

// Writes the RTF bytes unchanged in binary mode, so no newline translation happens. The stream is
// a temporary, so the file is closed before the path is returned.
std::filesystem::path Schreiben(const QTemporaryDir& ordner, const std::string& rtf) {
    const std::filesystem::path p = ordner.filePath("hilfe.rtf").toStdString();
    std::ofstream(p, std::ios::binary) << rtf;
    return p;
}

} // namespace

class HilfeSeiteTest : public QObject {
    Q_OBJECT

  private slots:
    void BaumVollstaendigAufgeklapptObereKnotenFett() {
        Seite s(kHilfe);
        const QList<QTreeWidgetItem*> alle = AlleKnoten(s.baum);
        QCOMPARE(alle.size(), kHilfethemenAnzahl);
        QStringList oben;
        for (QTreeWidgetItem* k : alle) {
            // Bold exactly on top-level nodes, and on no child.
            QCOMPARE(k->font(0).bold(), k->parent() == nullptr);
            if (!k->parent())
                oben << k->text(0);
            if (k->childCount() > 0)
                QVERIFY2(k->isExpanded(), qPrintable(k->text(0)));
        }
        QCOMPARE(oben, (QStringList{"Editor für Tagesfunke", "Tagesfunke erstellen",
                                    "Tagesfunke testen", "Tagesfunke verwenden", "Zum Schluss",
                                    "Veröffentlichen"}));
        // alle[7] is node 8; its title keeps its quotes and it sits under the register node.
        QCOMPARE(alle[7]->text(0), QString("\"Hintergrundfarbe\""));
        QCOMPARE(alle[7]->parent()->text(0), QString("Einstellregister \"Losung und Lehrtext\""));
        QCOMPARE(s.baum->currentItem(), alle[0]);
    }

    void ZuklappenKlapptWiederAuf() {
        Seite s(kHilfe);
        const QList<QTreeWidgetItem*> alle = AlleKnoten(s.baum);
        // collapseItem through the API is undone at once: nodes 5, 7 and 38 are each still
        // expanded when it returns.
        for (const int knoten : {5, 7, 38}) {
            s.baum->collapseItem(alle[knoten - 1]);
            QVERIFY(alle[knoten - 1]->isExpanded());
        }
        // A double click toggles the node, as the user would collapse it.
        const QRect r = s.baum->visualItemRect(alle[4]);
        QTest::mouseDClick(s.baum->viewport(), Qt::LeftButton, {}, r.center());
        QVERIFY(alle[4]->isExpanded());
    }

    // Every node jumps to its own marked heading in the shipped document, in the tree's order:
    // node 22 shares node 21's heading, repeated titles reach their n-th heading.
    void KnotenSpringtZuSeinerUeberschrift_data() {
        // One row per node, 1 to kHilfethemenAnzahl.
        QTest::addColumn<int>("knoten");
        for (int n = 1; n <= kHilfethemenAnzahl; ++n)
            QTest::addRow("Knoten %02d", n) << n;
    }

    void KnotenSpringtZuSeinerUeberschrift() {
        QFETCH(int, knoten);
        Seite s(kHilfe);
        const std::u32string& text = s.seite.Hilfetext();
        const std::vector<std::size_t> ueberschriften = MarkierteUeberschriften(text);
        // Nodes 21 and 22 share one heading, so there is one marked heading fewer than nodes. nr
        // maps node n to heading n-1 up to 21 and to n-2 after it: node 22 goes to heading 20 like
        // node 21, and node 23 goes to heading 21.
        QCOMPARE(ueberschriften.size(), std::size_t{kHilfethemenAnzahl - 1});
        const std::size_t nr = knoten <= 21 ? knoten - 1 : knoten - 2;
        const std::size_t anfang = ueberschriften[nr];
        // The heading paragraph is the node's topic title plus the mark; node 22 compares against
        // node 21's title at index 20.
        QCOMPARE(AbsatzAb(text, anfang),
                 Hilfethemen()[static_cast<std::size_t>(knoten == 22 ? 20 : knoten - 1)] + U"·");

        // Node 1 starts at the far end and every other node at 0, so in each case the caret begins
        // away from the heading it must reach.
        s.ansicht->CaretSetzen(knoten == 1 ? text.size() : 0); // start away from the target
        s.Klicken(knoten);
        // The jump leaves the caret one character past the heading paragraph's start, with nothing
        // selected.
        QCOMPARE(s.ansicht->CaretIndex(), anfang + 1);
        QVERIFY(!s.ansicht->textCursor().hasSelection());
        const QScrollBar* leiste = s.ansicht->verticalScrollBar();
        // Unless the view is already scrolled to its end, the heading's line must sit at the top
        // within 2 px; at the end of the document it cannot rise further, so only visibility is
        // required.
        if (leiste->value() < leiste->maximum())
            QVERIFY2(std::abs(s.ansicht->cursorRect().top()) <= 2,
                     qPrintable(QString::number(s.ansicht->cursorRect().top())));
        else
            QVERIFY(s.ansicht->viewport()->rect().contains(s.ansicht->cursorRect().center()));
    }

    // Headings missing from a document: the click leaves caret and view where they were. A
    // search that fails starts the next one from the beginning again, so with a single
    // "Textausrichtung" heading node 32 (third occurrence) lands on it, node 26 (second) not.
    void FehlendeUeberschrift_data() {
        QTest::addColumn<int>("knoten");
        // Rows with an empty value expect caret and scroll position unchanged.
        QTest::addColumn<QString>("ueberschrift"); // empty: no jump
        QTest::newRow("Ueberschrift ohne Marke") << 3 << QString();
        QTest::newRow("Marke vorhanden") << 2 << QString("Allgemein·");
        QTest::newRow("erstes Vorkommen") << 12 << QString("\"Textausrichtung\"·");
        QTest::newRow("zweites Vorkommen fehlt") << 26 << QString();
        QTest::newRow("drittes beginnt wieder vorn") << 32 << QString("\"Textausrichtung\"·");
        QTest::newRow("Mit 2. Zeile ohne Mit 1. Zeile") << 22 << QString();
    }

    void FehlendeUeberschrift() {
        QFETCH(int, knoten);
        QFETCH(QString, ueberschrift);
        // Builds a document whose only marked headings are Allgemein and "Textausrichtung", with
        // unmarked Systemvoraussetzungen between them. Sixty filler paragraphs on each side keep
        // them away from both ends, so any jump would change the scroll value.
        std::string rtf = "{\\rtf1 Anfang\\par ";
        for (int i = 0; i < 60; ++i)
            rtf += "Text\\par ";
        // \'b7 is the RTF hex escape that becomes the · mark MarkierteUeberschriften looks for.
        rtf += "Allgemein\\'b7\\par Systemvoraussetzungen\\par \"Textausrichtung\"\\'b7\\par ";
        for (int i = 0; i < 60; ++i)
            rtf += "Text\\par ";
        rtf += "Ende}";
        QTemporaryDir ordner;
        Seite s(Schreiben(ordner, rtf));
        // Moves caret and view into the first filler block and records both, so a click that finds
        // no heading can be shown to move neither.
        s.ansicht->CaretMitZeileOben(30);
        const std::size_t caret = s.ansicht->CaretIndex();
        const int oben = s.ansicht->verticalScrollBar()->value();
        s.Klicken(knoten);
        if (ueberschrift.isEmpty()) {
            QCOMPARE(s.ansicht->CaretIndex(), caret);
            QCOMPARE(s.ansicht->verticalScrollBar()->value(), oben);
        } else {
            const std::size_t neu = s.ansicht->CaretIndex();
            // neu - 1 undoes the one-past-start caret placement, so the paragraph read from there
            // must be the expected heading with its mark.
            QCOMPARE(QString::fromStdU32String(AbsatzAb(s.seite.Hilfetext(), neu - 1)),
                     ueberschrift);
        }
    }

    void OhneDokumentLeerUndBaumTrotzdem() {
        // A path that does not exist: the text stays empty, yet the tree is built in full and a
        // click leaves the caret at 0.
        Seite s("/nicht/vorhanden/hilfe.rtf");
        QVERIFY(s.seite.Hilfetext().empty());
        QVERIFY(s.ansicht->Text().empty());
        QCOMPARE(AlleKnoten(s.baum).size(), kHilfethemenAnzahl);
        s.Klicken(26);
        QCOMPARE(s.ansicht->CaretIndex(), std::size_t{0});
    }

    void AllesKopierenAlsRtfUndText_data() {
        QTest::addColumn<QString>("dokument");
        QTest::newRow("Hilfe") << QString::fromStdString(kHilfe.string());
        QTest::newRow("leer") << QString("/nicht/vorhanden.rtf");
    }

    void AllesKopierenAlsRtfUndText() {
        QFETCH(QString, dokument);
        Seite s(dokument.toStdString());
        // Seeds the clipboard with other text, so a button that copied nothing fails the RTF
        // checks below.
        QGuiApplication::clipboard()->setText("alt");
        s.seite.findChild<QPushButton*>("Command4")->click();
        const QMimeData* daten = QGuiApplication::clipboard()->mimeData();
        QVERIFY(daten);
        // Both RTF MIME types must carry the same bytes, and reloading them must reproduce the
        // view's text.
        const QByteArray rtf = daten->data("text/rtf");
        QCOMPARE(daten->data("application/rtf"), rtf);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        RtfDokument zurueck;
        QVERIFY(zurueck.Laden(rtf.toStdString()));
        QVERIFY(zurueck.Text() == s.ansicht->Text());
        // Line-break characters are skipped; formats are compared at every other position.
        for (std::size_t k = 0; k < zurueck.Text().size(); ++k)
            if (zurueck.Text()[k] != U'\r' && zurueck.Text()[k] != U'\n')
                QVERIFY(zurueck.FormatBei(k) == s.ansicht->Dokument().FormatBei(k));
        // The plain-text flavour uses LF where the view's text has CRLF.
        QCOMPARE(daten->text(), QString::fromStdU32String(s.ansicht->Text()).replace("\r\n", "\n"));
        QCOMPARE(daten->text().isEmpty(), s.ansicht->Text().empty());
        // No busy cursor may be left behind after copying.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void DruckenMitDialog() {
        Seite s(kHilfe);
        QTemporaryDir ordner;
        const QString pdf = ordner.filePath("hilfe.pdf");
        bool bereichAus = false;
        bool auswahlAus = false;
        bool annehmen = false;
        // The hook stands in for the real dialog: it records whether page range and selection are
        // switched off, points the printer at a PDF in the temporary folder, and returns annehmen
        // as accept or cancel.
        s.seite.DruckdialogSetzen([&](QPrintDialog& d) {
            bereichAus = !d.testOption(QAbstractPrintDialog::PrintPageRange);
            auswahlAus = !d.testOption(QAbstractPrintDialog::PrintSelection);
            d.printer()->setOutputFormat(QPrinter::PdfFormat);
            d.printer()->setOutputFileName(pdf);
            return annehmen;
        });
        QPushButton* drucken = s.seite.findChild<QPushButton*>("Command5");
        drucken->click();
        QVERIFY(bereichAus && auswahlAus);
        // The first click is cancelled, so no file may exist yet.
        QVERIFY2(!QFile::exists(pdf), "cancelled: nothing printed");

        annehmen = true;
        // Selects characters 10 to 20 before the accepted print; printing must clear that
        // selection.
        QTextCursor markiert = s.ansicht->textCursor();
        markiert.setPosition(10);
        markiert.setPosition(20, QTextCursor::KeepAnchor);
        s.ansicht->setTextCursor(markiert);
        drucken->click();
        QVERIFY(!s.ansicht->textCursor().hasSelection());
        QFile datei(pdf);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        const QByteArray inhalt = datei.readAll();
        QVERIFY(inhalt.startsWith("%PDF"));
        // Counts page objects in three spellings of the key's ending; the trailing newline, space
        // or > excludes the /Type /Pages tree node. At least five pages means more than ten
        // selected characters were printed.
        QVERIFY2(inhalt.count("/Type /Page\n") + inhalt.count("/Type /Page ") +
                         inhalt.count("/Type /Page>") >=
                     5,
                 "the whole document, on several pages");
    }
};

TF_QTEST_MAIN_EIGENES_HEIM(HilfeSeiteTest)
#include "hilfeseite_test.moc"
