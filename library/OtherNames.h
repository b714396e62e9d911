#pragma once
// An exchange file with other names (hard links) than the one it was reached by is neither
// read for an import nor added to by an export (a replace puts its new file under the name
// given, and the other names keep the file): whether a file has them, and the words the
// brewer is told why.
#include "library/ExchangeWait.h"

#include <QString>

// The file open at fd has other names (hard links) than the one it was reached by. SQLite
// keeps a file's journal, log and shared memory beside the name a program opened it by, so
// what another program keeps beside another name (a change under way, or one it left
// unfinished) is not seen beside this one. False where the file system reports no more
// than one name for every file (a count of 0 or 1, as some shares do).
bool HasOtherNames(int fd);

// Why a file with other names is neither read nor added to, after 'Could not read
// "<file>": ' or 'Could not write "<file>": ': "that file has other names (hard links),
// beside which another program may keep changes that Maltwright cannot see. Copy it to a
// file of its own, and import that." To add to it: "that file has other names (hard
// links), beside which another program may keep changes that Maltwright cannot see, and
// which would keep it without the recipes. Copy it to a file of its own, and add the
// recipes to that."
QString OtherNamesReason(FileUse use);
