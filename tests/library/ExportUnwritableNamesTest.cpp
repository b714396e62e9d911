// The names no exchange file can be written under (tests/support/UnwritableNames.h), as the
// PDF and the report refuse them (tests/printing/UnwritableNamesTest.cpp): the export,
// appending or replacing, says the same and leaves everything as it was; File > Export
// refuses what has the name before it asks whether to replace it. A file on a read-only
// mount is refused as the system says.
#include "ExchangeTestSupport.h"
#include "ReadOnlyMount.h"
#include "SaveDialogBrewer.h"
#include "SharedFolderLinks.h"
#include "UnwritableNames.h"

#include "core/FileInPlace.h"
#include "library/ExchangeCommands.h"

#include <QTemporaryDir>

#include <vector>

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
    // What the boxes of File > Export of "Alt" said ("<title>: <text>", questions answered
    // Yes), its file chosen by dialog (empty: the real dialog).
    QStringList ExportCommandTold(const std::function<QString(const FileDialogRequest &)> &dialog)
    {
        const std::function<QString(const FileDialogRequest &)> previous = SetFileDialogHandler(dialog);
        QStringList told;
        const MessageResponder responder = SetMessageResponder([&](const MessageRequest &box) {
            told << box.title + QStringLiteral(": ") + box.text;
            return box.buttons() == vbYesNo ? vbYes : vbOK;
        });
        ExchangeSteps steps;
        steps.ChooseRecipes = [](Database &, bool) -> std::optional<ExchangeChoice> {
            return ExchangeChoice{{QStringLiteral("Alt")}, false};
        };
        ExportRecipesCommand(steps);
        SetMessageResponder(responder);
        SetFileDialogHandler(previous);
        return told;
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
// a FIFO, a folder, a name ending in "/" or "/.." (named as typed), and (where root makes
// one) another user's link in a shared folder to the brewer's file.
TEST_F(ExportUnwritableNamesTest, FileExportRefusesWhatHasTheNameBeforeAskingToReplaceIt)
{
    const QTemporaryDir root;
    const QString in = MakeUnwritableNames(root.path());
    const SharedFolderLinks links{root.path() + QStringLiteral("/links")};
    if (::geteuid() == 0) {
        MakeSharedFolderLinks(links.root, kLinkMaker);
        WriteFile(links.Mine(), "mine");
    }
    const QStringList before = TreeOf(root.path());
    const QString folder = in + QStringLiteral("/sub.MWR");
    ASSERT_TRUE(QDir().mkdir(folder));
    struct Case {
        QString path, reason;
    };
    std::vector<Case> cases = {
        {in + QStringLiteral("/ro.out"), ReadOnlyFileText()},
        {in + QStringLiteral("/fifo.out"), QStringLiteral("It is not a file.")},
        {folder, FolderNotFileText()},
        // Named as typed: no extension is added to a name ending in "/" or "..".
        {in + QStringLiteral("/x.mwr/"), FolderNotFileText()},
        {in + QStringLiteral("/old.out/"), QStringLiteral("Not a directory")},
        {in + QStringLiteral("/sub/.."), FolderNotFileText()},
    };
    if (::geteuid() == 0)
        cases.push_back({links.AtTheLastName(), NotFollowedText(links.Shared())});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(ExportCommandTold([&](const FileDialogRequest &) { return c.path; }),
                  QStringList{QStringLiteral("Error: ") + CannotWriteText(c.path, c.reason)});
    }
    ASSERT_TRUE(QDir().rmdir(folder));
    EXPECT_EQ(TreeOf(root.path()), before);
}

// In the real dialog of File > Export, what the export would refuse is refused as it is
// chosen, in the export's words and before any question whether to replace it, and the
// dialog stays open on it for another name: a FIFO, a name that gets the extension of an
// exchange file that is read-only, and (where root makes one) another user's link in a
// shared folder. A folder typed is gone into: a name typed next is a file in it. A name the
// export takes is taken.
TEST_F(ExportUnwritableNamesTest, FileExportsDialogRefusesWhatTheExportWouldAndStaysOpen)
{
    const QTemporaryDir root;
    const QString in = MakeUnwritableNames(root.path());
    const QString readOnly = in + QStringLiteral("/kept.MWR");
    WriteFile(readOnly, "kept");
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    const QString fifo = in + QStringLiteral("/fifo.out"), kept = in + QStringLiteral("/kept"),
                  folder = in + QStringLiteral("/my.files");
    // A folder whose name has an extension: the check would take it as named.
    ASSERT_TRUE(QDir().mkdir(folder));
    QStringList typed{fifo, kept},
        refused{QStringLiteral("Error: ") + CannotWriteText(fifo, QStringLiteral("It is not a file.")),
                QStringLiteral("Error: ") + CannotWriteText(readOnly, ReadOnlyFileText())};
    const SharedFolderLinks links{root.path() + QStringLiteral("/links")};
    if (::geteuid() == 0) {
        MakeSharedFolderLinks(links.root, kLinkMaker);
        WriteFile(links.Mine(), "mine");
        typed << links.AtTheLastName();
        refused << QStringLiteral("Error: ") + CannotWriteText(links.AtTheLastName(), NotFollowedText(links.Shared()));
    }
    SaveDialogBrewer brewer(QStringList(typed) << folder << QStringLiteral("fresh"));
    const QStringList told = ExportCommandTold({}); // the real dialog
    EXPECT_EQ(told, refused);
    EXPECT_EQ(brewer.stayedOpenOn, QStringList(typed) << folder);
    EXPECT_EQ(brewer.toolkitBoxes, QStringList());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/fresh.MWR")).size() > 0);
    EXPECT_EQ(FileBytes(readOnly), QByteArray("kept"));
    if (::geteuid() == 0)
        EXPECT_EQ(FileBytes(links.Mine()), QByteArray("mine"));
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
    if (told->startsWith(NoMountAllowed()))
        GTEST_SKIP() << told->toStdString(); // the system allows none here; any other failure fails
    EXPECT_EQ(*told, expected.join(QLatin1Char('\n')));
    EXPECT_EQ(TreeOf(root.path()), before);
}

} // namespace
