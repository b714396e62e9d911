// Output to a descriptor: written in whole pieces of 64 KiB, whole and in order, and the
// system's reason for the first write refused kept, whether the write that met it was one
// the caller made or the last Flush().
#include "FileSizeLimit.h"
#include "QStringPrinter.h"
#include "TestFiles.h"

#include "platform/DescriptorOutput.h"
#include "platform/FileDescriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr qint64 kPiece = 64 * 1024;

qint64 SizeOf(int fd)
{
    struct stat info {
    };
    return ::fstat(fd, &info) == 0 ? qint64(info.st_size) : -1;
}

class DescriptorOutputTest : public ::testing::Test
{
protected:
    DescriptorOutputTest()
        : path(dir.filePath(QStringLiteral("out"))),
          fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600))
    {}
    QTemporaryDir dir;
    QString path;
    FileDescriptor fd;
};

TEST_F(DescriptorOutputTest, BytesGoOutInWholePiecesAndAllWithTheFlush)
{
    const struct {
        const char *name;
        std::vector<qint64> writes; // sizes, in order
    } cases[] = {
        {"lines", std::vector<qint64>(3000, 97)},
        {"one write of several pieces", {3 * kPiece + 5}},
        {"a piece exactly, then less", {kPiece, kPiece - 1, 2}},
        {"lines and large writes", {40, 2 * kPiece + 17, 90, 70000, 3, kPiece}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::ftruncate(fd.get(), 0), 0);
        ASSERT_EQ(::lseek(fd.get(), 0, SEEK_SET), 0);
        QByteArray expected;
        {
            DescriptorOutput out(fd.get());
            for (const qint64 size : c.writes) {
                QByteArray bytes(size, Qt::Uninitialized);
                for (qint64 i = 0; i < size; ++i)
                    bytes[i] = char('a' + (expected.size() + i) % 23);
                ASSERT_EQ(out.write(bytes), size);
                expected += bytes;
                EXPECT_EQ(SizeOf(fd.get()), expected.size() / kPiece * kPiece);
            }
            EXPECT_TRUE(out.Flush());
            EXPECT_EQ(out.Error(), 0);
        }
        EXPECT_EQ(FileBytes(path), expected);
    }
}

// A disk without room, or a file that would grow past the size limit: the first write
// refused keeps the system's reason; every later write and Flush() fails, even with nothing
// held back any more, so bytes lost at the last piece are never taken for a whole file.
TEST_F(DescriptorOutputTest, TheFirstRefusedWriteIsKeptAndEveryLaterOneFails)
{
    const struct {
        const char *name;
        qint64 write;      // bytes written at once before the Flush()
        bool writeRefused; // already that write, not only the Flush(), finds no room
    } cases[] = {
        {"refused at a piece, nothing held afterwards", 2 * kPiece, true},
        {"refused at the Flush", 5000, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::ftruncate(fd.get(), 0), 0);
        ASSERT_EQ(::lseek(fd.get(), 0, SEEK_SET), 0);
        FileSizeLimit full(4096);
        DescriptorOutput out(fd.get());
        EXPECT_EQ(out.write(QByteArray(c.write, 'x')), c.writeRefused ? -1 : c.write);
        EXPECT_EQ(out.Error(), c.writeRefused ? EFBIG : 0);
        EXPECT_FALSE(out.Flush());
        EXPECT_EQ(out.Error(), EFBIG);
        EXPECT_EQ(out.errorString(), QStringLiteral("File too large"));
        EXPECT_EQ(out.write(QByteArray(10, 'y')), -1);
        EXPECT_FALSE(out.Flush());
    }
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        const FileDescriptor full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
        DescriptorOutput out(full.get());
        EXPECT_EQ(out.write(QByteArray(100, 'x')), 100);
        EXPECT_FALSE(out.Flush());
        EXPECT_EQ(out.Error(), ENOSPC);
        EXPECT_EQ(out.errorString(), QStringLiteral("No space left on device"));
    }
}

} // namespace
