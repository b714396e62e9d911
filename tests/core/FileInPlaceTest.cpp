// A file written in place (core/FileInPlace.h) on both ways its working file is made: what a
// writer killed part-way, or at any step, leaves, and what the next writer of that name
// removes of it, by its working names' slots or, where they are taken, otherwise; a working
// file private while it is written whatever the umask; a sync that puts it on the disk, and
// one that fails and keeps the earlier file; and a name with ".." after a link followed as
// the system follows it. The cases with FIFOs and writers killed run in a child ended at a
// bound, so that a hang fails them.
#include "ForkAlone.h"
#include "KilledWriter.h"
#include "PassesInChild.h"
#include "TestFiles.h"
#include "ToldInChild.h"
#include "UmaskFor.h"

#include "core/FileInPlace.h"
#include "core/KeptFolders.h"
#include "core/WorkingFile.h"
#include "core/WorkingNames.h"
#include "platform/FileDescriptor.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <optional>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::atomic<int> g_watchedFd{-1};
std::atomic<int> g_syncs{0};

} // namespace

// Every call of fsync() in this program passes here: those of the descriptor watched count.
extern "C" int fsync(int fd)
{
    using Fsync = int (*)(int);
    static const Fsync real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    if (fd == g_watchedFd)
        ++g_syncs;
    return real(fd);
}

