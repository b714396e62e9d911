/*
 * FlexGrid is a QTableView whose cells live in its GridData (m_data). FlexGridModel shows that
 * data to the view: rows below the fixed rows become view rows, and the fixed rows become the
 * column header's text. GridData reports its changes through GridListener. The model turns these
 * into Qt's begin/end notices and calls back into the grid (StructureChanged, ApplyRowLayout,
 * ApplyColLayout, EditedCellChanged). The grid keeps its current cell and selection corner (m_row,
 * m_col, m_rowSel, m_colSel) in grid coordinates, fixed rows included, and copies them into the
 * view's selection model in SyncSelection. Editing uses one line editor and one combo box on the
 * viewport: EditCell opens, FinishEditing validates and writes to GridData, CancelEdit drops the
 * edit. Handlers of the signals sent along the way may cancel or reshape the grid, so each step
 * checks again afterwards.
 */
#include "platform/FlexGrid.h"

#include "platform/MenuBarFocus.h"
#include "platform/ViewSizes.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Maps the grid's alignment codes to Qt flags. A code not listed falls to the default: right for a
// numeric text, left otherwise, both centred vertically.
Qt::Alignment QtAlignment(int code, bool numeric)
{
    switch (code) {
    case flexAlignLeftTop:
        return Qt::AlignLeft | Qt::AlignTop;
    case flexAlignLeftCenter:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case flexAlignLeftBottom:
        return Qt::AlignLeft | Qt::AlignBottom;
    case flexAlignCenterTop:
        return Qt::AlignHCenter | Qt::AlignTop;
    case flexAlignCenterCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case flexAlignCenterBottom:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case flexAlignRightTop:
        return Qt::AlignRight | Qt::AlignTop;
    case flexAlignRightCenter:
        return Qt::AlignRight | Qt::AlignVCenter;
    case flexAlignRightBottom:
        return Qt::AlignRight | Qt::AlignBottom;
    default:
        return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

// Packs Qt's modifiers into the grid's shift bits; Shift+Ctrl gives flexShiftMask | flexCtrlMask,
// and other modifiers such as Meta are dropped.
int ShiftBits(Qt::KeyboardModifiers m)
{
    int bits = 0;
    if (m & Qt::ShiftModifier)
        bits |= flexShiftMask;
    if (m & Qt::ControlModifier)
        bits |= flexCtrlMask;
    if (m & Qt::AltModifier)
        bits |= flexAltMask;
    return bits;
}

// Buttons other than left, right and middle give 0.
int ButtonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return flexLeftButton;
    case Qt::RightButton:
        return flexRightButton;
    case Qt::MiddleButton:
        return flexMiddleButton;
    default:
        return 0;
    }
}

// Custom data role that carries the cell's picture alignment code from the model to
// FlexGridDelegate.
constexpr int kPictureAlignRole = Qt::UserRole + 1;

// A check box as the style draws it, drawn once for each look and kept: a grid shows many
// alike, and the style draws each with a gradient and a curve.
void DrawCheckBox(QStyle &style, QStyleOptionViewItem check, QPainter &painter, const QWidget *widget)
{
    // The key holds everything the drawing depends on: the style object, the box size, the state
    // bits, the palette and the pixel ratio. Two looks that differ in any of these get separate
    // pixmaps.
    const qreal ratio = painter.device()->devicePixelRatio();
    const QString key = QStringLiteral("FlexGridCheck:%1:%2x%3:%4:%5:%6")
                            .arg(quintptr(&style))
                            .arg(check.rect.width())
                            .arg(check.rect.height())
                            .arg(int(check.state))
                            .arg(check.palette.cacheKey())
                            .arg(ratio);
    const QPoint at = check.rect.topLeft();
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        // On a miss the pixmap is made in device pixels (size times ratio) and drawn at the
        // origin, so one cached picture serves every cell position and is painted at at.
        picture = QPixmap(check.rect.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        check.rect.moveTo(0, 0);
        QPainter onPicture(&picture);
        style.drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, &onPicture, widget);
        onPicture.end();
        // QPixmapCache may evict the picture later; the next paint then simply draws it again.
        QPixmapCache::insert(key, picture);
    }
    painter.drawPixmap(at, picture);
}

// Paints check boxes where the cell's picture alignment puts them (the style's own
// layout always puts them on the left).
class FlexGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only a check box placed elsewhere than on the left needs more than the style's
        // own layout; the cell's check state alone tells (the style's option is a look-up
        // per role, which its own paint makes again).
        const int pictureAlign = index.data(kPictureAlignRole).toInt();
        if (pictureAlign == flexAlignLeftCenter || index.data(Qt::CheckStateRole).isNull()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // initStyleOption fills checkState, rect and features from the index, which the custom
        // layout below needs.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        // The check box keeps the style's own indicator size; only its place changes.
        const QSize box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget).size();
        QStyleOptionViewItem cell = opt;
        // The cell is drawn first without its indicator (background, text, focus). The check box
        // alone is then drawn over it at the aligned place.
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        QStyleOptionViewItem check = opt;
        check.rect = QStyle::alignedRect(opt.direction, QtAlignment(pictureAlign, false), box, opt.rect);
        // The focus frame is already drawn with the cell, so the box's copy drops it. On or Off
        // follows the cell's check state.
        check.state &= ~QStyle::State_HasFocus;
        check.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        DrawCheckBox(*style, check, *painter, widget);
    }
};

} // namespace

