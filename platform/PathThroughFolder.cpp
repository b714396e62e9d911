/*
 * Builds and recognises names of the form /proc/self/fd/<descriptor>/<name>, and reads the
 * descriptor back out of them.
 */
#include "platform/PathThroughFolder.h"

#include <QFile>

#include <cstdlib>
#include <cstring>

namespace {

constexpr char kDescriptors[] = "/proc/self/fd/";

} // namespace

QString PathThroughFolder(int folder, const QByteArray &name)
{
    // The name is joined as raw bytes and the whole is decoded as a file name, so bytes in the
    // file system's encoding come through as they are.
    return QFile::decodeName(kDescriptors + QByteArray::number(folder) + '/' + name);
}

bool IsPathThroughFolder(const char *path)
{
    if (path == nullptr || std::strncmp(path, kDescriptors, sizeof kDescriptors - 1) != 0)
        return false;
    const char *p = path + sizeof kDescriptors - 1;
    const char *digits = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    // Needs at least one digit, then a '/': "/proc/self/fd//x" and "/proc/self/fd/3" are refused.
    if (p == digits || *p != '/')
        return false;
    const char *name = p + 1;
    return *name != '\0' && std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0
           && std::strcmp(name, "..") != 0;
}

int FolderDescriptorOf(const char *path)
{
    // atoi stops at the '/' that IsPathThroughFolder has checked for, so it reads just the
    // descriptor number.
    return IsPathThroughFolder(path) ? std::atoi(path + sizeof kDescriptors - 1) : -1;
}
