// The group and access list of the file a PDF, a report or an export writes, each writer
// alike (core/WorkingFile.h): a file written over keeps its group and its access list
// (platform/AccessLists.h), and nobody gets an access that file did not give: not where the
// writer may not give it that group (one not in it), nor where the list cannot be given. A
// new file has the group the system gives it, a setgid folder's, and the permissions and list
// a folder's default list gives, in place of the umask's. (A file of another group written
// over by a writer who may give it that group: the mode tables of PdfFileTest.cpp,
// ReportFileTest.cpp and tests/library/ExportTargetTest.cpp.)
#include "AccessListText.h"
#include "FileGroups.h"
#include "MountNamespace.h"
#include "PrintTestSupport.h"
#include "ReportTestSupport.h"
#include "ToldInChild.h"
#include "UmaskFor.h"

#include "core/WorkingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileGroupTest : public ReportTest
{
protected:
    void SetUp() override { AddPaleAle(); }

    struct Writer {
        const char *name;
        std::function<QString(const QString &path)> Write; // "(written)", or what it said
        QByteArray holds;                                  // what the file it wrote holds
    };
    std::vector<Writer> Writers()
    {
        return {
            {"a PDF", PdfJobTold, "%PDF"},
            {"a report", [this](const QString &path) { return ReportTold(path, false); }, "Pale Ale"},
            {"an export", [this](const QString &path) { return ExportTold(path, false); }, "SQLite format 3"},
        };
    }

    static QStringList Entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
};

mode_t ModeOf(const QString &path)
{
    struct stat info {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The file at path made anew, holding "earlier", with the group, the permissions and the
// access list given ("(none)": none).
void MakeEarlier(const QString &path, gid_t group, mode_t mode, const QString &list)
{
    QFile::remove(path);
    ASSERT_NO_FATAL_FAILURE(WriteFile(path, "earlier"));
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), uid_t(-1), group), 0);
    ASSERT_EQ(::chmod(name.constData(), mode), 0);
    if (list != QLatin1String("(none)")) {
        ASSERT_EQ(SetAccessListAt(path, list), 0) << list.toStdString();
    } else if (::removexattr(name.constData(), kAccessListAttribute) != 0) {
        ASSERT_EQ(errno, ENODATA); // a folder's default list gave it one
    }
}

// A brewer writing over a file of its own whose group it is not in (another user gave it
// that group, or it left it), in a folder it may write: the write is done as ever, the new
// file having the writer's own group, which gets no more than the others had, nor more than
// the file's group had, and the others no more than that group had (its members are among
// them now). Where the file has an access list, it is kept, its group's entry so narrowed.
TEST_F(FileGroupTest, AWriterNotInTheGroupOfTheFileItWritesOverGivesItsOwnGroupNoMoreThanTheOthersHad)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root gives a file a group its owner is not in (the tests run so in CI)";
    const QTemporaryDir dir;
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), kPowerlessUser, kPowerlessGroup), 0);
    const QString path = dir.filePath(QStringLiteral("shared.out"));
    const QByteArray name = QFile::encodeName(path);
    const struct {
        const char *name;
        mode_t before;
        QString list; // before
        mode_t after;
        QString listAfter;
    } cases[] = {
        {"0664", 0664, "(none)", 0644, "(none)"},
        {"0666", 0666, "(none)", 0666, "(none)"},
        {"0660", 0660, "(none)", 0600, "(none)"},
        {"0640", 0640, "(none)", 0600, "(none)"},
        {"0604: its group denied what the others had", 0604, "(none)", 0600, "(none)"},
        {"a list naming a user", 0664, "u::rw-,u:4243:rw-,g::rw-,m::rw-,o::r--", 0664,
         "u::rw-,u:4243:rw-,g::r--,m::rw-,o::r--"},
        {"a list naming a group that gets less than the others", 0664, "u::rw-,g::rw-,g:4244:---,m::rw-,o::r--", 0664,
         "u::rw-,g::---,g:4244:---,m::rw-,o::r--"},
        {"a list that narrows its group", 0660, "u::rw-,u:4243:rw-,g::---,m::rw-,o::---", 0660,
         "u::rw-,u:4243:rw-,g::---,m::rw-,o::---"},
    };
    for (const Writer &writer : Writers()) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << writer.name << ", " << c.name);
            ASSERT_NO_FATAL_FAILURE(MakeEarlier(path, kNoOnesGroup, c.before, c.list));
            ASSERT_EQ(::chown(name.constData(), kPowerlessUser, uid_t(-1)), 0);
            EXPECT_EQ(ToldWithoutOverride([&] { return writer.Write(path); }), QStringLiteral("(written)"));
            EXPECT_TRUE(FileBytes(path).contains(writer.holds));
            struct stat info {
            };
            ASSERT_EQ(::stat(name.constData(), &info), 0);
            EXPECT_EQ(info.st_uid, kPowerlessUser);
            EXPECT_EQ(info.st_gid, kPowerlessGroup);
            EXPECT_EQ(info.st_mode & 07777, c.after);
            EXPECT_EQ(AccessListTextAt(path), c.listAfter);
            EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("shared.out")});
        }
    }
}

