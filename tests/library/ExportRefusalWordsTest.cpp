// What an export that cannot go ahead says: what is wrong, in the brewer's words, where
// the system's or SQLite's would puzzle a brewer.
#include "DescriptorsUsedUp.h"
#include "ExchangeTestSupport.h"
#include "FileSizeLimit.h"
#include "FileTableFull.h"
#include "ToldInChild.h"

#include "core/FileInPlace.h"
#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/ExportTarget.h"
#include "library/ExportWorkingFile.h"

#include <QDir>
#include <QMap>
#include <sqlite3.h>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The ways an export meets its file.
struct Way {
    const char *name;
    bool existing; // else no file has the name: the exports of this machine take turns
    bool append;
};
constexpr Way kWays[] = {{"replacing", true, false}, {"appending", true, true}, {"a new file", false, false}};

// SQLite's heap limits, process-wide, lowered to a hard limit for the life of this: the hard
// limit lowers the soft one too, which would stay behind and make every later case of the
// program short of memory where SQLite keeps pages.
class HeapLimits
{
public:
    explicit HeapLimits(sqlite3_int64 hard)
        : m_soft(sqlite3_soft_heap_limit64(-1)), m_hard(sqlite3_hard_heap_limit64(hard))
    {}
    ~HeapLimits()
    {
        sqlite3_hard_heap_limit64(m_hard);
        sqlite3_soft_heap_limit64(m_soft);
    }
    HeapLimits(const HeapLimits &) = delete;
    HeapLimits &operator=(const HeapLimits &) = delete;

private:
    sqlite3_int64 m_soft, m_hard; // in this order: the hard limit changes the soft one
};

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
        SetWorkingFileStepHook(nullptr);
        SetExportTurnHook(nullptr);
        SetFileDialogHandler(previousFiles);
        ExchangeTest::TearDown();
    }

    // File > Export of the recipes named ("Alt" by default) to the target, appending or not.
    void Export(bool append, const QStringList &names = {QStringLiteral("Alt")})
    {
        ExchangeSteps steps;
        steps.ChooseRecipes = [append, names](Database &, bool) -> std::optional<ExchangeChoice> {
            return ExchangeChoice{names, append};
        };
        ExportRecipesCommand(steps);
    }

    // What File > Export of those recipes to the target said, box after box, the question
    // whether to replace a file answered Yes.
    QStringList Told(bool append, const QStringList &names = {QStringLiteral("Alt")})
    {
        QStringList told;
        const MessageResponder previous = SetMessageResponder([&](const MessageRequest &box) {
            told << box.text;
            return box.buttons() == vbYesNo ? vbYes : vbOK;
        });
        Export(append, names);
        SetMessageResponder(previous);
        return told;
    }
    // The box of an export refused for reason, where a file had the name: the question
    // whether to replace it is not asked first.
    QString Refused(const QString &reason) const
    {
        return QStringLiteral("Could not write \"%1\": %2").arg(target, reason);
    }

    // The sanitizers check the type of an error reached through its base class once for
    // each pair of types, reading it through a pipe of their own: here, while there is
    // room for one, before a test leaves none. (They need two descriptors to report, too.)
    static void CheckErrorTypesWhileFilesOpen()
    {
        const AppError app(ErrorCode::ExportFailed, {}, {});
        const DbError db(SQLITE_CANTOPEN, {}, {});
        const ExchangeFileError file({}, {});
        for (const AppError *error : {&app, static_cast<const AppError *>(&db), static_cast<const AppError *>(&file)})
            EXPECT_TRUE(error->description().isEmpty());
    }

    // The target as way meets it: "Bock" exported into it, or none.
    void StartAs(const Way &way)
    {
        QFile::remove(target);
        if (way.existing)
            ExportRecipesToFile(main, {QStringLiteral("Bock")}, target, false);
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

// A name that is no file, or a link to one: the box says what it is, whether the export
// appends to it or replaces it (and asks nothing first), and it stays as it was.
TEST_F(ExportRefusalWordsTest, ANameThatIsNoFileIsSaidToBeAFolderOrNoFile)
{
    const QString cannotWrite = QStringLiteral("Could not write \"%1\": %2");
    const QString fifo = Path(QStringLiteral("fifo"));
    const auto makeFifo = [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; };
    const struct {
        const char *name;
        std::function<bool()> make;
        bool append;
        QString box;
    } cases[] = {
        {"a folder, appended to", [&] { return QDir().mkdir(target); }, true,
         cannotWrite.arg(target, QStringLiteral("It is a folder, not a file."))},
        {"a folder, replaced", [&] { return QDir().mkdir(target); }, false,
         cannotWrite.arg(target, QStringLiteral("It is a folder, not a file."))},
        {"a FIFO, appended to", [&] { return makeFifo(target); }, true,
         cannotWrite.arg(target, QStringLiteral("It is not a file."))},
        {"a FIFO, replaced", [&] { return makeFifo(target); }, false,
         cannotWrite.arg(target, QStringLiteral("It is not a file."))},
        {"a link to a FIFO, replaced", [&] { return makeFifo(fifo) && QFile::link(fifo, target); }, false,
         cannotWrite.arg(fifo, QStringLiteral("It is not a file."))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make());
        const bool link = QFileInfo(target).isSymLink();
        {
            ScriptedMessages boxes;
            boxes.expect(c.box, vbOK, QStringLiteral("Error"));
            Export(c.append);
        }
        const QFileInfo left(target);
        EXPECT_TRUE(left.isDir() || (left.exists() && !left.isFile()));
        EXPECT_EQ(left.isSymLink(), link);
        EXPECT_EQ(WorkingFiles(), QStringList());
        ASSERT_TRUE(QDir().rmdir(target) || QFile::remove(target));
    }
}

// An export refused says why it cannot write the file ('Could not write'); only an older
// file that is no exchange file, appended to, is said not to be recognized. The recipe
// database, under any name that leads to it, is refused before the question whether to
// replace it, and an older file too large for the memory left to be read is said to be so.
// Every file stays as it was.
TEST_F(ExportRefusalWordsTest, AnExportSaysWhyItCannotWriteAndOnlyAForeignFileIsNotRecognized)
{
    const QString link = Path(QStringLiteral("link.mwr")), hard = Path(QStringLiteral("hard.mwr"));
    const QString notes = Path(QStringLiteral("notes.mwr")), older = Path(QStringLiteral("older.mwr"));
    ASSERT_TRUE(QFile::link(main.path(), link));
    ASSERT_EQ(::link(QFile::encodeName(main.path()).constData(), QFile::encodeName(hard).constData()), 0);
    WriteFile(notes, "my notes");
    ExportRecipesToFile(main, {QStringLiteral("Bock")}, older, false);
    const QString itIs = MainDatabaseRefusal();
    const QString noMemory = QStringLiteral("There is not enough memory to read it.");
    const struct {
        const char *name;
        QString chosen;
        bool append;
        bool memoryShort; // from the moment the export opens the file
        QString box;
    } cases[] = {
        {"the recipe database, replaced", main.path(), false, false, CannotWriteText(main.path(), itIs)},
        {"the recipe database, appended to", main.path(), true, false, CannotWriteText(main.path(), itIs)},
        {"a link to it, replaced", link, false, false, CannotWriteText(link, itIs)},
        {"another name of it, appended to", hard, true, false, CannotWriteText(hard, itIs)},
        {"a file that is no exchange file, appended to", notes, true, false,
         NotRecognizedText(notes, QStringLiteral("It is not a database."))},
        {"an exchange file, appended to with too little memory left to read it", older, true, true,
         CannotWriteText(older, noMemory)},
    };
    const QString chosen = target;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QMap<QString, QByteArray> before;
        for (const QString &file : {main.path(), notes, older})
            before.insert(file, FileBytes(file));
        std::optional<HeapLimits> shortOfMemory;
        SetExportTurnHook([&](ExportTurn point) {
            if (point == ExportTurn::TargetOpened && c.memoryShort)
                shortOfMemory.emplace(sqlite3_memory_used() + 4096);
        });
        target = c.chosen;
        const QStringList told = Told(c.append);
        shortOfMemory.reset();
        SetExportTurnHook(nullptr);
        target = chosen;
        EXPECT_EQ(told, QStringList{c.box});
        for (auto file = before.cbegin(); file != before.cend(); ++file)
            EXPECT_EQ(FileBytes(file.key()), file.value()) << file.key().toStdString();
        EXPECT_EQ(LinkText(link), QFile::encodeName(main.path()));
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System),
                  QStringList());
    }
}

