// An exchange file reached through a symbolic link, or through another hard link. SQLite
// follows the links of a path as it opens a file and keeps the file's journal, log and
// shared memory beside the file they lead to, so an import looks for them there, as an
// export does: through any link (absolute, relative, to a link, from another folder) both
// see what they see through the file's own path, whatever another program left beside the
// file or is doing in it. An import makes, changes and removes nothing anywhere; an export
// writes the file the links lead to, and the links stay as they were. A link to no file is
// no file to import.
//
// A file with other names (hard links) is another matter: SQLite keeps what a program does
// in it beside the name the program opened it by, which no look beside another name finds,
// and an export's new file takes the place of one name only. Such a file is neither read
// for an import nor appended to; a replace puts a new file under the name given alone.
#include "ExchangeTestSupport.h"
#include "SqliteShell.h"

#include "core/FileInPlace.h"
#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/ExchangeWait.h"
#include "library/ExportTarget.h"
#include "library/ExportWorkingFile.h"
#include "library/OtherNames.h"
#include "platform/WaitBound.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>

#include <optional>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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

const LeftBy kLeftBy[] = {
    {"rollback mode, killed part-way through a change", false, kSpilledChange, ShellEnd::Killed, UnfinishedReason()},
    {"WAL mode, killed after a change committed to the log", true, kCommittedToTheLog, ShellEnd::Killed,
     UnfinishedReason()},
    {"WAL mode, still in the file after a change committed to the log", true, kCommittedToTheLog, ShellEnd::StaysIn,
     InUseReason()},
    {"WAL mode, its log kept as it ended", true, kKeptLog, ShellEnd::Quits, QString()},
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
        SetWaitBound(10000);
        SetExportWaitHook(nullptr);
        SetExportTurnHook(nullptr);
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

    // What lies beside the file (what the shell left) and the file's other name, made where
    // none is yet.
    const QString &HardLink()
    {
        if (!QFileInfo::exists(hard))
            EXPECT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(hard).constData()), 0);
        return hard;
    }
    // The file as the shell left it (Leave), given its other name; what it was then.
    struct stat LeftWithTwoNames(const LeftBy &left, std::optional<SqliteShell> &shell)
    {
        Leave(left, shell);
        HardLink();
        struct stat was {
        };
        EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &was), 0);
        return was;
    }
    // The file both names name, as it was: one file, with two names.
    void OneFileUnderBothNames(const struct stat &was) const
    {
        struct stat real {
        }, other{};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &real), 0);
        ASSERT_EQ(::stat(QFile::encodeName(hard).constData(), &other), 0);
        EXPECT_EQ(real.st_ino, was.st_ino) << "another file took the file's own name";
        EXPECT_EQ(other.st_ino, was.st_ino) << "another file took the file's other name";
        EXPECT_EQ(real.st_nlink, nlink_t(2));
    }
    // The recipes SQLite finds opening the file by its own name (as the sqlite3 shell does,
    // which applies a log left beside it, or rolls back a journal).
    QByteArray ReadBySqlite() const { return SqliteShell(file).Run("SELECT NAME FROM RECIPES ORDER BY NAME;"); }

    QString file;
    QString hard = Path(QStringLiteral("other/hard.mwr"));
};

// What a shell on the file's own name left beside it (below), and a file with nothing
// beside it.
std::vector<LeftBy> LeftBesideTheOwnName()
{
    std::vector<LeftBy> left(std::begin(kLeftBy), std::end(kLeftBy));
    left.push_back({"rollback mode, nothing beside it", false, "", ShellEnd::Quits, QString()});
    return left;
}

// SQLite finds these recipes in the file opening it by its own name once the shell is gone:
// a change committed to the log is kept.
QByteArray KeptBy(const LeftBy &left)
{
    return left.statements == kCommittedToTheLog ? "Alt\nOther\n" : "Alt\n";
}

// With the shell leaving the file each way, through each name: the import offers what the
// file's own path offers, or refuses it alike, and leaves every file and link as it was; an
// export, appending or replacing, is refused alike (naming the file the links lead to) and
// changes nothing, or writes that file, keeps the links, and leaves nothing of the shell's
// beside it.
TEST_F(ExchangeThroughLinkTest, ThroughALinkImportAndExportSeeWhatTheFilesOwnPathShows)
{
    SetWaitBound(50);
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

// ".." after a link climbs from where the link leads, as the system's own open of the name
// does: other/link/../x.mwr, with other/link leading to real/sub, is real/x.mwr, which an
// export so named adds to and replaces, and an import reads; other/x.mwr, which the name's
// text would make of it, is never made.
TEST_F(ExchangeThroughLinkTest, ANameWithDotDotAfterALinkIsTheFileTheSystemFinds)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("real/sub"))));
    ASSERT_NO_FATAL_FAILURE(MakeLinks({{QStringLiteral("../real/sub"), Path(QStringLiteral("other/link"))}}));
    const QString named = Path(QStringLiteral("other/link/../x.mwr"));
    ExportRecipesToFile(main, {QStringLiteral("Alt")}, file, false);
    EXPECT_EQ(Refusal(named, true), QString());
    EXPECT_EQ(Imported(file, {}), (QStringList{QStringLiteral("Alt"), QStringLiteral("Bock")}));
    EXPECT_EQ(Refusal(named, false), QString());
    EXPECT_EQ(Imported(named, {}), QStringList{QStringLiteral("Bock")});
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("other/x.mwr"))));
    EXPECT_EQ(LinkText(Path(QStringLiteral("other/link"))), QByteArray("../real/sub"));
}

