#pragma once
// The door to a document window's controls, state and editor-internal members for editor
// code that is not a member of frmDocument, and for the tests: Inside(doc).txtOG,
// Inside(doc)->MarkChanged(). Only editor/ includes this header (the test LayerIncludes
// refuses it elsewhere); the rest of the program uses frmDocument's public members.
#include "editor/frmDocument.h"

inline DocumentInside &DocumentInside::Of(frmDocument &doc)
{
    return doc;
}
inline const DocumentInside &DocumentInside::Of(const frmDocument &doc)
{
    return doc;
}
inline frmDocument &DocumentInside::Window()
{
    return static_cast<frmDocument &>(*this);
}
inline const frmDocument &DocumentInside::Window() const
{
    return static_cast<const frmDocument &>(*this);
}
inline void DocumentInside::OrderGrid(FlexGrid *grid, const QList<int> &rowOrder, int Col, int Skip)
{
    Window().OrderGrid(grid, rowOrder, Col, Skip);
}
inline void DocumentInside::SetCellRange(FlexGrid *grid, int row, int col, int nRows, int nCols,
                                         const std::vector<QStringList> &values, bool toggleEmpty)
{
    Window().SetCellRange(grid, row, col, nRows, nCols, values, toggleEmpty);
}
inline bool DocumentInside::ValidateCellRange(FlexGrid *grid, int row, int col, int nRows, int nCols,
                                              const std::vector<QStringList> &values)
{
    return Window().ValidateCellRange(grid, row, col, nRows, nCols, values);
}
inline QString DocumentInside::BoxText(const QObject *box)
{
    return frmDocument::BoxText(box);
}
inline bool DocumentInside::IsUnchangedValue(const QVariant &oldValue, const QVariant &newValue)
{
    return frmDocument::IsUnchangedValue(oldValue, newValue);
}
inline QList<int> DocumentInside::InvertOrder(const QList<int> &order, int offset)
{
    return frmDocument::InvertOrder(order, offset);
}

inline DocumentInside &Inside(frmDocument &doc)
{
    return DocumentInside::Of(doc);
}
inline const DocumentInside &Inside(const frmDocument &doc)
{
    return DocumentInside::Of(doc);
}
inline DocumentInside *Inside(frmDocument *doc)
{
    return doc ? &DocumentInside::Of(*doc) : nullptr;
}
inline const DocumentInside *Inside(const frmDocument *doc)
{
    return doc ? &DocumentInside::Of(*doc) : nullptr;
}