// Presents the data rows (below the fixed rows) as the view's rows and the fixed rows as
// its column header. Cell changes only ask the view to repaint: the view keeps no copy of
// cell contents, so per-cell dataChanged signals would cost time and buy nothing.
class FlexGridModel : public QAbstractTableModel, public GridListener
{
public:
    // The model holds no data of its own: every role reads the grid's GridData directly.
    explicit FlexGridModel(FlexGrid *grid) : QAbstractTableModel(grid), m_grid(grid), m_data(grid->m_data) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // Example: 3 rows with 1 fixed gives 2 view rows. max keeps the count at 0 when there are
        // no more rows than fixed rows.
        return parent.isValid() ? 0 : std::max(0, m_data.Rows() - m_data.FixedRows());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_data.Cols();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        // View row 0 is grid row FixedRows(), so every role looks up the grid row.
        return CellRole(index.row() + m_data.FixedRows(), index.column(), role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || m_data.FixedRows() == 0)
            return QVariant();
        // Each header section shows its column's fixed-row texts, one line per fixed row. Other
        // roles take the styling of the last fixed row's cell.
        if (role == Qt::DisplayRole) {
            QStringList lines;
            for (int r = 0; r < m_data.FixedRows(); ++r)
                lines << m_data.DisplayText(r, section);
            return lines.join(QLatin1Char('\n'));
        }
        // Header sections never show check boxes.
        if (role == Qt::CheckStateRole)
            return QVariant();
        return CellRole(m_data.FixedRows() - 1, section, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Fixed columns are enabled but not selectable, so a selection never covers them.
        if (index.column() < m_data.FixedCols())
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    QVariant CellRole(int row, int col, int role) const
    {
        switch (role) {
        case Qt::DisplayRole:
            return m_data.DisplayText(row, col);
        case Qt::BackgroundRole: {
            const QColor c = m_data.CellBackColor(row, col);
            // A cell with no colour of its own in a fixed column takes the palette's button brush.
            // Other cells fall back to the view's default.
            if (c.isValid())
                return c;
            if (col < m_data.FixedCols())
                return m_grid->palette().button();
            return QVariant();
        }
        case Qt::ForegroundRole: {
            const QColor c = m_data.CellForeColor(row, col);
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::FontRole: {
            const bool bold = m_data.CellFontBold(row, col);
            const bool italic = m_data.CellFontItalic(row, col);
            // Returning no font lets the view use its own, so only bold or italic cells carry a
            // font.
            if (!bold && !italic)
                return QVariant();
            QFont f = m_grid->font();
            f.setBold(bold);
            f.setItalic(italic);
            return f;
        }
        case Qt::TextAlignmentRole: {
            const int code = m_data.CellAlignment(row, col);
            double v = 0;
            // General alignment decides by content: a text GridData::ParseNumber accepts is
            // right-aligned, any other is left-aligned.
            const bool numeric = code == flexAlignGeneral && GridData::ParseNumber(m_data.TextMatrix(row, col), v);
            return QVariant::fromValue(QtAlignment(code, numeric));
        }
        case kPictureAlignRole:
            return m_data.CellPictureAlignment(row, col);
        case Qt::CheckStateRole: {
            const int state = m_data.CellChecked(row, col);
            // No check role at all, so the style draws no indicator for this cell.
            if (state == flexNoCheckbox)
                return QVariant();
            return state == flexChecked ? Qt::Checked : Qt::Unchecked;
        }
        default:
            return QVariant();
        }
    }

    // ---- GridListener ----
    void GridCellsChanged(int r1, int c1, int r2, int c2) override
    {
        // The edited cell is checked first, so an editor whose cell was rewritten by code closes
        // before the repaint.
        m_grid->EditedCellChanged(r1, c1, r2, c2);
        m_grid->DataChanged();
    }

    void GridRowsAboutToBeInserted(int at, int count) override
    {
        // An insert at or above the last fixed row changes the header, which row insertion cannot
        // express. The whole model is then reset and row layout restarts at 0. Otherwise, with 1
        // fixed row, inserting 2 rows at grid row 5 inserts view rows 4 to 5.
        const int fixed = m_data.FixedRows();
        m_resetting = at < fixed;
        m_layoutFrom = m_resetting ? 0 : at;
        if (m_resetting)
            beginResetModel();
        else
            beginInsertRows(QModelIndex(), at - fixed, at - fixed + count - 1);
    }
    void GridRowsInserted() override
    {
        if (m_resetting)
            endResetModel();
        else
            endInsertRows();
        // The rows above the new ones keep their layout, so growing a grid at its
        // bottom row by row stays linear.
        m_grid->StructureChanged(m_layoutFrom);
    }
    void GridRowsAboutToBeRemoved(int at, int count) override
    {
        // Same rule as insertion: removing a fixed row resets the model; otherwise view rows at -
        // fixed to at - fixed + count - 1 go.
        const int fixed = m_data.FixedRows();
        m_resetting = at < fixed;
        if (m_resetting)
            beginResetModel();
        else
            beginRemoveRows(QModelIndex(), at - fixed, at - fixed + count - 1);
    }
    void GridRowsRemoved() override
    {
        if (m_resetting)
            endResetModel();
        else
            endRemoveRows();
        // Removed from the bottom: the rows left keep their layout.
        m_grid->StructureChanged(m_resetting ? 0 : m_data.Rows());
    }
    void GridAboutToReset() override { beginResetModel(); }
    // A full reset re-applies the layout of every row and column.
    void GridReset() override
    {
        endResetModel();
        m_grid->StructureChanged();
    }
    void GridRowLayoutChanged(int row) override { m_grid->ApplyRowLayout(row); }
    void GridColLayoutChanged(int col) override { m_grid->ApplyColLayout(col); }

private:
    FlexGrid *m_grid;
    GridData &m_data;
    // Remembers between the about-to notice and the done notice which begin call was made, so the
    // matching end call follows.
    bool m_resetting = false;
    // First grid row whose layout is re-applied once the insertion is done.
    int m_layoutFrom = 0;
};

// ---- Construction -----------------------------------------------------------------

FlexGrid::FlexGrid(QWidget *parent) : QTableView(parent)
{
    m_model = new FlexGridModel(this);
    // From here on, every GridData change reaches the model, including the SetRows calls at the
    // end of this constructor.
    m_data.SetListener(m_model);
    setModel(m_model);
    setItemDelegate(new FlexGridDelegate(this));
    // The view's own editing is off; the grid opens its own editors in EditCell.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setTabKeyNavigation(true);
    setMouseTracking(true);
    setWordWrap(false);
    verticalHeader()->hide();
    // Header clicks do not sort or select. HeaderMouse handles them through the event filter on
    // the header's viewport.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // m_headerResized marks a header press that turned into a resize, so its release is no Click.
    // m_syncingLayout is set while ApplyColLayout sets widths from GridData, so those widths are
    // not written back as user drags.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        m_headerResized = true;
        if (m_syncingLayout)
            return;
        // A width the user dragged becomes the column's stored width.
        m_syncingLayout = true;
        m_data.SetColWidth(col, size);
        m_syncingLayout = false;
    });

    // Both editors are children of the viewport, so PlaceEditor can place them with the cells'
    // viewport rectangles.
    m_lineEditor = new QLineEdit(viewport());
    m_lineEditor->setFrame(false);
    m_lineEditor->hide();
    m_lineEditor->installEventFilter(this);
    // textEdited fires only for typing, not for setText, so editor text set by code never reaches
    // m_editText this way.
    connect(m_lineEditor, &QLineEdit::textEdited, this, [this](const QString &t) { m_editText = t; });

