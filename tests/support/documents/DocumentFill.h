#pragma once
// A document window filled by hand as the editor's validations would leave it: empty rows
// above the closing rows, cells with their text and data, fields with their text and
// parsed value. Nothing of the test framework, so the benchmarks fill recipes with it too.
#include "platform/FlexGrid.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QString>
#include <QVariant>

// Inserts an empty data row above the grid's `closingRows` bottom rows; returns its index.
inline int InsertDataRow(FlexGrid *grid, int closingRows)
{
    const int at = grid->Rows() - closingRows;
    grid->AddItem(QString(), at);
    return at;
}

// A quantity cell: the typed text and the parsed data.
inline void SetCell(FlexGrid *grid, int row, int col, const QString &text, const QVariant &data)
{
    grid->SetTextMatrix(row, col, text);
    grid->SetCellData(row, col, data);
}

// A quantity field as its validation leaves it.
inline void SetField(QLineEdit *field, QString &acceptedText, double &value, const QString &text, double parsed)
{
    const QSignalBlocker block(field);
    field->setText(text);
    acceptedText = text;
    value = parsed;
}
