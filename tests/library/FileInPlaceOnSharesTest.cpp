// A printed PDF or a report written in place (core/FileInPlace.h) in a folder of a network
// share, emulated (NetworkShareTest runs these cases again there), where no file is made
// without a name, on a file system without locks, and on a share whose server refuses every
// lock: what a writer killed part-way leaves, and what the next writer of that name does
// with it.
#include "EmulatedShare.h"
#include "KilledWriter.h"
#include "TestFiles.h"

#include "core/FileInPlace.h"
#include "core/WorkingFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// A writer of sheet killed while it fills its working file; what the folder then holds.
QStringList KilledWriting(const QString &sheet)
{
    KillWriterOf(sheet, ".pdf");
    return Entries(QFileInfo(sheet).absolutePath());
}

void WriteWhole(const QString &sheet, const QByteArray &suffix = ".pdf")
{
    FileInPlace next(sheet, suffix);
    ASSERT_GE(next.Descriptor(), 0) << next.Reason().toStdString();
    ASSERT_EQ(::write(next.Descriptor(), "the next sheet", 14), 14);
    ASSERT_TRUE(next.PutInPlace()) << next.Reason().toStdString();
}

// The share makes no file without a name, so a killed writer leaves its working file, which
// the next writer of that name removes through the share's locks.
TEST(FileInPlaceOnSharesTest, OnANetworkShareTheNextWriteRemovesWhatAKilledWriterLeft)
{
    ON_AN_EMULATED_SHARE();
    QTemporaryDir dir; // on the share
    const QString sheet = dir.filePath(QStringLiteral("sheet.pdf"));
    WriteFile(sheet, "earlier sheet");
    QStringList left;
    ASSERT_NO_FATAL_FAILURE(left = KilledWriting(sheet));
    ASSERT_EQ(left.size(), 2) << left.join(' ').toStdString();
    EXPECT_EQ(left.filter(QRegularExpression(QStringLiteral("^\\.sheet\\.pdf\\.[A-Za-z0-9]{6}\\.pdf$"))).size(), 1)
        << left.join(' ').toStdString();
    ASSERT_NO_FATAL_FAILURE(WriteWhole(sheet));
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("sheet.pdf")});
    EXPECT_EQ(FileBytes(sheet), QByteArray("the next sheet"));
}

// Without locks a killed writer's file cannot be told from that of a writer still at work:
// it stays, and the write goes on beside it.
TEST(FileInPlaceOnSharesTest, OnAFileSystemWithoutLocksAKilledWritersFileStaysAndTheWriteGoesOn)
{
    ON_A_FILE_SYSTEM_WITHOUT_LOCKS();
    const QString folder = EmulatedFolder() + QStringLiteral("/sheets");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString sheet = folder + QStringLiteral("/sheet.pdf");
    WriteFile(sheet, "earlier sheet");
    SetWorkingFileFeatures({.NamelessFiles = false}); // as where no file is made without a name
    QStringList left;
    ASSERT_NO_FATAL_FAILURE(left = KilledWriting(sheet));
    ASSERT_EQ(left.size(), 2) << left.join(' ').toStdString();
    ASSERT_NO_FATAL_FAILURE(WriteWhole(sheet));
    SetWorkingFileFeatures({});
    EXPECT_EQ(Entries(folder), left);
    EXPECT_EQ(FileBytes(sheet), QByteArray("the next sheet"));
}

// Where the server refuses every lock as if another process held it, a writer finds the lock
// of the file it has just made refused both ways: it goes on as where there are no locks. A
// sheet and a report are written whole, write after write, and leave nothing beside them; a
// killed writer's file cannot be told from that of a writer at work there, so it stays, and
// the write goes on beside it.
TEST(FileInPlaceOnSharesTest, OnAShareRefusingEveryLockSheetsAndReportsAreWrittenAndLeaveNothing)
{
    ON_A_SHARE_REFUSING_EVERY_LOCK();
    const QString folder = EmulatedFolder() + QStringLiteral("/written");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        const char *name;
        QByteArray suffix;
    } files[] = {{"sheet.pdf", ".pdf"}, {"report.txt", ""}};
    QStringList written;
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        const QString path = folder + QLatin1Char('/') + QLatin1String(file.name);
        written << QLatin1String(file.name);
        written.sort();
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(round);
            ASSERT_NO_FATAL_FAILURE(WriteWhole(path, file.suffix));
            EXPECT_EQ(FileBytes(path), QByteArray("the next sheet"));
            const QStringList entries = Entries(folder);
            EXPECT_EQ(entries, written) << entries.size() << " entries in the folder";
        }
    }
    const QString sheet = folder + QStringLiteral("/sheet.pdf");
    QStringList left;
    ASSERT_NO_FATAL_FAILURE(left = KilledWriting(sheet));
    ASSERT_EQ(left.size(), 3) << left.join(' ').toStdString();
    ASSERT_NO_FATAL_FAILURE(WriteWhole(sheet));
    EXPECT_EQ(Entries(folder), left);
}

} // namespace
