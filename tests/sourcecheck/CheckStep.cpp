/*
 * Turns the batched sources into check steps. Each source becomes one step with its include
 * search: the command's own folders, then the compiler's. Each header in the sources' folders then
 * becomes a step that copies the first source step of its folder and parses a one-line file
 * written to include it. The compiler is asked for its folders once, with the first batched
 * source's command, and those folders serve every step.
 */
#include "CheckStep.h"
#include "NinjaFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// The folders the compiler searches of itself (the standard library's, its own), as it
// lists them with -v: what the include search needs after the command's own folders.
QStringList CompilerDirs(const CompileCommand &command)
{
    QProcess compiler;
    // With stdin empty and -E -v, the compiler preprocesses nothing and only prints its search
    // list, to stderr, which is read after waiting with no time limit.
    compiler.setStandardInputFile(QProcess::nullDevice());
    const QStringList listing{"-E", "-x", "c++", "-", "-v", "-o", QProcess::nullDevice()};
    compiler.start(command.words.first(), command.words.mid(1) + listing);
    compiler.waitForFinished(-1);
    QStringList dirs;
    bool inList = false;
    for (const QString &line : QString::fromLocal8Bit(compiler.readAllStandardError()).split('\n')) {
        if (line.startsWith("#include <...>"))
            inList = true;
        else if (line.startsWith("End of search list"))
            inList = false;
        else if (inList && line.startsWith(' ')) {
            // A listed line such as " /usr/include (framework directory)" keeps only the path
            // before " ("; folders already among the command's -I and -isystem ones are dropped so
            // they are not searched twice.
            const QString dir = QDir::cleanPath(line.trimmed().section(" (", 0, 0));
            if (!command.includeDirs.contains(dir))
                dirs << dir;
        }
    }
    return dirs;
}

QStringList SortedFiles(const QString &folder, const QString &pattern)
{
    QStringList files;
    // Sorted by name, so header steps come in the same order on every run.
    for (const QString &name : QDir(folder).entryList({pattern}, QDir::Files, QDir::Name))
        files << QDir::cleanPath(folder + '/' + name);
    return files;
}

} // namespace

QString RelativePath(const QString &sourceDir, const QString &path)
{
    return QDir(sourceDir).relativeFilePath(path);
}

QList<CheckStep> CheckSteps(const QList<BatchedSource> &batched, const QString &sourceDir, const QString &checkDir,
                            ReachedLines &reached)
{
    // batched must not be empty: its first command stands for all of them when the compiler is
    // asked.
    const QStringList compilerDirs = CompilerDirs(batched.first().command);
    QList<CheckStep> steps;
    QStringList folders;
    QHash<QString, qsizetype> folderModel;
    for (const BatchedSource &source : batched) {
        CheckStep step;
        step.file = step.input = source.path;
        step.target = source.target;
        step.command = source.command;
        step.search = IncludeSearch(source.command.quoteDirs, source.command.includeDirs + compilerDirs);
        step.source = true;
        step.pchLines = reached.Of(step.file, step.search);
        const QList<Include> &prefix = IncludePrefix(step.file);
        // firstHeader is set only when the file opens with includes; it is where the search finds
        // the first of them.
        if (!prefix.isEmpty())
            step.firstHeader = step.search.Find(step.file, prefix.first());
        const QString folder = QFileInfo(source.path).path();
        // folderModel maps each folder to the index of its first source step, and folders keeps
        // the order folders were first seen in.
        if (!folderModel.contains(folder)) {
            folderModel.insert(folder, steps.size());
            folders << folder;
        }
        steps << step;
    }
    for (const QString &folder : folders) {
        for (const QString &header : SortedFiles(folder, "*.h")) {
            // The copy keeps that source's target, command and search; the fields that name the
            // file, its input and its lines are replaced below.
            CheckStep step = steps[folderModel[folder]];
            step.file = header;
            // For example sourceDir/src/core/A.h is parsed through
            // checkDir/headers/src/core/A.h.cpp.
            step.input = checkDir + "/headers/" + RelativePath(sourceDir, header) + ".cpp";
            step.source = false;
            step.firstHeader.clear();
            step.pchLines = reached.Of(header, step.search);
            WriteIfChanged(step.input, "#include \"" + header.toUtf8() + "\"\n");
            steps << step;
        }
    }
    return steps;
}
