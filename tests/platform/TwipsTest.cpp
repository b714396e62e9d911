/*
 * Tests the conversions between twips, 1440 to the inch, and pixels. The checks cover fixed DPI
 * values with their rounding, a zero DPI treated as 96, round trips at the screen's own DPI, and
 * results clamped to the int range with NaN giving 0.
 */
#include "platform/Twips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Twips, FixedDpi)
{
    // For example, 15 twips at 96 DPI is 15*96/1440 = 1 pixel. 7 twips is 0.47 and rounds to 0,
    // and 8 twips is 0.53 and rounds to 1.
    struct Row {
        double twips;
        double dpi;
        int pixels;
    } rows[] = {
        {1440, 96, 96}, {15, 96, 1}, {0, 96, 0},       {1440, 120, 120}, {1440, 144, 144},
        {7, 96, 0},     {8, 96, 1},  {-1440, 96, -96}, {12000, 96, 800},
    };
    for (const Row &r : rows)
        EXPECT_EQ(TwipsToPixels(r.twips, r.dpi), r.pixels) << r.twips << " @" << r.dpi;
    EXPECT_EQ(PixelsToTwips(96, 96), 1440);
    EXPECT_EQ(PixelsToTwips(1, 120), 12);
    EXPECT_EQ(PixelsToTwips(800, 96), 12000);
    // A screen reporting no DPI does not divide by zero.
    EXPECT_EQ(TwipsToPixels(1440, 0), 96);
    EXPECT_EQ(PixelsToTwips(96, 0), 1440);
}

TEST(Twips, RoundTripOnTheScreen)
{
    const double dpiX = LogicalDpiX(), dpiY = LogicalDpiY();
    ASSERT_GT(dpiX, 0);
    ASSERT_GT(dpiY, 0);
    for (int px = -50; px <= 4000; px += 7) {
        EXPECT_EQ(TwipsToPixelsX(PixelsToTwipsX(px)), px);
        EXPECT_EQ(TwipsToPixelsY(PixelsToTwipsY(px)), px);
    }
    // Twips come back to within half a pixel.
    for (int tw = 0; tw <= 20000; tw += 113) {
        // A pixel spans 1440/dpi twips, 15 at 96 DPI, so the round trip may miss by half of that,
        // 7.5 twips, plus one for rounding.
        EXPECT_LE(std::abs(PixelsToTwipsX(TwipsToPixelsX(tw)) - tw), 1440.0 / dpiX / 2 + 1) << tw;
        EXPECT_LE(std::abs(PixelsToTwipsY(TwipsToPixelsY(tw)) - tw), 1440.0 / dpiY / 2 + 1) << tw;
    }
}

TEST(Twips, OutlandishSettingsStayInsideTheIntRange)
{
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Values beyond int, infinity included, saturate at the nearest limit instead of overflowing.
    EXPECT_EQ(TwipsToPixels(1e300, 96), hi);
    EXPECT_EQ(TwipsToPixels(-1e300, 96), lo);
    EXPECT_EQ(TwipsToPixels(std::numeric_limits<double>::infinity(), 96), hi);
    EXPECT_EQ(TwipsToPixels(std::nan(""), 96), 0);
    EXPECT_EQ(PixelsToTwips(1e12, 96), hi);
    EXPECT_EQ(PixelsToTwips(std::nan(""), 96), 0);
}
