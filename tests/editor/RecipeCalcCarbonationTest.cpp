// Priming rows, residual CO2, keg pressure and the shown carbonation on a document window.
#include "RecipeCalcTestDoc.h"

#include <limits>

class RecipeCalcCarbonation : public RecipeCalcDocTest
{
protected:
    // Appends a sugar row above the grid's two closing rows (the residual, then the total, as
    // ResidualRow and TotalRow count them from the bottom). An empty fermentable or amount text
    // gets no data at all, and that is how a test makes a row incomplete.
    int AddSugar(const QString &fermentable, double pct, const QString &amount, double ounces)
    {
        FlexGrid *g = Inside(doc)->gridPriming;
        const int r = AddRow(g, 2);
        SetCell(g, r, 0, QStringLiteral("Corn Sugar"), QVariant());
        SetCell(g, r, 1, fermentable, fermentable.isEmpty() ? QVariant() : QVariant(pct));
        SetCell(g, r, 2, amount, amount.isEmpty() ? QVariant() : QVariant(ounces));
        return r;
    }
    // Writes the pressure into row 1, column 0 of the pressure grid. The volumes solved from it
    // are read back from column 1 of the same row by KegCell.
    void SetKegPressure(const QString &text, double psi)
    {
        SetCell(Inside(doc)->gridPressure, 1, 0, text, text.isEmpty() ? QVariant() : QVariant(psi));
    }
    FlexGrid *Priming() const { return Inside(doc)->gridPriming; }
    // The priming grid ends in the residual row and then the total row, so both are counted back
    // from Rows().
    int ResidualRow() const { return Inside(doc)->gridPriming->Rows() - 2; }
    int TotalRow() const { return Inside(doc)->gridPriming->Rows() - 1; }
    QString KegCell() const { return Inside(doc)->gridPressure->TextMatrix(1, 1); }
};

TEST_F(RecipeCalcCarbonation, PrimingSugarAndResidualGiveTheTotal)
{
    SetTotalVol("5 gal", 5.0);
    SetTemp("70 F", 70.0);
    const int r = AddSugar("100%", 100, "5 oz", 5);
    RecalcAllPriming(Doc());
    // Worked numbers: 5 oz in 5 gal gives 2.0321 volumes. The residual at 70 F, 0.834655, is added
    // to it: 2.0321 + 0.834655 = 2.8668, shown rounded to two places.
    ASSERT_TRUE(CalcResidualCO2(Doc()));
    EXPECT_NEAR(Priming()->ValueMatrix(r, 3), 2.0321, 0.00005);
    EXPECT_EQ(Priming()->Data().DisplayText(r, 3), "2.03");
    EXPECT_EQ(Priming()->TextMatrix(ResidualRow(), 3), "0.834655");
    EXPECT_NEAR(Priming()->ValueMatrix(TotalRow(), 3), 2.8668, 0.00005);
    EXPECT_EQ(Inside(doc)->txtCO2->text(), "2.87 volumes");

    // A final volume, once given, replaces the total volume.
    SetFinalVol("4.5 gal", 4.5);
    RecalcAllPriming(Doc());
    // The same sugar in 4.5 gal instead of 5: 2.0321 x 5 / 4.5 = 2.2579.
    EXPECT_NEAR(Priming()->ValueMatrix(r, 3), 2.2579, 0.00005);
}

TEST_F(RecipeCalcCarbonation, IncompleteSugarRowsAddNothing)
{
    SetTotalVol("5 gal", 5.0);
    SetTemp("70 F", 70.0);
    const int full = AddSugar("100%", 100, "5 oz", 5);
    // A row lacking either the fermentable share or the amount must leave its CO2 cell empty and
    // add nothing.
    const int noShare = AddSugar("", 0, "5 oz", 5);
    const int noAmount = AddSugar("100%", 100, "", 0);
    // Here the residual runs before the rows, the reverse of the other tests. The total must still
    // come out as the full row plus the residual.
    CalcResidualCO2(Doc());
    RecalcAllPriming(Doc());
    EXPECT_EQ(Priming()->TextMatrix(noShare, 3), "");
    EXPECT_EQ(Priming()->TextMatrix(noAmount, 3), "");
    // Exact equality: the total is the plain sum of the complete row and the residual, with
    // nothing from the two incomplete rows.
    EXPECT_DOUBLE_EQ(Priming()->ValueMatrix(TotalRow(), 3),
                     Priming()->ValueMatrix(full, 3) + Priming()->ValueMatrix(ResidualRow(), 3));
}

TEST_F(RecipeCalcCarbonation, NoTemperatureNoResidualNoTotalNoKegFigure)
{
    SetTotalVol("5 gal", 5.0);
    SetTemp("70 F", 70.0);
    const int r = AddSugar("100%", 100, "5 oz", 5);
    SetKegPressure("12 psi", 12);
    RecalcAllPriming(Doc());
    ASSERT_TRUE(CalcResidualCO2(Doc()));
    ASSERT_FALSE(KegCell().isEmpty());

    // With the temperature text emptied, CalcResidualCO2 still reports success. It empties the
    // residual, the total, the keg figure and the shown carbonation, while the sugar row keeps its
    // own figure.
    SetTemp("", 0.0);
    EXPECT_TRUE(CalcResidualCO2(Doc()));
    EXPECT_FALSE(Priming()->TextMatrix(r, 3).isEmpty());
    EXPECT_EQ(Priming()->TextMatrix(ResidualRow(), 3), "");
    EXPECT_EQ(Priming()->TextMatrix(TotalRow(), 3), "");
    EXPECT_EQ(KegCell(), "");
    EXPECT_EQ(Inside(doc)->txtCO2->text(), "");

    // An edited keg pressure without a temperature is not solved at some stale 0 °F.
    SetKegPressure("12 psi", 12);
    Inside(doc)->SetOption(Inside(doc)->optKeg);
    EXPECT_TRUE(CalcKegVolumes(Doc(), false, 0));
    ShowCarbonation(Doc());
    EXPECT_EQ(KegCell(), "");
    EXPECT_EQ(Inside(doc)->txtCO2->text(), "");
    // A trial with a candidate pressure, as a validation makes, still succeeds without a
    // temperature.
    EXPECT_TRUE(CalcKegVolumes(Doc(), true, 12));
}

