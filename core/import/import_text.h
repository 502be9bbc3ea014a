#pragma once
#include <string>
#include <string_view>

namespace tf {

// One field of the download, cleaned so that the data-file reader's own clean-up finds nothing
// to delete or cut: '#' marks and U+FEFF dropped, line breaks, tabs, control characters and
// no-break spaces turned into blanks, runs of blanks folded into one, blanks trimmed at both ends.
// Input and output are UTF-8.
std::string ImportFeldBereinigen(std::string_view utf8);

// A verse split as the data-file reader splits its line.
struct ImportVers {
    std::string Einleitung; // up to and including the first ':' of the introduction, or empty
    std::string Vers;       // the rest; starts with the blank that followed the introduction
};

// Splits a cleaned verse field. A leading "/…/" introduction loses its slashes; the part up to
// its first ':' becomes the introduction and everything after it the verse, so that the result
// equals what the reader's split returns for the written line. Without such an introduction the
// whole text is the verse.
ImportVers ImportVersZerlegen(std::string_view bereinigt);

// Writes the book name of a cleaned Bible reference as the Bible book table spells it
// ("1. Johannes 4,16" -> "1.Johannes 4,16", "Psalmen 23" -> "Psalm 23"). A reference whose book
// is not recognised is returned unchanged.
std::string BibelstelleNormalisieren(std::string_view bereinigt);

} // namespace tf
