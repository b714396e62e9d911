/*
 * Reads the amounts in recipe grid cells and writes scaled amounts back as display text plus
 * stored data. ReadAmount uses a cell's stored data first and falls back to parsing its text. Salt
 * rows are in grams, hop rows in ounces, AAUs or IBUs, and any other column in pounds. A hop unit
 * is stored as a leading letter, which ParseHopAmountData reads and ScaledAmount writes.
 * ScaleFactor guards the ratio that the scaling uses, and ResizedFinalVolume and PrimingOunces
 * adapt the final volume and the priming sugar to a new batch size.
 */
#include "recipe/RecipeScaling.h"

#include "core/QuantityParsers.h"
#include "core/SharedRoutines.h"
#include "core/UnitWords.h"
#include "platform/NumberText.h"

#include <cmath>

namespace {

// The cell's data as a number, when it holds one.
std::optional<double> DataNumber(const QVariant &data)
{
    if (!data.isValid() || data.isNull())
        return std::nullopt;
    // Non-string data converts directly; strings go through NumberText::TryParse.
    if (data.typeId() != QMetaType::QString) {
        bool ok = false;
        const double value = data.toDouble(&ok);
        // A non-finite number counts as absent, so ReadAmount falls back to the text.
        if (ok && std::isfinite(value))
            return value;
        return std::nullopt;
    }
    double value = 0.0;
    if (NumberText::TryParse(data.toString(), value))
        return value;
    return std::nullopt;
}

std::optional<Amount> HopAmount(const QString &text, const QVariant &data)
{
    // Stored data wins over the text, but when its number does not parse, the text is read
    // instead.
    if (data.isValid() && !data.isNull()) {
        const HopAmountData stored = ParseHopAmountData(data.toString());
        if (stored.value)
            return Amount{*stored.value, stored.unit};
    }
    // The hop grid's own reading: a weight first, then alpha-acid units, then bitterness.
    double value = 0.0;
    // The order matters: a text that reads as a weight is never tried as AAUs or IBUs.
    if (ParseWeightOunces(text, value))
        return Amount{value, AmountUnit::Ounces};
    if (IsAAU(text, value))
        return Amount{value, AmountUnit::AAUs};
    if (IsIBU(text, value))
        return Amount{value, AmountUnit::IBUs};
    return std::nullopt;
}

} // namespace

HopAmountData ParseHopAmountData(QStringView data)
{
    const QStringView stored = data;
    HopAmountData read;
    if (stored.isEmpty())
        return read;
    const QChar letter = stored.front();
    // 'A' marks AAUs and 'I' IBUs; any other first character means ounces with no prefix. So "A12"
    // reads as 12 AAUs and "1.5" as 1.5 ounces. The unit is set even when the number fails,
    // leaving value empty.
    read.unit = letter == u'A' ? AmountUnit::AAUs : letter == u'I' ? AmountUnit::IBUs : AmountUnit::Ounces;
    double value = 0.0;
    if (NumberText::TryParse(read.unit == AmountUnit::Ounces ? stored : stored.mid(1), value))
        read.value = value;
    return read;
}

std::optional<double> ScaleFactor(double numerator, double denominator)
{
    // A zero denominator, or a negative or non-finite ratio, gives no factor: 6 / 5 gives 1.2, -6
    // / 5 gives none.
    if (denominator == 0.0)
        return std::nullopt;
    const double factor = numerator / denominator;
    if (!std::isfinite(factor) || factor < 0.0)
        return std::nullopt;
    return factor;
}

std::optional<Amount> ReadAmount(AmountColumn column, const QString &text, const QVariant &data)
{
    if (column == AmountColumn::Hop)
        return HopAmount(text, data);
    const AmountUnit unit = column == AmountColumn::Salt ? AmountUnit::Grams : AmountUnit::Pounds;
    if (const std::optional<double> stored = DataNumber(data))
        return Amount{*stored, unit};
    const ParsedQuantity read = unit == AmountUnit::Grams ? ParseWeightGrams(text) : ParseWeightPounds(text);
    if (read.accepted() && std::isfinite(read.value))
        return Amount{read.value, unit};
    return std::nullopt;
}

std::optional<AmountCell> ScaledAmount(const Amount &amount, double factor)
{
    double value = amount.value * factor;
    if (!std::isfinite(value))
        return std::nullopt;
    // The rounding precision is 3 for grams and 0 for every other unit.
    const QString number = RoundValue(value, amount.unit == AmountUnit::Grams ? 3 : 0);
    switch (amount.unit) {
    case AmountUnit::Grams:
        // Grams and pounds store the unrounded value. Hop units store the rounded text with the
        // prefix letter that ParseHopAmountData reads, so a scaled hop cell reads back as the
        // shown figure.
        return AmountCell{number + QStringLiteral(" grams"), value};
    case AmountUnit::Pounds:
        return AmountCell{number + QStringLiteral(" lbs."), value};
    case AmountUnit::Ounces:
        return AmountCell{number + QStringLiteral(" oz."), number};
    case AmountUnit::AAUs:
        return AmountCell{number + QStringLiteral(" AAUs"), QStringLiteral("A") + number};
    case AmountUnit::IBUs:
        return AmountCell{number + QStringLiteral(" IBUs"), QStringLiteral("I") + number};
    }
    return std::nullopt;
}

std::optional<RoundedQuantity> Rounded(double value, const QString &unit)
{
    // The unrounded value is kept next to the rounded text; no text means no result.
    const std::optional<QString> text = RoundValueWithUnit(value, 0, unit);
    if (!text)
        return std::nullopt;
    return RoundedQuantity{value, *text};
}

std::optional<RoundedQuantity> ResizedFinalVolume(double finalVol, double totalVol, double newSize,
                                                  const QString &newSizeText)
{
    // With equal volumes, the typed new size text is used as it stands.
    if (finalVol == totalVol)
        return RoundedQuantity{newSize, newSizeText};
    // Otherwise the gap between final and total volume is kept: final 5, total 5.5 and new size 10
    // give 9.5. When that is not positive, the final volume scales instead: final 1, total 3 and
    // new size 1 give 1/3, and a failed ScaleFactor gives 0.
    const double kept = newSize + (finalVol - totalVol);
    if (kept > 0.0)
        return Rounded(kept, QStringLiteral(" gal."));
    return Rounded(finalVol * ScaleFactor(newSize, totalVol).value_or(0.0), QStringLiteral(" gal."));
}

double PrimingOunces(double volumes, double fermentablePct, double gallons)
{
    // Solves the PrimingCO2 formula for the ounces.
    return volumes / 0.27027 * 0.133 * gallons * 100.0 / fermentablePct;
}
