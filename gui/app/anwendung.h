#pragma once
// Application-wide settings the window's pixel layout relies on.

namespace tf::gui {

// Before the QApplication exists: what the embedded HTML view needs.
void AnwendungVorbereiten();

// Qt's own texts (file and print dialogs, context menus) in German, whatever the desktop's
// language: the translations of Qt itself (Debian qt6-translations-l10n). False when they
// are not installed; the texts then stay English.
bool QtDeutschLaden();

// Application name (title of boxes without their own), Qt's German texts and the default font
// the 96-dpi places were made for: a small sans serif of 10 pixels. Call after the
// QApplication exists.
void AnwendungEinrichten();

} // namespace tf::gui
