/*
 * Turns two optional range ends into text, checking which ends are present before it compares
 * their values.
 */
#include "recipe/StyleRangeText.h"

#include "platform/NumberText.h"

QString StyleRangeText(const QVariant &lo, const QVariant &hi, const QString &format, const QString &lowFormat)
{
    const bool hasLo = !lo.isNull() && lo.isValid();
    const bool hasHi = !hi.isNull() && hi.isValid();
    if (!hasLo && !hasHi)
        return QString();
    if (!hasLo)
        return QStringLiteral("<= ") + NumberText::Format(hi.toDouble(), format);
    if (!hasHi)
        return QStringLiteral(">= ") + NumberText::Format(lo.toDouble(), format);
    // Equal ends, such as 5 and 5, give one value in the full format rather than "5 - 5".
    if (lo.toDouble() == hi.toDouble())
        return NumberText::Format(lo.toDouble(), format);
    return NumberText::Format(lo.toDouble(), lowFormat) + QStringLiteral(" - ")
           + NumberText::Format(hi.toDouble(), format);
}
