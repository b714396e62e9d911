#pragma once
// Validating quantity parsers. Each reads a typed quantity with the unit
// recognisers of its family, converts it to the base unit and checks its
// range. An empty (blank) text gives 0. A refused text gives no value but the box that
// says why (OK only, no icon, title "Invalid Entry"); the validator or dialog that asked
// shows it, or keeps quiet. The parsers themselves show nothing.
#include "platform/MessageBox.h"

#include <QString>

struct ParsedQuantity {
    double value = 0;              // in the base unit; only when accepted
    const char *refusal = nullptr; // why the text was refused; none when accepted
    bool accepted() const { return refusal == nullptr; }
    // The box that tells of the refusal.
    MessageRequest RefusalBox() const;
};

ParsedQuantity ParseVolume(const QString &text);          // US gallons, > 0
ParsedQuantity ParseGravity(const QString &text);         // specific gravity, > 0
ParsedQuantity ParsePercent(const QString &text);         // percent, 0..100
ParsedQuantity ParseWeightPounds(const QString &text);    // pounds, >= 0
ParsedQuantity ParseWeightGrams(const QString &text);     // grams, >= 0
ParsedQuantity ValidateWeightOunces(const QString &text); // ounces, >= 0
ParsedQuantity ParseTime(const QString &text);            // minutes, >= 0
ParsedQuantity ParseTemperature(const QString &text);     // deg F, 0..212
ParsedQuantity ParsePressure(const QString &text);        // psi, >= 0

// Silent reader of a weight in ounces: no messages, no range test (negative accepted).
bool ParseWeightOunces(QString text, double &value);
