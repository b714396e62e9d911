#pragma once
// The brewing formulas of the recipe calculations on plain numbers, so that each can be
// checked on its own. The document routines (RecipeCalc.h) read the cells, guard against
// missing input and call these.
#include <QString>

// A volume the calculations may divide by: finite and above 0.
bool IsUsableVolume(double gallons);

// --- Gravity, alcohol, colour ---

// Gravity points of a grain or extract row: pounds x PPG x extraction (fraction) / gallons.
double RowPoints(double pounds, double ppg, double extraction, double totalVol);

// Colour units of a row: pounds x degrees Lovibond / gallons.
double RowHCU(double pounds, double lovibond, double totalVol);

// Original gravity from the gravity points of all fermentables.
double GravityFromPoints(double points);

// Boil gravity: the original gravity's points concentrated into the boil volume.
double BoilGravity(double og, double totalVol, double boilVol);

// Alcohol by volume in percent by Balling's method on degrees Plato.
double BallingABV(double og, double fg);

// "5.2% abv" for an alcohol of 5.2 percent; empty for a non-finite one.
QString AlcoholText(double abvPercent);

// "15 SRM (30 HCU)", or ">50 SRM (300 HCU)" once the SRM figure is above 50; empty
// for a non-finite HCU.
QString ColorText(double hcu);

// --- Bitterness ---

enum IBUMethodCode { IBUTinseth = 0, IBURager = 1, IBUGaretz = 2 };

// A stored hop form code outside 0..2 counts as 0, Pellet.
int SafeHopFormCode(int code);

// Utilisation tables, piecewise linear in the boil time (minutes).
double RagerUtilization(double minutes);
double GaretzUtilization(double minutes);

// Rager and Garetz gravity adjustment: above 1.05 the utilisation falls with the gravity.
double HopGravityAdjustment(double boilGravity);

// IBU of alphaOz ounces of alpha acid boiled `minutes` in totalVol gallons; `factor` is the
// hop form factor (with the hop sock's 0.9 already applied), extractConst the multiplier.
double TinsethIBU(double alphaOz, double minutes, double totalVol, double boilGravity, double factor,
                  double extractConst);
double RagerIBU(double alphaOz, double minutes, double totalVol, double boilGravity, double factor,
                double extractConst);
double GaretzIBU(double alphaOz, double minutes, double totalVol, double boilGravity, double factor,
                 double extractConst);
double HopIBU(int method, double alphaOz, double minutes, double totalVol, double boilGravity, double factor,
              double extractConst);

// --- Carbonation ---

// Volumes of CO2 that `ounces` of a sugar of fermentablePct percent give in `gallons`.
double PrimingCO2(double ounces, double fermentablePct, double gallons);

// Volumes of CO2 left dissolved in fermented beer at tempF.
double ResidualCO2(double tempF);

// Keg pressure (psi) that holds `volumes` of CO2 at tempF.
double KegPressure(double tempF, double volumes);

// Solves the keg pressure equation for the volumes; false when no root is 0 or above.
bool KegCO2Volumes(double psi, double tempF, double &volumes);

// --- Water ---

// A treatment total meets its need within 2.5 ppm, or within 3 % of the need.
bool TreatmentMeetsNeed(double total, double need);

// Parts per million that `grams` of a salt yielding ppmPerGramGallon add to `gallons`.
double SaltPPM(double grams, double ppmPerGramGallon, double gallons);
