#pragma once
// Application-wide settings the window's pixel layout relies on.

namespace tf::gui {

// Before the QApplication exists: what the embedded HTML view needs.
void AnwendungVorbereiten();

// Application name (title of boxes without their own) and the default font the 96-dpi places
// were made for: a small sans serif of 10 pixels. Call after the QApplication exists.
void AnwendungEinrichten();

} // namespace tf::gui
