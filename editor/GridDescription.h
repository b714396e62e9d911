#pragma once
// What each of the document window's nine grids is and does, one table entry per grid:
// its layout at creation (columns, computed columns, closing rows), the choice lists its
// cell editors offer, its cell validator and what follows an accepted change, its row
// commands and row looks, its sort keys and its chooser. One shared set of handlers reads
// the table (GridCellEvents.cpp, GridBlockWriter.cpp, GridRows.cpp, GridRowLooks.cpp,
// DocumentGridLayout.cpp and the tab's command state); a grid gets a behaviour by filling
// its entry.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class EditTracker;
class FlexGrid;
class GridData;
class frmDocument;
struct DocumentControls;

// Where the choice list of a column's editor comes from.
enum class ChoiceSource {
    Query,           // the names the query gives (first column); an editable list
    QueryAfterBlank, // the same after an empty entry, which empties the cell
    Fixed,           // the list text as given ("|a|b": an editable list)
    HopForms,        // the document's hop form names, each carrying its index; only they may stand
    PitchedYeasts,   // in a "Pitched Yeast" row the yeasts for the style; a plain editor elsewhere
};

struct ColumnChoices {
    int Col;
    ChoiceSource Source;
    QString Text; // the query or the fixed list
};

// A closing row below the data rows.
struct ClosingRow {
    QString Label; // the text in column 0
    bool Total;    // total colours; otherwise the read-only colours
};

// The cell whose accepted change a grid follows up.
struct CellChange {
    FlexGrid *Grid;
    EditTracker *Edit; // the record of the cell (nullptr while recording is off)
    bool Replayed;     // put back by undo or redo, or pasted: no messages
    bool Restored;     // put back by undo or redo: what its look-up filled is put back by its own records
    int Choice;        // index of the entry chosen in a closed choice list, -1 for none
};

// After its follow-up the change counts as a change of the document, unless the
// follow-up has finished it itself.
enum class FollowUpResult { MarkChanged, Done };

// Which rows Delete Row allows while the current row moves.
enum class DeleteRowFollows {
    Nothing,       // the grid does not drive Delete Row
    AnyButLastRow, // every row but the Total row
    DeletableRow,  // a data row, while the grid's rows can be edited at all
};

// The colours of computed cells and of total rows.
struct GridPalette {
    QColor ReadOnlyBg, ReadOnlyFg, TotalBg, TotalFg;
};

struct GridDescription {
    FlexGrid *DocumentControls::*Grid = nullptr;

    // ---- Layout at creation
    int Rows = 1;
    int Cols = 1;
    int FixedCols = 0;
    QStringList Headers{};
    QList<int> Computed{};    // columns marked READONLY, never typed into
    QString ComputedFormat{}; // their number format ("" none)
    bool NumbersRight = true; // column 0 left, the others right; otherwise all left
    std::vector<ClosingRow> Closing{};
    QList<int> ClosingItalic{}; // italic columns of the closing rows
    // Rows and settings beyond the closing rows (the water grid's fixed rows, ...).
    void (*SetUpSpecialRows)(FlexGrid &grid, const GridPalette &palette) = nullptr;
    // The colours of those rows, again whenever the colour settings change.
    void (*PaintSpecialRows)(GridData &data, const GridPalette &palette) = nullptr;

    // ---- Editing a cell
    std::vector<ColumnChoices> Choices{};
    QList<int> CheckColumns{};
    // The cell validator: True when Text is acceptable for (Row, Col); unless Quiet a
    // refusal shows its message; with Store the parsed value becomes the cell's data.
    // LeftText is the text a block being written puts into the cell to the left ("" when
    // none). nullptr: any text.
    bool (frmDocument::*Validate)(int Row, int Col, const QString &Text, bool Quiet, bool Store,
                                  const QString &LeftText) = nullptr;
    // The grid's own processing of an accepted change: look-ups that fill other cells
    // of the row, recalculation. nullptr: the change is only recorded.
    FollowUpResult (*FollowUp)(frmDocument &doc, int Row, int Col, const CellChange &change) = nullptr;
    // An accepted change also sets the main window's Change Carbonation.
    bool DrivesCarbonation = false;

    // ---- Rows
    int RowTab = -1; // the tab whose Insert Row and Delete Row work on it; -1: its rows are fixed
    bool (*RowsEditable)(const frmDocument &doc) = nullptr; // nullptr: always
    DeleteRowFollows RowChange = DeleteRowFollows::Nothing;
    // Default contents of a new row (after its looks).
    void (*NewRowDefaults)(frmDocument &doc, GridData &data, int row) = nullptr;
    // What depends on the rows after one was deleted.
    void (*RecalcAfterDelete)(frmDocument &doc, FlexGrid *grid) = nullptr;

    // ---- Sorting by a header click and the chooser on a double-click
    bool Sorts = false;
    QList<int> SortByData{};  // columns sorted by their data values
    QList<int> SortByValue{}; // columns sorted by the numbers they show; the others by text
    int ChooserCol = -1;      // column whose double-click opens the chooser, -1 none
    int ChooserKind = 0;      // its record kind
    int DatePickerCol = -1;   // column whose double-click opens the calendar, -1 none
    // Whether a data row's chooser cell opens the chooser; nullptr: every data row.
    bool (*ChooserRow)(const FlexGrid *grid, int row) = nullptr;
};

// The nine grids in page order.
const std::vector<GridDescription> &GridDescriptions();
// The entry of one of doc's grids; nullptr for any other grid.
const GridDescription *DescriptionOf(const frmDocument &doc, const FlexGrid *grid);
// The choices of a column's editor; nullptr for a plain editor.
const ColumnChoices *ChoicesOf(const GridDescription &grid, int col);
// Whether Delete Row may remove `row` of a grid with `closing` closing rows: a grid
// without closing rows while it has a data row at all, otherwise a data row above them.
bool DeleteAllowedAt(const FlexGrid *grid, int row, int closing);
// The grid colours of the settings in force.
GridPalette CurrentGridPalette();
