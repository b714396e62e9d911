/*
 * Counts an export's or an import's waits for another program against one bound, and turns running
 * past it into the refusal for a file in use, in write or read words. Each ExchangeWait times its
 * own wait and, as it ends, adds that time to the shared ExportWaitTime, so that Check judges the
 * time of every earlier wait plus this one. operator() checks first, then waits a moment with the
 * hook, if one is set.
 */
#include "library/ExchangeWait.h"

#include "library/ExportWorkingFile.h"
#include "platform/AppError.h"
#include "platform/BusyWait.h"
#include "platform/SystemErrorText.h"
#include "platform/WaitBound.h"

#include <utility>

namespace {

// Empty until SetExportWaitHook sets one; each wait is handed it.
std::function<void()> g_waitHook;

} // namespace

QString InUseReason()
{
    return InUseByAnother(QStringLiteral("that file"));
}

QString UnfinishedReason()
{
    return QStringLiteral(
        "another program's last change to that file is unfinished. Open it in that program, or in SQLite, and try "
        "again.");
}

void CannotReadExchangeFile(const QString &path, const QString &reason)
{
    throw AppError(ErrorCode::FileFailed, QStringLiteral("ImportRecipeFile"),
                   QStringLiteral("Could not read \"%1\": %2").arg(PrintableText(path), reason));
}

ExchangeWait::ExchangeWait(const QString &path, FileUse use, ExportWaitTime &waited)
    : m_path(path), m_use(use), m_waited(waited)
{}

qint64 ExchangeWait::Elapsed() const
{
    return m_timer.Elapsed();
}

void ExchangeWait::Check() const
{
    // The bound is judged on the sum: 900 ms waited by earlier waits plus 300 ms by this one count
    // as 1200 ms.
    if (!PastWaitBound(m_waited.Milliseconds + Elapsed()))
        return;
    // A write is refused in the export's words; a read falls through to the read refusal.
    if (m_use == FileUse::Write)
        CannotWriteExport(m_path, InUseReason());
    CannotReadExchangeFile(m_path, InUseReason());
}

void ExchangeWait::operator()()
{
    Check();
    // The windows paint meanwhile (a box just answered goes from the screen); input waits.
    m_wait(g_waitHook);
}

void SetExportWaitHook(std::function<void()> hook)
{
    g_waitHook = std::move(hook);
}