// A file the brewer may not write by its permissions is refused in words, appended to or
// replaced (before the question whether to replace it), as an editor refuses to save over
// it, and stays as it was: one its owner made read-only (mode 444) also where the brewer
// could override it (as root), and another user's that the brewer may only read, with the
// system's reason (it is not read-only, and not the brewer's to make writable). An append to a file the brewer may not read says
// so first.
TEST_F(ExportRefusalWordsTest, AFileTheBrewerMayNotWriteIsRefusedInWords)
{
    ExportRecipesToFile(main, {QStringLiteral("Bock")}, target, false);
    const QByteArray before = FileBytes(target);
    const QByteArray path = QFile::encodeName(target);
    const QString readOnly = QStringLiteral("It is read-only. Choose another file, or make this one writable first.");
    const QString unreadable = QStringLiteral("You may not read it, so nothing can be added to it.");
    // Not read-only, nor for the brewer to make writable: the system's reason.
    const QString denied = QStringLiteral("Permission denied");
    const bool root = ::geteuid() == 0;
    // The folder the brewer's own, whoever the brewer is.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const struct {
        const char *name;
        uid_t uid;
        bool child; // else this process
    } brewers[] = {{"as the tests run", ::geteuid(), false}, {"without the power to override", kPowerlessUser, true}};
    const struct {
        const char *name;
        mode_t mode;
        bool brewers; // the brewer's own file, else another user's
        bool append;
        QString reason;
    } cases[] = {
        {"read-only, appended to", 0444, true, true, readOnly},
        {"read-only, replaced", 0444, true, false, readOnly},
        {"another user's, appended to", 0644, false, true, denied},
        {"another user's, replaced", 0644, false, false, denied},
        {"write-only, appended to", 0200, true, true, unreadable},
    };
    for (const auto &brewer : brewers) {
        if (brewer.child && !root)
            continue; // the tests run so already
        for (const auto &c : cases) {
            // Root may write another's file and read any: no case of this test.
            if ((!c.brewers || c.mode == 0200) && brewer.uid == 0)
                continue;
            if (!c.brewers && !root)
                continue; // a file of another user cannot be made
            SCOPED_TRACE(testing::Message() << brewer.name << ", " << c.name);
            const uid_t owner = c.brewers ? brewer.uid : 0;
            QFile::remove(target);
            WriteFile(target, before);
            ASSERT_EQ(::chown(path.constData(), owner, owner), 0);
            ASSERT_EQ(::chmod(path.constData(), c.mode), 0);
            const std::optional<QString> told =
                brewer.child ? ToldWithoutOverride([&] { return Told(c.append).join(QLatin1Char('\n')); })
                             : std::optional<QString>(Told(c.append).join(QLatin1Char('\n')));
            EXPECT_EQ(told, Refused(c.reason));
            struct stat left {
            };
            ASSERT_EQ(::stat(path.constData(), &left), 0);
            EXPECT_EQ(left.st_mode & 07777, c.mode);
            EXPECT_EQ(left.st_uid, owner);
            ASSERT_EQ(::chmod(path.constData(), 0644), 0);
            EXPECT_EQ(FileBytes(target), before);
            EXPECT_EQ(WorkingFiles(), QStringList());
        }
    }
}

