#pragma once
// The window's own pictures, compiled in from gui/icons.
#include <QIcon>

namespace tf::gui {

// The picture `name` (file name without ".svg" in gui/icons), e.g. "speichern".
QIcon Bild(const QString& name);

} // namespace tf::gui
