#pragma once
#include <string>

#include "core/data/tagestext.h"
#include "core/generator/tagesangaben.h"
#include "core/generator/fragmente.h"

namespace tf {

// The day page MMDD.html. Clears `out` and composes the page into it (Windows-1252 bytes).
void TagesseiteErstellen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a,
                         const Tagestext& t);
std::string TagesseiteErstellen(const Seitenfragmente& f, const Tagesangaben& a,
                                const Tagestext& t);

// The print-format page "d" + MMDD.html.
void DruckseiteErstellen(std::string& out, const Seitenfragmente& f, const Tagesangaben& a,
                         const Tagestext& t);
std::string DruckseiteErstellen(const Seitenfragmente& f, const Tagesangaben& a,
                                const Tagestext& t);

} // namespace tf
