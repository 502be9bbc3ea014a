#pragma once
// A yearly download in its CSV form and a file drop on a widget, as the import tests need them.
#include <QApplication>
#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <memory>

namespace tf::gui::test {

// A whole year in the download's CSV form (UTF-8, tab-separated), every day with both verses.
inline QByteArray CsvJahr(int jahr) {
    QByteArray csv = "Datum\tLosungstext\tLosungsvers\tLehrtext\tLehrtextvers\r\n";
    for (QDate d(jahr, 1, 1); d.year() == jahr; d = d.addDays(1))
        csv += d.toString("dd.MM.yyyy").toUtf8() +
               "\tDer HERR ist mein Hirte.\tPsalm 23,1\tIch bin das Licht der Welt.\t"
               "Johannes 8,12\r\n";
    return csv;
}

// A drag of these local files.
inline std::unique_ptr<QMimeData> Dateien(const QStringList& pfade) {
    auto daten = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& p : pfade)
        urls << QUrl::fromLocalFile(p);
    daten->setUrls(urls);
    return daten;
}

// Drags `daten` over the widget and drops it; true when the widget took the drag.
inline bool Ablegen(QWidget& ziel, const QMimeData* daten) {
    const QPoint mitte = ziel.rect().center();
    QDragEnterEvent hinein(mitte, Qt::CopyAction, daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&ziel, &hinein);
    if (!hinein.isAccepted())
        return false;
    QDropEvent ablage(QPointF(mitte), Qt::CopyAction, daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&ziel, &ablage);
    return ablage.isAccepted();
}

} // namespace tf::gui::test
