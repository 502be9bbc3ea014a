// The rich-text view: the reader's plain-text indices and the view's positions stay one mapping
// (CR LF is two characters in the reader, one break in the view), formats show, the character
// under a point, one-character replacement, and the caret line scrolled to the top.
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include "core/data/zeichensatz.h"
#include "gui/widgets/rtfansicht.h"
#include "hilfen/eigenes_heim.h"

using namespace tf;
using namespace tf::gui;

namespace {

// Paragraphs with an empty one, a tab, letters beyond U+FFFF, a long wrapping paragraph.
const std::string kGemischt =
    "{\\rtf1 Gr\\'fc\\'dfe\\tab x\\par\\par \\u-10179?\\u-8704? Stern & mehr\\par "
    "\\b fett\\b0  und \\i kursiv\\i0\\par "
    "Ein langer Absatz, der in der schmalen Ansicht mehrmals umbrechen muss, damit auch die "
    "Zeichen der zweiten und dritten Zeile gefunden werden, wenn der Zeiger auf ihnen steht.}";

// Loads the RTF into a document. A fixture that fails to load stops the whole run through qFatal
// instead of failing a single test, so every test here starts from a loaded document.
RtfDokument Dokument(const std::string& rtf) {
    RtfDokument d;
    if (!d.Laden(rtf))
        qFatal("fixture does not load");
    return d;
}

// QTextDocument::characterAt returns QChar::ParagraphSeparator at a paragraph break, and the first
// test expects that value where the reader holds CR or LF.
QChar AnsichtZeichen(const RtfAnsicht& a, int pos) {
    return a.document()->characterAt(pos);
}

} // namespace

class RtfAnsichtTest : public QObject {
    Q_OBJECT

  private slots:
    // Checks that every reader index k goes to a view position and back. Both characters of a CR
    // LF share one separator position, and TextIndex gives the CR's index. For "a\r\nb", the
    // reader's indices 0 to 3 go to view positions 0, 1, 1 and 2. Index 2 (LF) maps to position 1,
    // which reads back as 1, so the test expects k - 1.
    void IndexUndPositionSindEineAbbildung() {
        RtfAnsicht a;
        a.resize(220, 200);
        a.show();
        a.Zeigen(Dokument(kGemischt));
        const std::u32string& t = a.Text();
        for (std::size_t k = 0; k < t.size(); ++k) {
            const int pos = a.DokumentPosition(k);
            if (t[k] == U'\r' || t[k] == U'\n') {
                QCOMPARE(AnsichtZeichen(a, pos), QChar(QChar::ParagraphSeparator));
                QCOMPARE(a.TextIndex(pos), t[k] == U'\r' ? k : k - 1);
                continue;
            }
            // A letter beyond U+FFFF is one char32_t in the reader but two QChars in the view.
            // Comparing erwartet.size() units from pos checks the whole pair, not only its first
            // half.
            const QString erwartet = QString::fromStdU32String(std::u32string(1, t[k]));
            QCOMPARE(a.document()->toPlainText().mid(pos, erwartet.size()), erwartet);
            QCOMPARE(a.TextIndex(pos), k);
        }
        // The index one past the end maps to characterCount() - 1, because QTextDocument counts a
        // final paragraph separator. Indices further out clamp to that same position.
        QCOMPARE(a.DokumentPosition(t.size()), a.document()->characterCount() - 1);
        QCOMPARE(a.DokumentPosition(t.size() + 5), a.DokumentPosition(t.size()));
    }

    // PunktVon(k) gives a point for index k, and ZeichenBei must give k back. Points outside the
    // 220×300 viewport are skipped, since they are not shown. zeilen keeps the largest y reached,
    // so a value above 100 proves that characters on the long paragraph's wrapped lines were found
    // too.
    void ZeichenUnterDemZeiger() {
        RtfAnsicht a;
        a.resize(220, 300);
        a.show();
        a.Zeigen(Dokument(kGemischt));
        const std::u32string& t = a.Text();
        int zeilen = 0;
        for (std::size_t k = 0; k < t.size(); ++k) {
            if (t[k] == U'\r' || t[k] == U'\n')
                continue;
            const QPoint p = a.PunktVon(k);
            if (!a.viewport()->rect().contains(p))
                continue;
            QCOMPARE(a.ZeichenBei(p), std::optional<std::size_t>(k));
            zeilen = std::max(zeilen, p.y());
        }
        QVERIFY2(zeilen > 100, "the long paragraph wraps over several lines");
    }

