#pragma once
// The arithmetic of scaling a whole recipe: the multipliers of the adjustments, the amount
// cells read and rewritten as the grids show them, the volumes a resize writes and the
// priming sugar for a carbonation. The document window applies the results to its cells.
#include <QString>
#include <QVariant>

#include <optional>

// numerator / denominator as a multiplier of amounts; none when it is negative, not finite
// or has no divisor, so that scaling never makes an amount negative or undefined.
std::optional<double> ScaleFactor(double numerator, double denominator);

// The amount columns that scaling rewrites, by how their cells read.
enum class AmountColumn {
    Fermentable, // grain and extract amounts: pounds
    Hop,         // ounces, or alpha-acid or bitterness units ("A" or "I" before the data's number)
    Salt,        // treatment amounts: grams
};

enum class AmountUnit { Pounds, Ounces, AAUs, IBUs, Grams };

struct Amount {
    double value = 0.0;
    AmountUnit unit = AmountUnit::Pounds;
};

// A hop amount's data as the hop grid keeps it: "A" and alpha-acid units, "I" and a
// bitterness in IBUs, or a bare number of ounces. The first character decides, as the
// program writes it: an upper-case letter, nothing around it. The unit follows the letter
// even where no number follows it; value is then none, the refusal, which each reader
// takes in its own way.
struct HopAmountData {
    AmountUnit unit = AmountUnit::Ounces;
    std::optional<double> value;
};
HopAmountData ParseHopAmountData(QStringView data);

// An amount cell as scaling reads it: the stored number first; a cell whose stored number
// is missing (a stored or imported row with the text alone) is read from its text as the
// column's validator reads it. None when neither gives a number.
std::optional<Amount> ReadAmount(AmountColumn column, const QString &text, const QVariant &data);

// A rewritten cell: the rounded amount with its unit word, and the rounded number as data
// (with the hop grid's letter). None when the amount times factor is past the double range.
struct AmountCell {
    QString text;
    QVariant data;
};
std::optional<AmountCell> ScaledAmount(const Amount &amount, double factor);

// A quantity field or cell as scaling writes it: the number rounded to two decimals and
// its unit word (" gal.", " psi", " oz."). None for a number that is not finite.
struct RoundedQuantity {
    double value = 0.0;
    QString text;
};
std::optional<RoundedQuantity> Rounded(double value, const QString &unit);

// The final volume after resizing totalVol to newSize. One equal to the total volume
// becomes the new size as typed; otherwise it keeps its difference from the total volume
// (the losses, or the dilution), or, where the new size is too small to bear those losses,
// its share of the total volume. None when that is past the double range.
std::optional<RoundedQuantity> ResizedFinalVolume(double finalVol, double totalVol, double newSize,
                                                  const QString &newSizeText);

// Ounces of a sugar of fermentablePct percent that add `volumes` of CO2 to `gallons`: the
// priming formula solved for the amount.
double PrimingOunces(double volumes, double fermentablePct, double gallons);
