#pragma once
// A document window's undo history: the top-level edit records in the order they were
// made, and the position between those that can be undone and those that can be redone.
// Consecutive typing in one text box merges into one record.
#include <QHash>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class EditTracker;
class FlexGrid;
class frmDocument;

class UndoStack
{
public:
    UndoStack();
    ~UndoStack();
    UndoStack(const UndoStack &) = delete;
    UndoStack &operator=(const UndoStack &) = delete;

    // Adds a top-level record: merged into the last one when both are typing in the same
    // text box with nothing to redo, otherwise stored after the records that can be
    // undone (the redo records are dropped). Returns the record as kept, or nullptr
    // when the merge found the text back where it was and dropped both.
    EditTracker *AddToStack(std::unique_ptr<EditTracker> anEdit);
    bool CanUndo() const { return m_position >= 1; }
    bool CanRedo() const { return m_position < Count(); }
    // Undoes the record before the position / redoes the one at it; nothing when none.
    void Undo(frmDocument &aDoc);
    void Redo(frmDocument &aDoc);
    // Names of the kinds of the next undo and redo ("" when there is none).
    QString UndoType() const;
    QString RedoType() const;
    // Drops the records that could be redone: a step taken back because it failed
    // half-way must not come back by Redo.
    void DiscardRedo();
    // Drops every record (and a waiting compound head). Between commands only: the head
    // of an open compound edit would go with it.
    void Clear();
    // Called by a record being applied after it switched the grid's painting off; the
    // grid paints again once the whole record is applied.
    void AddHiddenGrid(FlexGrid *gr);

    // A compound head waits here until its first record arrives, so that a command
    // that changes nothing leaves no undo step. Holding a head drops one held before.
    EditTracker *HoldHead(std::unique_ptr<EditTracker> head);
    EditTracker *HeldHead() const { return m_held.get(); }
    // Puts the held head on the stack (AddToStack); returns it, or nullptr when none.
    EditTracker *CommitHead();
    void DropHead();

    int Count() const { return int(m_items.size()); }
    int Position() const { return m_position; }
    EditTracker *Item(int index) const;

private:
    void ResetHiddenGrids() { m_hiddenGrids.clear(); }
    void RedrawHiddenGrids();

    std::vector<std::unique_ptr<EditTracker>> m_items;
    int m_position = 0;
    std::unique_ptr<EditTracker> m_held;
    QHash<QString, QPointer<FlexGrid>> m_hiddenGrids;
};
