/*
 * Reads a file's #include lines in two ways, each cached by path in a static hash for the rest of
 * the run: the run of directives it opens with (IncludePrefix) or every directive anywhere in its
 * text (IncludesAnywhere). IncludeSearch::Find turns a written include into a path by trying
 * folders in order. ReachedLines::Of follows these recursively through the project's own headers.
 * It turns each project header into a quoted absolute path and keeps any other include as written.
 */
#include "IncludeLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Remembers QFileInfo::isFile for each path, since the same candidate paths are probed again for
// every includer; a file that appears later in the run is not seen.
bool IsFile(const QString &path)
{
    static QHash<QString, bool> known;
    const auto it = known.constFind(path);
    if (it != known.constEnd())
        return *it;
    return known[path] = QFileInfo(path).isFile();
}

// The line without its comments; inComment carries a /* ... */ comment over lines.
QString WithoutComments(const QString &line, bool &inComment)
{
    QString kept;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (inComment) {
            if (line.mid(i, 2) == "*/") {
                inComment = false;
                // Skips the second character of the two-character marker.
                ++i;
            }
        } else if (line.mid(i, 2) == "//") {
            break;
        } else if (line.mid(i, 2) == "/*") {
            inComment = true;
            ++i;
        } else {
            kept += line[i];
        }
    }
    // Trimming lets the ^...$ patterns of IncludePrefix match the directive however it is indented
    // or followed by spaces.
    return kept.trimmed();
}

} // namespace

const QList<Include> &IncludePrefix(const QString &path)
{
    static QHash<QString, QList<Include>> prefixes;
    const auto it = prefixes.constFind(path);
    if (it != prefixes.constEnd())
        return *it;
    // The directive must fill the whole line once comments are removed; anything after the closing
    // bracket makes it fail to match, which ends the prefix.
    static const QRegularExpression directive(QStringLiteral("^#\\s*include\\s*([<\"])([^>\"]+)[>\"]$"));
    static const QRegularExpression once(QStringLiteral("^#\\s*pragma\\s+once$"));
    QList<Include> prefix;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        bool inComment = false;
        while (!file.atEnd()) {
            const QString line = WithoutComments(QString::fromUtf8(file.readLine()), inComment);
            if (line.isEmpty() || once.match(line).hasMatch())
                continue;
            const QRegularExpressionMatch match = directive.match(line);
            if (!match.hasMatch())
                break;
            // The first capture is the opening delimiter, so "<" marks an angled include.
            prefix.append({match.captured(1) == "<", match.captured(2)});
        }
    }
    // A file that cannot be opened gets an empty prefix, and that is cached too.
    return prefixes[path] = prefix;
}

QString IncludeSearch::Find(const QString &includer, const Include &include) const
{
    QStringList dirs;
    // For a quoted include from /src/x/y.cpp, /src/x/ is tried first, then the quote folders, then
    // m_dirs; an angled include tries only m_dirs.
    if (!include.angled)
        dirs << QFileInfo(includer).path() << m_quoteDirs;
    dirs << m_dirs;
    for (const QString &dir : dirs) {
        // cleanPath folds "." and "..", so one file gives one key in the IsFile cache and a path
        // that IsProjectFile can compare by prefix.
        const QString path = QDir::cleanPath(dir + '/' + include.spelling);
        if (IsFile(path))
            return path;
    }
    return {};
}

const QList<Include> &IncludesAnywhere(const QString &path)
{
    static QHash<QString, QList<Include>> known;
    const auto it = known.constFind(path);
    if (it != known.constEnd())
        return *it;
    // MultilineOption makes ^ match at each line start, and nothing is anchored at the end.
    // Directives inside comments or #if blocks are counted as well.
    static const QRegularExpression directive(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"),
                                              QRegularExpression::MultilineOption);
    QList<Include> includes;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = directive.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            includes.append({m.captured(1) == "<", m.captured(2)});
        }
    }
    return known[path] = includes;
}

// The trailing '/' keeps "/src" from matching a file under "/src2/".
ReachedLines::ReachedLines(const QString &sourceDir, const QString &buildDir, Which which)
    : m_sourceDir(QDir::cleanPath(sourceDir) + '/'), m_buildDir(QDir::cleanPath(buildDir) + '/'), m_which(which)
{}

QString ProjectLine(const QString &path)
{
    // The quotes make a project header read like a quoted include line; IsProjectLine tells such
    // lines apart by the '/' of the absolute path after the quote.
    return '"' + path + '"';
}

bool IsProjectLine(const QString &line)
{
    return line.startsWith(QStringLiteral("\"/"));
}

bool ReachedLines::IsProjectFile(const QString &path) const
{
    // Files under the build folder are not treated as project files even when that folder sits
    // inside the source folder, so generated headers stay as written lines.
    return path.startsWith(m_sourceDir) && !path.startsWith(m_buildDir);
}

QSet<QString> ReachedLines::Of(const QString &path, const IncludeSearch &search)
{
    // The key holds the search folders because the same file can resolve its includes differently
    // under other flags.
    const QString key = search.Dirs().join('\n') + '\n' + path;
    const auto it = m_reached.constFind(key);
    if (it != m_reached.constEnd())
        return *it;
    m_reached[key] = {}; // a header that comes round again adds nothing
    QSet<QString> lines;
    for (const Include &include : m_which == Prefix ? IncludePrefix(path) : IncludesAnywhere(path)) {
        const QString found = search.Find(path, include);
        if (IsProjectFile(found)) {
            lines.insert(ProjectLine(found));
            // A project header adds its own line and every line it reaches in turn.
            lines.unite(Of(found, search));
        } else {
            lines.insert(include.Line());
        }
    }
    return m_reached[key] = lines;
}
