// Links in a shared folder, followed as the system follows them with fs.protected_symlinks
// set, whatever this machine says (platform/FollowLinks.h): a link made by another user than
// the brewer and the folder's owner, in a folder both sticky and writable by others, is not
// followed, wherever the walk of the name meets it; in any other folder, or made by either of
// them, it is.
#include "QStringPrinter.h"
#include "SharedFolderLinks.h"

#include "platform/FollowLinks.h"

#include <QTemporaryDir>

#include <cerrno>

namespace {

// The same file (the link's target, not a copy of it).
bool SameFile(const QString &a, const QString &b)
{
    struct stat x {
    }, y{};
    return ::stat(QFile::encodeName(a).constData(), &x) == 0 && ::stat(QFile::encodeName(b).constData(), &y) == 0
           && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// Made by the owner given, in a folder of the mode given, met by the walk of the name at
// each place: followed to the brewer's file, or refused in words.
TEST(FollowLinksTest, AnotherUsersLinkInAFolderStickyAndWritableByOthersIsNotFollowedWhereverItIsMet)
{
    SKIP_UNLESS_ROOT_MAKES_OTHERS_LINKS();
    const struct {
        const char *name;
        mode_t mode;
    } folders[] = {
        {"in a folder sticky and writable by others", 01777},
        {"in a folder writable by others, not sticky", 0777},
        {"in a sticky folder others may not write", 01775},
    };
    // Each a name of the brewer's file through the links: the name itself, or the brewer's
    // own link in root (no shared folder) with that text.
    const struct {
        const char *name;
        QString path, text;
    } places[] = {
        {"at the last name", QStringLiteral("shared/link.out"), {}},
        {"at a folder on the way", QStringLiteral("shared/dir/mine.out"), {}},
        {"at a folder on the way, then \"..\"", QStringLiteral("shared/dir/../private/mine.out"), {}},
        {"at the last name of a link's text", QStringLiteral("to-link.out"), QStringLiteral("shared/link.out")},
        {"at a folder on the way of a link's text", QStringLiteral("via.out"), QStringLiteral("shared/dir/mine.out")},
        {"at a folder in a link's text, then \"..\"", QStringLiteral("up.out"),
         QStringLiteral("shared/dir/../private/mine.out")},
    };
    for (const LinkMaker &owner : LinkMakers())
        for (const auto &folder : folders) {
            const QTemporaryDir dir;
            const SharedFolderLinks made = MakeSharedFolderLinks(dir.path(), owner.uid, folder.mode);
            WriteFile(made.Mine(), "mine");
            const bool followed = owner.uid != kLinkMaker || folder.mode != 01777;
            for (const auto &place : places) {
                SCOPED_TRACE(testing::Message() << owner.name << ", " << folder.name << ", " << place.name);
                const QString path = dir.filePath(place.path);
                if (!place.text.isEmpty())
                    ASSERT_NO_FATAL_FAILURE(MakeLinks({{place.text, path}}));
                const LinkEnd end = FollowLinks(path);
                if (followed) {
                    EXPECT_EQ(end.Error, 0) << end.Refusal.toStdString();
                    EXPECT_TRUE(SameFile(end.Path(), made.Mine())) << end.Path().toStdString();
                    EXPECT_FALSE(end.NotFollowed);
                } else {
                    EXPECT_EQ(end.Error, EACCES);
                    EXPECT_EQ(end.Refusal, NotFollowedText(made.Shared()));
                    EXPECT_TRUE(end.NotFollowed);
                }
            }
        }
}

} // namespace
