#pragma once
// The program's grid control: a table view over a GridData, with the classic flex
// grid's vocabulary (Row/Col/RowSel/ColSel, TextMatrix, ComboList, EditText, Redraw)
// and its edit protocol.
//
// Fixed rows are drawn as the view's column header (row 0's texts; with several fixed
// rows their texts are joined by line breaks). Fixed columns are ordinary view columns
// drawn with a header look. All indexes are grid indexes, fixed rows and columns
// included, as in GridData.
//
// Events are Qt signals. Those with a `bool &cancel` or key reference must be connected
// with a direct connection (the default for objects on the same thread, which is all
// of them here); the grid reads the reference after the signal returns.
//
// Edit protocol, for typing, the editor and the test path alike:
//   BeforeEdit(row, col, cancel)    cancel: the editor does not open, nothing changes.
//   StartEdit(row, col, cancel)     the editor is about to show (ComboList now applies).
//   ValidateEdit(row, col, cancel)  EditText() is the typed text and may be changed by
//                                   the handler; cancel keeps the editor open with it.
//   (the cell text becomes EditText(); for a list entry "#n;name" the text is the name)
//   AfterEdit(row, col)             the cell holds the new text.
// Escape closes the editor with no ValidateEdit and no AfterEdit; with no editor open
// the grid leaves Escape to its window (a dialog's Cancel). Losing the focus to
// anything but the editor's own drop-down commits the edit; the menu bar taking the
// keyboard counts only once the focus moves on from it (platform/MenuBarFocus.h). When
// code writes another text into the cell under an open editor, the editor closes
// without events.
// A check-box cell (CellChecked != 0) opens no editor: a left click on it or Space
// runs BeforeEdit, ValidateEdit (EditText() is the new state, "1" or "2"), switches
// the state, then AfterEdit.
// A double-click on an editable cell opens its editor (BeforeEdit runs) before DblClick.
//
// Redraw off: nothing repaints; SetRedraw(true) repaints once.
#include "platform/GridData.h"

#include <QFont>
#include <QHash>
#include <QTableView>

#include <array>

class QLineEdit;
class QComboBox;
class FlexGridModel;

// Shift-state bits of key and mouse events (as the classic events had them).
enum FlexShift : int {
    flexShiftMask = 1,
    flexCtrlMask = 2,
    flexAltMask = 4,
};

// Mouse buttons of MouseDown.
enum FlexButton : int {
    flexLeftButton = 1,
    flexRightButton = 2,
    flexMiddleButton = 4,
};

class FlexGrid : public QTableView
{
    Q_OBJECT
public:
    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    // The cells. Calculations and tests may read and write it directly; the widget follows.
    GridData &Data() { return m_data; }
    const GridData &Data() const { return m_data; }

    // ---- Data shortcuts (the same as Data().xxx) ---------------------------------
    int Rows() const { return m_data.Rows(); }
    void SetRows(int rows) { m_data.SetRows(rows); }
    int Cols() const { return m_data.Cols(); }
    void SetCols(int cols) { m_data.SetCols(cols); }
    int FixedRows() const { return m_data.FixedRows(); }
    void SetFixedRows(int n) { m_data.SetFixedRows(n); }
    int FixedCols() const { return m_data.FixedCols(); }
    void SetFixedCols(int n) { m_data.SetFixedCols(n); }
    QString TextMatrix(int row, int col) const { return m_data.TextMatrix(row, col); }
    void SetTextMatrix(int row, int col, const QString &text) { m_data.SetTextMatrix(row, col, text); }
    double ValueMatrix(int row, int col) const { return m_data.ValueMatrix(row, col); }
    QVariant CellData(int row, int col) const { return m_data.CellData(row, col); }
    void SetCellData(int row, int col, const QVariant &v) { m_data.SetCellData(row, col, v); }
    int CellChecked(int row, int col) const { return m_data.CellChecked(row, col); }
    void SetCellChecked(int row, int col, int state) { m_data.SetCellChecked(row, col, state); }
    QVariant RowData(int row) const { return m_data.RowData(row); }
    void SetRowData(int row, const QVariant &v) { m_data.SetRowData(row, v); }
    QVariant ColData(int col) const { return m_data.ColData(col); }
    void SetColData(int col, const QVariant &v) { m_data.SetColData(col, v); }
    QString ColFormat(int col) const { return m_data.ColFormat(col); }
    void SetColFormat(int col, const QString &f) { m_data.SetColFormat(col, f); }
    QString ColComboList(int col) const { return m_data.ColComboList(col); }
    void SetColComboList(int col, const QString &list) { m_data.SetColComboList(col, list); }
    bool RowHidden(int row) const { return m_data.RowHidden(row); }
    void SetRowHidden(int row, bool hidden) { m_data.SetRowHidden(row, hidden); }
    void SetTextRange(int r1, int c1, int r2, int c2, const QString &t) { m_data.SetTextRange(r1, c1, r2, c2, t); }
    void SetCellBackColor(int r1, int c1, int r2, int c2, const QColor &c)
    {
        m_data.SetCellBackColor(r1, c1, r2, c2, c);
    }
    void SetCellForeColor(int r1, int c1, int r2, int c2, const QColor &c)
    {
        m_data.SetCellForeColor(r1, c1, r2, c2, c);
    }
    void SetCellFontBold(int r1, int c1, int r2, int c2, bool b) { m_data.SetCellFontBold(r1, c1, r2, c2, b); }
    void SetCellFontItalic(int r1, int c1, int r2, int c2, bool i) { m_data.SetCellFontItalic(r1, c1, r2, c2, i); }
    void SetCellAlignment(int r1, int c1, int r2, int c2, int a) { m_data.SetCellAlignment(r1, c1, r2, c2, a); }
    void AddItem(const QString &item, int index = -1) { m_data.AddItem(item, index); }
    void RemoveItem(int row) { m_data.RemoveItem(row); }

