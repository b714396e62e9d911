/*
 * Implements the brewing formulas on plain numbers with no input checks of their own, so each
 * division by a volume needs the caller to pass a usable one (see IsUsableVolume). The gravity and
 * colour functions turn row amounts into gravity points and colour units, and the text functions
 * format alcohol and colour for display. The bitterness functions share one IBU shape: HopIBU
 * picks the method, Tinseth uses a closed form, and Rager and Garetz read a utilisation table by
 * linear interpolation and pass it through TableIBU. The carbonation functions include a keg
 * pressure polynomial and KegCO2Volumes, which solves that same polynomial for the volumes.
 */
#include "recipe/RecipeFormulas.h"

#include "core/Scales.h"
#include "platform/NumberText.h"

#include <cmath>
#include <iterator>

bool IsUsableVolume(double gallons)
{
    return std::isfinite(gallons) && gallons > 0.0;
}

double RowPoints(double pounds, double ppg, double extraction, double totalVol)
{
    // Extraction is a fraction: 10 lb x 36 PPG x 0.75 / 5 gal gives 54 points, which
    // GravityFromPoints turns into 1.054.
    return pounds * ppg * extraction / totalVol;
}

double RowHCU(double pounds, double lovibond, double totalVol)
{
    return pounds * lovibond / totalVol;
}

double GravityFromPoints(double points)
{
    return 1.0 + points / 1000.0;
}

double BoilGravity(double og, double totalVol, double boilVol)
{
    // The points scale by totalVol / boilVol: OG 1.048 with 5 gal total and 6 gal in the boil
    // gives 48 x 5/6 = 40 points, so 1.040.
    return (og - 1.0) * totalVol / boilVol + 1.0;
}

double BallingABV(double og, double fg)
{
    const double oe = SGToPlato(og);
    const double fe = SGToPlato(fg);
    const double q = 0.22 + 0.001 * oe;
    const double re = (q * oe + fe) / (1.0 + q);
    // 0.010655 is the constant every alcohol figure of the program uses.
    const double abw = (oe - re) / (2.0665 - 0.010655 * oe);
    return abw * fg / 0.794;
}

QString AlcoholText(double abvPercent)
{
    // The pattern's "%" is literal text: the value is already in percent.
    return NumberText::Format(abvPercent, u"0.0% abv");
}

QString ColorText(double hcu)
{
    if (!std::isfinite(hcu))
        return QString(); // a sum past the double range has no colour to name
    const double srm = MCUToSRM(hcu);
    // The HCU part is built once for both branches; only the SRM figure is capped, while the HCU
    // stays exact, as in ">50 SRM (300 HCU)".
    const QString units = NumberText::Format(hcu, u"0") + QStringLiteral(" HCU)");
    if (srm > 50.0)
        return QStringLiteral(">50 SRM (") + units;
    return NumberText::Format(srm, u"0") + QStringLiteral(" SRM (") + units;
}

int SafeHopFormCode(int code)
{
    // Any code outside 0..2, negatives included, maps to 0.
    return (code >= 0 && code <= 2) ? code : 0;
}

struct UtilisationPoint {
    double t;
    double u;
};

// Each table holds (minutes, utilisation) pairs in rising time, and Interpolate depends on that
// order.
static const UtilisationPoint RagerTable[] = {{0, 0},     {9, 0.05},  {19, 0.12}, {29, 0.15},
                                              {44, 0.19}, {59, 0.22}, {74, 0.24}, {89, 0.27}};

static const UtilisationPoint GaretzTable[] = {{5, 0},     {10, 0.01}, {15, 0.02}, {20, 0.05}, {25, 0.08},
                                               {30, 0.11}, {35, 0.14}, {40, 0.16}, {45, 0.18}, {50, 0.19},
                                               {60, 0.20}, {70, 0.21}, {80, 0.22}, {90, 0.23}};

template <std::size_t N> static double Interpolate(const UtilisationPoint (&table)[N], double t)
{
    // Times at or below the first entry clamp to its value, so the Garetz table gives 0 for
    // anything up to 5 minutes.
    if (t <= table[0].t)
        return table[0].u;
    // The first entry whose time is at least t closes the segment: Rager at 15 minutes lies
    // between 9 (0.05) and 19 (0.12), giving 0.05 + 6 x 0.07 / 10 = 0.092. Times past the last
    // entry, and a NaN time that fails every comparison, get the last value.
    for (std::size_t i = 1; i < N; ++i) {
        if (t <= table[i].t) {
            const UtilisationPoint &a = table[i - 1];
            const UtilisationPoint &b = table[i];
            return a.u + (t - a.t) * (b.u - a.u) / (b.t - a.t);
        }
    }
    return table[N - 1].u;
}

