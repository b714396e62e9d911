// Treatment needed, salt contributions, treatment totals and their bold marking.
#include "RecipeCalcTestDoc.h"

#include <limits>

class RecipeCalcWater : public RecipeCalcDocTest
{
protected:
    // Column indexes among the ion columns 2 to 7 of the water and treatment grids.
    static constexpr int Ca = 2;
    static constexpr int Na = 6;

    // Only the text is written, and CalcWaterNeeded reads the ions from it. Row 1 holds the source
    // water and row 2 the target.
    void SetIon(int row, int col, double ppm) { Inside(doc)->gridWater->SetTextMatrix(row, col, QString::number(ppm)); }

    // A salt row: name, grams and the yield in ppm per gram per gallon of one ion.
    int AddSalt(const QString &name, const QString &gramsText, double grams, int ion, double yield)
    {
        FlexGrid *g = Inside(doc)->gridTreatment;
        // The treatment grid has no closing rows. Each ion column 2 to 7 gets a yield as data: the
        // given yield for the chosen ion, zero for all the others.
        const int r = AddRow(g, 0);
        SetCell(g, r, 0, name, QVariant());
        SetCell(g, r, 1, gramsText, gramsText.isEmpty() ? QVariant() : QVariant(grams));
        for (int c = 2; c <= 7; ++c)
            g->SetCellData(r, c, c == ion ? yield : 0.0);
        return r;
    }
    // Row 4 of the water grid holds the need and row 5 the totals the salts add. The font of row 5
    // marks whether a total meets its need.
    QString Needed(int col) const { return Inside(doc)->gridWater->TextMatrix(4, col); }
    QString Totals(int col) const { return Inside(doc)->gridWater->TextMatrix(5, col); }
    bool TotalBold(int col) const { return Inside(doc)->gridWater->Data().CellFontBold(5, col); }
};

TEST_F(RecipeCalcWater, NeedIsTargetMinusSource)
{
    SetTotalVol("5 gal", 5.0);
    SetIon(1, Ca, 50);
    SetIon(2, Ca, 100);
    SetIon(1, Na, 40);
    SetIon(2, Na, 10);
    CalcWaterNeeded(Doc());
    RecalcAllTreatment(Doc());
    // Calcium needs 100 - 50 = 50 and sodium 10 - 40 = -30, so a need can be negative.
    EXPECT_EQ(Needed(Ca), "50");
    EXPECT_EQ(Needed(Na), "-30");
    EXPECT_EQ(Needed(3), "0");
    // With no salts every total is 0, and 0 against a need of 50 or -30 is not bold.
    EXPECT_EQ(Totals(Ca), "0");
    EXPECT_FALSE(TotalBold(Ca));
    EXPECT_FALSE(TotalBold(Na));
    EXPECT_TRUE(TotalBold(3)); // nothing wanted, nothing added
}

TEST_F(RecipeCalcWater, TotalIsBoldWhenItMeetsTheNeed)
{
    struct Case {
        double yield;
        const char *total;
        bool bold;
    };
    // 1 g in 1 gal adds the yield itself; the need is 50.
    const Case cases[] = {{47.5, "47.5", true}, {47.4, "47.4", false}, {52.5, "52.5", true}};
    // A fresh document per case. Against a need of 50, 47.5 is bold and 47.4 is not; 52.5, over
    // the need, is bold as well.
    for (const Case &c : cases) {
        doc = std::make_unique<frmDocument>();
        SetTotalVol("1 gal", 1.0);
        SetIon(2, Ca, 50);
        CalcWaterNeeded(Doc());
        const int r = AddSalt("Gypsum", "1 g", 1, Ca, c.yield);
        CalcTreatmentRow(Doc(), r, false);
        EXPECT_EQ(Totals(Ca), c.total);
        EXPECT_EQ(TotalBold(Ca), c.bold) << c.total;
        // Changing the need re-marks the total too.
        SetIon(2, Ca, c.yield);
        CalcWaterNeeded(Doc());
        EXPECT_TRUE(TotalBold(Ca)) << c.total;
    }
}

TEST_F(RecipeCalcWater, SaltRowContributions)
{
    SetTotalVol("5 gal", 5.0);
    const int salt = AddSalt("Gypsum", "2 g", 2, Ca, 61.5);
    const int noAmount = AddSalt("Epsom Salt", "", 0, 5, 26);
    const int noName = AddSalt("", "3 g", 3, Ca, 61.5);
    RecalcAllTreatment(Doc());
    // 2 g x 61.5 / 5 gal = 24.6, and the other ion columns get 0 from their zero yields.
    EXPECT_EQ(Inside(doc)->gridTreatment->TextMatrix(salt, Ca), "24.6");
    EXPECT_EQ(Inside(doc)->gridTreatment->TextMatrix(salt, 4), "0");
    // A row without an amount still shows 0 in every column, while a row without a name shows
    // nothing.
    for (int c = 2; c <= 7; ++c) {
        EXPECT_EQ(Inside(doc)->gridTreatment->TextMatrix(noAmount, c), "0") << c;
        EXPECT_EQ(Inside(doc)->gridTreatment->TextMatrix(noName, c), "") << c;
    }
    EXPECT_EQ(Totals(Ca), "24.6");
}

TEST_F(RecipeCalcWater, TotalsAddTheUnroundedContributions)
{
    SetTotalVol("5 gal", 5.0);
    const int a = AddSalt("Chalk", "1 g", 1, Ca, 0.02);
    const int b = AddSalt("Chalk", "1 g", 1, Ca, 0.02);
    RecalcAllTreatment(Doc());
    // Each row gives 1 g x 0.02 / 5 = 0.004, shown as "0", yet the total adds the unrounded 0.008
    // and shows "0.01".
    EXPECT_EQ(Inside(doc)->gridTreatment->TextMatrix(a, Ca), "0");
    EXPECT_EQ(Inside(doc)->gridTreatment->TextMatrix(b, Ca), "0");
    EXPECT_EQ(Totals(Ca), "0.01");
}

TEST_F(RecipeCalcWater, WithoutTotalVolumeRowsEmptyAndTotalsZero)
{
    SetTotalVol("5 gal", 5.0);
    SetIon(2, Ca, 24.6);
    CalcWaterNeeded(Doc());
    const int salt = AddSalt("Gypsum", "2 g", 2, Ca, 61.5);
    RecalcAllTreatment(Doc());
    ASSERT_TRUE(TotalBold(Ca));

    // Text emptied, value left at 5: the rows empty and every total falls to "0", but the bold
    // marking is not recomputed.
    SetTotalVol("", 5.0);
    RecalcAllTreatment(Doc());
    for (int c = 2; c <= 7; ++c) {
        EXPECT_EQ(Inside(doc)->gridTreatment->TextMatrix(salt, c), "") << c;
        EXPECT_EQ(Totals(c), "0") << c;
    }
    EXPECT_TRUE(TotalBold(Ca)); // the marking keeps its previous state
}

TEST_F(RecipeCalcWater, UnusableTotalVolumeCountsAsNone)
{
    // Zero, infinity and NaN stored behind the "5 gal" text must all behave like a missing volume.
    for (double bad : {0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        doc = std::make_unique<frmDocument>();
        SetTotalVol("5 gal", bad);
        const int salt = AddSalt("Gypsum", "2 g", 2, Ca, 61.5);
        RecalcAllTreatment(Doc());
        for (int c = 2; c <= 7; ++c) {
            EXPECT_EQ(Inside(doc)->gridTreatment->TextMatrix(salt, c), "") << bad;
            EXPECT_EQ(Totals(c), "0") << bad;
        }
    }
}
