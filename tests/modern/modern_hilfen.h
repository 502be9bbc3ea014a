#pragma once
// Helpers shared by the tests of the modern edition.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/generator/modern/jahrgang.h"
#include "tests/support/hilfen.h"
#include "core/generator/tagesangaben.h"

namespace tf {
namespace {

// Failure messages name a table row by its `name` instead of its bytes.
template <class T>
requires requires(const T& fall) {
    fall.name;
}
void PrintTo(const T& fall, std::ostream* os) {
    *os << fall.name;
}

} // namespace
} // namespace tf

namespace tf::test {

inline Tagestext ModernerText(int n) {
    return Tagestext{"Tag " + std::to_string(n) + " spricht:",
                     " Fürchte dich nicht!",
                     "Jesaja 41,10",
                     "",
                     "Größe " + std::to_string(n),
                     "Römer 8,28"};
}

// Days 1..tage of `jahr`; days for which `ohneText` is true are left out, `text` gives the rest.
inline ModernerJahrgang Jahrgang(int jahr, int tage, const std::function<bool(int)>& ohneText = {},
                                 const std::function<Tagestext(int)>& text = ModernerText) {
    ModernerJahrgang j;
    j.Jahr = jahr;
    for (int n = 1; n <= tage; ++n) {
        if (ohneText && ohneText(n))
            continue;
        j.Tage.push_back(
            ModernerTagErmitteln(TagesangabenErmitteln(std::to_string(jahr), tage, n), text(n)));
    }
    return j;
}

inline bool Enthaelt(std::string_view text, std::string_view teil) {
    return text.find(teil) != std::string_view::npos;
}

// The text between the first `anfang` and the next `ende` after it; empty when absent.
inline std::string_view Zwischen(std::string_view text, std::string_view anfang,
                                 std::string_view ende) {
    const std::size_t a = text.find(anfang);
    if (a == std::string_view::npos)
        return {};
    const std::size_t e = text.find(ende, a + anfang.size());
    if (e == std::string_view::npos)
        return {};
    return text.substr(a + anfang.size(), e - a - anfang.size());
}

} // namespace tf::test
