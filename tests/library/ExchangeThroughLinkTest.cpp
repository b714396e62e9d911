// An exchange file reached through a symbolic link. SQLite follows the links of a path as
// it opens a file and keeps the file's journal, log and shared memory beside the file they
// lead to, so an import looks for them there, as an export does: through any link (absolute,
// relative, to a link, from another folder) both see what they see through the file's own
// path, whatever another program left beside the file or is doing in it. An import makes,
// changes and removes nothing anywhere; an export writes the file the links lead to, and the
// links stay as they were. A link to no file is no file to import.
#include "ExchangeTestSupport.h"
#include "SqliteShell.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/ExchangeWait.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>

#include <optional>
#include <vector>

namespace {

enum class ShellEnd { Killed, StaysIn, Quits };

// What a sqlite3 shell on the file's own path leaves the file as: the statements it runs
// and how it ends; and why import and export then refuse the file (after 'Could not read
// "<name>": ' or 'Could not write "<file>": '), or empty where they read and write it.
struct LeftBy {
    const char *name;
    bool wal;
    QByteArray statements;
    ShellEnd end;
    QString refusal;
};

// A change committed to the log and not yet put into the file.
const QByteArray kCommittedToTheLog = "PRAGMA wal_autocheckpoint = 0; " + kAddOther;

const LeftBy kLeftBy[] = {
    {"rollback mode, killed part-way through a change", false, kSpilledChange, ShellEnd::Killed, UnfinishedReason()},
    {"WAL mode, killed after a change committed to the log", true, kCommittedToTheLog, ShellEnd::Killed,
     UnfinishedReason()},
    {"WAL mode, still in the file after a change committed to the log", true, kCommittedToTheLog, ShellEnd::StaysIn,
     InUseReason()},
    {"WAL mode, its log kept as it ended", true, ".filectrl persist_wal 1\nUPDATE RECIPES SET NOTES = 'kept';",
     ShellEnd::Quits, QString()},
    {"WAL mode, killed inside a change it never committed", true, kSpilledChange, ShellEnd::Killed, QString()},
};

// A name that leads to the file: links made first, where there are any.
struct Naming {
    const char *name;
    std::vector<LinkAt> links;
    QString path;
};

class ExchangeThroughLinkTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        for (const char *name : {"Alt", "Bock"})
            Store(main, SampleRecipe(QString::fromLatin1(name)));
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("real"))));
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("other"))));
        file = Path(QStringLiteral("real/x.mwr"));
    }
    void TearDown() override
    {
        SetExportWaitBound(10000);
        ExchangeTest::TearDown();
    }

    std::vector<Naming> Namings() const
    {
        const QString link = Path(QStringLiteral("link.mwr"));
        const QString between = Path(QStringLiteral("between.mwr"));
        const QString other = Path(QStringLiteral("other/link.mwr"));
        return {
            {"its own path", {}, file},
            {"a link", {{file, link}}, link},
            {"a relative link", {{QStringLiteral("real/x.mwr"), link}}, link},
            {"a link to a link",
             {{QStringLiteral("real/x.mwr"), between}, {QStringLiteral("between.mwr"), link}},
             link},
            {"a link in another folder", {{QStringLiteral("../real/x.mwr"), other}}, other},
        };
    }

    // The file anew with "Alt", as the shell leaves it; shell kept where it stays in the file.
    void Leave(const LeftBy &left, std::optional<SqliteShell> &shell)
    {
        MakeAnew(file, left.wal, [&] { ExportRecipesToFile(main, {QStringLiteral("Alt")}, file, false); });
        shell.emplace(file);
        shell->Run(left.statements);
        if (left.end == ShellEnd::Killed)
            shell->Kill();
        if (left.end != ShellEnd::StaysIn)
            shell.reset();
    }

    // Every file and link below the folder (the recipe database aside): a file's bytes, a
    // link's text.
    QMap<QString, QByteArray> Everything() const
    {
        QMap<QString, QByteArray> found;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            const QString name = QDir(dir.path()).relativeFilePath(entry.filePath());
            if (name.startsWith(QLatin1String("Maltwright.db")))
                continue;
            found.insert(name, entry.isSymLink() ? "-> " + LinkText(entry.filePath())
                               : entry.isDir()   ? QByteArray("folder")
                                                 : FileBytes(entry.filePath()));
        }
        return found;
    }

    // The recipes File > Import's routine offers from path (it is then cancelled), or none
    // where it refuses the file for the reason expected.
    QStringList Imported(const QString &path, const QString &refusal)
    {
        QStringList offered;
        ExchangeSteps steps;
        steps.ChooseRecipes = [&](Database &db, bool) -> std::optional<ExchangeChoice> {
            offered = StoredRecipeNames(db);
            return std::nullopt;
        };
        ScriptedMessages boxes;
        if (!refusal.isEmpty())
            boxes.expect(QStringLiteral("Could not read \"%1\": %2").arg(path, refusal), vbOK, QStringLiteral("Error"));
        EXPECT_FALSE(ImportRecipeFile(path, steps).Transferred);
        return offered;
    }

    // The export of "Bock" to path: its refusal, or empty where it wrote.
    QString Refusal(const QString &path, bool append)
    {
        try {
            ExportRecipesToFile(main, {QStringLiteral("Bock")}, path, append);
        } catch (const AppError &e) {
            return e.description();
        }
        return {};
    }

    QString file;
};

