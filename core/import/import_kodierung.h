#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/zeichensatz.h"

namespace tf {

// ISO-8859-15 to UTF-8. Bytes 0x80..0x9F, control codes in ISO-8859-15, are read as
// Windows-1252 (typographic quotes and dashes of files saved under the wrong name).
std::string Iso885915ZuUtf8(std::string_view bytes);

// ISO-8859-1 (and Windows-1252) to UTF-8: Windows-1252 is a superset for text.
std::string Latin1ZuUtf8(std::string_view bytes);

// UTF-16 without its BOM to UTF-8; broken surrogates become U+FFFD.
std::string Utf16ZuUtf8(std::string_view bytes, bool bigEndian);

// 1-based line numbers of byte offsets in a text whose lines end with LF.
class Zeilenzaehler {
public:
    explicit Zeilenzaehler(std::string_view text);
    int Zeile(std::size_t offset) const;

private:
    std::vector<std::size_t> anfaenge_;
};

} // namespace tf
