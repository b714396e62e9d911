// What an export that cannot go ahead says: what is wrong, in the brewer's words, where
// the system's or SQLite's would puzzle a brewer.
#include "DescriptorsUsedUp.h"
#include "ExchangeTestSupport.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"

#include <QDir>
#include <sqlite3.h>

#include <functional>

#include <sys/stat.h>

namespace {

class ExportRefusalWordsTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        Store(main, SampleRecipe(QStringLiteral("Alt")));
        Store(main, SampleRecipe(QStringLiteral("Bock")));
        target = Path(QStringLiteral("mine.mwr"));
        previousFiles = SetFileDialogHandler([this](const FileDialogRequest &) { return target; });
    }
    void TearDown() override
    {
        SetFileDialogHandler(previousFiles);
        ExchangeTest::TearDown();
    }

    // File > Export of "Alt" to the target, appending or not.
    void Export(bool append)
    {
        ExchangeSteps steps;
        steps.ChooseRecipes = [append](Database &, bool) -> std::optional<ExchangeChoice> {
            return ExchangeChoice{{QStringLiteral("Alt")}, append};
        };
        ExportRecipesCommand(steps);
    }

    // What exports left beside the target.
    QStringList WorkingFiles() const
    {
        return QDir(dir.path())
            .entryList({QStringLiteral(".mine.mwr*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
    }

    QString target;
    std::function<QString(const FileDialogRequest &)> previousFiles;
};

// A name that is no file: the box says what it is, whether the export appends to it or
// replaces it, and it stays as it was.
TEST_F(ExportRefusalWordsTest, ANameThatIsNoFileIsSaidToBeAFolderOrNoFile)
{
    const QString notRecognized =
        QStringLiteral("File not recognized.\n\"%1\" is not valid Maltwright Recipe file\n%2");
    const QString cannotWrite = QStringLiteral("Could not write \"%1\": %2");
    const struct {
        const char *name;
        std::function<bool()> make;
        bool append;
        QString box;
    } cases[] = {
        {"a folder, appended to", [&] { return QDir().mkdir(target); }, true,
         notRecognized.arg(target, QStringLiteral("It is a folder, not a file."))},
        {"a folder, replaced", [&] { return QDir().mkdir(target); }, false,
         cannotWrite.arg(target, QStringLiteral("It is a folder, not a file."))},
        {"a FIFO, appended to", [&] { return ::mkfifo(QFile::encodeName(target).constData(), 0600) == 0; }, true,
         notRecognized.arg(target, QStringLiteral("It is not a file."))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        {
            ScriptedMessages boxes;
            if (!c.append)
                boxes.expectContaining(QStringLiteral("already exists"), vbYes);
            boxes.expect(c.box, vbOK, QStringLiteral("Error"));
            Export(c.append);
        }
        const QFileInfo left(target);
        EXPECT_TRUE(left.isDir() || (left.exists() && !left.isFile()));
        EXPECT_EQ(WorkingFiles(), QStringList());
        ASSERT_TRUE(QDir().rmdir(target) || QFile::remove(target));
    }
}

// With every descriptor but a few in use, whichever step of the export finds none left,
// it says that too many files are open, where the file is locked and where it is not; with
// enough, it goes ahead.
TEST_F(ExportRefusalWordsTest, WithTooManyFilesOpenTheExportSaysSo)
{
    // The sanitizers check the type of an error reached through its base class once for
    // each pair of types, reading it through a pipe of their own: here, while there is
    // room for one. (They need two descriptors to report, too.)
    const AppError app(ErrorCode::ExportFailed, {}, {});
    const DbError db(SQLITE_CANTOPEN, {}, {});
    const ExchangeFileError file({}, {});
    for (const AppError *error : {&app, static_cast<const AppError *>(&db), static_cast<const AppError *>(&file)})
        EXPECT_TRUE(error->description().isEmpty());
    const struct {
        const char *name;
        bool existing; // else no file has the name: the exports of this machine take turns
        bool append;
    } cases[] = {{"replacing", true, false}, {"appending", true, true}, {"a new file", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(target);
        if (c.existing)
            ExportRecipesToFile(main, {QStringLiteral("Bock")}, target, false);
        QStringList said; // by each number of descriptors left, where the export was refused
        int left = 2;
        const MessageResponder scripted = SetMessageResponder([&](const MessageRequest &box) {
            said << QStringLiteral("%1: %2").arg(left).arg(box.text);
            return vbOK;
        });
        bool wrote = false;
        for (; left < 24 && !wrote; ++left) {
            try {
                const DescriptorsUsedUp used(left);
                wrote = !ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, c.append).Failed;
            } catch (const AppError &e) {
                said << QStringLiteral("%1: %2").arg(left).arg(e.description());
            }
        }
        SetMessageResponder(scripted);
        EXPECT_TRUE(wrote);
        EXPECT_FALSE(said.isEmpty());
        for (const QString &words : std::as_const(said))
            EXPECT_TRUE(words.endsWith(QStringLiteral("Too many files are open."))) << words.toStdString();
        EXPECT_TRUE(IsExchangeFile(target));
        EXPECT_EQ(WorkingFiles(), QStringList());
    }
}

} // namespace
