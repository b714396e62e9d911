// The target of an export held for it: another holding it (an export on another machine
// sharing the folder) is waited for under the wait cursor, and past the bound the export
// is refused in words and changes nothing; a program that takes no lock and changes the
// file while an append writes makes the append go again on the file it left; and the
// export reads and writes in the one folder it opened.
#include "EmulatedShare.h"
#include "ExchangeTestSupport.h"
#include "FileGroups.h"
#include "UmaskFor.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/ExportTarget.h"
#include "library/ExportWorkingFile.h"
#include "library/frmNameConflict.h"
#include "platform/WaitBound.h"
#include "platform/WaitClock.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>

#include <functional>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ExportTargetTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        for (const char *name : {"Alt", "Bock", "Dunkel"})
            Store(main, SampleRecipe(QString::fromLatin1(name)));
        target = Path(QStringLiteral("mine.mwr"));
    }
    void TearDown() override
    {
        SetWorkingFileStepHook(nullptr);
        SetExportTurnHook(nullptr);
        SetExportWaitHook(nullptr);
        SetWaitBound(10000);
        SetWaitClock(nullptr);
        ExchangeTest::TearDown();
    }

    // The target's recipes, or none when it is no exchange file.
    QStringList Recipes(const QString &path) const
    {
        try {
            Database file = OpenExchangeFile(path);
            return StoredRecipeNames(file);
        } catch (const AppError &e) {
            ADD_FAILURE() << e.description().toStdString();
        }
        return {};
    }
    QStringList Files() const
    {
        QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        files.sort();
        return files;
    }
    // The recipes exported into a file of their own, as bytes.
    QByteArray ExchangeFileOf(const QStringList &names)
    {
        const QString made = Path(QStringLiteral("made.mwr"));
        ExportRecipesToFile(main, names, made, false);
        const QByteArray bytes = FileBytes(made);
        QFile::remove(made);
        return bytes;
    }
    // Locks the target as another export holds it: exclusively, through a description
    // of its own; -1 when it could not.
    int HoldAsAnotherExport() const
    {
        const int fd = ::open(QFile::encodeName(target).constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0 && LockWorkingFileExclusively(fd) != WorkingLock::Taken) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    static bool WaitCursorShown()
    {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    }

    QString target;
};

// An export of another process holds the file, appending or replacing: this one waits for
// it under the wait cursor, and once it lets go takes its turn: the file holds what both
// wrote, one after the other. The cursor is back as it was afterwards.
TEST_F(ExportTargetTest, AnExportWaitsUnderTheWaitCursorWhileAnotherHoldsTheFile)
{
    for (const bool append : {true, false}) {
        SCOPED_TRACE(append ? "appending" : "replacing");
        ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, false);
        int other = HoldAsAnotherExport();
        ASSERT_GE(other, 0);
        int waiting = 0; // the moments waited under the wait cursor while the other holds it
        SetExportWaitHook([&] {
            EXPECT_TRUE(WaitCursorShown());
            if (++waiting == 3) {
                ::close(other);
                other = -1;
            }
        });
        EXPECT_NO_THROW(ExportRecipesToFile(main, {QStringLiteral("Bock")}, target, append));
        SetExportWaitHook(nullptr);
        if (other >= 0)
            ::close(other);
        EXPECT_EQ(waiting, 3) << "the export did not wait under the wait cursor";
        EXPECT_EQ(Recipes(target), append ? QStringList({"Alt", "Bock"}) : QStringList{"Bock"});
        EXPECT_FALSE(WaitCursorShown());
        EXPECT_EQ(Files(), (QStringList{"Maltwright.db", "mine.mwr"}));
    }
}

// Past the bound of the wait the export says in words that another program is using the
// file, names it, and leaves it as it was, with no file of its own beside it.
TEST_F(ExportTargetTest, PastTheBoundAnExportSaysAnotherProgramIsWritingTheFileAndChangesNothing)
{
    SetWaitBound(50);
    ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, false);
    const QByteArray before = FileBytes(target);
    for (const bool append : {true, false}) {
        SCOPED_TRACE(append ? "appending" : "replacing");
        const int other = HoldAsAnotherExport();
        ASSERT_GE(other, 0);
        try {
            ExportRecipesToFile(main, {QStringLiteral("Bock")}, target, append);
            ADD_FAILURE() << "the export went on while another held the file";
        } catch (const AppError &e) {
            EXPECT_EQ(e.description(), QStringLiteral("Could not write \"%1\": that file is in use by another program. "
                                                      "Try again once that program is done with it.")
                                           .arg(target));
        }
        ::close(other);
        EXPECT_EQ(FileBytes(target), before);
        EXPECT_EQ(Files(), (QStringList{"Maltwright.db", "mine.mwr"}));
        EXPECT_FALSE(WaitCursorShown());
    }
}

