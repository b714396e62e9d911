/*
 * Builds a graph of the files that a list of include lines reaches, by preprocessing a generated
 * stub with -E -dI and reading the line markers and kept directives in its output. Index numbers
 * each path once, and that number indexes m_files, m_sizes and m_edges alike. FilesOf follows the
 * edges from the file a stub line entered to all it reaches, caching each answer; Mentioned scans
 * every numbered file for whole-word names. Build must run before FilesOf has anything to answer.
 */
#include "HeaderGraph.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <cctype>

namespace {

// An include seen in the output and not yet matched to a file entered after it: the file it is in,
// whether it was written <...>, and the name as written.
struct Directive {
    int from = -1;
    bool angled = false;
    QString spelling;
};

} // namespace

// A new path is appended to all three lists together, so one index is valid for each.
int HeaderGraph::Index(const QString &path)
{
    const auto it = m_index.constFind(path);
    if (it != m_index.constEnd())
        return *it;
    m_files << path;
    m_sizes << QFileInfo(path).size();
    m_edges.append(QSet<int>());
    return m_index[path] = int(m_files.size() - 1);
}

bool HeaderGraph::Build(const QStringList &command, const QStringList &lines, const QString &workDir, QString &error)
{
    const QString stub = workDir + "/include-graph.cpp";
    const QString output = workDir + "/include-graph.i";
    QFile file(stub);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = stub + ": " + file.errorString();
        return false;
    }
    for (const QString &line : lines)
        file.write(QStringLiteral("#if __has_include(%1)\n#include %1\n#endif\n").arg(line).toUtf8());
    file.close();
    QProcess compiler;
    // Standard output goes to the parent's; standard error stays readable for the error text.
    compiler.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    compiler.start(command.first(), command.mid(1) << "-E"
                                                   << "-dI" << stub << "-o" << output);
    // A crash, a timeout-free wait that fails, or any nonzero exit fails Build.
    if (!compiler.waitForFinished(-1) || compiler.exitStatus() != QProcess::NormalExit || compiler.exitCode() != 0) {
        error = QString::fromLocal8Bit(compiler.readAllStandardError());
        return false;
    }

    // Line markers say which file the lines that follow come from: "# 12 "file" 1" when it
    // is entered, "... 2" on the way back to it. An #include the marker of a newly entered
    // file does not follow was passed over (the file was in already): it is found again by
    // the name it was entered with.
    static const QRegularExpression marker(QStringLiteral("^# \\d+ \"(.*)\"((?: \\d)*)$"));
    static const QRegularExpression directive(QStringLiteral("^#(include|include_next|import) ([<\"])(.*)[>\"] /\\*"));
    QFile text(output);
    if (!text.open(QIODevice::ReadOnly)) {
        error = output + ": " + text.errorString();
        return false;
    }
    const int stubFile = Index(stub);
    // The file the next lines come from; -1 before the first marker, when directives are ignored.
    int current = -1;
    Directive pending;
    QList<Directive> passedOver;
    QHash<QString, int> byAngledName;
    QHash<QString, int> byQuotedName;
    QHash<QString, int> stubLineFile;
    // A pending include that no entered file followed was passed over, and is kept to be resolved
    // by name after the whole output is read.
    const auto passOver = [&] {
        if (pending.from >= 0)
            passedOver << pending;
        pending = {};
    };
    while (!text.atEnd()) {
        const QByteArray raw = text.readLine();
        if (!raw.startsWith('#'))
            continue;
        const QString line = QString::fromUtf8(raw).trimmed();
        const QRegularExpressionMatch mark = marker.match(line);
        if (mark.hasMatch()) {
            const QStringList flags = mark.captured(2).split(' ', Qt::SkipEmptyParts);
            const int file = Index(mark.captured(1));
            if (flags.contains("1")) {
                // A file entered straight after an include from the current file is that include's
                // target: an edge, a lookup by its spelling, and for the stub a key such as
                // "<vector" for the line "<vector>".
                if (pending.from >= 0 && pending.from == current) {
                    m_edges[current].insert(file);
                    (pending.angled ? byAngledName : byQuotedName).insert(pending.spelling, file);
                    if (current == stubFile)
                        stubLineFile.insert((pending.angled ? "<" : "\"") + pending.spelling, file);
                    pending = {};
                }
            } else if (flags.contains("2")) {
                // Returning to a file means the pending include entered nothing.
                passOver();
            }
            // A marker with no flags only renumbers, and also sets the current file.
            current = file;
            continue;
        }
        const QRegularExpressionMatch include = directive.match(line);
        if (include.hasMatch() && current >= 0) {
            passOver();
            // include_next still passes over any pending include but is not matched itself.
            if (include.captured(1) != "include_next")
                pending = {current, include.captured(2) == "<", include.captured(3)};
        }
    }
    // An include pending at the end of the output was passed over too.
    passOver();
    for (const Directive &skipped : passedOver) {
        int file = -1;
        // A quoted name is first looked up beside the including file, e.g. "x.h" in /p/a.h as
        // /p/x.h, then among files entered by that quoted name; failing both, or for <...>, by the
        // angled name. Unresolved ones add no edge.
        if (!skipped.angled) {
            const QString beside = QFileInfo(m_files[skipped.from]).path() + '/' + skipped.spelling;
            file = m_index.value(beside, byQuotedName.value(skipped.spelling, -1));
        }
        if (file < 0)
            file = byAngledName.value(skipped.spelling, -1);
        if (file < 0)
            continue;
        m_edges[skipped.from].insert(file);
        if (skipped.from == stubFile)
            stubLineFile.insert((skipped.angled ? "<" : "\"") + skipped.spelling, file);
    }
    for (const QString &line : lines) {
        // "<vector>" gives "<vector" and "\"a.h\"" gives "\"a" plus "a.h", the keys written for
        // stub includes.
        const QString key = line.left(1) + line.mid(1, line.size() - 2);
        if (stubLineFile.contains(key))
            m_lineFile.insert(line, stubLineFile[key]);
    }
    return true;
}

