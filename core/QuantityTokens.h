#pragma once
// Quantity tokens and numbers. Stateless, silent; texts are taken exactly
// as given (the unit recognisers trim and upper-case before calling).
// Only plain decimal notation is numeric (no exponents, thousands
// separators, hex or decimal commas). A fraction with a zero denominator ("1/0")
// is not a number: the routines return False and never produce infinity.
#include <QString>

// Returns the leading token of text and replaces text by what follows it (leading blanks removed).
QString NextToken(QString &text);

// True when token is numeric; stores its value, else leaves value unchanged.
bool TryParseDouble(const QString &token, double &value);

// As TryParseDouble, but a token containing "." anywhere is refused.
bool TryParseWholeNumber(const QString &token, double &value);

// Reads n/d (both whole numbers, d not 0) and stores n / d; else False, value unchanged.
bool TryParseFraction(const QString &token, double &value);

// Reads a decimal, whole number, fraction or mixed number ("1 1/2", consuming the
// fraction's token from rest); token is the one NextToken just split off rest.
bool ParseNumber(const QString &token, QString &rest, double &value);
