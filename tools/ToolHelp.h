#pragma once
// F1 in the tool windows. Each window names itself (its object name) and a context word;
// the main window sets the one hook that shows the matching help page. Without a hook,
// F1 does nothing.
#include <QString>
#include <functional>

class QWidget;

using ToolHelpHook = std::function<void(const QString &windowName, const QString &context)>;

// Replaces the hook (an empty function removes it); returns the previous one.
ToolHelpHook SetToolHelpHook(ToolHelpHook hook);

// F1 without Shift, Ctrl or Alt anywhere in the window asks the hook for the window's
// object name and the context word that `context` gives at that moment ("?" when empty).
void InstallToolHelp(QWidget *window, std::function<QString()> context = {});
