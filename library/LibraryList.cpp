/*
 * Shows library rows through one model behind two views, a wrapping list or icon view and a detail
 * table, which share one selection model; only the view chosen by SetView is visible. Rows arrive
 * either as generic text rows or as compact recipe rows, and the model keeps a display order of
 * handles into those two stores, so sorting and removal move handles rather than rows. Changing a
 * cell of a recipe row turns it into a text row. Clicks, key choices, drags, drops, focus changes
 * and context menus are forwarded to signals and to callback members that a window sets.
 */
#include "library/LibraryList.h"

#include "library/LibraryIcons.h"
#include "library/MWNode.h"
#include "library/NodeKey.h"
#include "platform/TextWidths.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QListView>
#include <QPalette>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <bit>
#include <numeric>
#include <unordered_set>
#include <utility>

namespace {

// A list this long is laid out from estimated widths of its names (TextWidths).
constexpr int kEstimatedRows = 1000;

// Rows in display order: rows given as texts, or recipe rows (this bit set).
constexpr quint32 kRecipeRow = 0x80000000u;

// A handle's top bit tells which store its place indexes: 0x80000003 is recipe row 3, and 5 is
// text row 5. Place strips the bit.
bool IsRecipe(quint32 handle)
{
    return handle & kRecipeRow;
}

quint32 Place(quint32 handle)
{
    return handle & ~kRecipeRow;
}

// Unordered pairs, such as one involving NaN, compare equal.
int Compare(double x, double y)
{
    return x < y ? -1 : (x > y ? 1 : 0);
}

// A long list is laid out from estimated widths of its names: the style's own size hint
// shapes each text, and a list view asks for the size of every row before it shows any.
class ListNameDelegate : public RenameDelegate
{
public:
    using RenameDelegate::RenameDelegate;

    // Only column 0 of a list of at least kEstimatedRows rows, without wrapped text, is estimated;
    // every other case asks the base delegate.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.model()->rowCount() < kEstimatedRows || index.column() != 0
            || option.features.testFlag(QStyleOptionViewItem::WrapText))
            return RenameDelegate::sizeHint(option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        // The measurer and the frame are rebuilt from whichever row is asked about first after the
        // font or icon size changes.
        if (!m_widths || option.font != m_font || option.decorationSize != m_decoration) {
            m_widths.emplace(option.font);
            m_font = option.font;
            m_decoration = option.decorationSize;
            // Icon, margins and height as the style gives them, around a measured text.
            const QSize exact = RenameDelegate::sizeHint(option, index);
            // The frame is the exact hint less the measured text width. An exact width of 140 with
            // text of 100 leaves 40, so a later text estimated at 80 gets 120 at the exact height.
            m_frame = QSize(exact.width() - m_widths->Measure(text), exact.height());
        }
        const int estimate = m_widths->Estimate(text);
        // A text that the estimate cannot size falls back to the exact hint.
        if (estimate >= TextWidths::kUnknown)
            return RenameDelegate::sizeHint(option, index);
        return QSize(m_frame.width() + estimate, m_frame.height());
    }

private:
    // These caches are filled by the const sizeHint, which is why they are mutable.
    mutable std::optional<TextWidths> m_widths;
    mutable QFont m_font;
    mutable QSize m_decoration;
    mutable QSize m_frame;
};

} // namespace

