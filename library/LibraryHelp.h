#pragma once
// F1 in the library's windows: the main window sets the routine that shows a help page
// for a window name and a context word. Without one, F1 does nothing.
#include <QString>

#include <functional>

using ContextHelpHandler = std::function<void(const QString &windowName, const QString &context)>;
void SetContextHelpHandler(ContextHelpHandler handler);
void ShowLibraryHelp(const QString &windowName, const QString &context);
