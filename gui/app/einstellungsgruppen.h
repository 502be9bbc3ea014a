#pragma once
// The controls of the five settings groups, built at their places in the group frames.
#include <array>

#include "gui/style/einstellungscontrols.h"

class QWidget;

namespace tf::gui {

// Builds every control of the groups KarteE(1) to KarteE(5) (`karteE[0]` to `karteE[4]`)
// with its caption, tooltip and state at start. The lists are empty (FesteListenFuellen).
EinstellungsControls EinstellungsgruppenBauen(const std::array<QWidget*, 5>& karteE);

} // namespace tf::gui
