// The treatment grid's cell validator; its follow-up and the "Calculate Treatment" command
// are in WaterTreatmentCommand.cpp.
#include "editor/DocumentInside.h"

#include "editor/GridColumns.h"
#include "editor/QuantityEntry.h"
#include "platform/FlexGrid.h"

namespace {}

bool frmDocument::ValidateTreatmentCell(int Row, int Col, const QString &Text, bool Quiet, bool Store, const QString &)
{
    double grams = 0.0;
    const bool ok = Col == TreatmentCol::Grams ? TakeQuantity(ParseWeightGrams(Text), grams, Quiet) : true;
    if (ok && Store)
        gridTreatment->SetCellData(Row, Col, grams);
    return ok;
}