// Table model over both row stores. Rows are reached through m_order, so row numbers are display
// positions and not store places.
class LibraryListModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Column headers. Their count sets the column count, with at least one column so that the icon
    // views still show names when there are no captions.
    QStringList captions;
    // The display row drawn with the lightened highlight as a drop target, or -1 for none.
    int dropRow = -1;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_order.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : std::max(1, int(captions.size()));
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return QVariant();
        const quint32 handle = m_order[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return Text(handle, index.column());
        case Qt::DecorationRole:
            return index.column() == 0 ? QVariant(IconOf(handle)) : QVariant();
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
        // Every row can be dragged and dropped on. Only the name column is editable, and the views
        // open an editor only through EditLabel.
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
        if (index.column() == 0)
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || index.column() != 0 || index.row() >= rowCount())
            return false;
        const quint32 handle = m_order[size_t(index.row())];
        // A recipe row keeps its new name in the recipe store; a text row is first given a first
        // cell if it has none.
        if (IsRecipe(handle)) {
            m_recipes.rows[Place(handle)].name = value.toString();
        } else {
            LibraryRow &row = m_texts[Place(handle)];
            if (row.cells.isEmpty())
                row.AddCell(QString());
            row.cells[0] = value.toString();
        }
        emit dataChanged(index, index);
        return true;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }

    QString Text(quint32 handle, int column) const
    {
        // Recipe rows have 14 columns; any later column reads as empty.
        if (IsRecipe(handle))
            return column < 14 ? m_recipes.Text(m_recipes.rows[Place(handle)], column) : QString();
        return m_texts[Place(handle)].Cell(column);
    }
    QString TextAt(int row, int column) const { return Text(m_order[size_t(row)], column); }
    std::optional<double> SortValue(quint32 handle, int column) const
    {
        if (IsRecipe(handle))
            return m_recipes.SortValue(m_recipes.rows[Place(handle)], column);
        const LibraryRow &row = m_texts[Place(handle)];
        const QVariant v = column < row.sortValues.size() ? row.sortValues.at(column) : QVariant();
        // A text row's cell has a sort value only where a valid one was stored.
        return v.isValid() ? std::optional<double>(v.toDouble()) : std::nullopt;
    }
    QString Key(int row) const
    {
        const quint32 handle = m_order[size_t(row)];
        if (!IsRecipe(handle))
            return m_texts[Place(handle)].key;
        const RecipeListRow &r = m_recipes.rows[Place(handle)];
        return RecipeKey(r.id, RecipeView(r.view));
    }
    QString IconKey(quint32 handle) const
    {
        return IsRecipe(handle) ? MWNode::IconName(m_recipes.rows[Place(handle)].icon) : m_texts[Place(handle)].iconKey;
    }
    LibraryRow Row(int row) const
    {
        const quint32 handle = m_order[size_t(row)];
        if (!IsRecipe(handle))
            return m_texts[Place(handle)];
        // A recipe row is copied out as a text row with all 14 cells and their sort values, so a
        // caller always gets one shape.
        LibraryRow made{Key(row), IconKey(handle), {}, {}};
        for (int c = 0; c < 14; ++c) {
            const std::optional<double> value = SortValue(handle, c);
            made.AddCell(Text(handle, c), value ? QVariant(*value) : QVariant());
        }
        return made;
    }
    int RowOfKey(const QString &key) const
    {
        // Text rows match by their stored key string; recipe rows match only when the key parses
        // as an R key with the same id and view. This is a linear search that returns -1 when
        // nothing matches.
        const std::optional<NodeKey> k = ParseNodeKey(key);
        const bool recipe = k && k->kind == u'R';
        for (size_t row = 0; row < m_order.size(); ++row) {
            const quint32 handle = m_order[row];
            if (!IsRecipe(handle)) {
                if (m_texts[Place(handle)].key == key)
                    return int(row);
            } else if (recipe) {
                const RecipeListRow &r = m_recipes.rows[Place(handle)];
                if (r.id == k->id && r.view == k->view)
                    return int(row);
            }
        }
        return -1;
    }

    // Cells with a value sort by it, after the cells without one; the others by their
    // text, without regard to case.
    int CompareCells(quint32 a, quint32 b, int column) const
    {
        // Two recipe rows sort by name directly. Columns 1 and 2 hold the same text for every
        // recipe row, so those columns tie.
        if (IsRecipe(a) && IsRecipe(b)) {
            const RecipeListRow &x = m_recipes.rows[Place(a)];
            const RecipeListRow &y = m_recipes.rows[Place(b)];
            if (column == 0)
                return QString::compare(x.name, y.name, Qt::CaseInsensitive);
            if (column == 1 || column == 2)
                return 0; // every recipe row: " " and "Recipe"
        }
        const std::optional<double> va = SortValue(a, column);
        const std::optional<double> vb = SortValue(b, column);
        if (va && vb)
            return Compare(*va, *vb);
        // When only one side has a value, the side that has it sorts later, so the result is 1
        // when only a has one.
        if (va.has_value() != vb.has_value())
            return va ? 1 : -1;
        // TextRef reads stored text in place. scratch holds only texts that must be built, and it
        // lives until the compare is done.
        QString scratchA, scratchB;
        return TextRef(a, column, scratchA).compare(TextRef(b, column, scratchB), Qt::CaseInsensitive);
    }

    void SetCell(int r, int column, const QString &text, const QVariant &sortValue)
    {
        // A recipe row is turned into a text row before its cell is changed.
        LibraryRow &row = TextRowAt(r);
        // AddCell pads the row so that the column exists before it is written.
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
    void Reset(std::vector<LibraryRow> texts, RecipeListRows recipes)
    {
        // Text rows come first in the display order and recipe rows after them, each in the order
        // given; any old drop row is cleared.
        beginResetModel();
        m_texts = std::move(texts);
        m_recipes = std::move(recipes);
        m_order.clear();
        m_order.reserve(m_texts.size() + m_recipes.rows.size());
        for (size_t i = 0; i < m_texts.size(); ++i)
            m_order.push_back(quint32(i));
        for (size_t i = 0; i < m_recipes.rows.size(); ++i)
            m_order.push_back(quint32(i) | kRecipeRow);
        dropRow = -1;
        endResetModel();
    }
    void Append(LibraryRow row)
    {
        // An appended row is a text row and goes to the end of the display order, whatever the
        // current sort.
        beginInsertRows(QModelIndex(), rowCount(), rowCount());
        m_texts.push_back(std::move(row));
        m_order.push_back(quint32(m_texts.size() - 1));
        endInsertRows();
    }
    void RemoveAt(int r)
    {
        beginRemoveRows(QModelIndex(), r, r);
        // Only the handle leaves the order. The row stays in its store, so the places that other
        // handles point at stay valid.
        m_order.erase(m_order.begin() + r);
        if (dropRow == r)
            dropRow = -1;
        endRemoveRows();
    }
    void SortRows(int column, int order)
    {
        // Order 0 sorts ascending; any other value sorts descending.
        const auto before = [&](quint32 a, quint32 b) {
            const int c = CompareCells(a, b, column);
            return order == 0 ? c < 0 : c > 0;
        };
        // Rows listed in order already (a fill keeps the tree's order) stay as they are.
        if (std::is_sorted(m_order.begin(), m_order.end(), before))
            return;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Positions are sorted rather than handles, so that an old-to-new map can be built for the
        // drop row and the persistent indexes. Sorting places to [2,0,1] over [a,b,c] gives
        // [c,a,b], with newPlace 1, 2 and 0 for a, b and c.
        std::vector<int> places(m_order.size());
        std::iota(places.begin(), places.end(), 0);
        // stable_sort keeps tied rows in their current order.
        std::stable_sort(places.begin(), places.end(),
                         [&](int a, int b) { return before(m_order[size_t(a)], m_order[size_t(b)]); });
        std::vector<quint32> sorted(m_order.size());
        std::vector<int> newPlace(m_order.size());
        for (size_t i = 0; i < places.size(); ++i) {
            newPlace[size_t(places[i])] = int(i);
            sorted[i] = m_order[size_t(places[i])];
        }
        m_order = std::move(sorted);
        if (dropRow >= 0)
            dropRow = newPlace[size_t(dropRow)];
        // Persistent indexes, such as the selection and the current index, follow their rows to
        // the new places.
        const QModelIndexList old = persistentIndexList();
        QModelIndexList moved;
        for (const QModelIndex &i : old)
            moved.append(index(newPlace[size_t(i.row())], i.column()));
        changePersistentIndexList(old, moved);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    void SetDropRow(int r)
    {
        // Both the old and the new drop rows are repainted across all columns, for the background
        // role only.
        if (r == dropRow)
            return;
        const int old = dropRow;
        dropRow = r;
        for (int changed : {old, r}) {
            if (changed >= 0 && changed < rowCount())
                emit dataChanged(index(changed, 0), index(changed, columnCount() - 1), {Qt::BackgroundRole});
        }
    }

    // Each text that can be the widest is estimated once: texts repeat from row to row.
    int WidestOf(int column, TextWidths &widths) const
    {
        ::WidestText search;
        if (column == 0)
            search.Reserve(m_order.size()); // every name
        std::unordered_set<quint64> seen;
        bool constantSeen = false;
        for (size_t row = 0; row < m_order.size(); ++row) {
            const quint32 handle = m_order[row];
            // Every cell of a text row in the column is estimated, with no de-duplication.
            if (!IsRecipe(handle)) {
                const LibraryRow &r = m_texts[Place(handle)];
                if (column < r.cells.size())
                    search.Add(widths.Estimate(r.cells.at(column)), qint64(row));
                continue;
            }
            const RecipeListRow &r = m_recipes.rows[Place(handle)];
            // Stored recipe texts: every name is a candidate, columns 1 and 2 give one candidate
            // for the whole list, and other columns give one per distinct entry of the row's texts
            // (entry 0 for column 5, and column minus 8 otherwise).
            if (const QString *stored = m_recipes.StoredTextOf(r, column)) {
                if (column == 0) {
                    search.Add(widths.Estimate(*stored), qint64(row));
                } else if (column <= 2) {
                    if (!std::exchange(constantSeen, true))
                        search.Add(widths.Estimate(*stored), qint64(row));
                } else if (seen.insert(r.texts[column == 5 ? 0 : column - 8]).second) {
                    search.Add(widths.Estimate(*stored), qint64(row));
                }
                continue;
            }
            // Dates by the minute they show, figures by their value.
            quint64 shown = 0;
            if (column == 3 || column == 4) {
                const ListStamp &stamp = column == 3 ? r.modified : r.created;
                // A set date counts by its minute, day times 1440 plus seconds over 60, so day 2
                // at 3600 seconds gives 2940. An unset date shares the all-ones mark with a
                // missing value.
                shown = stamp.IsSet() ? quint64(qint64(stamp.day) * 1440 + stamp.seconds / 60) : ~quint64(0);
            } else {
                const std::optional<double> value = m_recipes.SortValue(r, column);
                // A figure is identified by the bit pattern of its double.
                shown = value ? std::bit_cast<quint64>(*value) : ~quint64(0);
            }
            // Only the first row that shows a given minute or value is estimated.
            if (seen.insert(shown).second)
                search.Add(widths.Estimate(Text(handle, column)), qint64(row));
        }
        // The candidates' rows are handed to WidestText together with a routine that measures a
        // row's exact text.
        return search.Widest([&](qint64 row) { return widths.Measure(Text(m_order[size_t(row)], column)); });
    }

private:
    // Returns a view into the stored text where there is one. Otherwise the built text is put into
    // scratch, which must outlive the returned view.
    QStringView TextRef(quint32 handle, int column, QString &scratch) const
    {
        if (IsRecipe(handle)) {
            if (const QString *stored = m_recipes.StoredTextOf(m_recipes.rows[Place(handle)], column))
                return *stored;
        } else {
            const LibraryRow &row = m_texts[Place(handle)];
            if (column < row.cells.size())
                return row.cells.at(column);
        }
        scratch = Text(handle, column);
        return scratch;
    }
    // The row as texts, a recipe row made into one first (a window changes a cell).
    LibraryRow &TextRowAt(int r)
    {
        // The handle is rewritten in place to point at the new text row; the recipe row stays in
        // its store, unused.
        quint32 &handle = m_order[size_t(r)];
        if (IsRecipe(handle)) {
            m_texts.push_back(Row(r));
            handle = quint32(m_texts.size() - 1);
        }
        return m_texts[Place(handle)];
    }
    QIcon IconOf(quint32 handle) const
    {
        // Icons are cached per image key within the model.
        const QString key = IconKey(handle);
        auto it = m_icons.find(key);
        if (it == m_icons.end())
            it = m_icons.insert(key, LibraryImage(key));
        return *it;
    }

    std::vector<LibraryRow> m_texts;
    RecipeListRows m_recipes;
    std::vector<quint32> m_order;
    mutable QHash<QString, QIcon> m_icons;
};

// Both views share the model and the icon view's selection model, so a selection made in either
// one holds in both.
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
    // The list starts in ListView mode, with focus going to the icon view.
    SetView(ListView);

    // m_selecting marks the selection changes made by SelectRow and SetRowSelected, which raise no
    // ItemClick here.
    connect(m_iconView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // A row the user moved to with the mouse (keys are seen to once they are
                // handled); the view's own cursor on focus selects nothing.
                if (!m_selecting && !m_iconView->HandlingKey() && !m_detailView->HandlingKey() && current.isValid()
                    && m_iconView->selectionModel()->isSelected(current))
                    emit ItemClick(current.row());
            });
    // Clicking a detail header only raises ColumnClick; the rows are not re-sorted until Sort is
    // called.
    connect(m_detailView->header(), &QHeaderView::sectionClicked, this, &LibraryListView::ColumnClick);
}

