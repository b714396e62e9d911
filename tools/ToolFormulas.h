#pragma once
// The brewing figures of the tool windows on plain numbers: detail figures of a recipe's
// strength, bitterness and final volume, hydrometer temperature correction and hop
// utilisation by boil time. A figure that has no value (a quotient whose divisor is 0)
// is NaN, which the windows show as a dash.

// a / b, or NaN when b is zero or so close to it that the quotient means nothing
// (SGToPlato(1.0) leaves a rounding remainder instead of 0).
double Quotient(double a, double b);

// Extracts, alcohol and calories of a beer from its original and finished gravity.
struct StrengthFigures {
    double originalExtract = 0;     // degrees Plato
    double apparentExtract = 0;     // degrees Plato
    double realExtract = 0;         // degrees Plato
    double abw = 0;                 // percent by weight
    double abv = 0;                 // percent by volume
    double calories = 0;            // per 12 fl. oz.
    double apparentAttenuation = 0; // percent
    double realAttenuation = 0;     // percent
    double freezingPointF = 0;
    double freezingPointC = 0;
};
StrengthFigures CalcStrength(double og, double fg);

// Bitterness units per gravity unit (NaN for an original gravity of 1.0) and the balance
// indicator's position, 0 (malty) to 1000 (bitter).
double GravityUnits(double og);
int BalancePosition(double buPerGu);

// How the total volume becomes the final volume, and the beer after dilution.
struct FinalVolumeFigures {
    double undiluted = 0;      // US gallons: final volume less dilution, at most the total
    double losses = 0;         // US gallons
    double dilutedGravity = 0; // specific gravity
    double dilutedExtract = 0; // degrees Plato
    double servings = 0;       // 12-ounce servings of the final volume
    double abvDiluted = 0;
    double abwDiluted = 0;
    double caloriesDiluted = 0;
    StrengthFigures strength;
};
FinalVolumeFigures CalcFinalVolume(double totalVolume, double dilutions, double finalVolume, double og, double fg);

// Relative density of water at tempF against its density at 60 deg F (a reading taken
// warmer reads low).
double WaterDensity(double tempF);

// A hydrometer reading taken at actualF, as the instrument reads at calibrationF.
double CorrectedReading(double reading, double actualF, double calibrationF);

// Hop utilisation in percent by Tinseth, Rager and Garetz at a boil gravity and time.
struct HopUtilizations {
    double tinseth = 0;
    double rager = 0;
    double garetz = 0;
};
HopUtilizations CalcUtilizations(double boilGravity, double minutes);
