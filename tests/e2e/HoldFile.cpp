// For the end-to-end scripts: holds a file as another program's export holds it (the
// working file's lock, library/ExportWorkingFile.h), says "held" on its output once it
// does, and lets go when its input ends.
//
//   mw_e2e_hold <file>
#include "library/ExportWorkingFile.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: mw_e2e_hold <file>\n", stderr);
        return 2;
    }
    const int fd = ::open(argv[1], O_RDWR | O_CLOEXEC);
    if (fd < 0 || LockWorkingFileExclusively(fd) != WorkingLock::Taken) {
        std::perror(argv[1]);
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    char rest[64];
    while (::read(STDIN_FILENO, rest, sizeof rest) > 0) {
    }
    ::close(fd);
    return 0;
}
