// Shared main of every test program: an offscreen application, settings and the user's
// database kept in a temporary folder, and seams that fail the test on any unscripted box.
#include "ScriptedMessages.h"

#include <QApplication>
#include <QFile>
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
    // The user's database goes there too: no test touches the real data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(settingsDir.path() + "/data"));

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstallFailingResponders();
    return RUN_ALL_TESTS();
}