    m_comboEditor = new QComboBox(viewport());
    m_comboEditor->hide();
    m_comboEditor->installEventFilter(this);
    connect(m_comboEditor, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        // A pick stores both the name and its index; ComboData maps the index to the number the
        // choice carries.
        if (index >= 0 && index < m_choiceNames.size()) {
            m_comboIndex = index;
            m_editText = m_choiceNames[index];
        }
    });
    connect(m_comboEditor, &QComboBox::editTextChanged, this, [this](const QString &t) {
        // Only an editable combo of an open edit follows typed text. A text that is no choice
        // gives index -1.
        if (!m_comboEditor->isEditable() || !m_editing)
            return;
        m_editText = t;
        m_comboIndex = int(m_choiceNames.indexOf(t));
    });

    // A new grid has 2 rows and 2 columns, one of the rows fixed. These go through GridData, so
    // the model and the layout follow.
    m_data.SetRows(2);
    m_data.SetCols(2);
    m_data.SetFixedRows(1);
    // A new grid starts on its first cell below the header, as the classic grid did.
    m_row = m_rowSel = 1;
    m_col = m_colSel = 0;
    // Applies the layout, the header visibility and the selection for the starting cells.
    StructureChanged();
}

FlexGrid::~FlexGrid()
{
    // No edit events from a grid that is going away.
    m_editing = false;
    m_lineEditor->removeEventFilter(this);
    m_comboEditor->removeEventFilter(this);
    if (m_comboEditor->lineEdit())
        m_comboEditor->lineEdit()->removeEventFilter(this);
    horizontalHeader()->viewport()->removeEventFilter(this);
    // After this no GridData change calls into the model.
    m_data.SetListener(nullptr);
}

// ---- Model notices ----------------------------------------------------------------

void FlexGrid::DataChanged()
{
    // While redraw is off only a flag is kept; SetRedraw repaints everything once when it is
    // turned back on.
    if (!m_redraw) {
        m_pendingRepaint = true;
        return;
    }
    viewport()->update();
    // The fixed rows are painted by the header, so it needs its own update.
    if (FixedRows() > 0)
        horizontalHeader()->viewport()->update();
}

void FlexGrid::EditedCellChanged(int r1, int c1, int r2, int c2)
{
    // m_inValidate lets ValidateEdit handlers write the edited cell without closing the editor.
    // Changes outside the edited cell are ignored.
    if (!m_editing || m_inValidate)
        return;
    if (m_editRow < r1 || m_editRow > r2 || m_editCol < c1 || m_editCol > c2)
        return;
    // Code wrote the cell under the open editor (a chooser, a calendar): that edit has
    // ended, and committing the editor's stale text later would undo the write.
    if (m_data.TextMatrix(m_editRow, m_editCol) != m_editStartText)
        CancelEdit();
}

void FlexGrid::StructureChanged(int fromRow)
{
    // Called after any change of row or column count or a reset. Order matters: the layout first,
    // then the editor's cell is checked, then the cell is clamped, then the selection is set, then
    // the repaint.
    horizontalHeader()->setVisible(FixedRows() > 0);
    SyncLayout(fromRow);
    // An edit whose cell no longer exists is dropped; otherwise the cell is checked for a text
    // written by code.
    if (m_editing && (m_editRow >= Rows() || m_editCol >= Cols()))
        CancelEdit();
    else if (m_editing)
        EditedCellChanged(m_editRow, m_editCol, m_editRow, m_editCol);
    // Keep the current cell and the selection inside the grid, as the classic grid did.
    const int lastRow = Rows() - 1;
    const int lastCol = Cols() - 1;
    // An empty dimension gives -1. With Rows() at 0, m_row becomes -1, which SyncSelection treats
    // as no current cell.
    auto clampTo = [](int v, int last) { return last < 0 ? -1 : std::clamp(v, 0, last); };
    m_row = clampTo(m_row, lastRow);
    m_rowSel = clampTo(m_rowSel, lastRow);
    m_col = clampTo(m_col, lastCol);
    m_colSel = clampTo(m_colSel, lastCol);
    SyncSelection();
    DataChanged();
}

void FlexGrid::SyncLayout(int fromRow)
{
    // Rows are re-applied only from fromRow on; columns always all.
    for (int r = std::max(0, fromRow); r < Rows(); ++r)
        ApplyRowLayout(r);
    for (int c = 0; c < Cols(); ++c)
        ApplyColLayout(c);
}

void FlexGrid::ApplyRowLayout(int row)
{
    const int fixed = FixedRows();
    if (row < 0 || row >= Rows())
        return;
    // Fixed rows have no view row. A stored height can size the header only when there is exactly
    // one fixed row, since several fixed rows share one header.
    if (row < fixed) {
        const int h = m_data.RowHeight(row);
        if (h >= 0 && fixed == 1)
            horizontalHeader()->setFixedHeight(h);
        return;
    }
    const int vr = row - fixed;
    if (isRowHidden(vr) != m_data.RowHidden(row))
        setRowHidden(vr, m_data.RowHidden(row));
    const int h = m_data.RowHeight(row);
    // A negative stored height means none; the row then takes the view's default section size.
    const int want = h >= 0 ? h : verticalHeader()->defaultSectionSize();
    // A hidden row's height is left untouched.
    if (rowHeight(vr) != want && !m_data.RowHidden(row))
        setRowHeight(vr, want);
}

void FlexGrid::ApplyColLayout(int col)
{
    if (col < 0 || col >= Cols())
        return;
    // The flag is restored, not just cleared, because this can run inside the sectionResized
    // handler, which has set it. setColumnWidth sends sectionResized, and the flag keeps that
    // width from being stored again.
    const bool wasSyncing = m_syncingLayout;
    m_syncingLayout = true;
    if (isColumnHidden(col) != m_data.ColHidden(col))
        setColumnHidden(col, m_data.ColHidden(col));
    const int w = m_data.ColWidth(col);
    // With no stored width (negative) the view keeps the column's current width.
    if (w >= 0 && !m_data.ColHidden(col) && columnWidth(col) != w)
        setColumnWidth(col, w);
    m_syncingLayout = wasSyncing;
    DataChanged();
}

// ---- Sizes on screen -------------------------------------------------------------------

int FlexGrid::ColWidth(int col) const
{
    // Out-of-range columns give 0. A column with no stored width reports the header's default
    // section size.
    if (col < 0 || col >= Cols())
        return 0;
    const int w = m_data.ColWidth(col);
    return w >= 0 ? w : horizontalHeader()->defaultSectionSize();
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= Rows())
        return 0;
    const int h = m_data.RowHeight(row);
    if (h >= 0)
        return h;
    // A fixed row with no stored height reports the header's size hint height.
    if (row < FixedRows())
        return horizontalHeader()->sizeHint().height();
    return verticalHeader()->defaultSectionSize();
}