LibraryListView::~LibraryListView() = default;

template <class V> void LibraryListView::Hook(HookedView<V> *view)
{
    // Rows start out single-select with no edit triggers, so labels are edited only through
    // EditLabel.
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->EnableHookedDragAndDrop();
    // Each view its own delegate: a delegate's signals reach every view that uses it.
    auto *names = new ListNameDelegate(view);
    // With no labelEdited handler every edit is accepted; otherwise the handler's answer decides.
    names->accept = [this](const QModelIndex &index, const QString &text) {
        return !labelEdited || labelEdited(index.row(), text);
    };
    view->setItemDelegate(names);
    // A drag carries the key of the selected row, or an empty text when no row is selected.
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
    // Drag positions become display rows, -1 when off any row. With no dragOver handler the drag
    // is refused.
    view->dragOver = [this](const QMimeData *data, const QPoint &pos) {
        return dragOver ? dragOver(data, RowAt(pos)) : Qt::IgnoreAction;
    };
    view->dropped = [this](const QMimeData *data, const QPoint &pos) {
        if (dropped)
            dropped(data, RowAt(pos));
    };
    // Leaving the view clears the drop highlight.
    view->dragLeft = [this] { SetDropRow(-1); };
    view->contextMenu = [this](QContextMenuEvent *e) {
        if (contextMenu)
            contextMenu(e);
    };
    // Each key the view handled is passed on to ChooseRowByKey.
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
    // A cursor key pressed with Ctrl or Alt does not count as a move.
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
    // This counts captions only, so it can be 0 while the model still shows one column.
    return int(m_model->captions.size());
}