// A file written over keeps its access list with its group and mode, whatever list its
// folder's default would give a new file: a list that gives its group less than the mode
// shows (its mask), or names users and groups, stays as it was, and a file without one gets
// none. A new file gets what the system gives a file made in the folder: its default list,
// with the permissions that list gives in place of the umask's. An appended report changes
// no list and makes a new file as the system does.
TEST_F(FileGroupTest, AFileWrittenOverKeepsItsAccessListAndANewFileTakesTheFoldersDefault)
{
    const QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/shared.out");
    const gid_t group = GivableGroup();
    const QString narrowed = QStringLiteral("u::rw-,u:4243:rw-,g::---,m::rw-,o::---"),
                  named = QStringLiteral("u::rw-,u:4243:r--,g::r--,g:4244:rw-,m::rw-,o::---"),
                  masked = QStringLiteral("u::rw-,u:4243:rw-,g::rw-,m::r--,o::---"),
                  defaults = QStringLiteral("u::rwx,u:4244:rwx,g::r-x,m::rwx,o::---");
    const struct {
        const char *name;
        QString folderDefault; // "(none)": none
        mode_t before;         // 0: no file yet
        QString list;          // before
        mode_t after;
        QString listAfter;
    } cases[] = {
        {"a list that narrows the group", "(none)", 0660, narrowed, 0660, narrowed},
        {"a list that names a user and a group", "(none)", 0660, named, 0660, named},
        {"a list whose mask holds a user down", "(none)", 0640, masked, 0640, masked},
        {"a list, in a folder with a default list", defaults, 0660, narrowed, 0660, narrowed},
        {"no list, in a folder with a default list", defaults, 0640, "(none)", 0640, "(none)"},
        {"a new file in a folder with a default list", defaults, 0, {}, 0660, "u::rw-,u:4244:rwx,g::r-x,m::rw-,o::---"},
    };
    std::vector<Writer> writers = Writers();
    writers.push_back({"an appended report", [this](const QString &p) { return ReportTold(p, true); }, "Pale Ale"});
    for (const Writer &writer : writers) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << writer.name << ", " << c.name);
            const bool appended = std::string_view(writer.name) == "an appended report";
            if (c.folderDefault == QLatin1String("(none)")) {
                ::removexattr(QFile::encodeName(folder).constData(), kDefaultListAttribute);
            } else {
                ASSERT_EQ(SetAccessListAt(folder, c.folderDefault, kDefaultListAttribute), 0);
            }
            QFile::remove(path);
            if (c.before != 0)
                ASSERT_NO_FATAL_FAILURE(MakeEarlier(path, group, c.before, c.list));
            {
                UmaskFor mask(022); // what a default list sets aside
                EXPECT_EQ(writer.Write(path), QStringLiteral("(written)"));
            }
            EXPECT_TRUE(FileBytes(path).contains(writer.holds));
            EXPECT_EQ(FileBytes(path).startsWith("earlier"), appended && c.before != 0);
            EXPECT_EQ(ModeOf(path), c.after);
            EXPECT_EQ(AccessListTextAt(path), c.listAfter);
            if (c.before != 0)
                EXPECT_EQ(GroupOf(path), group);
            EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("shared.out")});
        }
    }
}

// Where the list of the file written over cannot be given to the new one (the file system
// refuses it), the group and the others get only what every one but the owner was sure of:
// a user the list named loses what it gave him rather than others gaining it. A list the
// folder's default gave the new file stays, its mask holding its entries down.
TEST_F(FileGroupTest, WhereTheListCannotBeGivenNobodyGetsMoreThanTheFileWrittenOverGave)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shared.out"));
    const gid_t group = GivableGroup();
    const struct {
        const char *name;
        QString folderDefault; // "(none)": none
        QString list;          // before
        mode_t before, after;
        QString listAfter;
    } cases[] = {
        {"a list that narrows the group", "(none)", "u::rw-,u:4243:rw-,g::---,m::rw-,o::---", 0660, 0600, "(none)"},
        {"a list that narrows a user", "(none)", "u::rw-,u:4243:r--,g::rw-,m::rw-,o::r--", 0664, 0644, "(none)"},
        {"a list that shuts a group out", "(none)", "u::rw-,g::rw-,g:4244:---,m::rw-,o::r--", 0664, 0600, "(none)"},
        {"in a folder whose default list names a user", "u::rwx,u:4244:rwx,g::rwx,m::rwx,o::---",
         "u::rw-,u:4243:rw-,g::rw-,m::rw-,o::---", 0660, 0600, "u::rw-,u:4244:rwx,g::rwx,m::---,o::---"},
    };
    WorkingFileFeatures without;
    without.AccessLists = false;
    SetWorkingFileFeatures(without);
    for (const Writer &writer : Writers()) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << writer.name << ", " << c.name);
            if (c.folderDefault == QLatin1String("(none)")) {
                ::removexattr(QFile::encodeName(dir.path()).constData(), kDefaultListAttribute);
            } else {
                ASSERT_EQ(SetAccessListAt(dir.path(), c.folderDefault, kDefaultListAttribute), 0);
            }
            ASSERT_NO_FATAL_FAILURE(MakeEarlier(path, group, c.before, c.list));
            EXPECT_EQ(writer.Write(path), QStringLiteral("(written)"));
            EXPECT_TRUE(FileBytes(path).contains(writer.holds));
            EXPECT_EQ(ModeOf(path), c.after);
            EXPECT_EQ(AccessListTextAt(path), c.listAfter);
            EXPECT_EQ(GroupOf(path), group);
        }
    }
    SetWorkingFileFeatures({});
}