void FlexGrid::AutoSize(int c1, int c2)
{
    // A negative c2 sizes c1 alone; a reversed range is swapped and both ends are clipped to the
    // columns. Example: AutoSize(3) sizes column 3 only.
    if (c2 < 0)
        c2 = c1;
    if (c1 > c2)
        std::swap(c1, c2);
    c1 = std::max(c1, 0);
    c2 = std::min(c2, Cols() - 1);
    // The focus frame margin plus 1 on each side, plus 6 pixels of padding.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 6;
    const int checkWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 6;
    // Measured widths belong to one font; a font change empties all four caches.
    if (font() != m_measuredFont) {
        m_measuredFont = font();
        for (QHash<QString, int> &widths : m_textWidths)
            widths.clear();
    }
    for (int c = c1; c <= c2; ++c) {
        int widest = 0;
        for (int r = 0; r < Rows(); ++r) {
            // Hidden data rows do not widen a column; fixed rows always count.
            if (r >= FixedRows() && m_data.RowHidden(r))
                continue;
            int w =
                TextWidth(m_data.DisplayText(r, c), m_data.CellFontBold(r, c), m_data.CellFontItalic(r, c)) + margin;
            if (m_data.CellChecked(r, c) != flexNoCheckbox)
                w += checkWidth;
            widest = std::max(widest, w);
        }
        // The width goes through GridData, whose layout notice applies it to the view through
        // ApplyColLayout.
        m_data.SetColWidth(c, widest);
    }
}

int FlexGrid::TextWidth(const QString &text, bool bold, bool italic)
{
    // A grid of many different texts keeps only the first ones.
    constexpr qsizetype kKeptWidths = 4096;
    // One cache for each style: index 0 plain, 1 bold, 2 italic, 3 bold italic.
    QHash<QString, int> &widths = m_textWidths[size_t(bold) + 2 * size_t(italic)];
    if (const auto known = widths.constFind(text); known != widths.cend())
        return *known;
    QFont f = m_measuredFont;
    f.setBold(bold);
    f.setItalic(italic);
    const int width = QFontMetrics(f).horizontalAdvance(text);
    // Once 4096 texts are kept, new ones are measured on every call but not stored.
    if (widths.size() < kKeptWidths)
        widths.insert(text, width);
    return width;
}

int FlexGrid::ClientWidth() const
{
    // The viewport's extent plus the row header's width when it is shown.
    return viewport()->width() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
}

int FlexGrid::ClientHeight() const
{
    // The viewport's extent plus the column header's height when it is shown.
    return viewport()->height() + (horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0);
}

int FlexGrid::ColPos(int col) const
{
    // columnViewportPosition is in viewport coordinates; adding the viewport's offset gives grid
    // widget coordinates.
    return viewport()->x() + columnViewportPosition(col);
}

int FlexGrid::RowPos(int row) const
{
    // Every fixed row reports the header's top; fixed rows are not placed one by one.
    if (row < FixedRows())
        return horizontalHeader()->isVisible() ? horizontalHeader()->y() : 0;
    return viewport()->y() + rowViewportPosition(row - FixedRows());
}

bool FlexGrid::RowIsVisible(int row) const
{
    if (row < 0 || row >= Rows())
        return false;
    if (row < FixedRows())
        return true;
    if (m_data.RowHidden(row))
        return false;
    const int y = rowViewportPosition(row - FixedRows());
    // A row counts as visible when its top lies inside the viewport. A row cut off at the bottom
    // counts; one whose top is scrolled above does not.
    return y >= 0 && y < viewport()->height();
}

bool FlexGrid::ColIsVisible(int col) const
{
    if (col < 0 || col >= Cols() || m_data.ColHidden(col))
        return false;
    const int x = columnViewportPosition(col);
    return x >= 0 && x < viewport()->width();
}

int FlexGrid::TopRow() const
{
    const int vr = rowAt(0);
    // rowAt(0) is -1 when there are no data rows; the first data row number is returned then.
    return vr < 0 ? FixedRows() : vr + FixedRows();
}

void FlexGrid::SetTopRow(int row)
{
    if (row < FixedRows() || row >= Rows())
        return;
    // Scrolls the row to the top while keeping the current left column.
    scrollTo(m_model->index(row - FixedRows(), std::max(0, columnAt(0))), QAbstractItemView::PositionAtTop);
}

int FlexGrid::LeftCol() const
{
    const int c = columnAt(0);
    return c < 0 ? 0 : c;
}

void FlexGrid::SetLeftCol(int col)
{
    if (col < 0 || col >= Cols())
        return;
    if (horizontalScrollMode() == QAbstractItemView::ScrollPerPixel) {
        // In per-pixel mode the scroll bar's value is the pixel position of the column's left
        // edge.
        horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(col));
        return;
    }
    // Per-item scrolling counts the shown columns to the left.
    int shown = 0;
    for (int c = 0; c < col; ++c)
        if (!isColumnHidden(c))
            ++shown;
    // Example: columns 0 to 3 with column 1 hidden. Column 3 gives the value 2.
    horizontalScrollBar()->setValue(shown);
}

void FlexGrid::ShowCell(int row, int col)
{
    // Fixed rows have no view index, so they are never scrolled to; a grid without data rows
    // scrolls nowhere.
    if (row < FixedRows() || row >= Rows() || col < 0 || col >= Cols() || Rows() <= FixedRows())
        return;
    scrollTo(m_model->index(row - FixedRows(), col));
}

// ---- Current cell and selection ---------------------------------------------------------

void FlexGrid::SetRow(int row)
{
    // SetRow and SetCol collapse the selection onto the new current cell; SetRowSel and SetColSel
    // move only the selection's far corner.
    SetCurrent(row, m_col, row, m_col);
}
void FlexGrid::SetCol(int col)
{
    SetCurrent(m_row, col, m_row, col);
}
void FlexGrid::SetRowSel(int row)
{
    SetCurrent(m_row, m_col, row, m_colSel);
}
void FlexGrid::SetColSel(int col)
{
    SetCurrent(m_row, m_col, m_rowSel, col);
}
void FlexGrid::Select(int row1, int col1, int row2, int col2)
{
    SetCurrent(row1, col1, row2, col2);
}

