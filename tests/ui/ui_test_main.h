// SPDX-License-Identifier: GPL-3.0-or-later
// main() for the window-layer suites: a QApplication whose configuration folder is a fresh
// temporary one, so a suite never reads or writes the user's settings or cache.
#pragma once
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#define CALVOREX_UI_TEST_MAIN(TestClass)                                     \
    int main(int argc, char** argv) {                                       \
        QTemporaryDir config;                                               \
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());            \
        qputenv("XDG_DATA_HOME", (config.path() + "/data").toLocal8Bit());  \
        qputenv("XDG_CACHE_HOME", (config.path() + "/cache").toLocal8Bit()); \
        QApplication app(argc, argv);                                       \
        TestClass tc;                                                       \
        return QTest::qExec(&tc, argc, argv);                               \
    }
