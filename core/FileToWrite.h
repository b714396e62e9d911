#pragma once
// What has the name of a file the brewer has written (a PDF, a report, an export) must be a
// plain file the brewer may write: a folder, a FIFO or a device is refused in words, and so
// is a file the brewer may not write by its permissions, appended to or replaced, as an
// editor refuses to save over it. That is one none of whose write permissions is set, even
// where the brewer could override that (as root): read-only, or one the system does not let
// this user write though it has write permissions (another user's file): the system's
// "Permission denied". A file replaced in place needs only its folder's permission, but the
// file was marked so to keep it as it is.
#include <QByteArray>
#include <QString>

struct stat;

// Why what has a name is no file to write, where it is no plain file, by its mode
// (st_mode): "It is a folder, not a file." or "It is not a file." (a FIFO, a device).
QString NotAFileText(unsigned mode);
// "It is read-only. Choose another file, or make this one writable first."
QString ReadOnlyText();

// Why what has the name name in the folder open at folder (AT_FDCWD: name is a path), file
// its stat (a link followed), may not be written over: no plain file, read-only
// (ReadOnlyText) or "Permission denied"; empty where it may.
QString UnwritableReason(const struct stat &file, int folder, const QByteArray &name);
// The same of a file opened for writing, which the system let this user write: by its
// type and mode alone.
QString UnwritableReason(const struct stat &opened);
