#include "library/LibraryList.h"

#include "library/LibraryIcons.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QListView>
#include <QPalette>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

// Cells with a value sort by it, before the cells without one; the others by their
// text, without regard to case.
int CompareCells(const LibraryRow &a, const LibraryRow &b, int column)
{
    const QVariant va = column < a.sortValues.size() ? a.sortValues.at(column) : QVariant();
    const QVariant vb = column < b.sortValues.size() ? b.sortValues.at(column) : QVariant();
    if (va.isValid() && vb.isValid()) {
        const double x = va.toDouble();
        const double y = vb.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (va.isValid() != vb.isValid())
        return va.isValid() ? 1 : -1;
    return QString::compare(a.Cell(column), b.Cell(column), Qt::CaseInsensitive);
}

} // namespace

class LibraryListModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    QStringList captions;
    std::vector<LibraryRow> rows;
    int dropRow = -1;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : std::max(1, int(captions.size()));
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return QVariant();
        const LibraryRow &row = rows[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return row.Cell(index.column());
        case Qt::DecorationRole:
            return index.column() == 0 ? QVariant(Icon(row.iconKey)) : QVariant();
        case Qt::BackgroundRole:
            return index.row() == dropRow ? QVariant(QPalette().color(QPalette::Highlight).lighter(160)) : QVariant();
        default:
            return QVariant();
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < captions.size())
            return captions.at(section);
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
        if (index.column() == 0)
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || index.column() != 0 || index.row() >= rowCount())
            return false;
        LibraryRow &row = rows[size_t(index.row())];
        if (row.cells.isEmpty())
            row.AddCell(QString());
        row.cells[0] = value.toString();
        emit dataChanged(index, index);
        return true;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }

    void SetCell(int r, int column, const QString &text, const QVariant &sortValue)
    {
        LibraryRow &row = rows[size_t(r)];
        while (row.cells.size() <= column)
            row.AddCell(QString());
        row.cells[column] = text;
        row.sortValues[column] = sortValue;
        emit dataChanged(index(r, column), index(r, column));
    }
    void SetCaptions(const QStringList &newCaptions)
    {
        beginResetModel();
        captions = newCaptions;
        endResetModel();
    }
    void Reset(std::vector<LibraryRow> newRows)
    {
        beginResetModel();
        rows = std::move(newRows);
        dropRow = -1;
        endResetModel();
    }
    void Append(LibraryRow row)
    {
        beginInsertRows(QModelIndex(), rowCount(), rowCount());
        rows.push_back(std::move(row));
        endInsertRows();
    }
    void RemoveAt(int r)
    {
        beginRemoveRows(QModelIndex(), r, r);
        rows.erase(rows.begin() + r);
        if (dropRow == r)
            dropRow = -1;
        endRemoveRows();
    }
    void SortRows(int column, int order)
    {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> order_(rows.size());
        std::iota(order_.begin(), order_.end(), 0);
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            const int c = CompareCells(rows[size_t(a)], rows[size_t(b)], column);
            return order == 0 ? c < 0 : c > 0;
        });
        std::vector<LibraryRow> sorted;
        sorted.reserve(rows.size());
        std::vector<int> newPlace(rows.size());
        for (size_t i = 0; i < order_.size(); ++i) {
            newPlace[size_t(order_[i])] = int(i);
            sorted.push_back(std::move(rows[size_t(order_[i])]));
        }
        rows = std::move(sorted);
        if (dropRow >= 0)
            dropRow = newPlace[size_t(dropRow)];
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        for (const QModelIndex &i : before)
            after.append(index(newPlace[size_t(i.row())], i.column()));
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    void SetDropRow(int r)
    {
        if (r == dropRow)
            return;
        const int old = dropRow;
        dropRow = r;
        for (int changed : {old, r}) {
            if (changed >= 0 && changed < rowCount())
                emit dataChanged(index(changed, 0), index(changed, columnCount() - 1), {Qt::BackgroundRole});
        }
    }

private:
    QIcon Icon(const QString &key) const
    {
        auto it = m_icons.find(key);
        if (it == m_icons.end())
            it = m_icons.insert(key, LibraryImage(key));
        return *it;
    }
    mutable QHash<QString, QIcon> m_icons;
};

