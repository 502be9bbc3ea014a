#pragma once
// Runs JavaScript in a page of the browser engine and waits for its result.
#include <QString>
#include <QVariant>
#include <QWebEnginePage>
#include <QtTest>

namespace tf::gui::test {

// The script's value; an invalid QVariant when it did not return within 15 s.
inline QVariant SkriptErgebnis(QWebEnginePage* seite, const QString& js) {
    QVariant ergebnis;
    bool fertig = false;
    seite->runJavaScript(js, [&](const QVariant& v) {
        ergebnis = v;
        fertig = true;
    });
    if (!QTest::qWaitFor([&] { return fertig; }, 15000))
        qWarning("script did not return: %s", qPrintable(js));
    return ergebnis;
}

} // namespace tf::gui::test
