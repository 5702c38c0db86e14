// main() of every test program: offscreen, test-mode settings and folders
// in a home of its own (test programs run side by side), cheap password
// hashes, and the engine of this run in the output.
#pragma once

#include "platform/login/password.h"
#include "testdb.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>
#include <cstdio>

namespace testsupport {
// Points HOME and the XDG folders at a fresh folder of this process, removed
// when the program ends. Runs before the application object exists.
void isolateUserFolders();
} // namespace testsupport

#define TAVO_TEST_MAIN(TestClass)                                                                                      \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        qputenv("QT_QPA_PLATFORM",                                                                                     \
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));          \
        testsupport::isolateUserFolders();                                                                             \
        QApplication app(argc, argv);                                                                                  \
        QApplication::setApplicationName(QStringLiteral("tavo"));                                                      \
        QStandardPaths::setTestModeEnabled(true);                                                                      \
        login::setPasswordIterations(1000); /* hashes as the program makes them, only cheaper */                       \
        std::printf("engine: %s\n", qPrintable(testsupport::engineName()));                                            \
        TestClass tc;                                                                                                  \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