QList<int> HeaderGraph::FilesOf(const QString &line) const
{
    // Answers already worked out are reused; the cache is written from a const method.
    const auto known = m_closures.constFind(line);
    if (known != m_closures.constEnd())
        return *known;
    const auto start = m_lineFile.constFind(line);
    // A line that entered no file reaches nothing, and that empty answer is not cached.
    if (start == m_lineFile.constEnd())
        return {};
    QList<int> files{*start};
    QSet<int> seen{*start};
    // Breadth-first from the start file, which is itself the first entry; seen keeps each file
    // once even where headers include each other.
    for (qsizetype i = 0; i < files.size(); ++i) {
        for (const int next : m_edges[files[i]]) {
            if (!seen.contains(next)) {
                seen.insert(next);
                files << next;
            }
        }
    }
    m_closures.insert(line, files);
    return files;
}

bool MentionsWord(const QByteArray &text, const QByteArray &name)
{
    // A match counts only with no letter, digit or underscore on either side: "Foo" is found in
    // "Foo(" but not in "FooBar".
    const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    // Searching on from at + 1 finds matches that overlap an earlier one.
    for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
        const qsizetype end = at + name.size();
        if ((at == 0 || !isWord(text[at - 1])) && (end == text.size() || !isWord(text[end])))
            return true;
    }
    return false;
}

QSet<QString> HeaderGraph::Mentioned(const QSet<QString> &names) const
{
    QSet<QString> found;
    for (const QString &path : m_files) {
        QFile file(path);
        // Files that cannot be opened are skipped; a name already found is not searched for again.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        for (const QString &name : names) {
            if (!found.contains(name) && MentionsWord(text, name.toUtf8()))
                found.insert(name);
        }
    }
    return found;
}
