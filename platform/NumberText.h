#pragma once
// The program's one C-locale number-text module: every number shown or parsed goes
// through here. Nothing in it depends on the user's locale ("." is always the decimal
// point, no thousands separators, no exponents).
//
// Patterns: a run of digit placeholders with at most one ".": '0' is a mandatory digit,
// '#' an optional one ("0", "0.0", "0.00", "0.##0", "#.0", "#.00", "0.#0"). Any other
// characters before or after the digit run are literal text ("0.0% abv", "0 SRM").
// Decimals shown: at most the count of placeholders after ".", at least up to the last
// '0' after "." (so "0.##0" shows 3, "0.0#" shows 1 or 2). Integer digits: at least the
// count of '0' before ".", and never none ("#.0" shows 0.5 as "0.5", "00.0" as "00.5").
// Rounding works on the value's 15-significant-digit decimal form. A result
// that rounds to zero never carries a "-" sign. Non-finite values give an empty text,
// literal text of the pattern included.
// Parsing refuses a text too large for a double (never infinity); a tiny one reads as 0.
#include <QString>
#include <QStringView>

namespace NumberText {

// Formats value by pattern, rounding halves away from zero on its 15-significant-digit form.
QString Format(double value, QStringView pattern);

// Formats value by pattern, rounding halves to even on its 15-significant-digit form.
QString FormatHalfEven(double value, QStringView pattern);

// Fixed-point text with exactly `decimals` decimals (>= 0), halves away from zero ("0.13").
QString Fixed(double value, int decimals);

// As Fixed, but halves to even on the 15-significant-digit form ("0.12" for 0.125).
QString FixedHalfEven(double value, int decimals);

// Shortest decimal text: up to 15 significant digits, no trailing zeros, no exponent, "." point.
QString Shortest(double value);

// True when text is numeric (blanks, optional sign, digits with at most one ".",
// at least one digit, blanks); stores its nearest double in value, else leaves value unchanged.
bool TryParse(QStringView text, double &value);

// True when text is numeric (as TryParse, without the value).
bool IsNumeric(QStringView text);

// Value of a numeric text, or `fallback` when the text is not numeric.
double ParseOr(QStringView text, double fallback = 0.0);

} // namespace NumberText
