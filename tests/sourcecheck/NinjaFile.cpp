/*
 * Writes the ninja manifest for the check. It has one pch step per precompiled header, built on
 * its parent's precompiled header where it has one, and one parse step per CheckStep that touches
 * an .ok file when the file compiles alone. Dependency files let ninja rerun a step when any
 * header it read changes. WriteIfChanged leaves identical content untouched.
 */
#include "NinjaFile.h"

#include "PchPlan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// An identical file is not rewritten, so its time stamp stays. Otherwise the folder is created and
// the file written; the result is false when opening fails or the write falls short.
bool WriteIfChanged(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.readAll() == content)
        return true;
    file.close();
    QDir().mkpath(QFileInfo(path).path());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QString NinjaPath(QString path)
{
    // '$' is doubled first so that the escapes added after it are not doubled again: "a b:c" gives
    // "a$ b$:c".
    return path.replace('$', "$$").replace(' ', "$ ").replace(':', "$:");
}

QString NinjaValue(QString value)
{
    // In a variable's value only '$' needs escaping.
    return value.replace('$', "$$");
}

namespace {

QString OkPath(const QString &checkDir, const QString &sourceDir, const CheckStep &step)
{
    // The stamp mirrors the file's place under sourceDir, with sources and headers kept in
    // separate folders.
    return checkDir + (step.source ? "/sources/" : "/headers/") + RelativePath(sourceDir, step.file) + ".ok";
}

} // namespace

QByteArray CheckNinjaText(const QList<CheckStep> &steps, const QList<PrecompiledHeader> &headers,
                          const QString &sourceDir, const QString &checkDir)
{
    QString text =
        QStringLiteral("# Written by mw_sourcecheck, run by the test SourcesAlone.\n"
                       "rule pch\n"
                       "  command = $words -w -fpch-instantiate-templates -x c++-header $in -o $out -MD -MF $out.d"
                       " && cp $out.d $out.files\n"
                       "  depfile = $out.d\n  deps = gcc\n  description = precompiled $in\n"
                       "rule parse\n"
                       "  command = $words -w -fsyntax-only $in -MD -MF $out.d && touch $out\n"
                       "  depfile = $out.d\n  deps = gcc\n  description = $in\n\n");
    for (qsizetype h = 0; h < headers.size(); ++h) {
        const QString pch = PchPath(checkDir, headers[h]);
        QStringList words = headers[h].words;
        QString after;
        // A header with a parent loads the parent's precompiled header. The parent is listed after
        // " | " as an implicit input, so ninja builds it first and rebuilds this header when it
        // changes. The input is the .pch path with its last four characters replaced by ".h".
        if (headers[h].parent >= 0) {
            words << "-include-pch" << PchPath(checkDir, headers[headers[h].parent]);
            after = " | " + NinjaPath(PchPath(checkDir, headers[headers[h].parent]));
        }
        text += QStringLiteral("build %1: pch %2%3\n  words = %4\n")
                    .arg(NinjaPath(pch), NinjaPath(pch.chopped(4) + ".h"), after, NinjaValue(ShellCommand(words)));
    }
    for (const CheckStep &step : steps) {
        QStringList words = step.command.words;
        QString after;
        // A step that uses a precompiled header depends on it in the same way.
        if (step.pch >= 0) {
            words << "-include-pch" << PchPath(checkDir, headers[step.pch]);
            after = " | " + NinjaPath(PchPath(checkDir, headers[step.pch]));
        }
        text += QStringLiteral("build %1: parse %2%3\n  words = %4\n")
                    .arg(NinjaPath(OkPath(checkDir, sourceDir, step)), NinjaPath(step.input), after,
                         NinjaValue(ShellCommand(words)));
    }
    return text.toUtf8();
}
