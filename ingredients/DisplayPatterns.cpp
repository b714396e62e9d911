/*
 * Turns a number into the text of one ingredient display pattern, by a NumberText format string
 * for every pattern but AsStored, which takes the shortest form.
 */
#include "ingredients/DisplayPatterns.h"

#include "platform/NumberText.h"

QString PatternText(double value, DisplayPattern pattern)
{
    switch (pattern) {
    case DisplayPattern::Whole:
        return NumberText::Format(value, u"0");
    case DisplayPattern::OneDecimal:
        return NumberText::Format(value, u"0.0");
    case DisplayPattern::Gravity: {
        const QString text = NumberText::Format(value, u"0.###");
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        // A whole value such as 1 has no point and becomes "1.0".
        if (point < 0)
            return text + QStringLiteral(".0");
        // Three decimals stand as they are; fewer get one 0 after them.
        return text.size() - point - 1 < 3 ? text + QLatin1Char('0') : text;
    }
    case DisplayPattern::Rounded1:
        // What RoundValue(value, 1) gives, in one step.
        return NumberText::Format(value, u"0.#");
    case DisplayPattern::AsStored:
        return NumberText::Shortest(value);
    }
    // Reached only for a value outside the named cases, which gets empty text.
    return QString();
}