QString LibraryListView::ColumnCaption(int column) const
{
    return m_model->captions.value(column);
}

int LibraryListView::ColumnWidth(int column) const
{
    // These are the widths of the detail view's columns.
    return m_detailView->columnWidth(column);
}

void LibraryListView::SetColumnWidth(int column, int width)
{
    m_detailView->setColumnWidth(column, width);
}

void LibraryListView::SetRows(std::vector<LibraryRow> rows, RecipeListRows recipes)
{
    m_model->Reset(std::move(rows), std::move(recipes));
}

void LibraryListView::AddRow(LibraryRow row)
{
    m_model->Append(std::move(row));
}

void LibraryListView::SetCell(int row, int column, const QString &text, const QVariant &sortValue)
{
    // Out-of-range rows are ignored here and in RemoveRow, and reads of them give an empty row,
    // key or text.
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

LibraryRow LibraryListView::Row(int row) const
{
    return row >= 0 && row < RowCount() ? m_model->Row(row) : LibraryRow();
}

int LibraryListView::WidestText(int column, const QFont &font) const
{
    // A new measurer is made for the given font on each call.
    TextWidths widths(font);
    return m_model->WidestOf(column, widths);
}

QString LibraryListView::Key(int row) const
{
    return row >= 0 && row < RowCount() ? m_model->Key(row) : QString();
}

QString LibraryListView::Text(int row, int column) const
{
    return row >= 0 && row < RowCount() ? m_model->TextAt(row, column) : QString();
}

int LibraryListView::RowOfKey(const QString &key) const
{
    return m_model->RowOfKey(key);
}

int LibraryListView::RowAt(const QPoint &viewportPos) const
{
    // The position is in the viewport coordinates of the view being shown.
    const QModelIndex index = ActiveView()->indexAt(viewportPos);
    return index.isValid() ? index.row() : -1;
}

void LibraryListView::Sort(int column, int order)
{
    // The column and order are remembered as the list's current sort.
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
        // LargeIcons is a grid of 32-pixel pictures in 96 by 64 cells with wrapped names. ListView
        // runs top to bottom and any other list mode runs left to right, both with 16-pixel
        // pictures.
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
    // Focus moves to the newly shown view only if the old one had it.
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
    // The current row wins when it is selected; otherwise the result is the lowest selected row,
    // or -1.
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
    // selectedIndexes holds one index per selected cell, so each row is taken once and the rows
    // are sorted ascending.
    for (const QModelIndex &index : m_iconView->selectionModel()->selectedIndexes()) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void LibraryListView::SelectRow(int row)
{
    // An out-of-range row clears the selection instead.
    if (row < 0 || row >= RowCount()) {
        ClearSelection();
        return;
    }
    // m_selecting keeps the current-row handler from raising ItemClick for this change made in
    // code.
    m_selecting = true;
    m_iconView->selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_selecting = false;
    // The row is scrolled into view in whichever view is shown.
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
    // Opens the name editor on column 0 in the shown view.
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
