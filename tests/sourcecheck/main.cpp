// The check of what the unity build's batches hide (the ctest entry SourcesAlone): that each
// batched source, and each header of their folders, compiles on its own, so that each
// includes what it uses whichever files a batch puts before it; and that no two sources of
// one library or program define one name local to a file, whichever way the batches fall.
//
//   mw_sourcecheck check SOURCE_DIR BUILD_DIR NINJA JOBS
//   mw_sourcecheck names SOURCE...     (the names it takes each source to define)
//   mw_sourcecheck includes SOURCE_DIR BUILD_DIR   (library classes named without their header)
//
// parses each file alone (-fsyntax-only), with the flags of its batch, by a Ninja file it
// writes into BUILD_DIR/sources-alone, so that a later run parses again only what changed,
// and compares the names each source defines (LocalNames.h) within each library.
#include "BatchedSources.h"
#include "CheckStep.h"
#include "HeaderGraph.h"
#include "LocalNames.h"
#include "NinjaFile.h"
#include "PchPlan.h"
#include "UsedNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

namespace {

// Precompiled headers for each set of parses that may share them, at most.
constexpr int kMostHeaders = 24;
// What one parse of a file costs beyond the headers it reads, in bytes of headers.
constexpr qint64 kParseCost = 1000 * 1000;

QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

QTextStream &Err()
{
    static QTextStream err(stderr);
    return err;
}

// The command the graph of include lines is read with: the first one's, with the folders and
// defines of the others added.
QStringList GraphCommand(const QList<CheckStep> &steps)
{
    QStringList words = steps.first().command.words;
    for (const CheckStep &step : steps) {
        for (const QString &define : step.command.defines) {
            if (!words.contains(define))
                words << define;
        }
        for (const QString &dir : step.command.includeDirs) {
            if (!steps.first().command.includeDirs.contains(dir) && !words.contains("-I" + dir))
                words << "-I" + dir;
        }
    }
    return words << "-w";
}

// Each checked file's library names without their headers (UsedNames.h).
QStringList MissingLibraryIncludes(const QList<CheckStep> &steps, const QString &sourceDir, const QString &buildDir)
{
    QStringList dirs;
    for (const CheckStep &step : steps)
        dirs << step.command.includeDirs;
    const LibraryNames names(QtHeaderDirs(dirs));
    ReachedLines included(sourceDir, buildDir, ReachedLines::Anywhere);
    QStringList missing;
    for (const CheckStep &step : steps) {
        QFile file(step.file);
        if (file.open(QIODevice::ReadOnly))
            missing << MissingIncludes(RelativePath(sourceDir, step.file), QString::fromUtf8(file.readAll()),
                                       included.Of(step.file, step.search), names);
    }
    return missing;
}

int Check(const QString &sourceDir, const QString &buildDir, const QString &ninja, const QString &jobs)
{
    const QString checkDir = QDir::cleanPath(buildDir) + "/sources-alone";
    QString error;
    const QList<BatchedSource> batched = ReadBatchedSources(buildDir, error);
    if (batched.isEmpty()) {
        Err() << "No batched sources in " << buildDir << "/compile_commands.json " << error << Qt::endl;
        return 1;
    }
    ReachedLines reached(sourceDir, buildDir);
    QList<CheckStep> steps = CheckSteps(batched, sourceDir, checkDir, reached);

    // Precompiled headers are clang's (-include-pch); with another compiler each file is
    // parsed in full.
    HeaderGraph graph;
    QList<PrecompiledHeader> headers;
    if (!QFileInfo(steps.first().command.words.first()).canonicalFilePath().contains("clang"))
        Out() << "Not clang: every file is parsed in full." << Qt::endl;
    else if (graph.Build(GraphCommand(steps), LibraryLines(steps), checkDir, error))
        headers = PlanPrecompiledHeaders(steps, graph, reached, buildDir, kMostHeaders);
    else
        Err() << "The include lines could not be followed, so every file is parsed in full:\n" << error << Qt::endl;
    StandForFirstHeaders(steps, headers, kParseCost);
    // The files of headers no plan has any more go: each is tens of megabytes.
    QSet<QString> names;
    for (const PrecompiledHeader &header : headers)
        names.insert(header.name);
    QDir pchDir(checkDir + "/pch");
    for (const QString &file : pchDir.entryList(QDir::Files)) {
        if (!names.contains(file.section('.', 0, 0)))
            pchDir.remove(file);
    }
    for (qsizetype h = 0; h < headers.size(); ++h) {
        QByteArray content;
        for (const QString &line : headers[h].lines)
            content += "#include " + line.toUtf8() + '\n';
        WriteIfChanged(PchPath(checkDir, headers[h]).chopped(4) + ".h", content);
    }
    if (!WriteIfChanged(checkDir + "/build.ninja", CheckNinjaText(steps, headers, sourceDir, checkDir))) {
        Err() << "Cannot write " << checkDir << "/build.ninja" << Qt::endl;
        return 1;
    }
    Out() << steps.size() << " files to parse alone, " << headers.size() << " precompiled headers" << Qt::endl;

    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(ninja, {"-C", checkDir, "-k", "0", "-j", jobs});
    const bool parsed = run.waitForFinished(-1) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;

    const QStringList unshared = UnsharedMacrosRead(steps, headers, checkDir);
    QList<DefinedNames> defined;
    for (const CheckStep &step : steps) {
        QFile source(step.file);
        if (step.source && source.open(QIODevice::ReadOnly))
            defined.append(
                {RelativePath(sourceDir, step.file), step.target, LocalNamesOf(QString::fromUtf8(source.readAll()))});
    }
    const QStringList clashes = NameClashes(defined);

    if (!parsed)
        Err() << "\nA file does not compile on its own (the errors above). Each source and header must include "
                 "what it uses: a unity batch may put it first, or after files that include other things. "
                 "Add the #include the error calls for."
              << Qt::endl;
    if (!clashes.isEmpty())
        Err() << "\nTwo files of one library or program define one name local to a file, which a unity batch "
                 "that puts them together fails to build, or builds against the other file's definition:\n  "
              << clashes.join("\n  ") << "\nGive one of them another name." << Qt::endl;
    if (!unshared.isEmpty())
        Err() << "\nThe check's precompiled headers do not fit their users (a fault of mw_sourcecheck):\n  "
              << unshared.join("\n  ") << Qt::endl;
    return parsed && clashes.isEmpty() && unshared.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() == 5 && args[0] == "check")
        return Check(QDir::cleanPath(args[1]), QDir::cleanPath(args[2]), args[3], args[4]);
    if (args.size() == 3 && args[0] == "includes") {
        // The files that name a library class without including its header (UsedNames.h).
        QString error;
        const QList<BatchedSource> batched = ReadBatchedSources(args[2], error);
        if (batched.isEmpty()) {
            Err() << "No batched sources in " << args[2] << "/compile_commands.json " << error << Qt::endl;
            return 1;
        }
        const QString sourceDir = QDir::cleanPath(args[1]);
        const QString buildDir = QDir::cleanPath(args[2]);
        ReachedLines reached(sourceDir, buildDir);
        const QStringList missing = MissingLibraryIncludes(
            CheckSteps(batched, sourceDir, buildDir + "/sources-alone", reached), sourceDir, buildDir);
        for (const QString &line : missing)
            Out() << line << '\n';
        return missing.isEmpty() ? 0 : 1;
    }
    if (args.size() > 1 && args[0] == "names") {
        // What the check takes each source to define, one a line, to see why it found a clash.
        for (const QString &path : args.mid(1)) {
            QFile source(path);
            if (!source.open(QIODevice::ReadOnly))
                return 1;
            const QHash<QString, NameKind> names = LocalNamesOf(QString::fromUtf8(source.readAll()));
            for (auto it = names.constBegin(); it != names.constEnd(); ++it)
                Out() << path << (it.value() == NameKind::Local ? " local " : " external ") << it.key() << '\n';
        }
        return 0;
    }
    Err() << "usage: mw_sourcecheck check SOURCE_DIR BUILD_DIR NINJA JOBS\n"
             "       mw_sourcecheck includes SOURCE_DIR BUILD_DIR\n"
             "       mw_sourcecheck names SOURCE..."
          << Qt::endl;
    return 2;
}