// With the shell leaving the file each way, through each name: the import offers what the
// file's own path offers, or refuses it alike, and leaves every file and link as it was; an
// export, appending or replacing, is refused alike (naming the file the links lead to) and
// changes nothing, or writes that file, keeps the links, and leaves nothing of the shell's
// beside it.
TEST_F(ExchangeThroughLinkTest, ThroughALinkImportAndExportSeeWhatTheFilesOwnPathShows)
{
    SetExportWaitBound(50);
    for (const LeftBy &left : kLeftBy) {
        SCOPED_TRACE(left.name);
        for (const Naming &naming : Namings()) {
            SCOPED_TRACE(naming.name);
            ASSERT_NO_FATAL_FAILURE(MakeLinks(naming.links));
            const QString written = naming.links.empty() ? file : QFileInfo(file).canonicalFilePath();
            for (const bool append : {true, false}) {
                SCOPED_TRACE(append ? "appending" : "replacing");
                std::optional<SqliteShell> shell;
                Leave(left, shell);
                const QMap<QString, QByteArray> found = Everything();
                const QStringList offered = Imported(naming.path, left.refusal);
                EXPECT_EQ(offered, left.refusal.isEmpty() ? QStringList{"Alt"} : QStringList());
                EXPECT_EQ(Everything(), found) << "the import changed what it found";
                const QString refusal = Refusal(naming.path, append);
                shell.reset();
                if (!left.refusal.isEmpty()) {
                    EXPECT_EQ(refusal, QStringLiteral("Could not write \"%1\": %2").arg(written, left.refusal));
                    if (left.end != ShellEnd::StaysIn) // which then quits, its log put into the file
                        EXPECT_EQ(Everything(), found) << "the refused export changed what it found";
                    continue;
                }
                EXPECT_EQ(refusal, QString());
                for (const LinkAt &link : naming.links)
                    EXPECT_EQ(LinkText(link.Path), QFile::encodeName(link.Text)) << "the link was replaced";
                EXPECT_EQ(QDir(Path(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden | QDir::System),
                          QStringList{QStringLiteral("x.mwr")});
                Database read = OpenExchangeFile(file);
                EXPECT_EQ(StoredRecipeNames(read), append ? QStringList({"Alt", "Bock"}) : QStringList{"Bock"});
            }
            for (const LinkAt &link : naming.links)
                ASSERT_TRUE(QFile::remove(link.Path));
        }
    }
}

// A link to no file, or to a file gone, is no file to import, in the words of a missing file,
// and the import makes none; an export through it makes the file, as a save through it does
// (ExportTargetTest).
TEST_F(ExchangeThroughLinkTest, ALinkToNoFileIsNoFileToImport)
{
    const QString link = Path(QStringLiteral("link.mwr"));
    ASSERT_NO_FATAL_FAILURE(MakeLinks({{QStringLiteral("real/x.mwr"), link}}));
    const QMap<QString, QByteArray> found = Everything();
    {
        ScriptedMessages boxes;
        boxes.expect(NotRecognizedText(link, QStringLiteral("There is no such file.")), vbOK, QStringLiteral("Error"));
        EXPECT_FALSE(ImportRecipeFile(link).Transferred);
    }
    EXPECT_EQ(Everything(), found);
}

} // namespace
