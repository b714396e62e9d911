#include "editor/EditTracker.h"

#include "editor/DocumentInside.h"
#include "editor/OptionButtonGroup.h"
#include "editor/TextBoxes.h"
#include "editor/UndoStack.h"
#include "platform/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>

#include <vector>

EditTracker::~EditTracker()
{
    Cleanup();
}

void EditTracker::SetControlID(const QString &aName, int anIndex)
{
    m_controlName = aName;
    m_controlIndex = anIndex;
}

QString EditTracker::GetControlID() const
{
    if (m_controlIndex >= 0)
        return m_controlName + QLatin1Char('(') + QString::number(m_controlIndex) + QLatin1Char(')');
    return m_controlName;
}

void EditTracker::SetLocation(int row, int col)
{
    m_row = row;
    m_col = col;
}

void EditTracker::SetSelection(int row, int height, int col, int width)
{
    m_selRow = row;
    m_selHeight = height;
    m_selCol = col;
    m_selWidth = width;
}

void EditTracker::GetSelection(int &row, int &height, int &col, int &width) const
{
    row = m_selRow;
    height = m_selHeight;
    col = m_selCol;
    width = m_selWidth;
}

QString EditTracker::ChangeTypeName() const
{
    return ChangeTypeName(ChangeType);
}

QString EditTracker::ChangeTypeName(int changeType)
{
    static const char *const names[] = {"Typing", "Selection",  "Cut",        "Delete",      "Paste",
                                        "Abort",  "Insert Row", "Delete Row", "Calculation", "Sort"};
    if (changeType < 0 || changeType > 9)
        return QString();
    return QString::fromLatin1(names[changeType]);
}

void EditTracker::AddNext(std::unique_ptr<EditTracker> anEdit)
{
    // Walk iteratively: the chain of a large paste can be long.
    EditTracker *last = this;
    while (last->m_next)
        last = last->m_next.get();
    last->m_next = std::move(anEdit);
}

bool EditTracker::ChainIsEmpty() const
{
    for (const EditTracker *e = m_next.get(); e; e = e->m_next.get()) {
        if (e->ControlType != ectNone)
            return false;
    }
    return true;
}

void EditTracker::Cleanup()
{
    // Unlink front to back so that a long chain is not destroyed by deep recursion.
    std::unique_ptr<EditTracker> next = std::move(m_next);
    while (next)
        next = std::move(next->m_next);
}

namespace {

bool MovesRows(const EditTracker &e)
{
    return e.ChangeType == ectInsertRow || e.ChangeType == ectDeleteRow || e.ChangeType == ectSort;
}

} // namespace

void EditTracker::ApplyAll(const std::vector<EditTracker *> &order, bool undo, frmDocument &aDoc, UndoStack *theStack)
{
    const auto apply = [&](EditTracker *e) {
        if (undo)
            e->ApplyChange(aDoc, e->OldValue, e->NewValue, e->m_selCol, e->m_selWidth, theStack);
        else
            e->ApplyChange(aDoc, e->NewValue, e->OldValue, e->m_selRow, e->m_selHeight, theStack);
    };
    for (EditTracker *e : order)
        apply(e);
    // The head of a lookup is put back last on undo, and its processing looks its value up
    // again (a water profile, a hop's alpha acid), overwriting cells its chain had just put
    // back. Those cells get their recorded value once more; only those applied after the
    // last row move, as the cells before it no longer sit where they were recorded.
    size_t from = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (MovesRows(*order[i]))
            from = i + 1;
    }
    for (size_t i = from; i < order.size(); ++i) {
        EditTracker *e = order[i];
        if (!e->Holds(aDoc, undo ? e->OldValue : e->NewValue))
            apply(e);
    }
}

void EditTracker::ApplyUndo(frmDocument &aDoc, UndoStack *theStack)
{
    std::vector<EditTracker *> chain;
    for (EditTracker *e = this; e; e = e->m_next.get())
        chain.push_back(e);
    ApplyAll(std::vector<EditTracker *>(chain.rbegin(), chain.rend()), true, aDoc, theStack);
}

void EditTracker::ApplyRedo(frmDocument &aDoc, UndoStack *theStack)
{
    std::vector<EditTracker *> chain;
    for (EditTracker *e = this; e; e = e->m_next.get())
        chain.push_back(e);
    ApplyAll(chain, false, aDoc, theStack);
}

bool EditTracker::Holds(frmDocument &aDoc, const QVariant &value) const
{
    // Only cell values and texts can be overwritten by another record's processing.
    if (ChangeType == ectInsertRow || ChangeType == ectDeleteRow || ChangeType == ectSort)
        return true;
    QObject *control = ControlType == ectNone ? nullptr : Inside(aDoc).GetControlObject(GetControlID());
    if (ControlType == ectGrid) {
        auto *grid = qobject_cast<FlexGrid *>(control);
        if (!grid || m_row >= grid->Rows() || m_col >= grid->Cols())
            return true;
        // A computed cell's record holds the cell's data (a salt's yield).
        if (grid->Data().IsReadOnlyMarked(m_row, m_col))
            return grid->CellData(m_row, m_col) == value;
        const int check = grid->CellChecked(m_row, m_col);
        const QString shown = check != flexNoCheckbox ? QString::number(check) : grid->TextMatrix(m_row, m_col);
        return shown == value.toString();
    }
    if (ControlType == ectTextBox) {
        if (auto *line = qobject_cast<QLineEdit *>(control))
            return line->text() == value.toString();
        if (auto *edit = qobject_cast<QTextEdit *>(control))
            return edit->toPlainText() == value.toString();
    }
    return true;
}

