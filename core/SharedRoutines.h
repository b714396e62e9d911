#pragma once
// Small routines several windows share: trimming blanks, rounding a computed value
// together with its display text, reading a Boolean from pasted text, and telling whether a control is
// one the Edit commands work on.
#include <QString>

#include <optional>

class QObject;

// The text without blanks (U+0020 only) at either end; tabs and line breaks stay.
QString TrimBlanks(const QString &text);
// The text without blanks at its end.
QString TrimBlanksRight(QString text);

// Rounds value in place to `digits` decimals (two when digits < 1), halves away from
// zero, and returns its shortest text ("2.35", "7", "-0.13"). A non-finite value is
// left as it is and gives an empty text.
QString RoundValue(double &value, int digits);

// RoundValue followed by a unit word ("4 lbs.", "1.235 grams"); none, with the value left
// as it is, when the value is not finite, so that a unit never stands without its number.
std::optional<QString> RoundValueWithUnit(double &value, int digits, const QString &unit);

// True when the upper-cased text (not trimmed) is numeric or one of TRUE, FALSE,
// CHECKED, UNCHECKED, ON, OFF, YES, NO.
bool IsBooleanText(const QString &text);

// Numeric text: true when not 0; otherwise true exactly for TRUE, CHECKED, ON, YES.
bool BooleanFromText(const QString &text);

// True for a text box (QLineEdit, QTextEdit, QPlainTextEdit) or a grid.
bool IsEditableControl(const QObject *control);

// True for an enabled text box that is not read-only, or an enabled grid.
bool CanEditControl(const QObject *control);
