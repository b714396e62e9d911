#pragma once
// Access lists for tests (platform/AccessLists.h), written and read in the short words of
// the acl tools, without them: "u::rw-,u:4243:rw-,g::---,m::rw-,o::---" (entries in the
// order the system keeps them: the owner, named users, the group, named groups, the mask,
// the others; ids in ascending order).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <sys/xattr.h>

inline constexpr char kAccessListAttribute[] = "system.posix_acl_access";
inline constexpr char kDefaultListAttribute[] = "system.posix_acl_default";

// The list in those words as the system keeps it; empty for a text it cannot read.
inline QByteArray AccessListBytes(const QString &text)
{
    QByteArray value(4, '\0');
    qToLittleEndian<quint32>(2, value.data());
    for (const QString &entry : text.split(QLatin1Char(','))) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        if (parts.size() != 3 || parts[2].size() != 3)
            return {};
        const QString &kind = parts[0], &id = parts[1], &perms = parts[2];
        const bool named = !id.isEmpty();
        quint16 tag = 0;
        if (kind == QLatin1String("u"))
            tag = named ? 0x02 : 0x01;
        else if (kind == QLatin1String("g"))
            tag = named ? 0x08 : 0x04;
        else if (kind == QLatin1String("m"))
            tag = 0x10;
        else if (kind == QLatin1String("o"))
            tag = 0x20;
        else
            return {};
        quint16 bits = 0;
        for (int i = 0; i < 3; ++i)
            if (perms[i] != QLatin1Char('-'))
                bits |= quint16(4 >> i);
        char bytes[8];
        qToLittleEndian<quint16>(tag, bytes);
        qToLittleEndian<quint16>(bits, bytes + 2);
        qToLittleEndian<quint32>(named ? id.toUInt() : quint32(-1), bytes + 4);
        value.append(bytes, sizeof bytes);
    }
    return value;
}

// The list as the system keeps it in those words; "(none)" where there is none, and the
// system's refusal otherwise.
inline QString AccessListText(const QByteArray &value)
{
    QStringList entries;
    for (qsizetype at = 4; at + 8 <= value.size(); at += 8) {
        const quint16 tag = qFromLittleEndian<quint16>(value.constData() + at);
        const quint16 bits = qFromLittleEndian<quint16>(value.constData() + at + 2);
        const quint32 id = qFromLittleEndian<quint32>(value.constData() + at + 4);
        const char *kind = tag == 0x01 || tag == 0x02   ? "u"
                           : tag == 0x04 || tag == 0x08 ? "g"
                           : tag == 0x10                ? "m"
                                                        : "o";
        const bool named = tag == 0x02 || tag == 0x08;
        QString perms = QStringLiteral("---");
        for (int i = 0; i < 3; ++i)
            if (bits & (4 >> i))
                perms[i] = QLatin1Char("rwx"[i]);
        entries << QStringLiteral("%1:%2:%3").arg(QLatin1String(kind), named ? QString::number(id) : QString(), perms);
    }
    return entries.join(QLatin1Char(','));
}

// The list of what path names, in those words.
inline QString AccessListTextAt(const QString &path, const char *attribute = kAccessListAttribute)
{
    const QByteArray name = QFile::encodeName(path);
    QByteArray value(4096, '\0');
    const ssize_t got = ::getxattr(name.constData(), attribute, value.data(), size_t(value.size()));
    if (got < 0)
        return errno == ENODATA ? QStringLiteral("(none)") : QString::fromLocal8Bit(std::strerror(errno));
    value.truncate(got);
    return AccessListText(value);
}

// Gives what path names the list in those words: 0, or the system's error.
inline int SetAccessListAt(const QString &path, const QString &text, const char *attribute = kAccessListAttribute)
{
    const QByteArray value = AccessListBytes(text);
    if (value.isEmpty())
        return EINVAL;
    return ::setxattr(QFile::encodeName(path).constData(), attribute, value.constData(), size_t(value.size()), 0) == 0
               ? 0
               : errno;
}