void FlexGrid::SetCurrent(int row, int col, int rowSel, int colSel)
{
    if (Rows() == 0 || Cols() == 0)
        return;
    // Clamping keeps fixed rows reachable; only MoveBy and the mouse keep out of them. Example: 10
    // rows and a row of 25 gives 9.
    row = std::clamp(row, 0, Rows() - 1);
    rowSel = std::clamp(rowSel, 0, Rows() - 1);
    col = std::clamp(col, 0, Cols() - 1);
    colSel = std::clamp(colSel, 0, Cols() - 1);
    const bool moved = row != m_row || col != m_col;
    const bool selChanged = moved || rowSel != m_rowSel || colSel != m_colSel;
    // An unchanged position sends no signals at all.
    if (!selChanged)
        return;
    if (moved && m_editing) {
        // Leaving an open edit commits it first. A refused ValidateEdit keeps the current cell
        // where it was.
        if (!FinishEditing())
            return;
        // The edit's handlers may have shrunk the grid: the target must still be a cell.
        if (Rows() == 0 || Cols() == 0)
            return;
        row = std::min(row, Rows() - 1);
        rowSel = std::min(rowSel, Rows() - 1);
        col = std::min(col, Cols() - 1);
        colSel = std::min(colSel, Cols() - 1);
    }
    // LeaveCell comes before the coordinates change, so its handlers still see the old cell.
    // EnterCell and RowColChange come after. SelChange comes on any change.
    if (moved)
        emit LeaveCell();
    m_row = row;
    m_col = col;
    m_rowSel = rowSel;
    m_colSel = colSel;
    SyncSelection();
    if (moved) {
        ShowCell(m_row, m_col);
        emit EnterCell();
        emit RowColChange();
    }
    emit SelChange();
}

void FlexGrid::SyncSelection()
{
    QItemSelectionModel *sel = selectionModel();
    if (!sel)
        return;
    const int fixed = FixedRows();
    const int dataRows = Rows() - fixed;
    // No data cells or no current cell leave nothing selected.
    if (dataRows <= 0 || Cols() <= FixedCols() || m_row < 0 || m_col < 0) {
        sel->clear();
        return;
    }
    // vrow and vcol clamp into the data area, so a fixed coordinate maps to the nearest data cell.
    // With 1 fixed row, grid row 0 maps to view row 0.
    auto vrow = [&](int r) { return std::clamp(r - fixed, 0, dataRows - 1); };
    auto vcol = [&](int c) { return std::clamp(c, FixedCols(), Cols() - 1); };
    const QModelIndex current = m_model->index(vrow(m_row), vcol(m_col));
    // Selection painting covers data cells only; a current cell in the fixed rows selects nothing.
    QItemSelection range;
    // A range lying wholly in the fixed rows selects nothing; one reaching into the data is cut at
    // the first data row.
    if (m_row >= fixed || m_rowSel >= fixed) {
        const int r1 = std::max(std::min(m_row, m_rowSel), fixed);
        const int r2 = std::max(m_row, m_rowSel);
        const int c1 = std::max(std::min(m_col, m_colSel), FixedCols());
        const int c2 = std::max(m_col, m_colSel);
        if (c1 <= c2)
            range.select(m_model->index(vrow(r1), vcol(c1)), m_model->index(vrow(r2), vcol(c2)));
    }
    // NoUpdate moves the current index without touching the selection; the ClearAndSelect that
    // follows replaces it all.
    sel->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    sel->select(range, QItemSelectionModel::ClearAndSelect);
}

void FlexGrid::MoveBy(int dRow, int dCol, bool extend)
{
    if (Rows() <= FixedRows() || Cols() <= FixedCols())
        return;
    // Steps through |delta| shown data rows, skipping hidden ones, and stops at the edge of the
    // data. Example: data rows 1 to 5 with row 3 hidden; from 2 with delta 2 the path is 2, 4, 5.
    auto step = [&](int from, int delta) {
        int r = from;
        int left = std::abs(delta);
        const int dir = delta < 0 ? -1 : 1;
        while (left > 0) {
            int next = r + dir;
            while (next >= FixedRows() && next < Rows() && m_data.RowHidden(next))
                next += dir;
            if (next < FixedRows() || next >= Rows())
                break;
            r = next;
            --left;
        }
        return r;
    };
    const int baseRow = extend ? m_rowSel : m_row;
    const int baseCol = extend ? m_colSel : m_col;
    // With no vertical move, a current cell in a fixed row is still lifted to the first data row.
    const int r = dRow ? step(baseRow, dRow) : std::max(baseRow, FixedRows());
    // Columns are clamped to the data columns without skipping hidden ones.
    const int c = std::clamp(baseCol + dCol, FixedCols(), Cols() - 1);
    if (extend)
        SetCurrent(m_row, m_col, r, c);
    else
        SetCurrent(r, c, r, c);
}

void FlexGrid::TabStep(bool forward)
{
    // Cell by cell along the row, then on to the next row; past the last cell (before
    // the first) the focus moves on to the next (previous) control, so the keyboard is
    // never held in the grid.
    const int row = m_row;
    const int col = m_col;
    if (row >= FixedRows() && (forward ? col < Cols() - 1 : col > FixedCols())) {
        MoveBy(0, forward ? 1 : -1, false);
        return;
    }
    MoveBy(forward ? 1 : -1, 0, false);
    // The new row starts at its first data column going forward, its last going back. A row move
    // that stays put, at the last or first data row, hands the focus on below.
    if (m_row != row && row >= FixedRows()) {
        const int c = forward ? FixedCols() : Cols() - 1;
        SetCurrent(m_row, c, m_row, c);
        return;
    }
    QWidget::focusNextPrevChild(forward);
}

// ---- Editing --------------------------------------------------------------------------

bool FlexGrid::IsCheckCell(int row, int col) const
{
    return m_data.CellChecked(row, col) != flexNoCheckbox;
}

int FlexGrid::ComboData() const
{
    // -1 when the edit text matches no choice.
    return m_comboIndex >= 0 && m_comboIndex < m_choiceData.size() ? m_choiceData[m_comboIndex] : -1;
}

void FlexGrid::ParseChoices(const QString &list)
{
    m_choiceNames.clear();
    m_choiceData.clear();
    // A leading '|' makes the combo editable: "|Ale|Stout" is editable with two choices,
    // "Ale|Stout" is a fixed list.
    m_choiceEditable = list.startsWith(QLatin1Char('|'));
    const QString body = m_choiceEditable ? list.mid(1) : list;
    if (list.isEmpty())
        return;
    const QStringList entries = body.split(QLatin1Char('|'));
    for (int i = 0; i < entries.size(); ++i) {
        QString name = entries[i];
        int data = i;
        // "#n;name": the entry shows name and carries n.
        if (name.startsWith(QLatin1Char('#'))) {
            const int semi = int(name.indexOf(QLatin1Char(';')));
            bool ok = false;
            // "#12;Ale" shows Ale and carries 12. "#;Ale", "#x;Ale" or a text with no ';' is kept
            // whole and carries its position in the list.
            const int n = semi > 1 ? name.mid(1, semi - 1).toInt(&ok) : 0;
            if (ok) {
                data = n;
                name = name.mid(semi + 1);
            }
        }
        m_choiceNames << name;
        m_choiceData << data;
    }
}

