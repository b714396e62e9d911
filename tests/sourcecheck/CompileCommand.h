// A compile command of the compilation database, in the parts the source check tells apart.
#pragma once

#include <QString>
#include <QStringList>

struct CompileCommand {
    QStringList words;       // the compiler and its flags, without "-o <object> -c <source>"
    QStringList defines;     // each "-D" as written, "-DNAME" or "-DNAME=value"
    QStringList includeDirs; // the -I folders, then the -isystem ones: the order of the search
    QStringList quoteDirs;   // the -iquote folders, searched for "..." only, before the others
};

// The command's words, split as the shell splits them (CMake quotes for the shell).
QStringList SplitCommand(const QString &command);
// The words joined into one command for the shell.
QString ShellCommand(const QStringList &words);
CompileCommand ParseCompileCommand(const QString &command);
// The macro a "-D" word defines.
QString DefinedName(const QString &define);