LibraryListView::LibraryListView(QWidget *parent) : QWidget(parent)
{
    m_model = new LibraryListModel(this);
    m_iconView = new HookedView<QListView>(this);
    m_iconView->setObjectName(QStringLiteral("lvIcons"));
    m_iconView->setModel(m_model);
    m_detailView = new HookedView<QTreeView>(this);
    m_detailView->setObjectName(QStringLiteral("lvDetails"));
    m_detailView->setModel(m_model);
    m_detailView->setSelectionModel(m_iconView->selectionModel());
    m_detailView->setRootIsDecorated(false);
    m_detailView->setItemsExpandable(false);
    m_detailView->setUniformRowHeights(true);
    m_detailView->setAllColumnsShowFocus(true);
    m_detailView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_detailView->header()->setSectionsClickable(true);
    m_detailView->header()->setStretchLastSection(false);
    m_iconView->setResizeMode(QListView::Adjust);
    m_iconView->setMovement(QListView::Static);
    m_iconView->setWrapping(true);
    Hook(m_iconView);
    Hook(m_detailView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_iconView);
    layout->addWidget(m_detailView);
    setFocusProxy(m_iconView);
    SetView(ListView);

    connect(m_iconView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // A row the user moved to with the mouse (keys are seen to once they are
                // handled); the view's own cursor on focus selects nothing.
                if (!m_selecting && !m_iconView->HandlingKey() && !m_detailView->HandlingKey() && current.isValid()
                    && m_iconView->selectionModel()->isSelected(current))
                    emit ItemClick(current.row());
            });
    connect(m_detailView->header(), &QHeaderView::sectionClicked, this, &LibraryListView::ColumnClick);
}

LibraryListView::~LibraryListView() = default;

template <class V> void LibraryListView::Hook(HookedView<V> *view)
{
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->EnableHookedDragAndDrop();
    // Each view its own delegate: a delegate's signals reach every view that uses it.
    auto *names = new RenameDelegate(view);
    names->accept = [this](const QModelIndex &index, const QString &text) {
        return !labelEdited || labelEdited(index.row(), text);
    };
    view->setItemDelegate(names);
    view->dragText = [this] {
        const int row = SelectedRow();
        return row < 0 ? QString() : Key(row);
    };
    view->dragStarting = [this] {
        if (dragStarting)
            dragStarting();
    };
    view->dragEnded = [this] {
        if (dragEnded)
            dragEnded();
    };
    view->dragOver = [this](const QMimeData *data, const QPoint &pos) {
        return dragOver ? dragOver(data, RowAt(pos)) : Qt::IgnoreAction;
    };
    view->dropped = [this](const QMimeData *data, const QPoint &pos) {
        if (dropped)
            dropped(data, RowAt(pos));
    };
    view->dragLeft = [this] { SetDropRow(-1); };
    view->contextMenu = [this](QContextMenuEvent *e) {
        if (contextMenu)
            contextMenu(e);
    };
    view->keyHandled = [this](QKeyEvent *e) { ChooseRowByKey(e); };
    view->focusEntered = [this] {
        if (focusEntered)
            focusEntered();
    };
    view->focusLeft = [this](QWidget *next) {
        if (focusLeft)
            focusLeft(next);
    };
    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) { emit ItemClick(index.row()); });
    connect(view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit DblClick(index.row()); });
}

void LibraryListView::ChooseRowByKey(QKeyEvent *e)
{
    QItemSelectionModel *selection = m_iconView->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (!current.isValid())
        return;
    // A move that leaves the cursor where it was (Home on the first row, any move in a list
    // of one row) still chooses the row under it, as the move to it would have.
    static const int moves[] = {Qt::Key_Up,   Qt::Key_Down, Qt::Key_Left,   Qt::Key_Right,
                                Qt::Key_Home, Qt::Key_End,  Qt::Key_PageUp, Qt::Key_PageDown};
    const bool move = std::find(std::begin(moves), std::end(moves), e->key()) != std::end(moves)
                      && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (move && !selection->isSelected(current)) {
        selection->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        e->accept();
    }
    // The row a key left chosen (a move, Space, letters typed to find it) is chosen as a click
    // on it would choose it; keys the view passed on (Enter, Esc) choose nothing.
    if ((move || e->isAccepted()) && selection->isSelected(current))
        emit ItemClick(current.row());
}

void LibraryListView::SetColumns(const QStringList &captions)
{
    m_model->SetCaptions(captions);
}

int LibraryListView::ColumnCount() const
{
    return int(m_model->captions.size());
}

QString LibraryListView::ColumnCaption(int column) const
{
    return m_model->captions.value(column);
}

int LibraryListView::ColumnWidth(int column) const
{
    return m_detailView->columnWidth(column);
}

