#include "PchPlan.h"
#include "NinjaFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

// What a parse costs, in bytes of headers read: building a precompiled header costs about
// one and a half parses of what it holds and a little more.
constexpr double kBuildFactor = 1.5;
constexpr qint64 kBuildFixed = 600 * 1000;
// A project header's bytes weigh as much as this many of a library's.
constexpr qint64 kProjectWeight = 3;

bool IsDirWord(const QString &word)
{
    return word == "-I" || word == "-isystem" || word == "-iquote";
}

// The command's words but the -D and include folders: what every user of one precompiled
// header must share as it is.
QStringList FixedWords(const QStringList &words)
{
    QStringList fixed;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (IsDirWord(words[i]))
            ++i;
        else if (!words[i].startsWith("-D") && !words[i].startsWith("-I") && !words[i].startsWith("-isystem"))
            fixed << words[i];
    }
    return fixed;
}

// The words with only the defines and folders kept.
QStringList KeptWords(const QStringList &words, const QSet<QString> &defines, const QSet<QString> &dirs)
{
    QStringList kept;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (IsDirWord(word) && i + 1 < words.size()) {
            if (dirs.contains(words[i + 1]))
                kept << word << words[i + 1];
            ++i;
        } else if (word.startsWith("-D")) {
            if (defines.contains(word))
                kept << word;
        } else if (word.startsWith("-I")) {
            if (dirs.contains(word.mid(2)))
                kept << word;
        } else if (word.startsWith("-isystem")) {
            if (dirs.contains(word.mid(8)))
                kept << word;
        } else {
            kept << word;
        }
    }
    return kept;
}

struct Weighed {
    QSet<int> files;
    qint64 bytes = 0;
};

void Add(Weighed &weighed, const QList<int> &files, const QList<qint64> &sizes)
{
    for (const int file : files) {
        if (!weighed.files.contains(file)) {
            weighed.files.insert(file);
            weighed.bytes += sizes[file];
        }
    }
}

qint64 Added(const Weighed &weighed, const QList<int> &files, const QList<qint64> &sizes)
{
    qint64 bytes = 0;
    for (const int file : files)
        bytes += weighed.files.contains(file) ? 0 : sizes[file];
    return bytes;
}

// A header of the tree as it is planned: its lines, what they weigh, and the steps that
// start from it so far.
struct Node {
    QList<int> lines;
    Weighed weighed;
    int parent = -1;
    QList<int> pool;
};

