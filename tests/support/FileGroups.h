#pragma once
// The groups of files, for tests of the group a file written over keeps.
#include <QFile>
#include <QString>

#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// A group no user of the test machine is in: nobody (tests/support/ToldInChild.h) may not give
// it a file.
inline constexpr gid_t kNoOnesGroup = 4242;

// The group of the file path leads to (a link followed); -1 where there is none.
inline gid_t GroupOf(const QString &path)
{
    struct stat info {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_gid : gid_t(-1);
}

// A group other than the process's own that it may give its files: kNoOnesGroup as root, who
// may give any (the tests run so in CI); else one of its other groups, or its own where it is
// in no other (the group checks then tell nothing).
inline gid_t GivableGroup()
{
    if (::geteuid() == 0)
        return kNoOnesGroup;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(count > 0 ? count : 0));
    if (count > 0 && ::getgroups(count, groups.data()) == count)
        for (const gid_t group : groups)
            if (group != ::getegid())
                return group;
    return ::getegid();
}