// A file with another name (other/hard.mwr, a hard link of real/x.mwr), as a shell on
// real/x.mwr left it each way or with nothing beside it: what lies beside real/x.mwr is not
// seen beside other/hard.mwr (the log of a change committed and not in the file, the journal
// of a change left half written in it, a program still in its log). So an import through
// either name refuses the file in words; an append through other/hard.mwr, which would put
// its new file in place of that name alone, so too (or waits for a program still in the
// file as for any, and past the bound says so). Every file stays as it was, one file under
// both names, and SQLite opening real/x.mwr finds everything it held.
TEST_F(ExchangeThroughLinkTest, AFileWithOtherNamesIsNeitherImportedNorAppendedTo)
{
    SetWaitBound(50);
    for (const LeftBy &left : LeftBesideTheOwnName()) {
        SCOPED_TRACE(left.name);
        std::optional<SqliteShell> shell;
        const struct stat was = LeftWithTwoNames(left, shell);
        const QMap<QString, QByteArray> found = Everything();
        for (const QString &name : {file, hard}) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(Imported(name, OtherNamesReason(FileUse::Read)), QStringList());
        }
        const QString still = left.end == ShellEnd::StaysIn ? InUseReason() : OtherNamesReason(FileUse::Write);
        EXPECT_EQ(Refusal(hard, true), CannotWriteText(hard, still));
        EXPECT_EQ(Everything(), found);
        OneFileUnderBothNames(was);
        shell.reset();
        EXPECT_EQ(ReadBySqlite(), KeptBy(left));
        ASSERT_TRUE(QFile::remove(hard));
    }
}

// Replacing the file through other/hard.mwr puts a new file under that name, as the brewer
// asked; real/x.mwr keeps the file, and what lies beside it stays its own: SQLite opening
// real/x.mwr finds everything it held. Once the file has one name, the import reads it.
TEST_F(ExchangeThroughLinkTest, ReplacingAFileWithOtherNamesPutsANewFileUnderTheNameGivenAlone)
{
    for (const LeftBy &left : LeftBesideTheOwnName()) {
        if (left.end == ShellEnd::StaysIn)
            continue; // waited for, as by any name
        SCOPED_TRACE(left.name);
        std::optional<SqliteShell> shell;
        const struct stat was = LeftWithTwoNames(left, shell);
        QMap<QString, QByteArray> found = Everything();
        EXPECT_EQ(Refusal(hard, false), QString());
        struct stat real {
        };
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &real), 0);
        EXPECT_EQ(real.st_ino, was.st_ino);
        EXPECT_EQ(real.st_nlink, nlink_t(1));
        // Left in rollback mode where it was in WAL mode (ExportTarget.h), else as it was.
        QMap<QString, QByteArray> now = Everything();
        EXPECT_EQ(now.take(QStringLiteral("real/x.mwr")).remove(18, 2),
                  found.take(QStringLiteral("real/x.mwr")).remove(18, 2));
        found.remove(QStringLiteral("other/hard.mwr"));
        now.remove(QStringLiteral("other/hard.mwr"));
        EXPECT_EQ(now, found);
        Database written = OpenExchangeFile(hard);
        EXPECT_EQ(StoredRecipeNames(written), QStringList{"Bock"});
        EXPECT_EQ(ReadBySqlite(), KeptBy(left));
        ASSERT_TRUE(QFile::remove(hard));
    }
}

// A name that comes while an append writes (a hard link made then) is seen by its last
// look: the append goes again on the file and refuses it in words, and the file stays as it
// was under both names.
TEST_F(ExchangeThroughLinkTest, ANameThatComesWhileAnAppendWritesIsSeenByItsLastLook)
{
    ExportRecipesToFile(main, {QStringLiteral("Alt")}, file, false);
    const QByteArray before = FileBytes(file);
    struct stat was {
    };
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &was), 0);
    int written = 0;
    SetExportTurnHook([&](ExportTurn point) {
        if (point == ExportTurn::Written && ++written == 1)
            HardLink();
    });
    EXPECT_EQ(Refusal(file, true), CannotWriteText(file, OtherNamesReason(FileUse::Write)));
    SetExportTurnHook(nullptr);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(FileBytes(file), before);
    OneFileUnderBothNames(was);
    EXPECT_EQ(QDir(Path(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("x.mwr")});
}

// A name that comes while an import waits for a program writing the file (a hard link made
// then) is seen by its next look, which refuses the file in words.
TEST_F(ExchangeThroughLinkTest, ANameThatComesWhileAnImportWaitsIsSeenByItsNextLook)
{
    MakeAnew(file, false, [&] { ExportRecipesToFile(main, {QStringLiteral("Alt")}, file, false); });
    SqliteShell shell(file);
    shell.Run(kSpilledChange);
    int waited = 0;
    SetExportWaitHook([&] {
        if (++waited == 1)
            HardLink();
        else if (waited == 2)
            shell.Run("COMMIT;");
    });
    EXPECT_EQ(Imported(file, OtherNamesReason(FileUse::Read)), QStringList());
    SetExportWaitHook(nullptr);
    EXPECT_EQ(waited, 1);
}

} // namespace
