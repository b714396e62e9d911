/*
 * Shows every message box of the program, or hands the request to a responder set in its place.
 * MsgBox splits the style into button set, icon and default button. When a responder is set, it
 * answers. Otherwise a QMessageBox is built from the two tables below, framed, kept in reach while
 * modal, and its clicked standard button is mapped back to an answer code.
 */
#include "platform/MessageBox.h"

#include "platform/BusyWait.h"
#include "platform/ModalWindows.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {
MessageResponder &responder()
{
    // Starts empty, so real boxes are shown until SetMessageResponder installs a function.
    static MessageResponder r;
    return r;
}

struct ButtonDef {
    QMessageBox::StandardButton button;
    int answer;
};

// The list order is the order defaultButton indexes into. Unknown sets fall back to a lone OK, as
// vbOKOnly does.
QList<ButtonDef> buttonsFor(int set)
{
    switch (set) {
    case vbOKCancel:
        return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel:
        return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default:
        return {{QMessageBox::Ok, vbOK}};
    }
}

QMessageBox::Icon iconFor(int icon)
{
    switch (icon) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}
} // namespace

MessageResponder SetMessageResponder(MessageResponder r)
{
    MessageResponder old = std::move(responder());
    responder() = std::move(r);
    return old;
}

int MsgBox(const QString &text, int style, const QString &title, QWidget *parent)
{
    MessageRequest req{text, title.isEmpty() ? QStringLiteral("Maltwright") : title, style};
    // Called before the responder check, so scripted answers pass through it just as real boxes
    // do.
    KeepHeldInput();
    if (responder())
        return responder()(req);

    QMessageBox box(iconFor(req.icon()), req.title, req.text, QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    const QList<ButtonDef> defs = buttonsFor(req.buttons());
    for (const ButtonDef &d : defs)
        box.addButton(d.button);
    // The default index is clamped to the last button: vbDefaultButton3 (index 2) on vbYesNo gives
    // min(2, 1) = 1, that is No.
    const int def = std::min<int>(req.defaultButton(), int(defs.size()) - 1);
    box.setDefaultButton(defs[def].button);
    const bool hasCancel =
        std::any_of(defs.begin(), defs.end(), [](const ButtonDef &d) { return d.answer == vbCancel; });
    box.setEscapeButton(hasCancel ? QMessageBox::Cancel : defs.last().button);
    FrameModalDialog(box);
    KeepModalWindowsInReach();
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    // A result that matches no button in the set falls through to the Cancel-or-last answer, the
    // same one the escape button gives.
    for (const ButtonDef &d : defs)
        if (d.button == clicked)
            return d.answer;
    return hasCancel ? vbCancel : defs.last().answer;
}
