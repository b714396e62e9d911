#pragma once
// The cells of one grid, without any widget: text, data value and check state per
// cell (the contents), colours, fonts and alignment per cell position (the
// formatting), row and column data, column formats, combo lists and sizes.
//
// Contents move with rows (insert, remove, reorder); formatting and hidden flags
// stay with positions, so a "Total" row keeps its look wherever its text goes.
// Every index is 0-based and counts the fixed rows and columns; row 0 of a grid
// with one fixed row holds the header texts as ordinary cell text.
//
// Out-of-range reads give empty values; out-of-range writes are ignored, and range
// setters clip their block to the grid.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// Check states of a cell (the classic grid's flexNoCheckbox / flexChecked / flexUnchecked).
enum FlexCheck : int {
    flexNoCheckbox = 0,
    flexChecked = 1,
    flexUnchecked = 2,
};

// Cell alignment codes as the classic grid numbered them; 9 (general) puts numbers
// on the right and other texts on the left, and is what a new cell has.
enum FlexAlign : int {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9,
};

// Receives change notices from GridData (the widget's model is the one listener).
// Cell notices are not sent while an update block is open; EndUpdate sends one
// GridCellsChanged over the whole grid instead.
class GridListener
{
public:
    virtual ~GridListener() = default;
    // Contents or formatting of the block r1..r2 x c1..c2 changed.
    virtual void GridCellsChanged(int r1, int c1, int r2, int c2) = 0;
    // Rows are about to be inserted at `at` (count of them), then were inserted.
    virtual void GridRowsAboutToBeInserted(int at, int count) = 0;
    virtual void GridRowsInserted() = 0;
    // Rows at..at+count-1 are about to be removed, then were removed.
    virtual void GridRowsAboutToBeRemoved(int at, int count) = 0;
    virtual void GridRowsRemoved() = 0;
    // Anything else structural (column count, fixed rows/cols): the listener rebuilds.
    virtual void GridAboutToReset() = 0;
    virtual void GridReset() = 0;
    // Row height / hidden flag, column width / hidden flag / format / combo list changed.
    virtual void GridRowLayoutChanged(int row) = 0;
    virtual void GridColLayoutChanged(int col) = 0;
};

class GridData
{
public:
    // A grid of rows x cols cells with one fixed row and no fixed column, as a new classic grid.
    explicit GridData(int rows = 2, int cols = 2);
    GridData(const GridData &) = delete;
    GridData &operator=(const GridData &) = delete;

    // The one listener (the widget's model), or nullptr. Not owned.
    void SetListener(GridListener *listener) { m_listener = listener; }

