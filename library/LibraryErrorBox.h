#pragma once
// How the recipe library reports a run-time error: its source, a line break, its
// description and " (number)", with an OK button and no icon, under a title beginning
// "Error" (the operation's own, or plain "Error" for a window's handler).
#include "platform/GuardedCall.h"

inline ErrorBox LibraryErrorBox(const QString &title = QStringLiteral("Error"))
{
    return ErrorBox{.title = title, .style = vbOKOnly, .detail = ErrorBox::SourceAndNumber};
}
