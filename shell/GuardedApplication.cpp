#include "shell/GuardedApplication.h"

#include "platform/AppError.h"
#include "platform/MessageBox.h"

#include <exception>

namespace {

bool g_reporting = false;

void Report(const QString &detail)
{
    // A handler that fails again while the box is up (a paint, a timer) must not stack boxes.
    if (g_reporting) {
        qWarning("Maltwright: %s", qPrintable(detail));
        return;
    }
    g_reporting = true;
    MsgBox(QStringLiteral("An unexpected error occurred:\r\n") + detail, vbOKOnly + vbCritical,
           QStringLiteral("Error"));
    g_reporting = false;
}

} // namespace

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    return Deliver([&] { return QApplication::notify(receiver, event); });
}

bool GuardedApplication::Deliver(const std::function<bool()> &deliver)
{
    try {
        return deliver();
    } catch (const AppError &e) {
        Report(e.description() + QStringLiteral(" (") + QString::number(e.number()) + QStringLiteral(")"));
    } catch (const std::exception &e) {
        Report(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Report(QStringLiteral("Unknown error"));
    }
    return false;
}
