/*
 * Computes the tool windows' figures from plain numbers. Divisions that can meet a zero divisor go
 * through Quotient, so those figures come out as NaN rather than infinite. CalcFinalVolume builds
 * on CalcStrength. CalcUtilizations combines an inline Tinseth formula with the Rager and Garetz
 * helpers and a gravity adjustment.
 */
#include "tools/ToolFormulas.h"

#include "core/Scales.h"
#include "recipe/RecipeFormulas.h"

#include <cmath>
#include <limits>

namespace {

constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

} // namespace

double Quotient(double a, double b)
{
    // Divisors under 1e-9 in size count as zero. A finite divisor whose quotient overflows also
    // gives NaN.
    if (!std::isfinite(b) || std::fabs(b) < 1e-9)
        return NoValue;
    const double q = a / b;
    return std::isfinite(q) ? q : NoValue;
}

StrengthFigures CalcStrength(double og, double fg)
{
    StrengthFigures s;
    s.originalExtract = SGToPlato(og);
    s.apparentExtract = SGToPlato(fg);
    const double oe = s.originalExtract;
    // Real extract is (q·OE + AE) / (1 + q), a weighted mean, so it lies between the apparent and
    // original extracts.
    const double q = 0.22 + 0.001 * oe;
    s.realExtract = Quotient(q * oe + s.apparentExtract, 1.0 + q);
    // 0.010655 is the constant of every alcohol figure of the program.
    s.abw = Quotient(oe - s.realExtract, 2.0665 - 0.010655 * oe);
    // ABV and calories use abw, so a NaN abw carries into both.
    s.abv = s.abw * fg / 0.794;
    s.calories = (4.08 * s.realExtract + 7.1 * s.abw) * (3.55 * fg);
    s.apparentAttenuation = Quotient((oe - s.apparentExtract) * 100.0, oe);
    s.realAttenuation = Quotient((oe - s.realExtract) * 100.0, oe);
    s.freezingPointF = 32.0 - 1.8 * (0.42 * s.abw + 0.04 * oe);
    s.freezingPointC = (s.freezingPointF - 32.0) * 5.0 / 9.0;
    return s;
}

double GravityUnits(double og)
{
    return (og - 1.0) * 1000.0;
}

int BalancePosition(double buPerGu)
{
    double x = buPerGu - 1.0 / 8.0;
    // !(x > 0) also catches NaN, so a ratio of 1/8 or less, or NaN, puts the indicator at 0.
    if (!(x > 0.0))
        x = 0.0;
    x *= 0.93366;
    if (x > 0.0)
        x = std::pow(x, 0.66047);
    // Example: 1.0 BU per GU gives 0.875 × 0.93366 ≈ 0.817, raised to 0.66047 ≈ 0.875, so the
    // position is 875.
    if (x > 1.0)
        x = 1.0;
    return int(std::nearbyint(x * 1000.0)); // halves to the even number
}

FinalVolumeFigures CalcFinalVolume(double totalVolume, double dilutions, double finalVolume, double og, double fg)
{
    FinalVolumeFigures f;
    f.undiluted = finalVolume - dilutions;
    // Capping the undiluted volume at the total keeps losses from going negative.
    if (f.undiluted > totalVolume)
        f.undiluted = totalVolume;
    f.losses = totalVolume - f.undiluted;
    // share is the part of the final beer that is not added water; gravity points, calories and
    // ABV scale by it. Example: 4.5 gal undiluted plus 0.5 gal of dilution gives a share of 0.9,
    // so FG 1.010 becomes 1.009.
    const double share = Quotient(f.undiluted, f.undiluted + dilutions);
    f.dilutedGravity = 1.0 + (fg - 1.0) * share;
    f.dilutedExtract = SGToPlato(f.dilutedGravity);
    f.strength = CalcStrength(og, fg);
    f.caloriesDiluted = f.strength.calories * share;
    f.abvDiluted = f.strength.abv * share;
    f.abwDiluted = Quotient(f.abvDiluted * 0.794, f.dilutedGravity);
    // 128 fluid ounces per gallon, in 12-ounce servings.
    f.servings = finalVolume * 128.0 / 12.0;
    return f;
}

double WaterDensity(double tempF)
{
    const double t = tempF;
    return 1.00130346 - 0.000134722124 * t + 0.00000204052596 * t * t - 0.00000000232820948 * t * t * t;
}

double CorrectedReading(double reading, double actualF, double calibrationF)
{
    return reading * WaterDensity(actualF) / WaterDensity(calibrationF);
}

HopUtilizations CalcUtilizations(double boilGravity, double minutes)
{
    HopUtilizations u;
    u.tinseth = 1.65 * std::pow(0.000125, boilGravity - 1.0) * (1.0 - std::exp(-0.04 * minutes)) / 4.15 * 100.0;
    const double ga = HopGravityAdjustment(boilGravity);
    // Rager and Garetz take 0 for a negative time. Both are turned into percentages and divided by
    // the gravity adjustment.
    u.rager = (minutes < 0 ? 0.0 : RagerUtilization(minutes)) * 100.0 / ga;
    u.garetz = (minutes < 0 ? 0.0 : GaretzUtilization(minutes)) * 100.0 / ga;
    return u;
}