// A name that leads to no folder: a folder that never existed is said not to exist (not to
// be gone), and so is one a link leads into; links that go round in a circle say that.
// Nothing is made, and a link stays as it was.
TEST_F(ExportRefusalWordsTest, ANameThatLeadsIntoNoFolderIsSaidToDoSo)
{
    const QString never = Path(QStringLiteral("never"));
    const QString into = never + QStringLiteral("/other.mwr");
    const QString aside = Path(QStringLiteral("aside.mwr"));
    const QString linkInto =
        QStringLiteral("It is a link to \"%1\", and the folder \"%2\" does not exist.").arg(into, never);
    const struct {
        const char *name;
        QString chosen;
        std::vector<LinkAt> links;
        QString reason;
    } cases[] = {
        {"in a folder that never existed",
         never + QStringLiteral("/mine.mwr"),
         {},
         QStringLiteral("The folder \"%1\" does not exist.").arg(never)},
        {"a link into a folder that does not exist", target, {{into, target}}, linkInto},
        {"a relative link into it", target, {{QStringLiteral("never/other.mwr"), target}}, linkInto},
        {"a link to a link into it", target, {{into, aside}, {QStringLiteral("aside.mwr"), target}}, linkInto},
        {"links round a circle",
         target,
         {{QStringLiteral("aside.mwr"), target}, {QStringLiteral("mine.mwr"), aside}},
         QStringLiteral("It is a link, and the links it leads through go round in a circle.")},
    };
    for (const auto &c : cases) {
        for (const bool append : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (append ? ", appended to" : ", replaced"));
            ASSERT_NO_FATAL_FAILURE(MakeLinks(c.links));
            const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
            target = c.chosen;
            const QStringList told = Told(append);
            target = Path(QStringLiteral("mine.mwr"));
            EXPECT_EQ(told, QStringList{QStringLiteral("Could not write \"%1\": %2").arg(c.chosen, c.reason)});
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
            EXPECT_FALSE(QFileInfo::exists(never));
            for (const LinkAt &link : c.links) {
                EXPECT_EQ(LinkText(link.Path), QFile::encodeName(link.Text));
                ASSERT_TRUE(QFile::remove(link.Path));
            }
        }
    }
}