bool FlexGrid::EditCell()
{
    const int row = m_row;
    const int col = m_col;
    if (m_editing) {
        // Asking again for the cell already being edited changes nothing.
        if (m_editRow == row && m_editCol == col)
            return true;
        if (!FinishEditing())
            return false;
    }
    // Fixed cells, cells out of range and check cells never get a text editor; check cells toggle
    // through ToggleCheck.
    if (row < FixedRows() || col < FixedCols() || row >= Rows() || col >= Cols() || IsCheckCell(row, col))
        return false;
    bool cancel = false;
    emit BeforeEdit(row, col, cancel);
    if (cancel)
        return false;
    // A handler may have moved the current cell or changed the grid.
    if (row >= Rows() || col >= Cols())
        return false;
    emit StartEdit(row, col, cancel);
    if (cancel)
        return false;
    // A list set for the whole grid wins over the column's own.
    ParseChoices(m_comboList.isEmpty() ? m_data.ColComboList(col) : m_comboList);
    m_editRow = row;
    m_editCol = col;
    m_editText = m_data.TextMatrix(row, col);
    // The starting text lets EditedCellChanged tell a write by code from no change.
    m_editStartText = m_editText;
    // -1 when the cell's text is not one of the choices.
    m_comboIndex = int(m_choiceNames.indexOf(m_editText));
    m_editing = true;
    OpenEditorWidget();
    return true;
}

void FlexGrid::OpenEditorWidget()
{
    const bool hadFocus = IsFocusInside() || hasFocus();
    QWidget *editor = nullptr;
    // A plain cell, with no choices and nothing editable, gets the line editor; any choice list
    // gets the combo.
    if (m_choiceNames.isEmpty() && !m_choiceEditable) {
        m_lineEditor->setText(m_editText);
        m_lineEditor->selectAll();
        editor = m_lineEditor;
    } else {
        // Signals are blocked while the combo is filled, so activated and editTextChanged do not
        // overwrite m_editText.
        const QSignalBlocker block(m_comboEditor);
        m_comboEditor->clear();
        m_comboEditor->setEditable(m_choiceEditable);
        m_comboEditor->addItems(m_choiceNames);
        m_comboEditor->setCurrentIndex(m_comboIndex);
        FitDropDownList(*m_comboEditor);
        if (m_choiceEditable) {
            m_comboEditor->lineEdit()->installEventFilter(this);
            m_comboEditor->setEditText(m_editText);
            m_comboEditor->lineEdit()->selectAll();
        }
        editor = m_comboEditor;
    }
    // The cell is scrolled into view before the editor is placed on its rectangle.
    ShowCell(m_editRow, m_editCol);
    PlaceEditor();
    editor->show();
    // The editor takes the focus when the grid or one of its children had it, or when the grid is
    // shown.
    if (hadFocus || isVisible())
        editor->setFocus(Qt::OtherFocusReason);
}

void FlexGrid::PlaceEditor()
{
    if (!m_editing || m_editRow < FixedRows())
        return;
    // visualRect is in viewport coordinates, the same as the editors' parent.
    const QRect rect = visualRect(m_model->index(m_editRow - FixedRows(), m_editCol));
    QWidget *editor = m_lineEditor->isVisibleTo(viewport()) ? static_cast<QWidget *>(m_lineEditor)
                                                            : static_cast<QWidget *>(m_comboEditor);
    QRect r = rect;
    // A combo may need more height than the row; both editors are placed so that whichever is
    // shown sits on the cell.
    if (editor == m_comboEditor)
        r.setHeight(std::max(rect.height(), m_comboEditor->sizeHint().height()));
    m_lineEditor->setGeometry(rect);
    m_comboEditor->setGeometry(r);
}

void FlexGrid::ReadEditorWidget()
{
    // A non-editable combo's choice is already in m_editText, from its activated handler.
    if (m_lineEditor->isVisibleTo(viewport()))
        m_editText = m_lineEditor->text();
    else if (m_comboEditor->isVisibleTo(viewport()) && m_comboEditor->isEditable())
        m_editText = m_comboEditor->currentText();
}

void FlexGrid::SetEditText(const QString &text)
{
    m_editText = text;
    const int index = int(m_choiceNames.indexOf(text));
    // m_editText is always set; the widgets follow only during an edit, with their signals blocked
    // so the change handlers do not run again.
    if (m_editing) {
        m_comboIndex = index;
        const QSignalBlocker b1(m_lineEditor);
        const QSignalBlocker b2(m_comboEditor);
        m_lineEditor->setText(text);
        if (m_comboEditor->isEditable())
            m_comboEditor->setEditText(text);
        else
            m_comboEditor->setCurrentIndex(index);
    }
}

