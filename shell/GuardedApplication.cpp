/*
 * Every event delivery runs through Deliver under GuardedCall; an escaping exception shows an
 * error box and gives false.
 */
#include "shell/GuardedApplication.h"

#include "platform/GuardedCall.h"

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    return Deliver([&] { return QApplication::notify(receiver, event); });
}

bool GuardedApplication::Deliver(const std::function<bool()> &deliver)
{
    return GuardedCall(ErrorBox{.lead = QStringLiteral("An unexpected error occurred:")}, false, deliver);
}
