// The brewing formulas on plain numbers, with the worked figures of the recipe pages.
#include "recipe/RecipeFormulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The cases mark the edges: any positive finite volume passes, even 0.001, while zero, negatives,
// infinity and NaN are refused.
TEST(RecipeFormulas, UsableVolumeRefusesZeroNegativeAndNonFinite)
{
    EXPECT_TRUE(IsUsableVolume(5.0));
    EXPECT_TRUE(IsUsableVolume(0.001));
    EXPECT_FALSE(IsUsableVolume(0.0));
    EXPECT_FALSE(IsUsableVolume(-1.0));
    EXPECT_FALSE(IsUsableVolume(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(IsUsableVolume(std::numeric_limits<double>::quiet_NaN()));
}

TEST(RecipeFormulas, GravityPointsAndBoilGravity)
{
    // Each expected figure is amount times rate over volume: 10 × 36 × 0.75 ÷ 5 = 54 points and 3
    // × 45 × 1.0 ÷ 5 = 27. The 54 points read as 1.054, and 10 × 3 ÷ 5 = 6 HCU.
    EXPECT_DOUBLE_EQ(RowPoints(10, 36, 0.75, 5), 54.0);
    EXPECT_DOUBLE_EQ(RowPoints(3, 45, 1.0, 5), 27.0);
    EXPECT_DOUBLE_EQ(GravityFromPoints(54), 1.054);
    EXPECT_DOUBLE_EQ(RowHCU(10, 3, 5), 6.0);
    // Boiling 60 points from 5 into 6 gallons gives 60 × 5 ÷ 6 = 50 points, so 1.050. A tolerance
    // is used because the division is not exact in binary.
    EXPECT_NEAR(BoilGravity(1.060, 5, 6), 1.05, 1e-12);
}

TEST(RecipeFormulas, BallingAlcohol)
{
    EXPECT_NEAR(BallingABV(1.050, 1.010), 5.235, 0.0005);
    // The 5.235 figure is shown rounded to one decimal place.
    EXPECT_EQ(AlcoholText(BallingABV(1.050, 1.010)), "5.2% abv");
    // Equal original and final gravities mean nothing fermented, so the result must be zero.
    EXPECT_NEAR(BallingABV(1.040, 1.040), 0.0, 1e-12);
}

TEST(RecipeFormulas, ColorTextSwitchesAboveFiftySRM)
{
    struct Case {
        double hcu;
        const char *text;
    };
    // Worked example: 30 HCU raised to 0.6859 and times 1.4922 is about 15.4, shown as 15. For 300
    // HCU it is about 74.6, which is past 50 and so printed as '>50'.
    const Case cases[] = {
        {30, "15 SRM (30 HCU)"},
        {300, ">50 SRM (300 HCU)"},
        {10, "7 SRM (10 HCU)"},
        {0, "0 SRM (0 HCU)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColorText(c.hcu), c.text) << c.hcu;
    // The HCU at which SRM is exactly 50 still takes the first form.
    const double hcuAt50 = std::pow(50.0 / 1.4922, 1.0 / 0.6859);
    // hcuAt50 inverts the same curve, and taking 1e-9 off keeps the value on the near side of the
    // boundary despite rounding in pow.
    EXPECT_TRUE(ColorText(hcuAt50 - 1e-9).startsWith("50 SRM ("));
}

TEST(RecipeFormulas, NonFiniteFiguresGiveEmptyTexts)
{
    // An absurd gravity typed as a huge plain number overflows the Plato polynomial.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(std::isfinite(BallingABV(1.050, 1e120)));
    EXPECT_EQ(AlcoholText(BallingABV(1.050, 1e120)), "");
    // Infinite and NaN figures yield empty texts, never a number-shaped string.
    for (double v : {inf, -inf, std::nan("")}) {
        EXPECT_EQ(AlcoholText(v), "") << v;
        EXPECT_EQ(ColorText(v), "") << v;
    }
}

TEST(RecipeFormulas, HopFormCodeOutsideRangeIsPellet)
{
    // Codes 0, 1 and 2 pass through unchanged. Anything else, including -1 and 32767, falls back
    // to 0.
    EXPECT_EQ(SafeHopFormCode(0), 0);
    EXPECT_EQ(SafeHopFormCode(1), 1);
    EXPECT_EQ(SafeHopFormCode(2), 2);
    EXPECT_EQ(SafeHopFormCode(3), 0);
    EXPECT_EQ(SafeHopFormCode(-1), 0);
    EXPECT_EQ(SafeHopFormCode(32767), 0);
}

TEST(RecipeFormulas, UtilisationTables)
{
    struct Case {
        double minutes;
        double rager;
        double garetz;
    };
    // Rager climbs in a straight line to 0.05 at 9 minutes, so 3 minutes gives 3/9 of it, and it
    // holds 0.27 from 89 minutes. For Garetz, 89.5 lands halfway between 0.229 and 0.23, so it
    // interpolates between table steps, and it holds 0.23 from 90 minutes on.
    const Case cases[] = {
        {0, 0, 0},
        {3, 3 * 0.05 / 9, 0},
        {7, 7 * 0.05 / 9, 0.004},
        {9, 0.05, 0.008},
        {60, 0.22 + 0.02 / 15, 0.20},
        {89, 0.27, 0.229},
        {89.5, 0.27, 0.2295},
        {90, 0.27, 0.23},
        {95, 0.27, 0.23},
        {120, 0.27, 0.23},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(RagerUtilization(c.minutes), c.rager, 1e-12) << c.minutes;
        EXPECT_NEAR(GaretzUtilization(c.minutes), c.garetz, 1e-12) << c.minutes;
    }
    // The adjustment is 1 at 1.050 and rises with boil gravity: at 1.070 it is 1 + 0.020 ÷ 0.2 =
    // 1.1.
    EXPECT_DOUBLE_EQ(HopGravityAdjustment(1.050), 1.0);
    EXPECT_NEAR(HopGravityAdjustment(1.070), 1.1, 1e-12);
}

TEST(RecipeFormulas, BitternessOfTheCommonHopRow)
{
    // 1 oz of 5 % pellets (0.05 oz alpha), 60 min, 5 gal, boil gravity 1.050, constant 1.0.
    struct Case {
        const char *what;
        int method;
        double factor;
        double bg;
        double ibu;
    };
    // Pellet rows are 1.15 times the leaf row (17.28 × 1.15 ≈ 19.87), and a sock scales the factor
    // by a further 0.9. The higher boil gravity lowers Rager from 19.06 to 17.33.
    const Case cases[] = {
        {"Tinseth pellet", IBUTinseth, 1.15, 1.050, 19.87},
        {"Tinseth leaf", IBUTinseth, 1.0, 1.050, 17.28},
        {"Tinseth pellet in sock", IBUTinseth, 1.15 * 0.9, 1.050, 17.88},
        {"Rager", IBURager, 1.15, 1.050, 19.06},
        {"Rager at 1.070", IBURager, 1.15, 1.070, 17.33},
        {"Garetz", IBUGaretz, 1.15, 1.050, 17.22},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(HopIBU(c.method, 0.05, 60, 5, c.bg, c.factor, 1.0), c.ibu, 0.005) << c.what;
    // The last argument scales the result linearly. The direct Rager call must agree exactly with
    // the HopIBU path for IBURager.
    EXPECT_NEAR(TinsethIBU(0.05, 60, 5, 1.05, 1.15, 2.0), 2 * TinsethIBU(0.05, 60, 5, 1.05, 1.15, 1.0), 1e-12);
    EXPECT_DOUBLE_EQ(RagerIBU(0.05, 60, 5, 1.05, 1.15, 1.0), HopIBU(IBURager, 0.05, 60, 5, 1.05, 1.15, 1.0));
}

TEST(RecipeFormulas, PrimingAndResidualCO2)
{
    // The same sugar in less beer gives more CO2 in proportion: 2.0321 × 5 ÷ 4.5 = 2.2579.
    EXPECT_NEAR(PrimingCO2(5, 100, 5), 2.0321, 0.00005);
    EXPECT_NEAR(PrimingCO2(5, 100, 4.5), 2.2579, 0.00005);
    EXPECT_DOUBLE_EQ(PrimingCO2(5, 0, 5), 0.0);
    struct Case {
        double tempF;
        double volumes;
    };
    // Colder beer keeps more CO2, so the residual volumes rise as the temperature falls.
    const Case cases[] = {{70, 0.834655}, {32, 1.7077}, {60, 0.99006}};
    for (const Case &c : cases)
        EXPECT_NEAR(ResidualCO2(c.tempF), c.volumes, 0.00005) << c.tempF;
}

TEST(RecipeFormulas, KegEquationSolvesForVolumes)
{
    struct Case {
        double psi;
        double tempF;
        double volumes;
    };
    // Each solved volume is fed back through KegPressure, so the solver and the pressure formula
    // are checked as inverses.
    const Case cases[] = {{12, 38, 2.5719}, {0, 38, 1.4351}, {12, 70, 1.4559}};
    for (const Case &c : cases) {
        double v = -1;
        ASSERT_TRUE(KegCO2Volumes(c.psi, c.tempF, v)) << c.psi << " psi " << c.tempF << " F";
        EXPECT_NEAR(v, c.volumes, 0.00005);
        EXPECT_NEAR(KegPressure(c.tempF, v), c.psi, 1e-9);
    }
}

TEST(RecipeFormulas, KegEquationWithoutRootLeavesVolumesAlone)
{
    // A failed solve leaves the out value as it was. At 38 °F a root exists at 413.0 psi but not
    // at 413.2, and a NaN pressure has none.
    double v = 7.0;
    EXPECT_FALSE(KegCO2Volumes(500, 38, v));
    EXPECT_EQ(v, 7.0);
    EXPECT_TRUE(KegCO2Volumes(413.0, 38, v));
    EXPECT_FALSE(KegCO2Volumes(413.2, 38, v));
    EXPECT_FALSE(KegCO2Volumes(std::numeric_limits<double>::quiet_NaN(), 38, v));
}

TEST(RecipeFormulas, TreatmentTotalsMeetTheirNeed)
{
    struct Case {
        double total;
        double need;
        bool bold;
    };
    // 47.5 against 50 passes but 47.4 fails, while 194 against 200 passes and 193.9 fails. Totals
    // above the need also pass, and zero against a negative need fails.
    const Case cases[] = {
        {47.5, 50, true}, {47.4, 50, false}, {194, 200, true}, {193.9, 200, false}, {0, 0, true},
        {0, 50, false},   {0, -30, false},   {-2.5, 0, true},  {52.5, 50, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TreatmentMeetsNeed(c.total, c.need), c.bold) << c.total << " vs " << c.need;
    // 2 g over 5 gallons at 61.5 gives 2 × 61.5 ÷ 5 = 24.6 ppm.
    EXPECT_NEAR(SaltPPM(2, 61.5, 5), 24.6, 1e-12);
}