bool FlexGrid::FinishEditing()
{
    // False outside an edit and while a ValidateEdit handler runs, so a handler cannot commit from
    // inside.
    if (!m_editing || m_inValidate)
        return false;
    ReadEditorWidget();
    const int row = m_editRow;
    const int col = m_editCol;
    bool cancel = false;
    // m_inValidate makes writes to the edited cell keep the editor open and blocks FinishEditing
    // and CancelEdit while the handlers run.
    m_inValidate = true;
    emit ValidateEdit(row, col, cancel);
    m_inValidate = false;
    if (!m_editing)
        return false; // a handler cancelled the edit itself
    if (cancel) {
        // Keep the editor open on what the user typed (or what the handler put there).
        SetEditText(m_editText);
        QWidget *editor = m_lineEditor->isVisibleTo(viewport()) ? static_cast<QWidget *>(m_lineEditor)
                                                                : static_cast<QWidget *>(m_comboEditor);
        if (isVisible())
            editor->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The write goes through GridData, whose notice repaints the grid.
    m_data.SetTextMatrix(row, col, m_editText);
    CloseEditor();
    // AfterEdit comes only after the editor has closed, with the edited cell's coordinates.
    emit AfterEdit(row, col);
    return true;
}

void FlexGrid::CloseEditor()
{
    // Read before m_editing is cleared, while the editor may still hold the focus.
    const bool hadFocus = IsFocusInside();
    m_editing = false;
    // The grid takes the focus before the editor goes: hiding a focused widget passes the
    // focus on, which a view with Tab navigation does as a Tab to the next cell.
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    m_lineEditor->hide();
    m_comboEditor->hide();
}

void FlexGrid::CancelEdit()
{
    if (!m_editing || m_inValidate)
        return;
    CloseEditor();
}

bool FlexGrid::CommitEdit(const QString &text)
{
    if (!m_editing)
        return false;
    // The text given replaces whatever the user typed; its choice index follows.
    SetEditText(text);
    // The widget would overwrite the text on the way out; keep it as set.
    const QSignalBlocker block(m_lineEditor);
    m_lineEditor->setText(text);
    return FinishEditing();
}

bool FlexGrid::SimulateEdit(int row, int col, const QString &text)
{
    // Runs the path a user's edit takes: any open edit is committed, then the move, the opening
    // (BeforeEdit, StartEdit) and the commit (ValidateEdit, AfterEdit). It returns false at the
    // first refusal.
    if (m_editing && !FinishEditing())
        return false;
    SetCurrent(row, col, row, col);
    // SetCurrent may be refused by an old edit's validation, or may clamp a target outside the
    // grid.
    if (m_row != row || m_col != col)
        return false;
    if (!EditCell())
        return false;
    return CommitEdit(text);
}

bool FlexGrid::ToggleCheck(int row, int col)
{
    // Only a data cell with a check box toggles; an open edit is committed first.
    if (!IsCheckCell(row, col) || row < FixedRows())
        return false;
    if (m_editing && !FinishEditing())
        return false;
    SetCurrent(row, col, row, col);
    bool cancel = false;
    emit BeforeEdit(row, col, cancel);
    // A BeforeEdit handler may also have removed the check box.
    if (cancel || !IsCheckCell(row, col))
        return false;
    // Checked becomes unchecked; any other state becomes checked.
    const int next = m_data.CellChecked(row, col) == flexChecked ? flexUnchecked : flexChecked;
    m_editRow = row;
    m_editCol = col;
    // ValidateEdit handlers see the edited cell and the new state as text, the number of
    // flexChecked or flexUnchecked; no editor opens.
    m_editText = QString::number(next);
    m_inValidate = true;
    emit ValidateEdit(row, col, cancel);
    m_inValidate = false;
    if (cancel)
        return false;
    m_data.SetCellChecked(row, col, next);
    emit AfterEdit(row, col);
    return true;
}

QStringList FlexGrid::EditorChoices() const
{
    return m_editing ? m_choiceNames : QStringList();
}

bool FlexGrid::EditorAcceptsTyping() const
{
    return m_editing && (m_choiceEditable || m_choiceNames.isEmpty());
}

// ---- Painting ----------------------------------------------------------------------------

void FlexGrid::SetRedraw(bool redraw)
{
    if (redraw == m_redraw)
        return;
    m_redraw = redraw;
    // Updates off keeps the view and its headers from painting at all, structural
    // changes included; switching them on repaints the whole grid once.
    setUpdatesEnabled(redraw);
    if (redraw) {
        // The whole viewport is repainted here, so the pending flag is dropped.
        m_pendingRepaint = false;
        viewport()->update();
    }
}

// ---- Events -------------------------------------------------------------------------------

bool FlexGrid::CellAt(const QPoint &pos, int &row, int &col) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) {
        row = -1;
        col = -1;
        return false;
    }
    // A view row becomes a grid row by adding the fixed rows; header positions are handled by
    // HeaderMouse.
    row = index.row() + FixedRows();
    col = index.column();
    return true;
}

void FlexGrid::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    int shift = ShiftBits(event->modifiers());
    emit KeyDown(key, shift);
    // A key code of 0 here does nothing more and is taken.
    if (key == 0) {
        event->accept();
        return;
    }
    const bool extend = (shift & flexShiftMask) != 0;
    switch (key) {
    case Qt::Key_Up:
        MoveBy(-1, 0, extend);
        break;
    case Qt::Key_Down:
        MoveBy(1, 0, extend);
        break;
    case Qt::Key_Left:
        MoveBy(0, -1, extend);
        break;
    case Qt::Key_Right:
        MoveBy(0, 1, extend);
        break;
    case Qt::Key_PageUp:
        // A page is as many rows as fit at the default height, and at least one.
        MoveBy(-std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize())), 0, extend);
        break;
    case Qt::Key_PageDown:
        MoveBy(std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize())), 0, extend);
        break;
    case Qt::Key_Home:
        // Extending moves the selection's far corner, so the step counts from there.
        MoveBy((shift & flexCtrlMask) ? -Rows() : 0, FixedCols() - (extend ? m_colSel : m_col), extend);
        break;
    case Qt::Key_End:
        MoveBy((shift & flexCtrlMask) ? Rows() : 0, Cols() - 1 - (extend ? m_colSel : m_col), extend);
        break;
    case Qt::Key_Tab:
        TabStep(true);
        break;
    case Qt::Key_Backtab:
        TabStep(false);
        break;
    case Qt::Key_Escape:
        // With no cell edit open (an open one takes its own Esc) the key is the window's:
        // a dialog's Cancel.
        event->ignore();
        return;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter and F2 open the editor only on an editable grid.
        if (m_editable && !IsCheckCell(m_row, m_col))
            EditCell();
        break;
    case Qt::Key_Space:
        if (m_editable && IsCheckCell(m_row, m_col)) {
            ToggleCheck(m_row, m_col);
            break;
        }
        [[fallthrough]];
    default: {
        const QString text = event->text();
        // Non-printing keys and Ctrl or Alt combinations are not typing.
        if (text.isEmpty() || !text[0].isPrint() || (shift & (flexCtrlMask | flexAltMask)))
            break;
        int ascii = text[0].unicode();
        emit KeyPress(ascii);
        // A KeyPress handler sees the character's code first; the cell opens only on an editable
        // grid with no check box.
        if (ascii == 0 || !m_editable || IsCheckCell(m_row, m_col))
            break;
        // Typing over a cell opens its editor with the typed character.
        if (EditCell()) {
            const QString typed = QString(QChar(char16_t(ascii)));
            if (m_lineEditor->isVisibleTo(viewport())) {
                m_lineEditor->setText(typed);
                m_editText = typed;
            } else if (m_comboEditor->isEditable()) {
                m_comboEditor->setEditText(typed);
                m_editText = typed;
            } else {
                // A non-editable combo picks the first choice that starts with the typed
                // character, whatever its case: 'p' picks "Pale".
                for (int i = 0; i < m_choiceNames.size(); ++i) {
                    if (m_choiceNames[i].startsWith(typed, Qt::CaseInsensitive)) {
                        m_comboEditor->setCurrentIndex(i);
                        m_comboIndex = i;
                        m_editText = m_choiceNames[i];
                        break;
                    }
                }
            }
        }
        break;
    }
    }
    event->accept();
}

void FlexGrid::mousePressEvent(QMouseEvent *event)
{
    int row = -1, col = -1;
    CellAt(event->position().toPoint(), row, col);
    m_mouseRow = row;
    m_mouseCol = col;
    // MouseDown reports coordinates in the grid widget's own coordinates.
    const QPoint p = viewport()->mapTo(this, event->position().toPoint());
    setFocus(Qt::MouseFocusReason);
    emit MouseDown(ButtonCode(event->button()), ShiftBits(event->modifiers()), p.x(), p.y());
    // A click on another cell commits the open edit; a refused commit stops the click there.
    if (m_editing && !(row == m_editRow && col == m_editCol) && !FinishEditing())
        return;
    if (event->button() != Qt::LeftButton || row < 0)
        return;
    // Fixed columns are not selectable, so a click on one only sends MouseDown.
    if (col < FixedCols())
        return;
    if (event->modifiers() & Qt::ShiftModifier) {
        SetCurrent(m_row, m_col, row, col);
    } else {
        SetCurrent(row, col, row, col);
        // One click both makes a check cell current and toggles it, but only when the move to it
        // was allowed.
        if (m_row == row && m_col == col && m_editable && IsCheckCell(row, col))
            ToggleCheck(row, col);
    }
    m_dragging = true;
}