    void FormateUndAusrichtungSichtbar() {
        RtfAnsicht a;
        a.Zeigen(Dokument("{\\rtf1{\\colortbl ;\\red0\\green0\\blue128;}\\qc\\fs32\\b T\\par"
                          "\\pard\\plain\\i k\\plain\\ul u\\plain\\cf1 f\\par\\qr r\\par\\qj j}"));
        // QTextCursor::charFormat returns the format of the character before the cursor, so the
        // cursor goes one position past the character asked for. Index 0 is "T", 1 and 2 are the
        // CR LF of its break, and 3, 4 and 5 are "k", "u" and "f". \fs32 counts half points, so
        // the test expects 16 points.
        const auto format = [&](std::size_t index) {
            QTextCursor c(a.document());
            c.setPosition(a.DokumentPosition(index) + 1);
            return c.charFormat();
        };
        QCOMPARE(format(0).fontWeight(), int(QFont::Bold));
        QCOMPARE(format(0).fontPointSize(), 16.0);
        QVERIFY(format(3).fontItalic());
        QVERIFY(format(4).fontUnderline());
        QVERIFY(!format(4).fontItalic());
        QCOMPARE(format(5).foreground().color(), QColor(0, 0, 128));
        QCOMPARE(format(5).fontPointSize(), 12.0);
        // One expected alignment for each paragraph, in block order: \qc, then \pard (left), \qr
        // and \qj. The mask drops any vertical flags before comparing.
        const QList<Qt::Alignment> erwartet = {Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight,
                                               Qt::AlignJustify};
        QTextBlock b = a.document()->begin();
        for (const Qt::Alignment ausrichtung : erwartet) {
            QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, ausrichtung);
            b = b.next();
        }
    }

    void ZeichenErsetzenHaeltPositionen() {
        RtfAnsicht a;
        // Reader text before the replacements: 0 is the letter beyond U+FFFF, then "&", "x", the
        // bold "&", CR, LF, "y", "&". The view holds two units for index 0 until it becomes "x".
        // After that, every later position is one smaller: the LF at index 5 now lands on the
        // separator at view position 4.
        a.Zeigen(Dokument("{\\rtf1 \\u-10179?\\u-8704?&x\\b &\\par y&}"));
        const std::u32string vorher = a.Text();
        for (std::size_t k = 0; k < vorher.size(); ++k)
            if (vorher[k] == U'&')
                a.ZeichenErsetzen(k, U' ');
        a.ZeichenErsetzen(0, U'x'); // a character beyond U+FFFF becomes one of the plane 0
        QCOMPARE(U32ZuUtf8(a.Text()), std::string("x x \r\ny "));
        QCOMPARE(a.document()->toPlainText(), QString("x x \ny "));
        QCOMPARE(a.DokumentPosition(5), 4); // "y" after the break, one position left of before
        // The "&" replaced at index 3 stood inside \b. The space that replaces it must stay bold
        // both in the reader's document and in the view.
        QVERIFY(a.Dokument().FormatBei(3).Fett);
        QTextCursor c(a.document());
        c.setPosition(a.DokumentPosition(3) + 1);
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
    }

    void ZeileDesCaretsObenImBild() {
        std::string rtf = "{\\rtf1 ";
        for (int i = 0; i < 120; ++i)
            rtf += "Zeile " + std::to_string(i) + "\\par ";
        rtf += "Ende}";
        RtfAnsicht a;
        a.resize(300, 200);
        a.show();
        a.Zeigen(Dokument(rtf));
        // Every character before "Zeile 50" is ASCII, so the byte offset that find returns in the
        // UTF-8 text equals the char32_t index that CaretMitZeileOben expects.
        const std::size_t mitte = U32ZuUtf8(a.Text()).find("Zeile 50");
        a.CaretMitZeileOben(mitte + 1);
        QCOMPARE(a.CaretIndex(), mitte + 1);
        QVERIFY(!a.textCursor().hasSelection());
        QVERIFY2(std::abs(a.cursorRect().top()) <= 2,
                 qPrintable(QString::number(a.cursorRect().top())));

        // Near the end the scroll range stops: the view shows the last page.
        a.CaretMitZeileOben(a.Text().size() - 1);
        QCOMPARE(a.verticalScrollBar()->value(), a.verticalScrollBar()->maximum());
        QVERIFY(a.viewport()->rect().contains(a.cursorRect().center()));
    }

    // An empty view gives no character under any point. A failed DateiLaden returns false and
    // leaves the reader text and the view empty.
    void LeeresDokument() {
        RtfAnsicht a;
        a.show();
        QVERIFY(a.Text().empty());
        QCOMPARE(a.ZeichenBei(QPoint(10, 10)), std::optional<std::size_t>());
        QVERIFY(!a.DateiLaden("/nicht/vorhanden.rtf"));
        QVERIFY(a.Text().empty());
        QCOMPARE(a.document()->toPlainText(), QString());
    }
};

TF_QTEST_MAIN_EIGENES_HEIM(RtfAnsichtTest)
#include "rtfansicht_test.moc"
