/*
 * Converts between gravity scales and turns colour units into a swatch colour. ColorUnitsToRGB
 * chains the steps. ColorUnitsToHLS clamps the value and blends the results for the whole numbers
 * on either side of it. LookupColorHL finds or interpolates each whole number in the constant key
 * table. HLSToRGB, with HueToRGB, maps the 0..240 HLS triple to RGB components. No state is kept
 * between calls.
 */
#include "core/Scales.h"

#include <algorithm>
#include <cmath>

namespace {

// One table key: a whole number of colour units with its hue and lightness on the 0..240 scale.
// Keys rise strictly, which lower_bound relies on.
struct ColorEntry {
    int units;
    int hue;
    int lightness;
};

// Keyed by whole colour units; between keys the pair is interpolated.
constexpr ColorEntry kColorTable[] = {
    {1, 40, 230}, {2, 36, 207}, {3, 32, 190}, {5, 28, 167}, {10, 24, 130}, {13, 20, 117}, {16, 16, 98}, {21, 12, 79},
    {25, 10, 63}, {36, 6, 45},  {50, 3, 36},  {75, 1, 32},  {100, 0, 29},  {125, 0, 25},  {150, 0, 22}, {175, 0, 18},
    {200, 0, 14}, {225, 0, 11}, {250, 0, 7},  {275, 0, 3},  {288, 0, 1},   {294, 0, 0},
};
// These must equal the table's first and last units. LookupColorHL steps one entry back from the
// key it finds, which stays inside the table only because values below the first key return early.
constexpr int kFirstKey = 1;
constexpr int kLastKey = 294;
// White, used below the first key, is lighter than the first key's entry (240 against 230).
constexpr double kWhiteHue = 40, kWhiteLightness = 240;

} // namespace

double SGToPlato(double x)
{
    return ((x * 1262.45 - 668.96) - (x * 776.43) * x) + ((x * 182.94) * x) * x;
}

double PlatoToSG(double p)
{
    return (p * 0.000013488) * p + (p * 0.0038661 + 1) + ((p * 0.000000043074) * p) * p;
}

double MCUToSRM(double mcu)
{
    // This also sends NaN to 0, since every comparison with it is false.
    if (!(mcu > 0.0))
        return 0.0;
    return std::pow(mcu, 0.6859) * 1.4922;
}

// There is nothing to set up or free, because the table is constexpr.
void InitColorTable() {}
void FreeColorTable() {}

void LookupColorHL(std::int16_t colorUnits, double &hue, double &lightness)
{
    const int c = colorUnits;
    if (c < kFirstKey) {
        hue = kWhiteHue;
        lightness = kWhiteLightness;
        return;
    }
    if (c > kLastKey) {
        hue = 0;
        lightness = 0;
        return;
    }
    // lower_bound gives the first key not below c, and one exists because c lies within 1..294
    // here. For c = 4 it is key 5 (28, 167), with key 3 (32, 190) before it.
    const auto *end = std::end(kColorTable);
    const auto *high =
        std::lower_bound(std::begin(kColorTable), end, c, [](const ColorEntry &e, int key) { return e.units < key; });
    if (high->units == c) {
        hue = high->hue;
        lightness = high->lightness;
        return;
    }
    const ColorEntry &hi = *high;
    const ColorEntry &lo = *(high - 1);
    // For c = 4, t = (4 - 3) / (5 - 3) = 0.5, giving hue 30 and lightness 178.5.
    const double t = double(c - lo.units) / double(hi.units - lo.units);
    hue = (hi.hue - lo.hue) * t + lo.hue;
    lightness = (hi.lightness - lo.lightness) * t + lo.lightness;
}

void ColorUnitsToHLS(double c, double &hue, double &lightness, double &saturation)
{
    saturation = 240;
    // Keep the lookups inside the 16-bit key range: a negative or non-numeric value is
    // the lightest colour, anything past the last key is black.
    if (!(c >= 0.0)) {
        hue = kWhiteHue;
        lightness = kWhiteLightness;
        return;
    }
    if (c > kLastKey) {
        hue = 0;
        lightness = 0;
        return;
    }
    // A whole value is looked up once. Otherwise the two neighbours are blended: 4.5 lies halfway
    // between 4 (30, 178.5) and 5 (28, 167), giving hue 29 and lightness 172.75.
    const double lo = std::floor(c);
    if (lo == c) {
        LookupColorHL(std::int16_t(lo), hue, lightness);
        return;
    }
    const double f = c - lo;
    double loHue, loLight, hiHue, hiLight;
    // For 0.5, key 0 gives white (40, 240) and key 1 gives (40, 230), so the blend is hue 40 and
    // lightness 235.
    LookupColorHL(std::int16_t(lo), loHue, loLight);
    // lo + 1 is at most 294 here, since c is at most 294 and not whole, so the int16 cast stays in
    // range.
    LookupColorHL(std::int16_t(lo + 1), hiHue, hiLight);
    hue = (hiHue - loHue) * f + loHue;
    lightness = (hiLight - loLight) * f + loLight;
}

double HueToRGB(double m1, double m2, double h)
{
    // A single wrap brings h back into 0..360, which is enough for H plus or minus 120 when the
    // hue was on the 0..240 scale.
    if (h > 360)
        h -= 360;
    else if (h < 0)
        h += 360;
    // Piecewise ramp: it rises from m1 to m2 over 0..60, holds m2 up to 180, falls back to m1 by
    // 240, and stays m1 after that.
    if (h < 60)
        return ((m2 - m1) * h) / 60 + m1;
    if (h < 180)
        return m2;
    if (h < 240)
        return ((m2 - m1) * (240 - h)) / 60 + m1;
    return m1;
}

ColorNumber HLSToRGB(double h, double l, double s)
{
    // The values are rescaled to degrees and 0..1 fractions; m2 and m1 are the upper and lower
    // component bounds of the usual HLS-to-RGB conversion.
    const double H = h * 360 / 240;
    const double L = l / 240;
    const double S = s / 240;
    const double m2 = (L <= 0.5) ? S * L + L : (S - S * L) + L;
    const double m1 = L + L - m2;
    double r, g, b;
    // Zero saturation is a grey, with all three components equal to the lightness.
    if (S == 0) {
        r = g = b = L * 255;
    } else {
        r = HueToRGB(m1, m2, H + 120) * 255;
        g = HueToRGB(m1, m2, H) * 255;
        b = HueToRGB(m1, m2, H - 120) * 255;
    }
    // Halves go to the even neighbour (the default rounding mode).
    auto component = [](double v) {
        const double rounded = std::nearbyint(v);
        // This also sends NaN and negative values to 0.
        if (!(rounded > 0))
            return 0;
        return rounded > 255 ? 255 : int(rounded);
    };
    return RGBNumber(component(r), component(g), component(b));
}

ColorNumber ColorUnitsToRGB(double colorUnits)
{
    double h, l, s;
    ColorUnitsToHLS(colorUnits, h, l, s);
    return HLSToRGB(h, l, s);
}
