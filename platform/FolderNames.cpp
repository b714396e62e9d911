/*
 * Lists the plain file names of a folder reached through a descriptor, and checks that an open
 * file is still the one a name in that folder refers to. Both functions leave the caller's folder
 * descriptor open.
 */
#include "platform/FolderNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QByteArrayList PlainFileNames(int folder, const std::function<bool(const QByteArray &name)> &take)
{
    QByteArrayList names;
    // A descriptor of its own, which the listing closes.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return names;
    DIR *entries = ::fdopendir(listed);
    if (entries == nullptr) {
        ::close(listed);
        return names;
    }
    while (const dirent *entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if ((entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN) && take(name))
            names << name;
    }
    ::closedir(entries);
    return names;
}

bool StillUnderName(int fd, int folder, const QByteArray &name)
{
    struct stat opened {
    }, named{};
    // The same device and inode mean the same file. With AT_SYMLINK_NOFOLLOW a link under name is
    // compared as itself, so a name swapped for a link to the file does not match.
    return ::fstat(fd, &opened) == 0 && ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}
