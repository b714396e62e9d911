// The document window's keyboard shortcuts: Ctrl+Page Down and Ctrl+Page Up page through
// the tabs; Ctrl++ (the keypad's plus, or a plus key of its own) or Ctrl+=, Ctrl+-,
// Ctrl+Insert, Shift+Insert, Shift+Delete and Delete mirror the Edit menu's Insert Row,
// Delete Row, Copy, Paste, Cut and Delete and act only while those items are enabled.
// They are Qt actions of the window, active while the focus is inside it, so a key
// reaches its command once, ahead of the focused control (a text box leaves these keys to
// them, EditPopupMenu.cpp; a grid's open cell editor keeps its own). A tab key that would
// leave the first or last tab is not taken, so the focused control still gets it; the
// other keys are always taken. Each key counts only with the shift state it names.
#include "editor/DocumentInside.h"

#include "editor/DocumentHost.h"
#include "platform/FlexGrid.h"
#include "platform/GuardedCall.h"

#include <QAction>
#include <QKeyEvent>
#include <QTabWidget>

namespace {

struct Shortcut {
    const char *name;
    std::initializer_list<QKeyCombination> keys;
    void (*run)(frmDocument &doc);
    // Whether the key is taken at all in the window's present state (nullptr: always).
    bool (*takes)(const frmDocument &doc);
    // The command's words in its error report, as the Edit menu's ("Error during copy:").
    const char *what;
};

void NextTab(frmDocument &doc)
{
    Inside(doc).SSTab1->setCurrentIndex(Inside(doc).SSTab1->currentIndex() + 1);
}

void PreviousTab(frmDocument &doc)
{
    Inside(doc).SSTab1->setCurrentIndex(Inside(doc).SSTab1->currentIndex() - 1);
}

bool HasNextTab(const frmDocument &doc)
{
    return Inside(doc).SSTab1->currentIndex() < Inside(doc).SSTab1->count() - 1;
}

bool HasPreviousTab(const frmDocument &doc)
{
    return Inside(doc).SSTab1->currentIndex() >= 1;
}

// An Edit menu command, run only while its menu item is enabled.
template <bool (CommandState::*enabled)() const, void (frmDocument::*command)()> void WhenEnabled(frmDocument &doc)
{
    if ((Host().*enabled)())
        (doc.*command)();
}

const Shortcut Shortcuts[] = {
    {"actNextTab", {Qt::CTRL | Qt::Key_PageDown}, &NextTab, &HasNextTab, "next tab"},
    {"actPreviousTab", {Qt::CTRL | Qt::Key_PageUp}, &PreviousTab, &HasPreviousTab, "previous tab"},
    {"actInsertRow",
     {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal},
     &WhenEnabled<&CommandState::InsertEnabled, &frmDocument::InsertRow>,
     nullptr,
     "insert row"},
    {"actDeleteRow",
     {Qt::CTRL | Qt::Key_Minus},
     &WhenEnabled<&CommandState::DeleteEnabled, &frmDocument::DeleteRow>,
     nullptr,
     "delete row"},
    {"actCopy",
     {Qt::CTRL | Qt::Key_Insert},
     &WhenEnabled<&CommandState::CopyEnabled, &frmDocument::Copy>,
     nullptr,
     "copy"},
    {"actPaste",
     {Qt::SHIFT | Qt::Key_Insert},
     &WhenEnabled<&CommandState::PasteEnabled, &frmDocument::Paste>,
     nullptr,
     "paste"},
    {"actCut",
     {Qt::SHIFT | Qt::Key_Delete},
     &WhenEnabled<&CommandState::CutEnabled, &frmDocument::Cut>,
     nullptr,
     "cut"},
    {"actClear",
     {QKeyCombination(Qt::Key_Delete)},
     &WhenEnabled<&CommandState::ClearEnabled, &frmDocument::Clear>,
     nullptr,
     "delete"},
};

// The key combination of a key code with FlexShift bits.
QKeyCombination Combination(int KeyCode, int Shift)
{
    Qt::KeyboardModifiers modifiers;
    if (Shift & flexShiftMask)
        modifiers |= Qt::ShiftModifier;
    if (Shift & flexCtrlMask)
        modifiers |= Qt::ControlModifier;
    if (Shift & flexAltMask)
        modifiers |= Qt::AltModifier;
    return QKeyCombination(modifiers, Qt::Key(KeyCode));
}

bool IsShortcut(QKeyCombination pressed)
{
    for (const Shortcut &s : Shortcuts) {
        for (QKeyCombination key : s.keys) {
            if (key == pressed)
                return true;
        }
    }
    return false;
}

// The toolkit looks a key up among the shortcuts also as the key its Shift made: X reports
// Ctrl+Shift+= as Ctrl+Shift+Plus, which would run Ctrl++. So a key with Shift whose
// unshifted state names a shortcut of the window, and which is none itself, is claimed
// from the lookup and reaches the focused control as typed.
class ExactShiftState : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
        const Qt::Key code = Qt::Key(key->key());
        if (!(held & Qt::ShiftModifier) || IsShortcut(QKeyCombination(held, code))
            || !IsShortcut(QKeyCombination(held & ~Qt::ShiftModifier, code)))
            return false;
        event->accept();
        return true;
    }
};

} // namespace

void frmDocument::CreateShortcuts()
{
    // As the Edit menu's commands, a failure is reported and goes no further.
    for (const Shortcut &s : Shortcuts)
        AddKeyCommand(this, s.name, s.keys, Qt::WidgetWithChildrenShortcut, s.what,
                      [this, run = s.run] { run(*this); });
    installEventFilter(new ExactShiftState(this));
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
    const QKeyCombination pressed = Combination(KeyCode, Shift);
    for (QAction *action : actions()) {
        for (const QKeySequence &keys : action->shortcuts()) {
            if (keys[0] != pressed || !action->isEnabled())
                continue;
            action->trigger();
            KeyCode = 0;
            Shift = 0;
            return;
        }
    }
}
