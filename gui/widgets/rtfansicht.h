#pragma once
// Read-only view of a rich-text document. Every position in its interface is an index into the
// reader's plain text (paragraphs separated by CR LF, two characters); the view maps it to the
// position of its own text document, where a paragraph break is one character.
#include <QTextEdit>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/data/rtf.h"

class QPrinter;

namespace tf::gui {

class RtfAnsicht : public QTextEdit {
    Q_OBJECT

  public:
    explicit RtfAnsicht(QWidget* eltern = nullptr);

    // Shows the document; a file that cannot be read or parsed leaves the view empty.
    void Zeigen(const RtfDokument& dokument);
    RtfErgebnis DateiLaden(const std::filesystem::path& datei);
    void Leeren();

    const RtfDokument& Dokument() const { return dokument_; }
    // The plain text, as the reader gives it.
    const std::u32string& Text() const { return dokument_.Text(); }

    // Position in the view's text document for a plain-text index (clamped to the end), and
    // back. Both characters of a CR LF pair map to the end of their paragraph.
    int DokumentPosition(std::size_t index) const;
    std::size_t TextIndex(int position) const;

    // Caret at the index, nothing selected.
    void CaretSetzen(std::size_t index);
    std::size_t CaretIndex() const;
    // Caret at the index and its line scrolled to the top of the visible area (as far as the
    // scroll range allows).
    void CaretMitZeileOben(std::size_t index);

    // Index of the character under a point of the viewport (the nearest character of the line
    // the point is on); nullopt for an empty document.
    std::optional<std::size_t> ZeichenBei(const QPoint& punkt) const;
    // Viewport point in the middle of the character at the index (for tests and tooltips).
    QPoint PunktVon(std::size_t index) const;

    // Replaces the one character at the index, keeping its format (see
    // RtfDokument::ZeichenErsetzen).
    void ZeichenErsetzen(std::size_t index, char32_t zeichen);

    // Prints the whole document.
    void Drucken(QPrinter& drucker) const;

  signals:
    void MausBewegt(const QPoint& punkt);
    void MausLosgelassen(Qt::MouseButton taste, const QPoint& punkt);

  protected:
    void mouseMoveEvent(QMouseEvent* ereignis) override;
    void mouseReleaseEvent(QMouseEvent* ereignis) override;

  private:
    void PositionenBerechnen();

    RtfDokument dokument_;
    // View position of every plain-text index, and of the end (size + 1 entries, ascending).
    std::vector<int> positionen_;
};

} // namespace tf::gui
