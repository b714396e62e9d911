#pragma once
// What a write-ahead log ("-wal") beside a SQLite file holds, as SQLite finds it when it
// opens the file with no program in it: it recovers the log from its frames. A frame
// counts while its salts are those of the log's header and the running checksum, begun
// with the header's, holds; of those, only frames up to the last commit frame. A reader
// then sees, of each page, the version of the last such frame that holds it, and as many
// pages as that commit says. A log whose header is not valid, or none of whose frames is
// committed (a program killed inside a change), holds nothing; nor does one whose
// committed pages are all in the file already (a program that kept its log as it ended,
// every frame put into the file).
#include <QByteArray>

// The log beside the file name in folder (as openat() takes them) holds what the file open
// at fd lacks: a page whose last committed version differs from the file's, or a page
// count other than the file's as read without the log (SQLite's reading: the count its
// header gives where valid, else its size's). Where fd is -1 (no file has the name), any
// committed frame. A log or a file that cannot be read is taken to hold such changes.
bool LogHoldsChanges(int fd, int folder, const QByteArray &name);
