/*
 * Keeps a grid's cells in two row-major vectors (contents and formats, reached through Index(r,
 * c)), with per-row data and info and per-column info beside them. Every change is reported to an
 * optional listener. Row-count changes send about-to and done notices around the resize, column
 * and fixed-count changes send a reset pair, and layout setters send row or column layout notices.
 * Cell changes go through NotifyCells, which stays silent while an update is open (m_updateDepth
 * above zero). EndUpdate then reports the whole grid once. Out-of-range indexes are ignored by
 * setters, and getters return an empty or default value for them.
 */
#include "platform/GridData.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// A row's RowData or a column's ColData holding this exact string marks its cells for
// IsReadOnlyMarked.
const QString kReadOnly = QStringLiteral("READONLY");

// Text that does not parse reads as 0, so a cell holding letters gives a ValueMatrix of 0.0.
double ParsedOrZero(const QString &text)
{
    double v = 0.0;
    return GridData::ParseNumber(text, v) ? v : 0.0;
}
} // namespace

bool GridData::ParseNumber(const QString &text, double &value)
{
    return NumberText::TryParse(text, value);
}

QString GridData::FormatNumber(double value, const QString &pattern)
{
    return NumberText::Format(value, pattern);
}

// Columns are set before rows so that SetRows sizes the cell vectors by the column count.
// SetFixedRows clamps to the row count, so a grid made with 0 rows gets no fixed row.
GridData::GridData(int rows, int cols)
{
    SetCols(cols);
    SetRows(rows);
    SetFixedRows(1);
}

// ---- Sizes ----------------------------------------------------------------------

void GridData::SetRows(int rows)
{
    // A negative count becomes 0. An unchanged count sends no notice.
    rows = std::max(0, rows);
    if (rows == m_rows)
        return;
    // Rows are contiguous in row-major order, so a resize keeps every existing cell in place and
    // appends the new rows at the bottom. Going from 3 to 5 rows sends
    // GridRowsAboutToBeInserted(3, 2).
    if (rows > m_rows) {
        const int at = m_rows;
        if (m_listener)
            m_listener->GridRowsAboutToBeInserted(at, rows - at);
        m_rows = rows;
        m_content.resize(size_t(m_rows) * m_cols);
        m_format.resize(size_t(m_rows) * m_cols);
        m_rowData.resize(m_rows);
        m_rowInfo.resize(m_rows);
        if (m_listener)
            m_listener->GridRowsInserted();
    } else {
        // Trailing rows are dropped and the fixed rows are clamped. Going from 5 to 2 rows with 3
        // fixed sends GridRowsAboutToBeRemoved(2, 3) and leaves 2 fixed rows.
        if (m_listener)
            m_listener->GridRowsAboutToBeRemoved(rows, m_rows - rows);
        m_rows = rows;
        m_content.resize(size_t(m_rows) * m_cols);
        m_format.resize(size_t(m_rows) * m_cols);
        m_rowData.resize(m_rows);
        m_rowInfo.resize(m_rows);
        m_fixedRows = std::min(m_fixedRows, m_rows);
        if (m_listener)
            m_listener->GridRowsRemoved();
    }
}

void GridData::SetCols(int cols)
{
    // The column count is the row stride, so the vectors cannot simply be resized. New ones are
    // built and the kept cells are placed at the new stride. Going from 3 to 2 columns, cell (1,
    // 1) moves from index 4 to index 3. Row data and row info are untouched, and the listener is
    // told of a reset.
    cols = std::max(0, cols);
    if (cols == m_cols)
        return;
    if (m_listener)
        m_listener->GridAboutToReset();
    std::vector<Content> content(size_t(m_rows) * cols);
    std::vector<Format> format(size_t(m_rows) * cols);
    const int keep = std::min(cols, m_cols);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < keep; ++c) {
            // Contents are moved out of the old vector and formats are copied. The old vectors are
            // replaced right after.
            content[size_t(r) * cols + c] = std::move(m_content[Index(r, c)]);
            format[size_t(r) * cols + c] = m_format[Index(r, c)];
        }
    }
    m_content = std::move(content);
    m_format = std::move(format);
    m_cols = cols;
    m_colInfo.resize(m_cols);
    m_fixedCols = std::min(m_fixedCols, m_cols);
    if (m_listener)
        m_listener->GridReset();
}

