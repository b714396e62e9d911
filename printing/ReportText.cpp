/*
 * Turns stored recipe values into report texts in the chosen units, and builds the escapes, colour
 * words and font sizes used by HTML and rich-text output. The value formatters share
 * NumberWithUnit, which gives none for non-finite results so the report can leave the value out;
 * both escapes share one line-break pattern.
 */
#include "printing/ReportText.h"

#include "core/Scales.h"
#include "platform/NumberText.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// US gallons to litres: 6.5 gallons give 24.6025, written "24.60 Liters".
constexpr double LitersPerGallon = 3.785;
// Alcohol by weight from alcohol by volume: the density of ethanol over the beer's.
constexpr double AbwPerAbv = 0.794;

// A number by pattern followed by its unit; none for a number past the double range, which
// the report leaves out.
std::optional<QString> NumberWithUnit(double value, QStringView pattern, const QString &unit)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return NumberText::Format(value, pattern) + unit;
}

} // namespace

std::optional<QString> FormatGravity(const QVariant &gravity, GravityUnit unit)
{
    if (gravity.isNull())
        return QString();
    const double sg = gravity.toDouble();
    if (unit == GravityUnit::Plato)
        return NumberWithUnit(SGToPlato(sg), u"0.000", QStringLiteral("° Plato"));
    return NumberWithUnit(sg, u"0.000", QString());
}

std::optional<QString> FormatAlcohol(const QVariant &abvText, const QVariant &finalGravity, AlcoholUnit unit)
{
    if (abvText.isNull())
        return QString();
    const QString text = abvText.toString();
    if (unit == AlcoholUnit::ByVolume)
        return text.trimmed();
    // The number is the text before the first "%", or all of it when there is none: "4.7% abv"
    // gives "4.7".
    const QString number = text.left(text.indexOf(QLatin1Char('%')) < 0 ? text.size() : text.indexOf(QLatin1Char('%')));
    double abv = 0;
    if (!NumberText::TryParse(number, abv))
        return QStringLiteral("?");
    // The gravity is checked after parsing, so a text with no number gives "?" even without a
    // final gravity. A null, zero, negative or NaN gravity gives none. Example: 4.7 × 0.794 /
    // 1.010 = 3.69, written "3.7% abw".
    const double fg = finalGravity.toDouble();
    if (finalGravity.isNull() || !(fg > 0.0))
        return std::nullopt;
    return NumberWithUnit(abv * AbwPerAbv / fg, u"0.0", QStringLiteral("% abw"));
}

std::optional<QString> FormatVolume(const QVariant &text, const QVariant &gallons, VolumeUnit unit)
{
    // A null gallons value gives empty text in every unit, AsIs included, whatever the stored
    // text.
    if (gallons.isNull())
        return QString();
    switch (unit) {
    case VolumeUnit::Gallons:
        return NumberWithUnit(gallons.toDouble(), u"0.00", QStringLiteral(" Gallons"));
    case VolumeUnit::Liters:
        return NumberWithUnit(gallons.toDouble() * LitersPerGallon, u"0.00", QStringLiteral(" Liters"));
    case VolumeUnit::AsIs:
        break;
    }
    return text.isNull() ? QString() : text.toString();
}

const QRegularExpression &AnyLineBreak()
{
    // CR LF is tried first so that a Windows line end counts as one break, not two. The pattern is
    // built once, on first use.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return lineBreak;
}

QString HtmlEscape(const QString &text)
{
    QString s = text;
    // & goes first so that the & of the entities added below is not escaped again.
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return s.replace(AnyLineBreak(), QStringLiteral("<BR>\r\n"));
}

QString RtfEscape(const QString &text)
{
    QString lines = text;
    lines.replace(AnyLineBreak(), QStringLiteral("\n"));
    QString s;
    s.reserve(lines.size());
    for (const QChar c : lines) {
        if (c == QLatin1Char('\n'))
            s += QLatin1String("\\par\r\n");
        else if (c == QLatin1Char('\t'))
            s += QLatin1String("\\tab ");
        else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            s += QLatin1Char('\\') + c;
        else if (c.unicode() > 127)
            s += QStringLiteral("\\u%1?").arg(int(qint16(c.unicode())));
        else
            s += c;
    }
    return s;
}

QString HtmlColor(ColorNumber color)
{
    // Each component as two upper-case hex digits: red 255, green 0, blue 128 give "#FF0080" in
    // quotes.
    return QStringLiteral("\"#%1%2%3\"")
        .arg(RedOf(color), 2, 16, QLatin1Char('0'))
        .arg(GreenOf(color), 2, 16, QLatin1Char('0'))
        .arg(BlueOf(color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString RtfColor(ColorNumber color)
{
    return QStringLiteral("\\red%1\\green%2\\blue%3;").arg(RedOf(color)).arg(GreenOf(color)).arg(BlueOf(color));
}

QString HtmlFontSize(int points)
{
    // Integer division truncates: 12 points give 3, 7 give 0, and 4 give -1, which is raised to 0.
    return QString::number(std::max(0, (points - 6) / 2));
}

QString RtfFontSize(int points)
{
    // RTF sizes are in half points: 11 points give \fs22.
    return QStringLiteral("\\fs%1").arg(2 * points);
}
