#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/zeichensatz.h"
#include "core/import/import.h"

namespace tf {

// ISO-8859-15 to UTF-8. Bytes 0x80..0x9F, control codes in ISO-8859-15, are read as
// Windows-1252 (typographic quotes and dashes of files saved under the wrong name).
std::string Iso885915ZuUtf8(std::string_view bytes);

// ISO-8859-1 (and Windows-1252) to UTF-8: Windows-1252 is a superset for text.
std::string Latin1ZuUtf8(std::string_view bytes);

// UTF-16 without its BOM to UTF-8; broken surrogates become U+FFFD.
std::string Utf16ZuUtf8(std::string_view bytes, bool bigEndian);

// A decoded text in UTF-8, or why the bytes could not be decoded.
struct Entschluesselt : Ergebnis<ImportFehler> {
    using Ergebnis<ImportFehler>::Ergebnis;
    Entschluesselt() = default;
    explicit Entschluesselt(std::string text) : Text(std::move(text)) {}
    std::string Text;
};

// UTF-16 text behind its byte order mark, as UTF-8; nullopt when there is no such mark.
std::optional<std::string> Utf16MitBomLesen(std::string_view bytes);

// Bytes that must be UTF-8: the text, or a message naming the line of the first invalid byte.
Entschluesselt Utf8Verlangen(std::string_view bytes);

// 1-based line numbers of byte offsets in a text whose lines end with LF.
class Zeilenzaehler {
  public:
    explicit Zeilenzaehler(std::string_view text);
    int Zeile(std::size_t offset) const;

  private:
    std::vector<std::size_t> anfaenge_;
};

} // namespace tf
