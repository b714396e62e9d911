#include "core/FileToWrite.h"

#include "platform/SystemErrorText.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString NotAFileText(unsigned mode)
{
    return S_ISDIR(mode) ? SystemErrorText(EISDIR) : QStringLiteral("It is not a file.");
}

QString ReadOnlyText()
{
    return QStringLiteral("It is read-only. Choose another file, or make this one writable first.");
}

QString UnwritableReason(const struct stat &opened)
{
    if (!S_ISREG(opened.st_mode))
        return NotAFileText(opened.st_mode);
    // Read-only to a brewer who could override it too, as editors take it.
    if ((opened.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return ReadOnlyText();
    return QString();
}

QString UnwritableReason(const struct stat &file, int folder, const QByteArray &name)
{
    if (QString reason = UnwritableReason(file); !reason.isEmpty())
        return reason;
    // Writable by its mode, but not by this user (another user's file): not read-only, and
    // not for this brewer to make writable.
    if (::faccessat(folder, name.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
        return SystemErrorText(EACCES);
    return QString();
}