void GridData::SetFixedRows(int n)
{
    // The count is clamped to 0..rows. A change resets the listener, because the header rows
    // change.
    n = std::clamp(n, 0, m_rows);
    if (n == m_fixedRows)
        return;
    if (m_listener)
        m_listener->GridAboutToReset();
    m_fixedRows = n;
    if (m_listener)
        m_listener->GridReset();
}

void GridData::SetFixedCols(int n)
{
    n = std::clamp(n, 0, m_cols);
    if (n == m_fixedCols)
        return;
    if (m_listener)
        m_listener->GridAboutToReset();
    m_fixedCols = n;
    if (m_listener)
        m_listener->GridReset();
}

// ---- Contents -----------------------------------------------------------------

QString GridData::TextMatrix(int row, int col) const
{
    // An out-of-range cell reads as empty text.
    return Valid(row, col) ? m_content[Index(row, col)].text : QString();
}

void GridData::SetTextMatrix(int row, int col, const QString &text)
{
    if (!Valid(row, col))
        return;
    m_content[Index(row, col)].text = text;
    // Text changes notify the listener, while SetCellData below sends no notice at all.
    NotifyCells(row, col, row, col);
}

double GridData::ValueMatrix(int row, int col) const
{
    // The raw stored text is parsed, not the column-formatted DisplayText.
    return Valid(row, col) ? ParsedOrZero(m_content[Index(row, col)].text) : 0.0;
}

QVariant GridData::CellData(int row, int col) const
{
    return Valid(row, col) ? m_content[Index(row, col)].data : QVariant();
}

void GridData::SetCellData(int row, int col, const QVariant &value)
{
    if (!Valid(row, col))
        return;
    m_content[Index(row, col)].data = value;
}

int GridData::CellChecked(int row, int col) const
{
    return Valid(row, col) ? m_content[Index(row, col)].check : int(flexNoCheckbox);
}

void GridData::SetCellChecked(int row, int col, int state)
{
    if (!Valid(row, col))
        return;
    // Any state other than flexChecked or flexUnchecked is stored as flexNoCheckbox.
    if (state != flexChecked && state != flexUnchecked)
        state = flexNoCheckbox;
    m_content[Index(row, col)].check = state;
    NotifyCells(row, col, row, col);
}

// Puts the corners in order and clamps them to the grid. It returns false when nothing is left. On
// a 4x3 grid, (5, 2, 1, 0) becomes rows 1..3 and columns 0..2. Any range on a grid with no rows or
// no columns gives false.
bool GridData::Clip(int &r1, int &c1, int &r2, int &c2) const
{
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    r1 = std::max(r1, 0);
    c1 = std::max(c1, 0);
    r2 = std::min(r2, m_rows - 1);
    c2 = std::min(c2, m_cols - 1);
    return r1 <= r2 && c1 <= c2;
}

void GridData::SetTextRange(int r1, int c1, int r2, int c2, const QString &text)
{
    if (!Clip(r1, c1, r2, c2))
        return;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            m_content[Index(r, c)].text = text;
    NotifyCells(r1, c1, r2, c2);
}

void GridData::SetCellDataRange(int r1, int c1, int r2, int c2, const QVariant &value)
{
    if (!Clip(r1, c1, r2, c2))
        return;
    // Cell data is set over the clipped range with no listener notice.
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            m_content[Index(r, c)].data = value;
}