// On a file system without access lists (a ramfs, mounted for the case in a mount namespace
// of its own) a file written over keeps its mode and group as ever.
TEST_F(FileGroupTest, OnAFileSystemWithoutListsAFileWrittenOverKeepsItsModeAndGroup)
{
    const QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ramfs"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray mounted = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
    const QString path = folder + QStringLiteral("/shared.out");
    const gid_t group = GivableGroup();
    const std::vector<Writer> writers = Writers();
    const std::optional<QString> told = ToldInChild([&]() -> std::optional<QString> {
        if (const QString refused = OwnMountsFor(mounted); !refused.isEmpty())
            return refused;
        if (::mount("maltwright-test", mounted.constData(), "ramfs", 0, nullptr) != 0)
            return FailedMountStep(NoMountAllowed(), "the ramfs mount");
        QStringList said;
        for (const Writer &writer : writers) {
            QFile::remove(path);
            WriteFile(path, "earlier");
            const QByteArray name = QFile::encodeName(path);
            if (::chown(name.constData(), uid_t(-1), group) != 0 || ::chmod(name.constData(), 0640) != 0
                || SetAccessListAt(path, QStringLiteral("u::rw-,u:4243:rw-,g::r--,m::rw-,o::---")) != EOPNOTSUPP)
                return QStringLiteral("(the file could not be made as on a file system without lists)");
            said << QStringLiteral("%1: %2, %3, %4, %5")
                        .arg(QLatin1String(writer.name), writer.Write(path))
                        .arg(ModeOf(path), 0, 8)
                        .arg(GroupOf(path) == group ? QStringLiteral("its group") : QStringLiteral("another group"))
                        .arg(FileBytes(path).contains(writer.holds) ? QStringLiteral("written")
                                                                    : QStringLiteral("not written"));
        }
        return said.join(QLatin1Char('\n'));
    });
    const QString reached = MountReachedHere(mounted);
    ASSERT_TRUE(reached.isEmpty()) << reached.toStdString();
    ASSERT_TRUE(told.has_value());
    if (told->startsWith(NoMountAllowed()))
        GTEST_SKIP() << told->toStdString();
    QStringList expected;
    for (const Writer &writer : writers)
        expected << QStringLiteral("%1: (written), 640, its group, written").arg(QLatin1String(writer.name));
    EXPECT_EQ(*told, expected.join(QLatin1Char('\n')));
}

// In a setgid folder the system gives a new file the folder's group, which it keeps; a file
// written over there keeps its own group, not the folder's.
TEST_F(FileGroupTest, InASetgidFolderANewFileHasTheFoldersGroupAndAFileWrittenOverItsOwn)
{
    const gid_t own = ::getegid(), folders = GivableGroup();
    if (folders == own)
        GTEST_SKIP() << "no group but the writer's own to give the folder";
    const QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(::chown(folder.constData(), uid_t(-1), folders), 0);
    ASSERT_EQ(::chmod(folder.constData(), 02775), 0);
    const QString path = dir.filePath(QStringLiteral("shared.out"));
    const QByteArray name = QFile::encodeName(path);
    const struct {
        const char *name;
        bool existing; // a file of the writer's group there before, of mode 0664
        gid_t group;   // after
    } cases[] = {
        {"a new file", false, folders},
        {"over a file of the writer's group", true, own},
    };
    for (const Writer &writer : Writers()) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << writer.name << ", " << c.name);
            QFile::remove(path);
            if (c.existing) {
                ASSERT_NO_FATAL_FAILURE(WriteFile(path, "earlier"));
                ASSERT_EQ(::chown(name.constData(), uid_t(-1), own), 0);
                ASSERT_EQ(::chmod(name.constData(), 0664), 0);
            }
            EXPECT_EQ(writer.Write(path), QStringLiteral("(written)"));
            EXPECT_TRUE(FileBytes(path).contains(writer.holds));
            EXPECT_EQ(GroupOf(path), c.group);
            EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("shared.out")});
        }
    }
}

} // namespace
