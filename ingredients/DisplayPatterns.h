#pragma once
// The number patterns of the ingredient lists and editors.
#include <QString>

enum class DisplayPattern {
    Whole,      // "0": nearest whole number (20.5 gives 21)
    OneDecimal, // "0.0": one decimal, always shown (5 gives 5.0)
    Gravity,  // "0.##0": three decimals at most, a single 0 after fewer (1.05 gives 1.050, 1.1 gives 1.10, 1 gives 1.0)
    Rounded1, // one decimal without a trailing zero (12 gives 12, 12.25 gives 12.3)
    AsStored, // every decimal the value has, no trailing zero (36 gives 36, 1.5 gives 1.5)
};

// Halves round away from zero.
QString PatternText(double value, DisplayPattern pattern);
