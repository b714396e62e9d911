// The sources the unity build puts in batches, read from the build folder's compilation
// database: each with the target it is built in and the flags of its batch.
#pragma once

#include "CompileCommand.h"

#include <QList>
#include <QString>

struct BatchedSource {
    QString path;
    QString target;
    CompileCommand command;
};

// Fails (with the reason in error) where the database cannot be read.
QList<BatchedSource> ReadBatchedSources(const QString &buildDir, QString &error);