// Plans the headers of steps that may share them.
QList<PrecompiledHeader> PlanGroup(QList<CheckStep> &steps, const QList<int> &group, const HeaderGraph &graph,
                                   ReachedLines &reached, const QString &buildDir, int most)
{
    // The folders and defines all of them have: the headers are built with those alone.
    const QString generated = QDir::cleanPath(buildDir) + '/';
    const CheckStep &first = steps[group.first()];
    QStringList dirs;
    for (const QString &dir : first.command.includeDirs + first.command.quoteDirs) {
        if (dir.startsWith(generated))
            continue;
        if (std::all_of(group.begin(), group.end(), [&](int s) {
                return steps[s].command.includeDirs.contains(dir) || steps[s].command.quoteDirs.contains(dir);
            }))
            dirs << dir;
    }
    QSet<QString> defines(first.command.defines.begin(), first.command.defines.end());
    for (const int s : group)
        defines.intersect(QSet<QString>(steps[s].command.defines.begin(), steps[s].command.defines.end()));
    QStringList searchDirs;
    for (const QString &dir : first.search.Dirs()) {
        if (dirs.contains(dir) || !first.command.includeDirs.contains(dir))
            searchDirs << dir; // the compiler's own folders stay
    }
    const IncludeSearch shared({}, searchDirs);

    // A line may go into a header only where it is the same file for every parse after it:
    // a project header, where it reaches the same files from the header as from the step.
    QSet<QString> lineSet;
    for (const int s : group) {
        CheckStep &step = steps[s];
        for (auto it = step.pchLines.begin(); it != step.pchLines.end();) {
            const auto sameFile = [&](const QString &line) {
                const Include include{true, line.mid(1, line.size() - 2)};
                const QString path = shared.Find({}, include);
                return !path.isEmpty() && path == step.search.Find(step.file, include);
            };
            bool same = false;
            if (IsProjectLine(*it)) {
                const QString path = it->mid(1, it->size() - 2);
                const QSet<QString> lines = reached.Of(path, shared);
                same = lines == reached.Of(path, step.search)
                       && std::all_of(lines.begin(), lines.end(),
                                      [&](const QString &line) { return !line.startsWith('<') || sameFile(line); });
            } else if (it->startsWith('<')) {
                same = sameFile(*it);
            }
            if (!same) {
                it = step.pchLines.erase(it);
                continue;
            }
            lineSet.insert(*it);
            ++it;
        }
    }
    QStringList lineNames(lineSet.begin(), lineSet.end());
    lineNames.sort(); // the same plan every run, so that Ninja sees no change where there is none
    // What each line brings, in files: the graph's for Qt's and the others, and for a
    // project header itself and the project headers it reaches (weighed more: the project's
    // code costs more to parse than the libraries' declarations), with what they include.
    QList<qint64> sizes;
    for (int file = 0; file < graph.FileCount(); ++file)
        sizes << graph.Size(file);
    QHash<QString, int> projectFiles;
    const auto projectFile = [&](const QString &path) {
        if (!projectFiles.contains(path)) {
            projectFiles.insert(path, int(sizes.size()));
            sizes << kProjectWeight * QFileInfo(path).size();
        }
        return projectFiles[path];
    };
    QHash<QString, int> lineIds;
    QList<QList<int>> closures;
    for (const QString &line : lineNames) {
        lineIds.insert(line, int(closures.size()));
        if (!IsProjectLine(line)) {
            closures << graph.FilesOf(line);
            continue;
        }
        const QString path = line.mid(1, line.size() - 2);
        QSet<int> files{projectFile(path)};
        for (const QString &reachedLine : reached.Of(path, shared)) {
            if (IsProjectLine(reachedLine))
                files.insert(projectFile(reachedLine.mid(1, reachedLine.size() - 2)));
            else
                for (const int file : graph.FilesOf(reachedLine))
                    files.insert(file);
        }
        closures << QList<int>(files.begin(), files.end());
    }
    QHash<int, QSet<int>> allowed; // by step
    for (const int s : group) {
        for (const QString &line : steps[s].pchLines)
            allowed[s].insert(lineIds[line]);
    }

    QList<Node> nodes{Node{{}, {}, -1, group}}; // the first stands for no header at all
    for (qsizetype n = 0; n < nodes.size() && nodes.size() <= most; ++n) {
        for (;;) {
            // The lines, beyond this header's, that most of its steps include too, added
            // one at a time while what they save outweighs building a header on this one.
            const Node &base = nodes[n];
            QMap<int, int> holders;
            for (const int s : base.pool) {
                for (const int line : allowed[s])
                    ++holders[line];
            }
            Node child{base.lines, base.weighed, int(n), base.pool};
            double gain = 0;
            for (;;) {
                int bestLine = -1;
                double bestGain = gain;
                for (auto it = holders.constBegin(); it != holders.constEnd(); ++it) {
                    if (it.value() < 2 || child.lines.contains(it.key()))
                        continue;
                    const qint64 added =
                        child.weighed.bytes + Added(child.weighed, closures[it.key()], sizes) - base.weighed.bytes;
                    const qsizetype users = std::count_if(child.pool.begin(), child.pool.end(),
                                                          [&](int s) { return allowed[s].contains(it.key()); });
                    const double total = (double(users) - kBuildFactor) * double(added) - double(kBuildFixed);
                    if (total > bestGain) {
                        bestGain = total;
                        bestLine = it.key();
                    }
                }
                if (bestLine < 0)
                    break;
                child.lines << bestLine;
                Add(child.weighed, closures[bestLine], sizes);
                child.pool.removeIf([&](int s) { return !allowed[s].contains(bestLine); });
                gain = bestGain;
            }
            if (gain <= 0 || nodes.size() > most)
                break;
            nodes[n].pool.removeIf([&](int s) { return child.pool.contains(s); });
            nodes << child;
        }
    }

    // Each step starts from the largest header it may.
    for (Node &node : nodes)
        node.pool.clear();
    for (const int s : group) {
        qsizetype best = 0;
        for (qsizetype n = 1; n < nodes.size(); ++n) {
            const bool fits = std::all_of(nodes[n].lines.begin(), nodes[n].lines.end(),
                                          [&](int line) { return allowed[s].contains(line); });
            if (fits && nodes[n].weighed.bytes > nodes[best].weighed.bytes)
                best = n;
        }
        nodes[best].pool << s;
    }

    QList<PrecompiledHeader> headers;
    for (qsizetype n = 1; n < nodes.size(); ++n) {
        PrecompiledHeader header;
        for (const int line : nodes[n].lines)
            header.lines << lineNames[line];
        header.parent = nodes[n].parent - 1; // in this group's list, the first node left out
        header.words = KeptWords(first.command.words, defines, QSet<QString>(dirs.begin(), dirs.end()));
        for (const QString &word : header.words) {
            if (word.startsWith("-D"))
                header.defines << word;
        }
        header.users = nodes[n].pool;
        for (const int s : group) {
            if (std::all_of(nodes[n].lines.begin(), nodes[n].lines.end(),
                            [&](int line) { return allowed[s].contains(line); }))
                header.fits << s;
        }
        header.bytes = nodes[n].weighed.bytes;
        headers << header;
    }
    return headers;
}

} // namespace

