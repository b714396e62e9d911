/*
 * Checks the gravity and colour scales: specific gravity against degrees Plato, colour units
 * against SRM, and colour units to a swatch, through a hue and lightness table and then RGB. The
 * colour tests run under a fixture that fills the colour table before each test, since the lookups
 * read it; the gravity and HLS tests use no table. Split takes a colour number apart into its red,
 * green and blue parts so each row can name them.
 */
#include "core/Scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Rgb {
    int red, green, blue;
};

Rgb Split(ColorNumber n)
{
    return {RedOf(n), GreenOf(n), BlueOf(n)};
}

class ScaleColors : public ::testing::Test
{
protected:
    void SetUp() override { InitColorTable(); }
};

} // namespace

TEST(ScaleGravity, PlatoAndSpecificGravity)
{
    EXPECT_NEAR(SGToPlato(1.050), 12.3743425, 5e-8);
    EXPECT_NEAR(SGToPlato(1.000), 0.0, 1e-12);
    EXPECT_NEAR(PlatoToSG(12), 1.048409903872, 1e-12);
    EXPECT_DOUBLE_EQ(PlatoToSG(0), 1.0);
    // Not exact inverses, but close over the brewing range.
    for (double p : {2.0, 8.0, 12.0, 20.0, 30.0})
        EXPECT_NEAR(SGToPlato(PlatoToSG(p)), p, 0.05) << p;
}

