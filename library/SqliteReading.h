#pragma once
// Reading a SQLite file from outside as any SQLite reader does, under the locks that keep
// a reader from a writer in either journal mode, without opening it in SQLite (which would
// roll back a journal, make a log beside it, or put the log into it) and without making,
// changing or removing anything beside it. What is read is one state the file had.
//
// Rollback mode: SQLite's shared lock of the file, taken as SQLite takes it; while it is
// held no program can write the file (one changing it writes only its journal meanwhile).
// A journal begun beside the file with no program holding the reserved lock is a change
// left unfinished; with one holding it, a change under way that cannot end while the
// file is read.
//
// WAL mode (the header says so, or a log lies beside the file): the shared lock of the file
// too, which keeps every program from setting it back to rollback mode, and where a
// program is in the log, the first read mark of the shared memory read-locked, which keeps
// every checkpoint out of the file; the file is read there only where the log holds
// nothing the file lacks (the wal-index header's last frame is the last one put into the
// file). Where no program is in the log, it is read as SQLite recovers it (SqliteLog.h): a
// log holding committed changes the file lacks is a change left unfinished; one holding
// nothing the file lacks (no frame committed, or every committed page in the file) leaves
// the file to be read as it is, and then checked: no program came into the log and the file
// and what lies beside it are unchanged (a program that came meanwhile could not remove its
// log and shared memory while the file is held), else it is read again.
//
// A file with other names (hard links) is refused unread, as what SQLite keeps beside
// another name of it is not seen beside this one, nor a program in a log there, which may
// write the file while it is read (OtherNames.h: HasOtherNames); and so is a file that
// gets another name while it is read.
//
// A program writing the file, or working in its log, is waited for (ExchangeWait.h); past
// the bound the read is refused in the in-use words. Where the file system has no locks,
// or a share refuses every lock, the file is read as it lies, a journal SQLite would roll
// back or a log holding changes the file lacks refused.
#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Where SQLite finds the file at path and what it keeps beside it: it follows every link of
// a path as it opens a file, so the journal, log and shared memory lie beside the file the
// links lead to, in that file's folder, never beside a link (platform/FollowLinks.h). The
// folder, open for naming files in it, and the file's name there; no folder (-1) where the
// path leads into none, and the system's error why; where that is a link not followed
// (another user's in a shared folder), also why in the brewer's words.
struct SqliteFileName {
    FileDescriptor Folder;
    QByteArray Name;
    int Error = 0;
    QString LinkRefusal;
};
SqliteFileName SqliteNameOf(const QString &path);

// Reads the file open at fd (read-only will do), named name in folder (as openat() takes
// them, as SqliteNameOf gives them; path names it in refusals), by calling read, which
// reads it whole from its start, under the locks above; read may be called again where
// what it read cannot be trusted.
// Raises as CannotReadExchangeFile, with UnfinishedReason(), OtherNamesReason()
// (OtherNames.h) or, past the wait's bound, InUseReason().
void ReadAsSqliteReader(int fd, int folder, const QByteArray &name, const QString &path,
                        const std::function<void()> &read);
