#pragma once
// A document window filled by hand for the calculation tests: rows are inserted above
// the closing rows, cells get their text and data, fields their text and parsed value,
// as the editor's validations would leave them.
#include "DocumentFill.h"
#include "DocumentFixture.h"

#include "editor/RecipeCalc.h"
#include "platform/FlexGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

class RecipeCalcDocTest : public DocumentFixture
{
protected:
    void SetUp() override { doc = std::make_unique<frmDocument>(); }

    frmDocument &Doc() { return *doc; }

    // Row insertion by hand (no undo step, no looks); the fixture's AddRow stays usable.
    using DocumentFixture::AddRow;
    static int AddRow(FlexGrid *grid, int closingRows) { return InsertDataRow(grid, closingRows); }

    void SetTotalVol(const QString &text, double gallons)
    {
        SetField(Inside(doc)->txtTotalVol, Inside(doc)->TotalVolText, Inside(doc)->TotalVolValue, text, gallons);
    }
    void SetBoilVol(const QString &text, double gallons)
    {
        SetField(Inside(doc)->txtBoilVol, Inside(doc)->BoilVolText, Inside(doc)->BoilVolValue, text, gallons);
    }
    void SetExtract(const QString &text, double percent)
    {
        SetField(Inside(doc)->txtExtract, Inside(doc)->GrainExtractText, Inside(doc)->GrainExtractValue, text, percent);
    }
    void SetFG(const QString &text, double sg)
    {
        SetField(Inside(doc)->txtFG, Inside(doc)->FGText, Inside(doc)->FGValue, text, sg);
    }
    void SetTemp(const QString &text, double fahrenheit)
    {
        SetField(Inside(doc)->txtTemp, Inside(doc)->TempText, Inside(doc)->TempValue, text, fahrenheit);
    }
    void SetFinalVol(const QString &text, double gallons)
    {
        SetField(Inside(doc)->txtFinalVol, Inside(doc)->FinalVolText, Inside(doc)->FinalVolValue, text, gallons);
    }
    void SetHopExtraction(const QString &text, double factor)
    {
        SetField(Inside(doc)->txtHopExtraction, Inside(doc)->HopExtractText, Inside(doc)->HopExtractValue, text,
                 factor);
    }

    // A grain or extract row: pounds, PPG and degrees Lovibond.
    int AddFermentable(FlexGrid *grid, double pounds, double ppg, double lovibond)
    {
        const int r = AddRow(grid, 1);
        SetCell(grid, r, 0, QStringLiteral("Malt"), QVariant());
        SetCell(grid, r, 1, QString::number(pounds) + QStringLiteral(" lbs"), pounds);
        SetCell(grid, r, 2, QString::number(ppg), ppg);
        SetCell(grid, r, 4, QString::number(lovibond), lovibond);
        return r;
    }

    // A hop row; amountData is the amount cell's data text ("1", "A5", "I20").
    int AddHop(double aa, int form, bool sock, const QString &amountText, const QString &amountData, double minutes,
               bool dry = false)
    {
        FlexGrid *g = Inside(doc)->gridHops;
        const int r = AddRow(g, 1);
        SetCell(g, r, 0, QStringLiteral("Cascade"), QVariant());
        if (aa >= 0)
            SetCell(g, r, 1, QString::number(aa), aa);
        SetCell(g, r, 2, Inside(doc)->HopFormNames[form >= 0 && form <= 2 ? form : 0], form);
        g->SetCellChecked(r, 3, sock ? flexChecked : flexUnchecked);
        SetCell(g, r, 4, amountText, amountData);
        g->SetCellChecked(r, 5, dry ? flexChecked : flexUnchecked);
        if (minutes >= 0)
            SetCell(g, r, 6, QString::number(minutes) + QStringLiteral(" min"), minutes);
        return r;
    }

    // The common boil of the bitterness figures: 5 gal, boil gravity 1.050, constant 1.0.
    void SetCommonBoil(double bg = 1.050)
    {
        SetTotalVol(QStringLiteral("5 gal"), 5.0);
        Inside(doc)->BGValue = bg;
        const QSignalBlocker block(Inside(doc)->txtBG);
        Inside(doc)->txtBG->setText(QString::number(bg, 'f', 3));
    }

    static QString Total(const FlexGrid *grid, int col) { return grid->TextMatrix(grid->Rows() - 1, col); }

    std::unique_ptr<frmDocument> doc;
};
