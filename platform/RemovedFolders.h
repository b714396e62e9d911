#pragma once
// A folder removed while files of it are still open (by the brewer, or by a sync client):
// the open files stay readable and writable, but no name can be made, changed or removed
// in the folder any more, and SQLite fails there as "disk I/O error", "unable to open
// database file" or "attempt to write a readonly database". The brewer is told instead
// that the folder no longer exists.
#include <QString>

#include <optional>

// 'The folder "<folder>" no longer exists.' ("The folder no longer exists." without one).
QString FolderGoneText(const QString &folder);

// The folder open at the descriptor folder has been removed: its path as it was (empty
// where the system cannot say, as for a path longer than it takes), else none.
std::optional<QString> RemovedFolder(int folder);

// The folder of the file named file, a path or a name through a folder's descriptor
// (PathThroughFolder.h), no longer exists: its path (empty where unknown), else none.
std::optional<QString> GoneFolderOf(const QString &file);