// The bound is on the export's whole wait, as its refusal says the file is in use after about
// that long: the waits of one try (for another export holding the file, then for a program
// inside a change of a file put under the name meanwhile) count together, and so do those of
// the tries of an append that goes again on a file changed while it wrote (here at its name
// question). The test steps the wait's clock a second a moment; the export is refused at the
// tenth, leaving the file there as it was.
TEST_F(ExportTargetTest, TheBoundIsOnTheWholeWaitOfAnExportOverItsWaitsAndTries)
{
    qint64 now = 0;
    SetWaitClock([&] { return now; });
    const QByteArray older = ExchangeFileOf({QStringLiteral("Alt")});
    const QString copy = Path(QStringLiteral("copy"));
    const auto putInPlace = [&] {
        WriteFile(copy, older);
        ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()), 0);
    };
    const struct {
        const char *name;
        int heldFor;   // moments, each time another export holds the file
        bool changing; // the file put in place is in a SQLite program's change, else the append goes again
    } cases[] = {{"twice in one try", 6, true}, {"in every try of an append", 4, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(target, older);
        now = 0;
        int moments = 0, held = 0;
        int other = -1, changing = -1;
        bool holdThisTry = true;
        SetExportTurnHook([&](ExportTurn point) {
            if (point == ExportTurn::TargetOpened && std::exchange(holdThisTry, false)) {
                held = 0;
                other = HoldAsAnotherExport();
                ASSERT_GE(other, 0);
            }
        });
        SetExportWaitHook([&] {
            ++moments;
            now += 1000;
            if (other >= 0 && ++held == c.heldFor)
                ::close(std::exchange(other, -1));
        });
        TransferDialogs dialogs;
        dialogs.Instead = [&](frmNameConflict &conflict) {
            putInPlace();
            if (c.changing) {
                changing = ::open(QFile::encodeName(target).constData(), O_RDWR | O_CLOEXEC);
                struct flock lock {
                };
                lock.l_type = F_WRLCK; // SQLite's reserved lock: a change under way
                lock.l_whence = SEEK_SET;
                lock.l_start = 0x40000001;
                lock.l_len = 1;
                EXPECT_EQ(::fcntl(changing, F_OFD_SETLK, &lock), 0);
            } else {
                holdThisTry = true; // and held again as the append goes again
            }
            conflict.cmdOverwrite->click();
        };
        try {
            ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, true);
            ADD_FAILURE() << "the export went on";
        } catch (const AppError &e) {
            EXPECT_EQ(e.description(), QStringLiteral("Could not write \"%1\": that file is in use by another program. "
                                                      "Try again once that program is done with it.")
                                           .arg(target));
        }
        SetExportWaitHook(nullptr);
        SetExportTurnHook(nullptr);
        for (const int fd : {other, changing})
            if (fd >= 0)
                ::close(fd);
        EXPECT_EQ(moments, 10);
        EXPECT_EQ(FileBytes(target), older);
        EXPECT_EQ(Files(), (QStringList{"Maltwright.db", "mine.mwr"}));
    }
}

