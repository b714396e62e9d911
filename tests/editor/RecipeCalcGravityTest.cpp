// Gravity points, colour units, totals, original and boil gravity, alcohol and colour on a
// document window's grids and fields.
#include "RecipeCalcTestDoc.h"

#include "core/Scales.h"

#include <QAction>
#include <QFrame>

#include <limits>

class RecipeCalcGravity : public RecipeCalcDocTest
{
protected:
    // Points, then colour units, for each grid: grains with the extraction rate applied (true),
    // extracts without it (false). The gravity and colour fields are then computed from both
    // totals.
    void RecalcFermentables()
    {
        RecalcAllPoints(Doc(), Inside(doc)->gridGrain, true);
        RecalcAllHCU(Doc(), Inside(doc)->gridGrain);
        RecalcAllPoints(Doc(), Inside(doc)->gridExtract, false);
        RecalcAllHCU(Doc(), Inside(doc)->gridExtract);
        RecalcGravityAndColor(Doc());
    }
};

TEST_F(RecipeCalcGravity, GrainAndExtractPointsGiveTheOriginalGravity)
{
    SetTotalVol("5 gal", 5.0);
    SetExtract("75%", 75.0);
    // 10 lbs at 36 PPG with 75 % extraction in 5 gal: 10 x 36 x 0.75 / 5 = 54 points, hence OG
    // 1.054.
    const int grain = AddFermentable(Inside(doc)->gridGrain, 10, 36, 3);
    RecalcFermentables();
    EXPECT_EQ(Inside(doc)->gridGrain->TextMatrix(grain, 3), "54");
    EXPECT_EQ(Total(Inside(doc)->gridGrain, 3), "54");
    EXPECT_EQ(Inside(doc)->txtOG->text(), "1.054");
    EXPECT_DOUBLE_EQ(Inside(doc)->OGValue, 1.054);
    // Computing an original gravity sets the host's ChangeStrength flag.
    EXPECT_TRUE(host.ChangeStrength);

    // The extraction rate does not apply to extracts.
    const int extract = AddFermentable(Inside(doc)->gridExtract, 3, 45, 2);
    // 3 lbs at 45 PPG in 5 gal: 3 x 45 / 5 = 27 points, with no rate applied. Adding them, 54 + 27
    // = 81 gives 1.081.
    CalcRowPoints(Doc(), Inside(doc)->gridExtract, extract, false, false);
    CalcOriginalGravity(Doc());
    EXPECT_EQ(Inside(doc)->gridExtract->TextMatrix(extract, 3), "27");
    EXPECT_EQ(Inside(doc)->txtOG->text(), "1.081");
}

TEST_F(RecipeCalcGravity, EmptyExtractionRateEmptiesOnlyTheGrainPoints)
{
    SetTotalVol("5 gal", 5.0);
    SetExtract("75%", 75.0);
    const int grain = AddFermentable(Inside(doc)->gridGrain, 10, 36, 3);
    const int extract = AddFermentable(Inside(doc)->gridExtract, 3, 45, 2);
    RecalcFermentables();
    ASSERT_EQ(Inside(doc)->txtOG->text(), "1.081");

    // Only the text is emptied and the stored 75 stays, so the empty text alone is what stops the
    // grain points.
    SetExtract("", 75.0);
    RecalcAllPoints(Doc(), Inside(doc)->gridGrain, true);
    CalcOriginalGravity(Doc());
    EXPECT_EQ(Inside(doc)->gridGrain->TextMatrix(grain, 3), "");
    EXPECT_EQ(Total(Inside(doc)->gridGrain, 3), "");
    EXPECT_EQ(Inside(doc)->gridExtract->TextMatrix(extract, 3), "27");
    // The original gravity falls back to the extract's 27 points alone, and the extract row keeps
    // its figure.
    EXPECT_EQ(Inside(doc)->txtOG->text(), "1.027");
}