    // ---- Sizes on screen -------------------------------------------------------
    // Current width in pixels of a column (the stored width, or the default when none is set).
    int ColWidth(int col) const;
    void SetColWidth(int col, int width) { m_data.SetColWidth(col, width); }
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height) { m_data.SetRowHeight(row, height); }
    // Sizes columns c1..c2 (c2 -1: c1 only) to their widest text, header included.
    void AutoSize(int c1, int c2 = -1);
    // Width and height inside the frame (header and all columns' space, no scroll bars).
    int ClientWidth() const;
    int ClientHeight() const;
    // Left edge of a column / top edge of a row inside the widget, in pixels (scroll applied).
    int ColPos(int col) const;
    int RowPos(int row) const;
    bool RowIsVisible(int row) const;
    bool ColIsVisible(int col) const;
    // First data row / column shown at the top / left; setting them scrolls.
    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const;
    void SetLeftCol(int col);
    // Scrolls so that the cell is in view.
    void ShowCell(int row, int col);

    // ---- Current cell and selection ----------------------------------------------
    // Current cell (a new grid starts at row 1, column 0); setting Row or Col also
    // collapses the selection to the current cell. Shrinking the grid pulls it inside.
    // Changes made by code fire RowColChange (and SelChange) as user moves do.
    int Row() const { return m_row; }
    void SetRow(int row);
    int Col() const { return m_col; }
    void SetCol(int col);
    // Far corner of the selection (the selection runs from Row/Col to RowSel/ColSel).
    int RowSel() const { return m_rowSel; }
    void SetRowSel(int row);
    int ColSel() const { return m_colSel; }
    void SetColSel(int col);
    // Current cell (row1, col1) and selection to (row2, col2) in one step.
    void Select(int row1, int col1, int row2, int col2);
    // Cell under the mouse at the last mouse event; -1 outside the cells (row 0 on the header).
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    // ---- Editing -----------------------------------------------------------------------
    // False: the user cannot open editors or toggle check boxes (code still can write).
    bool Editable() const { return m_editable; }
    void SetEditable(bool editable) { m_editable = editable; }
    // List for the editor about to open; set it in BeforeEdit. Empty: ColComboList of the
    // column applies, and when that is empty too a plain text editor. "|a|b" is an
    // editable drop-down, "a|b" a fixed one; an entry "#n;name" shows name and carries n.
    // Kept until changed, as the classic grid did.
    QString ComboList() const { return m_comboList; }
    void SetComboList(const QString &list) { m_comboList = list; }
    // Index (0-based) of the list entry chosen in the open or just-closed editor, -1 none.
    int ComboIndex() const { return m_comboIndex; }
    // The number n of the chosen "#n;name" entry (its index when it has none), -1 none.
    int ComboData() const;
    // Editor text while an edit runs (also inside ValidateEdit and AfterEdit); a handler
    // may set it in ValidateEdit to change what is stored.
    QString EditText() const { return m_editText; }
    void SetEditText(const QString &text);
    // True while an editor is open.
    bool IsEditing() const { return m_editing; }
    // Opens the editor on the current cell (BeforeEdit, StartEdit). False when refused,
    // not editable, a fixed cell or a check-box cell.
    bool EditCell();
    // Commits the open editor: ValidateEdit, store, AfterEdit. False when ValidateEdit
    // refused (the editor stays open with its text) or no editor was open.
    bool FinishEditing();
    // Closes the open editor without storing (as Escape).
    void CancelEdit();
    // Sets the editor's text (choosing the list entry whose shown name matches exactly,
    // if any) and commits it. False when no editor was open or ValidateEdit refused.
    bool CommitEdit(const QString &text);
    // Test and code path: current cell to (row, col), EditCell, CommitEdit(text).
    // False when BeforeEdit or ValidateEdit refused.
    bool SimulateEdit(int row, int col, const QString &text);
    // As a user's click or Space on a check-box cell (BeforeEdit, ValidateEdit, toggle,
    // AfterEdit). False when refused or the cell has no check box.
    bool ToggleCheck(int row, int col);

    // ---- Painting ----------------------------------------------------------------------
    bool Redraw() const { return m_redraw; }
    // Off: no repaint at all; on: one repaint of everything that changed meanwhile.
    void SetRedraw(bool redraw);
    // Choices of the open editor as shown (names without "#n;"), for tests.
    QStringList EditorChoices() const;
    // True when the open editor is a drop-down that accepts own typing.
    bool EditorAcceptsTyping() const;

