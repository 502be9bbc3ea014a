#pragma once
// The engine's texts (UTF-8) as the toolkit's strings.
#include <QString>
#include <string_view>

namespace tf::gui {

inline QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace tf::gui
