// A file written in place (core/FileInPlace.h) on both ways its working file is made: what a
// writer killed part-way leaves, and what the next writer of that name removes of it; a
// working file private while it is written whatever the umask; a failed sync that keeps the
// earlier file; and a name with ".." after a link followed as the system follows it.
#include "KilledWriter.h"
#include "TestFiles.h"
#include "UmaskFor.h"

#include "core/FileInPlace.h"
#include "core/KeptFolders.h"
#include "core/WorkingNames.h"
#include "platform/FileDescriptor.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

class FileInPlaceTest : public ::testing::TestWithParam<bool>
{
protected:
    FileInPlaceTest() { SetFileInPlaceSystem({Nameless(), {}}); }
    ~FileInPlaceTest() override { SetFileInPlaceSystem({}); }

    bool Nameless() const { return GetParam(); }
    QString File(const QString &name) const { return dir.filePath(name); }
    QStringList Entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    QTemporaryDir dir;
};

// A writer killed while it fills its working file leaves nothing where the file system makes
// files without a name; elsewhere its working file, the brewer's alone, which the next writer
// of that name removes. Files under such names that are not a killed writer's stay: one
// without the name's code (another program's temporary file), one a running writer holds,
// one that is no plain file, one of another user.
TEST_P(FileInPlaceTest, WhatAKilledWriterLeavesIsGoneByTheNextWrite)
{
    const QString sheet = File("sheet.pdf");
    WriteFile(sheet, "earlier sheet");
    for (const QString name : {".sheet.pdf.AbCdEf.pdf", ".sheet.pdf.000000.pdf", "sheet.pdf.AbCdEf.pdf"})
        WriteFile(File(name), "another program's");
    const FileDescriptor folder(::open(QFile::encodeName(dir.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const auto coded = [&] { return File(QFile::decodeName(CodedWorkingName("sheet.pdf", folder.get(), ".pdf"))); };
    ASSERT_EQ(::mkfifo(QFile::encodeName(coded()).constData(), 0600), 0);
    MakeLinks({{"sheet.pdf", coded()}});
    if (::geteuid() == 0) {
        const QString others = coded();
        WriteFile(others, "another user's");
        ASSERT_EQ(::chown(QFile::encodeName(others).constData(), 4242, 4242), 0);
    }
    // A writer at work, on the named way, which holds its file locked.
    std::optional<FileInPlace> running;
    SetFileInPlaceSystem({false, {}});
    running.emplace(sheet, ".pdf");
    SetFileInPlaceSystem({Nameless(), {}});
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
}

// While it is written the working file is the brewer's alone, whatever the umask; put in
// place it has the mode the umask gives a new file, or the replaced file's.
TEST_P(FileInPlaceTest, TheWorkingFileIsPrivateWhileItIsWritten)
{
    const QString sheet = File("sheet.pdf");
    for (const mode_t mask : {mode_t(0), mode_t(022)}) {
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

// A sync that fails keeps the earlier file, says the system's reason, and leaves no working
// file; so does a rename that fails, and a folder removed meanwhile.
TEST_P(FileInPlaceTest, AFileThatCannotBePutInPlaceLeavesTheEarlierOne)
{
    const QString sheet = File("sheet.pdf");
    WriteFile(sheet, "earlier sheet");
    SetFileInPlaceSystem({Nameless(), [](int) {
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
    SetFileInPlaceSystem({Nameless(), {}});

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
