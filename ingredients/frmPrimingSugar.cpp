/*
 * Builds the priming sugar editor on the shared ingredient editor: its title and name label, and a
 * range grid with one row whose Low and High cells are bound to FERMENT_LO and FERMENT_HI, shown
 * to one decimal and read as a percent.
 */
#include "ingredients/frmPrimingSugar.h"

frmPrimingSugar::frmPrimingSugar(QWidget *parent)
    : IngredientEditor(QStringLiteral("frmPrimingSugar"), QStringLiteral("Priming Sugar Details"),
                       QStringLiteral("Sugar Name"), QString(), parent)
{
    SetupRangeGrid(QStringLiteral("Sugar Ranges"), {QString(), QStringLiteral("Low"), QStringLiteral("High")},
                   {{QStringLiteral("Fermentable %"), QStringLiteral("FERMENT_LO"), QStringLiteral("FERMENT_HI"),
                     DisplayPattern::OneDecimal, Reader::Percent}},
                   4860, 3855);
}

IngredientEditor::Words frmPrimingSugar::EditorWords() const
{
    // The SUGARS table and its DESCR column for the shared editor's reads and writes.
    return {QStringLiteral("SUGARS"), QStringLiteral("Sugar"), QStringLiteral("priming sugar"), QStringLiteral("DESCR"),
            QStringLiteral("?")};
}
