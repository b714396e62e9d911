#include "platform/MessageBox.h"
#include "ScriptedMessages.h"
#include "platform/SystemServices.h"

#include "FakeLauncher.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

TEST(MessageBoxSeam, ScriptedAnswersComeBackInOrderWithTitleAndStyle)
{
    ScriptedMessages boxes;
    boxes.expect("Overwrite it?", vbNo, "Overwrite existing recipe?").expectContaining("during save", vbOK, "Error");
    EXPECT_EQ(MsgBox("Overwrite it?", vbYesNo + vbQuestion, "Overwrite existing recipe?"), vbNo);
    EXPECT_EQ(MsgBox("Error during save:\r\ndisk full", vbOKOnly, "Error"), vbOK);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].buttons(), int(vbYesNo));
    EXPECT_EQ(boxes.shown()[0].icon(), int(vbQuestion));
    EXPECT_EQ(boxes.pending(), 0);
}

TEST(MessageBoxSeam, EmptyTitleShowsProgramName)
{
    ScriptedMessages boxes;
    boxes.expect("Hello", vbOK, "Maltwright");
    MsgBox("Hello");
}

TEST(SystemSeams, ClockCanBeFixed)
{
    const QDateTime fixed(QDate(2024, 3, 1), QTime(13, 45, 7));
    auto old = SetClock([fixed] { return fixed; });
    EXPECT_EQ(Now(), fixed);
    SetClock(old);
    EXPECT_NE(Now(), fixed);
}

// Opening a URL hands it to the desktop's launcher and does not wait for it. A launcher
// that ends with a failure soon after it started has given its verdict, and the caller hears
// it, later: 3 no program takes the URL, 2 no such file, 5 it cannot read the file, and any
// other failing end (4 when the program the desktop chose at once said no, a browser that
// failed before it showed anything, a launcher killed) without a reason; each with the code
// it ended with or the signal that stopped it. One that ends with
// 0 is never heard of, nor, from the line on, any end: that is a browser that showed the page
// and ended later, whether the launcher waited for it and passed its failure on (even as 3)
// or became the browser.
TEST(SystemSeams, TheLaunchersVerdictOnAURLReachesTheCallerWhenItEnds)
{
    FakeLauncher launcher(0);
    QTemporaryDir dir;
    const QUrl url = QUrl::fromLocalFile(QDir(dir.path()).filePath(QStringLiteral("brew day/page.html")));
    const qint64 aWhile = 6 * kLauncherVerdictMs;
    const struct {
        const char *what;
        std::function<void()> launch;
        std::optional<UrlOpenFailure> failure;
        LauncherEnd end; // where it is heard of
    } cases[] = {
        {"a program took it over", [&] { launcher.EndWith(0); }, std::nullopt, {}},
        {"no program for it", [&] { launcher.EndWith(3); }, UrlOpenFailure::NoProgram, {3, 0}},
        {"no such file", [&] { launcher.EndWith(2); }, UrlOpenFailure::NotFound, {2, 0}},
        {"the file cannot be read", [&] { launcher.EndWith(5); }, UrlOpenFailure::Unreadable, {5, 0}},
        {"the desktop's opener found no program", [&] { launcher.EndWith(4); }, UrlOpenFailure::Failed, {4, 0}},
        {"a program the opener needs is missing", [&] { launcher.EndWith(127); }, UrlOpenFailure::Failed, {127, 0}},
        {"a slow verdict just inside the line",
         [&] { launcher.EndWith(3, kLauncherVerdictMs - 1); },
         UrlOpenFailure::NoProgram,
         {3, 0}},
        {"a failing end on the line", [&] { launcher.EndWith(4, kLauncherVerdictMs); }, std::nullopt, {}},
        {"a browser in the foreground fails at once",
         [&] { launcher.BrowseInTheForeground(1, 4, 0); },
         UrlOpenFailure::Failed,
         {4, 0}},
        {"the launcher is killed at once", [&] { launcher.KilledAtOnce(); }, UrlOpenFailure::Failed, {0, 9}},
        {"a browser in the foreground ends with an error", [&] { launcher.BrowseInTheForeground(1, 4, aWhile); },
         std::nullopt, {}},
        {"a browser in the foreground ends with an error passed on as 3",
         [&] { launcher.BrowseInTheForeground(1, 3, aWhile); }, std::nullopt, {}},
        {"the launcher became a browser that ends with an error", [&] { launcher.BecomeTheBrowser(1, aWhile); },
         std::nullopt, {}},
        {"a browser in the foreground is killed", [&] { launcher.BrowseInTheForeground(137, 4, aWhile); },
         std::nullopt, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.launch();
        QList<UrlOpenFailure> heard;
        QList<std::pair<int, int>> ends; // code and signal
        EXPECT_TRUE(OpenUrl(url, [&](UrlOpenFailure f, const LauncherEnd &end) {
            heard << f;
            ends << std::pair(end.ExitCode, end.Signal);
        }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return FakeLauncher::AllHeard(); }, 60000));
        EXPECT_EQ(launcher.Given(), url.toEncoded());
        EXPECT_EQ(heard, c.failure ? QList<UrlOpenFailure>{*c.failure} : QList<UrlOpenFailure>());
        if (c.failure)
            EXPECT_EQ(ends, (QList<std::pair<int, int>>{{c.end.ExitCode, c.end.Signal}}));
    }
}
