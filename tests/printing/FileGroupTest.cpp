// The group of the file a PDF, a report or an export writes, each writer alike
// (core/WorkingFile.h): a writer the system does not let give the file it writes over that
// file's group writes as ever, the new file taking the writer's group; a new file has the
// group the system gives it, a setgid folder's, while a file written over there keeps its
// own. (A file of another group written over by a writer who may give it that group: the
// mode tables of PdfFileTest.cpp, ReportFileTest.cpp and tests/library/ExportTargetTest.cpp.)
#include "FileGroups.h"
#include "PrintTestSupport.h"
#include "ReportTestSupport.h"
#include "ToldInChild.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <vector>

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

// A brewer writing over a file of its own, of mode 0664, whose group it is not in (another
// user gave it that group, or it left it), in a folder it may write: the write is done as
// ever, the new file having the writer's own group, and the file's mode.
TEST_F(FileGroupTest, AWriterNotInTheGroupOfTheFileItWritesOverGivesTheNewFileItsOwn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root gives a file a group its owner is not in (the tests run so in CI)";
    const QTemporaryDir dir;
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), kPowerlessUser, kPowerlessGroup), 0);
    const QString path = dir.filePath(QStringLiteral("shared.out"));
    const QByteArray name = QFile::encodeName(path);
    for (const Writer &writer : Writers()) {
        SCOPED_TRACE(writer.name);
        ASSERT_NO_FATAL_FAILURE(WriteFile(path, "earlier"));
        ASSERT_EQ(::chown(name.constData(), kPowerlessUser, kNoOnesGroup), 0);
        ASSERT_EQ(::chmod(name.constData(), 0664), 0);
        EXPECT_EQ(ToldWithoutOverride([&] { return writer.Write(path); }), QStringLiteral("(written)"));
        EXPECT_TRUE(FileBytes(path).contains(writer.holds));
        struct stat info {
        };
        ASSERT_EQ(::stat(name.constData(), &info), 0);
        EXPECT_EQ(info.st_uid, kPowerlessUser);
        EXPECT_EQ(info.st_gid, kPowerlessGroup);
        EXPECT_EQ(info.st_mode & 07777, 0664u);
        EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("shared.out")});
    }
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