TEST_F(RecipeCalcCarbonation, KegPressureAtTemperature)
{
    Inside(doc)->SetOption(Inside(doc)->optKeg);
    struct Case {
        double psi;
        double tempF;
        double volumes;
        const char *shown;
    };
    // Each case sets the temperature and pressure afresh on the same document. The shown text
    // rounds the solved volumes to two places, for example 1.4351 to "1.44".
    const Case cases[] = {
        {12, 38, 2.5719, "2.57 volumes"},
        {0, 38, 1.4351, "1.44 volumes"},
        {12, 70, 1.4559, "1.46 volumes"},
    };
    for (const Case &c : cases) {
        SetTemp("t", c.tempF);
        SetKegPressure("p", c.psi);
        ASSERT_TRUE(CalcKegVolumes(Doc(), false, 0)) << c.psi;
        ShowCarbonation(Doc());
        EXPECT_NEAR(Inside(doc)->gridPressure->ValueMatrix(1, 1), c.volumes, 0.00005) << c.psi;
        EXPECT_EQ(Inside(doc)->txtCO2->text(), c.shown);
    }
}

TEST_F(RecipeCalcCarbonation, UnsolvablePressureWritesNothing)
{
    SetTemp("38 F", 38.0);
    SetKegPressure("12 psi", 12);
    ASSERT_TRUE(CalcKegVolumes(Doc(), false, 0));
    // The keg figure for 12 psi at 38 F, kept to show that the failures below leave it untouched.
    const QString before = KegCell();

    // The validation's trial with a candidate pressure never writes.
    EXPECT_FALSE(CalcKegVolumes(Doc(), true, 500));
    EXPECT_TRUE(CalcKegVolumes(Doc(), true, 20));
    EXPECT_EQ(KegCell(), before);

    SetKegPressure("500 psi", 500);
    // A stored 500 psi cannot be solved either. The call fails and the earlier figure stays; the
    // residual calculation then fails too and leaves its cell empty.
    EXPECT_FALSE(CalcKegVolumes(Doc(), false, 0));
    EXPECT_EQ(KegCell(), before);
    EXPECT_FALSE(CalcResidualCO2(Doc()));
    EXPECT_EQ(Priming()->TextMatrix(ResidualRow(), 3), "");

    // An empty pressure empties the keg figure.
    SetKegPressure("", 0);
    EXPECT_TRUE(CalcKegVolumes(Doc(), false, 0));
    EXPECT_EQ(KegCell(), "");
}

TEST_F(RecipeCalcCarbonation, PackagingChoosesTheShownFigureWithoutRecomputing)
{
    SetTotalVol("5 gal", 5.0);
    SetTemp("38 F", 38.0);
    AddSugar("100%", 100, "5 oz", 5);
    SetKegPressure("12 psi", 12);
    RecalcAllPriming(Doc());
    ASSERT_TRUE(CalcResidualCO2(Doc()));
    // Bottle, then keg, then bottle again: each switch only picks which figure txtCO2 shows, so
    // the bottled text comes back unchanged.
    Inside(doc)->SetOption(Inside(doc)->optBottle);
    ShowCarbonation(Doc());
    const QString bottled = Inside(doc)->txtCO2->text();
    Inside(doc)->SetOption(Inside(doc)->optKeg);
    ShowCarbonation(Doc());
    // The keg figure for 12 psi at 38 F, the same 2.57 as in KegPressureAtTemperature.
    EXPECT_EQ(Inside(doc)->txtCO2->text(), "2.57 volumes");
    Inside(doc)->SetOption(Inside(doc)->optBottle);
    ShowCarbonation(Doc());
    EXPECT_EQ(Inside(doc)->txtCO2->text(), bottled);
}

TEST_F(RecipeCalcCarbonation, UnusableVolumeEmptiesTheSugarRows)
{
    SetTemp("70 F", 70.0);
    // Zero, infinity and NaN each stand as the stored total volume behind a readable text. Each
    // pass adds a fresh sugar row to the same document and checks only that row.
    for (double bad : {0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        SetTotalVol("5 gal", bad);
        SetFinalVol("", 0.0);
        const int r = AddSugar("100%", 100, "5 oz", 5);
        RecalcAllPriming(Doc());
        EXPECT_EQ(Priming()->TextMatrix(r, 3), "") << bad;
        // A final volume given as 0 cannot stand in either.
        SetTotalVol("5 gal", 5.0);
        SetFinalVol("0 gal", bad);
        RecalcAllPriming(Doc());
        EXPECT_EQ(Priming()->TextMatrix(r, 3), "") << bad;
    }
}
