#pragma once
#include <string>
#include <string_view>

#include "core/data/tagestext.h"
#include "core/generator/bibellinks.h"
#include "core/generator/fragmente.h"
#include "core/generator/tagesangaben.h"

namespace tf {

// The day page MMDD.html. Clears `out` and composes the page into it (Windows-1252 bytes).
void TagesseiteErstellen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a,
                         const Tagestext& t);
std::string TagesseiteErstellen(const Seitenfragmente& f, const Tagesangaben& a,
                                const Tagestext& t);

// The preview's sample of the day page, composed by the same writer: every line flush left,
// a shorter head, and every link (title rows, Bible rows of the `haken` translations, footer)
// leading to the sample page `selbst` itself.
std::string BeispielTagesseiteErstellen(const Seitenfragmente& f, const Tagesangaben& a,
                                        const Tagestext& t, const Uebersetzungshaken& haken,
                                        std::string_view selbst);

// The print-format page "d" + MMDD.html.
void DruckseiteErstellen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a,
                         const Tagestext& t);
std::string DruckseiteErstellen(const Seitenfragmente& f, const Tagesangaben& a,
                                const Tagestext& t);

} // namespace tf
