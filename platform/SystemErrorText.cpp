/*
 * Turns an errno value into the brewer's text: too many open files and a folder get words of their
 * own, anything else strerror()'s.
 */
#include "platform/SystemErrorText.h"

#include <cerrno>
#include <cstring>

QString SystemErrorText(int error)
{
    switch (error) {
    case EMFILE: // of this program
    case ENFILE: // of the whole system
        return QStringLiteral("Too many files are open.");
    case EISDIR:
        return QStringLiteral("It is a folder, not a file.");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}
