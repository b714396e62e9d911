// What a file includes, as the check reasons about it: the #include lines it opens with and
// those its own headers open with, through every project header they reach.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct Include {
    bool angled = false;
    QString spelling;
    // As written: <QString> or "library/Tree.h".
    QString Line() const { return angled ? '<' + spelling + '>' : '"' + spelling + '"'; }
};

// The #include lines a file opens with: those before anything but comments, blank lines and
// "#pragma once". Whatever comes after code, a macro or a condition is left out: what the
// check puts before a file must be something the file includes before its own code.
const QList<Include> &IncludePrefix(const QString &path);

// Finds an included file as the compiler does: "..." first in the including file's folder,
// then the -iquote folders; both then in the -I, -isystem and the compiler's own folders.
class IncludeSearch
{
public:
    IncludeSearch(const QStringList &quoteDirs, const QStringList &dirs) : m_quoteDirs(quoteDirs), m_dirs(dirs) {}
    // The file's path, or empty where none is found.
    QString Find(const QString &includer, const Include &include) const;
    const QStringList &Dirs() const { return m_dirs; }

private:
    QStringList m_quoteDirs;
    QStringList m_dirs;
};

// Every #include line of the file, wherever it stands.
const QList<Include> &IncludesAnywhere(const QString &path);

// The include lines a file reaches through its prefix and those of the project headers in
// it, followed to the end: of the project's own headers as their path ("/.../Tree.h"), of
// others as written (<QString>, generated "ui_x.h"). The file itself includes each of them,
// before its own code. Or, made with Anywhere, through all of their include lines.
QString ProjectLine(const QString &path);
bool IsProjectLine(const QString &line);

class ReachedLines
{
public:
    enum Which { Prefix, Anywhere };
    ReachedLines(const QString &sourceDir, const QString &buildDir, Which which = Prefix);
    QSet<QString> Of(const QString &path, const IncludeSearch &search);

private:
    bool IsProjectFile(const QString &path) const;

    QString m_sourceDir;
    QString m_buildDir;
    Which m_which;
    QHash<QString, QSet<QString>> m_reached; // by the search's folders and the path
};
