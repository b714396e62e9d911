#pragma once
// Validating quantity parsers. Each reads a typed quantity with the unit
// recognisers of its family, converts it to the base unit and checks its
// range. An empty (blank) text gives 0 and True. A refused text gives False after one
// modal box (OK only, no icon, title "Invalid Entry") unless quiet is True. On False the
// value is not meaningful.
#include <QString>

bool ParseVolume(QString text, double &value, bool quiet = false);          // US gallons, > 0
bool ParseGravity(QString text, double &value, bool quiet = false);         // specific gravity, > 0
bool ParsePercent(QString text, double &value, bool quiet = false);         // percent, 0..100
bool ParseWeightPounds(QString text, double &value, bool quiet = false);    // pounds, >= 0
bool ParseWeightGrams(QString text, double &value, bool quiet = false);     // grams, >= 0
bool ValidateWeightOunces(QString text, double &value, bool quiet = false); // ounces, >= 0
bool ParseTime(QString text, double &value, bool quiet = false);            // minutes, >= 0
bool ParseTemperature(QString text, double &value, bool quiet = false);     // deg F, 0..212
bool ParsePressure(QString text, double &value, bool quiet = false);        // psi, >= 0

// Silent reader of a weight in ounces: no messages, no range test (negative accepted).
bool ParseWeightOunces(QString text, double &value);
