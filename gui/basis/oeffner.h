#pragma once
// Opening a web address, a mail address or a folder with the desktop's programs. The pages hold
// one such function, so that tests can record what would be opened instead of starting programs.
#include <QDesktopServices>
#include <QUrl>

#include <functional>

namespace tf::gui {

using UrlOeffner = std::function<void(const QUrl&)>;

// The desktop's handler for the address; a failure is ignored.
inline void MitDesktopOeffnen(const QUrl& ziel) {
    (void)QDesktopServices::openUrl(ziel);
}

} // namespace tf::gui
