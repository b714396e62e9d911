/*
 * One changeable bound, 10000 ms until a test sets another; a wait that reaches it exactly is
 * already past.
 */
#include "platform/WaitBound.h"

namespace {

int g_bound = 10000;

} // namespace

bool PastWaitBound(qint64 milliseconds)
{
    return milliseconds >= g_bound;
}

void SetWaitBound(int milliseconds)
{
    g_bound = milliseconds;
}

QString InUseByAnother(const QString &it)
{
    return it + QStringLiteral(" is in use by another program. Try again once that program is done with it.");
}