void GridData::SetCellCheckedRange(int r1, int c1, int r2, int c2, int state)
{
    if (!Clip(r1, c1, r2, c2))
        return;
    if (state != flexChecked && state != flexUnchecked)
        state = flexNoCheckbox;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            m_content[Index(r, c)].check = state;
    NotifyCells(r1, c1, r2, c2);
}

void GridData::ClearRange(int r1, int c1, int r2, int c2)
{
    if (!Clip(r1, c1, r2, c2))
        return;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            Content &cell = m_content[Index(r, c)];
            // Text and data are cleared, but check states and formatting stay.
            cell.text.clear();
            cell.data.clear();
        }
    }
    NotifyCells(r1, c1, r2, c2);
}

void GridData::SetTextBlock(int row, int col, const std::vector<QStringList> &block)
{
    // The block's first line lands at (row, col), and lines may differ in length. Cells falling
    // outside the grid are skipped. lastCol tracks the rightmost column written. Two lines of 3
    // and 1 texts at (1, 2) in a 5-column grid write (1, 2..4) and (2, 2), then notify rows 1..2
    // and columns 2..4.
    int lastCol = col - 1;
    for (int i = 0; i < int(block.size()); ++i) {
        const int r = row + i;
        if (r < 0 || r >= m_rows)
            continue;
        const QStringList &line = block[i];
        for (int j = 0; j < line.size(); ++j) {
            const int c = col + j;
            if (c < 0 || c >= m_cols)
                continue;
            m_content[Index(r, c)].text = line[j];
            lastCol = std::max(lastCol, c);
        }
    }
    // lastCol reaches col only when at least one cell was written, so an empty or fully outside
    // block sends no notice.
    if (!block.empty() && lastCol >= col)
        NotifyCells(row, col, row + int(block.size()) - 1, lastCol);
}

// Returns the clipped range's texts, one list per row. It returns nothing when the range is empty
// after clipping.
std::vector<QStringList> GridData::TextBlock(int r1, int c1, int r2, int c2) const
{
    std::vector<QStringList> block;
    if (!Clip(r1, c1, r2, c2))
        return block;
    block.reserve(r2 - r1 + 1);
    for (int r = r1; r <= r2; ++r) {
        QStringList line;
        line.reserve(c2 - c1 + 1);
        for (int c = c1; c <= c2; ++c)
            line << m_content[Index(r, c)].text;
        block.push_back(std::move(line));
    }
    return block;
}

QVariant GridData::RowData(int row) const
{
    return row >= 0 && row < m_rows ? m_rowData[row] : QVariant();
}

void GridData::SetRowData(int row, const QVariant &value)
{
    if (row >= 0 && row < m_rows)
        m_rowData[row] = value;
}

QVariant GridData::ColData(int col) const
{
    return col >= 0 && col < m_cols ? m_colInfo[col].data : QVariant();
}

void GridData::SetColData(int col, const QVariant &value)
{
    if (col >= 0 && col < m_cols)
        m_colInfo[col].data = value;
}

bool GridData::IsReadOnlyMarked(int row, int col) const
{
    // Only a string variant counts. The mark may sit on the row or on the column.
    auto marked = [](const QVariant &v) { return v.typeId() == QMetaType::QString && v.toString() == kReadOnly; };
    return marked(RowData(row)) || marked(ColData(col));
}

// ---- Formatting -----------------------------------------------------------------

template <typename F> void GridData::ForFormats(int r1, int c1, int r2, int c2, F &&apply)
{
    // Applies the change to every cell of the clipped range, then sends one notice for the whole
    // range.
    if (!Clip(r1, c1, r2, c2))
        return;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            apply(m_format[Index(r, c)]);
    NotifyCells(r1, c1, r2, c2);
}

QColor GridData::CellBackColor(int row, int col) const
{
    return Valid(row, col) ? m_format[Index(row, col)].back : QColor();
}

void GridData::SetCellBackColor(int r1, int c1, int r2, int c2, const QColor &color)
{
    ForFormats(r1, c1, r2, c2, [&](Format &f) { f.back = color; });
}

