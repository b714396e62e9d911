// The main window's Edit menu as the pop-up menu of the document's text boxes and grids
// (the right button, the context-menu key), the editing keys a text box would otherwise
// handle privately, and the grid colours.
//
// A text box keeps its own undo, redo and clipboard keys and its own right-button menu,
// which would edit outside the recipe's undo history. Here those keys go to the Edit
// menu and the window's shortcuts instead (the box does not claim them, so the shortcut
// runs; while the command is disabled the key does nothing), and the right button pops
// up the Edit menu.
#include "editor/DocumentInside.h"

#include "editor/DocumentHost.h"
#include "editor/GridDescription.h"
#include "editor/GridRowLooks.h"
#include "platform/FlexGrid.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextEdit>

namespace {

// Undo, Redo, Cut, Copy, Paste, Select All and Delete: the Edit menu's keys and the
// window's own (Ctrl+Insert, Shift+Insert, Shift+Delete, Delete).
bool IsEditingKey(const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        return true;
    for (QKeySequence::StandardKey k : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut, QKeySequence::Copy,
                                        QKeySequence::Paste, QKeySequence::SelectAll}) {
        if (key->matches(k))
            return true;
    }
    return false;
}

// Watches the window's text boxes (and the notes' viewport, which gets its mouse).
class TextBoxKeys : public QObject
{
public:
    TextBoxKeys(frmDocument &doc, QWidget *box) : QObject(box), m_doc(doc), m_box(box) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            if (IsEditingKey(static_cast<QKeyEvent *>(event))) {
                event->ignore();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Menu) {
                Host().PopUpEditMenu(Inside(m_doc).GetControlOffset(m_box));
                return true;
            }
            if (IsEditingKey(key))
                return true;
            break;
        }
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
                Host().PopUpEditMenu(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    frmDocument &m_doc;
    QWidget *m_box;
};

void WatchTextBox(frmDocument &doc, QWidget *box)
{
    box->setContextMenuPolicy(Qt::PreventContextMenu);
    auto *keys = new TextBoxKeys(doc, box);
    box->installEventFilter(keys);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(box))
        area->viewport()->installEventFilter(keys);
}

// The row (column) in the middle of which the menu pops up: the current one when in
// view, else the first in view; the first fixed one when there is no data row (column).
int MenuRow(const FlexGrid *grid)
{
    if (grid->Rows() <= grid->FixedRows())
        return grid->FixedRows();
    return grid->RowIsVisible(grid->Row()) ? grid->Row() : grid->TopRow();
}

int MenuCol(const FlexGrid *grid)
{
    if (grid->Cols() <= grid->FixedCols())
        return grid->FixedCols();
    return grid->ColIsVisible(grid->Col()) ? grid->Col() : grid->LeftCol();
}

} // namespace

void frmDocument::ConnectEditPopupMenu()
{
    // The window itself answers no context menu: nothing pops up over its labels, and
    // nothing of the main window's own reaches through it.
    setContextMenuPolicy(Qt::PreventContextMenu);
    for (QWidget *box : std::initializer_list<QWidget *>{txtName, txtNumBatches, txtNotes, txtBoilVol, txtTotalVol,
                                                         txtFinalVol, txtDilutions, txtExtract, txtHopExtraction, txtFG,
                                                         txtTemp, txtOG, txtBG, txtABV, txtColor, txtIBU, txtCO2})
        WatchTextBox(*this, box);
    for (FlexGrid *grid : Grids()) {
        grid->setContextMenuPolicy(Qt::PreventContextMenu);
        connect(grid, &FlexGrid::MouseDown, this,
                [this, grid](int button, int, int, int) { ShowGridPopupMenu(grid, button); });
        connect(grid, &FlexGrid::KeyDown, this, [this, grid](int &keyCode, int &) {
            if (keyCode == Qt::Key_Menu) {
                Host().PopUpEditMenu(GetControlOffset(grid));
                keyCode = 0;
            }
        });
    }
}

void frmDocument::ShowGridPopupMenu(FlexGrid *grid, int Button)
{
    if (Button != flexRightButton)
        return;
    const int row = grid->MouseRow();
    const int col = grid->MouseCol();
    if (row < 0 || row >= grid->Rows() || col < 0 || col >= grid->Cols())
        return;
    // Inside the selection it stays, so the commands act on it; the current cell never
    // moves into the fixed rows or columns.
    if (row >= grid->FixedRows()
        && (row < std::min(grid->Row(), grid->RowSel()) || row > std::max(grid->Row(), grid->RowSel())))
        grid->SetRow(row);
    if (col >= grid->FixedCols()
        && (col < std::min(grid->Col(), grid->ColSel()) || col > std::max(grid->Col(), grid->ColSel())))
        grid->SetCol(col);
    Host().PopUpEditMenu(QCursor::pos());
}

QPoint frmDocument::GetControlOffset(const QWidget *control) const
{
    if (!control || control == this)
        return mapToGlobal(QPoint(0, 0));
    if (const auto *grid = qobject_cast<const FlexGrid *>(control)) {
        const int row = MenuRow(grid);
        const int col = MenuCol(grid);
        return grid->mapToGlobal(
            QPoint(grid->ColPos(col) + grid->ColWidth(col) / 2, grid->RowPos(row) + grid->RowHeight(row) / 2));
    }
    if (qobject_cast<const QLineEdit *>(control) || qobject_cast<const QTextEdit *>(control))
        return control->mapToGlobal(control->rect().center());
    return control->mapToGlobal(QPoint(0, 0));
}

void frmDocument::GridColorsChanged()
{
    const GridPalette palette = CurrentGridPalette();
    for (const GridDescription &g : GridDescriptions())
        PaintGridColours((this->*g.Grid)->Data(), g, palette);
}
