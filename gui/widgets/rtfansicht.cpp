/*
 * Fills a read-only QTextEdit from an RtfDokument and maps the document's plain-text indices to
 * positions in the Qt text. Zeigen rebuilds the blocks paragraph by paragraph, and then
 * PositionenBerechnen rebuilds the table. The caret, hit-test and replacement methods all convert
 * through DokumentPosition and TextIndex on that table. A CR LF pair takes one Qt position and a
 * code point above U+FFFF takes two. ZeichenErsetzen changes the document copy and the Qt text
 * together.
 */
#include "gui/widgets/rtfansicht.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace tf::gui {
namespace {

// Characters the text document would take as block or line breaks (or frame marks) are shown
// as blanks, so that one plain-text character stays one view character.
char32_t Anzeigbar(char32_t cp) {
    if (cp == U'\t')
        return cp;
    // Each of these becomes one space, a one-position character, so the index table stays aligned
    // with the shown text.
    if (cp < 0x20 || cp == 0x2028 || cp == 0x2029 || cp == 0xFDD0 || cp == 0xFDD1)
        return U' ';
    return cp;
}

QString AnzeigeText(std::u32string_view text) {
    std::u32string t(text);
    std::transform(t.begin(), t.end(), t.begin(), Anzeigbar);
    return QString::fromStdU32String(t);
}

int Breite(char32_t cp) {
    // Qt stores a code point above U+FFFF as a UTF-16 surrogate pair, which is two positions:
    // U+1F600 gives 2 and U+00E9 gives 1.
    return cp > 0xFFFF ? 2 : 1;
}

QTextCharFormat QtZeichenformat(const tf::Zeichenformat& f) {
    QTextCharFormat z;
    z.setFontPointSize(f.Groesse / 2.0);
    z.setFontWeight(f.Fett ? QFont::Bold : QFont::Normal);
    z.setFontItalic(f.Kursiv);
    z.setFontUnderline(f.Unterstrichen);
    // A negative Farbe keeps the default text colour; otherwise red comes from bits 16 to 23, so
    // 0xFF8000 gives red 255, green 128, blue 0.
    if (f.Farbe >= 0)
        z.setForeground(QColor((f.Farbe >> 16) & 0xFF, (f.Farbe >> 8) & 0xFF, f.Farbe & 0xFF));
    return z;
}

Qt::Alignment QtAusrichtung(tf::Ausrichtung a) {
    switch (a) {
    case tf::Ausrichtung::Zentriert:
        return Qt::AlignHCenter;
    case tf::Ausrichtung::Rechts:
        return Qt::AlignRight;
    case tf::Ausrichtung::Blocksatz:
        return Qt::AlignJustify;
    case tf::Ausrichtung::Links:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

RtfAnsicht::RtfAnsicht(QWidget* eltern) : QTextEdit(eltern) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    document()->setDefaultFont(QFont("Arial", 12));
    // Tab stops every half inch, as rich-text documents assume.
    QTextOption option = document()->defaultTextOption();
    option.setTabStopDistance(logicalDpiX() / 2.0);
    document()->setDefaultTextOption(option);
    viewport()->setMouseTracking(true);
    // Showing an empty document fills positionen_ with at least one entry, which DokumentPosition
    // and TextIndex need for their clamping.
    Leeren();
}

void RtfAnsicht::Leeren() {
    RtfDokument leer;
    leer.Leeren();
    Zeigen(leer);
}

RtfErgebnis RtfAnsicht::DateiLaden(const std::filesystem::path& datei) {
    RtfDokument d;
    const RtfErgebnis e = d.DateiLaden(datei);
    // The view is rebuilt whatever the result, and the result is passed on unchanged.
    Zeigen(d);
    return e;
}

void RtfAnsicht::Zeigen(const RtfDokument& dokument) {
    dokument_ = dokument;
    QTextDocument* doc = document();
    doc->clear();
    QTextCursor c(doc);
    c.beginEditBlock();
    std::size_t index = 0; // plain-text index of the paragraph's first character
    const std::vector<Absatz> absaetze = dokument_.Absaetze();
    for (std::size_t k = 0; k < absaetze.size(); ++k) {
        std::size_t laenge = 0;
        for (const Abschnitt& a : absaetze[k].Abschnitte)
            laenge += a.Text.size();
        QTextBlockFormat block;
        block.setAlignment(QtAusrichtung(absaetze[k].Ausrichtung));
        // An empty paragraph takes its height from the format of its break.
        const QTextCharFormat umbruch = QtZeichenformat(dokument_.FormatBei(index + laenge));
        // A cleared document already holds one block, so the first paragraph formats that block
        // instead of inserting a new one.
        if (k == 0) {
            c.setBlockFormat(block);
            c.setBlockCharFormat(umbruch);
        } else {
            c.insertBlock(block, umbruch);
        }
        for (const Abschnitt& a : absaetze[k].Abschnitte)
            c.insertText(AnzeigeText(a.Text), QtZeichenformat(a.Format));
        // Skips the CR LF between paragraphs; with paragraphs of 5 and 3 characters, the second
        // starts at index 7.
        index += laenge + 2;
    }
    c.endEditBlock();
    PositionenBerechnen();
    CaretSetzen(0);
}

void RtfAnsicht::PositionenBerechnen() {
    const std::u32string& t = dokument_.Text();
    const std::size_t n = t.size();
    positionen_.assign(n + 1, 0);
    int pos = 0;
    // For the text a, b, CR, LF, c this yields 0, 1, 2, 2, 3 and the end 4, so both halves of the
    // pair share the block break at 2. A CR with no LF after it counts as one position.
    for (std::size_t k = 0; k < n;) {
        positionen_[k] = pos;
        if (t[k] == U'\r' && k + 1 < n && t[k + 1] == U'\n') {
            positionen_[k + 1] = pos;
            pos += 1;
            k += 2;
        } else {
            pos += Breite(t[k]);
            k += 1;
        }
    }
    positionen_[n] = pos;
}

int RtfAnsicht::DokumentPosition(std::size_t index) const {
    // An index past the end maps to the end position.
    return positionen_[std::min(index, positionen_.size() - 1)];
}

std::size_t RtfAnsicht::TextIndex(int position) const {
    // Returns the first index whose position is at or after the given one. With positions 0, 1, 2,
    // 2, 3, 4, position 2 gives the CR at index 2. A position inside a surrogate pair gives the
    // character after the pair, and positions past the end clamp to the text size.
    const auto it = std::lower_bound(positionen_.begin(), positionen_.end(), position);
    const auto index = static_cast<std::size_t>(it - positionen_.begin());
    return std::min(index, positionen_.size() - 1);
}

void RtfAnsicht::CaretSetzen(std::size_t index) {
    QTextCursor c(document());
    c.setPosition(DokumentPosition(index));
    setTextCursor(c);
}

std::size_t RtfAnsicht::CaretIndex() const {
    return TextIndex(textCursor().position());
}

void RtfAnsicht::CaretMitZeileOben(std::size_t index) {
    CaretSetzen(index);
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    (void)layout->documentSize(); // finishes the layout, so the scroll range is up to date
    const int pos = DokumentPosition(index);
    const QTextBlock block = document()->findBlock(pos);
    // The block's top plus the line's offset inside it is the line's y in document pixels, which
    // serves as the scroll bar value; setValue clamps it to the range.
    qreal y = layout->blockBoundingRect(block).top();
    if (const QTextLayout* zeilen = block.layout()) {
        const QTextLine zeile = zeilen->lineForTextPosition(pos - block.position());
        if (zeile.isValid())
            y += zeile.y();
    }
    verticalScrollBar()->setValue(static_cast<int>(y));
}

std::optional<std::size_t> RtfAnsicht::ZeichenBei(const QPoint& punkt) const {
    if (dokument_.Text().empty())
        return std::nullopt;
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const QPointF p =
        QPointF(punkt) + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int treffer = layout->hitTest(p, Qt::FuzzyHit);
    if (treffer < 0)
        return std::nullopt;
    const QTextBlock block = document()->findBlock(treffer);
    const QTextLayout* zeilen = block.layout();
    if (!zeilen || zeilen->lineCount() == 0)
        return TextIndex(block.position());
    const QPointF lokal = p - layout->blockBoundingRect(block).topLeft();
    for (int i = 0; i < zeilen->lineCount(); ++i) {
        const QTextLine zeile = zeilen->lineAt(i);
        const bool letzte = i + 1 == zeilen->lineCount();
        // Lines above the point are skipped, and the last line takes any point below it.
        if (!letzte && lokal.y() >= zeile.y() + zeile.height())
            continue;
        // CursorOnCharacter picks the character under x rather than the nearer gap between
        // characters.
        int stelle = zeile.xToCursor(lokal.x(), QTextLine::CursorOnCharacter);
        // Right of a wrapped line: its last character, not the first of the next line.
        const int ende = zeile.textStart() + zeile.textLength();
        if (!letzte && stelle >= ende)
            stelle = ende - 1;
        return TextIndex(block.position() + stelle);
    }
    return std::nullopt;
}

QPoint RtfAnsicht::PunktVon(std::size_t index) const {
    const std::u32string& t = dokument_.Text();
    const int pos = DokumentPosition(index);
    QTextCursor c(document());
    c.setPosition(pos);
    const QRect vor = cursorRect(c);
    // This x is kept when no next character follows on the same line: at the end of the text, at a
    // CR, or where the next character wraps.
    int x = vor.x() + 2;
    if (index < t.size() && t[index] != U'\r') {
        c.setPosition(pos + Breite(t[index]));
        const QRect nach = cursorRect(c);
        // Takes the midpoint of the character's span: a cursor x of 10 before it and 20 after it
        // gives 15.
        if (nach.y() == vor.y() && nach.x() > vor.x())
            x = (vor.x() + nach.x()) / 2;
    }
    return {x, vor.center().y()};
}

void RtfAnsicht::ZeichenErsetzen(std::size_t index, char32_t zeichen) {
    const std::u32string& t = dokument_.Text();
    if (index >= t.size())
        return;
    const char32_t alt = t[index];
    dokument_.ZeichenErsetzen(index, zeichen);
    // The character is read again after the document's change; if it is unchanged, the view is
    // left as it is.
    if (t[index] == alt)
        return;
    const int pos = DokumentPosition(index);
    QTextCursor c(document());
    c.setPosition(pos);
    // Selects the old character's Qt positions, two for a surrogate pair, so the insertion
    // replaces exactly that character.
    c.setPosition(pos + Breite(alt), QTextCursor::KeepAnchor);
    c.insertText(AnzeigeText(std::u32string(1, zeichen)),
                 QtZeichenformat(dokument_.FormatBei(index)));
    // Only a width change shifts later positions: replacing a with U+1F600 moves every later entry
    // up by one.
    if (Breite(alt) != Breite(zeichen))
        PositionenBerechnen();
}

void RtfAnsicht::Drucken(QPrinter& drucker) const {
    document()->print(&drucker);
}

void RtfAnsicht::mouseMoveEvent(QMouseEvent* ereignis) {
    // The base handling runs first, so the selection and caret are updated before listeners get
    // the signal.
    QTextEdit::mouseMoveEvent(ereignis);
    emit MausBewegt(ereignis->position().toPoint());
}

void RtfAnsicht::mouseReleaseEvent(QMouseEvent* ereignis) {
    QTextEdit::mouseReleaseEvent(ereignis);
    emit MausLosgelassen(ereignis->button(), ereignis->position().toPoint());
}

} // namespace tf::gui
