/*
 * Keeps owned edit records in a vector with a position: records before it undo, those from it on
 * redo. Adding a record drops the redo part, except that typing in the same text box replaces the
 * last record, so one undo takes back the whole run. Undo and Redo repaint, even on a throw, the
 * grids a record hid. A compound head stays apart in m_held until CommitHead passes it through
 * AddToStack.
 */
#include "editor/UndoStack.h"

#include "editor/DocumentInside.h"
#include "editor/EditTracker.h"
#include "platform/FlexGrid.h"

UndoStack::UndoStack()
{
    Clear();
}

UndoStack::~UndoStack()
{
    Clear();
}

namespace {

bool IsTyping(const EditTracker &e)
{
    return e.ControlType == ectTextBox && e.ChangeType == ectTyping;
}

} // namespace

EditTracker *UndoStack::AddToStack(std::unique_ptr<EditTracker> anEdit)
{
    if (!anEdit)
        return nullptr;
    // Merging happens only when nothing can be redone.
    if (m_position >= 1 && m_position == Count()) {
        EditTracker &last = *m_items[size_t(m_position - 1)];
        if (IsTyping(last) && IsTyping(*anEdit) && last.GetControlID() == anEdit->GetControlID()) {
            // E.g. a run that began at "ab" and is typed back to "ab" leaves no step at all.
            if (last.OldValue == anEdit->NewValue) {
                // The text is back where the run of typing began: no step is left.
                m_items.pop_back();
                --m_position;
                return nullptr;
            }
            // The merged record keeps the text from before the run's first keystroke, so undo
            // restores it.
            anEdit->OldValue = last.OldValue;
            int row = 0, height = 0, col = 0, width = 0;
            int lastRow = 0, lastHeight = 0, lastCol = 0, lastWidth = 0;
            anEdit->GetSelection(row, height, col, width);
            last.GetSelection(lastRow, lastHeight, lastCol, lastWidth);
            // The merged record carries the column and width of the run's earlier selection.
            anEdit->SetSelection(row, height, lastCol, lastWidth);
            m_items[size_t(m_position - 1)] = std::move(anEdit);
            return m_items[size_t(m_position - 1)].get();
        }
    }
    // Cuts off every record from the position on, the ones that could be redone.
    m_items.resize(size_t(m_position));
    m_items.push_back(std::move(anEdit));
    m_position = Count();
    return m_items.back().get();
}

void UndoStack::Undo(frmDocument &aDoc)
{
    if (!CanUndo())
        return;
    // The position moves first, so the record just before it is the one undone.
    --m_position;
    ResetHiddenGrids();
    // The grids paint again even when applying the record throws.
    struct Redraw {
        UndoStack *stack;
        ~Redraw() { stack->RedrawHiddenGrids(); }
    } redraw{this};
    m_items[size_t(m_position)]->ApplyUndo(aDoc, this);
}

void UndoStack::Redo(frmDocument &aDoc)
{
    if (!CanRedo())
        return;
    ResetHiddenGrids();
    {
        struct Redraw {
            UndoStack *stack;
            ~Redraw() { stack->RedrawHiddenGrids(); }
        } redraw{this};
        m_items[size_t(m_position)]->ApplyRedo(aDoc, this);
    }
    // Advanced only once ApplyRedo returns; a throw leaves the position where it was.
    ++m_position;
}

QString UndoStack::UndoType() const
{
    return CanUndo() ? m_items[size_t(m_position - 1)]->ChangeTypeName() : QString();
}

QString UndoStack::RedoType() const
{
    return CanRedo() ? m_items[size_t(m_position)]->ChangeTypeName() : QString();
}

void UndoStack::DiscardRedo()
{
    m_items.erase(m_items.begin() + m_position, m_items.end());
}

void UndoStack::Clear()
{
    m_items.clear();
    m_position = 0;
    m_held.reset();
}

void UndoStack::AddHiddenGrid(FlexGrid *gr)
{
    if (!gr)
        return;
    const QString key = gr->objectName();
    // One grid per object name; a second grid with the same name is not kept.
    if (!m_hiddenGrids.contains(key))
        m_hiddenGrids.insert(key, gr);
}

void UndoStack::RedrawHiddenGrids()
{
    // Copied first because ResetHiddenGrids empties the set; a grid destroyed since has a null
    // QPointer and is skipped.
    const auto grids = m_hiddenGrids;
    ResetHiddenGrids();
    for (auto it = grids.cbegin(); it != grids.cend(); ++it) {
        if (it.value())
            it.value()->SetRedraw(true);
    }
}

EditTracker *UndoStack::HoldHead(std::unique_ptr<EditTracker> head)
{
    m_held = std::move(head);
    return m_held.get();
}

void UndoStack::DropHead()
{
    m_held.reset();
}

EditTracker *UndoStack::CommitHead()
{
    if (!m_held)
        return nullptr;
    return AddToStack(std::move(m_held));
}

EditTracker *UndoStack::Item(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[size_t(index)].get();
}
