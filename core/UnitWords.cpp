/*
 * Recognises a quantity typed as text: a number, then a unit spelled one of several ways. Each Is
 * function hands recognise (or readClock and unitMatches) its own list of spellings, an optional
 * word that may stand before the unit, and whether a bare number counts as that unit. The text is
 * trimmed and put in capitals first, so case never matters. A false result can still leave value
 * holding the number that was read.
 */
#include "core/UnitWords.h"

#include "core/QuantityTokens.h"
#include "core/SharedRoutines.h"

#include <cmath>
#include <initializer_list>

namespace {

using Words = std::initializer_list<const char16_t *>;

QString trimUpper(const QString &text)
{
    return TrimBlanks(text).toUpper();
}

// Compares the whole text with each spelling, so "GALLO" matches nothing, though it begins
// "GALLON".
bool oneOf(const QString &s, Words words)
{
    for (const char16_t *w : words)
        if (s == QStringView(w))
            return true;
    return false;
}

// An empty list makes unitMatches skip looking for a leading word.
const Words kNone = {};
// Optional words between the number and the unit, as in "212 DEG F". The degree sign itself is one
// of them.
const Words kDegree = {u"DEG", u"DEG.", u"DEGREE", u"DEGREES", u"\u00B0"};
// Lets "8 FL OZ" reach the same ounce spellings as "8 OZ".
const Words kFluid = {u"FL", u"FL.", u"FLUID"};
const Words kPound = {u"LB", u"LB.", u"LBS", u"LBS.", u"POUND", u"POUNDS"};

enum class Num { Full, Decimal };

// The number every recogniser starts with (Full: fractions and mixed numbers too;
// Decimal: a plain number); s receives the rest after it, in capitals.
bool readNumber(const QString &text, Num kind, QString &s, double &value)
{
    // The capitals here are why every spelling list below is written in upper case only.
    s = trimUpper(text);
    const QString token = NextToken(s);
    if (kind == Num::Full)
        return ParseNumber(token, s, value);
    return TryParseDouble(token, value);
}

// What follows the number: an optional leading word, then the whole rest must be an accepted unit text.
bool unitMatches(QString s, Words optional, bool acceptNone, Words accepted)
{
    // A first word that matches is dropped. One that does not match stays, and then the whole rest
    // must match a spelling. For "8 FL OZ", FL is dropped and OZ matches; "8 FL" leaves nothing,
    // which IsFluidOunces refuses.
    if (optional.size() != 0 && !s.isEmpty()) {
        QString copy = s;
        const QString word = NextToken(copy);
        if (oneOf(word, optional))
            s = copy;
    }
    // A bare number counts only where acceptNone is set: "5" passes IsGallons but not IsQuarts.
    if (s.isEmpty())
        return acceptNone;
    // Spellings of several words, such as "VOL CO2", are compared against the whole rest at once.
    return oneOf(s, accepted);
}

bool recognise(const QString &text, double &value, Num kind, Words optional, bool acceptNone, Words accepted)
{
    QString s;
    if (!readNumber(text, kind, s, value))
        return false;
    return unitMatches(s, optional, acceptNone, accepted);
}

// ":" followed by a full number; false when the number does not read.
bool readColonPart(QString &s, double &part)
{
    // Drops the ':' that readClock found at the front.
    s.remove(0, 1);
    const QString token = NextToken(s);
    return ParseNumber(token, s, part);
}

// A number with up to `parts` clock parts after it (":ss" after minutes, ":mm:ss" after
// hours), each a sixtieth of the one before; false when a part does not read or the sum
// is not finite. s receives the rest.
bool readClock(const QString &text, int parts, QString &s, double &value)
{
    if (!readNumber(text, Num::Full, s, value))
        return false;
    double divisor = 1;
    // A number of 2 with parts 15 and 36 gives 2 + 15/60 + 36/3600 = 2.26. Once parts is used up,
    // a further ":" stays in s, and no unit spelling then matches it.
    for (int i = 0; i < parts && s.startsWith(u':'); ++i) {
        double part = 0;
        if (!readColonPart(s, part))
            return false;
        divisor *= 60;
        value += part / divisor;
    }
    // Two very large parts can add up past what a double holds; that sum is refused.
    return std::isfinite(value);
}

} // namespace

