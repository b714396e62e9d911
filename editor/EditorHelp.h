#pragma once
// F1 in the editor's own dialogs: the main window sets the routine that shows the help
// page of a window name and a context word. Without one, F1 does nothing.
#include <QString>

#include <functional>

class QKeyEvent;

using EditorHelpHook = std::function<void(const QString &windowName, const QString &context)>;
EditorHelpHook SetEditorHelpHook(EditorHelpHook hook); // returns the previous one

// F1 without Shift, Ctrl or Alt asks for the page of the window name and "?"; true when
// the key was that one.
bool HandleEditorHelpKey(const QKeyEvent *event, const QString &windowName);
