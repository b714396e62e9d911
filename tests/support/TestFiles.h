#pragma once
// Whole files as bytes, and symbolic links, for tests that make a file or check that one
// was left alone.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include <unistd.h>

// The bytes of a file (none when it cannot be read).
inline QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file made of bytes, replacing any earlier one.
inline void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A symbolic link: its text (a path, absolute or from the link's folder) and where it is.
struct LinkAt {
    QString Text;
    QString Path;
};

inline void MakeLinks(const std::vector<LinkAt> &links)
{
    for (const LinkAt &link : links)
        ASSERT_EQ(::symlink(QFile::encodeName(link.Text).constData(), QFile::encodeName(link.Path).constData()), 0)
            << link.Path.toStdString();
}

// The text of the link at path (empty where it is none).
inline QByteArray LinkText(const QString &path)
{
    QByteArray text(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), text.data(), size_t(text.size()));
    return length > 0 ? text.left(length) : QByteArray();
}
