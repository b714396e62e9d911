// The working file of an export beside its target: never taken from an export that is
// still making it, and, where it is made under a name of its own first, what a kill left
// under that name goes with the next export while every file of the user's stays.
#include "EmulatedShare.h"
#include "ExchangeTestSupport.h"
#include "KillCopies.h"
#include "ToldInChild.h"
#include "WorkingFileWays.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/ExportWorkingFile.h"

#include <QDir>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ExportWorkingFileTest : public ExchangeTest
{
protected:
    void TearDown() override
    {
        SetWorkingFileStepHook(nullptr);
        SetWorkingFileFeatures({});
        ExchangeTest::TearDown();
    }

    QStringList WorkingNamed() const
    {
        QStringList names = QDir(dir.path()).entryList({QStringLiteral(".mine.mwr.*")}, QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

    // Opens and locks, as another export's remover does before it looks at a file, every
    // file named like a working file of mine.mwr; the locks last until the files close.
    std::vector<int> LockWorkingNamed() const
    {
        std::vector<int> held;
        for (const QString &name : WorkingNamed()) {
            const int fd = ::open(QFile::encodeName(Path(name)).constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0 && LockWorkingFileShared(fd) == WorkingLock::Taken)
                held.push_back(fd);
            else if (fd >= 0)
                ::close(fd);
        }
        return held;
    }

    static void Release(std::vector<int> &held)
    {
        for (const int fd : held)
            ::close(fd);
        held.clear();
    }

    // An export that neither failed nor was refused; else the case fails.
    bool Exported(const QStringList &names, const QString &target, bool append)
    {
        try {
            return !ExportRecipesToFile(main, names, target, append).Failed;
        } catch (const AppError &e) {
            ADD_FAILURE() << e.description().toStdString();
        }
        return false;
    }

    void NeverTakenFromTheExportMakingIt();

    // The name and the bytes of the empty working file of a working name of target, as the
    // export makes it under a name (as exports go on to make theirs, until the test's end).
    static std::pair<QString, QByteArray> EmptyWorkingFile(const QFileInfo &target)
    {
        SetWorkingFileFeatures({false, true});
        const ExportWorkingFile made(target);
        return {QFileInfo(made.path()).fileName(), FileBytes(made.path())};
    }

    // The steps the making of a working file for target takes on the disk.
    static int StepsOfMaking(const QFileInfo &target)
    {
        int steps = 0;
        SetWorkingFileStepHook([&] { ++steps; });
        const ExportWorkingFile working(target);
        SetWorkingFileStepHook(nullptr); // its removal is no step of the making
        return steps;
    }

    static bool LockedByAnother(const QString &path)
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        const bool locked = fd >= 0 && LockWorkingFileShared(fd) == WorkingLock::HeldByAnother;
        if (fd >= 0)
            ::close(fd);
        return locked;
    }
};

// Another export of the same target at work at any step of the making: it locks every
// file named like a working file, as its remover does before it looks at one, and at that
// step or a later one lets go of them and removes what it takes for a killed export's
// leftovers. The working file made is there, locked and whole, and nothing else stays.
TEST_F(ExportWorkingFileTest, AWorkingFileIsNeverTakenFromTheExportMakingIt)
{
    NeverTakenFromTheExportMakingIt();
}

// So too in a folder on a network share, through each client (NetworkShareTest).
TEST_F(ExportWorkingFileTest, OnANetworkShareAWorkingFileIsNeverTakenFromTheExportMakingIt)
{
    ON_AN_EMULATED_SHARE();
    NeverTakenFromTheExportMakingIt();
}

void ExportWorkingFileTest::NeverTakenFromTheExportMakingIt()
{
    const QFileInfo target(Path(QStringLiteral("mine.mwr")));
    for (const WorkingFileWay &way : kWorkingFileWays) {
        SCOPED_TRACE(way.name);
        SetWorkingFileFeatures(way.features);
        int steps = 0;
        SetWorkingFileStepHook([&] { ++steps; });
        {
            const ExportWorkingFile working(target);
            SetWorkingFileStepHook(nullptr);
        }
        ASSERT_GT(steps, 0);

        // Step 0: before the making starts; steps + 1: once it is made.
        for (int lockAt = 0; lockAt <= steps + 1; ++lockAt) {
            for (int removeAt = lockAt; removeAt <= steps + 1; ++removeAt) {
                SCOPED_TRACE(testing::Message() << "locked at step " << lockAt << ", removed at step " << removeAt);
                std::vector<int> held;
                int step = 0;
                bool other = false; // the other export's own steps are not counted
                const auto atStep = [&] {
                    if (step == lockAt)
                        held = LockWorkingNamed();
                    if (step == removeAt) {
                        Release(held);
                        RemoveStaleWorkingFiles(target);
                    }
                };
                SetWorkingFileStepHook([&] {
                    if (other)
                        return;
                    ++step;
                    other = true;
                    atStep();
                    other = false;
                });
                step = 0;
                atStep();
                std::optional<ExportWorkingFile> working;
                EXPECT_NO_THROW(working.emplace(target));
                SetWorkingFileStepHook(nullptr);
                step = steps + 1;
                atStep();
                Release(held);
                if (!working)
                    continue;
                EXPECT_TRUE(QFileInfo::exists(working->path()));
                EXPECT_TRUE(LockedByAnother(working->path()));
                EXPECT_NO_THROW(OpenExchangeFile(working->path()));
                working.reset();
                EXPECT_EQ(WorkingNamed(), QStringList());
                for (const QString &name : WorkingNamed())
                    QFile::remove(Path(name));
            }
        }
    }
}

// What a kill can leave under the name a working file is made under first, the working
// name followed by ".new", is removed: nothing, a beginning, or all of the empty working
// file of that working name. Every other file stays, however it is named.
TEST_F(ExportWorkingFileTest, AKilledExportsFileUnderItsFirstNameGoesAndNoOtherFile)
{
    Store(main, SampleRecipe(QStringLiteral("Alt")));
    const QString targetPath = Path(QStringLiteral("mine.mwr"));
    const QFileInfo target(targetPath);
    ExportRecipesToFile(main, {QStringLiteral("Alt")}, targetPath, false);
    const QByteArray exported = FileBytes(targetPath);

    const auto [working, whole] = EmptyWorkingFile(target);
    ASSERT_GT(whole.size(), 100);
    const QString other = working.chopped(6) + (working.endsWith(QLatin1String("Zz9Zz9")) ? "Yy8Yy8" : "Zz9Zz9");
    QByteArray changed = whole;
    changed[whole.size() - 1] = char(changed[whole.size() - 1] ^ 1);

    const struct {
        QString name;
        QByteArray bytes;
        bool removed;
    } files[] = {
        {working + ".new", {}, true},
        {other + ".new", whole.left(40), true}, // before the code of the name
        {other + ".new", whole.left(99), false},
        {other + ".new", whole, false},
        {working + ".new", whole + "x", false},
        {working + ".new", changed, false},
        {working + ".new", exported, false},
        {working + ".New", {}, false},
        {working.chopped(1) + ".new", {}, false},
        {working + ".new-journal", {}, false},
        {working, {}, false},
        {working, whole.left(50), false},
    };
    // Each file on its own, as several are named alike.
    for (const auto &file : files) {
        SCOPED_TRACE(file.name.toStdString());
        WriteFile(Path(file.name), file.bytes);
        RemoveStaleWorkingFiles(target);
        EXPECT_EQ(QFileInfo::exists(Path(file.name)), !file.removed);
        QFile::remove(Path(file.name));
    }
    for (const int size : {0, 1, 16, 99, 100, 4096, int(whole.size())}) {
        SCOPED_TRACE(size);
        const QString path = Path(working + ".new");
        WriteFile(path, whole.left(size));
        // Locked by the export making it: it stays.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_EQ(LockWorkingFileExclusively(fd), WorkingLock::Taken);
        RemoveStaleWorkingFiles(target);
        EXPECT_TRUE(QFileInfo::exists(path));
        ::close(fd);
        // A link to such a file, and one of another user, stay too.
        const QString link = Path(other + ".new");
        ASSERT_TRUE(QFile::link(path, link));
        if (::geteuid() == 0)
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        RemoveStaleWorkingFiles(target);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QFileInfo::exists(path), ::geteuid() == 0);
        if (::geteuid() == 0)
            EXPECT_EQ(FileBytes(path), whole.left(size));
        QFile::remove(link);
        QFile::remove(path);
    }
    EXPECT_EQ(FileBytes(targetPath), exported);
}

