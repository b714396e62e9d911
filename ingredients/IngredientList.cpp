/*
 * Shows records as a flat, single-selection list with resizable, sortable columns. A fill collects
 * rows in m_pending between BeginFill and FinishFill and adds them all at once. FinishFill then
 * spans the header rows, fits the columns, sorts when asked and selects the first row. A row is a
 * header row when it carries a key in KeyRole on column 0. ColumnClick and Sort share the sort
 * column and direction, and ListRow makes every comparison case-insensitive.
 */
#include "ingredients/IngredientList.h"

#include "platform/Twips.h"
#include "platform/ViewSizes.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>

#include <algorithm>
#include <vector>

namespace {

// A custom data role that holds a row's key, set on column 0 only.
constexpr int KeyRole = Qt::UserRole + 1;

// Rows compare by the text of the sort column without regard to case.
class ListRow : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem &other) const override
    {
        // Falls back to column 0 for an item not yet in a tree.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return QString::compare(text(column), other.text(column), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

IngredientList::IngredientList(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("lvItems"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(true);
    connect(header(), &QHeaderView::sectionClicked, this, &IngredientList::ColumnClick);
    // Forwards every selection change as a row index, -1 when nothing is selected.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { emit RowSelected(SelectedRow()); });
}

void IngredientList::BeginFill(const std::vector<Column> &columns, bool sorted)
{
    // Rows from an unfinished fill belong to m_pending, not to the tree, so they are deleted here;
    // clear() removes the rows shown.
    qDeleteAll(m_pending);
    m_pending.clear();
    clear();
    QStringList captions;
    for (const Column &c : columns)
        captions << c.caption;
    setColumnCount(int(captions.size()));
    setHeaderLabels(captions);
    for (int i = 0; i < int(columns.size()); ++i)
        header()->resizeSection(i, TwipsToPixelsX(columns[size_t(i)].widthTwips));
    m_sorted = sorted;
    // A fill resets the sort column to 0 but keeps the direction.
    m_sortColumn = 0;
    header()->setSortIndicatorShown(sorted);
}

void IngredientList::AddRow(const QStringList &texts, const QString &key, bool bold)
{
    auto *item = new ListRow(texts);
    // Without a key nothing is stored, so RowKey returns an empty string and the row is not
    // spanned.
    if (!key.isEmpty())
        item->setData(0, KeyRole, key);
    if (bold) {
        QFont font = item->font(0);
        font.setBold(true);
        // Bold is set on each column; FitColumns detects it through the FontRole data this leaves.
        for (int c = 0; c < texts.size(); ++c)
            item->setFont(c, font);
    }
    m_pending.append(item);
}

void IngredientList::FinishFill()
{
    addTopLevelItems(m_pending);
    m_pending.clear();
    // A header row names its group across the whole row.
    for (int row = 0; row < RowCount(); ++row) {
        // Only rows with a key span the whole row.
        if (!RowKey(row).isEmpty())
            topLevelItem(row)->setFirstColumnSpanned(true);
    }
    FitColumns();
    if (m_sorted)
        Sort();
    if (RowCount() > 0) {
        // Selects the first row in display order, which is after sorting.
        setCurrentItem(topLevelItem(0));
        topLevelItem(0)->setSelected(true);
    }
}

// Each column starts at its caption width. A first pass finds the longest text length per column,
// with a separate slot for spanned rows. A second pass measures only texts at least half that
// long: with a longest of 20 characters, a 9-character text is skipped (18 < 20) and a
// 10-character one is measured.
void IngredientList::FitColumns()
{
    const int columns = columnCount();
    m_textWidths.assign(size_t(columns), 0);
    m_spannedWidth = 0;
    for (int c = 0; c < columns; ++c)
        m_textWidths[size_t(c)] = header()->sectionSizeHint(c);
    // Asking the delegate for every cell's size is slow on long lists, and so is measuring
    // every text: only texts at least half as long as the column's longest can be its
    // widest, and each such text is measured once. The delegate is asked for the winner.
    const QFontMetrics plain(font());
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    const int rows = RowCount();
    std::vector<qsizetype> longest(size_t(columns) + 1, 0); // the last: spanned rows
    for (int row = 0; row < rows; ++row) {
        const QTreeWidgetItem &item = *topLevelItem(row);
        if (item.isFirstColumnSpanned()) {
            longest.back() = std::max(longest.back(), item.text(0).size());
            continue;
        }
        for (int c = 0; c < columns; ++c)
            longest[size_t(c)] = std::max(longest[size_t(c)], item.text(c).size());
    }
    std::vector<QHash<QString, int>> measured(size_t(columns) + 1);
    const auto textWidth = [&](const QTreeWidgetItem &item, int c, size_t slot) {
        const QString text = item.text(c);
        // Returns -1 for a skipped text, which never wins because the widest values start at -1
        // and the comparison is strict.
        if (2 * text.size() < longest[slot])
            return -1;
        const bool isBold = item.data(c, Qt::FontRole).isValid();
        QHash<QString, int> &seen = measured[slot];
        // The prefix keeps bold and plain measurements of the same text apart in the cache.
        const QString key = isBold ? QStringLiteral("\x01") + text : text;
        const auto it = seen.constFind(key);
        if (it != seen.cend())
            return *it;
        const int w = (isBold ? bold : plain).horizontalAdvance(text);
        seen.insert(key, w);
        return w;
    };
    std::vector<int> widestRow(size_t(columns), -1), widest(size_t(columns), -1);
    int spannedRow = -1, spannedWidest = -1;
    for (int row = 0; row < rows; ++row) {
        const QTreeWidgetItem &item = *topLevelItem(row);
        if (item.isFirstColumnSpanned()) {
            const int w = textWidth(item, 0, size_t(columns));
            if (w > spannedWidest) {
                spannedWidest = w;
                spannedRow = row;
            }
            continue;
        }
        for (int c = 0; c < columns; ++c) {
            const int w = textWidth(item, c, size_t(c));
            if (w > widest[size_t(c)]) {
                widest[size_t(c)] = w;
                widestRow[size_t(c)] = row;
            }
        }
    }
    if (spannedRow >= 0)
        m_spannedWidth = sizeHintForIndex(model()->index(spannedRow, 0)).width();
    for (int c = 0; c < columns; ++c) {
        if (widestRow[size_t(c)] >= 0)
            m_textWidths[size_t(c)] =
                std::max(m_textWidths[size_t(c)], sizeHintForIndex(model()->index(widestRow[size_t(c)], c)).width());
        // Only widens, never narrows a column below its current size.
        if (header()->sectionSize(c) < m_textWidths[size_t(c)])
            header()->resizeSection(c, m_textWidths[size_t(c)]);
    }
}

int IngredientList::WidthForTexts() const
{
    int columns = 0;
    const int count = int(m_textWidths.size());
    // All columns but the last use their current sections; the last uses its text width, since its
    // stretched section follows the list width. For example, sections of 100 and 80, a last text
    // of 120 and a spanned width of 250 give max(300, 250) = 300, plus frame and scroll bar.
    for (int c = 0; c + 1 < count; ++c)
        columns += header()->sectionSize(c);
    if (count > 0)
        columns += m_textWidths.back();
    return std::max(columns, m_spannedWidth) + 2 * frameWidth() + ScrollBarExtent(*this);
}

QString IngredientList::RowText(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    // A row out of range gives an empty string.
    return item ? item->text(0) : QString();
}

QString IngredientList::RowKey(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->data(0, KeyRole).toString() : QString();
}

bool IngredientList::RowBold(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item && item->font(0).bold();
}

QString IngredientList::CellText(int row, int col) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->text(col) : QString();
}

int IngredientList::SelectedRow() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    // Single selection means at most one item is selected; -1 when none is.
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

void IngredientList::SelectRow(int row, bool scroll)
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item)
        return;
    setCurrentItem(item);
    item->setSelected(true);
    if (scroll)
        scrollToItem(item);
}

void IngredientList::ColumnClick(int column)
{
    // While header sorting is off, a click only restores the current indicator.
    if (!m_headerSorting) {
        // The header may have moved its indicator itself; put it back.
        header()->setSortIndicator(m_sortColumn, m_sortOrder);
        return;
    }
    if (column == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortColumn = column;
    m_sorted = true;
    header()->setSortIndicatorShown(true);
    Sort();
}

void IngredientList::Sort()
{
    // sortItems compares rows with ListRow::operator<, ignoring case.
    sortItems(m_sortColumn, m_sortOrder);
    header()->setSortIndicator(m_sortColumn, m_sortOrder);
}
