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

} // namespace