// The recipe database is no export's target, under any name that leads to it, in the folder
// the new file would be renamed into: that folder is held open from the start, and where its
// path leads elsewhere meanwhile (the folder renamed and another made in its place), the
// file in it is what counts. The database keeps its inode and its recipes.
TEST_F(ExportRefusalWordsTest, TheRecipeDatabaseIsRefusedInTheFolderTheExportWritesInto)
{
    const QString sub = Path(QStringLiteral("sub")), moved = Path(QStringLiteral("moved"));
    const QString link = Path(QStringLiteral("link.mwr")), hard = sub + QStringLiteral("/hard.mwr");
    ASSERT_TRUE(QDir().mkdir(sub));
    ASSERT_NO_FATAL_FAILURE(MakeLinks({{main.path(), link}}));
    ASSERT_EQ(::link(QFile::encodeName(main.path()).constData(), QFile::encodeName(hard).constData()), 0);
    struct stat held {
    };
    ASSERT_EQ(::stat(QFile::encodeName(main.path()).constData(), &held), 0);
    const struct {
        const char *name;
        QString chosen;
        QString after; // where the database's other name is once the export is refused
        bool folderMoved;
        QString named; // in the refusal: the file the links lead to
    } cases[] = {
        {"its path", main.path(), main.path(), false, main.path()},
        {"a link to it", link, link, false, main.path()},
        {"another hard link, its folder renamed once held", hard, moved + QStringLiteral("/hard.mwr"), true, hard},
    };
    for (const auto &c : cases) {
        for (const bool append : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (append ? ", appended to" : ", replaced"));
            bool movedNow = false;
            SetWorkingFileStepHook([&] {
                if (c.folderMoved && !movedNow) {
                    movedNow = true;
                    ASSERT_EQ(::rename(QFile::encodeName(sub).constData(), QFile::encodeName(moved).constData()), 0);
                    ASSERT_TRUE(QDir().mkdir(sub));
                }
            });
            QString refusal;
            try {
                ExportRecipesToFile(main, {QStringLiteral("Alt")}, c.chosen, append);
            } catch (const AppError &e) {
                refusal = e.description();
            }
            SetWorkingFileStepHook(nullptr);
            EXPECT_EQ(refusal, CannotWriteText(c.named, QStringLiteral("It is the recipe database.")));
            struct stat now {
            };
            ASSERT_EQ(::stat(QFile::encodeName(c.after).constData(), &now), 0);
            EXPECT_TRUE(now.st_dev == held.st_dev && now.st_ino == held.st_ino) << "another file took its name";
            EXPECT_EQ(main.scalar(QStringLiteral("SELECT count(*) FROM RECIPES")).toInt(), 2);
            if (movedNow) {
                ASSERT_TRUE(QDir(sub).removeRecursively());
                ASSERT_EQ(::rename(QFile::encodeName(moved).constData(), QFile::encodeName(sub).constData()), 0);
            }
        }
    }
}

