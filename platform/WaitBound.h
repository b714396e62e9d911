#pragma once
// How long a wait for another program holding a file goes on, and what the brewer is told
// where it gives up: one home for an export's or an import's wait for its exchange file
// (over the whole export or import) and an append's wait for another append, so both give
// up alike. The bound is ten seconds of the waits' clock (platform/WaitClock.h).
#include <QString>
#include <QtGlobal>

// Whether a wait that has lasted so many milliseconds is past the bound.
bool PastWaitBound(qint64 milliseconds);
// For tests: the bound, in milliseconds (10000 by default).
void SetWaitBound(int milliseconds);

// The refusal past the bound, said of the file as it: "<it> is in use by another program.
// Try again once that program is done with it." ("that file" after 'Could not write
// "<file>": ', "It" as a sentence of its own).
QString InUseByAnother(const QString &it);
