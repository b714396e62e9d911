#pragma once
// A fork for a child that does more than exec another program. The child has only the thread
// that forked, and whatever another thread held at that moment stays held in it for good: the
// allocator's lock (a thread of the toolkit's pool ending frees its memory, and the child's
// first allocation waited for ever), and the pool's idle threads, which the child does not
// have (work handed to one never ran: painting a window scales its images so). The pool ends
// its threads first, and the fork waits until the system lists none of them: a thread the
// pool has let go still runs a moment as it ends. (The toolkit's second pool, for painting,
// is off in the tests: QT_NO_GUI_THREADPOOL, tests/support/TestMain.cpp.)
#include <QThreadPool>

#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

// Whether a thread of the toolkit's pool is still listed among the process's threads.
inline bool PooledThreadListed()
{
    DIR *tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr)
        return false;
    bool listed = false;
    while (const dirent *task = ::readdir(tasks)) {
        if (task->d_name[0] == '.')
            continue;
        // Room for any name the folder may list, not only a thread's number.
        char path[sizeof "/proc/self/task//comm" + sizeof task->d_name];
        std::snprintf(path, sizeof path, "/proc/self/task/%s/comm", task->d_name);
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        char name[32] = {};
        const ssize_t got = fd >= 0 ? ::read(fd, name, sizeof name - 1) : -1;
        if (fd >= 0)
            ::close(fd);
        // The pool's threads are named "Thread (pooled)", which the system keeps whole.
        if (got > 0 && std::strncmp(name, "Thread (pooled)", 15) == 0) {
            listed = true;
            break;
        }
    }
    ::closedir(tasks);
    return listed;
}

inline pid_t ForkAlone()
{
    QThreadPool::globalInstance()->waitForDone();
    while (PooledThreadListed())
        ::sched_yield();
    return ::fork();
}
