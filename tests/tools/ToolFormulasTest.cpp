// The tool windows' figures on plain numbers: hop utilisation by boil time, hydrometer
// temperature correction, the bitterness balance and quotients without a divisor.
#include "tools/ToolFormulas.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Utilization {
    double gravity, minutes, tinseth, rager, garetz;
};

TEST(ToolFormulas, UtilizationsFollowTheThreeMethods)
{
    const Utilization cases[] = {
        {1.050, 60, 23.07, 22.13, 20.00},
        {1.050, 90, 24.67, 27.00, 23.00},
        {1.100, 90, 15.74, 21.60, 18.40}, // gravity factor 1.25
        {1.050, 0, 0, 0, 0},
        {1.050, 5, 4.60, 2.78, 0},         // Garetz starts after 5 minutes
        {1.000, 90, 38.67, 27.00, 23.00},  // the chart's highest point
        {1.050, 89, 24.65, 27.00, 22.90},  // Rager at its last point
        {1.050, 100, 24.90, 27.00, 23.00}, // past the tables
    };
    for (const Utilization &c : cases) {
        const HopUtilizations u = CalcUtilizations(c.gravity, c.minutes);
        SCOPED_TRACE(testing::Message() << "SG " << c.gravity << ", " << c.minutes << " min");
        EXPECT_NEAR(u.tinseth, c.tinseth, 0.01);
        EXPECT_NEAR(u.rager, c.rager, 0.01);
        EXPECT_NEAR(u.garetz, c.garetz, 0.01);
    }
}

TEST(ToolFormulas, WarmReadingsAreCorrectedUpwards)
{
    EXPECT_NEAR(WaterDensity(0), 1.00130, 1e-5);
    EXPECT_NEAR(WaterDensity(60), 1.00006, 1e-5);
    EXPECT_NEAR(WaterDensity(80), 1.00239, 1e-5);
    EXPECT_NEAR(WaterDensity(212), 1.04227, 1e-5);
    EXPECT_NEAR(CorrectedReading(1.040, 80, 60), 1.04242, 1e-5);
    EXPECT_DOUBLE_EQ(CorrectedReading(1.040, 60, 60), 1.040);
    EXPECT_LT(CorrectedReading(1.040, 50, 60), 1.040);
}

TEST(ToolFormulas, BalanceRunsFromMaltyToBitter)
{
    const struct {
        double ratio;
        int position;
    } cases[] = {{0.0, 0}, {0.1, 0}, {0.125, 0}, {0.5, 500}, {1.0, 875}, {1.2, 1000}, {5.0, 1000}, {-3.0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(BalancePosition(c.ratio), c.position) << "ratio " << c.ratio;
}

TEST(ToolFormulas, AQuotientWithoutADivisorHasNoValue)
{
    EXPECT_DOUBLE_EQ(Quotient(25, 50), 0.5);
    EXPECT_TRUE(std::isnan(Quotient(25, 0)));
    EXPECT_TRUE(std::isnan(Quotient(0, 0)));
    EXPECT_TRUE(std::isnan(Quotient(1e300, 1e-300)));
    EXPECT_TRUE(std::isnan(Quotient(25, GravityUnits(1.0))));
}

TEST(ToolFormulas, FinalVolumeKeepsTheUndilutedVolumeWithinTheTotal)
{
    // Final volume less dilution above the total: no losses, the undiluted part is the total.
    const FinalVolumeFigures f = CalcFinalVolume(5, 1, 7, 1.050, 1.010);
    EXPECT_DOUBLE_EQ(f.undiluted, 5);
    EXPECT_DOUBLE_EQ(f.losses, 0);
    EXPECT_NEAR(f.dilutedGravity, 1 + 0.010 * 5 / 6, 1e-12);
    EXPECT_NEAR(f.abvDiluted, f.strength.abv * 5 / 6, 1e-12);

    // Nothing to share out: the figures after dilution have no value.
    const FinalVolumeFigures none = CalcFinalVolume(0, 0, 0, 1.050, 1.010);
    EXPECT_TRUE(std::isnan(none.dilutedGravity));
    EXPECT_TRUE(std::isnan(none.abvDiluted));
    EXPECT_TRUE(std::isnan(none.caloriesDiluted));
}

} // namespace