bool IsSpecificGravity(QString text, double &value)
{
    return recognise(text, value, Num::Full, kNone, true, {u"SG"});
}

bool IsPlato(QString text, double &value)
{
    // "P" is also a spelling for pints, so "5 P" passes both IsPlato and IsPints.
    return recognise(text, value, Num::Full, kDegree, false, {u"P", u"P.", u"PL", u"PL.", u"PLATO"});
}

bool IsGallons(QString text, double &value)
{
    // "G" also means grams, and both accept a bare number, so "5" and "5 G" pass both IsGallons
    // and IsGrams.
    return recognise(text, value, Num::Full, kNone, true,
                     {u"G", u"G.", u"GAL", u"GAL.", u"GALS", u"GALS.", u"GALLON", u"GALLONS"});
}

bool IsQuarts(QString text, double &value)
{
    return recognise(text, value, Num::Full, kNone, false,
                     {u"Q", u"Q.", u"QT", u"QT.", u"QTS", u"QTS.", u"QUART", u"QUARTS"});
}

bool IsPints(QString text, double &value)
{
    return recognise(text, value, Num::Full, kNone, false,
                     {u"P", u"P.", u"PT", u"PT.", u"PTS", u"PTS.", u"PINT", u"PINTS"});
}

bool IsCups(QString text, double &value)
{
    // "C" is also a spelling for Celsius.
    return recognise(text, value, Num::Full, kNone, false, {u"C", u"C.", u"CUP", u"CUPS"});
}

bool IsFluidOunces(QString text, double &value)
{
    return recognise(text, value, Num::Full, kFluid, false, {u"O", u"O.", u"OZ", u"OZ.", u"OUNCE", u"OUNCES"});
}

bool IsTablespoons(QString text, double &value)
{
    return recognise(text, value, Num::Full, kNone, false,
                     {u"TBSP", u"TBSP.", u"TBSPS", u"TBSPS.", u"TABLESPOON", u"TABLESPOONS"});
}

bool IsTeaspoons(QString text, double &value)
{
    return recognise(text, value, Num::Full, kNone, false,
                     {u"TSP", u"TSP.", u"TSPS", u"TSPS.", u"TEASPOON", u"TEASPOONS"});
}

bool IsLiters(QString text, double &value)
{
    return recognise(text, value, Num::Full, kNone, false, {u"L", u"L.", u"LITER", u"LITERS"});
}

bool IsMilliliters(QString text, double &value)
{
    return recognise(text, value, Num::Full, kNone, false, {u"ML", u"ML.", u"MILLILITER", u"MILLILITERS"});
}

bool IsPounds(QString text, double &value)
{
    // A bare number counts as pounds. After the pound word, the rest is read again as ounces.
    QString s;
    if (!readNumber(text, Num::Full, s, value))
        return false;
    if (s.isEmpty())
        return true;
    const QString word = NextToken(s);
    if (!oneOf(word, kPound))
        return false;
    if (s.isEmpty())
        return true;
    double ounces = 0;
    // IsOunces accepts a bare number, so "5 LB 8" gives 5 + 8/16 = 5.5, the same as "5 LB 8 OZ".
    if (!IsOunces(s, ounces))
        return false;
    value += ounces / 16;
    return std::isfinite(value); // two huge parts may add up to more than a double holds
}

bool IsOunces(QString text, double &value)
{
    return recognise(text, value, Num::Full, kNone, true, {u"O", u"O.", u"OZ", u"OZ.", u"OUNCE", u"OUNCES"});
}

bool IsGrams(QString text, double &value)
{
    return recognise(text, value, Num::Full, kNone, true, {u"G", u"G.", u"GRAM", u"GRAMS"});
}