QColor GridData::CellForeColor(int row, int col) const
{
    return Valid(row, col) ? m_format[Index(row, col)].fore : QColor();
}

void GridData::SetCellForeColor(int r1, int c1, int r2, int c2, const QColor &color)
{
    ForFormats(r1, c1, r2, c2, [&](Format &f) { f.fore = color; });
}

bool GridData::CellFontBold(int row, int col) const
{
    return Valid(row, col) && m_format[Index(row, col)].bold;
}

void GridData::SetCellFontBold(int r1, int c1, int r2, int c2, bool bold)
{
    ForFormats(r1, c1, r2, c2, [&](Format &f) { f.bold = bold; });
}

bool GridData::CellFontItalic(int row, int col) const
{
    return Valid(row, col) && m_format[Index(row, col)].italic;
}

void GridData::SetCellFontItalic(int r1, int c1, int r2, int c2, bool italic)
{
    ForFormats(r1, c1, r2, c2, [&](Format &f) { f.italic = italic; });
}

int GridData::CellAlignment(int row, int col) const
{
    return Valid(row, col) ? m_format[Index(row, col)].align : int(flexAlignGeneral);
}

void GridData::SetCellAlignment(int r1, int c1, int r2, int c2, int align)
{
    // Values outside flexAlignLeftTop..flexAlignGeneral fall back to flexAlignGeneral.
    if (align < flexAlignLeftTop || align > flexAlignGeneral)
        align = flexAlignGeneral;
    ForFormats(r1, c1, r2, c2, [&](Format &f) { f.align = static_cast<signed char>(align); });
}

int GridData::CellPictureAlignment(int row, int col) const
{
    return Valid(row, col) ? m_format[Index(row, col)].pictureAlign : int(flexAlignLeftCenter);
}

void GridData::SetCellPictureAlignment(int r1, int c1, int r2, int c2, int align)
{
    // Picture alignment stops at flexAlignRightBottom, and other values fall back to
    // flexAlignLeftCenter.
    if (align < flexAlignLeftTop || align > flexAlignRightBottom)
        align = flexAlignLeftCenter;
    ForFormats(r1, c1, r2, c2, [&](Format &f) { f.pictureAlign = static_cast<signed char>(align); });
}

void GridData::ClearFormatting(int r1, int c1, int r2, int c2)
{
    ForFormats(r1, c1, r2, c2, [](Format &f) { f = Format(); });
}

// ---- Columns and rows --------------------------------------------------------------

QString GridData::ColFormat(int col) const
{
    return col >= 0 && col < m_cols ? m_colInfo[col].format : QString();
}

void GridData::SetColFormat(int col, const QString &format)
{
    if (col < 0 || col >= m_cols)
        return;
    m_colInfo[col].format = format;
    // The whole column is notified, because every data cell's DisplayText depends on the column
    // format.
    if (m_rows > 0)
        NotifyCells(0, col, m_rows - 1, col);
}

QString GridData::DisplayText(int row, int col) const
{
    if (!Valid(row, col))
        return QString();
    const QString &text = m_content[Index(row, col)].text;
    const QString &format = m_colInfo[col].format;
    // Fixed rows and unformatted columns show the stored text. With a format, "12.5" in a data row
    // shows FormatNumber(12.5, format), and a text that does not parse, such as "n/a", shows
    // unchanged.
    if (format.isEmpty() || row < m_fixedRows)
        return text;
    double value = 0.0;
    if (!ParseNumber(text, value))
        return text;
    return FormatNumber(value, format);
}

QString GridData::ColComboList(int col) const
{
    return col >= 0 && col < m_cols ? m_colInfo[col].comboList : QString();
}

void GridData::SetColComboList(int col, const QString &list)
{
    if (col >= 0 && col < m_cols)
        m_colInfo[col].comboList = list;
}

int GridData::ColWidth(int col) const
{
    return col >= 0 && col < m_cols ? m_colInfo[col].width : -1;
}

