#pragma once
// Folders on network shares, emulated on the local disk: the library tests run again by
// themselves with tests/library/netshare's library preloaded (NetworkShareTest.cpp), which
// makes their temporary folder behave as a folder of an NFS or SMB share does through the
// Linux client. The cases named "OnANetworkShare..." run only there and are skipped in a
// plain run. So too a folder of a file system without locks, where every lock request
// fails: the cases named "OnAFileSystemWithoutLocks..." run only with it emulated, on a
// folder of its own (the main database stays where locks work); and a folder of a share
// whose server refuses every lock ("OnAShareRefusingEveryLock..."), likewise; and a folder
// whose listings give no entry's type ("OnAFileSystemListingNoTypes...", their temporary
// folder). Exports at
// once, which take long, run in runs of their own: "AtOnceOnANetworkShare..." and
// "AtOnceOnAFileSystemWithoutLocks...".
#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// "nfs" or "smb" in a run on an emulated share, "nolocks" in one on a file system without
// locks, "untyped" in one whose listings give no types, else empty.
inline QByteArray EmulatedShareClient()
{
    const QByteArray setting = qgetenv("MW_SHARE_CLIENT");
    return setting.left(qMax(qsizetype(0), setting.indexOf(':')));
}

// The emulated folder.
inline QString EmulatedFolder()
{
    const QByteArray setting = qgetenv("MW_SHARE_CLIENT");
    return QFile::decodeName(setting.mid(setting.indexOf(':') + 1));
}