void FlexGrid::mouseMoveEvent(QMouseEvent *event)
{
    int row = -1, col = -1;
    CellAt(event->position().toPoint(), row, col);
    m_mouseRow = row;
    m_mouseCol = col;
    // A drag extends the selection only over data cells.
    if (m_dragging && (event->buttons() & Qt::LeftButton) && row >= FixedRows() && col >= FixedCols())
        SetCurrent(m_row, m_col, row, col);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent *event)
{
    int row = -1, col = -1;
    CellAt(event->position().toPoint(), row, col);
    m_mouseRow = row;
    m_mouseCol = col;
    m_dragging = false;
    if (event->button() == Qt::LeftButton)
        emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    int row = -1, col = -1;
    CellAt(event->position().toPoint(), row, col);
    m_mouseRow = row;
    m_mouseCol = col;
    if (event->button() != Qt::LeftButton)
        return;
    // Double-clicking a cell opens its editor first, so BeforeEdit has run before DblClick.
    if (row >= FixedRows() && col >= FixedCols() && row == m_row && col == m_col && m_editable
        && !IsCheckCell(row, col))
        EditCell();
    emit DblClick();
}

void FlexGrid::HeaderMouse(QEvent *event)
{
    auto *me = static_cast<QMouseEvent *>(event);
    QHeaderView *header = horizontalHeader();
    const QPoint pos = me->position().toPoint();
    const int col = header->logicalIndexAt(pos.x());
    const int fixed = FixedRows();
    int row = -1;
    if (col >= 0 && fixed > 0)
        row = std::clamp(pos.y() * fixed / std::max(1, header->height()), 0, fixed - 1);
    m_mouseRow = col >= 0 ? row : -1;
    m_mouseCol = col;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        m_headerResized = false;
        const QPoint p = header->viewport()->mapTo(this, pos);
        // A press on the header commits an open edit; a refused commit does not stop the press.
        if (m_editing)
            FinishEditing();
        setFocus(Qt::MouseFocusReason);
        emit MouseDown(ButtonCode(me->button()), ShiftBits(me->modifiers()), p.x(), p.y());
        break;
    }
    case QEvent::MouseButtonRelease:
        // A drag that resized a column is not a click on the header.
        if (me->button() == Qt::LeftButton && !m_headerResized)
            emit Click();
        break;
    case QEvent::MouseButtonDblClick:
        if (me->button() == Qt::LeftButton)
            emit DblClick();
        break;
    default:
        break;
    }
}

bool FlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            HeaderMouse(event);
            break;
        default:
            break;
        }
        // Header events still go on to the view, so resizing by drag keeps working.
        return QTableView::eventFilter(watched, event);
    }
    const bool isEditor = watched == m_lineEditor || watched == m_comboEditor
                          || (m_comboEditor->lineEdit() && watched == m_comboEditor->lineEdit());
    if (!isEditor || !m_editing)
        return QTableView::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        switch (ke->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            FinishEditing();
            return true;
        case Qt::Key_Escape:
            CancelEdit();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (FinishEditing())
                TabStep(ke->key() == Qt::Key_Tab && !(ke->modifiers() & Qt::ShiftModifier));
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Up and Down in the line editor commit and move; in a combo they are left to the
            // combo to change the choice.
            if (watched == m_lineEditor) {
                if (FinishEditing())
                    MoveBy(ke->key() == Qt::Key_Up ? -1 : 1, 0, false);
                return true;
            }
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Focus in an editor counts as the grid's focus; m_hadFocus keeps GotFocus and LostFocus
        // in pairs.
        if (!m_hadFocus) {
            m_hadFocus = true;
            emit GotFocus();
        }
    } else if (event->type() == QEvent::FocusOut) {
        auto *fe = static_cast<QFocusEvent *>(event);
        // The editor's own drop-down list takes the focus without ending the edit; any
        // other loss of focus (another control, a modal chooser) commits it. The list's
        // first opening hands the focus to it as an ordinary focus change, not as a pop-up.
        if (fe->reason() == Qt::PopupFocusReason)
            return false;
        if (fe->reason() == Qt::MenuBarFocusReason) {
            LeaveAfterMenuBar();
            return false;
        }
        QWidget *to = QApplication::focusWidget();
        // A focus that moves to the window of the combo's own list does not end the edit.
        const bool toOwnList = to && watched != m_lineEditor && to->window() == m_comboEditor->view()->window();
        if (to && (to == this || isAncestorOf(to) || toOwnList))
            return false;
        // Leaving the grid commits the edit, as moving to another cell would.
        FinishEditing();
        // Losing the active window commits the edit but does not count as the grid losing focus.
        if (fe->reason() != Qt::ActiveWindowFocusReason && !IsFocusInside() && m_hadFocus) {
            m_hadFocus = false;
            emit LostFocus();
        }
    }
    return QTableView::eventFilter(watched, event);
}

void FlexGrid::LeaveAfterMenuBar()
{
    // When WhenFocusMovesOnFromMenuBar calls back, the edit is committed. LostFocus is sent only
    // if neither the grid nor anything in it has the focus by then.
    WhenFocusMovesOnFromMenuBar(this, [this] {
        FinishEditing();
        if (m_hadFocus && !hasFocus() && !IsFocusInside()) {
            m_hadFocus = false;
            emit LostFocus();
        }
    });
}

bool FlexGrid::IsFocusInside() const
{
    QWidget *f = QApplication::focusWidget();
    // True only for a widget inside the grid, not the grid itself.
    return f && f != this && isAncestorOf(f);
}

void FlexGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (!m_hadFocus) {
        m_hadFocus = true;
        emit GotFocus();
    }
}

void FlexGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    // Window deactivation and pop-ups keep the grid's focus state as it is.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (event->reason() == Qt::MenuBarFocusReason) {
        LeaveAfterMenuBar();
        return;
    }
    if (IsFocusInside())
        return; // our own editor took the focus
    if (m_hadFocus) {
        m_hadFocus = false;
        emit LostFocus();
    }
}

void FlexGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // The editor follows its cell when the view's size changes.
    PlaceEditor();
}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Scrolling moves the cells under the editor, so it is placed again.
    PlaceEditor();
}
