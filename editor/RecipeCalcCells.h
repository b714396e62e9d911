#pragma once
// Cell and field readings shared by the recipe calculation files.
#include "platform/FlexGrid.h"
#include "platform/NumberText.h"

#include <QLineEdit>
#include <QString>
#include <QVariant>

// True when the text has nothing but blanks.
inline bool CalcBlank(const QString &text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

// True when the field is missing or its text has nothing but blanks.
inline bool CalcFieldBlank(const QLineEdit *field)
{
    return field == nullptr || CalcBlank(field->text());
}

inline bool CalcCellBlank(const FlexGrid *grid, int row, int col)
{
    return CalcBlank(grid->TextMatrix(row, col));
}

// The cell's data as a number; 0 when absent or not numeric.
inline double CalcCellNumber(const FlexGrid *grid, int row, int col)
{
    const QVariant data = grid->CellData(row, col);
    bool ok = false;
    const double value = data.toDouble(&ok);
    if (ok)
        return value;
    return NumberText::ParseOr(data.toString(), 0.0);
}

// Writes a computed number as its full-precision text; a non-finite one empties the cell.
inline void CalcSetNumberCell(FlexGrid *grid, int row, int col, double value)
{
    grid->SetTextMatrix(row, col, NumberText::Shortest(value));
}

inline void CalcClearCell(FlexGrid *grid, int row, int col)
{
    grid->SetTextMatrix(row, col, QString());
}

// Sum of a column's filled cells into the Total row (the last); empty when no cell is filled.
inline void CalcSumColumn(FlexGrid *grid, int col)
{
    const int totalRow = grid->Rows() - 1;
    if (totalRow < grid->FixedRows())
        return;
    double sum = 0.0;
    bool found = false;
    for (int r = grid->FixedRows(); r <= totalRow - 1; ++r) {
        if (!grid->TextMatrix(r, col).isEmpty()) {
            sum += grid->ValueMatrix(r, col);
            found = true;
        }
    }
    if (found)
        CalcSetNumberCell(grid, totalRow, col, sum);
    else
        CalcClearCell(grid, totalRow, col);
}

inline void CalcSetField(QLineEdit *field, const QString &text)
{
    if (field != nullptr && field->text() != text)
        field->setText(text);
}
