#pragma once
// Gravity and colour scales: specific gravity <-> degrees Plato, malt colour units ->
// SRM, and the swatch colour of a number of colour units (hue/lightness table + HLS).
#include "platform/Colors.h"

#include <cstdint>

double SGToPlato(double sg);
double PlatoToSG(double plato);

// SRM of malt colour units; 0 for anything not above 0 (a fractional power of a
// negative number has no value).
double MCUToSRM(double mcu);

// Start-up and shut-down hooks of the colour table. The table itself is constant data,
// so lookups are safe at any time.
void InitColorTable();
void FreeColorTable();

// Hue and lightness (0..240) of a whole number of colour units, interpolated between
// the nearest table keys; below 1 white (40, 240), above 294 black (0, 0).
void LookupColorHL(std::int16_t colorUnits, double &hue, double &lightness);

// Hue, lightness and saturation (0..240) of any number of colour units. Negative or
// non-numeric values give white; values too large for the table give black.
void ColorUnitsToHLS(double colorUnits, double &hue, double &lightness, double &saturation);

// Screen colour of an HLS triple on the 0..240 scale.
ColorNumber HLSToRGB(double hue, double lightness, double saturation);

// One colour component (0..1) for the hue in degrees.
double HueToRGB(double m1, double m2, double hue);

// Swatch colour of a number of colour units.
ColorNumber ColorUnitsToRGB(double colorUnits);