QStringList LibraryLines(const QList<CheckStep> &steps)
{
    QSet<QString> lines;
    for (const CheckStep &step : steps) {
        for (const QString &line : step.pchLines) {
            if (line.startsWith('<'))
                lines.insert(line);
        }
    }
    QStringList sorted(lines.begin(), lines.end());
    sorted.sort();
    return sorted;
}

QList<PrecompiledHeader> PlanPrecompiledHeaders(QList<CheckStep> &steps, const HeaderGraph &graph,
                                                ReachedLines &reached, const QString &buildDir, int most)
{
    // Steps may share headers where their flags agree but for the include folders and the
    // defines of macros no header in the graph reads.
    QHash<QString, int> defineCount;
    for (const CheckStep &step : steps) {
        for (const QString &define : QSet<QString>(step.command.defines.begin(), step.command.defines.end()))
            ++defineCount[define];
    }
    QSet<QString> varying;
    for (auto it = defineCount.constBegin(); it != defineCount.constEnd(); ++it) {
        if (it.value() != steps.size())
            varying.insert(DefinedName(it.key()));
    }
    const QSet<QString> read = graph.Mentioned(varying);
    QMap<QString, QList<int>> groups;
    for (qsizetype s = 0; s < steps.size(); ++s) {
        QStringList key = FixedWords(steps[s].command.words);
        QStringList defines;
        for (const QString &define : steps[s].command.defines) {
            if (read.contains(DefinedName(define)))
                defines << define;
        }
        defines.sort();
        groups[(key + defines).join('\n')] << int(s);
    }

    QList<PrecompiledHeader> headers;
    for (const QList<int> &group : groups) {
        const int offset = int(headers.size());
        for (PrecompiledHeader header : PlanGroup(steps, group, graph, reached, buildDir, most)) {
            if (header.parent >= 0)
                header.parent += offset;
            headers << header;
        }
    }
    for (qsizetype h = 0; h < headers.size(); ++h) {
        for (const int s : headers[h].users)
            steps[s].pch = int(h);
    }
    return headers;
}

