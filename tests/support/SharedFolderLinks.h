#pragma once
// A link in a shared folder (sticky and writable by others, as /tmp is) to a file of the
// brewer's own in a folder only the brewer may enter, and one to that folder: made by
// another user, they are not followed (platform/FollowLinks.h); made by the brewer or by
// the shared folder's owner, they are. The test program is the brewer; other users' links
// and folders are made as root (the tests run so in CI), with uids no passwd entry needs.
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

inline constexpr uid_t kLinkMaker = 4243;         // another user
inline constexpr uid_t kSharedFolderOwner = 4244; // the shared folder's owner

// Who makes the links: the brewer and the shared folder's owner, whose links are followed,
// and another user.
struct LinkMaker {
    const char *name;
    uid_t uid;
};
inline std::vector<LinkMaker> LinkMakers()
{
    return {
        {"made by the brewer", ::geteuid()},
        {"made by the folder's owner", kSharedFolderOwner},
        {"made by another user", kLinkMaker},
    };
}

// Why such a link is not followed.
inline QString NotFollowedText(const QString &folder)
{
    return QStringLiteral(
               "It leads through a link that another user made in the shared folder \"%1\", and such links are "
               "not followed.")
        .arg(folder);
}

// The links of root: "private" (mode 0700, the brewer's) holds the brewer's file mine.out;
// "shared" (kSharedFolderOwner's, of the mode given) holds "link.out", a link to that file,
// "dir", a link to that folder, and "new.out", a link to the file new.out there, not there
// yet, all made by maker.
struct SharedFolderLinks {
    QString root;
    QString Shared() const { return root + QStringLiteral("/shared"); }
    QString Private() const { return root + QStringLiteral("/private"); }
    QString Mine() const { return Private() + QStringLiteral("/mine.out"); }
    // The link at the last name, and at a folder on the way.
    QString AtTheLastName() const { return Shared() + QStringLiteral("/link.out"); }
    QString FolderLink() const { return Shared() + QStringLiteral("/dir"); }
    QString OnTheWay() const { return FolderLink() + QStringLiteral("/mine.out"); }
    QString ToNoFile() const { return Shared() + QStringLiteral("/new.out"); }
};

// Made as above; the brewer's file is made by the caller.
inline SharedFolderLinks MakeSharedFolderLinks(const QString &root, uid_t maker, mode_t mode = 01777)
{
    const SharedFolderLinks made{root};
    EXPECT_TRUE(QDir().mkpath(made.Private()));
    EXPECT_TRUE(QDir().mkpath(made.Shared()));
    EXPECT_EQ(::chmod(QFile::encodeName(made.Private()).constData(), 0700), 0);
    const QByteArray shared = QFile::encodeName(made.Shared());
    EXPECT_EQ(::chown(shared.constData(), kSharedFolderOwner, kSharedFolderOwner), 0);
    EXPECT_EQ(::chmod(shared.constData(), mode), 0);
    MakeLinks({{made.Mine(), made.AtTheLastName()},
               {made.Private(), made.FolderLink()},
               {made.Private() + QStringLiteral("/new.out"), made.ToNoFile()}});
    for (const QString &link : {made.AtTheLastName(), made.FolderLink(), made.ToNoFile()})
        EXPECT_EQ(::lchown(QFile::encodeName(link).constData(), maker, maker), 0);
    return made;
}

#define SKIP_UNLESS_ROOT_MAKES_OTHERS_LINKS()                                                                          \
    if (::geteuid() != 0)                                                                                              \
    GTEST_SKIP() << "only root makes links and folders of other users (the tests run so in CI)"
