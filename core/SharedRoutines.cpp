/*
 * Implements the shared helpers: trimming blanks, rounding through NumberText's patterned
 * formatting, reading Booleans from words or numbers, and sorting a control into text box, grid or
 * other. CanEditControl builds on KindOf. It then checks the enabled and read-only state for text
 * boxes, and only the enabled state for the grid.
 */
#include "core/SharedRoutines.h"

#include "platform/FlexGrid.h"
#include "platform/NumberText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <cmath>

QString TrimBlanks(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    // An all-blank text ends with b equal to e and gives an empty result; a text with nothing to
    // trim is returned as it is.
    return (b == 0 && e == text.size()) ? text : text.mid(b, e - b);
}

QString TrimBlanksRight(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

QString RoundValue(double &value, int digits)
{
    if (!std::isfinite(value))
        return QString();
    // digits 3 builds "0.##0", and digits below 1 keep "0.#0", the same pattern digits 2 would
    // build.
    QString pattern = QStringLiteral("0.#0");
    if (digits >= 1)
        pattern = QStringLiteral("0.") + QString(digits - 1, QLatin1Char('#')) + QLatin1Char('0');
    const QString text = NumberText::Format(value, pattern);
    double rounded = 0.0;
    // The rounded text is parsed back so that the value and the returned text agree. If it does
    // not parse, the value is kept and the text shows it unrounded.
    if (!NumberText::TryParse(text, rounded))
        return NumberText::Shortest(value);
    value = rounded;
    return NumberText::Shortest(value);
}

namespace {

bool IsTrueWord(const QString &upper)
{
    // Compared with the already upper-cased text, so "yes" and "Yes" match but " yes" does not.
    return upper == u"TRUE" || upper == u"CHECKED" || upper == u"ON" || upper == u"YES";
}

bool IsFalseWord(const QString &upper)
{
    return upper == u"FALSE" || upper == u"UNCHECKED" || upper == u"OFF" || upper == u"NO";
}

enum class ControlKind { Other, TextBox, Grid };

ControlKind KindOf(const QObject *control)
{
    if (!control)
        return ControlKind::Other;
    // qobject_cast also accepts subclasses of the three Qt editors.
    if (qobject_cast<const QLineEdit *>(control) || qobject_cast<const QTextEdit *>(control)
        || qobject_cast<const QPlainTextEdit *>(control))
        return ControlKind::TextBox;
    // Only the program's grid counts; plain item views (lists, trees) are not grids.
    if (qobject_cast<const FlexGrid *>(control))
        return ControlKind::Grid;
    return ControlKind::Other;
}

bool IsReadOnlyTextBox(const QObject *control)
{
    if (auto *e = qobject_cast<const QLineEdit *>(control))
        return e->isReadOnly();
    if (auto *e = qobject_cast<const QTextEdit *>(control))
        return e->isReadOnly();
    if (auto *e = qobject_cast<const QPlainTextEdit *>(control))
        return e->isReadOnly();
    // Anything that is not one of the text boxes counts as read-only.
    return true;
}

} // namespace

std::optional<QString> RoundValueWithUnit(double &value, int digits, const QString &unit)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // The unit is appended straight after the number, so any space has to be part of the unit.
    return RoundValue(value, digits) + unit;
}

bool IsBooleanText(const QString &text)
{
    const QString upper = text.toUpper();
    // "0" counts as Boolean text here even though BooleanFromText reads it as false.
    return NumberText::IsNumeric(upper) || IsTrueWord(upper) || IsFalseWord(upper);
}

bool BooleanFromText(const QString &text)
{
    const QString upper = text.toUpper();
    double v = 0.0;
    // Numbers are tried before words: "2" is true and "0" is false. Any word other than the true
    // ones, known or not, is false.
    if (NumberText::TryParse(upper, v))
        return v != 0.0;
    return IsTrueWord(upper);
}

bool IsEditableControl(const QObject *control)
{
    return KindOf(control) != ControlKind::Other;
}

bool CanEditControl(const QObject *control)
{
    switch (KindOf(control)) {
    case ControlKind::TextBox:
        // The kind check makes this cast valid, since TextBox covers only QWidget-derived editors.
        return static_cast<const QWidget *>(control)->isEnabled() && !IsReadOnlyTextBox(control);
    case ControlKind::Grid:
        // The grid's own per-cell rules are the grid's business.
        return static_cast<const FlexGrid *>(control)->isEnabled();
    case ControlKind::Other:
        break;
    }
    return false;
}
