#pragma once
// The books of the Bible as the references of the data files name them.
#include <array>
#include <string_view>

namespace tf {

struct Bibelbuch {
    std::string_view Name; // as written in the references (UTF-8)
    std::string_view Code; // names the book's pages
};

// The 66 books in canonical order.
const std::array<Bibelbuch, 66>& Bibelbuchtabelle();

} // namespace tf