TEST_F(RecipeCalcGravity, EmptyGridsLeaveEveryFigureEmptyAndTheSwatchWhite)
{
    SetTotalVol("5 gal", 5.0);
    SetBoilVol("6 gal", 6.0);
    SetFG("1.010", 1.010);
    // A row whose amount is empty contributes nothing and has empty computed cells.
    const int r = AddFermentable(Inside(doc)->gridGrain, 10, 36, 3);
    // Emptying the amount text while its data stays is enough to make the row count as empty.
    Inside(doc)->gridGrain->SetTextMatrix(r, 1, "");
    RecalcFermentables();
    EXPECT_EQ(Inside(doc)->gridGrain->TextMatrix(r, 3), "");
    EXPECT_EQ(Inside(doc)->gridGrain->TextMatrix(r, 5), "");
    EXPECT_EQ(Total(Inside(doc)->gridGrain, 3), "");
    EXPECT_EQ(Total(Inside(doc)->gridGrain, 5), "");
    for (QLineEdit *field : {Inside(doc)->txtOG, Inside(doc)->txtBG, Inside(doc)->txtABV, Inside(doc)->txtColor})
        EXPECT_EQ(field->text(), "") << field->objectName().toStdString();
    // With no points and no colour units the swatch is white, both as the stored number and on
    // Shape1's palette.
    EXPECT_EQ(SwatchColor(Doc()), RGBNumber(255, 255, 255));
    EXPECT_EQ(Inside(doc)->Shape1->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_FALSE(Inside(doc)->cmdStrengthDetails->isEnabled());
    EXPECT_FALSE(Inside(doc)->cmdFinalVolDetails->isEnabled());
    // When nothing is computed, the host's ChangeStrength flag stays unset.
    EXPECT_FALSE(host.ChangeStrength);
}

TEST_F(RecipeCalcGravity, AlcoholByBallingNeedsBothGravities)
{
    SetTotalVol("5 gal", 5.0);
    AddFermentable(Inside(doc)->gridExtract, 10, 25, 2); // 50 points: OG 1.050
    SetFG("1.010", 1.010);
    RecalcFermentables();
    ASSERT_EQ(Inside(doc)->txtOG->text(), "1.050");
    // Having both gravities gives the alcohol text and enables the strength and final-volume
    // detail buttons.
    EXPECT_EQ(Inside(doc)->txtABV->text(), "5.2% abv");
    EXPECT_TRUE(Inside(doc)->cmdStrengthDetails->isEnabled());
    EXPECT_TRUE(Inside(doc)->cmdFinalVolDetails->isEnabled());

    // The finished gravity's text is emptied while its value stays. That alone empties the alcohol
    // text and disables both buttons again.
    SetFG("", 1.010);
    CalcAlcohol(Doc());
    EXPECT_EQ(Inside(doc)->txtABV->text(), "");
    EXPECT_FALSE(Inside(doc)->cmdStrengthDetails->isEnabled());
    EXPECT_FALSE(Inside(doc)->cmdFinalVolDetails->isEnabled());
}

TEST_F(RecipeCalcGravity, BoilGravityConcentratesTheOriginalGravity)
{
    SetTotalVol("5 gal", 5.0);
    SetBoilVol("6 gal", 6.0);
    AddFermentable(Inside(doc)->gridExtract, 10, 30, 2); // 60 points
    RecalcFermentables();
    ASSERT_EQ(Inside(doc)->txtOG->text(), "1.060");
    // The 60 points of 5 gal are spread over 6 gal in the boil: 60 x 5 / 6 = 50, hence 1.050.
    EXPECT_EQ(Inside(doc)->txtBG->text(), "1.050");
    EXPECT_NEAR(Inside(doc)->BGValue, 1.05, 1e-12);

    // An empty boil volume text, with its value left at 6, is enough to empty the boil gravity.
    SetBoilVol("", 6.0);
    CalcBoilGravity(Doc());
    EXPECT_EQ(Inside(doc)->txtBG->text(), "");
}

TEST_F(RecipeCalcGravity, ColourTextAndSwatch)
{
    struct Case {
        double lovibond;
        const char *text;
    };
    // 10 lbs in 5 gal: HCU = 2 x degrees Lovibond.
    const Case cases[] = {{150, ">50 SRM (300 HCU)"}, {15, "15 SRM (30 HCU)"}};
    // The document is rebuilt per case so the earlier case's rows do not add in. Colour units come
    // out as (6 + 4) x L / 5 = 2 L: 150 gives 300 HCU and the capped ">50 SRM" text, 15 gives 30
    // HCU.
    for (const Case &c : cases) {
        doc = std::make_unique<frmDocument>();
        SetTotalVol("5 gal", 5.0);
        AddFermentable(Inside(doc)->gridGrain, 6, 36, c.lovibond);
        AddFermentable(Inside(doc)->gridExtract, 4, 45, c.lovibond);
        RecalcFermentables();
        EXPECT_EQ(Inside(doc)->txtColor->text(), c.text);
        const double hcu = 2 * c.lovibond;
        // The swatch must match ColorUnitsToRGB of the same colour units, both as the stored
        // number and as the palette colour.
        EXPECT_EQ(SwatchColor(Doc()), ColorUnitsToRGB(hcu)) << c.text;
        EXPECT_EQ(Inside(doc)->Shape1->palette().color(QPalette::Window), ColorFromNumber(ColorUnitsToRGB(hcu)));
    }
}

TEST_F(RecipeCalcGravity, AmountTotals)
{
    AddFermentable(Inside(doc)->gridGrain, 10, 36, 3);
    AddFermentable(Inside(doc)->gridGrain, 2.5, 36, 3);
    UpdateAmountTotal(Doc(), Inside(doc)->gridGrain);
    // The grain total is 10 + 2.5 lbs. An empty extract grid gives an empty total rather than a
    // bare unit.
    EXPECT_EQ(Total(Inside(doc)->gridGrain, 1), "12.5 lbs.");
    UpdateAmountTotal(Doc(), Inside(doc)->gridExtract);
    EXPECT_EQ(Total(Inside(doc)->gridExtract, 1), "");

    struct Case {
        std::vector<const char *> amounts;
        const char *total;
    };
    // Hop amounts come as plain ounces, "A" AAUs or "I" given IBUs. Ounces and AAUs together give
    // no total; "I" amounts are left out, so 1 + 0.5 totals 1.5 oz; AAUs alone add to 7.25; IBUs
    // only, or no rows, give nothing.
    const Case cases[] = {
        {{"1.5", "A5"}, ""}, {{"1", "0.5", "I20"}, "1.5 oz."}, {{"A5", "A2.25"}, "7.25 AAUs"}, {{"I20"}, ""}, {{}, ""},
    };
    for (const Case &c : cases) {
        // A fresh document per case, so the hop rows of the earlier case are gone.
        doc = std::make_unique<frmDocument>();
        for (const char *amount : c.amounts)
            AddHop(5, 0, false, amount, amount, 60);
        UpdateAmountTotal(Doc(), Inside(doc)->gridHops);
        EXPECT_EQ(Total(Inside(doc)->gridHops, 4), c.total) << c.total;
    }
}

TEST_F(RecipeCalcGravity, FiguresPastTheDoubleRangeLeaveTheirTextsEmpty)
{
    // Each amount is a double; their sum is not. No bare unit word may stand as a total.
    AddFermentable(Inside(doc)->gridGrain, 1.5e308, 36, 3);
    AddFermentable(Inside(doc)->gridGrain, 1.5e308, 36, 3);
    UpdateAmountTotal(Doc(), Inside(doc)->gridGrain);
    // 1.5e308 twice is 3e308, past the largest double, so the grain total must be empty rather
    // than a unit word alone.
    EXPECT_EQ(Total(Inside(doc)->gridGrain, 1), "");

    // A finished gravity typed as a huge plain number overflows the alcohol formula.
    Inside(doc)->txtOG->setText(QStringLiteral("1.050"));
    // The original gravity is set directly, text and value, so that only CalcAlcohol is exercised.
    Inside(doc)->OGValue = 1.050;
    SetFG(QStringLiteral("1") + QString(120, u'0'), 1e120);
    CalcAlcohol(Doc());
    EXPECT_EQ(Inside(doc)->txtABV->text(), "");
}

TEST_F(RecipeCalcGravity, UnusableTotalVolumeEmptiesTheComputedCells)
{
    // The field shows a volume, but its stored value cannot divide.
    for (double bad : {0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        // A fresh document per bad value. Zero, infinity and NaN must each empty the points,
        // colour units and every derived field.
        doc = std::make_unique<frmDocument>();
        SetTotalVol("5 gal", bad);
        SetBoilVol("6 gal", 6.0);
        const int r = AddFermentable(Inside(doc)->gridGrain, 10, 36, 3);
        RecalcFermentables();
        EXPECT_EQ(Inside(doc)->gridGrain->TextMatrix(r, 3), "") << bad;
        EXPECT_EQ(Inside(doc)->gridGrain->TextMatrix(r, 5), "") << bad;
        EXPECT_EQ(Inside(doc)->txtOG->text(), "") << bad;
        EXPECT_EQ(Inside(doc)->txtBG->text(), "") << bad;
        EXPECT_EQ(Inside(doc)->txtColor->text(), "") << bad;
    }
}

TEST_F(RecipeCalcGravity, UnusableBoilVolumeEmptiesTheBoilGravity)
{
    SetTotalVol("5 gal", 5.0);
    AddFermentable(Inside(doc)->gridExtract, 10, 30, 2);
    // The original gravity comes from the total volume and stays 1.060. For zero, a negative and
    // an infinite boil volume alike, only the boil gravity empties.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity()}) {
        SetBoilVol("6 gal", bad);
        RecalcFermentables();
        EXPECT_EQ(Inside(doc)->txtOG->text(), "1.060");
        EXPECT_EQ(Inside(doc)->txtBG->text(), "") << bad;
    }
}
