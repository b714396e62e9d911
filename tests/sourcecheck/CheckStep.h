// One parse of the check: a batched source alone, or a header alone where no source stands
// for it, after the precompiled header chosen for it, if any.
#pragma once

#include "CompileCommand.h"
#include "IncludeLines.h"

#include "BatchedSources.h"

#include <QList>
#include <QSet>
#include <QString>

struct CheckStep {
    QString file;   // the source or header checked
    QString input;  // what the compiler parses: the source, or a file including the header
    QString target; // the library or program it belongs to
    CompileCommand command;
    IncludeSearch search{{}, {}};
    bool source = false;
    QString firstHeader; // for a source: the project header it opens with, if any
    // The lines (<QString>, <vector>) a precompiled header before this parse may hold: each
    // is one the file, or the header the source stands for, includes before its code.
    QSet<QString> pchLines;
    int pch = -1; // the precompiled header it parses after, or none
};

// Each batched source, and each header of their folders (its parse reads a file written
// into checkDir that includes it), with the lines each reaches.
QList<CheckStep> CheckSteps(const QList<BatchedSource> &batched, const QString &sourceDir, const QString &checkDir,
                            ReachedLines &reached);
QString RelativePath(const QString &sourceDir, const QString &path);
