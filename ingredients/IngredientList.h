#pragma once
// The report-style list of the set-up window and the chooser: one row per record (its
// name as text, no key) and, in the grain and extract list, bold group header rows that
// carry a key. Rows are numbered from 0 in the order shown.
//
// Sorting follows the list's own flag, column and direction: a fill sets the flag and
// sorts by the first column, keeping the direction; a header click (when the owner allows
// it) sorts by that column, keeping the direction, or flips the direction when the
// column is already the sort column. Texts compare without regard to case.
//
// A fill makes each column as wide as its caption and widest text, never narrower than
// its design width; a header row's text spans the whole row; the last column takes the
// rest of a wider list, so the columns grow with it.
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <vector>

class IngredientList : public QTreeWidget
{
    Q_OBJECT
public:
    struct Column {
        QString caption;
        int widthTwips = 0;
    };

    explicit IngredientList(QWidget *parent = nullptr);

    // Removes every row and column, then adds the columns. sorted: rows are shown in the
    // order of the first column (after FinishFill); otherwise in the order added.
    void BeginFill(const std::vector<Column> &columns, bool sorted);
    // A row: its texts (the first column's, then one per further column), a key (header
    // rows only) and the bold flag.
    void AddRow(const QStringList &texts, const QString &key = QString(), bool bold = false);
    // Shows the rows added since BeginFill, sorted when the list is, and selects the first row.
    void FinishFill();

    // The width the list needs to show every caption and text whole: all columns but the
    // last at their widths, the last one's texts, the header rows' texts, frame and scroll bar.
    int WidthForTexts() const;

    int RowCount() const { return topLevelItemCount(); }
    QString RowText(int row) const;
    QString RowKey(int row) const;
    bool RowBold(int row) const;
    // Text of a further column (col 1 is the first after the name).
    QString CellText(int row, int col) const;

    // The selected row, or -1 when none is.
    int SelectedRow() const;
    // Selects a row (and makes it the current one); scroll: bring it into view.
    void SelectRow(int row, bool scroll = true);

    bool Sorted() const { return m_sorted; }
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }
    // Header clicks sort only while allowed (not for grains and extracts).
    void SetHeaderSorting(bool allowed) { m_headerSorting = allowed; }
    // A click on a column header, as the header delivers it.
    void ColumnClick(int column);

signals:
    // The selected row changed (by the user or by code); -1 when none is selected.
    void RowSelected(int row);

private:
    void Sort();
    // Widens the columns to their captions and texts after a fill.
    void FitColumns();

    QList<QTreeWidgetItem *> m_pending;
    std::vector<int> m_textWidths; // per column: the widest text or caption of the last fill
    int m_spannedWidth = 0;        // the widest header row's text
    bool m_sorted = false;
    bool m_headerSorting = false;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
