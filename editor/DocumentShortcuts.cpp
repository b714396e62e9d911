// The document window's keyboard shortcuts: Ctrl+Page Down and Ctrl+Page Up page through
// the tabs, Ctrl++ (or Ctrl+=) and Ctrl+- mirror the Edit menu's Insert Row and Delete Row
// and act only while those items are enabled. They are Qt actions of the window, active
// while the focus is inside it, so a key reaches its command once, ahead of the focused
// control. A tab key that would leave the first or last tab is not taken, so the focused
// control still gets it; the row keys are always taken.
#include "editor/frmDocument.h"

#include "editor/DocumentHost.h"
#include "platform/FlexGrid.h"

#include <QAction>
#include <QTabWidget>

namespace {

struct Shortcut {
    const char *name;
    std::initializer_list<Qt::Key> keys; // each with Ctrl
    void (*run)(frmDocument &doc);
    // Whether the key is taken at all in the window's present state (nullptr: always).
    bool (*takes)(const frmDocument &doc);
};

void NextTab(frmDocument &doc)
{
    doc.SSTab1->setCurrentIndex(doc.SSTab1->currentIndex() + 1);
}

void PreviousTab(frmDocument &doc)
{
    doc.SSTab1->setCurrentIndex(doc.SSTab1->currentIndex() - 1);
}

bool HasNextTab(const frmDocument &doc)
{
    return doc.SSTab1->currentIndex() < doc.SSTab1->count() - 1;
}

bool HasPreviousTab(const frmDocument &doc)
{
    return doc.SSTab1->currentIndex() >= 1;
}

void InsertRowKey(frmDocument &doc)
{
    if (Host().InsertEnabled())
        doc.InsertRow();
}

void DeleteRowKey(frmDocument &doc)
{
    if (Host().DeleteEnabled())
        doc.DeleteRow();
}

const Shortcut Shortcuts[] = {
    {"actNextTab", {Qt::Key_PageDown}, &NextTab, &HasNextTab},
    {"actPreviousTab", {Qt::Key_PageUp}, &PreviousTab, &HasPreviousTab},
    {"actInsertRow", {Qt::Key_Plus, Qt::Key_Equal}, &InsertRowKey, nullptr},
    {"actDeleteRow", {Qt::Key_Minus}, &DeleteRowKey, nullptr},
};

} // namespace

void frmDocument::CreateShortcuts()
{
    for (const Shortcut &s : Shortcuts) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(s.name));
        QList<QKeySequence> keys;
        for (Qt::Key key : s.keys)
            keys << QKeySequence(Qt::CTRL | key);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, [this, run = s.run] { run(*this); });
        addAction(action);
    }
    UpdateShortcuts();
}

void frmDocument::UpdateShortcuts()
{
    for (const Shortcut &s : Shortcuts) {
        if (auto *action = findChild<QAction *>(QString::fromLatin1(s.name), Qt::FindDirectChildrenOnly))
            action->setEnabled(!s.takes || s.takes(*this));
    }
}

void frmDocument::Form_KeyDown(int &KeyCode, int &Shift)
{
    if (Shift != flexCtrlMask)
        return;
    for (QAction *action : actions()) {
        for (const QKeySequence &keys : action->shortcuts()) {
            if (keys[0].key() != KeyCode || !action->isEnabled())
                continue;
            action->trigger();
            KeyCode = 0;
            Shift = 0;
            return;
        }
    }
}
