#pragma once
// The main window's command state as the document windows drive it: each member
// switches a menu item and its toolbar button to what the active document says is
// possible now (only on a change, as each member's own rule has it).
#include <QString>

class CommandState
{
public:
    virtual ~CommandState() = default;
    virtual void EnableSave(bool enable) = 0;
    virtual void EnableInsert(bool enable) = 0;
    virtual void EnableDelete(bool enable) = 0;
    virtual void EnableResizeRecipe(bool enable) = 0;
    virtual void EnableChangeStrength(bool enable) = 0;
    virtual void EnableChangeBitterness(bool enable) = 0;
    virtual void EnableChangeCarbonation(bool enable) = 0;
    // kind names the edit that would be undone or redone ("Typing", ...).
    virtual void EnableUndo(bool enable, const QString &kind) = 0;
    virtual void EnableRedo(bool enable, const QString &kind) = 0;
    virtual void EnableCopyPaste(bool CanCopy, bool CanPaste) = 0;
    // Save All from the open documents; the commands that need a stored recipe from the database.
    virtual void CheckEnableSaveAll() = 0;
    virtual void CheckEnableDelete() = 0;
    // Whether Edit > Insert Row and Edit > Delete Row are enabled now: the document's own
    // shortcuts for them act only then.
    virtual bool InsertEnabled() const = 0;
    virtual bool DeleteEnabled() const = 0;
    // Whether Edit > Cut, Copy, Paste and Delete (Clear) are enabled now, for the same
    // shortcuts.
    virtual bool CutEnabled() const = 0;
    virtual bool CopyEnabled() const = 0;
    virtual bool PasteEnabled() const = 0;
    virtual bool ClearEnabled() const = 0;
};
