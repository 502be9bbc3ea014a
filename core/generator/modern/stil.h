#pragma once
#include <string>

#include "core/style/einstellung.h"

namespace tf {

// "stil.css" of the modern edition, from the style record: colours, font, sizes, alignment,
// blank lines, arrow and scrollbar colours, a layout from 320 px wide up, and a print style.
// Every rule is scoped to the edition's pages (class "tagesfunke" on <html>) or to the
// widget's element (class "tagesfunke-losung"), so a site that links the file keeps its own look.
std::string ModernesStylesheetErstellen(const Einstellung& e);

// CSS font list of the style's font family (the classic face list with a generic family).
std::string CssSchriftliste(const Einstellung& e);

} // namespace tf
