#pragma once
// Names in a folder reached through a descriptor of it: names in a deep folder may have
// paths longer than the system takes, and the folder's path may lead elsewhere by now.
#include <QByteArray>
#include <QByteArrayList>

#include <functional>

// The names of the plain files of the folder open at folder that take takes, in the order
// listed; entries the listing gives no type for are among them (what opens them tells).
// None where the folder cannot be read.
QByteArrayList PlainFileNames(int folder, const std::function<bool(const QByteArray &name)> &take);

// The file open at fd is (still) the one under name in the folder open at folder (a link
// there is not followed).
bool StillUnderName(int fd, int folder, const QByteArray &name);
