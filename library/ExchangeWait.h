#pragma once
// An export or an import waiting for another program that holds its exchange file, and the
// words the brewer is told where it gives up: one home for both, so that a file in use, or
// a change left unfinished, is said alike whether it was to be written or read.
//
// The wait runs under the wait cursor, the windows painting meanwhile and input held for
// its end (platform/BusyWait.h), looking again at moments that grow from 20 ms by a quarter
// each to a quarter of a second, so a wait over in a moment ends soon after and a long one
// wakes the program a few times a second; past the waits' bound (platform/WaitBound.h, over
// the whole export or import) it is refused: 'Could not write "<file>": ' or 'Could not read
// "<file>": ', then InUseReason().
#include "platform/BusyWait.h"
#include "platform/WaitClock.h"

#include <QString>

#include <functional>

enum class FileUse { Read, Write };

// Why another program keeps the file from an export or an import, after 'Could not write
// "<file>": ' or 'Could not read "<file>": ': "that file is in use by another program. Try
// again once that program is done with it." (a program is in the file, or inside a change
// of it), and "another program's last change to that file is unfinished. Open it in that
// program, or in SQLite, and try again." (its journal, or a log holding committed changes
// the file lacks, lies beside the file with no program in it).
QString InUseReason();
QString UnfinishedReason();

// Raises AppError: 'Could not read "<path>": <reason>'.
[[noreturn]] void CannotReadExchangeFile(const QString &path, const QString &reason);

// How long an export or an import has waited so far for others holding its file, over
// every wait of every try: the bound is the whole wait's.
struct ExportWaitTime {
    qint64 Milliseconds = 0;
};

// One wait for others: the wait cursor from the first time round, and past the bound of the
// whole wait (what was waited before counted too) the refusal in use's words.
class ExchangeWait
{
public:
    ExchangeWait(const QString &path, FileUse use, ExportWaitTime &waited);
    ~ExchangeWait() { m_waited.Milliseconds += Elapsed(); }
    ExchangeWait(const ExchangeWait &) = delete;
    ExchangeWait &operator=(const ExchangeWait &) = delete;

    // Raises once the bound has passed.
    void Check() const;
    // Waits a moment before the next try (raises past the bound first).
    void operator()();

private:
    qint64 Elapsed() const;

    QString m_path;
    FileUse m_use;
    ExportWaitTime &m_waited;
    WaitTimer m_timer;
    GrowingWait m_wait;
};

// Called each time an export or an import waits a moment for another program, under the
// wait cursor, for tests; none by default.
void SetExportWaitHook(std::function<void()> hook);
