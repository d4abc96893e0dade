/*
 * Test main for both the widget and the plain GUI test programs. It gives the run a temporary home
 * and points HOME and the XDG folders into it. Only then does it build the application, so Qt
 * reads these settings, and run Google Test.
 */
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef VELLORA_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

namespace {
QTemporaryDir* gHome = nullptr;
}

QString testHome()
{
    return gHome ? gHome->path() : QString();
}

bool testWantsWidgets()
{
#ifdef VELLORA_TEST_WIDGETS
    return true;
#else
    return false;
#endif
}

// Every test run gets its own home, so no test reads or writes the real user's folders.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    gHome = &home;
    const QByteArray root = home.path().toUtf8();
    for (const char* sub : {"runtime", "config", "data"})
        QDir().mkpath(home.path() + "/" + sub);
    // Qt expects the runtime folder to be reachable by its owner alone.
    QFile::setPermissions(home.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("HOME", root);
    // A platform set from outside wins; otherwise the tests need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
