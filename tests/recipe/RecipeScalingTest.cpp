// The arithmetic of scaling a recipe: multipliers, amount cells read and rewritten, the
// final volume of a resize and the priming sugar for a carbonation.
#include "recipe/RecipeScaling.h"
#include "recipe/RecipeFormulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(RecipeScaling, FactorsNeverNegativeOrUndefined)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ScaleFactor(10, 5), 2.0);
    EXPECT_EQ(ScaleFactor(0.060, 0.050).value_or(-1), 0.060 / 0.050);
    EXPECT_EQ(ScaleFactor(0, 5), 0.0);
    // No divisor, a shrink below nothing, or no number at all scale nothing.
    for (const auto &[num, den] : {std::pair{5.0, 0.0}, {-0.002, 0.050}, {nan, 1.0}, {1.0, nan}, {inf, 1.0}})
        EXPECT_FALSE(ScaleFactor(num, den).has_value()) << num << " / " << den;
}

TEST(RecipeScaling, AmountsReadFromTheStoredNumberOrElseTheText)
{
    struct Case {
        AmountColumn column;
        const char *text;
        QVariant data;
        std::optional<double> value;
        AmountUnit unit;
    };
    const Case cases[] = {
        {AmountColumn::Fermentable, "2 lbs", 2.0, 2.0, AmountUnit::Pounds},
        {AmountColumn::Fermentable, "2 lbs", QVariant(), 2.0, AmountUnit::Pounds}, // no stored number
        {AmountColumn::Fermentable, "1 lb 8 oz", QVariant(), 1.5, AmountUnit::Pounds},
        {AmountColumn::Fermentable, "a handful", QVariant(), std::nullopt, AmountUnit::Pounds},
        {AmountColumn::Hop, "1.5 oz", QStringLiteral("1.5"), 1.5, AmountUnit::Ounces},
        {AmountColumn::Hop, "10 AAU", QStringLiteral("A10"), 10.0, AmountUnit::AAUs},
        {AmountColumn::Hop, "20 IBU", QStringLiteral("I20"), 20.0, AmountUnit::IBUs},
        {AmountColumn::Hop, "1.5 oz", 1.5, 1.5, AmountUnit::Ounces}, // a number, not a text
        {AmountColumn::Hop, "28 g", QVariant(), 28.0 / 28.349523125, AmountUnit::Ounces},
        {AmountColumn::Hop, "10 AAU", QVariant(), 10.0, AmountUnit::AAUs},
        {AmountColumn::Hop, "20 IBUs", QString(), 20.0, AmountUnit::IBUs},
        {AmountColumn::Hop, "some", QVariant(), std::nullopt, AmountUnit::Ounces},
        {AmountColumn::Salt, "2.5 grams", 2.5, 2.5, AmountUnit::Grams},
        {AmountColumn::Salt, "2.5 g", QVariant(), 2.5, AmountUnit::Grams},
        {AmountColumn::Salt, "a pinch", QStringLiteral("x"), std::nullopt, AmountUnit::Grams},
    };
    for (const Case &c : cases) {
        const std::optional<Amount> read = ReadAmount(c.column, QString::fromLatin1(c.text), c.data);
        ASSERT_EQ(read.has_value(), c.value.has_value()) << c.text;
        if (!read)
            continue;
        EXPECT_NEAR(read->value, *c.value, 1e-4) << c.text;
        EXPECT_EQ(read->unit, c.unit) << c.text;
    }
}

TEST(RecipeScaling, HopAmountDataReadsItsLetterAndRefusesWhatIsNoNumber)
{
    struct Case {
        const char *data;
        AmountUnit unit;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1.5", AmountUnit::Ounces, 1.5},
        {"A12", AmountUnit::AAUs, 12.0},
        {"I20", AmountUnit::IBUs, 20.0},
        {"I7.5", AmountUnit::IBUs, 7.5},
        // Only the upper-case letter first names a unit, as the bitterness figures have
        // always read it.
        {"a12", AmountUnit::Ounces, std::nullopt},
        {" A12", AmountUnit::Ounces, std::nullopt},
        {"0", AmountUnit::Ounces, 0.0},
        // The letter still names the unit when no number follows it.
        {"A", AmountUnit::AAUs, std::nullopt},
        {"Ix", AmountUnit::IBUs, std::nullopt},
        {"some", AmountUnit::Ounces, std::nullopt},
        {"", AmountUnit::Ounces, std::nullopt},
        {"   ", AmountUnit::Ounces, std::nullopt},
        {"A 12", AmountUnit::AAUs, 12.0},
        {"12A", AmountUnit::Ounces, std::nullopt},
    };
    for (const Case &c : cases) {
        const HopAmountData read = ParseHopAmountData(QString::fromLatin1(c.data));
        EXPECT_EQ(read.unit, c.unit) << '"' << c.data << '"';
        EXPECT_EQ(read.value, c.value) << '"' << c.data << '"';
    }
}

