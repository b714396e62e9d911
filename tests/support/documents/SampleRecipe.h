#pragma once
// A well-filled recipe for the tests and benchmarks that work on a whole recipe, and the
// recalculation of all of it as loading runs it.
#include "DocumentFill.h"

#include "DocumentAccess.h"
#include "editor/RecipeCalc.h"
#include "platform/FlexGrid.h"

#include <QLineEdit>

// Five gallons of a recipe with every calculated grid filled: 12 grains, 6 extracts, 10 hops
// (ounces, alpha-acid and bitterness units), 6 salts and 3 priming sugars, 37 rows in all,
// bottled at 68 F. Not calculated yet: RecalcWholeRecipe does that.
inline void FillSampleRecipe(frmDocument &doc)
{
    SetField(Inside(doc).txtTotalVol, Inside(doc).TotalVolText, Inside(doc).TotalVolValue, "5 gal", 5.0);
    SetField(Inside(doc).txtBoilVol, Inside(doc).BoilVolText, Inside(doc).BoilVolValue, "6.5 gal", 6.5);
    SetField(Inside(doc).txtExtract, Inside(doc).GrainExtractText, Inside(doc).GrainExtractValue, "72%", 72.0);
    SetField(Inside(doc).txtFG, Inside(doc).FGText, Inside(doc).FGValue, "1.012", 1.012);
    SetField(Inside(doc).txtTemp, Inside(doc).TempText, Inside(doc).TempValue, "68 F", 68.0);
    for (int i = 0; i < 12; ++i) {
        const int r = InsertDataRow(Inside(doc).gridGrain, 1);
        SetCell(Inside(doc).gridGrain, r, 0, "Pale Malt", QVariant());
        SetCell(Inside(doc).gridGrain, r, 1, QString::number(0.5 + i * 0.25) + " lbs", 0.5 + i * 0.25);
        SetCell(Inside(doc).gridGrain, r, 2, "36", 36.0);
        SetCell(Inside(doc).gridGrain, r, 4, QString::number(2 + i), 2.0 + i);
    }
    for (int i = 0; i < 6; ++i) {
        const int r = InsertDataRow(Inside(doc).gridExtract, 1);
        SetCell(Inside(doc).gridExtract, r, 0, "Light DME", QVariant());
        SetCell(Inside(doc).gridExtract, r, 1, QString::number(1 + i * 0.5) + " lbs", 1.0 + i * 0.5);
        SetCell(Inside(doc).gridExtract, r, 2, "44", 44.0);
        SetCell(Inside(doc).gridExtract, r, 4, "3", 3.0);
    }
    const char *amounts[] = {"1", "0.5", "A5", "1.25", "I10", "0.75", "2", "A3.5", "1", "0.5"};
    for (int i = 0; i < 10; ++i) {
        const int r = InsertDataRow(Inside(doc).gridHops, 1);
        SetCell(Inside(doc).gridHops, r, 0, "Cascade", QVariant());
        SetCell(Inside(doc).gridHops, r, 1, "5.5", 5.5);
        SetCell(Inside(doc).gridHops, r, 2, Inside(doc).HopFormNames[i % 3], i % 3);
        Inside(doc).gridHops->SetCellChecked(r, 3, i % 4 == 0 ? flexChecked : flexUnchecked);
        SetCell(Inside(doc).gridHops, r, 4, amounts[i], QString::fromLatin1(amounts[i]));
        Inside(doc).gridHops->SetCellChecked(r, 5, i == 9 ? flexChecked : flexUnchecked);
        SetCell(Inside(doc).gridHops, r, 6, QString::number(5 + i * 7) + " min", 5.0 + i * 7);
    }
    for (int i = 0; i < 6; ++i) {
        const int r = InsertDataRow(Inside(doc).gridTreatment, 0);
        SetCell(Inside(doc).gridTreatment, r, 0, "Gypsum", QVariant());
        SetCell(Inside(doc).gridTreatment, r, 1, QString::number(1 + i) + " g", 1.0 + i);
        for (int c = 2; c <= 7; ++c)
            Inside(doc).gridTreatment->SetCellData(r, c, (c + i) % 3 == 0 ? 61.5 : 0.0);
    }
    for (int c = 2; c <= 7; ++c) {
        Inside(doc).gridWater->SetTextMatrix(1, c, QString::number(10 * c));
        Inside(doc).gridWater->SetTextMatrix(2, c, QString::number(20 * c));
    }
    for (int i = 0; i < 3; ++i) {
        const int r = InsertDataRow(Inside(doc).gridPriming, 2);
        SetCell(Inside(doc).gridPriming, r, 0, "Corn Sugar", QVariant());
        SetCell(Inside(doc).gridPriming, r, 1, "91%", 91.0);
        SetCell(Inside(doc).gridPriming, r, 2, QString::number(1 + i) + " oz", 1.0 + i);
    }
    SetCell(Inside(doc).gridPressure, 1, 0, "12 psi", 12.0);
}

// The chain as loading runs it: row routines, totals, then what depends on the totals.
inline void RecalcWholeRecipe(frmDocument &doc)
{
    RecalcAllPoints(doc, Inside(doc).gridGrain, true);
    RecalcAllHCU(doc, Inside(doc).gridGrain);
    RecalcAllPoints(doc, Inside(doc).gridExtract, false);
    RecalcAllHCU(doc, Inside(doc).gridExtract);
    UpdateAmountTotal(doc, Inside(doc).gridGrain);
    UpdateAmountTotal(doc, Inside(doc).gridExtract);
    UpdateAmountTotal(doc, Inside(doc).gridHops);
    RecalcGravityAndColor(doc); // also boil gravity, alcohol and every hop row
    CalcResidualCO2(doc);
    RecalcAllPriming(doc);
    CalcWaterNeeded(doc);
    RecalcAllTreatment(doc);
}
