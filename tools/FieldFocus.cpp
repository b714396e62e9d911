/*
 * Implements the focus helpers declared in the header. Deferred work runs through zero-delay
 * timers, so it happens after Qt has finished the current focus move or mouse press. Each deferred
 * lambda holds a QPointer, so a box deleted in the meantime is skipped, while GiveFocusBack still
 * runs `done`.
 */
#include "tools/FieldFocus.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

void SelectAll(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

} // namespace

bool LeavesBox(const QWidget *box, const QEvent *event)
{
    // The cast requires a focus event; callers pass only FocusOut events.
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && box->window()->isVisible();
}

void GiveFocusBack(QWidget *box, std::function<void()> done)
{
    QPointer<QWidget> guarded(box);
    QTimer::singleShot(0, box, [guarded, done] {
        if (guarded) {
            guarded->setFocus(Qt::OtherFocusReason);
            SelectAll(guarded);
        }
        if (done)
            done();
    });
}

void SelectAllLater(QWidget *box)
{
    QPointer<QWidget> guarded(box);
    QTimer::singleShot(0, box, [guarded] {
        if (guarded)
            SelectAll(guarded);
    });
}
