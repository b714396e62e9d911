/*
 * Turns typed quantities into base-unit values. Each public parser hands validate a list of unit
 * recognisers paired with conversions. readWith tries them in order and converts the first match,
 * and inRange checks the result against the family's range. A blank text is accepted as 0, and
 * each refusal carries one of the fixed message literals, which RefusalBox wraps into an OK-only
 * box. Only the ounce family keeps its ways in a table, which the silent ParseWeightOunces and its
 * validating wrapper share.
 */
#include "core/QuantityParsers.h"

#include "core/Scales.h"
#include "core/UnitWords.h"

#include <cmath>
#include <initializer_list>

namespace {

using Recogniser = bool (*)(QString, double &);
using Convert = double (*)(double);

// A recogniser paired with the conversion from its unit's number to the family's base unit; a
// list's order decides which recogniser wins when several could take a text.
struct Way {
    Recogniser recognise;
    Convert convert;
};

// Positive excludes 0; Percent is 0..100 inclusive; Temperature is 0..212 inclusive, tested in
// degrees F after conversion.
enum class Range { Positive, NonNegative, Percent, Temperature };

// Only U+0020 counts as blank, so a text of tabs is not blank and goes on to the recognisers; the
// empty text is blank.
bool isBlank(const QString &text)
{
    for (QChar c : text)
        if (c != u' ')
            return false;
    return true;
}

bool inRange(double v, Range range)
{
    switch (range) {
    case Range::Positive:
        return v > 0;
    case Range::NonNegative:
        return v >= 0;
    case Range::Percent:
        return v >= 0 && v <= 100;
    case Range::Temperature:
        return v >= 0 && v <= 212;
    }
    // Reached only by a value outside the enum's cases, which counts as out of range.
    return false;
}

// ParsedQuantity keeps only the pointer, so the message must outlive the result; every caller here
// passes a string literal.
ParsedQuantity refused(const char *message)
{
    return ParsedQuantity{0, message};
}

// The first recogniser that takes the text gives the value, converted. A number whose
// conversion leaves the double range is no quantity: false then, value untouched.
template <typename Ways> bool readWith(const QString &text, double &value, const Ways &ways)
{
    for (const Way &w : ways) {
        // Each recogniser starts from a fresh 0, so whatever a failed attempt wrote cannot reach
        // the next one.
        double v = 0;
        if (w.recognise(text, v)) {
            v = w.convert(v);
            if (!std::isfinite(v))
                return false;
            value = v;
            return true;
        }
    }
    return false;
}

ParsedQuantity validate(const QString &text, std::initializer_list<Way> ways, const char *notRecognised, Range range,
                        const char *outOfRange)
{
    // Blank is tested before recognition, so "   " is accepted with value 0 even in families whose
    // range excludes 0 (volume, gravity).
    if (isBlank(text))
        return {};
    double value = 0;
    if (!readWith(text, value, ways))
        return refused(notRecognised);
    // The range is tested after conversion, so limits apply in the base unit: 100 C becomes 212 F
    // and passes, 101 C does not.
    if (!inRange(value, range))
        return refused(outOfRange);
    return {value, nullptr};
}

double asRead(double v)
{
    return v;
}

// Ounces as base unit: 2 lb gives 32, and 56.7 g gives 2.
const Way kOunceWays[] = {
    {IsOunces, asRead},
    {IsPounds, [](double v) { return v * 16; }},
    {IsGrams, [](double v) { return v / 28.35; }},
    {IsKilograms, [](double v) { return v * 35.274; }},
};

} // namespace

MessageRequest ParsedQuantity::RefusalBox() const
{
    // The refusal pointer is read as Latin-1 for the box text; meant for a result whose accepted()
    // is false.
    return MessageRequest{QString::fromLatin1(refusal), QStringLiteral("Invalid Entry"), vbOKOnly};
}

ParsedQuantity ParseVolume(const QString &text)
{
    // Base unit US gallons, tried gallons first: 2 quarts gives 0.5, and 7570 ml gives 2.
    return validate(text,
                    {{IsGallons, asRead},
                     {IsQuarts, [](double v) { return v / 4; }},
                     {IsPints, [](double v) { return v / 8; }},
                     {IsCups, [](double v) { return v / 16; }},
                     {IsFluidOunces, [](double v) { return v / 128; }},
                     {IsTablespoons, [](double v) { return v / 256; }},
                     {IsTeaspoons, [](double v) { return v / 768; }},
                     {IsLiters, [](double v) { return v / 3.785; }},
                     {IsMilliliters, [](double v) { return v / 3785; }}},
                    "Please enter a valid volume", Range::Positive, "Please enter a positive volume");
}

