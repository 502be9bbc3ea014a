#pragma once
// Page 4, "Hilfe": the help document beside a fixed contents tree. A tree node jumps to the
// document's heading written as the node's title followed by a middle dot; the document can be
// copied to the clipboard and printed.
#include <QWidget>

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPrintDialog;
class QPushButton;
class QTreeWidget;

namespace tf::gui {

class RtfAnsicht;

inline constexpr int kHilfethemenAnzahl = 41;

// The topic titles of the tree nodes 1 to 41 (index 0 is node 1).
const std::array<std::u32string, kHilfethemenAnzahl>& Hilfethemen();

// Plain-text index the caret goes to for a click on node `knoten` (1-based): the position just
// after the first character of its marked heading; nullopt when the heading is not found.
// A title that occurs k times before the node is searched for its (k + 1)-th occurrence.
std::optional<std::size_t> HilfeFundstelle(const std::u32string& hilfetext, int knoten);

class HilfeSeite : public QWidget {
    Q_OBJECT

  public:
    explicit HilfeSeite(QWidget* eltern = nullptr);

    // Loads the help document; a missing or unreadable file leaves the view empty.
    void DokumentLaden(const std::filesystem::path& rtf);
    // Builds the contents tree: 41 nodes, top-level nodes bold, all expanded, node 1 selected.
    void HilfeEinrichten();

    // What a click on node `knoten` does: caret to its heading, the heading's line on top.
    void ThemaZeigen(int knoten);
    // "Alles kopieren": the document as RTF and as plain text on the clipboard.
    void AllesKopieren();
    // "Drucken": the print dialog, then the whole document to the chosen printer.
    void Drucken();

    const std::u32string& Hilfetext() const { return hilfetext_; }

    // Runs the print dialog and tells whether to print (tests replace it; the default shows
    // the dialog modally).
    using Druckdialog = std::function<bool(QPrintDialog&)>;
    void DruckdialogSetzen(Druckdialog dialog) { druckdialog_ = std::move(dialog); }

  private:
    std::u32string hilfetext_;
    Druckdialog druckdialog_;

    QLabel* label16_;
    RtfAnsicht* rtfHilfe_;
    QPushButton* command4_;
    QPushButton* command5_;
    QLabel* label17_;
    QTreeWidget* treeView1_;
};

} // namespace tf::gui
