// Shared main of every test program: an offscreen application, settings and the user's
// database kept in a temporary folder, seams that fail the test on any unscripted box, and
// an application object that fails the test when an exception leaves an event handler.
#include "EntryCases.h"
#include "ScriptedMessages.h"

#include "platform/GuardedCall.h"
#include "platform/LocalTimeZone.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// The folder of the run's settings and database, for a death test's process, which this
// program starts again: that one ends without unwinding, so a folder of its own would stay.
constexpr char kSettingsFolder[] = "MW_TEST_SETTINGS_FOLDER";

bool IsDeathTestProcess(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0)
            return true;
    return false;
}

// The program's last net reports such an exception in a box; here it is a fault of the
// handler, which must catch it itself.
class TestApplication : public QApplication
{
public:
    using QApplication::QApplication;
    // Without the sanitizer's check of the receiver's type: the check reads the type
    // through a pipe of its own the first time it meets a class, which fails while a test
    // has every descriptor in use on purpose, and then takes a sound object for a bad one.
#if defined(__clang__)
    __attribute__((no_sanitize("vptr")))
#endif
    bool notify(QObject *receiver, QEvent *event) override
    {
        // Read first: the handler may have deleted the receiver.
        const char *receiverClass = receiver ? receiver->metaObject()->className() : "none";
        const int eventType = event ? int(event->type()) : 0;
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            ADD_FAILURE() << "An exception left an event handler (" << receiverClass << ", event " << eventType
                          << "): " << CurrentErrorText().toStdString();
        }
        return false;
    }
};

// Each test starts with no mouse button down. A test's double-click on a widget sends no
// release after it, nor does a press whose release a closed window never got; the button
// would stay down for the tests after it, whose clicks then count as drags.
class ButtonsUpBetweenTests : public ::testing::EmptyTestEventListener
{
    // Takes the release that ends it.
    struct Anywhere : QWidget {
        void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    };

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        const Qt::MouseButtons down = QGuiApplication::mouseButtons();
        if (down == Qt::NoButton)
            return;
        Anywhere anywhere;
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            if (down & button)
                QTest::mouseRelease(&anywhere, button);
        }
        EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton) << "a mouse button stays down";
    }
};

// A run whose cases ran shuffled and failed says how to run them in that order again: a case
// that fails only after another found what that one left behind.
class SeedOfAFailedRun : public ::testing::EmptyTestEventListener
{
    void OnTestIterationEnd(const ::testing::UnitTest &test, int) override
    {
        if (GTEST_FLAG_GET(shuffle) && test.Failed())
            std::printf("The cases ran shuffled, with the seed %d: GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=%d runs them in "
                        "that order again.\n",
                        test.random_seed(), test.random_seed());
    }
};

} // namespace

int main(int argc, char **argv)
{
    ReadLocalTimeZoneOnce(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Images are scaled on the painting thread, not in a second pool of the toolkit's (Qt 6.6
    // on) that no public call can end before a test forks a child that paints (ForkAlone.h).
    qputenv("QT_NO_GUI_THREADPOOL", "1");
    std::optional<QTemporaryDir> ownFolder;
    QString settings = qEnvironmentVariable(kSettingsFolder);
    if (settings.isEmpty() || !IsDeathTestProcess(argc, argv)) {
        settings = ownFolder.emplace().path();
        qputenv(kSettingsFolder, QFile::encodeName(settings));
    }
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings + "/user");
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, settings + "/system");
    // The user's database goes there too: no test touches the real data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(settings + "/data"));

    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    NarrowToEntryCases();
    InstallFailingResponders();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ButtonsUpBetweenTests);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeedOfAFailedRun);
    return RUN_ALL_TESTS();
}