void StandForFirstHeaders(QList<CheckStep> &steps, QList<PrecompiledHeader> &headers, qint64 parseCost)
{
    QHash<QString, qsizetype> headerSteps;
    for (qsizetype s = 0; s < steps.size(); ++s) {
        if (!steps[s].source)
            headerSteps.insert(steps[s].file, s);
    }
    QSet<qsizetype> dropped;
    for (qsizetype s = 0; s < steps.size(); ++s) {
        CheckStep &source = steps[s];
        const auto header = headerSteps.constFind(source.firstHeader);
        if (!source.source || header == headerSteps.constEnd() || dropped.contains(*header))
            continue;
        const QSet<QString> &headerLines = steps[*header].pchLines;
        int fitting = -1;
        for (qsizetype h = 0; h < headers.size(); ++h) {
            const bool fitsBoth = headers[h].fits.contains(int(s))
                                  && std::all_of(headers[h].lines.begin(), headers[h].lines.end(),
                                                 [&](const QString &line) { return headerLines.contains(line); });
            if (fitsBoth && (fitting < 0 || headers[fitting].bytes < headers[h].bytes))
                fitting = int(h);
        }
        const qint64 best = source.pch < 0 ? 0 : headers[source.pch].bytes;
        if (best - (fitting < 0 ? 0 : headers[fitting].bytes) <= parseCost) {
            source.pch = fitting;
            dropped.insert(*header);
        }
    }
    QList<CheckStep> kept;
    for (qsizetype s = 0; s < steps.size(); ++s) {
        if (!dropped.contains(s))
            kept << steps[s];
    }
    steps = kept;
    // The headers some step still starts from, and those they are built on, renumbered.
    QList<bool> needed(headers.size(), false);
    for (const CheckStep &step : steps) {
        for (int h = step.pch; h >= 0 && !needed[h]; h = headers[h].parent)
            needed[h] = true;
    }
    QList<PrecompiledHeader> used;
    QHash<int, int> renumbered;
    for (qsizetype h = 0; h < headers.size(); ++h) {
        if (!needed[h])
            continue;
        renumbered.insert(int(h), int(used.size()));
        used << headers[h];
        used.last().users.clear();
        used.last().fits.clear();
        if (used.last().parent >= 0)
            used.last().parent = renumbered[used.last().parent]; // a parent comes before its children
    }
    for (qsizetype s = 0; s < steps.size(); ++s) {
        if (steps[s].pch >= 0) {
            steps[s].pch = renumbered[steps[s].pch];
            used[steps[s].pch].users << int(s);
        }
    }
    for (PrecompiledHeader &header : used) {
        const QString parent = header.parent < 0 ? QString() : used[header.parent].name;
        const QByteArray held = (header.words.join('\n') + "\n\n" + header.lines.join('\n') + "\n\n" + parent).toUtf8();
        header.name = QCryptographicHash::hash(held, QCryptographicHash::Md5).toHex().left(16);
    }
    headers = used;
}

QString PchPath(const QString &checkDir, const PrecompiledHeader &header)
{
    return checkDir + "/pch/" + header.name + ".pch";
}

QStringList UnsharedMacrosRead(const QList<CheckStep> &steps, const QList<PrecompiledHeader> &headers,
                               const QString &checkDir)
{
    QList<QSet<QString>> unshared(headers.size());
    QSet<QString> allNames;
    for (qsizetype h = 0; h < headers.size(); ++h) {
        for (const int s : headers[h].users) {
            for (const QString &define : steps[s].command.defines) {
                if (!headers[h].defines.contains(define))
                    unshared[h].insert(DefinedName(define));
            }
        }
        allNames.unite(unshared[h]);
    }
    QHash<QByteArray, QSet<QString>> mentions; // by file: which of the names it reads
    QStringList faults;
    for (qsizetype h = 0; h < headers.size(); ++h) {
        if (unshared[h].isEmpty())
            continue;
        for (int chain = int(h); chain >= 0; chain = headers[chain].parent) { // it and those it is built on
            QFile list(PchPath(checkDir, headers[chain]) + ".files");
            if (!list.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &path : list.readAll().replace("\\\n", " ").simplified().split(' ').mid(2)) {
                if (!mentions.contains(path)) {
                    QFile file(QString::fromLocal8Bit(path));
                    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                    QSet<QString> &read = mentions[path];
                    for (const QString &name : allNames) {
                        if (MentionsWord(content, name.toUtf8()))
                            read.insert(name);
                    }
                }
                QSet<QString> read = mentions[path];
                for (const QString &name : read.intersect(unshared[h]))
                    faults << QStringLiteral(
                                  "%1 (in precompiled header %2) reads %3, which not all its users define alike")
                                  .arg(QString::fromLocal8Bit(path))
                                  .arg(h)
                                  .arg(name);
            }
        }
    }
    return faults;
}