// A program that takes no lock (an earlier version, a user copying a file over it) changes
// the file while an append writes, here while the name conflict of "Alt" is asked: the
// append goes again on the file now there, asking again, and the file holds that file's
// recipes and the export's. A program that keeps changing it makes the export give up in
// words, leaving that program's file.
TEST_F(ExportTargetTest, AnAppendGoesAgainOnAFileAnotherProgramChangedMeanwhile)
{
    const QByteArray older = ExchangeFileOf({QStringLiteral("Alt")});
    const QByteArray changed = ExchangeFileOf({QStringLiteral("Alt"), QStringLiteral("Dunkel")});
    const QString copy = Path(QStringLiteral("copy"));
    const struct {
        const char *how;
        std::function<void(const QByteArray &)> change;
    } ways[] = {
        {"copied over it in place", [&](const QByteArray &bytes) { WriteFile(target, bytes); }},
        {"put in its place",
         [&](const QByteArray &bytes) {
             WriteFile(copy, bytes);
             ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()), 0);
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        WriteFile(target, older);
        int asked = 0;
        TransferDialogs dialogs;
        dialogs.Instead = [&](frmNameConflict &conflict) {
            if (++asked == 1)
                way.change(changed);
            conflict.cmdOverwrite->click();
        };
        EXPECT_NO_THROW(ExportRecipesToFile(main, {QStringLiteral("Alt"), QStringLiteral("Bock")}, target, true));
        EXPECT_EQ(asked, 2) << "the name conflict was not asked again on the changed file";
        EXPECT_EQ(Recipes(target), (QStringList{"Alt", "Bock", "Dunkel"}));
        EXPECT_EQ(Files(), (QStringList{"Maltwright.db", "mine.mwr"}));

        // Changed again at every question: given up after a few rounds.
        WriteFile(target, older);
        asked = 0;
        QByteArray last;
        dialogs.Instead = [&](frmNameConflict &conflict) {
            last = ++asked % 2 == 1 ? changed : older;
            way.change(last);
            conflict.cmdOverwrite->click();
        };
        try {
            ExportRecipesToFile(main, {QStringLiteral("Alt"), QStringLiteral("Bock")}, target, true);
            ADD_FAILURE() << "the export went on over a file changed at every round";
        } catch (const AppError &e) {
            EXPECT_EQ(e.description(),
                      QStringLiteral("Could not write \"%1\": another program kept changing that file while the "
                                     "recipes were written. Try again once it is done.")
                          .arg(target));
        }
        EXPECT_GT(asked, 1);
        EXPECT_EQ(FileBytes(target), last);
        EXPECT_EQ(Files(), (QStringList{"Maltwright.db", "mine.mwr"}));
    }
}

// A program that takes no lock rewrites the file in place while an append writes, as many
// bytes as it had, and puts its modification time back (as a copy that keeps times does):
// only the change time tells, and the append goes again on the file now there.
TEST_F(ExportTargetTest, AnAppendGoesAgainOnAFileRewrittenAtItsSizeWithItsTimePutBack)
{
    const QByteArray older = ExchangeFileOf({QStringLiteral("Alt")});
    const QByteArray rewritten = ExchangeFileOf({QStringLiteral("Dunkel")});
    ASSERT_EQ(older.size(), rewritten.size());
    WriteFile(target, older);
    const QByteArray path = QFile::encodeName(target);
    struct stat was {
    };
    ASSERT_EQ(::stat(path.constData(), &was), 0);
    bool came = false;
    SetExportTurnHook([&](ExportTurn point) {
        if (point != ExportTurn::Written || std::exchange(came, true))
            return;
        WriteFile(target, rewritten);
        // The system stamps times by its clock tick: put back until the change time has moved
        // on from the one the export saw.
        const timespec times[2] = {was.st_atim, was.st_mtim};
        struct stat now {
        };
        do {
            ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
            ASSERT_EQ(::stat(path.constData(), &now), 0);
        } while (now.st_ctim.tv_sec == was.st_ctim.tv_sec && now.st_ctim.tv_nsec == was.st_ctim.tv_nsec);
        ASSERT_EQ(now.st_ino, was.st_ino);
        ASSERT_EQ(now.st_size, was.st_size);
        ASSERT_EQ(now.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
    });
    EXPECT_NO_THROW(ExportRecipesToFile(main, {QStringLiteral("Bock")}, target, true));
    SetExportTurnHook(nullptr);
    EXPECT_TRUE(came);
    EXPECT_EQ(Recipes(target), (QStringList{"Bock", "Dunkel"}));
    EXPECT_EQ(Files(), (QStringList{"Maltwright.db", "mine.mwr"}));
}

// The folder renamed once the export has opened it, and another folder with a file of the
// target's name put under its name: the export reads the older file and puts the new one in
// its place in the folder it opened, through its descriptor, and leaves the other as it was.
TEST_F(ExportTargetTest, AnAppendReadsAndWritesInTheFolderItOpened)
{
    const QString folder = Path(QStringLiteral("brewer"));
    const QString moved = Path(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString mine = folder + QStringLiteral("/mine.mwr");
    ExportRecipesToFile(main, {QStringLiteral("Alt")}, mine, false);
    const QByteArray other = ExchangeFileOf({QStringLiteral("Dunkel")});
    bool swapped = false;
    SetWorkingFileStepHook([&] {
        if (std::exchange(swapped, true))
            return;
        ASSERT_TRUE(QDir().rename(folder, moved));
        ASSERT_TRUE(QDir().mkpath(folder));
        WriteFile(mine, other);
    });
    EXPECT_NO_THROW(ExportRecipesToFile(main, {QStringLiteral("Bock")}, mine, true));
    SetWorkingFileStepHook(nullptr);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(Recipes(moved + QStringLiteral("/mine.mwr")), (QStringList{"Alt", "Bock"}));
    EXPECT_EQ(FileBytes(mine), other);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("mine.mwr")});
    EXPECT_EQ(QDir(moved).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("mine.mwr")});
}

