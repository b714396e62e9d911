#pragma once
// Folders deep enough that their files' paths pass the 512 bytes SQLite's file layer takes,
// up to the 4,095 the system takes, and past them.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A new folder below root whose path has `bytes` bytes: folders of 100 bytes, the last of
// up to 200.
inline QString DeepFolder(const QString &root, qsizetype bytes)
{
    QString path = root;
    qsizetype left = bytes - QFile::encodeName(root).size();
    EXPECT_GE(left, 2) << "root is too deep already";
    char letter = 'a';
    const auto next = [&] { return QLatin1Char(letter == 'z' ? letter = 'a' : ++letter); };
    while (left > 201) {
        path += QLatin1Char('/') + QString(100, next());
        left -= 101;
    }
    path += QLatin1Char('/') + QString(left - 1, next());
    EXPECT_TRUE(QDir().mkpath(path)) << "cannot make a folder of " << bytes << " bytes";
    return path;
}

// The names a folder holds, each entry's, without looking at any by its path (which may be
// longer than the system takes).
inline QStringList EntryNames(const QString &folder)
{
    QStringList names;
    DIR *entries = ::opendir(QFile::encodeName(folder).constData());
    if (entries == nullptr)
        return {QStringLiteral("(cannot be listed)")};
    while (const dirent *entry = ::readdir(entries))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names << QFile::decodeName(entry->d_name);
    ::closedir(entries);
    names.sort();
    return names;
}

// A folder below root whose path passes the 4,095 bytes the system takes, made and at its
// end removed through descriptors of the folders above it, as no path reaches it.
class FolderPastThePathLimit
{
public:
    FolderPastThePathLimit(const QString &root, qsizetype bytes) : m_path(root)
    {
        EXPECT_TRUE(QDir().mkpath(root));
        m_folders.push_back(::open(QFile::encodeName(root).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        const QByteArray name(200, 'p');
        while (m_folders.back() >= 0 && QFile::encodeName(m_path).size() < bytes) {
            EXPECT_EQ(::mkdirat(m_folders.back(), name.constData(), 0700), 0);
            m_folders.push_back(::openat(m_folders.back(), name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            m_path += QLatin1Char('/') + QString::fromLatin1(name);
        }
        EXPECT_GE(m_folders.back(), 0) << "cannot make a folder past the path limit";
    }
    ~FolderPastThePathLimit()
    {
        const QByteArray name(200, 'p');
        for (size_t i = m_folders.size() - 1; i > 0; --i) {
            ::close(m_folders[i]);
            EXPECT_EQ(::unlinkat(m_folders[i - 1], name.constData(), AT_REMOVEDIR), 0) << "the folder is not empty";
        }
        ::close(m_folders.front());
    }
    FolderPastThePathLimit(const FolderPastThePathLimit &) = delete;
    FolderPastThePathLimit &operator=(const FolderPastThePathLimit &) = delete;

    const QString &path() const { return m_path; }

private:
    QString m_path;
    std::vector<int> m_folders;
};
