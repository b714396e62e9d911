// The names no PDF or report file can be written under (tests/support/UnwritableNames.h),
// given to the printer's PDF job and to a report replaced or appended to: each is refused in
// the words the export uses too, and nothing is written or left; so is a file on a
// read-only mount. (The print dialog's own check of them: PrintDialogChecksTest.cpp; the
// export's: tests/library.) The longest names a folder takes are written.
#include "UnwritableNames.h"
#include "PrintTestSupport.h"
#include "ReadOnlyMount.h"
#include "ReportTestSupport.h"
#include "ToldInChild.h"

#include "core/FileInPlace.h"
#include "core/WorkingFile.h"

#include <QTemporaryDir>

#include <chrono>

#include <dirent.h>

namespace {

using namespace std::chrono_literals;

class UnwritableNamesTest : public ReportTest
{
protected:
    ~UnwritableNamesTest() override
    {
        SetWorkingFileStepHook(nullptr);
        SetWorkingFileFeatures({});
    }
};

TEST_F(UnwritableNamesTest, APdfAndAReportEitherWayAreRefusedInTheExportsWordsAndLeaveNothing)
{
    AddPaleAle();
    for (const UnwritableName &c : UnwritableNames()) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir root;
        const QString in = MakeUnwritableNames(root.path());
        const QStringList before = TreeOf(root.path());
        const QString path = c.Path(in), reason = c.Reason(in);
        EXPECT_EQ(PdfJobTold(path), CannotWriteText(path, reason));
        EXPECT_EQ(TreeOf(root.path()), before);
        const QString refused = QStringLiteral("Could not create report file \"%1\":\r\n%2").arg(path, reason);
        EXPECT_EQ(ReportTold(path, false), refused);
        EXPECT_EQ(TreeOf(root.path()), before);
        // Appended to: in a child, which a FIFO would keep waiting in its open.
        EXPECT_EQ(ToldInChild([&] { return std::optional<QString>(ReportTold(path, true)); }, 60s), refused);
        EXPECT_EQ(TreeOf(root.path()), before);
    }
}

// On a file system mounted read-only, a file there is refused as the system says, "Read-only
// file system", not as a file made read-only that its owner could make writable: by a PDF and
// a report replaced or appended to; so is a new name there. Nothing changes.
TEST_F(UnwritableNamesTest, OnAReadOnlyMountAFileIsRefusedAsTheSystemSays)
{
    AddPaleAle();
    const QTemporaryDir root;
    const QString mounted = root.path() + QStringLiteral("/mounted");
    ASSERT_TRUE(QDir().mkpath(mounted));
    WriteFile(mounted + QStringLiteral("/old.out"), "old");
    const QStringList before = TreeOf(root.path());
    const QString system = QStringLiteral("Read-only file system");
    QStringList expected;
    for (const QString name : {"old.out", "new.out"}) {
        const QString path = mounted + QLatin1Char('/') + name;
        const QString refused = QStringLiteral("Could not create report file \"%1\":\r\n%2").arg(path, system);
        expected << CannotWriteText(path, system) << refused << refused;
    }
    const std::optional<QString> told = ToldOnReadOnlyMount(mounted, [&] {
        QStringList said;
        for (const QString name : {"old.out", "new.out"}) {
            const QString path = mounted + QLatin1Char('/') + name;
            said << PdfJobTold(path) << ReportTold(path, false) << ReportTold(path, true);
        }
        return said.join(QLatin1Char('\n'));
    });
    ASSERT_TRUE(told.has_value());
    if (told->startsWith(NoMountAllowed()))
        GTEST_SKIP() << told->toStdString(); // the system allows none here; any other failure fails
    EXPECT_EQ(*told, expected.join(QLatin1Char('\n')));
    EXPECT_EQ(TreeOf(root.path()), before);
}

// The longest names a folder takes are written, a PDF and a report, either way the working
// file is made: the working name beside a long name is cut to leave room for the six letters
// and the writer's suffix, at a character's boundary (names of three-byte characters, cut
// within one, among them). Every name in the folder while it is written is whole UTF-8.
TEST_F(UnwritableNamesTest, TheLongestNamesAFolderTakesAreWrittenEitherWay)
{
    AddPaleAle();
    const QTemporaryDir root;
    const QByteArray folder = QFile::encodeName(root.path());
    const long most = ::pathconf(folder.constData(), _PC_NAME_MAX);
    ASSERT_GE(most, 64);
    // A name of bytes bytes: lead ASCII letters, then "€" (three bytes), ASCII to fill up.
    const auto named = [](long bytes, int lead, bool wide) {
        const long euros = wide ? (bytes - lead) / 3 : 0;
        return QString(lead, QLatin1Char('l')) + QString(euros, QChar(0x20AC))
               + QString(bytes - lead - 3 * euros, QLatin1Char('a'));
    };
    const struct {
        const char *name;
        QString file;
    } cases[] = {
        {"40 bytes short of the limit", named(most - 40, 0, false)},
        {"12 bytes short", named(most - 12, 0, false)},
        {"11 bytes short", named(most - 11, 0, false)},
        {"8 bytes short", named(most - 8, 0, false)},
        {"7 bytes short", named(most - 7, 0, false)},
        {"1 byte short", named(most - 1, 0, false)},
        {"at the limit", named(most, 0, false)},
        {"at the limit, three-byte characters", named(most, 0, true)},
        {"at the limit, three-byte characters after one letter", named(most, 1, true)},
        {"at the limit, three-byte characters after two letters", named(most, 2, true)},
    };
    // Names in the folder that are no whole UTF-8, looked at before and after each step on the disk.
    QStringList broken;
    SetWorkingFileStepHook([&] {
        DIR *listed = ::opendir(folder.constData());
        for (const dirent *entry = listed ? ::readdir(listed) : nullptr; entry; entry = ::readdir(listed)) {
            const QByteArray bytes(entry->d_name);
            const QString name = QString::fromLatin1(bytes.toPercentEncoding());
            if (QString::fromUtf8(bytes).toUtf8() != bytes && !broken.contains(name))
                broken << name;
        }
        if (listed)
            ::closedir(listed);
    });
    for (const bool nameless : {true, false}) {
        SetWorkingFileFeatures({.NamelessFiles = nameless});
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << (nameless ? "made without a name, " : "made under a name, ") << c.name);
            const QString path = root.filePath(c.file);
            EXPECT_EQ(PdfJobTold(path), QStringLiteral("(written)"));
            EXPECT_TRUE(FileBytes(path).startsWith("%PDF"));
            EXPECT_EQ(ReportTold(path, false), QStringLiteral("(written)"));
            EXPECT_TRUE(FileBytes(path).contains("Pale Ale"));
            EXPECT_EQ(
                QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                QStringList{c.file});
            EXPECT_EQ(broken, QStringList());
            broken.clear();
            QFile::remove(path);
        }
    }
}

} // namespace
