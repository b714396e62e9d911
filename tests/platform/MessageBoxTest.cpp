#include "platform/MessageBox.h"
#include "ScriptedMessages.h"
#include "platform/SystemServices.h"

#include "FakeLauncher.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <optional>
#include <utility>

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

// Opening a URL hands it to the desktop's launcher and does not wait for it; when the
// launcher ends saying it could not open the URL, the caller hears why, later: 3 when no
// program takes the URL, 2 when there is no such file, 4 when the program failed. One that
// ends with 0 (a program took the URL over) is never heard of.
TEST(SystemSeams, TheLaunchersVerdictOnAURLReachesTheCallerWhenItEnds)
{
    FakeLauncher launcher(0);
    QTemporaryDir dir;
    const QUrl url = QUrl::fromLocalFile(QDir(dir.path()).filePath(QStringLiteral("brew day/page.html")));
    QList<std::pair<int, UrlOpenFailure>> heard;
    const struct {
        int exitCode;
        std::optional<UrlOpenFailure> failure;
    } cases[] = {
        {0, std::nullopt}, {3, UrlOpenFailure::NoProgram}, {2, UrlOpenFailure::NotFound}, {4, UrlOpenFailure::Failed}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.exitCode);
        launcher.EndWith(c.exitCode);
        const qsizetype before = heard.size();
        EXPECT_TRUE(OpenUrl(url, [&heard, code = c.exitCode](UrlOpenFailure f) { heard.append({code, f}); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return launcher.WasGiven(); }, 60000));
        EXPECT_EQ(launcher.Given(), url.toEncoded());
        if (c.failure) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() > before; }, 60000));
            EXPECT_EQ(heard.last(), std::make_pair(c.exitCode, *c.failure));
        }
    }
    for (const auto &h : heard)
        EXPECT_NE(h.first, 0);
}
