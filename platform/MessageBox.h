#pragma once
// The one way the program shows a message box. Windows never call QMessageBox
// themselves, so tests can answer every box through a scripted responder.
#include <QString>
#include <functional>

class QWidget;

// Button sets, icons and default-button flags combine by addition, as the
// style argument of the classic message box did.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgAnswer : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

struct MessageRequest {
    QString text;
    QString title;
    int style = vbOKOnly;

    int buttons() const { return style & 0x0F; }
    int icon() const { return style & 0xF0; }
    int defaultButton() const { return (style & 0xF00) >> 8; } // 0 = first
};

using MessageResponder = std::function<int(const MessageRequest &)>;

// Shows a modal message box and returns the answer code (vbOK, vbYes, ...).
// An empty title shows the program's name. Closing the box with the window's
// close button answers Cancel where there is one, otherwise the only/last choice.
int MsgBox(const QString &text, int style = vbOKOnly, const QString &title = QString(), QWidget *parent = nullptr);
// The same for a box a routine below the windows put into words and left to its caller.
inline int MsgBox(const MessageRequest &request, QWidget *parent = nullptr)
{
    return MsgBox(request.text, request.style, request.title, parent);
}

// Replaces the real box; pass an empty function to restore it. Returns the previous one.
MessageResponder SetMessageResponder(MessageResponder responder);