double RagerUtilization(double minutes)
{
    return Interpolate(RagerTable, minutes);
}

double GaretzUtilization(double minutes)
{
    return Interpolate(GaretzTable, minutes);
}

double HopGravityAdjustment(double boilGravity)
{
    // At 1.07 the adjustment is 0.02 / 0.2 + 1 = 1.1; at or below 1.05 it is 1, so the table value
    // is used unchanged.
    return boilGravity > 1.05 ? (boilGravity - 1.05) / 0.2 + 1.0 : 1.0;
}

double TinsethIBU(double alphaOz, double minutes, double totalVol, double boilGravity, double factor,
                  double extractConst)
{
    const double bigness = 1.65 * std::pow(0.000125, boilGravity - 1.0);
    // boilTime rises with the minutes toward 1 / 4.15; at 60 minutes it is (1 - e^-2.4) / 4.15,
    // about 0.219, while bigness falls as the boil gravity rises.
    const double boilTime = (1.0 - std::exp(-0.04 * minutes)) / 4.15;
    return factor * extractConst * (alphaOz * 7490.0 / totalVol) * bigness * boilTime;
}

static double TableIBU(double utilization, double alphaOz, double totalVol, double boilGravity, double factor,
                       double extractConst)
{
    // The utilisation is divided by the gravity adjustment together with the volume.
    return utilization * alphaOz * 7489.0 * (factor * extractConst) / (HopGravityAdjustment(boilGravity) * totalVol);
}

double RagerIBU(double alphaOz, double minutes, double totalVol, double boilGravity, double factor, double extractConst)
{
    return TableIBU(RagerUtilization(minutes), alphaOz, totalVol, boilGravity, factor, extractConst);
}

double GaretzIBU(double alphaOz, double minutes, double totalVol, double boilGravity, double factor,
                 double extractConst)
{
    return TableIBU(GaretzUtilization(minutes), alphaOz, totalVol, boilGravity, factor, extractConst);
}

double HopIBU(int method, double alphaOz, double minutes, double totalVol, double boilGravity, double factor,
              double extractConst)
{
    // Any code other than Rager or Garetz, unknown stored codes included, falls back to Tinseth.
    switch (method) {
    case IBURager:
        return RagerIBU(alphaOz, minutes, totalVol, boilGravity, factor, extractConst);
    case IBUGaretz:
        return GaretzIBU(alphaOz, minutes, totalVol, boilGravity, factor, extractConst);
    default:
        return TinsethIBU(alphaOz, minutes, totalVol, boilGravity, factor, extractConst);
    }
}

double PrimingCO2(double ounces, double fermentablePct, double gallons)
{
    // fermentablePct is given in percent and divided by 100 here; PrimingOunces in the scaling
    // code solves this same formula for the ounces.
    return ounces * (fermentablePct / 100.0) * 0.27027 / (gallons * 0.133);
}

double ResidualCO2(double tempF)
{
    return 3.0378 - 0.050062 * tempF + 0.00026555 * tempF * tempF;
}

double KegPressure(double tempF, double volumes)
{
    return -16.6999 - 0.0101059 * tempF + 0.00116512 * tempF * tempF + 0.173354 * tempF * volumes + 4.24267 * volumes
           - 0.0684226 * volumes * volumes;
}

bool KegCO2Volumes(double psi, double tempF, double &volumes)
{
    // These are KegPressure's terms regrouped as a quadratic in the volumes, with psi moved into
    // the constant, so a root v gives KegPressure(tempF, v) == psi.
    const double a = -0.0684226;
    const double b = 4.24267 + 0.173354 * tempF;
    const double c = -16.6999 - 0.0101059 * tempF + 0.00116512 * tempF * tempF - psi;
    const double d = b * b - 4.0 * a * c;
    // Written as !(d >= 0.0) so that a NaN discriminant is also rejected.
    if (!(d >= 0.0))
        return false;
    // The + root is tried first; the other root is taken only when this one is negative.
    double v = (-b + std::sqrt(d)) / (2.0 * a);
    if (v < 0.0) {
        v = (-b - std::sqrt(d)) / (2.0 * a);
        if (v < 0.0)
            return false;
    }
    // Rejects infinite or NaN roots; volumes is written only on success.
    if (!std::isfinite(v))
        return false;
    volumes = v;
    return true;
}

bool TreatmentMeetsNeed(double total, double need)
{
    const double gap = std::fabs(total - need);
    // Either test suffices: a need of 50 met by 52 passes on the 2.5 ppm gap, and a need of 200
    // met by 205 passes because 5 is within 3 % (6).
    return gap <= 2.5 || gap <= 0.03 * need;
}

double SaltPPM(double grams, double ppmPerGramGallon, double gallons)
{
    return grams * ppmPerGramGallon / gallons;
}