    // ---- Sizes ---------------------------------------------------------------
    int Rows() const { return m_rows; }
    // Grows or shrinks at the bottom; new rows have empty contents and default formatting.
    void SetRows(int rows);
    int Cols() const { return m_cols; }
    // Grows or shrinks at the right; new columns are empty with default formatting.
    void SetCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    // Fixed rows are drawn as headers and never edited by the user; clipped to Rows.
    void SetFixedRows(int n);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int n);

    // ---- Contents (move with rows) -----------------------------------------
    // Cell text as typed or written (full precision; the column format only changes the display).
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);
    // Numeric value of the cell's text, 0 when the text is not a number.
    double ValueMatrix(int row, int col) const;
    // Cell data value (any QVariant: a parsed quantity, a code such as "A12"); invalid when empty.
    QVariant CellData(int row, int col) const;
    void SetCellData(int row, int col, const QVariant &value);
    // Check state, a FlexCheck code (0 none, 1 checked, 2 unchecked).
    int CellChecked(int row, int col) const;
    void SetCellChecked(int row, int col, int state);
    // Range setters over r1..r2 x c1..c2 (bounds in any order, clipped to the grid).
    void SetTextRange(int r1, int c1, int r2, int c2, const QString &text);
    void SetCellDataRange(int r1, int c1, int r2, int c2, const QVariant &value);
    void SetCellCheckedRange(int r1, int c1, int r2, int c2, int state);
    // Empties text and data of the block (check states stay).
    void ClearRange(int r1, int c1, int r2, int c2);
    // Writes a block of texts from (row, col): block[i][j] goes to (row + i, col + j).
    void SetTextBlock(int row, int col, const std::vector<QStringList> &block);
    // Texts of the block r1..r2 x c1..c2, rows first.
    std::vector<QStringList> TextBlock(int r1, int c1, int r2, int c2) const;

    // Row data (moves with the row's contents on insert/remove; "READONLY" marks a computed row).
    QVariant RowData(int row) const;
    void SetRowData(int row, const QVariant &value);
    // Column data (columns never move; "READONLY" marks a computed column).
    QVariant ColData(int col) const;
    void SetColData(int col, const QVariant &value);
    // True when the row data or the column data of the cell is the text "READONLY".
    bool IsReadOnlyMarked(int row, int col) const;

    // ---- Formatting (stays with positions) -----------------------------------
    // An invalid QColor means the grid's own colour.
    QColor CellBackColor(int row, int col) const;
    void SetCellBackColor(int r1, int c1, int r2, int c2, const QColor &color);
    void SetCellBackColor(int row, int col, const QColor &color) { SetCellBackColor(row, col, row, col, color); }
    QColor CellForeColor(int row, int col) const;
    void SetCellForeColor(int r1, int c1, int r2, int c2, const QColor &color);
    void SetCellForeColor(int row, int col, const QColor &color) { SetCellForeColor(row, col, row, col, color); }
    bool CellFontBold(int row, int col) const;
    void SetCellFontBold(int r1, int c1, int r2, int c2, bool bold);
    void SetCellFontBold(int row, int col, bool bold) { SetCellFontBold(row, col, row, col, bold); }
    bool CellFontItalic(int row, int col) const;
    void SetCellFontItalic(int r1, int c1, int r2, int c2, bool italic);
    void SetCellFontItalic(int row, int col, bool italic) { SetCellFontItalic(row, col, row, col, italic); }
    // A FlexAlign code (0..9).
    int CellAlignment(int row, int col) const;
    void SetCellAlignment(int r1, int c1, int r2, int c2, int align);
    void SetCellAlignment(int row, int col, int align) { SetCellAlignment(row, col, row, col, align); }
    // Alignment of the check box within the cell (a FlexAlign code; 4 centres it). Default 1.
    int CellPictureAlignment(int row, int col) const;
    void SetCellPictureAlignment(int r1, int c1, int r2, int c2, int align);
    void SetCellPictureAlignment(int row, int col, int align) { SetCellPictureAlignment(row, col, row, col, align); }
    // Resets colours, fonts and alignments of the block to the defaults (contents untouched).
    void ClearFormatting(int r1, int c1, int r2, int c2);

    // ---- Columns and rows ------------------------------------------------------
    // Display pattern of a column ("#.0", "#.00"); empty shows the text as is.
    // Patterns: '0' a mandatory digit, '#' an optional one, at most one '.', literal text
    // around the digit run; halves round away from zero on the 15-digit form.
    QString ColFormat(int col) const;
    void SetColFormat(int col, const QString &format);
    // Text as shown: the column format applied to a numeric text, any other text unchanged.
    QString DisplayText(int row, int col) const;
    // Choice list of a column's editor ("|a|b" editable, "a|b" fixed); empty: plain editor.
    QString ColComboList(int col) const;
    void SetColComboList(int col, const QString &list);
    // Width in pixels; -1 means the widget's default width.
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    bool ColHidden(int col) const;
    void SetColHidden(int col, bool hidden);
    // Height in pixels; -1 means the widget's default height.
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    // Hidden rows are kept and computed but never shown (the flag stays with the position).
    bool RowHidden(int row) const;
    void SetRowHidden(int row, bool hidden);

    // ---- Row operations --------------------------------------------------------
    // Inserts a row at index (-1 or Rows(): at the end) whose cells take the Tab-separated
    // texts of `item`. Contents from index down move one row; formatting stays put and the
    // new last position gets default formatting.
    void AddItem(const QString &item, int index = -1);
    // Inserts an empty row at index (contents move down, as AddItem).
    void InsertRow(int index) { AddItem(QString(), index); }
    // Removes a row: the contents below move up one row; the formatting of the last
    // position is dropped.
    void RemoveItem(int row);
    // Inserts `count` copies of row `row` right below it: contents, row data, formatting,
    // height and hidden flag. The rows below move down whole, formatting included, so a
    // grid grows by many like rows in one step (one insertion notice).
    void DuplicateRow(int row, int count);
    // Copies text, data and check state of every cell of row `from` to row `to`
    // (row data and formatting stay).
    void CopyRowContents(int from, int to);
    // Exchanges text, data and check state of two rows (row data and formatting stay).
    void SwapRows(int r1, int r2);
    // Reorders contents: row first + i takes the text, data and check state that row
    // order[i] had (order holds absolute row indexes; rows not named keep their contents).
    void OrderRows(int first, const std::vector<int> &order);

    // ---- Update blocks ---------------------------------------------------------
    // Between BeginUpdate and EndUpdate no cell notices are sent (calls nest); the
    // outermost EndUpdate sends one notice over the whole grid.
    void BeginUpdate() { ++m_updateDepth; }
    void EndUpdate();
    bool Updating() const { return m_updateDepth > 0; }

    // The program's number texts (platform/NumberText.h), as DisplayText applies them.
    static QString FormatNumber(double value, const QString &pattern);
    // True when text is a plain decimal number (blanks, sign, digits, one '.'); value set then.
    static bool ParseNumber(const QString &text, double &value);

private:
    struct Content {
        QString text;
        QVariant data;
        int check = flexNoCheckbox;
    };
    struct Format {
        QColor back;
        QColor fore;
        bool bold = false;
        bool italic = false;
        signed char align = flexAlignGeneral;
        signed char pictureAlign = flexAlignLeftCenter;
    };
    struct RowInfo {
        int height = -1;
        bool hidden = false;
    };
    struct ColInfo {
        QVariant data;
        QString format;
        QString comboList;
        int width = -1;
        bool hidden = false;
    };

    bool Valid(int row, int col) const { return row >= 0 && col >= 0 && row < m_rows && col < m_cols; }
    bool Clip(int &r1, int &c1, int &r2, int &c2) const;
    int Index(int row, int col) const { return row * m_cols + col; }
    void NotifyCells(int r1, int c1, int r2, int c2);
    template <typename F> void ForFormats(int r1, int c1, int r2, int c2, F &&apply);

    int m_rows = 0;
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    std::vector<Content> m_content;  // row-major, Rows x Cols
    std::vector<Format> m_format;    // row-major, Rows x Cols
    std::vector<QVariant> m_rowData; // per row (moves with contents)
    std::vector<RowInfo> m_rowInfo;  // per row position
    std::vector<ColInfo> m_colInfo;  // per column
    GridListener *m_listener = nullptr;
    int m_updateDepth = 0;
};
