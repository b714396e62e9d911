/*
 * Tells from an open descriptor whether a file has more than one hard link, and words the reason
 * such a file is refused for reading or adding to.
 */
#include "library/OtherNames.h"

#include <sys/stat.h>

bool HasOtherNames(int fd)
{
    struct stat info {
    };
    // A failed fstat counts as having no other names.
    return ::fstat(fd, &info) == 0 && info.st_nlink > 1;
}

QString OtherNamesReason(FileUse use)
{
    const QString names = QStringLiteral(
        "that file has other names (hard links), beside which another program may keep changes that Maltwright "
        "cannot see");
    return use == FileUse::Read
               ? names + QStringLiteral(". Copy it to a file of its own, and import that.")
               : names
                     + QStringLiteral(", and which would keep it without the recipes. Copy it to a file of its own, "
                                      "and add the recipes to that.");
}