void LibraryListView::SetColumnWidth(int column, int width)
{
    m_detailView->setColumnWidth(column, width);
}

void LibraryListView::SetRows(std::vector<LibraryRow> rows)
{
    m_model->Reset(std::move(rows));
}

void LibraryListView::AddRow(LibraryRow row)
{
    m_model->Append(std::move(row));
}

void LibraryListView::SetCell(int row, int column, const QString &text, const QVariant &sortValue)
{
    if (row >= 0 && row < RowCount())
        m_model->SetCell(row, column, text, sortValue);
}

void LibraryListView::RemoveRow(int row)
{
    if (row >= 0 && row < RowCount())
        m_model->RemoveAt(row);
}

int LibraryListView::RowCount() const
{
    return m_model->rowCount();
}

const LibraryRow &LibraryListView::Row(int row) const
{
    return m_model->rows.at(size_t(row));
}

QString LibraryListView::Key(int row) const
{
    return row >= 0 && row < RowCount() ? Row(row).key : QString();
}

QString LibraryListView::Text(int row, int column) const
{
    return row >= 0 && row < RowCount() ? Row(row).Cell(column) : QString();
}

int LibraryListView::RowOfKey(const QString &key) const
{
    for (int row = 0; row < RowCount(); ++row) {
        if (Row(row).key == key)
            return row;
    }
    return -1;
}

int LibraryListView::RowAt(const QPoint &viewportPos) const
{
    const QModelIndex index = ActiveView()->indexAt(viewportPos);
    return index.isValid() ? index.row() : -1;
}

void LibraryListView::Sort(int column, int order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    m_model->SortRows(column, order);
}

void LibraryListView::SetView(int view)
{
    const bool hadFocus = ActiveView()->hasFocus();
    m_view = view;
    if (view == Details) {
        m_iconView->hide();
        m_detailView->show();
    } else {
        m_iconView->setViewMode(view == LargeIcons ? QListView::IconMode : QListView::ListMode);
        m_iconView->setFlow(view == ListView ? QListView::TopToBottom : QListView::LeftToRight);
        m_iconView->setWrapping(true);
        m_iconView->setMovement(QListView::Static);
        // A static list refuses drags and drops otherwise.
        m_iconView->setDragEnabled(true);
        m_iconView->viewport()->setAcceptDrops(true);
        m_iconView->setIconSize(view == LargeIcons ? QSize(32, 32) : QSize(16, 16));
        m_iconView->setGridSize(view == LargeIcons ? QSize(96, 64) : QSize());
        m_iconView->setWordWrap(view == LargeIcons);
        m_detailView->hide();
        m_iconView->show();
    }
    setFocusProxy(ActiveView());
    if (hadFocus)
        ActiveView()->setFocus();
}

void LibraryListView::LineUpIcons()
{
    m_iconView->doItemsLayout();
}

QAbstractItemView *LibraryListView::ActiveView() const
{
    return m_view == Details ? static_cast<QAbstractItemView *>(m_detailView)
                             : static_cast<QAbstractItemView *>(m_iconView);
}

int LibraryListView::SelectedRow() const
{
    const QItemSelectionModel *selection = m_iconView->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), QModelIndex()))
        return current.row();
    const QList<int> rows = SelectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

void LibraryListView::SetMultiSelect(bool multi)
{
    const auto mode = multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    m_iconView->setSelectionMode(mode);
    m_detailView->setSelectionMode(mode);
}

QList<int> LibraryListView::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_iconView->selectionModel()->selectedIndexes()) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void LibraryListView::SelectRow(int row)
{
    if (row < 0 || row >= RowCount()) {
        ClearSelection();
        return;
    }
    m_selecting = true;
    m_iconView->selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_selecting = false;
    ActiveView()->scrollTo(m_model->index(row, 0));
}

void LibraryListView::SetRowSelected(int row, bool selected)
{
    if (row < 0 || row >= RowCount())
        return;
    m_selecting = true;
    m_iconView->selectionModel()->select(m_model->index(row, 0),
                                         (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                             | QItemSelectionModel::Rows);
    m_selecting = false;
}

void LibraryListView::ClearSelection()
{
    m_iconView->selectionModel()->clearSelection();
}

void LibraryListView::EditLabel(int row)
{
    if (row >= 0 && row < RowCount())
        ActiveView()->edit(m_model->index(row, 0));
}

void LibraryListView::SetDropRow(int row)
{
    m_model->SetDropRow(row);
}

int LibraryListView::DropRow() const
{
    return m_model->dropRow;
}
