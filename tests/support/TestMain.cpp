// Shared main of every test program: an offscreen application, settings kept in
// a temporary folder, and seams that fail the test on any unscripted box.
#include "ScriptedMessages.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path() + "/user");
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, settingsDir.path() + "/system");

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstallFailingResponders();
    return RUN_ALL_TESTS();
}
