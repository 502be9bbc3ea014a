#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ergebnis.h"

namespace tf {

// Largest RTF document read from a file (the help and terms documents are far smaller).
inline constexpr std::uintmax_t kRtfDateiGrenze = 16u * 1024u * 1024u;

// Paragraph alignment (\ql \qc \qr \qj).
enum class Ausrichtung : std::uint8_t { Links, Zentriert, Rechts, Blocksatz };

// Format of one character.
struct Zeichenformat {
    bool Fett = false;
    bool Kursiv = false;
    bool Unterstrichen = false;
    int Groesse = 24;        // font size in half points (\fs)
    std::int32_t Farbe = -1; // 0xRRGGBB from the colour table, -1 = automatic colour

    bool operator==(const Zeichenformat&) const = default;
};

// Consecutive characters of one format inside a paragraph.
struct Abschnitt {
    std::u32string Text;
    Zeichenformat Format;
};

// One paragraph: its alignment and its runs (the CR LF that ends it is not part of them).
struct Absatz {
    tf::Ausrichtung Ausrichtung = tf::Ausrichtung::Links;
    std::vector<Abschnitt> Abschnitte;
};

enum class RtfFehler : std::uint8_t {
    Keiner,
    KeinRtf,       // the input does not start with "{\rtf"
    ZuTief,        // groups nested deeper than RtfDokument::kMaxTiefe
    Zeichenangabe, // a \' not followed by two hexadecimal digits
    Unlesbar,      // the file cannot be read (DateiLaden)
};

// Outcome of loading RTF; the offset is that of the failing byte in the input.
using RtfErgebnis = Ergebnis<RtfFehler>;

// A rich-text document: characters with formats, paragraphs with alignments.
// Plain text separates paragraphs by CR LF (two characters); positions are 0-based indices in it.
// \par, \line, \page and \sect each end a paragraph; text after the document's closing brace is
// ignored, missing closing braces at the end are tolerated.
class RtfDokument {
  public:
    // Deepest group nesting accepted by Laden.
    static constexpr std::size_t kMaxTiefe = 256;

    // Replaces the document by the given RTF (Windows-1252 bytes). On failure the document is
    // empty.
    RtfErgebnis Laden(std::string_view rtf);
    // Replaces the document by the content of an RTF file; a file that cannot be read leaves the
    // document empty.
    // Reads the file through DateiLesen; a file larger than kRtfDateiGrenze is refused unread.
    RtfErgebnis DateiLaden(const std::filesystem::path& datei);
    // The whole document as RTF: Laden of it gives the same text, formats and the alignment of
    // every paragraph that holds characters.
    std::string Rtf() const;
    // Empty document: no characters, one left-aligned paragraph.
    void Leeren();
    // The plain text.
    const std::u32string& Text() const { return text_; }
    // Deletes `len` characters from `pos` (clamped); a range cutting a CR LF pair takes the whole
    // pair.
    void Loeschen(std::size_t pos, std::size_t len);
    // Replaces the one character at `index` by `zeichen`, keeping its format. Nothing happens
    // out of range, at a paragraph break, or for a CR, LF or NUL as the new character.
    void ZeichenErsetzen(std::size_t index, char32_t zeichen);
    // Bold state at insertion point `pos`: bold of the character before it (of the first one at 0).
    bool FettAn(std::size_t pos) const;
    // Format of the character at `index` (default format when out of range).
    Zeichenformat FormatBei(std::size_t index) const;
    // The paragraphs with their runs, for display.
    std::vector<Absatz> Absaetze() const;

  private:
    friend class RtfLeser;
    std::u32string text_;
    std::vector<std::uint32_t> formatIndex_; // per character, index into formate_
    std::vector<Zeichenformat> formate_;
    std::vector<Ausrichtung> ausrichtungen_; // per paragraph; CR LF pairs in text_ + 1
};

// Text as it stands inside RTF: \\ \{ \} escaped, a tab as \tab, characters outside ASCII as
// \'xx when Windows-1252 has them, else as \uN? (pairs for characters beyond U+FFFF).
std::string RtfText(std::u32string_view text);

} // namespace tf
