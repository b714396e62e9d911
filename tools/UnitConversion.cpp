#include "tools/UnitConversion.h"

#include "core/Scales.h"

#include <cmath>
#include <optional>

namespace {

// Linear units convert through the type's base unit. Units of one metric family (kilo-
// and plain gram, litre and millilitre, kilopascal and pascal) convert by their power
// of ten directly, so 1 L is exactly 1000 mL.
struct Unit {
    int type;
    int box;
    const char *caption;
    double perBase;   // amount of this unit in one base unit; 0 for units with formulas
    int family = 0;   // 0 none; units of one family share a number
    double milli = 1; // 1000 for the smaller unit of a family
};

const char *const TypeNames[] = {"Mass/Weight", "Volume", "Gravity", "Temperature", "Pressure"};

const Unit Units[] = {
    {UnitMass, 1, "Pounds", 1},
    {UnitMass, 2, "Ounces", 16},
    {UnitMass, 6, "Kilograms", 453.59 / 1000, 1},
    {UnitMass, 7, "Grams", 453.59, 1, 1000},
    {UnitVolume, 1, "Gallons", 1},
    {UnitVolume, 2, "Quarts", 4},
    {UnitVolume, 3, "Pints", 8},
    {UnitVolume, 4, "Cups", 16},
    {UnitVolume, 5, "Fluid Ounces", 128},
    {UnitVolume, 6, "Tablespoons", 256},
    {UnitVolume, 7, "Teaspoons", 768},
    {UnitVolume, 8, "Liters", 3.785, 2},
    {UnitVolume, 9, "Milliliters", 3785, 2, 1000},
    {UnitGravity, 1, "Specific Gravity", 0},
    {UnitGravity, 6, "Degrees Plato", 0},
    {UnitTemperature, 1, "Degrees\nFahrenheit", 0},
    {UnitTemperature, 2, "Degrees\nCelsius\n(Centigrade)", 0},
    {UnitTemperature, 6, "Kelvin", 0},
    {UnitPressure, 1, "Pounds per\nSquare Inch", 1},
    {UnitPressure, 2, "Atmospheres", 1 / 14.6959},
    {UnitPressure, 6, "Kilopascals", 6.894757, 3},
    {UnitPressure, 7, "Pascals", 6894.757, 3, 1000},
};

std::optional<Unit> FindUnit(int type, int box)
{
    for (const Unit &u : Units)
        if (u.type == type && u.box == box)
            return u;
    return std::nullopt;
}

// Temperatures go through Celsius: every pair then computes as the textbook formula does.
double ToCelsius(int box, double v)
{
    return box == 1 ? (v - 32) * 5 / 9 : box == 2 ? v : v - 273.15;
}

double FromCelsius(int box, double c)
{
    return box == 1 ? c * 9 / 5 + 32 : box == 2 ? c : c + 273.15;
}

} // namespace

QStringList UnitTypeNames()
{
    QStringList names;
    for (const char *name : TypeNames)
        names << QString::fromLatin1(name);
    return names;
}

QString UnitCaption(int type, int box)
{
    const std::optional<Unit> u = FindUnit(type, box);
    return u ? QString::fromLatin1(u->caption) : QString();
}

bool ConvertUnit(int type, int from, int to, double v, double &result)
{
    const std::optional<Unit> source = FindUnit(type, from);
    const std::optional<Unit> target = FindUnit(type, to);
    if (!source || !target)
        return false;
    double r = 0;
    switch (type) {
    case UnitGravity:
        r = from == to ? v : from == 1 ? SGToPlato(v) : PlatoToSG(v);
        break;
    case UnitTemperature:
        r = from == to ? v : FromCelsius(to, ToCelsius(from, v));
        break;
    default:
        if (source->family != 0 && source->family == target->family)
            r = v * target->milli / source->milli;
        else
            r = v * target->perBase / source->perBase;
        break;
    }
    if (!std::isfinite(r))
        return false;
    result = r;
    return true;
}
