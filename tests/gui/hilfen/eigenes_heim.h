#pragma once
// Runs a QtTest class with HOME and the XDG folders inside a temporary folder, so that nothing
// the toolkit or the browser engine caches or stores reaches the real home.
#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

// `vorher` runs before the QApplication exists, `nachher` right after it was made.
#define TF_QTEST_MAIN_EIGENES_HEIM_MIT(Klasse, vorher, nachher)                                    \
    int main(int argc, char** argv) {                                                              \
        QTemporaryDir heim;                                                                        \
        const QByteArray pfad = heim.path().toUtf8();                                              \
        qputenv("HOME", pfad);                                                                     \
        qputenv("XDG_CACHE_HOME", pfad + "/.cache");                                               \
        qputenv("XDG_CONFIG_HOME", pfad + "/.config");                                             \
        qputenv("XDG_DATA_HOME", pfad + "/.local/share");                                          \
        vorher;                                                                                    \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        nachher;                                                                                   \
        QTEST_DISABLE_KEYPAD_NAVIGATION                                                            \
        Klasse test;                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

#define TF_QTEST_MAIN_EIGENES_HEIM(Klasse) TF_QTEST_MAIN_EIGENES_HEIM_MIT(Klasse, (void)0, (void)0)