void GridData::SetColWidth(int col, int width)
{
    if (col < 0 || col >= m_cols)
        return;
    // Any negative width is stored as -1. Only a column-layout notice goes out, no cell notice.
    m_colInfo[col].width = width < 0 ? -1 : width;
    if (m_listener)
        m_listener->GridColLayoutChanged(col);
}

bool GridData::ColHidden(int col) const
{
    return col >= 0 && col < m_cols && m_colInfo[col].hidden;
}

void GridData::SetColHidden(int col, bool hidden)
{
    if (col < 0 || col >= m_cols)
        return;
    m_colInfo[col].hidden = hidden;
    if (m_listener)
        m_listener->GridColLayoutChanged(col);
}

int GridData::RowHeight(int row) const
{
    return row >= 0 && row < m_rows ? m_rowInfo[row].height : -1;
}

void GridData::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= m_rows)
        return;
    m_rowInfo[row].height = height < 0 ? -1 : height;
    if (m_listener)
        m_listener->GridRowLayoutChanged(row);
}

bool GridData::RowHidden(int row) const
{
    return row >= 0 && row < m_rows && m_rowInfo[row].hidden;
}

void GridData::SetRowHidden(int row, bool hidden)
{
    if (row < 0 || row >= m_rows)
        return;
    m_rowInfo[row].hidden = hidden;
    if (m_listener)
        m_listener->GridRowLayoutChanged(row);
}

// ---- Row operations ---------------------------------------------------------------

void GridData::AddItem(const QString &item, int index)
{
    // An index outside 0..rows appends at the bottom.
    if (index < 0 || index > m_rows)
        index = m_rows;
    // Formatting belongs to positions: grow at the bottom, then move contents down.
    SetRows(m_rows + 1);
    const int last = m_rows - 1;
    // Only contents and row data shift down. Row info, such as heights and hidden flags, stays
    // with the positions, like the formats.
    for (int r = last; r > index; --r) {
        for (int c = 0; c < m_cols; ++c)
            m_content[Index(r, c)] = std::move(m_content[Index(r - 1, c)]);
        m_rowData[r] = std::move(m_rowData[r - 1]);
    }
    // The item is split at tabs, one text per column. Texts beyond the column count are dropped.
    // In 3 columns, "a\tb" gives "a", "b" and "". The new row has no data and no check boxes.
    const QStringList texts = item.isEmpty() ? QStringList() : item.split(QLatin1Char('\t'));
    for (int c = 0; c < m_cols; ++c)
        m_content[Index(index, c)] = Content{c < texts.size() ? texts[c] : QString(), QVariant(), flexNoCheckbox};
    m_rowData[index] = QVariant();
    // Every row from the insert point down changed its contents, so all of them are notified.
    NotifyCells(index, 0, last, m_cols - 1);
}

void GridData::RemoveItem(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    // Contents and row data shift up, then SetRows drops the last position with its format and row
    // info. Removing row 1 of 4 moves rows 2 and 3 to 1 and 2, and the listener hears of the
    // removal of row 3.
    for (int r = row; r < m_rows - 1; ++r) {
        for (int c = 0; c < m_cols; ++c)
            m_content[Index(r, c)] = std::move(m_content[Index(r + 1, c)]);
        m_rowData[r] = std::move(m_rowData[r + 1]);
    }
    SetRows(m_rows - 1);
    // When the last row was removed, no row below it changed and no notice goes out.
    if (row < m_rows)
        NotifyCells(row, 0, m_rows - 1, m_cols - 1);
}