// Files of the brewer's own under an export's working names that its owner may not read
// (rsync names its temporary files so, with its source's mode): one that is no export's stays
// with its mode, while what a killed export left there goes whatever its mode. As a user
// without the power to override permissions (the tests run as root in CI), who opens a file
// only by its mode.
TEST_F(ExportWorkingFileTest, AnUnreadableFileUnderAWorkingNameKeepsItsModeUnlessAKilledExportLeftIt)
{
    const QString targetPath = Path(QStringLiteral("mine.mwr"));
    const QFileInfo target(targetPath);
    const auto [working, whole] = EmptyWorkingFile(target);
    ASSERT_GT(whole.size(), 100);
    const QString rsyncs = working.chopped(6) + (working.endsWith(QLatin1String("AbCdEf")) ? "GhIjKl" : "AbCdEf");
    const struct {
        QString name;
        QByteArray bytes;
        bool removed;
    } files[] = {
        {rsyncs, "a copy on its way", false},
        {rsyncs + ".new", "a copy on its way", false},
        {working, whole, true},
        {working + ".new", whole.left(40), true},
    };
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), kPowerlessUser, kPowerlessGroup), 0);
    }
    const auto rounds = [&]() -> QString {
        QStringList faults;
        for (const mode_t mode : {0200, 0000}) {
            for (const auto &file : files) {
                const QString path = Path(file.name);
                const QString round =
                    QStringLiteral("%1 of mode %2: ").arg(file.name).arg(mode, 4, 8, QLatin1Char('0'));
                QFile made(path);
                if (!made.open(QIODevice::WriteOnly) || made.write(file.bytes) != file.bytes.size()
                    || (made.close(), ::chmod(QFile::encodeName(path).constData(), mode)) != 0)
                    return round + QStringLiteral("not made");
                RemoveStaleWorkingFiles(target);
                struct stat left {
                };
                const bool there = ::lstat(QFile::encodeName(path).constData(), &left) == 0;
                if (there == file.removed)
                    faults << round + (there ? QStringLiteral("kept") : QStringLiteral("removed"));
                else if (there && (left.st_mode & 07777) != mode)
                    faults
                        << round
                               + QStringLiteral("kept with mode %1").arg(left.st_mode & 07777, 4, 8, QLatin1Char('0'));
                QFile::remove(path);
            }
        }
        return faults.join(QLatin1Char('\n'));
    };
    const std::optional<QString> told = ::geteuid() == 0
                                            ? ToldWithoutOverride(rounds)
                                            : ToldInChild([&]() -> std::optional<QString> { return rounds(); });
    ASSERT_TRUE(told.has_value()) << "the remover ended without its report";
    EXPECT_EQ(told->toStdString(), "");
}

