#pragma once
// A document window filled for printing: every section of the sheet has something to
// show. Nothing of the test framework, so the benchmarks print the same recipe.
#include "tests/support/documents/DocumentFill.h"

#include "platform/FlexGrid.h"
#include "tests/support/documents/DocumentAccess.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextEdit>

#include <initializer_list>

// Sets a text box as the window shows it, without running its handlers.
inline void ShowText(QLineEdit *box, const QString &text)
{
    const QSignalBlocker block(box);
    box->setText(text);
}

// A data row above the grid's closing rows, cells given as texts from column 0 on.
inline int AddTextRow(FlexGrid *grid, int closingRows, std::initializer_list<QString> cells)
{
    const int row = InsertDataRow(grid, closingRows);
    int col = 0;
    for (const QString &text : cells)
        grid->SetTextMatrix(row, col++, text);
    return row;
}

// A hop row: variety, alpha acid, form, amount, time, and the two check boxes.
inline void AddHopRow(frmDocument &doc, const QString &variety, const QString &aa, const QString &form,
                      const QString &amount, const QString &time, bool socks, bool dry)
{
    const int row = AddTextRow(Inside(doc).gridHops, 1, {variety, aa, form, QString(), amount, QString(), time});
    Inside(doc).gridHops->SetCellChecked(row, 3, socks ? flexChecked : flexUnchecked);
    Inside(doc).gridHops->SetCellChecked(row, 5, dry ? flexChecked : flexUnchecked);
}

inline void SelectKegging(frmDocument &doc, bool keg)
{
    const QSignalBlocker blockBottle(Inside(doc).optBottle), blockKeg(Inside(doc).optKeg);
    Inside(doc).optBottle->setChecked(!keg);
    Inside(doc).optKeg->setChecked(keg);
}

inline void SetStyleText(frmDocument &doc, const QString &style)
{
    const QSignalBlocker block(Inside(doc).cmbStyle);
    Inside(doc).cmbStyle->addItem(style);
    Inside(doc).cmbStyle->setCurrentIndex(Inside(doc).cmbStyle->count() - 1);
}

// A kegged pale ale with five salts, grains, extracts, three hops, two adjuncts, a brew
// log of logRows entries and notes of several lines.
inline void FillSheetRecipe(frmDocument &doc, int logRows = 3)
{
    ShowText(Inside(doc).txtName, QStringLiteral("Cascade Pale Ale"));
    SetStyleText(doc, QStringLiteral("American Pale Ale"));
    ShowText(Inside(doc).txtTotalVol, QStringLiteral("5 gal"));
    ShowText(Inside(doc).txtBoilVol, QStringLiteral("6.5 gal"));
    ShowText(Inside(doc).txtOG, QStringLiteral("1.052"));
    ShowText(Inside(doc).txtFG, QStringLiteral("1.012"));
    ShowText(Inside(doc).txtABV, QStringLiteral("5.2% abv"));
    ShowText(Inside(doc).txtIBU, QStringLiteral("38"));
    ShowText(Inside(doc).txtColor, QStringLiteral("8 SRM (20 HCU)"));
    ShowText(Inside(doc).txtCO2, QStringLiteral("2.45 volumes"));
    ShowText(Inside(doc).txtTemp, QStringLiteral("38 F"));
    Inside(doc).gridWater->SetTextMatrix(1, 1, QStringLiteral("Burton on Trent"));
    for (int i = 1; i <= 5; ++i)
        AddTextRow(Inside(doc).gridTreatment, 0, {QStringLiteral("Salt %1").arg(i), QStringLiteral("%1 g").arg(i)});
    AddTextRow(Inside(doc).gridGrain, 1, {QStringLiteral("2-Row Pale Malt"), QStringLiteral("9 lbs")});
    AddTextRow(Inside(doc).gridGrain, 1, {QStringLiteral("Crystal 40L"), QStringLiteral("1 lb")});
    AddTextRow(Inside(doc).gridGrain, 1, {QStringLiteral("Munich Malt"), QStringLiteral("8 oz")});
    AddTextRow(Inside(doc).gridExtract, 1, {QStringLiteral("Light DME"), QStringLiteral("1 lb")});
    AddTextRow(Inside(doc).gridExtract, 1, {QStringLiteral("Corn Sugar"), QStringLiteral("4 oz")});
    AddHopRow(doc, QStringLiteral("Magnum"), QStringLiteral("12.5"), QStringLiteral("Pellet"), QStringLiteral("0.5 oz"),
              QStringLiteral("60 min"), false, false);
    AddHopRow(doc, QStringLiteral("Cascade"), QStringLiteral("5.5"), QStringLiteral("Leaf"), QStringLiteral("1 oz"),
              QStringLiteral("10 min"), false, false);
    AddHopRow(doc, QStringLiteral("Centennial"), QStringLiteral("10"), QStringLiteral("Plug"), QStringLiteral("1 oz"),
              QStringLiteral("7 days"), true, true);
    AddTextRow(
        Inside(doc).gridAdjuncts, 0,
        {QStringLiteral("Irish Moss"), QStringLiteral("1 tsp"), QStringLiteral("Boil"), QStringLiteral("15 min")});
    AddTextRow(Inside(doc).gridAdjuncts, 0,
               {QStringLiteral("Yeast Nutrient"), QStringLiteral("0.5 tsp"), QString(), QStringLiteral("10 min")});
    SelectKegging(doc, true);
    Inside(doc).gridPressure->SetTextMatrix(1, 0, QStringLiteral("12 psi"));
    for (int i = 1; i <= logRows; ++i)
        AddTextRow(Inside(doc).gridLog, 0,
                   {QStringLiteral("03/%1/2026").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Step %1").arg(i),
                    QStringLiteral("Log note %1").arg(i)});
    Inside(doc).txtNotes->setPlainText(
        QStringLiteral("Mash at 152 F for an hour.\nFerment cool and steady.\n\nKeg after two weeks."));
}
