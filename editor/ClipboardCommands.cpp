// The Edit commands Select All, Copy, Cut, Paste and Clear on the focused text box or
// grid. Text travels as plain text, grid cells as a block through the main window's
// clipboard (editor/ClipboardBlock.h); pasted and cleared cells go through the block
// writer, so they are checked, looked up, recalculated and recorded as typed cells are.
#include "editor/DocumentInside.h"

#include "core/AppSettings.h"
#include "core/SharedRoutines.h"
#include "editor/DocumentHost.h"
#include "editor/GridDescription.h"
#include "editor/RecipeGridSupport.h"
#include "editor/TextBoxes.h"
#include "platform/FlexGrid.h"
#include "platform/GuardedCall.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTextEdit>

#include <algorithm>

namespace {

const QString PasteFailed = QStringLiteral("Paste Failed");

// A text box or grid of the window itself (not the inner parts of other controls).
bool IsTextBox(const frmDocument &doc, const QWidget *w)
{
    return w && (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w))
           && Inside(doc).GetControlObject(w->objectName()) == w;
}

FlexGrid *GridOf(const frmDocument &doc, QWidget *w)
{
    auto *grid = qobject_cast<FlexGrid *>(w);
    return DescriptionOf(doc, grid) ? grid : nullptr;
}

// The selected block: from the current cell to the selection's far corner, either way.
struct CellBlock {
    int Row, Rows, Col, Cols;
};

CellBlock SelectionOf(const FlexGrid *grid)
{
    return {std::min(grid->Row(), grid->RowSel()), std::abs(grid->RowSel() - grid->Row()) + 1,
            std::min(grid->Col(), grid->ColSel()), std::abs(grid->ColSel() - grid->Col()) + 1};
}

// The command on the focused control: its text routine for a text box, its grid routine
// (after any edit in progress is committed) for a grid, nothing for anything else.
template <typename OnText, typename OnGrid> void Dispatch(frmDocument &doc, OnText onText, OnGrid onGrid)
{
    QWidget *active = Inside(doc).ActiveControl();
    if (IsTextBox(doc, active)) {
        onText(active);
    } else if (FlexGrid *grid = GridOf(doc, active)) {
        doc.FlushEdits();
        onGrid(grid);
    }
}

// ---- Text boxes

void CopyTextSelection(QWidget *box)
{
    int start = 0;
    int length = 0;
    BoxSelection(box, start, length);
    if (length >= 1)
        Host().SetClipboard(DocumentInside::BoxText(box).mid(start, length), 0, 0);
}

// Replaces `count` characters at the selection's start with `insert`, which is left
// selected, as one undo step of kind changeType. Display-only boxes are left alone.
void ReplaceTextSelection(frmDocument &doc, QWidget *box, int changeType, int count, const QString &insert)
{
    if (!CanEditControl(box))
        return;
    const CompoundEditScope step(doc, changeType);
    const QString old = DocumentInside::BoxText(box);
    int start = 0;
    int length = 0;
    BoxSelection(box, start, length);
    const QString text = old.left(start) + insert + old.mid(start + count);
    PutBoxText(box, text, start, int(insert.size()));
    // The box's own typing recorder must not record this change again.
    Inside(doc).EditStartText = DocumentInside::BoxText(box);
    Inside(doc).RecordEdit(box->objectName(), old, Inside(doc).EditStartText, ectTextBox, changeType, -1, start,
                           int(insert.size()), start, length);
}

void ClearTextSelection(frmDocument &doc, QWidget *box)
{
    int start = 0;
    int length = 0;
    BoxSelection(box, start, length);
    // Nothing selected: the character after the caret, as the Delete key removes it.
    ReplaceTextSelection(doc, box, ectDelete, length > 0 ? length : 1, QString());
}

void PasteIntoText(frmDocument &doc, QWidget *box)
{
    int start = 0;
    int length = 0;
    BoxSelection(box, start, length);
    QString text = Host().GetClipboard();
    // A one-line box takes the first line of a text cut from the notes.
    const qsizetype lineEnd = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (qobject_cast<QLineEdit *>(box) && lineEnd >= 0)
        text.truncate(lineEnd);
    ReplaceTextSelection(doc, box, ectPaste, length, text);
}

// ---- Grids

