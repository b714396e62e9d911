// The names no exchange file can be written under (tests/support/UnwritableNames.h), as the
// PDF and the report refuse them (tests/printing/UnwritableNamesTest.cpp): the export,
// appending or replacing, says the same and leaves everything as it was; File > Export
// refuses what has the name before it asks whether to replace it. A file on a read-only
// mount is refused as the system says.
#include "ExchangeTestSupport.h"
#include "ReadOnlyMount.h"
#include "UnwritableNames.h"

#include "core/FileInPlace.h"
#include "library/ExchangeCommands.h"

#include <QTemporaryDir>

namespace {

class ExportUnwritableNamesTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        Store(main, SampleRecipe(QStringLiteral("Alt")));
    }
    // What an export of "Alt" to path said.
    QString Export(const QString &path, bool append)
    {
        try {
            ExportRecipesToFile(main, {QStringLiteral("Alt")}, path, append);
        } catch (const AppError &e) {
            return e.description();
        }
        return QStringLiteral("(written)");
    }
};

TEST_F(ExportUnwritableNamesTest, AnExportEitherWayIsRefusedAsThePdfAndTheReportAreAndLeavesNothing)
{
    for (const UnwritableName &c : UnwritableNames()) {
        for (const bool append : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (append ? ", appended to" : ", replaced"));
            const QTemporaryDir root;
            const QString in = MakeUnwritableNames(root.path());
            const QStringList before = TreeOf(root.path());
            const QString path = c.Path(in);
            EXPECT_EQ(Export(path, append), CannotWriteText(path, c.Reason(in)));
            EXPECT_EQ(TreeOf(root.path()), before);
        }
    }
}

// What has the name is refused before the question whether to replace it: a read-only file,
// a FIFO, a folder.
TEST_F(ExportUnwritableNamesTest, FileExportRefusesWhatHasTheNameBeforeAskingToReplaceIt)
{
    const QTemporaryDir root;
    const QString in = MakeUnwritableNames(root.path());
    const QStringList before = TreeOf(root.path());
    const QString folder = in + QStringLiteral("/sub.MWR");
    ASSERT_TRUE(QDir().mkdir(folder));
    const struct {
        QString path, reason;
    } cases[] = {
        {in + QStringLiteral("/ro.out"), ReadOnlyFileText()},
        {in + QStringLiteral("/fifo.out"), QStringLiteral("It is not a file.")},
        {folder, FolderNotFileText()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const std::function<QString(const FileDialogRequest &)> previous =
            SetFileDialogHandler([&](const FileDialogRequest &) { return c.path; });
        QStringList told;
        const MessageResponder responder = SetMessageResponder([&](const MessageRequest &box) {
            told << box.text;
            return box.buttons() == vbYesNo ? vbYes : vbOK;
        });
        ExchangeSteps steps;
        steps.ChooseRecipes = [](Database &, bool) -> std::optional<ExchangeChoice> {
            return ExchangeChoice{{QStringLiteral("Alt")}, false};
        };
        ExportRecipesCommand(steps);
        SetMessageResponder(responder);
        SetFileDialogHandler(previous);
        EXPECT_EQ(told, QStringList{CannotWriteText(c.path, c.reason)});
    }
    ASSERT_TRUE(QDir().rmdir(folder));
    EXPECT_EQ(TreeOf(root.path()), before);
}

// On a file system mounted read-only, an exchange file there is refused as the system says,
// "Read-only file system", not as a file made read-only that its owner could make writable,
// replaced or appended to; so is a new name there. Nothing changes.
TEST_F(ExportUnwritableNamesTest, OnAReadOnlyMountAnExportIsRefusedAsTheSystemSays)
{
    const QTemporaryDir root;
    const QString mounted = root.path() + QStringLiteral("/mounted");
    ASSERT_TRUE(QDir().mkpath(mounted));
    ExportRecipesToFile(main, {QStringLiteral("Alt")}, mounted + QStringLiteral("/old.mwr"), false);
    const QStringList before = TreeOf(root.path());
    QStringList expected;
    for (const QString name : {"old.mwr", "new.mwr"}) {
        const QString path = mounted + QLatin1Char('/') + name;
        expected << CannotWriteText(path, QStringLiteral("Read-only file system"));
        expected << expected.last();
    }
    const std::optional<QString> told = ToldOnReadOnlyMount(mounted, [&] {
        QStringList said;
        for (const QString name : {"old.mwr", "new.mwr"}) {
            const QString path = mounted + QLatin1Char('/') + name;
            said << Export(path, false) << Export(path, true);
        }
        return said.join(QLatin1Char('\n'));
    });
    ASSERT_TRUE(told.has_value());
    if (told->startsWith(NoReadOnlyMount()) && ::geteuid() != 0)
        GTEST_SKIP() << told->toStdString(); // root always may: the tests run so in CI
    EXPECT_EQ(*told, expected.join(QLatin1Char('\n')));
    EXPECT_EQ(TreeOf(root.path()), before);
}

} // namespace
