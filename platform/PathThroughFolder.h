#pragma once
// A file named through an open descriptor of its folder: "/proc/self/fd/<descriptor>/<name>".
// The system follows the descriptor to the folder it holds open, however long that folder's
// own path is, so the name stays short. SQLite's file layer takes paths of at most 512
// bytes, its journal's name included, while the system takes 4,095: a database deeper than
// that is opened by such a name, which the program's file layer for SQLite
// (SqliteFileLayer.h) keeps as it is, where SQLite's own would resolve the link into the
// long path again. The name is good while the descriptor stays open.
#include <QByteArray>
#include <QString>

// The name of `name` (one name, not a path) in the folder open at folder.
QString PathThroughFolder(int folder, const QByteArray &name);

// path is such a name: "/proc/self/fd/", a descriptor's number, "/" and one name other
// than "." and "..".
bool IsPathThroughFolder(const char *path);

// The descriptor of the folder such a name goes through; -1 for any other path.
int FolderDescriptorOf(const char *path);
