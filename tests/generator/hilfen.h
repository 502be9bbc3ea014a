#pragma once
// Helpers shared by the generator tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/hilfen/dateien.h"

namespace tf::test {

namespace fs = std::filesystem;

// Lines of a page split at CR LF (the text after the last CR LF is the last element).
inline std::vector<std::string> Zeilen(std::string_view seite) {
    std::vector<std::string> z;
    std::size_t start = 0;
    while (true) {
        const std::size_t p = seite.find("\r\n", start);
        if (p == std::string_view::npos) {
            z.emplace_back(seite.substr(start));
            return z;
        }
        z.emplace_back(seite.substr(start, p - start));
        start = p + 2;
    }
}

inline bool HatZeile(std::string_view seite, std::string_view zeile) {
    const auto z = Zeilen(seite);
    return std::find(z.begin(), z.end(), zeile) != z.end();
}

inline std::size_t Anzahl(std::string_view text, std::string_view teil) {
    std::size_t n = 0;
    for (std::size_t p = text.find(teil); p != std::string_view::npos; p = text.find(teil, p + 1))
        ++n;
    return n;
}

// Only CR LF line ends, and only ASCII: fixed texts and encoded data need no other byte.
inline ::testing::AssertionResult SaubereSeite(std::string_view seite) {
    for (std::size_t i = 0; i < seite.size(); ++i) {
        const auto c = static_cast<unsigned char>(seite[i]);
        if (c == '\n' && (i == 0 || seite[i - 1] != '\r'))
            return ::testing::AssertionFailure() << "lone LF at " << i;
        if (c == '\r' && (i + 1 >= seite.size() || seite[i + 1] != '\n'))
            return ::testing::AssertionFailure() << "lone CR at " << i;
        if (c >= 0x80)
            return ::testing::AssertionFailure() << "byte " << int(c) << " at " << i;
    }
    return ::testing::AssertionSuccess();
}

} // namespace tf::test
