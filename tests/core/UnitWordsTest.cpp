// The unit recognisers.
#include "core/UnitWords.h"

#include <gtest/gtest.h>

namespace {

// One row: a recogniser that takes the text by value and, when it accepts, writes the number it
// found; its name for failure messages; the text; and the expected outcome.
struct UnitCase {
    bool (*recognise)(QString, double &);
    const char *name;
    const char *text;
    bool ok;
    double value;
};

// Gives the function and its own name as a string, filling recognise and name.
#define R(f) f, #f

// A recogniser accepts a number with its own unit word, and also a bare number where that unit is
// the default (gallons, pounds, ounces, percent, specific gravity, CO2 volumes, Fahrenheit, IBU).
// It ignores text in parentheses but refuses any other trailing word. IsPounds reads a number
// after the pound unit as ounces: 5 LB 4 is 5 + 4/16 = 5.25. IsHours adds minutes and seconds:
// 1:30:36 H is 1 + 30/60 + 36/3600 = 1.51. The degree sign must stand apart from F.
const UnitCase kUnitCases[] = {
    {R(IsGallons), "5", true, 5},
    {R(IsGallons), "5 gal", true, 5},
    {R(IsGallons), "~5 GALLONS (approx.)", true, 5},
    {R(IsGallons), "5 gallon s", false, 0},
    {R(IsGallons), "1/2", true, 0.5},
    {R(IsGallons), "5GAL", true, 5},
    {R(IsGallons), "  5 Gal  ", true, 5},
    {R(IsGallons), "5 GAL X", false, 0},
    {R(IsGallons), "1/0", false, 0},
    {R(IsGallons), "1 1/0 gal", false, 0},
    {R(IsGallons), "1e1 gal", false, 0},
    {R(IsGallons), "0x5", false, 0},
    {R(IsGallons), "1,5 gal", false, 0},
    {R(IsGallons), "1 1/2 gal", true, 1.5},
    {R(IsQuarts), "5", false, 0},
    {R(IsQuarts), "2 qt", true, 2},
    {R(IsPints), "3 pints", true, 3},
    {R(IsCups), "2 c.", true, 2},
    {R(IsFluidOunces), "4 oz", true, 4},
    {R(IsFluidOunces), "4 fl. oz", true, 4},
    {R(IsFluidOunces), "4 fluid ounces", true, 4},
    {R(IsFluidOunces), "4 fl", false, 0},
    {R(IsTablespoons), "1 tbsp", true, 1},
    {R(IsTeaspoons), "3 tsp.", true, 3},
    {R(IsLiters), "19 L", true, 19},
    {R(IsMilliliters), "500 ml", true, 500},
    {R(IsPlato), "12", false, 0},
    {R(IsPlato), "12 P", true, 12},
    {R(IsPlato), "12 deg plato", true, 12},
    {R(IsPlato), "12 \u00B0 P", true, 12},
    {R(IsSpecificGravity), "1.048", true, 1.048},
    {R(IsSpecificGravity), "1.048 sg", true, 1.048},
    {R(IsPounds), "5 lb 4 oz", true, 5.25},
    {R(IsPounds), "5 LB 4", true, 5.25},
    {R(IsPounds), "5 lb. 8", true, 5.5},
    {R(IsPounds), "5 oz", false, 0},
    {R(IsPounds), "5 LB 4 LB", false, 0},
    {R(IsPounds), "5", true, 5},
    {R(IsPounds), "1 1/2 pounds", true, 1.5},
    {R(IsOunces), "5", true, 5},
    {R(IsGrams), "250 g", true, 250},
    {R(IsKilograms), "1 kilo", true, 1},
    {R(IsKilograms), "1", false, 0},
    {R(IsMinutes), "1:30", true, 1.5},
    {R(IsMinutes), "1:", false, 0},
    {R(IsMinutes), "1:30:00", false, 0},
    {R(IsMinutes), "60 min", true, 60},
    {R(IsMinutes), "5 ms", true, 5},
    {R(IsHours), "1:30", false, 0},
    {R(IsHours), "2:15 h", true, 2.25},
    {R(IsHours), "1:30:36 H", true, 1.51},
    {R(IsHours), "1:x h", false, 0},
    {R(IsPercent), "1/2 %", false, 0},
    {R(IsPercent), "5%", true, 5},
    {R(IsPercent), "5", true, 5},
    {R(IsSeconds), "1 1/2 s", false, 0},
    {R(IsSeconds), "90 s", true, 90},
    {R(IsCO2Volumes), "2.5 vols. co2", true, 2.5},
    {R(IsCO2Volumes), "2.5 vols co2.", false, 0},
    {R(IsCO2Volumes), "2.5 VOL  CO2", false, 0},
    {R(IsCO2Volumes), "2.5 vol.co2", true, 2.5},
    {R(IsCO2Volumes), "2.5", true, 2.5},
    {R(IsFahrenheit), "70\u00B0F", false, 0},
    {R(IsFahrenheit), "70 \u00B0F", false, 0},
    {R(IsFahrenheit), "70 \u00B0 F", true, 70},
    {R(IsFahrenheit), "70\u00B0 F", true, 70},
    {R(IsFahrenheit), "70 deg", true, 70},
    {R(IsFahrenheit), "70", true, 70},
    {R(IsCelsius), "20 deg. c", true, 20},
    {R(IsKelvin), "300 K", true, 300},
    {R(IsKelvin), "300 DEG K", false, 0},
    {R(IsPSI), "12 psi", true, 12},
    {R(IsPSI), "1/2 psi", false, 0},
    {R(IsKilopascals), "100 kPa", true, 100},
    {R(IsPascals), "100 pa", true, 100},
    {R(IsAtmospheres), "1 atm", true, 1},
    {R(IsAAU), "5 AAU", true, 5},
    {R(IsAAU), "5", false, 0},
    {R(IsIBU), "30", true, 30},
    {R(IsIBU), "30 ibus", true, 30},
};

#undef R // each file of a batch reads the ones before it

// Every row runs in one test, with the recogniser's name and the text in each failure message. The
// value is checked, within 1e-12, only when both the row and the call accept.
TEST(UnitWords, Table)
{
    for (const UnitCase &c : kUnitCases) {
        double v = 0;
        const bool ok = c.recognise(QString::fromUtf8(c.text), v);
        EXPECT_EQ(ok, c.ok) << c.name << " «" << c.text << "»";
        if (c.ok && ok) {
            EXPECT_NEAR(v, c.value, 1e-12) << c.name << " «" << c.text << "»";
        }
    }
}

} // namespace