// Targets whose names take up to the 255 bytes a name may have, in ASCII and in characters
// of two, three and four bytes: the working files' names, their journal's among them, are
// cut to fit (at a character's boundary), on each way the working file is made. An export
// replaces and appends, and what a kill at any step of making the working file left goes
// as the next export of that target starts, while one of another target whose name begins
// alike leaves it.
TEST_F(ExportWorkingFileTest, ATargetOfAnyValidNameExportsAndWhatAKillLeftGoes)
{
    Store(main, SampleRecipe(QStringLiteral("Alt")));
    Store(main, SampleRecipe(QStringLiteral("Bock")));
    const auto ascii = [](int bytes) { return QString(bytes - 4, QLatin1Char('a')) + QStringLiteral(".mwr"); };
    const QString names[] = {
        ascii(239),
        ascii(240),
        ascii(244),
        ascii(248),
        ascii(255),
        QStringLiteral("\u00e4").repeated(125) + QStringLiteral("x.mwr"),                    // 255 bytes
        QLatin1Char('a') + QStringLiteral("\u20ac").repeated(82) + QStringLiteral("xy.mwr"), // 253
        QStringLiteral("\U0001F37A").repeated(62) + QStringLiteral(".mwr"),                  // 252
    };
    const auto files = [](const QString &folder) {
        QStringList list = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        list.sort();
        return list;
    };
    int making = 0;
    for (const WorkingFileWay &way : kWorkingFileWays) {
        SCOPED_TRACE(way.name);
        SetWorkingFileFeatures(way.features);
        for (const QString &name : names) {
            SCOPED_TRACE(QFile::encodeName(name).size());
            ASSERT_LE(QFile::encodeName(name).size(), 255);
            const QString folder = Path(QStringLiteral("export %1").arg(++making));
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString target = folder + QLatin1Char('/') + name;
            const QString alike = name.chopped(4) + QStringLiteral(".mwx"); // up to the extension
            if (!Exported({"Alt"}, target, false) || !Exported({"Bock"}, target, true))
                continue;
            {
                Database file = OpenExchangeFile(target);
                EXPECT_EQ(StoredRecipeNames(file), (QStringList{"Alt", "Bock"}));
            }
            const QStringList exported = files(folder);
            EXPECT_EQ(exported, QStringList{name});

            const QStringList killed = KilledWhileMaking(QFileInfo(target), folder + QStringLiteral(" killed"));
            ASSERT_FALSE(HasFatalFailure());
            QStringList kept;
            for (const QString &at : killed) {
                SCOPED_TRACE(at.toStdString());
                const QStringList left = files(at);
                RemoveStaleWorkingFiles(QFileInfo(at + QLatin1Char('/') + alike));
                EXPECT_EQ(files(at), left) << "another target's export takes them";
                RemoveStaleWorkingFiles(QFileInfo(at + QLatin1Char('/') + name)); // as the next export starts
                if (files(at) != exported)
                    kept << QStringLiteral("%1: %2").arg(at, files(at).join(QLatin1Char(' ')));
            }
            EXPECT_TRUE(kept.isEmpty()) << kept.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// An export refused once its working file is made (here SQLite finds it emptied) names the
// file the brewer chose, never the hidden working file.
TEST_F(ExportWorkingFileTest, ARefusedExportNamesTheChosenFileNotItsWorkingFile)
{
    Store(main, SampleRecipe(QStringLiteral("Alt")));
    const QString target = Path(QStringLiteral("mine.mwr"));
    for (const WorkingFileWay &way : kWorkingFileWays) {
        SCOPED_TRACE(way.name);
        SetWorkingFileFeatures(way.features);
        const int steps = StepsOfMaking(QFileInfo(target));
        int step = 0;
        SetWorkingFileStepHook([&] {
            if (++step == steps)
                for (const QString &name : WorkingNamed())
                    QFile::resize(Path(name), 0);
        });
        try {
            ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, false);
            ADD_FAILURE() << "the export went on with an empty working file";
        } catch (const AppError &e) {
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Could not write \"%1\": ").arg(target)))
                << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(QStringLiteral(".mine.mwr."))) << e.description().toStdString();
        }
        SetWorkingFileStepHook(nullptr);
        EXPECT_EQ(WorkingNamed(), QStringList());
    }
}

