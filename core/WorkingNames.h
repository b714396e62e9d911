#pragma once
// The names of working files: a file filled beside the file it is to replace and renamed over
// it once whole. ".<name>." in front, six letters and digits, then what the writer adds.
#include <QByteArray>

#include <sys/types.h>

// ".<name>." in front of the six letters and digits of the name of a working file beside
// the file name in the folder open at folder, where after bytes (the six, a suffix, what a
// program adds to the working file's name) follow it. A name so long that the longest
// name would not fit the folder's limit is cut there at a character's boundary and given
// a code of the whole name ("~" and eight hex digits of its SHA-256), so names alike in
// their first bytes keep apart.
QByteArray WorkingPrefix(const QByteArray &name, int folder, qsizetype after);
// A new working name: the prefix, six letters and digits at random, and suffix; reserve
// bytes more may follow it.
QByteArray WorkingName(const QByteArray &name, int folder, const QByteArray &suffix, qsizetype reserve = 0);

// A working name that tells itself for one of a file written in place (core/FileInPlace.h):
// of its six letters and digits the first three are random and the last three a code of the
// prefix and those three. Other programs name their temporary files ".<name>.XXXXXX" too
// (rsync among them); one such name in 238,328 carries the code by chance.
QByteArray CodedWorkingName(const QByteArray &name, int folder, const QByteArray &suffix);
// entry is a coded working name of a file name, with suffix, in the folder open at folder.
bool IsCodedWorkingName(const QByteArray &entry, const QByteArray &name, int folder, const QByteArray &suffix);

// Removes what writers in place of name that were killed left in the folder open at folder:
// each plain file of this user under a coded working name of name with suffix that no
// running writer holds locked (platform/WorkingFileLock.h). Each is opened without waiting
// and locked before it is looked at, and removed only while it still has that name. Nothing
// is removed where the file system has no locks: a leftover there cannot be told from the
// file of a writer still at work.
void RemoveLeftWorkingFiles(int folder, const QByteArray &name, const QByteArray &suffix);
