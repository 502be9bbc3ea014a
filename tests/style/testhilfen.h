/*
 * Test helpers that reach Einstellung fields by name through the EinstellungFelder table, plus a
 * PrintTo hook that gtest uses to print an Einstellung field by field when an assertion fails.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/style/einstellung.h"
#include "tests/support/hilfen.h"

namespace tf {

// Readable failure output: the fields in declared order.
inline void PrintTo(const Einstellung& e, std::ostream* os) {
    *os << "{";
    for (const auto& f : EinstellungFelder())
        *os << f.Name << "=" << FeldwertText(e, f) << " ";
    *os << "}";
}

} // namespace tf

namespace tf::test {

// Linear search of the field table. An unknown name throws std::invalid_argument carrying that
// name, so a typo fails the test instead of touching some other field.
inline const EinstellungFeld& FeldNamens(std::string_view name) {
    for (const auto& f : EinstellungFelder())
        if (f.Name == name)
            return f;
    throw std::invalid_argument(std::string(name));
}

inline std::int16_t& Zahl(Einstellung& e, std::string_view feld) {
    return e.*FeldNamens(feld).Zahl;
}

inline std::string& Text(Einstellung& e, std::string_view feld) {
    return e.*FeldNamens(feld).Text;
}

} // namespace tf::test