TEST(RecipeScaling, ScaledAmountsKeepTheirKindAndRounding)
{
    struct Case {
        Amount amount;
        double factor;
        const char *text;
        QVariant data;
    };
    const Case cases[] = {
        {{2, AmountUnit::Pounds}, 2, "4 lbs.", 4.0},
        {{1.234, AmountUnit::Pounds}, 1, "1.23 lbs.", 1.23},
        {{1.5, AmountUnit::Ounces}, 2, "3 oz.", QStringLiteral("3")},
        {{10, AmountUnit::AAUs}, 1.5, "15 AAUs", QStringLiteral("A15")},
        {{20, AmountUnit::IBUs}, 0.5, "10 IBUs", QStringLiteral("I10")},
        {{2.5, AmountUnit::Grams}, 2, "5 grams", 5.0},
        {{1.2345, AmountUnit::Grams}, 1, "1.235 grams", 1.235},
        // Past the double range: no cell at all, never a unit without its number.
        {{1e300, AmountUnit::Pounds}, 1e10, nullptr, QVariant()},
        {{1e300, AmountUnit::AAUs}, 1e10, nullptr, QVariant()},
        {{1e300, AmountUnit::Grams}, 1e10, nullptr, QVariant()},
    };
    for (const Case &c : cases) {
        const std::optional<AmountCell> cell = ScaledAmount(c.amount, c.factor);
        ASSERT_EQ(cell.has_value(), c.text != nullptr) << c.amount.value << " x " << c.factor;
        if (!cell)
            continue;
        EXPECT_EQ(cell->text, QString::fromLatin1(c.text));
        EXPECT_EQ(cell->data, c.data) << c.text;
    }
}

TEST(RecipeScaling, FinalVolumeKeepsItsDifferenceButNeverGoesBelowNothing)
{
    struct Case {
        double finalVol, totalVol, newSize;
        double value;
        const char *text;
    };
    const Case cases[] = {
        {4.5, 5, 10, 9.5, "9.5 gal."},    // the losses stay
        {5, 5, 10, 10, "10 gal"},         // equal to the total: the size as typed
        {5.5, 5, 2.5, 3, "3 gal."},       // a dilution stays
        {4.5, 5, 0.4, 0.36, "0.36 gal."}, // smaller than the losses: its share instead
        {4.5, 5, 0.5, 0.45, "0.45 gal."}, // exactly the losses leave nothing: its share too
        {1.7e308, 1, 1e308, 0, nullptr},  // past the double range
        {-1.7e308, 5, 10, 0, nullptr},    // its share past the double range
    };
    for (const Case &c : cases) {
        const std::optional<RoundedQuantity> v =
            ResizedFinalVolume(c.finalVol, c.totalVol, c.newSize, QStringLiteral("10 gal"));
        ASSERT_EQ(v.has_value(), c.text != nullptr) << c.finalVol;
        if (!v)
            continue;
        EXPECT_NEAR(v->value, c.value, 1e-12) << c.text;
        EXPECT_EQ(v->text, QString::fromLatin1(c.text));
    }
}

TEST(RecipeScaling, PrimingOuncesGiveBackTheirCarbonation)
{
    for (const double volumes : {0.5, 1.75, 2.4}) {
        const double ounces = PrimingOunces(volumes, 91, 5);
        EXPECT_NEAR(PrimingCO2(ounces, 91, 5), volumes, 1e-12);
    }
    EXPECT_EQ(Rounded(12.345678, QStringLiteral(" psi")).value_or(RoundedQuantity{}).text, QStringLiteral("12.35 psi"));
    EXPECT_FALSE(Rounded(std::numeric_limits<double>::infinity(), QStringLiteral(" psi")).has_value());
    EXPECT_FALSE(Rounded(PrimingOunces(2.4, 1e-308, 5), QStringLiteral(" oz.")).has_value());
}
