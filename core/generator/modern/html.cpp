/*
 * Writes the opening part of every modern page, from the doctype to `<body>`, and its closing
 * part. The page title and description are escaped, and the stylesheet link points to kModernStil
 * in the same folder.
 */
#include "core/generator/modern/html.h"

#include "core/generator/modern/jahrgang.h"

namespace tf::html5 {

void KopfAnhaengen(std::string& out, std::string_view titel, std::string_view beschreibung) {
    Zeile(out, "<!DOCTYPE html>");
    Zeile(out, "<html lang=\"de\" class=\"tagesfunke\">");
    Zeile(out, "<head>");
    Zeile(out, "<meta charset=\"utf-8\">");
    Zeile(out, "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    Zeile(out, "<title>", Text{titel}, "</title>");
    // When the description is empty, no description meta element is written.
    if (!beschreibung.empty())
        Zeile(out, "<meta name=\"description\" content=\"", Text{beschreibung}, "\">");
    Zeile(out, "<link rel=\"stylesheet\" href=\"", kModernStil, "\">");
    Zeile(out, "</head>");
    Zeile(out, "<body>");
}

void EndeAnhaengen(std::string& out) {
    Zeile(out, "</body>");
    Zeile(out, "</html>");
}

} // namespace tf::html5
