#pragma once
// Words of a server or bytes of its listings inside our messages.
#include <cstddef>
#include <string>
#include <string_view>

namespace tf::publish {

// `text` safe to show in a message: control characters become '?', line ends and
// surrounding blanks are dropped, and a long text is cut to `hoechstens` bytes (at a
// character boundary) with "…" appended.
std::string Anzeigbar(std::string_view text, std::size_t hoechstens = 200);

} // namespace tf::publish
