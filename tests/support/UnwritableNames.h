#pragma once
// Names a PDF, a report and an export all refuse alike, before anything is written: a
// folder however it is named ("." and ".." too, after a link also, with "/" at the end or
// not), a name ending in "/" where nothing or a file is, a folder above that is not there,
// a FIFO, and a file its owner made read-only. Each is given under a folder "in" of a root,
// whose whole tree a test compares before and after: nothing is written or left.
#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

struct UnwritableName {
    const char *name; // in the folder "in" of the root
    QString reason;   // what the brewer is told; %1 stands for the folder "in"
    QString Path(const QString &in) const { return in + QLatin1Char('/') + QLatin1String(name); }
    QString Reason(const QString &in) const { return reason.contains(QLatin1String("%1")) ? reason.arg(in) : reason; }
};

inline QString FolderNotFileText()
{
    return QStringLiteral("It is a folder, not a file.");
}

inline QString ReadOnlyFileText()
{
    return QStringLiteral("It is read-only. Choose another file, or make this one writable first.");
}

inline const std::vector<UnwritableName> &UnwritableNames()
{
    static const std::vector<UnwritableName> names = {
        {".", FolderNotFileText()},
        {"..", FolderNotFileText()},
        {"b/link/..", FolderNotFileText()},
        {"./", FolderNotFileText()},
        {"sub", FolderNotFileText()},
        {"sub/", FolderNotFileText()},
        {"b/link/../", FolderNotFileText()},
        {"x.out/", FolderNotFileText()}, // nothing there: the system's open says EISDIR
        {"old.out/", QStringLiteral("Not a directory")},
        {"nowhere/x.out/", QStringLiteral("The folder \"%1/nowhere\" does not exist.")},
        {"nowhere/x.out", QStringLiteral("The folder \"%1/nowhere\" does not exist.")},
        {"fifo.out", QStringLiteral("It is not a file.")},
        {"ro.out", ReadOnlyFileText()},
    };
    return names;
}

// The folder "in" of root, with what the names meet: a folder sub, a link b/link to a
// folder elsewhere (so "b/link/.." is that folder's parent, not b), a file old.out, a FIFO
// fifo.out and a file ro.out of mode 0444. Returns the path of "in".
inline QString MakeUnwritableNames(const QString &root)
{
    const QString in = root + QStringLiteral("/in");
    EXPECT_TRUE(QDir().mkpath(in + QStringLiteral("/sub")));
    EXPECT_TRUE(QDir().mkpath(in + QStringLiteral("/b")));
    EXPECT_TRUE(QDir().mkpath(root + QStringLiteral("/elsewhere/inner")));
    MakeLinks({{QStringLiteral("../../elsewhere/inner"), in + QStringLiteral("/b/link")}});
    WriteFile(in + QStringLiteral("/old.out"), "old");
    WriteFile(in + QStringLiteral("/ro.out"), "kept");
    EXPECT_EQ(::chmod(QFile::encodeName(in + QStringLiteral("/ro.out")).constData(), 0444), 0);
    EXPECT_EQ(::mkfifo(QFile::encodeName(in + QStringLiteral("/fifo.out")).constData(), 0600), 0);
    return in;
}

// Everything under root, hidden entries too, links not followed: each entry's path, mode
// and contents (a link's text; a file's size and the start of its digest), one a line.
inline QStringList TreeOf(const QString &root)
{
    QStringList tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {
        };
        ::lstat(QFile::encodeName(path).constData(), &info);
        const QByteArray contents =
            S_ISLNK(info.st_mode) ? LinkText(path)
            : S_ISREG(info.st_mode)
                ? QByteArray::number(info.st_size) + ' '
                      + QCryptographicHash::hash(FileBytes(path), QCryptographicHash::Sha1).toHex().left(8)
                : QByteArray();
        tree << QStringLiteral("%1 %2 %3")
                    .arg(path.mid(root.size()))
                    .arg(info.st_mode, 0, 8)
                    .arg(QString::fromUtf8(contents));
    }
    tree.sort();
    return tree;
}