// Inserts count copies of row directly below it, copying contents, formats, row data and row info,
// unlike AddItem. The listener sees a real insert at row + 1. For row 2 and count 3, rows 3..5 are
// copies and the old row 3 becomes row 6.
void GridData::DuplicateRow(int row, int count)
{
    if (row < 0 || row >= m_rows || count <= 0)
        return;
    const int at = row + 1;
    if (m_listener)
        m_listener->GridRowsAboutToBeInserted(at, count);
    // The copies go in as one block, so the rows below move once.
    const auto insertBlock = [&](auto &cells) {
        const auto first = cells.begin() + Index(row, 0);
        std::remove_reference_t<decltype(cells)> block;
        block.reserve(size_t(count) * m_cols);
        for (int i = 0; i < count; ++i)
            block.insert(block.end(), first, first + m_cols);
        cells.insert(cells.begin() + Index(at, 0), block.begin(), block.end());
    };
    insertBlock(m_content);
    insertBlock(m_format);
    const QVariant rowData = m_rowData[size_t(row)];
    const RowInfo rowInfo = m_rowInfo[size_t(row)];
    m_rowData.insert(m_rowData.begin() + at, size_t(count), rowData);
    m_rowInfo.insert(m_rowInfo.begin() + at, size_t(count), rowInfo);
    // The row count rises only once every vector has grown, just before GridRowsInserted. The
    // fixed-row count is unchanged.
    m_rows += count;
    if (m_listener)
        m_listener->GridRowsInserted();
}

// Copies contents only (text, data, check state). Formats and row data of the target stay.
void GridData::CopyRowContents(int from, int to)
{
    if (from < 0 || to < 0 || from >= m_rows || to >= m_rows || from == to)
        return;
    for (int c = 0; c < m_cols; ++c)
        m_content[Index(to, c)] = m_content[Index(from, c)];
    NotifyCells(to, 0, to, m_cols - 1);
}

// Swaps contents only. Formats, row data and row info stay with their positions.
void GridData::SwapRows(int r1, int r2)
{
    if (r1 < 0 || r2 < 0 || r1 >= m_rows || r2 >= m_rows || r1 == r2)
        return;
    for (int c = 0; c < m_cols; ++c)
        std::swap(m_content[Index(r1, c)], m_content[Index(r2, c)]);
    NotifyCells(r1, 0, r1, m_cols - 1);
    NotifyCells(r2, 0, r2, m_cols - 1);
}

// Row first + i receives the contents of row order[i]. With first 1 and order {3, 1}, row 1 gets
// the old row 3 and row 2 gets the old row 1. Invalid sources and targets past the end leave their
// rows unchanged. Formats and row data do not move.
void GridData::OrderRows(int first, const std::vector<int> &order)
{
    if (order.empty() || first < 0)
        return;
    // Copy the source rows first: the order may read rows it also writes.
    std::vector<std::vector<Content>> copies;
    copies.reserve(order.size());
    for (int src : order) {
        std::vector<Content> line;
        if (src >= 0 && src < m_rows)
            line.assign(m_content.begin() + Index(src, 0), m_content.begin() + Index(src, 0) + m_cols);
        copies.push_back(std::move(line));
    }
    int last = first - 1;
    for (size_t i = 0; i < order.size(); ++i) {
        const int r = first + int(i);
        if (r >= m_rows || copies[i].empty())
            continue;
        std::move(copies[i].begin(), copies[i].end(), m_content.begin() + Index(r, 0));
        last = r;
    }
    // The notice covers rows from first to the last row actually written.
    if (last >= first)
        NotifyCells(first, 0, last, m_cols - 1);
}

// ---- Notices ------------------------------------------------------------------------

void GridData::NotifyCells(int r1, int c1, int r2, int c2)
{
    // Only cell notices wait for an update to end. Row, column, reset and layout notices go
    // straight to the listener.
    if (m_listener && m_updateDepth == 0)
        m_listener->GridCellsChanged(r1, c1, r2, c2);
}

void GridData::EndUpdate()
{
    // An EndUpdate with no open update is ignored. Only the outermost one reports, and it reports
    // the whole grid once, unless the grid has no cells.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0 && m_listener && m_rows > 0 && m_cols > 0)
        m_listener->GridCellsChanged(0, 0, m_rows - 1, m_cols - 1);
}