void CopyGridSelection(FlexGrid *grid)
{
    CellBlock b = SelectionOf(grid);
    int rowHeaders = 0;
    int colHeaders = 0;
    // Whole columns carry their header rows, whole rows their label columns.
    if (SettingsOrDefaults().CopyHeaders) {
        if (b.Row == grid->FixedRows() && b.Rows == grid->Rows() - grid->FixedRows()) {
            rowHeaders = grid->FixedRows();
            b.Row = 0;
            b.Rows += rowHeaders;
        }
        if (b.Col == grid->FixedCols() && b.Cols == grid->Cols() - grid->FixedCols()) {
            colHeaders = grid->FixedCols();
            b.Col = 0;
            b.Cols += colHeaders;
        }
    }
    ClipBlock block;
    block.reserve(size_t(b.Rows));
    for (int i = 0; i < b.Rows; ++i) {
        QStringList cells;
        for (int j = 0; j < b.Cols; ++j) {
            const int r = b.Row + i;
            const int c = b.Col + j;
            const int check = grid->CellChecked(r, c);
            cells << (check == flexNoCheckbox ? grid->TextMatrix(r, c)
                      : check == flexChecked  ? QStringLiteral("Yes")
                                              : QStringLiteral("No"));
        }
        block.push_back(cells);
    }
    Host().SetClipboardA(block, rowHeaders, colHeaders);
}

void PasteIntoGrid(frmDocument &doc, FlexGrid *grid)
{
    const ClipBlock block = Host().GetClipboardA();
    const int blockRows = int(block.size());
    const int blockCols = int(block.front().size());
    CellBlock b = SelectionOf(grid);
    // A single row or column of selection takes the block's size, as far as the grid goes.
    if (b.Cols == 1)
        b.Cols = std::min(blockCols, grid->Cols() - b.Col);
    if (b.Rows == 1)
        b.Rows = std::min(blockRows, grid->Rows() - b.Row);
    if (!SettingsOrDefaults().PasteMismatchSize && (b.Rows % blockRows != 0 || b.Cols % blockCols != 0)) {
        MsgBox(QStringLiteral("The data in the clipboard has a different size/shape than the selection"), vbOKOnly,
               PasteFailed);
        return;
    }
    bool valid = false;
    {
        const WaitCursor busy;
        grid->Select(b.Row, b.Col, b.Row + b.Rows - 1, b.Col + b.Cols - 1);
        valid = Inside(doc).ValidateCellRange(grid, b.Row, b.Col, b.Rows, b.Cols, block);
        if (valid)
            Inside(doc).SetCellRange(grid, b.Row, b.Col, b.Rows, b.Cols, block, false);
    }
    if (!valid)
        MsgBox(QStringLiteral("The clipboard contains data which are not valid entries for this grid"), vbOKOnly,
               PasteFailed);
}

} // namespace

void frmDocument::ClearGridSelection(FlexGrid *grid, bool toggle)
{
    const CellBlock b = SelectionOf(grid);
    const CompoundEditScope clear(*this, ectDelete);
    SetCellRange(grid, b.Row, b.Col, b.Rows, b.Cols, {QStringList{QString()}}, toggle);
}

void frmDocument::SelectAll()
{
    GuardedCall(CommandErrorBox(QStringLiteral("select all")), [this] {
        Dispatch(
            *this,
            [](QWidget *box) {
                if (auto *line = qobject_cast<QLineEdit *>(box))
                    line->selectAll();
                else if (auto *edit = qobject_cast<QTextEdit *>(box))
                    edit->selectAll();
            },
            [](FlexGrid *grid) {
                grid->Select(grid->FixedRows(), grid->FixedCols(), grid->Rows() - 1, grid->Cols() - 1);
            });
    });
}

void frmDocument::Copy()
{
    Dispatch(*this, &CopyTextSelection, &CopyGridSelection);
}

void frmDocument::Cut()
{
    GuardedCall(CommandErrorBox(QStringLiteral("cut")), [this] {
        if (!ActiveControl())
            return;
        // The deletions join the "Cut" step.
        const CompoundEditScope cut(*this, ectCut);
        Dispatch(
            *this,
            [this](QWidget *box) {
                CopyTextSelection(box);
                ClearTextSelection(*this, box);
            },
            [this](FlexGrid *grid) {
                CopyGridSelection(grid);
                ClearGridSelection(grid, false);
            });
    });
}

void frmDocument::Paste()
{
    GuardedCall(CommandErrorBox(QStringLiteral("paste")), [this] {
        if (Host().GetClipboardSize() == 0)
            return;
        Dispatch(
            *this, [this](QWidget *box) { PasteIntoText(*this, box); },
            [this](FlexGrid *grid) { PasteIntoGrid(*this, grid); });
    });
}

void frmDocument::Clear()
{
    GuardedCall(CommandErrorBox(QStringLiteral("delete")), [this] {
        Dispatch(
            *this, [this](QWidget *box) { ClearTextSelection(*this, box); },
            [this](FlexGrid *grid) { ClearGridSelection(grid, false); });
    });
}