TEST(ScaleGravity, ColourUnitsToSrm)
{
    EXPECT_NEAR(MCUToSRM(10), 7.2398, 5e-5);
    EXPECT_DOUBLE_EQ(MCUToSRM(1), 1.4922);
    EXPECT_EQ(MCUToSRM(0), 0.0);
    // A negative colour unit count has no SRM; it reads as no colour, never NaN.
    EXPECT_EQ(MCUToSRM(-3), 0.0);
    EXPECT_EQ(MCUToSRM(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

// Whole colour units map to key rows of the table, and values between keys are interpolated. Zero
// and anything below it give the lightest entry (hue 40, lightness 240), and anything past 294
// gives the darkest (0 and 0).
TEST_F(ScaleColors, LookupTableKeysAndInterpolation)
{
    struct Row {
        int units;
        double hue, lightness;
    } rows[] = {
        {1, 40, 230},  {5, 28, 167},  {4, 30, 178.5}, {294, 0, 0},   {100, 0, 29},
        {0, 40, 240},  {-5, 40, 240}, {295, 0, 0},    {32767, 0, 0}, {7, 26.4, 152.2}, // between 5 and 10
        {291, 0, 0.5},                                                                 // between 288 and 294
    };
    for (const Row &r : rows) {
        double h = -1, l = -1;
        // The units are passed as a 16-bit integer; 32767, its largest value, still gives the
        // darkest entry.
        LookupColorHL(std::int16_t(r.units), h, l);
        EXPECT_NEAR(h, r.hue, 1e-12) << r.units;
        EXPECT_NEAR(l, r.lightness, 1e-12) << r.units;
    }
}

TEST_F(ScaleColors, FractionalUnitsInterpolateBetweenWholeNeighbours)
{
    double h, l, s;
    // 4.5 is the average of its whole neighbours from the rows above: hue (30 + 28) / 2 = 29 and
    // lightness (178.5 + 167) / 2 = 172.75. Saturation stays at 240.
    ColorUnitsToHLS(4.5, h, l, s);
    EXPECT_DOUBLE_EQ(h, 29);
    EXPECT_DOUBLE_EQ(l, 172.75);
    EXPECT_DOUBLE_EQ(s, 240);

    ColorUnitsToHLS(0.5, h, l, s); // halfway from white to the first key
    EXPECT_DOUBLE_EQ(h, 40);
    // (240 + 230) / 2 = 235.
    EXPECT_DOUBLE_EQ(l, 235);
}

TEST_F(ScaleColors, SwatchColours)
{
    struct Row {
        double units;
        Rgb rgb;
    } rows[] = {
        {0, {255, 255, 255}}, {1, {255, 255, 234}},
        {5, {255, 208, 100}}, {100, {62, 0, 0}},
        {294, {0, 0, 0}},     {500, {0, 0, 0}},
        {1e12, {0, 0, 0}},    {std::numeric_limits<double>::infinity(), {0, 0, 0}},
    };
    for (const Row &r : rows) {
        const Rgb got = Split(ColorUnitsToRGB(r.units));
        EXPECT_EQ(got.red, r.rgb.red) << r.units;
        EXPECT_EQ(got.green, r.rgb.green) << r.units;
        EXPECT_EQ(got.blue, r.rgb.blue) << r.units;
    }
    // 0xFFFFFF is full red, green and blue, so a swatch for zero units is white as a single number
    // too.
    EXPECT_EQ(ColorUnitsToRGB(0), ColorNumber(0xFFFFFF));
}

TEST_F(ScaleColors, NegativeOrNonNumericUnitsGiveTheLightestColour)
{
    // White from the zero end of the table is the reference that every bad input must match.
    const ColorNumber white = ColorUnitsToRGB(0);
    for (double units : {-0.5, -1.0, -294.0, -40000.0, -1e300, -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
        double h, l, s;
        ColorUnitsToHLS(units, h, l, s);
        EXPECT_EQ(h, 40) << units;
        EXPECT_EQ(l, 240) << units;
        EXPECT_EQ(ColorUnitsToRGB(units), white) << units;
    }
}

TEST_F(ScaleColors, SwatchDarkensSteadily)
{
    // Lightness never rises as colour units grow, so swatches never jump lighter.
    double prevLight = 241;
    // Quarter-unit steps from 0 to 300 cross every key and run past the last one. The first step
    // is compared with 241, which is above the highest lightness of 240.
    for (double c = 0; c <= 300; c += 0.25) {
        double h, l, s;
        ColorUnitsToHLS(c, h, l, s);
        EXPECT_LE(l, prevLight) << c;
        prevLight = l;
    }
}

// HLSToRGB takes hue, lightness and saturation on a 0 to 240 scale, so hues 80 and 160 are a third
// and two thirds of the way round.
TEST(ScaleHls, ComponentsAndGreys)
{
    // Grey when saturation is 0: L * 255, half to even (127.5 -> 128).
    EXPECT_EQ(HLSToRGB(0, 120, 0), RGBNumber(128, 128, 128));
    EXPECT_EQ(HLSToRGB(0, 240, 0), RGBNumber(255, 255, 255));
    EXPECT_EQ(HLSToRGB(0, 0, 240), RGBNumber(0, 0, 0));
    // Pure primaries at full saturation, half lightness.
    EXPECT_EQ(HLSToRGB(0, 120, 240), RGBNumber(255, 0, 0));
    EXPECT_EQ(HLSToRGB(80, 120, 240), RGBNumber(0, 255, 0));
    EXPECT_EQ(HLSToRGB(160, 120, 240), RGBNumber(0, 0, 255));

    // The hue wraps once in either direction.
    EXPECT_DOUBLE_EQ(HueToRGB(0.2, 0.8, 30), 0.5);
    // HueToRGB takes the hue in degrees: 390 is 30 after one wrap and -150 is 210, and both give
    // 0.5, while 300 gives the lower bound of 0.2.
    EXPECT_DOUBLE_EQ(HueToRGB(0.2, 0.8, 390), 0.5);
    EXPECT_DOUBLE_EQ(HueToRGB(0.2, 0.8, -150), 0.5); // 210: on the falling edge
    EXPECT_DOUBLE_EQ(HueToRGB(0.2, 0.8, 210), 0.5);
    EXPECT_DOUBLE_EQ(HueToRGB(0.2, 0.8, 300), 0.2);
}