bool IsKilograms(QString text, double &value)
{
    // "K" and "K." are also kelvin spellings, so "300 K" passes both IsKilograms and IsKelvin.
    return recognise(text, value, Num::Full, kNone, false,
                     {u"KG", u"KG.", u"KILOGRAM", u"KILOGRAMS", u"K", u"K.", u"KILO", u"KILO.", u"KILOS", u"KILOS."});
}

bool IsPercent(QString text, double &value)
{
    // Decimal: a plain number only, so fractions and mixed numbers are refused here.
    return recognise(text, value, Num::Decimal, kNone, true, {u"%"});
}

bool IsAAU(QString text, double &value)
{
    return recognise(
        text, value, Num::Full, kNone, false,
        {u"AU", u"AU.", u"AUS", u"AUS.", u"AA", u"AA.", u"AAS", u"AAS.", u"AAU", u"AAU.", u"AAUS", u"AAUS."});
}

bool IsIBU(QString text, double &value)
{
    return recognise(text, value, Num::Full, kNone, true,
                     {u"IBU", u"IBU.", u"IBUS", u"IBUS.", u"BU", u"BU.", u"BUS", u"BUS."});
}

bool IsCO2Volumes(QString text, double &value)
{
    return recognise(text, value, Num::Full, kNone, true,
                     {u"CO2", u"VOL", u"VOL.", u"VOLS", u"VOLS.", u"VOL CO2", u"VOL.CO2", u"VOL. CO2", u"VOLS CO2",
                      u"VOLS.CO2", u"VOLS. CO2"});
}

bool IsMinutes(QString text, double &value)
{
    QString s;
    // One clock part only: "1:30 MIN" gives 1.5, while "1:30:00 MIN" leaves ":00 MIN", which
    // matches no spelling.
    return readClock(text, 1, s, value)
           && unitMatches(s, kNone, true,
                          {u"M", u"M.", u"MIN", u"MIN.", u"MS", u"MS.", u"MINS", u"MINS.", u"MINUTE", u"MINUTES"});
}

bool IsHours(QString text, double &value)
{
    QString s;
    return readClock(text, 2, s, value)
           && unitMatches(s, kNone, false,
                          {u"H", u"H.", u"HR", u"HR.", u"HRS", u"HRS.", u"HS", u"HS.", u"HOUR", u"HOURS"});
}

bool IsSeconds(QString text, double &value)
{
    // Seconds take no clock parts and only a plain number.
    return recognise(text, value, Num::Decimal, kNone, false,
                     {u"S", u"S.", u"SEC", u"SEC.", u"SECS", u"SECS.", u"SECOND", u"SECONDS"});
}

bool IsFahrenheit(QString text, double &value)
{
    // A bare number and "212 DEG" count as Fahrenheit. Celsius needs its letter or word.
    return recognise(text, value, Num::Full, kDegree, true, {u"F", u"F.", u"FAHRENHEIT"});
}

bool IsCelsius(QString text, double &value)
{
    return recognise(text, value, Num::Full, kDegree, false, {u"C", u"C.", u"CELSIUS", u"CENTIGRADE"});
}

bool IsKelvin(QString text, double &value)
{
    return recognise(text, value, Num::Full, kNone, false, {u"K", u"K.", u"KELVIN", u"KELVINS"});
}

bool IsPSI(QString text, double &value)
{
    return recognise(text, value, Num::Decimal, kNone, true, {u"PSI", u"PSI."});
}

bool IsKilopascals(QString text, double &value)
{
    return recognise(text, value, Num::Decimal, kNone, false,
                     {u"KPA", u"KPA.", u"KPAS", u"KPAS.", u"KILOPASCAL", u"KILOPASCALS"});
}

bool IsPascals(QString text, double &value)
{
    return recognise(text, value, Num::Decimal, kNone, false, {u"PA", u"PA.", u"PAS", u"PAS.", u"PASCAL", u"PASCALS"});
}

bool IsAtmospheres(QString text, double &value)
{
    return recognise(text, value, Num::Decimal, kNone, false,
                     {u"ATM", u"ATM.", u"ATMS", u"ATMS.", u"ATMOSPHERE", u"ATMOSPHERES"});
}