// Anything other than its own refusal that ends the making of a working file (here thrown
// before each of its steps on the disk, on each way) closes both its descriptors, the
// folder's and the file's; and what it left under a name goes with the next export.
TEST_F(ExportWorkingFileTest, WhateverEndsTheMakingOfAWorkingFileClosesItsDescriptors)
{
    const QFileInfo target(Path(QStringLiteral("mine.mwr")));
    const auto open = [] {
        QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
        fds.sort();
        return fds;
    };
    for (const WorkingFileWay &way : kWorkingFileWays) {
        SCOPED_TRACE(way.name);
        SetWorkingFileFeatures(way.features);
        // The hook is called before and after each step.
        const int steps = StepsOfMaking(target) / 2;
        ASSERT_GT(steps, 1);
        for (int at = 1; at <= steps; ++at) {
            SCOPED_TRACE(testing::Message() << "thrown before step " << at << " of " << steps);
            const QStringList before = open();
            int calls = 0;
            SetWorkingFileStepHook([&] {
                if (++calls == 2 * at - 1)
                    throw std::runtime_error("stopped");
            });
            EXPECT_THROW(ExportWorkingFile{target}, std::runtime_error);
            SetWorkingFileStepHook(nullptr);
            EXPECT_EQ(open(), before);
            RemoveStaleWorkingFiles(target);
            EXPECT_EQ(WorkingNamed(), QStringList());
        }
    }
}

// A name swapped for a FIFO between the remover's listing and its open holds nothing up:
// the remover opens without waiting for a writer, and leaves the FIFO. The test keeps the
// FIFO open itself, so that no open of it can wait, and looks at how the remover opened it.
TEST_F(ExportWorkingFileTest, ANameSwappedForAFifoHoldsUpNoExport)
{
    const QFileInfo target(Path(QStringLiteral("mine.mwr")));
    const QString leftover = Path(QStringLiteral(".mine.mwr.Ab12Cd"));
    const QByteArray fifo = QFile::encodeName(Path(QStringLiteral("fifo")));
    WriteFile(leftover, "SQLite format 3");
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const int held = ::open(fifo.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(held, 0);

    int calls = 0;
    std::optional<int> flags; // of the remover's descriptor of the FIFO
    SetWorkingFileStepHook([&] {
        if (++calls == 1) {
            ASSERT_EQ(::rename(fifo.constData(), QFile::encodeName(leftover).constData()), 0);
            return;
        }
        const QDir descriptors(QStringLiteral("/proc/self/fd"));
        for (const QString &fd : descriptors.entryList(QDir::Files | QDir::System))
            if (fd.toInt() != held && QFile::symLinkTarget(descriptors.filePath(fd)) == leftover && !flags)
                flags = ::fcntl(fd.toInt(), F_GETFL);
    });
    RemoveStaleWorkingFiles(target);
    SetWorkingFileStepHook(nullptr);
    ::close(held);
    ASSERT_GE(calls, 2) << "no step before and after the remover's open";
    ASSERT_TRUE(flags.has_value()) << "the remover did not open the name";
    EXPECT_TRUE(*flags & O_NONBLOCK) << "opened so that a FIFO without a writer would wait for one";
    struct stat info {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(leftover).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO stays";
}

} // namespace
