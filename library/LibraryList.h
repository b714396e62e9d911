#pragma once
// The library list: the folders, styles and recipes directly below one node of the
// recipe tree, one row each, with the 14 columns of figures read from the main database.
// One control with the four views (large icons, small icons, list, details), used by
// the open/save dialog and the recipe explorer.
//
// The filling (FillFolderView) runs one query per kind of row shown, never one per row.
// Rows sort by a column's values where the column holds figures or dates (10 gal after
// 9 gal, dates across years), else by its text without regard to case; sorts are stable.
//
// A list may hold every recipe of a library. Recipe rows are kept as their stored figures
// (library/RecipeListRows.h) and their texts made only when shown, sorted by text or
// measured; sizing the columns measures only the texts that can be a column's widest; and
// a long list is laid out from estimated widths of its names rather than by shaping each.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <vector>

#include "library/HookedViews.h"
#include "library/RecipeListRows.h"

class MWNode;
class QAction;
class QListView;
class QMimeData;
class QTreeView;
class LibraryListModel;

struct LibraryRow {
    QString key;                // the node key
    QString iconKey;            // the node's closed image
    QStringList cells;          // column 0 is the name; a row may stop early
    QList<QVariant> sortValues; // per cell: the value it sorts by, or none (by its text)

    void AddCell(const QString &text, const QVariant &sortValue = QVariant())
    {
        cells.append(text);
        sortValues.append(sortValue);
    }
    QString Cell(int column) const { return column < cells.size() ? cells.at(column) : QString(); }
};

class LibraryListView : public QWidget
{
    Q_OBJECT
public:
    enum ViewMode { LargeIcons = 0, SmallIcons = 1, ListView = 2, Details = 3 };

    explicit LibraryListView(QWidget *parent = nullptr);
    ~LibraryListView() override;

    void SetColumns(const QStringList &captions);
    int ColumnCount() const;
    QString ColumnCaption(int column) const;
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);

    // Rows given as texts, then the recipe rows.
    void SetRows(std::vector<LibraryRow> rows, RecipeListRows recipes = {});
    void AddRow(LibraryRow row);
    void SetCell(int row, int column, const QString &text, const QVariant &sortValue = QVariant());
    void RemoveRow(int row);
    int RowCount() const;
    // A row with its texts and sort values (made for recipe rows).
    LibraryRow Row(int row) const;
    // The width of a column's widest text in the font, measuring as few texts as it can.
    int WidestText(int column, const QFont &font) const;
    QString Key(int row) const;
    QString Text(int row, int column = 0) const;
    int RowOfKey(const QString &key) const;
    // The row under a point of the active view's viewport, or -1.
    int RowAt(const QPoint &viewportPos) const;

    // Stable sort by a column (0 ascending, 1 descending).
    void Sort(int column, int order);
    int SortColumn() const { return m_sortColumn; }
    int SortOrder() const { return m_sortOrder; }

    void SetView(int view);
    int View() const { return m_view; }
    void LineUpIcons();
    QAbstractItemView *ActiveView() const;
    HookedView<QListView> *IconView() const { return m_iconView; }
    HookedView<QTreeView> *DetailView() const { return m_detailView; }

    // The current row when it is selected, else the first selected row; -1 when none is.
    int SelectedRow() const;
    // Several rows may be selected at once (the explorer); one at a time by default.
    void SetMultiSelect(bool multi);
    // Every selected row, in list order.
    QList<int> SelectedRows() const;
    // Selects exactly the row (none for -1) as the program, not the user: no ItemClick.
    void SelectRow(int row);
    // Adds a row to the selection, or takes it out, keeping the others.
    void SetRowSelected(int row, bool selected);
    void ClearSelection();
    // Starts the in-place editing of a row's name.
    void EditLabel(int row);
    // The row marked as the target of a drag, or -1.
    void SetDropRow(int row);
    int DropRow() const;

    // Set by the window that holds the list; both views use them.
    std::function<void()> dragStarting;
    std::function<void()> dragEnded;
    std::function<Qt::DropAction(const QMimeData *, int row)> dragOver;
    std::function<void(const QMimeData *, int row)> dropped;
    std::function<void(QContextMenuEvent *)> contextMenu;
    std::function<void()> focusEntered;
    std::function<void(QWidget *next)> focusLeft;
    // An in-place edit ended with a new text; true keeps it.
    std::function<bool(int row, const QString &text)> labelEdited;

signals:
    // The user chose a row (mouse or keyboard).
    void ItemClick(int row);
    void DblClick(int row);
    void ColumnClick(int column);

private:
    template <class V> void Hook(HookedView<V> *view);
    // After a view has handled a key: the row the key left under the cursor, chosen.
    void ChooseRowByKey(QKeyEvent *e);

    LibraryListModel *m_model = nullptr;
    HookedView<QListView> *m_iconView = nullptr;
    HookedView<QTreeView> *m_detailView = nullptr;
    int m_view = ListView;
    int m_sortColumn = 0;
    int m_sortOrder = 0;
    bool m_selecting = false;
};

// ---- Filling, sizing and arranging ---------------------------------------------------------
enum ListContents { ListFolders = 1, ListStyles = 2, ListRecipes = 4 };

// Empties the list, gives it the 14 columns and sorts it by Name ascending.
void SetupRecipeColumns(LibraryListView &list);
// The children of the gTree node of key, of the kinds in flags: folders, then styles,
// then recipes. A key that is not in the tree gives an empty list.
void FillFolderView(LibraryListView &list, const QString &key, int flags);
// The recipe nodes below a node, or with countStyles its style nodes.
int CountNodeItems(MWNode &node, bool countStyles);
// Fits every column to its caption and cells, measured with the window's font.
void AutoSizeColumns(LibraryListView &list, const QWidget &window);
// Sorts by column (0 to 13) in order (0, 1); the arrange item of that column carries the
// check mark while the order is ascending; with typeSecond and another column than Type
// the rows are then ordered by kind (folders first), each kind keeping the arrangement.
// False (and nothing changed) for a column or order out of range.
bool ArrangeListView(LibraryListView &list, int column, int order, const QList<QAction *> &arrangeItems,
                     bool typeSecond);
// Dates as the lists show them ("MM/DD/YYYY  HH:MM AM"), and the value they sort by.
QString ListDate(const QDateTime &when);
double ListDateValue(const QDateTime &when);