namespace {

mode_t Mode(const QString &path)
{
    struct stat info {
    };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

void Write(const FileInPlace &file, const QByteArray &bytes)
{
    ASSERT_GE(file.Descriptor(), 0);
    ASSERT_EQ(::write(file.Descriptor(), bytes.constData(), size_t(bytes.size())), bytes.size());
}

using namespace std::chrono_literals;

// Where a writer meets FIFOs or other writers (a remover that waited on a FIFO's open, or a
// writer that never found a free name, would hang for ever), a case runs in a child ended
// at a bound: generous, as a busy machine is slow for seconds. The writers killed at every
// step take some 15 s on a busy machine; their bound is still well within the program's.
constexpr auto kBound = 60s;
constexpr auto kKillingBound = 600s;

class FileInPlaceTest : public ::testing::TestWithParam<bool>
{
protected:
    FileInPlaceTest() { SetWorkingFileFeatures({.NamelessFiles = Nameless()}); }
    ~FileInPlaceTest() override
    {
        SetWorkingFileFeatures({});
        SetWorkingFileStepHook(nullptr);
    }

    bool Nameless() const { return GetParam(); }
    QString File(const QString &name) const { return dir.filePath(name); }
    QStringList Entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
    // The entries now that the earlier ones are not.
    QStringList EntriesBeyond(const QStringList &earlier) const
    {
        QStringList beyond = Entries();
        for (const QString &entry : earlier)
            beyond.removeOne(entry);
        return beyond;
    }
    CodedWorkingNames SheetNames() const
    {
        const FileDescriptor folder(
            ::open(QFile::encodeName(dir.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        return CodedWorkingNames("sheet.pdf", folder.get(), ".pdf");
    }

    QTemporaryDir dir;
};

// A writer killed while it fills its working file leaves nothing where the file system makes
// files without a name; elsewhere its working file, the brewer's alone, which the next writer
// of that name removes. Files under such names that are not a killed writer's stay, before a
// running writer is made and after: ones without the name's code (another program's
// temporary files), one a running writer holds, and under the names the writers take first
// one that is no plain file, a link, and one of another user (so the running writer's
// remover looks for working names beyond those too).
TEST_P(FileInPlaceTest, WhatAKilledWriterLeavesIsGoneByTheNextWrite)
{
    PassesInChild(
        [&] {
            const QString sheet = File("sheet.pdf");
            WriteFile(sheet, "earlier sheet");
            for (const QString name : {".sheet.pdf.AbCdEf.pdf", ".sheet.pdf.000000.pdf", "sheet.pdf.AbCdEf.pdf"})
                WriteFile(File(name), "another program's");
            const CodedWorkingNames names = SheetNames();
            const auto slot = [&](int n) { return File(QFile::decodeName(names.Slots()[n])); };
            ASSERT_EQ(::mkfifo(QFile::encodeName(slot(0)).constData(), 0600), 0);
            MakeLinks({{"sheet.pdf", slot(1)}});
            if (::geteuid() == 0) {
                WriteFile(slot(2), "another user's");
                ASSERT_EQ(::chown(QFile::encodeName(slot(2)).constData(), 4242, 4242), 0);
            }
            const QStringList fixture = Entries();
            // A writer at work, on the named way, which holds its file locked.
            std::optional<FileInPlace> running;
            SetWorkingFileFeatures({.NamelessFiles = false});
            running.emplace(sheet, ".pdf");
            SetWorkingFileFeatures({.NamelessFiles = Nameless()});
            const QStringList ownFile = EntriesBeyond(fixture);
            ASSERT_EQ(ownFile.size(), 1) << "the running writer removed or left " << Entries().join(' ').toStdString();
            const QStringList before = Entries();

            ASSERT_NO_FATAL_FAILURE(KillWriterOf(sheet, ".pdf"));
            QStringList left = Entries();
            for (const QString &entry : before)
                left.removeOne(entry);
            ASSERT_EQ(left.size(), Nameless() ? 0 : 1) << left.join(' ').toStdString();
            EXPECT_EQ(FileBytes(sheet), QByteArray("earlier sheet"));
            if (!Nameless()) {
                EXPECT_EQ(Mode(File(left.first())), 0600u);
                EXPECT_EQ(FileBytes(File(left.first())), QByteArray("half a sheet"));
            }

            {
                FileInPlace next(sheet, ".pdf");
                Write(next, "the next sheet");
                ASSERT_TRUE(next.PutInPlace()) << next.Reason().toStdString();
            }
            EXPECT_EQ(FileBytes(sheet), QByteArray("the next sheet"));
            EXPECT_EQ(Entries(), before);
            running.reset();
            EXPECT_EQ(Entries().size(), before.size() - 1);
            EXPECT_EQ(Entries(), fixture);
        },
        kBound);
}

// Where the name of every slot is taken by what no writer of ours made (FIFOs here, as files
// of another user would be), a writer goes on under a coded name at random; what a killed
// one left so goes with the next write, and what took the slots stays.
TEST_P(FileInPlaceTest, WhereEverySlotIsTakenWritingGoesOnAndWhatAKilledWriterLeftGoes)
{
    PassesInChild(
        [&] {
            const QString sheet = File("sheet.pdf");
            WriteFile(sheet, "earlier sheet");
            const CodedWorkingNames names = SheetNames();
            for (const QByteArray &slot : names.Slots())
                ASSERT_EQ(::mkfifo(QFile::encodeName(File(QFile::decodeName(slot))).constData(), 0600), 0);
            const QStringList fixture = Entries();

            ASSERT_NO_FATAL_FAILURE(KillWriterOf(sheet, ".pdf"));
            const QStringList left = EntriesBeyond(fixture);
            ASSERT_EQ(left.size(), Nameless() ? 0 : 1) << left.join(' ').toStdString();
            if (!Nameless()) {
                EXPECT_TRUE(names.Holds(QFile::encodeName(left.first()))) << left.first().toStdString();
            }
            for (const QByteArray bytes : {"the next sheet", "and the one after"}) {
                FileInPlace next(sheet, ".pdf");
                Write(next, bytes);
                ASSERT_TRUE(next.PutInPlace()) << next.Reason().toStdString();
                EXPECT_EQ(FileBytes(sheet), bytes);
                EXPECT_EQ(Entries(), fixture);
            }
        },
        kBound);
}

// A writer killed at any step it takes on the disk, over a file of mode 0200, as a new file
// where the umask gives 0000, and over a file of mode 0644: once the name is written again,
// nothing is left beside it. As a user without the power to override permissions (the tests
// run as root in CI), who may open a file only by its mode: a file left under a coded name
// with a mode without its owner's read and write would stay.
TEST_P(FileInPlaceTest, AWriterKilledAtAnyStepLeavesNothingOnceTheNameIsWrittenAgain)
{
    PassesInChild(
        [&] {
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), kPowerlessUser, kPowerlessGroup), 0);
            }
            const QString sheet = File("sheet.pdf");
            const auto rounds = [&]() -> QString {
                const struct {
                    const char *what;
                    mode_t existing; // 0: no file there
                    mode_t mask;
                } cases[] = {
                    {"over a file of mode 0200", 0200, 022},
                    {"a new file where the umask gives 0000", 0, 0777},
                    {"over a file of mode 0644", 0644, 022},
                };
                // A write takes some 50 steps (each slot's name looked up among them); one that takes
                // ever more, as what kills leave piles up, is a fault too.
                constexpr int kMostSteps = 200;
                QStringList faults;
                int killed = 0;
                for (const auto &c : cases) {
                    for (int at = 1;; ++at) {
                        if (at > kMostSteps) {
                            faults << QStringLiteral("%1: the writer took more than %2 steps")
                                          .arg(QLatin1String(c.what))
                                          .arg(kMostSteps);
                            break;
                        }
                        const QString round = QStringLiteral("%1, killed at %2: ").arg(QLatin1String(c.what)).arg(at);
                        QFile::remove(sheet);
                        if (c.existing != 0) {
                            QFile earlier(sheet);
                            if (!earlier.open(QIODevice::WriteOnly) || earlier.write("earlier") != 7)
                                return round + QStringLiteral("no earlier file");
                            earlier.close();
                            ::chmod(QFile::encodeName(sheet).constData(), c.existing);
                        }
                        const pid_t writer = ForkAlone();
                        if (writer == 0) {
                            ::umask(c.mask);
                            int calls = 0;
                            SetWorkingFileStepHook([&] {
                                if (++calls == at)
                                    ::raise(SIGKILL);
                            });
                            FileInPlace file(sheet, ".pdf");
                            if (file.Descriptor() >= 0 && ::write(file.Descriptor(), "a sheet", 7) == 7)
                                file.PutInPlace();
                            std::_Exit(0);
                        }
                        int status = 0;
                        if (writer < 0 || ::waitpid(writer, &status, 0) != writer)
                            return round + QStringLiteral("no writer");
                        // A sheet put in place with the mode 0000 the umask gives is read-only, which
                        // no write replaces: the brewer makes it writable first.
                        if (struct stat placed{};
                            ::stat(QFile::encodeName(sheet).constData(), &placed) == 0 && (placed.st_mode & 0222) == 0)
                            ::chmod(QFile::encodeName(sheet).constData(), 0600);
                        {
                            FileInPlace next(sheet, ".pdf");
                            if (next.Descriptor() < 0 || ::write(next.Descriptor(), "the next sheet", 14) != 14
                                || !next.PutInPlace())
                                faults << round + QStringLiteral("the next write failed: ") + next.Reason();
                        }
                        const QStringList entries = Entries();
                        if (entries != QStringList{QStringLiteral("sheet.pdf")})
                            faults << round + entries.join(QLatin1Char(' '));
                        if (!WIFSIGNALED(status))
                            break; // it got past its last step
                        ++killed;
                    }
                }
                return QStringLiteral("%1 kills\n").arg(killed) + faults.join(QLatin1Char('\n'));
            };
            const std::optional<QString> told = ::geteuid() == 0
                                                    ? ToldWithoutOverride(rounds)
                                                    : ToldInChild([&]() -> std::optional<QString> { return rounds(); });
            ASSERT_TRUE(told.has_value()) << "the writer ended without its report";
            const QStringList lines = told->split(QLatin1Char('\n'));
            EXPECT_GE(lines.first().section(QLatin1Char(' '), 0, 0).toInt(), 9) << told->toStdString();
            EXPECT_EQ(lines.mid(1).join(QLatin1Char('\n')), QString())
                << "rounds that left files (" << lines.first().toStdString() << ")";
        },
        kKillingBound);
}

// A file made under a name that a remover at work holds once it is made (one that finds it
// before its maker locks it) is the maker's to remove: it goes before another name is taken,
// which the writer's own file then has.
TEST(FileInPlaceMakingTest, AFileGivenUpToARemoverIsRemovedBeforeAnotherNameIsTried)
{
    QTemporaryDir dir;
    const QString sheet = dir.filePath(QStringLiteral("sheet.pdf"));
    const FileDescriptor folder(::open(QFile::encodeName(dir.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const CodedWorkingNames names("sheet.pdf", folder.get(), ".pdf");
    const QString first = dir.filePath(QFile::decodeName(names.Slots()[0]));
    FileDescriptor held;
    SetWorkingFileFeatures({.NamelessFiles = false});
    SetWorkingFileStepHook([&] {
        if (held.get() < 0 && QFileInfo::exists(first)) {
            held.reset(::open(QFile::encodeName(first).constData(), O_RDONLY | O_CLOEXEC));
            EXPECT_EQ(LockWorkingFileShared(held.get()), WorkingLock::Taken);
        }
    });
    std::optional<FileInPlace> file(std::in_place, sheet, ".pdf");
    SetWorkingFileStepHook(nullptr);
    SetWorkingFileFeatures({});
    ASSERT_GE(held.get(), 0) << "no file was made under the first name";
    struct stat info {
    };
    ASSERT_EQ(::fstat(held.get(), &info), 0);
    EXPECT_EQ(info.st_nlink, 0u) << "the file given up stays";
    const QStringList entries =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    EXPECT_EQ(entries, QStringList{QFile::decodeName(names.Slots()[1])});
    ASSERT_GE(file->Descriptor(), 0) << file->Reason().toStdString();
    ASSERT_EQ(::write(file->Descriptor(), "sheet", 5), 5);
    EXPECT_TRUE(file->PutInPlace());
    EXPECT_EQ(FileBytes(sheet), QByteArray("sheet"));
}

// While it is written the working file is the brewer's alone, whatever the umask; put in
// place it has the mode the umask gives a new file, or the replaced file's.
TEST_P(FileInPlaceTest, TheWorkingFileIsPrivateWhileItIsWritten)
{
    const QString sheet = File("sheet.pdf");
    for (const mode_t mask : {mode_t(0), mode_t(022), mode_t(0777)}) {
        SCOPED_TRACE(mask);
        QFile::remove(sheet);
        UmaskFor umask(mask);
        FileInPlace file(sheet, ".pdf");
        ASSERT_EQ(file.Nameless(), Nameless());
        struct stat info {
        };
        ASSERT_EQ(::fstat(file.Descriptor(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        if (!Nameless()) {
            ASSERT_EQ(Entries().size(), 1);
            EXPECT_EQ(Mode(File(Entries().first())), 0600u);
        } else {
            EXPECT_EQ(Entries(), QStringList());
        }
        Write(file, "sheet");
        ASSERT_TRUE(file.PutInPlace());
        EXPECT_EQ(Mode(sheet), 0666u & ~mask);
        EXPECT_EQ(Entries(), QStringList{"sheet.pdf"});
    }
}

// By default the working file is synced (fsync()) before it is put in place: once, through
// its own descriptor.
TEST_P(FileInPlaceTest, TheWorkingFileIsSyncedBeforeItIsPutInPlace)
{
    const QString sheet = File("sheet.pdf");
    FileInPlace file(sheet, ".pdf");
    Write(file, "sheet");
    g_syncs = 0;
    g_watchedFd = file.Descriptor();
    int syncedBeforeRename = -1;
    SetWorkingFileStepHook([&] {
        if (syncedBeforeRename < 0 && QFileInfo::exists(sheet))
            syncedBeforeRename = g_syncs;
    });
    EXPECT_TRUE(file.PutInPlace());
    SetWorkingFileStepHook(nullptr);
    g_watchedFd = -1;
    EXPECT_EQ(g_syncs, 1);
    EXPECT_EQ(syncedBeforeRename, 1) << "synced after it was put in place";
}

// A sync that fails keeps the earlier file, says the system's reason, and leaves no working
// file; so does a rename that fails, and a folder removed meanwhile.
TEST_P(FileInPlaceTest, AFileThatCannotBePutInPlaceLeavesTheEarlierOne)
{
    const QString sheet = File("sheet.pdf");
    WriteFile(sheet, "earlier sheet");
    SetWorkingFileFeatures({.NamelessFiles = Nameless(), .Sync = [](int) {
                                errno = ENOSPC;
                                return -1;
                            }});
    {
        FileInPlace file(sheet, ".pdf");
        Write(file, "the new sheet");
        EXPECT_FALSE(file.PutInPlace());
        EXPECT_EQ(file.Refused(), FileInPlace::Refusal::CannotPlace);
        EXPECT_EQ(file.Reason(), QStringLiteral("No space left on device"));
        EXPECT_EQ(Entries(), QStringList{"sheet.pdf"});
    }
    EXPECT_EQ(FileBytes(sheet), QByteArray("earlier sheet"));
    SetWorkingFileFeatures({.NamelessFiles = Nameless()});

    // A folder put under the name while the file is written (one there before is refused
    // before anything is made: PlaceOfFileTest.cpp).
    const QString folder = File("by a folder");
    {
        FileInPlace file(folder, ".pdf");
        ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
        Write(file, "the new sheet");
        EXPECT_FALSE(file.PutInPlace());
        EXPECT_EQ(file.Reason(), QStringLiteral("It is a folder, not a file."));
        EXPECT_EQ(Entries(), (QStringList{"by a folder", "sheet.pdf"}));
    }

    // The folder removed while the file is written, as a sync client may: said so, and
    // nothing made again where it was.
    const QString gone = File("gone");
    ASSERT_TRUE(QDir().mkpath(gone));
    FileInPlace file(gone + "/sheet.pdf", ".pdf");
    Write(file, "the new sheet");
    ASSERT_TRUE(QDir(gone).removeRecursively());
    EXPECT_FALSE(file.PutInPlace());
    EXPECT_EQ(file.Reason(), QStringLiteral("The folder \"%1\" no longer exists.").arg(gone));
    EXPECT_FALSE(QFileInfo::exists(gone));
}

// ".." after a link climbs from where the link leads, as the system's own open of the name
// does: the file written, the one looked at first and the folder kept for the next dialog are
// those the system finds.
TEST_P(FileInPlaceTest, ANameWithDotDotAfterALinkIsFollowedAsTheSystemFollowsIt)
{
    ASSERT_TRUE(QDir().mkpath(File("a/deep/sub")));
    ASSERT_TRUE(QDir().mkpath(File("b")));
    MakeLinks({{"../a/deep/sub", File("b/link")}});
    const QString named = File("b/link/../x.pdf");
    const QString found = File("a/deep/x.pdf");
    // The system's open of that name makes this file.
    const FileDescriptor opened(::open(QFile::encodeName(named).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    ASSERT_GE(opened.get(), 0);
    ASSERT_TRUE(QFile::exists(found));
    WriteFile(found, "earlier");
    ASSERT_EQ(::chmod(QFile::encodeName(found).constData(), 0640), 0);

    const FilePlace place = PlaceOfFile(named);
    EXPECT_EQ(place.Refused, FileInPlace::Refusal::None);
    EXPECT_EQ(place.End.Path(), found);
    const QString relative = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(File("b")));
    EXPECT_EQ(PlaceOfFile("link/../x.pdf").End.Path(), found);
    ASSERT_TRUE(QDir::setCurrent(relative));
    {
        FileInPlace file(named, ".pdf");
        Write(file, "written through");
        ASSERT_TRUE(file.PutInPlace()) << file.Reason().toStdString();
    }
    EXPECT_EQ(FileBytes(found), QByteArray("written through"));
    EXPECT_EQ(Mode(found), 0640u);
    // The next dialog starts in that folder.
    KeepFolderOf(QStringLiteral("DotDotFolder"), named);
    EXPECT_EQ(KeptFolder(QStringLiteral("DotDotFolder")), File("a/deep"));
    EXPECT_FALSE(QFileInfo::exists(File("b/x.pdf")));
    EXPECT_EQ(QDir(File("a/deep")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"sub", "x.pdf"}));
}

INSTANTIATE_TEST_SUITE_P(BothWays, FileInPlaceTest, testing::Bool(), [](const testing::TestParamInfo<bool> &way) {
    return way.param ? "MadeWithoutAName" : "MadeUnderACodedName";
});

} // namespace
