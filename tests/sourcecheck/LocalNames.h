// The names a source defines at namespace scope that the other files of its batch would
// meet: all of an anonymous namespace, static functions and variables, constants, types and
// templates, GoogleTest's tests and what Qt's macros for namespace scope define
// (Q_DECLARE_METATYPE, Q_GLOBAL_STATIC ...); not the functions a library finds by their
// argument's type (PrintTo, qHash, swap), of which each file has its own for its own types.
// They are read from the source's own text, token by token (comments, strings and
// preprocessor lines passed over, bodies skipped whole), as the project formats it; a name
// another macro makes is not seen.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// How a name is defined: a local one (internal linkage, a type or a template of the file)
// clashes with any other definition of the name in its library; an external function or
// variable only with a local one (two external ones fail to link, or are overloads).
enum class NameKind { Local, External };

QHash<QString, NameKind> LocalNamesOf(const QString &text);

// The names one source defines, with where it is built.
struct DefinedNames {
    QString file;
    QString target;
    QHash<QString, NameKind> names;
};

// A line for each name two sources of one library or program define where one of them is a
// local one, naming both files.
QStringList NameClashes(const QList<DefinedNames> &sources);
