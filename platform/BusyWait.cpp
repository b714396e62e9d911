#include "platform/BusyWait.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <ctime>

namespace {

int g_waits = 0; // nested

bool AWindowShows()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](const QWindow *w) { return w->isVisible(); });
}

} // namespace

bool BusyWaiting()
{
    return g_waits > 0;
}

void BusyWait(int milliseconds)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr || !AWindowShows()) {
        const timespec moment{milliseconds / 1000, long(milliseconds % 1000) * 1000 * 1000};
        ::nanosleep(&moment, nullptr);
        return;
    }
    struct Waiting {
        Waiting() { ++g_waits; }
        ~Waiting() { --g_waits; }
    } waiting;
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}
