#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/style/einstellung.h"

namespace tf {

// "heute.html": forwards the visitor to the current day's page. `pfadangabe` is UTF-8.
std::string HeuteSeiteErstellen(std::string_view pfadangabe);

// "framesetnachladen.js", or nothing when the style does not ask for it
// (FramesetNachladen off, or Frameset blank).
std::optional<std::string> FramesetSkriptErstellen(const Einstellung& e);

} // namespace tf