// With every descriptor but a few in use, whichever step of the export finds none left,
// it says that too many files are open, where the file is locked and where it is not; with
// enough, it goes ahead.
TEST_F(ExportRefusalWordsTest, WithTooManyFilesOpenTheExportSaysSo)
{
    CheckErrorTypesWhileFilesOpen();
    for (const Way &c : kWays) {
        SCOPED_TRACE(c.name);
        StartAs(c);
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

// The system's table of open files full (emulated: every call that would open a file fails
// with ENFILE), whichever step of the export finds it so, replacing, appending or making a
// new file: the export says that too many files are open, in its refusal or in the
// transfer's box, and leaves the file as it was; or, past its last opening, goes ahead.
TEST_F(ExportRefusalWordsTest, WithTheSystemsTableOfOpenFilesFullTheExportSaysSo)
{
    CheckErrorTypesWhileFilesOpen(); // in this process, for every child forked from it
    const auto arm = [](const std::function<void()> &atPoint) {
        SetWorkingFileStepHook(atPoint);
        SetExportTurnHook(atPoint ? [atPoint](ExportTurn) { atPoint(); } : std::function<void(ExportTurn)>());
    };
    for (const Way &c : kWays) {
        SCOPED_TRACE(c.name);
        StartAs(c);
        const QByteArray before = FileBytes(target);
        const auto restore = [&] {
            QFile::remove(target);
            if (c.existing)
                WriteFile(target, before);
        };
        const auto exportAlt = [&] {
            QStringList told;
            const MessageResponder previous = SetMessageResponder([&](const MessageRequest &box) {
                told << box.text;
                return vbOK;
            });
            try {
                ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, c.append);
            } catch (const AppError &e) {
                told << e.description();
            }
            SetMessageResponder(previous);
            return told.join(QLatin1Char('\n'));
        };
        // The points the export passes on the disk, counted on a run that finds room.
        int points = 0;
        arm([&] { ++points; });
        EXPECT_EQ(exportAlt(), QString());
        arm(nullptr);
        restore();
        const QString tooMany = QStringLiteral("Too many files are open.");
        const QStringList refusals = {QStringLiteral("Could not write \"%1\": %2").arg(target, tooMany),
                                      QStringLiteral("The recipe 'Alt' could not be exported.\n") + tooMany,
                                      QStringLiteral("The recipes could not all be exported.\n") + tooMany};
        int refused = 0;
        for (int point = 0; point <= points; ++point) {
            SCOPED_TRACE(testing::Message() << "full from point " << point << " of " << points);
            const std::optional<QString> told = ToldInChild([&]() -> std::optional<QString> {
                int passed = 0;
                bool full = point == 0 && FillSystemFileTable();
                arm([&] {
                    if (++passed == point)
                        full = FillSystemFileTable();
                });
                const QString said = exportAlt();
                return full ? std::optional<QString>(said) : std::nullopt;
            });
            ASSERT_TRUE(told.has_value()) << "the table was not filled";
            if (!told->isEmpty()) {
                ++refused;
                EXPECT_TRUE(refusals.contains(*told)) << told->toStdString();
                EXPECT_EQ(FileBytes(target), before);
                EXPECT_EQ(QFileInfo::exists(target), c.existing);
            } else {
                EXPECT_TRUE(IsExchangeFile(target));
                restore();
            }
            EXPECT_EQ(WorkingFiles(), QStringList());
        }
        EXPECT_GT(refused, 0);
    }
}

// An export whose file would grow past the process's size limit is refused in the system's
// words, "File too large", not SQLite's "disk I/O error": where its working file cannot be
// made, in the export's refusal, and where the recipes outgrow the limit, in the transfer's
// box. The file stays as it was, nothing is left beside it, and with room again the next
// export is whole.
TEST_F(ExportRefusalWordsTest, AnExportGrownPastTheFileSizeLimitSaysFileTooLarge)
{
    RecipeRecord dunkel = SampleRecipe(QStringLiteral("Dunkel"));
    dunkel[rcNOTES] = QString(100000, QLatin1Char('n'));
    Store(main, dunkel);
    const QString tooLarge = QStringLiteral("File too large");
    // Room for a file of "Alt" alone and its working file, none for "Dunkel"'s notes.
    const QString alone = Path(QStringLiteral("alone.mwr"));
    ExportRecipesToFile(main, {QStringLiteral("Alt")}, alone, false);
    const rlim_t room = rlim_t(QFileInfo(alone).size() + 8192);
    ASSERT_TRUE(QFile::remove(alone));
    for (const Way &c : kWays) {
        SCOPED_TRACE(c.name);
        StartAs(c);
        const QByteArray before = FileBytes(target);
        const QStringList both = {QStringLiteral("Alt"), QStringLiteral("Dunkel")};
        const struct {
            const char *name;
            rlim_t limit;
            QString said;
        } limits[] = {
            {"no room for the working file", 4096, QStringLiteral("Could not write \"%1\": %2").arg(target, tooLarge)},
            {"no room for the recipes", room, QStringLiteral("The recipes could not all be exported.\n") + tooLarge},
        };
        for (const auto &l : limits) {
            SCOPED_TRACE(l.name);
            QStringList told;
            {
                FileSizeLimit full(l.limit);
                told = Told(c.append, both);
            }
            EXPECT_EQ(told.last(), l.said);
            EXPECT_EQ(FileBytes(target), before);
            EXPECT_EQ(WorkingFiles(), QStringList());
        }
        EXPECT_EQ(Told(c.append, both).size(), c.append ? 0 : int(c.existing));
        EXPECT_TRUE(IsExchangeFile(target));
    }
}

} // namespace