// A name that is a symbolic link is written through: the new file takes the place of the
// file the link leads to, in that file's folder and with its permissions and group (not the
// link's), and the link stays as it was; where no file has that name yet but its folder is there, the file is
// made. So through a relative link and through a link to a link.
TEST_F(ExportTargetTest, AnExportWritesThroughALinkToTheFileItLeadsTo)
{
    const QString elsewhere = Path(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString linked = elsewhere + QStringLiteral("/real.mwr");
    const QString between = Path(QStringLiteral("between.mwr"));
    const struct {
        const char *name;
        std::vector<LinkAt> links;
        bool existing;
        bool append;
        QStringList recipes;
    } cases[] = {
        {"appended to", {{linked, target}}, true, true, {"Alt", "Bock"}},
        {"replaced", {{linked, target}}, true, false, {"Bock"}},
        {"a relative link, appended to", {{QStringLiteral("elsewhere/real.mwr"), target}}, true, true, {"Alt", "Bock"}},
        {"a link to a link, replaced",
         {{linked, between}, {QStringLiteral("between.mwr"), target}},
         true,
         false,
         {"Bock"}},
        {"no file yet, appended to", {{linked, target}}, false, true, {"Bock"}},
        {"no file yet, replaced", {{QStringLiteral("elsewhere/real.mwr"), target}}, false, false, {"Bock"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(linked);
        if (c.existing) {
            ExportRecipesToFile(main, {QStringLiteral("Alt")}, linked, false);
            ASSERT_EQ(::chown(QFile::encodeName(linked).constData(), uid_t(-1), GivableGroup()), 0);
            ASSERT_TRUE(QFile::setPermissions(linked, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        }
        const QFile::Permissions permissions = QFileInfo(linked).permissions();
        const gid_t group = c.existing ? GivableGroup() : ::getegid();
        ASSERT_NO_FATAL_FAILURE(MakeLinks(c.links));
        EXPECT_NO_THROW(ExportRecipesToFile(main, {QStringLiteral("Bock")}, target, c.append));
        for (const LinkAt &link : c.links) {
            EXPECT_EQ(LinkText(link.Path), QFile::encodeName(link.Text)) << "the link was replaced";
            ASSERT_TRUE(QFile::remove(link.Path));
        }
        ASSERT_TRUE(QFileInfo(linked).isFile());
        EXPECT_EQ(Recipes(linked), c.recipes);
        if (c.existing)
            EXPECT_EQ(QFileInfo(linked).permissions(), permissions);
        EXPECT_EQ(GroupOf(linked), group);
        EXPECT_EQ(Files(), QStringList{QStringLiteral("Maltwright.db")});
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("real.mwr")});
    }
}

// A new exchange file gets the mode the user's umask gives a new file and the group the
// system gives it (the writer's here), as a report file or a printed PDF does; one replaced
// or appended to keeps its own mode, whatever the umask, and its group.
TEST_F(ExportTargetTest, AnExchangeFileHasTheModeAndGroupOfTheFileItReplacesOrTheOnesANewFileGets)
{
    const gid_t own = ::getegid(), other = GivableGroup();
    const struct {
        const char *name;
        mode_t umask;
        mode_t before; // 0: no file yet
        gid_t group;   // of the file before, where there is one, and after
        bool append;
        mode_t after;
    } cases[] = {
        {"a new file, umask 022", 022, 0, own, false, 0644},
        {"a new file, umask 077", 077, 0, own, false, 0600},
        {"a new file, umask 002", 002, 0, own, true, 0664},
        {"a 0640 file replaced, umask 077", 077, 0640, own, false, 0640},
        {"a 0664 file of another group replaced, umask 022", 022, 0664, other, false, 0664},
        {"a 0664 file of another group appended to, umask 022", 022, 0664, other, true, 0664},
    };
    const QByteArray path = QFile::encodeName(target);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(target);
        if (c.before != 0) {
            ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, false);
            ASSERT_EQ(::chown(path.constData(), uid_t(-1), c.group), 0);
            ASSERT_EQ(::chmod(path.constData(), c.before), 0);
        }
        {
            UmaskFor mask(c.umask);
            EXPECT_NO_THROW(ExportRecipesToFile(main, {QStringLiteral("Bock")}, target, c.append));
        }
        struct stat info {
        };
        ASSERT_EQ(::stat(path.constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.after);
        EXPECT_EQ(info.st_gid, c.group);
        EXPECT_EQ(Recipes(target), c.append && c.before != 0 ? QStringList({"Alt", "Bock"}) : QStringList{"Bock"});
        EXPECT_EQ(Files(), (QStringList{QStringLiteral("Maltwright.db"), QStringLiteral("mine.mwr")}));
    }
}

// Another program puts its file in place at a point of the export's turn, the first time
// the export passes it: the file of the recipes named, renamed over the target.
void PutInPlaceAt(ExportTurn at, const QString &target, const QByteArray &file)
{
    SetExportTurnHook([=, done = false](ExportTurn point) mutable {
        if (point != at || std::exchange(done, true))
            return;
        const QString copy = target + QStringLiteral(".copy");
        WriteFile(copy, file);
        ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()), 0);
    });
}

