#pragma once
// Where a file dialog starts. A folder that does not exist would end up as text in the dialog's
// file name field; the dialog starts in the nearest folder above it that exists instead.
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace tf::gui {

// `gewuenscht` when it is a folder, else the nearest existing folder above it, else the home
// folder.
inline QString Startordner(const QString& gewuenscht) {
    QString pfad = gewuenscht.isEmpty() ? QString() : QDir::cleanPath(gewuenscht);
    while (!pfad.isEmpty()) {
        if (QFileInfo(pfad).isDir())
            return pfad;
        const QString oben = QFileInfo(pfad).path();
        if (oben == pfad)
            break;
        pfad = oben;
    }
    return QDir::homePath();
}

} // namespace tf::gui