signals:
    void BeforeEdit(int row, int col, bool &cancel);
    void StartEdit(int row, int col, bool &cancel);
    void ValidateEdit(int row, int col, bool &cancel);
    void AfterEdit(int row, int col);
    // The current cell moved (by the user or by code).
    void RowColChange();
    // The selection changed (including a move of the current cell).
    void SelChange();
    // Fired for the cell being left / entered, around RowColChange.
    void LeaveCell();
    void EnterCell();
    // Left button released over the grid, header included (read MouseRow/MouseCol).
    void Click();
    // Double-click over the grid (after the editor of an editable cell opened).
    void DblClick();
    // Any button pressed: button a FlexButton, shift FlexShift bits, x/y in the widget.
    void MouseDown(int button, int shift, int x, int y);
    // keyCode is a Qt::Key; set it to 0 to consume the key. shift: FlexShift bits.
    void KeyDown(int &keyCode, int &shift);
    // Character typed; set keyAscii to 0 to consume it.
    void KeyPress(int &keyAscii);
    // Focus came to / left the grid (moves between the grid and its own editor, to its
    // editor's list and to the menu bar and back do not count).
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class FlexGridModel;
    void SetCurrent(int row, int col, int rowSel, int colSel);
    void SyncSelection();
    // Row layout (hidden, height) from row `fromRow` on, and every column's layout.
    void SyncLayout(int fromRow = 0);
    void ApplyRowLayout(int row);
    void ApplyColLayout(int col);
    void DataChanged();
    bool CellAt(const QPoint &pos, int &row, int &col) const;
    void CloseEditor();
    void PlaceEditor();
    void MoveBy(int dRow, int dCol, bool extend);
    void TabStep(bool forward);
    bool IsCheckCell(int row, int col) const;
    bool IsFocusInside() const;
    // The menu bar took the keyboard: the grid is left only when the focus moves on from there.
    void LeaveAfterMenuBar();
    void ParseChoices(const QString &list);
    void OpenEditorWidget();
    void ReadEditorWidget();
    void HeaderMouse(QEvent *event);
    // After rows or columns changed; rows above `fromRow` kept their layout.
    void StructureChanged(int fromRow = 0);
    void EditedCellChanged(int r1, int c1, int r2, int c2);
    // A text's width in the grid's font, bold and italic as given. Measuring shapes the
    // text, and a window fits its grids' columns (AutoSize) at every change of its size or
    // state, mostly to the same texts: the widths are kept while the font stays.
    int TextWidth(const QString &text, bool bold, bool italic);

    GridData m_data;
    FlexGridModel *m_model = nullptr;
    int m_row = 0;
    int m_col = 0;
    int m_rowSel = 0;
    int m_colSel = 0;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    bool m_redraw = true;
    bool m_pendingRepaint = false;
    bool m_editable = true;
    bool m_editing = false;
    bool m_inValidate = false;
    bool m_dragging = false;
    int m_editRow = -1;
    int m_editCol = -1;
    QString m_comboList;
    QString m_editText;
    QString m_editStartText; // cell text when the editor opened
    int m_comboIndex = -1;
    QStringList m_choiceNames; // shown names of the open list
    QList<int> m_choiceData;   // their numbers
    bool m_choiceEditable = false;
    QLineEdit *m_lineEditor = nullptr;
    QComboBox *m_comboEditor = nullptr;
    bool m_hadFocus = false;
    bool m_syncingLayout = false;
    bool m_headerResized = false;
    QFont m_measuredFont;                            // the font the kept widths are in
    std::array<QHash<QString, int>, 4> m_textWidths; // by bold + 2 * italic
};