// Another export put its new file in place just after this one opened the older file and
// before it locked it: the export finds that the name names another file by now, and
// appends to that one, not to the one it locked.
TEST_F(ExportTargetTest, AnAppendThatOpenedTheFileJustBeforeAnotherPutItsOwnInPlaceAppendsToTheNewOne)
{
    ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, false);
    PutInPlaceAt(ExportTurn::TargetOpened, target, ExchangeFileOf({QStringLiteral("Alt"), QStringLiteral("Dunkel")}));
    EXPECT_NO_THROW(ExportRecipesToFile(main, {QStringLiteral("Bock")}, target, true));
    EXPECT_EQ(Recipes(target), (QStringList{"Alt", "Bock", "Dunkel"}));
    EXPECT_EQ(Files(), (QStringList{"Maltwright.db", "mine.mwr"}));
}

// An append where there was no file: a file another program put there after the export's
// last look, just before its rename, is not replaced; the append goes again on it.
TEST_F(ExportTargetTest, AnAppendWhereThereWasNoFileGoesAgainOnOneThatCameJustBeforeItsRename)
{
    PutInPlaceAt(ExportTurn::BeforeRename, target, ExchangeFileOf({QStringLiteral("Dunkel")}));
    EXPECT_NO_THROW(ExportRecipesToFile(main, {QStringLiteral("Bock")}, target, true));
    EXPECT_EQ(Recipes(target), (QStringList{"Bock", "Dunkel"}));
    EXPECT_EQ(Files(), (QStringList{"Maltwright.db", "mine.mwr"}));
}

// Where there is nothing to lock, another export of this machine holding the target (here
// the test itself) has its turn first: the export waits under the wait cursor until it
// lets go.
void ExpectTurnWhereNothingLocks(Database &main, const QString &target, bool locks)
{
    const int folder =
        ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ExportWaitTime otherWaited;
    std::optional<ExportTarget> other(std::in_place, QFileInfo(target), folder, locks, otherWaited);
    int waited = 0;
    SetExportWaitHook([&] {
        if (++waited == 3)
            other.reset();
    });
    EXPECT_NO_THROW(ExportRecipesToFile(main, {QStringLiteral("Bock")}, target, true));
    SetExportWaitHook(nullptr);
    other.reset();
    ::close(folder);
    EXPECT_EQ(waited, 3) << "the export did not wait for the other's turn";
}

TEST_F(ExportTargetTest, WhereThereIsNoFileYetAnExportWaitsForTheTurnOfAnother)
{
    ExpectTurnWhereNothingLocks(main, target, true);
    EXPECT_EQ(Recipes(target), QStringList{"Bock"});
}

TEST_F(ExportTargetTest, OnAFileSystemWithoutLocksAnExportWaitsForTheTurnOfAnother)
{
    ON_A_FILE_SYSTEM_WITHOUT_LOCKS();
    ASSERT_TRUE(QDir().mkpath(EmulatedFolder() + QStringLiteral("/turns")));
    const QString file = EmulatedFolder() + QStringLiteral("/turns/mine.mwr");
    ExportRecipesToFile(main, {QStringLiteral("Alt")}, file, false);
    ExpectTurnWhereNothingLocks(main, file, false);
    EXPECT_EQ(Recipes(file), (QStringList{"Alt", "Bock"}));
}

} // namespace
