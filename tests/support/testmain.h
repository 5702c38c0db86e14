// main() of every test program: offscreen, test-mode settings and folders,
// and the engine of this run in the output.
#pragma once

#include "testdb.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>
#include <cstdio>

#define TAVO_TEST_MAIN(TestClass)                                                                 \
    int main(int argc, char **argv)                                                               \
    {                                                                                             \
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") \
                                                                         : qgetenv("QT_QPA_PLATFORM")); \
        QApplication app(argc, argv);                                                             \
        QApplication::setApplicationName(QStringLiteral("tavo"));                                 \
        QStandardPaths::setTestModeEnabled(true);                                                 \
        std::printf("engine: %s\n", qPrintable(testsupport::engineName()));                       \
        TestClass tc;                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                     \
    }