// The temporary folder behaves as a folder on a share of that client: the emulation is in
// effect, and so the case tests what it says it does.
inline void ExpectEmulatedShare(const QByteArray &client)
{
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    ASSERT_EQ(qgetenv("MW_SHARE_CLIENT"), client + ":" + folder) << "the temporary folder is not the emulated share";
    errno = 0;
    const int nameless = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    EXPECT_EQ(errno, EOPNOTSUPP) << "a file without a name was made";
    if (nameless >= 0)
        ::close(nameless);

    const QByteArray probe = folder + "/share-probe";
    WriteFile(QFile::decodeName(probe), QByteArray(16, 'x'));
    const int reader = ::open(probe.constData(), O_RDONLY | O_CLOEXEC);
    const int writer = ::open(probe.constData(), O_RDWR | O_CLOEXEC);
    const int other = ::open(probe.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_GE(writer, 0);
    ASSERT_GE(other, 0);
    errno = 0;
    EXPECT_EQ(::flock(reader, LOCK_EX | LOCK_NB), -1);
    EXPECT_EQ(errno, EBADF) << "an exclusive flock() on a descriptor open for reading";
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    struct flock record {
    };
    record.l_type = F_RDLCK;
    record.l_whence = SEEK_SET;
    record.l_start = 1 << 30;
    record.l_len = 1;
    errno = 0;
    EXPECT_EQ(::fcntl(other, F_SETLK, &record), -1);
    EXPECT_TRUE(errno == EAGAIN || errno == EACCES) << "a record lock beside a flock() lock";
    char byte = 0;
    errno = 0;
    const ssize_t read = ::pread(other, &byte, 1, 0);
    if (client == "smb")
        EXPECT_TRUE(read == -1 && errno == EACCES) << "a read through another descriptor of a flock()ed file";
    else
        EXPECT_EQ(read, 1);
    for (const int fd : {reader, writer, other})
        ::close(fd);

    // NFS's client takes no flags of a rename, SMB's none but RENAME_NOREPLACE.
    const QByteArray moved = probe + ".moved";
    errno = 0;
    const int renamed = ::renameat2(AT_FDCWD, probe.constData(), AT_FDCWD, moved.constData(), RENAME_NOREPLACE);
    if (client == "smb") {
        EXPECT_EQ(renamed, 0) << "a rename that does not replace";
        errno = 0;
        EXPECT_EQ(::renameat2(AT_FDCWD, moved.constData(), AT_FDCWD, probe.constData(), RENAME_EXCHANGE), -1);
        EXPECT_EQ(errno, EINVAL) << "a rename that exchanges";
    } else {
        EXPECT_EQ(renamed, -1);
        EXPECT_EQ(errno, EINVAL) << "a rename that does not replace";
    }
    ::unlink(probe.constData());
    ::unlink(moved.constData());
}

// Every lock request of a file in the emulated folder fails, fcntl()'s and flock()'s, with
// the error the run was given; files are made without a name unless on a share.
inline void ExpectNoLocks(bool share = false)
{
    const int error = qEnvironmentVariableIntValue("MW_SHARE_LOCK_ERROR");
    ASSERT_NE(error, 0) << "no error given for the lock requests";
    const QByteArray probe = QFile::encodeName(EmulatedFolder()) + "/lock-probe";
    WriteFile(QFile::decodeName(probe), QByteArray(16, 'x'));
    const int fd = ::open(probe.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock record {
    };
    record.l_type = F_WRLCK;
    record.l_whence = SEEK_SET;
    record.l_len = 1;
    for (const int command : {F_SETLK, F_OFD_SETLK, F_GETLK}) {
        errno = 0;
        EXPECT_EQ(::fcntl(fd, command, &record), -1) << "fcntl() command " << command;
        EXPECT_EQ(errno, error) << "fcntl() command " << command;
    }
    errno = 0;
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), -1);
    EXPECT_EQ(errno, error) << "flock()";
    ::close(fd);
    ::unlink(probe.constData());
    errno = 0;
    const int nameless = ::open(QFile::encodeName(EmulatedFolder()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (share)
        EXPECT_EQ(errno, EOPNOTSUPP) << "a file without a name was made";
    else
        EXPECT_GE(nameless, 0) << "no file without a name";
    if (nameless >= 0)
        ::close(nameless);
}

// At the start of a case that runs on an emulated share: skips it in a plain run.
#define ON_AN_EMULATED_SHARE()                                                                                         \
    do {                                                                                                               \
        if (EmulatedShareClient() != "nfs" && EmulatedShareClient() != "smb")                                          \
            GTEST_SKIP() << "runs on an emulated network share (NetworkShareTest)";                                    \
        ASSERT_NO_FATAL_FAILURE(ExpectEmulatedShare(EmulatedShareClient()));                                           \
    } while (false)

// At the start of a case that runs on an emulated share whose server refuses every lock
// as if another process held it (EACCES, EAGAIN), in the folder EmulatedFolder(): skips
// it elsewhere.
#define ON_A_SHARE_REFUSING_EVERY_LOCK()                                                                               \
    do {                                                                                                               \
        if ((EmulatedShareClient() != "nfs" && EmulatedShareClient() != "smb")                                         \
            || !qEnvironmentVariableIsSet("MW_SHARE_LOCK_ERROR"))                                                      \
            GTEST_SKIP() << "runs on an emulated share refusing every lock (NetworkShareTest)";                        \
        ASSERT_NO_FATAL_FAILURE(ExpectNoLocks(true));                                                                  \
    } while (false)

// At the start of a case that runs on an emulated file system without locks, in the
// folder EmulatedFolder(): skips it elsewhere.
#define ON_A_FILE_SYSTEM_WITHOUT_LOCKS()                                                                               \
    do {                                                                                                               \
        if (EmulatedShareClient() != "nolocks")                                                                        \
            GTEST_SKIP() << "runs on an emulated file system without locks (NetworkShareTest)";                        \
        ASSERT_NO_FATAL_FAILURE(ExpectNoLocks());                                                                      \
    } while (false)

// The temporary folder is the emulated one, and its listings give no entry's type.
inline void ExpectUntypedListing()
{
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    ASSERT_EQ(qgetenv("MW_SHARE_CLIENT"), "untyped:" + folder) << "the temporary folder is not the emulated one";
    WriteFile(QFile::decodeName(folder + "/listing-probe"), "x");
    DIR *listing = ::opendir(folder.constData());
    ASSERT_NE(listing, nullptr);
    int typed = 0, probes = 0;
    while (const dirent *entry = ::readdir(listing)) {
        typed += entry->d_type != DT_UNKNOWN ? 1 : 0;
        probes += qstrcmp(entry->d_name, "listing-probe") == 0 ? 1 : 0;
    }
    ::closedir(listing);
    ::unlink((folder + "/listing-probe").constData());
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(typed, 0) << "entries listed with their types";
}

// At the start of a case that runs where listings of the temporary folder give no entry's
// type: skips it elsewhere.
#define ON_A_FILE_SYSTEM_LISTING_NO_TYPES()                                                                            \
    do {                                                                                                               \
        if (EmulatedShareClient() != "untyped")                                                                        \
            GTEST_SKIP() << "runs where listings give no types (NetworkShareTest)";                                    \
        ASSERT_NO_FATAL_FAILURE(ExpectUntypedListing());                                                               \
    } while (false)