namespace {

void PutComboValue(QComboBox *box, const QVariant &value)
{
    const int before = box->currentIndex();
    if (box->isEditable()) {
        box->setEditText(value.toString());
    } else {
        const int wanted = value.toInt();
        for (int i = 0; i < box->count(); ++i) {
            if (box->itemData(i).toInt() == wanted) {
                box->setCurrentIndex(i);
                break;
            }
        }
        if (box->currentIndex() < 0 && box->count() > 0)
            box->setCurrentIndex(0);
    }
    // A list changed by code runs its click handling, as a user's choice does.
    if (box->currentIndex() != before && box->currentIndex() >= 0)
        emit box->activated(box->currentIndex());
}

// First non-fixed row of a grid at or above `row` whose row data is not the read-only marker.
int WritableRowAtOrAbove(const FlexGrid *grid, int row)
{
    const int first = grid->FixedRows();
    int r = row;
    while (r > first && grid->RowData(r).toString() == ReadOnlyMarker)
        --r;
    return qMax(r, first);
}

// False when the recorded cell no longer exists, so there is nothing to follow up.
bool ApplyGridChange(frmDocument &aDoc, FlexGrid *grid, const EditTracker &edit, const QVariant &value,
                     UndoStack *theStack)
{
    if (theStack) {
        grid->SetRedraw(false);
        theStack->AddHiddenGrid(grid);
    }
    switch (edit.ChangeType) {
    case ectDeleteRow:
        if (value.toBool()) {
            grid->SetRow(edit.Row());
            Inside(aDoc).DeleteRowForGrid(grid);
        } else {
            bool append = false;
            if (grid->Rows() > edit.Row()) {
                grid->SetRow(edit.Row());
            } else if (grid->Rows() > grid->FixedRows()) {
                grid->SetRow(grid->Rows() - 1);
                append = true;
            }
            Inside(aDoc).InsertRowForGrid(grid, append);
        }
        break;
    case ectInsertRow:
        if (value.toBool()) {
            grid->SetRow(edit.Row());
            Inside(aDoc).InsertRowForGrid(grid, edit.Col() != 0);
        } else {
            const int from = edit.Col() != 0 ? grid->Rows() - 1 : edit.Row();
            grid->SetRow(WritableRowAtOrAbove(grid, from));
            Inside(aDoc).DeleteRowForGrid(grid);
        }
        break;
    case ectSort:
        Inside(aDoc).OrderGrid(grid, value.value<QList<int>>(), edit.Col(), edit.Row());
        grid->SetRow(grid->FixedRows());
        grid->SetCol(edit.Col());
        break;
    default: {
        if (edit.Row() >= grid->Rows() || edit.Col() >= grid->Cols())
            return false;
        if (grid->Data().IsReadOnlyMarked(edit.Row(), edit.Col()))
            grid->SetCellData(edit.Row(), edit.Col(), value);
        else if (grid->CellChecked(edit.Row(), edit.Col()) != flexNoCheckbox)
            grid->SetCellChecked(edit.Row(), edit.Col(), value.toInt());
        else
            grid->SetTextMatrix(edit.Row(), edit.Col(), value.toString());
        int row = 0;
        int height = 0;
        int col = 0;
        int width = 0;
        edit.GetSelection(row, height, col, width);
        // Undo and redo select the same block; a grid that shrank meanwhile clips it.
        const int lastRow = grid->Rows() - 1;
        const int lastCol = grid->Cols() - 1;
        if (row <= lastRow && col <= lastCol && height > 0 && width > 0)
            grid->Select(row, col, qMin(row + height - 1, lastRow), qMin(col + width - 1, lastCol));
        break;
    }
    }
    return true;
}

} // namespace

void EditTracker::ApplyChange(frmDocument &aDoc, const QVariant &value, const QVariant &otherValue, int selStart,
                              int selLength, UndoStack *theStack)
{
    // The page the change was made on comes to the front.
    if (TabNumber >= 0 && Inside(aDoc).SSTab1 && Inside(aDoc).SSTab1->currentIndex() != TabNumber)
        Inside(aDoc).SSTab1->setCurrentIndex(TabNumber);
    // A compound head only brings its page.
    if (ControlType == ectNone)
        return;
    // A control that is gone has nothing to put back.
    QObject *control = Inside(aDoc).GetControlObject(GetControlID());
    if (!control)
        return;
    // The control takes the focus when it can be seen; on a hidden page it is left alone.
    if (auto *group = qobject_cast<OptionButtonGroup *>(control)) {
        if (group->Visible())
            group->SetFocus();
    } else if (auto *widget = qobject_cast<QWidget *>(control)) {
        if (widget->isVisible() && aDoc.focusWidget() != widget && !widget->isAncestorOf(aDoc.focusWidget()))
            widget->setFocus();
    }
    // The recorded value goes back in the control's own way.
    switch (ControlType) {
    case ectTextBox:
        PutBoxText(control, value.toString(), selStart, selLength);
        break;
    case ectComboBox:
        if (auto *box = qobject_cast<QComboBox *>(control))
            PutComboValue(box, value);
        break;
    case ectGrid: {
        auto *grid = qobject_cast<FlexGrid *>(control);
        if (!grid || !ApplyGridChange(aDoc, grid, *this, value, theStack))
            return;
        break;
    }
    case ectCheckBox:
        if (auto *box = qobject_cast<QCheckBox *>(control))
            box->setChecked(value.toBool());
        break;
    case ectOptionGroup:
        if (auto *group = qobject_cast<OptionButtonGroup *>(control))
            group->ChangeValue(value.toString());
        break;
    default:
        break;
    }
    // Row insertion, deletion and reordering keep their own books.
    if (ChangeType != ectInsertRow && ChangeType != ectDeleteRow && ChangeType != ectSort)
        Inside(aDoc).AfterUndoRedo(control, ControlType, value, otherValue, m_row, m_col);
}
