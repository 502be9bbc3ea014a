/*
 * Shows the help document, builds a contents tree from a fixed topic table, and offers copying and
 * printing of the whole text. HilfeEinrichten builds one tree item per kBaum entry and stores its
 * 1-based node number in it. Clicking an item, or moving to it, calls ThemaZeigen. ThemaZeigen
 * uses HilfeFundstelle to find the topic's title followed by a middle dot in the text that
 * DokumentLaden stored, and moves the caret there. DokumentLaden must run before any topic can be
 * found.
 */
#include "gui/app/hilfeseite.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>

#include <string_view>
#include <vector>

#include "core/data/zeichensatz.h"
#include "gui/basis/platzieren.h"
#include "gui/widgets/rtfansicht.h"

namespace tf::gui {
namespace {

// Controls how a table title becomes the tree text and the heading searched for. Schlicht is used
// as it stands, Zitiert is put in double quotes, and Register gets the prefix Einstellregister and
// quotes.
enum class Titelform { Schlicht, Zitiert, Register };

// Nodes are numbered from 1 by their position in kBaum. Eltern refers to that number and must
// point to an earlier entry, because HilfeEinrichten attaches each item to a parent item that was
// already built.
struct Knoten {
    std::u32string_view Text;
    Titelform Form;
    int Eltern; // node number of the parent, 0 for a top-level node
};

// clang-format off
constexpr std::array<Knoten, kHilfethemenAnzahl> kBaum{{
    {U"Editor für Tagesfunke", Titelform::Schlicht, 0},
    {U"Allgemein", Titelform::Schlicht, 1},
    {U"Systemvoraussetzungen", Titelform::Schlicht, 1},
    {U"Losungsdaten", Titelform::Schlicht, 1},
    {U"Tagesfunke erstellen", Titelform::Schlicht, 0},
    {U"Allgemein", Titelform::Schlicht, 5},
    {U"Losung und Lehrtext", Titelform::Register, 5},
    {U"Hintergrundfarbe", Titelform::Zitiert, 7},
    {U"Schriftfarbe", Titelform::Zitiert, 7},
    {U"Schriftfamilie", Titelform::Zitiert, 7},
    {U"Schrift groß", Titelform::Zitiert, 7},
    {U"Textausrichtung", Titelform::Zitiert, 7},
    {U"Mit Leerzeile vor ...", Titelform::Zitiert, 7},
    {U"Titelzeilen", Titelform::Register, 5},
    {U"Hintergrundfarbe 1. Zeile", Titelform::Zitiert, 14},
    {U"Hintergrundfarbe 2. Zeile", Titelform::Zitiert, 14},
    {U"Schriftfarbe", Titelform::Zitiert, 14},
    {U"Mit Zeile 'Zum Kalender'", Titelform::Zitiert, 14},
    {U"Mit Druckformatseiten", Titelform::Zitiert, 14},
    {U"Mit Zeile 'Tag zurück'", Titelform::Zitiert, 14},
    {U"Mit 1. Zeile", Titelform::Zitiert, 14},
    {U"Mit 2. Zeile", Titelform::Zitiert, 14},
    {U"Pfeile schwarz / weiß", Titelform::Zitiert, 14},
    {U"Hyperlinks", Titelform::Register, 5},
    {U"Hyperlinkfarbe", Titelform::Zitiert, 24},
    {U"Textausrichtung", Titelform::Zitiert, 24},
    {U"Hyperlink zu meiner Startseite einrichten", Titelform::Zitiert, 24},
    {U"Mein Frameset ggf. nachladen", Titelform::Zitiert, 24},
    {U"Scrollbar", Titelform::Register, 5},
    {U"Bibeltextanzeige", Titelform::Register, 5},
    {U"Mit Hyperlinks zur Bibeltextanzeige", Titelform::Zitiert, 30},
    {U"Textausrichtung", Titelform::Zitiert, 30},
    {U"Quelle (ohne Datenordner)", Titelform::Zitiert, 30},
    {U"Fensterart", Titelform::Zitiert, 30},
    {U"Angabe der Bibelübersetzung", Titelform::Zitiert, 30},
    {U"Tagesfunke testen", Titelform::Schlicht, 0},
    {U"Tagesfunke verwenden", Titelform::Schlicht, 0},
    {U"Zum Schluss", Titelform::Schlicht, 0},
    {U"Hinweis", Titelform::Schlicht, 38},
    {U"Hilfe kopieren / drucken", Titelform::Schlicht, 38},
    // After the topics of the first edition, so that their node numbers stay.
    {U"Veröffentlichen", Titelform::Schlicht, 0},
}};
// clang-format on

constexpr char32_t kMarke = U'\u00B7'; // middle dot after a heading's title

// For example, the Register entry "Titelzeilen" becomes Einstellregister "Titelzeilen", and the
// Zitiert entry Schriftfarbe becomes "Schriftfarbe" with the quotes included.
std::u32string Titel(const Knoten& k) {
    switch (k.Form) {
    case Titelform::Zitiert:
        return U"\"" + std::u32string(k.Text) + U"\"";
    case Titelform::Register:
        return U"Einstellregister \"" + std::u32string(k.Text) + U"\"";
    case Titelform::Schlicht:
        break;
    }
    return std::u32string(k.Text);
}

// 1-based position of `teil` in `text` from the 1-based position `start`; 0 when not found.
std::size_t InStr(std::size_t start, const std::u32string& text, const std::u32string& teil) {
    // start - 1 turns the 1-based start into find's 0-based offset. The callers pass at least 1. A
    // start past the end makes find return npos, which gives 0.
    const std::size_t p = text.find(teil, start - 1);
    return p == std::u32string::npos ? 0 : p + 1;
}

// Copied plain text gets bare line feeds instead of CR LF.
QString PlainText(const std::u32string& text) {
    return QString::fromStdU32String(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

const std::array<std::u32string, kHilfethemenAnzahl>& Hilfethemen() {
    // Built once, on the first call, from kBaum. Later calls return the same array.
    static const auto kThemen = [] {
        std::array<std::u32string, kHilfethemenAnzahl> t;
        for (std::size_t i = 0; i < kBaum.size(); ++i)
            t[i] = Titel(kBaum[i]);
        return t;
    }();
    return kThemen;
}

std::optional<std::size_t> HilfeFundstelle(const std::u32string& hilfetext, int knoten) {
    // Node numbers outside 1 to kHilfethemenAnzahl find nothing.
    if (knoten < 1 || knoten > kHilfethemenAnzahl)
        return std::nullopt;
    const auto& themen = Hilfethemen();
    std::u32string suche = themen[static_cast<std::size_t>(knoten - 1)];
    if (OhneRandLeerzeichen(suche).empty())
        return std::nullopt;
    int c = knoten;
    // Both title-row boxes of the calendar share one heading.
    if (OhneRandLeerzeichen(suche) == U"\"Mit 2. Zeile\"") {
        suche = U"\"Mit 1. Zeile\"";
        c = knoten - 1;
    }
    // i counts the earlier topics with the same title, so that repeated titles reach their own
    // heading. For example, "Schriftfarbe" in quotes is node 9 and node 17. For node 17, i becomes
    // 1, and the second occurrence in the text is taken.
    int i = 0;
    for (int k = 1; k < c; ++k)
        if (themen[static_cast<std::size_t>(k - 1)] == suche)
            ++i;
    const std::u32string schluessel = suche + kMarke;
    // The (i + 1)-th occurrence; a failed search starts the next one from the beginning again.
    std::size_t start = 1;
    std::size_t p = 0;
    for (int k = 0; k <= i; ++k) {
        p = InStr(start, hilfetext, schluessel);
        start = p + 1;
    }
    if (p == 0)
        return std::nullopt;
    return p; // as a 0-based index: just after the heading's first character
}

HilfeSeite::HilfeSeite(QWidget* eltern)
    : QWidget(eltern), druckdialog_([](QPrintDialog& d) { return d.exec() == QDialog::Accepted; }) {
    // The page has a fixed 777 by 505 size, and its children fill it to the bottom edge. The text
    // view spans 24 + 481 = 505, and the tree spans 120 + 385 = 505.
    setFixedSize(777, 505);

    label16_ = Bezeichnung(this, "Label16", "Hilfe zum Programm:", QPoint(0, 8));
    rtfHilfe_ = Platzieren(new RtfAnsicht(this), "RtfHilfe", {0, 24, 545, 481});
    command4_ = Platzieren(new QPushButton("Alles kopieren", this), "Command4", {560, 24, 217, 25});
    command5_ = Platzieren(new QPushButton("Drucken", this), "Command5", {560, 56, 217, 25});
    label17_ = Bezeichnung(this, "Label17", "Inhalt:", QPoint(560, 104),
                           "Klicken Sie mit der Maus in der Liste auf das gewünschte Thema");
    treeView1_ = Platzieren(new QTreeWidget(this), "TreeView1", {560, 120, 217, 385});
    treeView1_->setHeaderHidden(true);
    Beschriften(label16_, rtfHilfe_);
    Beschriften(label17_, treeView1_);
    treeView1_->setColumnCount(1);
    // Long titles scroll sideways instead of being cut off.
    treeView1_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    treeView1_->header()->setStretchLastSection(false);

    connect(command4_, &QPushButton::clicked, this, &HilfeSeite::AllesKopieren);
    connect(command5_, &QPushButton::clicked, this, &HilfeSeite::Drucken);
    // The tree always stays fully expanded.
    connect(treeView1_, &QTreeWidget::itemCollapsed, this,
            [](QTreeWidgetItem* knoten) { knoten->setExpanded(true); });
    // The tree reacts to both clicks and current-item changes, so keyboard moves in the tree also
    // jump in the text. A null item, for example when the current item is cleared, is ignored.
    const auto geklickt = [this](QTreeWidgetItem* knoten) {
        if (knoten)
            ThemaZeigen(knoten->data(0, Qt::UserRole).toInt());
    };
    connect(treeView1_, &QTreeWidget::itemClicked, this, geklickt);
    connect(treeView1_, &QTreeWidget::currentItemChanged, this, geklickt);
}

void HilfeSeite::DokumentLaden(const std::filesystem::path& rtf) {
    rtfHilfe_->DateiLaden(rtf);
    hilfetext_ = rtfHilfe_->Text();
}

void HilfeSeite::HilfeEinrichten() {
    // Blocks the tree's signals until the function ends. Without the blocker, clear and
    // setCurrentItem would emit currentItemChanged and move the text while the tree is half built.
    const QSignalBlocker sperre(treeView1_);
    treeView1_->clear();
    const auto& themen = Hilfethemen();
    // The vector has one extra slot so that it can be indexed by the 1-based node number. Slot 0
    // stays null and is never used, because top-level items go straight into the tree.
    std::vector<QTreeWidgetItem*> knoten(kBaum.size() + 1, nullptr);
    for (std::size_t n = 1; n <= kBaum.size(); ++n) {
        const int eltern = kBaum[n - 1].Eltern;
        auto* k = eltern == 0 ? new QTreeWidgetItem(treeView1_)
                              : new QTreeWidgetItem(knoten[static_cast<std::size_t>(eltern)]);
        k->setText(0, QString::fromStdU32String(themen[n - 1]));
        k->setData(0, Qt::UserRole, static_cast<int>(n));
        // Top-level topics (Eltern 0) are shown in bold.
        if (eltern == 0) {
            QFont fett = k->font(0);
            fett.setBold(true);
            k->setFont(0, fett);
        }
        knoten[n] = k;
    }
    treeView1_->expandAll();
    treeView1_->setCurrentItem(knoten[1]);
    treeView1_->scrollToItem(knoten[1]);
}

void HilfeSeite::ThemaZeigen(int knoten) {
    if (const auto stelle = HilfeFundstelle(hilfetext_, knoten))
        rtfHilfe_->CaretMitZeileOben(*stelle);
}

void HilfeSeite::AllesKopieren() {
    // A wait cursor is shown while the RTF is produced, and restoreOverrideCursor at the end
    // removes it again.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QClipboard* ablage = QGuiApplication::clipboard();
    ablage->clear();
    // The same RTF bytes are offered under two MIME types, along with plain text. The clipboard
    // takes ownership of the QMimeData passed to setMimeData.
    const QByteArray rtf = QByteArray::fromStdString(rtfHilfe_->Dokument().Rtf());
    auto* daten = new QMimeData;
    daten->setData(QStringLiteral("text/rtf"), rtf);
    daten->setData(QStringLiteral("application/rtf"), rtf);
    daten->setText(PlainText(rtfHilfe_->Text()));
    ablage->setMimeData(daten);
    QGuiApplication::restoreOverrideCursor();
}

void HilfeSeite::Drucken() {
    QPrinter drucker(QPrinter::HighResolution);
    QPrintDialog dialog(&drucker, this);
    // The dialog offers neither a page range nor a selection, so the whole document is always
    // printed.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (!druckdialog_(dialog))
        return;
    // Any selection in the view is removed before the document goes to the printer.
    QTextCursor caret = rtfHilfe_->textCursor();
    caret.clearSelection();
    rtfHilfe_->setTextCursor(caret);
    rtfHilfe_->Drucken(drucker);
}

} // namespace tf::gui
