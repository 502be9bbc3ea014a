#pragma once
// Waiting on the browser engine: a script's result, a page's load.
#include <QSignalSpy>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QtTest>
#include <functional>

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

// Runs `ausloesen`, which starts a load in `seite`, and waits up to 15 s for that load to end.
// True when it ended and succeeded.
inline bool LadenAbwarten(QWebEnginePage* seite, const std::function<void()>& ausloesen) {
    QSignalSpy fertig(seite, &QWebEnginePage::loadFinished);
    ausloesen();
    return (!fertig.isEmpty() || fertig.wait(15000)) && fertig.first().first().toBool();
}

// Loads `adresse` into `seite` and waits for the load to end; true when it succeeded.
inline bool SeiteLaden(QWebEnginePage* seite, const QUrl& adresse) {
    return LadenAbwarten(seite, [&] { seite->load(adresse); });
}

} // namespace tf::gui::test
