#pragma once
// Item views whose drags, drops, context menus and focus changes go to the window that
// holds them, and an item delegate whose finished in-place edits that window can refuse.
// The library's lists and trees carry node keys; a drag carries them as plain text, one
// per line. Every hook runs guarded: a failure is shown as the view's failureBox says and
// counts as a refusal (no drag, no drop, the key taken, the new name not kept).
#include "library/DragInProgress.h"
#include "library/LibraryErrorBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStyledItemDelegate>

#include <functional>

template <class View> class HookedView : public View
{
public:
    using View::View;

    // Drags start here and drops land here (on the viewport, where the rows are); the
    // hooks below decide what they do.
    void EnableHookedDragAndDrop()
    {
        this->setDragEnabled(true);
        this->setAcceptDrops(true);
        this->viewport()->setAcceptDrops(true);
        this->setDropIndicatorShown(false);
        this->setDragDropMode(QAbstractItemView::DragDrop);
    }

    // A drag starts here: the text it carries (nothing is dragged when it is empty), and
    // the calls before and after it.
    std::function<QString()> dragText;
    std::function<void()> dragStarting;
    std::function<void()> dragEnded;
    Qt::DropActions dragActions = Qt::MoveAction;
    // The effect offered over a point of the viewport, and the drop itself.
    std::function<Qt::DropAction(const QMimeData *, const QPoint &)> dragOver;
    std::function<void(const QMimeData *, const QPoint &)> dropped;
    std::function<void()> dragLeft;
    std::function<void(QContextMenuEvent *)> contextMenu;
    std::function<void()> focusEntered;
    std::function<void(QWidget *next)> focusLeft;
    // A key pressed in the view; true when the window took it.
    std::function<bool(QKeyEvent *)> keyPressed;
    // A key the view itself has handled (or passed on), right after it did.
    std::function<void(QKeyEvent *)> keyHandled;
    // How a failing hook is reported.
    ErrorBox failureBox = LibraryErrorBox();

    // True while the view handles a key, so what it changes can be told from the mouse's doing.
    bool HandlingKey() const { return m_handlingKey; }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // A key an in-place editor passes on (Enter ending the edit) is no command.
        const bool editing = this->state() == QAbstractItemView::EditingState;
        if (keyPressed && !editing && GuardedCall(failureBox, true, [&] { return keyPressed(e); }))
            return;
        m_handlingKey = true;
        View::keyPressEvent(e);
        m_handlingKey = false;
        if (keyHandled && !editing)
            GuardedCall(failureBox, [&] { keyHandled(e); });
    }
    void startDrag(Qt::DropActions) override
    {
        const QString text = dragText ? GuardedCall(failureBox, QString(), dragText) : QString();
        if (text.isEmpty())
            return;
        auto *data = new QMimeData;
        data->setText(text);
        if (dragStarting)
            GuardedCall(failureBox, dragStarting);
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        {
            const DragScope underWay;
            drag->exec(dragActions);
        }
        if (dragEnded)
            GuardedCall(failureBox, dragEnded);
    }
    void dragEnterEvent(QDragEnterEvent *e) override
    {
        if (dragOver && e->mimeData()->hasText())
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dragMoveEvent(QDragMoveEvent *e) override
    {
        const Qt::DropAction action = DropActionAt(e);
        if (action == Qt::IgnoreAction) {
            e->ignore();
            return;
        }
        e->setDropAction(action);
        e->accept();
    }
    void dragLeaveEvent(QDragLeaveEvent *e) override
    {
        if (dragLeft)
            GuardedCall(failureBox, dragLeft);
        e->accept();
    }
    void dropEvent(QDropEvent *e) override
    {
        const Qt::DropAction action = DropActionAt(e);
        if (action == Qt::IgnoreAction || !dropped
            || !GuardedCall(failureBox, [&] { dropped(e->mimeData(), e->position().toPoint()); })) {
            e->ignore();
        } else {
            e->setDropAction(action);
            e->accept();
        }
        if (dragLeft)
            GuardedCall(failureBox, dragLeft);
    }
    void contextMenuEvent(QContextMenuEvent *e) override
    {
        if (contextMenu)
            GuardedCall(failureBox, [&] { contextMenu(e); });
        else
            View::contextMenuEvent(e);
    }
    void focusInEvent(QFocusEvent *e) override
    {
        View::focusInEvent(e);
        if (focusEntered)
            GuardedCall(failureBox, focusEntered);
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        View::focusOutEvent(e);
        // The widget taking the focus is already known while this one loses it.
        if (focusLeft)
            GuardedCall(failureBox, [&] { focusLeft(QApplication::focusWidget()); });
    }

private:
    bool m_handlingKey = false;

    Qt::DropAction DropActionAt(QDropEvent *e)
    {
        if (!dragOver)
            return Qt::IgnoreAction;
        return GuardedCall(failureBox, Qt::IgnoreAction,
                           [&] { return dragOver(e->mimeData(), e->position().toPoint()); });
    }
};

// Ends an in-place edit of a name: a changed text goes to `accept`, which says whether it
// stays; an unchanged text or Esc ends the edit quietly.
class RenameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    std::function<bool(const QModelIndex &, const QString &)> accept;
    ErrorBox failureBox = LibraryErrorBox();

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line || line->text() == index.data(Qt::EditRole).toString())
            return;
        const QString text = line->text();
        if (!accept || GuardedCall(failureBox, false, [&] { return accept(index, text); }))
            model->setData(index, text, Qt::EditRole);
    }
};