ParsedQuantity ParseGravity(const QString &text)
{
    // Plato readings go through PlatoToSG, so both forms are stored as specific gravity; 1.048
    // stays as read.
    return validate(text, {{IsSpecificGravity, asRead}, {IsPlato, PlatoToSG}}, "Please enter a valid gravity",
                    Range::Positive, "Please enter a positive gravity");
}

ParsedQuantity ParsePercent(const QString &text)
{
    return validate(text, {{IsPercent, asRead}}, "Please enter a valid percentage", Range::Percent,
                    "Please enter a percentage (0 to 100)");
}

ParsedQuantity ParseWeightPounds(const QString &text)
{
    // Base unit pounds: 8 oz gives 0.5, and 1 kg gives about 2.205.
    return validate(text,
                    {{IsPounds, asRead},
                     {IsOunces, [](double v) { return v / 16; }},
                     {IsKilograms, [](double v) { return v * 1000 / 453.59; }},
                     {IsGrams, [](double v) { return v / 453.59; }}},
                    "Please enter a valid weight", Range::NonNegative, "Please enter a positive weight");
}

ParsedQuantity ParseWeightGrams(const QString &text)
{
    // Base unit grams: 2 kg gives 2000, and 1 lb gives 453.59.
    return validate(text,
                    {{IsGrams, asRead},
                     {IsKilograms, [](double v) { return v * 1000; }},
                     {IsOunces, [](double v) { return v * 28.35; }},
                     {IsPounds, [](double v) { return v * 453.59; }}},
                    "Please enter a valid weight", Range::NonNegative, "Please enter a positive weight");
}

bool ParseWeightOunces(QString text, double &value)
{
    // Blank counts as 0 and true without any recogniser being tried.
    if (isBlank(text)) {
        value = 0;
        return true;
    }
    // Zero and negative values pass here; only ValidateWeightOunces applies the range.
    return readWith(text, value, kOunceWays);
}

ParsedQuantity ValidateWeightOunces(const QString &text)
{
    // It reads first and tests blank second. ParseWeightOunces accepts a blank text as 0, so such
    // a text always gets past the refusal and leaves by the empty accepted result.
    double value = 0;
    if (!ParseWeightOunces(text, value))
        return refused("Please enter a valid weight");
    if (isBlank(text))
        return {};
    if (!inRange(value, Range::NonNegative))
        return refused("Please enter a positive weight");
    return {value, nullptr};
}

ParsedQuantity ParseTime(const QString &text)
{
    // Base unit minutes: 1.5 hours gives 90, and 30 seconds gives 0.5.
    return validate(
        text,
        {{IsMinutes, asRead}, {IsHours, [](double v) { return v * 60; }}, {IsSeconds, [](double v) { return v / 60; }}},
        "Please enter a valid length of time", Range::NonNegative, "Please enter a positive time");
}

ParsedQuantity ParseTemperature(const QString &text)
{
    // Kelvin goes through Celsius to Fahrenheit: 373.15 K gives 212 F, the top of the range; 0 C
    // gives 32.
    return validate(text,
                    {{IsFahrenheit, asRead},
                     {IsCelsius, [](double v) { return v * 9 / 5 + 32; }},
                     {IsKelvin, [](double v) { return (v - 273.15) * 9 / 5 + 32; }}},
                    "Please enter a valid temperature", Range::Temperature, "Please enter a reasonable temperature");
}

ParsedQuantity ParsePressure(const QString &text)
{
    // Base unit psi: 1 atm gives 14.6959, and 100 kPa gives about 14.5.
    return validate(text,
                    {{IsPSI, asRead},
                     {IsKilopascals, [](double v) { return v / 6.894757; }},
                     {IsPascals, [](double v) { return v / 6894.757; }},
                     {IsAtmospheres, [](double v) { return v * 14.6959; }}},
                    "Please enter a valid pressure", Range::NonNegative, "Please enter a positive pressure");
}
