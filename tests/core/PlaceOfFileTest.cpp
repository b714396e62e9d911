// Where a name the brewer gives may be written, looked at before anything is opened or made
// (core/FileInPlace.h's PlaceOfFile), and the file in place that follows the same look: a
// folder by any name, a name ending in "/" where nothing or a file is, a folder above that
// is not there, a FIFO, a read-only file and a folder the brewer may not write are each
// refused in the same words, and nothing is made.
#include "ToldInChild.h"
#include "UnwritableNames.h"

#include "core/FileInPlace.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(PlaceOfFileTest, NamesThatAreNoFileToWriteAreRefusedBeforeAnythingIsMade)
{
    QTemporaryDir root;
    const QString in = MakeUnwritableNames(root.path());
    const QStringList before = TreeOf(root.path());
    for (const UnwritableName &c : UnwritableNames()) {
        SCOPED_TRACE(c.name);
        const QString path = c.Path(in);
        for (const FileWriting writing : {FileWriting::InPlace, FileWriting::Appended}) {
            const FilePlace place = PlaceOfFile(path, writing);
            EXPECT_NE(place.Refused, FileInPlace::Refusal::None);
            EXPECT_EQ(place.Reason, c.Reason(in));
        }
        const FileInPlace file(path, ".pdf");
        EXPECT_NE(file.Refused(), FileInPlace::Refusal::None);
        EXPECT_EQ(file.Reason(), c.Reason(in));
        EXPECT_LT(file.Descriptor(), 0);
        EXPECT_EQ(TreeOf(root.path()), before);
    }
}

// A folder the brewer may not write: a new file, or one replaced through a working file,
// would be made there, and is refused in the system's words; a file there the brewer may
// write can be appended to all the same. (As root, by a brewer without that power.)
TEST(PlaceOfFileTest, AFolderTheBrewerMayNotWriteRefusesWhatWouldBeMadeInIt)
{
    QTemporaryDir root;
    const QString locked = root.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    const QString mine = locked + QStringLiteral("/mine.txt"), fresh = locked + QStringLiteral("/new.txt");
    WriteFile(mine, "mine");
    const bool root_ = ::geteuid() == 0;
    if (root_) {
        ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
        ASSERT_EQ(::chown(QFile::encodeName(mine).constData(), kPowerlessUser, kPowerlessGroup), 0);
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    }
    const auto told = [&] {
        QStringList said;
        for (const QString &path : {mine, fresh})
            for (const FileWriting writing : {FileWriting::InPlace, FileWriting::Appended}) {
                const FilePlace place = PlaceOfFile(path, writing);
                said << (place.Refused == FileInPlace::Refusal::None ? QStringLiteral("-") : place.Reason);
            }
        const FileInPlace file(fresh);
        said << file.Reason();
        return said.join(QLatin1Char('|'));
    };
    const std::optional<QString> said = root_ ? ToldWithoutOverride(told) : std::optional<QString>(told());
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    EXPECT_EQ(said, QStringLiteral("Permission denied|-|Permission denied|Permission denied|Permission denied"));
    EXPECT_EQ(QDir(locked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("mine.txt")});
}

// Where the brewer may not go, or over another user's file the brewer may only read: refused
// with the system's reason, as the report and the export say it, not left to what writes the
// file (the print dialog's own check says only that it "is not writable"), and not called
// read-only, which the file is not. Nothing is made or changed. (As root, by a brewer without
// that power.)
TEST(PlaceOfFileTest, WhereTheBrewerMayNotGoOrWriteIsRefusedWithTheSystemsReason)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's folders and files are made as root";
    QTemporaryDir root;
    const auto path = [&](const char *name) { return root.filePath(QLatin1String(name)); };
    const auto own = [&](const char *name, uid_t user, mode_t mode) {
        const QByteArray at = QFile::encodeName(path(name));
        ASSERT_EQ(::chown(at.constData(), user, user), 0);
        ASSERT_EQ(::chmod(at.constData(), mode), 0);
    };
    for (const char *folder : {"other/deeper", "mine/sub", "open"})
        ASSERT_TRUE(QDir().mkpath(path(folder)));
    WriteFile(path("other/x.pdf"), "theirs");
    WriteFile(path("open/theirs.pdf"), "theirs");
    MakeLinks({{QStringLiteral("../other/x.pdf"), path("open/link.pdf")}});
    own("", 0, 0755);
    own("other", 0, 0700);
    own("mine/sub", kPowerlessUser, 0755);
    own("mine", kPowerlessUser, 0600);
    own("open", kPowerlessUser, 0755);
    own("open/theirs.pdf", 0, 0644);
    const struct {
        const char *name, *file;
    } cases[] = {
        {"a file in another user's folder of mode 0700", "other/x.pdf"},
        {"a new file there", "other/new.pdf"},
        {"a file in a folder below it", "other/deeper/x.pdf"},
        {"a file in the brewer's own folder of mode 0600", "mine/x.pdf"},
        {"a file in a folder below that", "mine/sub/x.pdf"},
        {"a link into another user's folder", "open/link.pdf"},
        {"another user's file of mode 0644 in the brewer's folder", "open/theirs.pdf"},
    };
    const QStringList before = TreeOf(root.path());
    const auto told = [&] {
        QStringList said;
        for (const auto &c : cases) {
            QStringList reasons;
            for (const FileWriting writing : {FileWriting::InPlace, FileWriting::Appended}) {
                const FilePlace place = PlaceOfFile(path(c.file), writing);
                reasons << (place.Refused == FileInPlace::Refusal::None ? QStringLiteral("-") : place.Reason);
            }
            reasons << FileInPlace(path(c.file), ".pdf").Reason();
            said << QStringLiteral("%1: %2").arg(QLatin1String(c.name), reasons.join(QLatin1Char('|')));
        }
        return said.join(QLatin1Char('\n'));
    };
    QStringList expected;
    for (const auto &c : cases)
        expected
            << QStringLiteral("%1: Permission denied|Permission denied|Permission denied").arg(QLatin1String(c.name));
    EXPECT_EQ(ToldWithoutOverride(told), expected.join(QLatin1Char('\n')));
    EXPECT_EQ(TreeOf(root.path()), before);
}

} // namespace
