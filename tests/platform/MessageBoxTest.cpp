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

// Opening a URL hands it to the desktop's launcher and does not wait for it; when the
// launcher ends saying it could not open the URL, the caller hears why, later: 3 when no
// program takes the URL, 2 when there is no such file, 5 when it cannot read the file.
// One that ends with 0 (a program took the URL over) is never heard of, nor is a browser
// that showed the page and ended later with an error, whether the launcher waited for it
// and passed its failure on or became the browser.
TEST(SystemSeams, TheLaunchersVerdictOnAURLReachesTheCallerWhenItEnds)
{
    FakeLauncher launcher(0);
    QTemporaryDir dir;
    const QUrl url = QUrl::fromLocalFile(QDir(dir.path()).filePath(QStringLiteral("brew day/page.html")));
    const struct {
        const char *what;
        std::function<void()> launch;
        std::optional<UrlOpenFailure> failure;
    } cases[] = {
        {"a program took it over", [&] { launcher.EndWith(0); }, std::nullopt},
        {"no program for it", [&] { launcher.EndWith(3); }, UrlOpenFailure::NoProgram},
        {"no such file", [&] { launcher.EndWith(2); }, UrlOpenFailure::NotFound},
        {"the file cannot be read", [&] { launcher.EndWith(5); }, UrlOpenFailure::Failed},
        {"a browser in the foreground ends with an error", [&] { launcher.BrowseInTheForeground(1); }, std::nullopt},
        {"the launcher became a browser that ends with an error", [&] { launcher.BecomeTheBrowser(1); }, std::nullopt},
        {"a browser in the foreground is killed", [&] { launcher.BrowseInTheForeground(137); }, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.launch();
        QList<UrlOpenFailure> heard;
        EXPECT_TRUE(OpenUrl(url, [&heard](UrlOpenFailure f) { heard << f; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return FakeLauncher::AllHeard(); }, 60000));
        EXPECT_EQ(launcher.Given(), url.toEncoded());
        EXPECT_EQ(heard, c.failure ? QList<UrlOpenFailure>{*c.failure} : QList<UrlOpenFailure>());
    }
}
