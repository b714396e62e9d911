#pragma once
// The system's table of open files full, as a process finds it then: every call that would
// open a file anew (open, openat, a socket, a pipe, an eventfd ...) fails with ENFILE, while
// what is open already works on. A seccomp filter does it, for good, in the calling process
// and whatever it starts: for a forked child only. Filling the real table would fail every
// other program of the machine too.
#include <cerrno>
#include <cstddef>
#include <vector>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

// False where the filter could not be set (another processor's calls, no seccomp).
inline bool FillSystemFileTable()
{
#if defined(__x86_64__)
    constexpr __u32 arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr __u32 arch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    const long calls[] = {
#ifdef SYS_open // the older calls, which newer processors lack
        SYS_open,          SYS_creat,          SYS_pipe,      SYS_eventfd,      SYS_epoll_create,
        SYS_inotify_init,  SYS_signalfd,
#endif
        SYS_openat,        SYS_openat2,        SYS_socket,    SYS_socketpair,   SYS_accept,
        SYS_accept4,       SYS_pipe2,          SYS_eventfd2,  SYS_memfd_create, SYS_epoll_create1,
        SYS_inotify_init1, SYS_timerfd_create, SYS_signalfd4,
    };
    const auto count = static_cast<unsigned char>(std::size(calls));
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    // Each call found jumps past the other tests and the allowing return to the refusal.
    for (unsigned char i = 0; i < count; ++i)
        program.push_back(
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(calls[i]), static_cast<unsigned char>(count - i), 0));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENFILE & SECCOMP_RET_DATA)));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}
