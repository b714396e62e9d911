/*
 * Reads and writes each report type's look in that type's settings section. Text options keep a
 * column count, page break and append. HTML keeps a background color, the three styles' fonts and
 * colors, and rulers. RTF keeps the three styles with background colors, and a page break. Every
 * load starts from StyleTable's defaults and falls back value by value when a setting is missing
 * or unreadable. Saves write style flags as "True"/"False" and option flags as "1"/"0"; ReadFlag
 * accepts both.
 */
#include "printing/ReportFormat.h"

#include "core/SettingsStore.h"
#include "platform/NumberText.h"

#include <cmath>
#include <limits>

namespace {

// Name prefix, size and boldness of each style's defaults.
struct StyleDefaults {
    const char *Name;
    double Size;
    bool Bold;
};
// Indexed by style number in the order Title, Label, Text; the name is the prefix of each style's
// keys, as in "TitleSize".
constexpr StyleDefaults StyleTable[ReportStyleCount] = {{"Title", 12, true}, {"Label", 10, true}, {"Text", 10, false}};

const QString DefaultFace = QStringLiteral("MS Sans Serif");

void Write(const QString &section, const QString &name, const QString &value)
{
    WriteSetting(section, name, value, false);
}

// "True", "False" or a number; anything else gives the default.
bool ReadFlag(const QString &section, const QString &name, bool defaultValue)
{
    // The default goes in as "1" or "0", so a missing key parses back to defaultValue. Example:
    // "2" reads true, "0.0" false, and "yes" gives the default.
    const QString text = ReadSetting(section, name, defaultValue ? QStringLiteral("1") : QStringLiteral("0")).trimmed();
    double number = 0;
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return NumberText::TryParse(text, number) ? number != 0.0 : defaultValue;
}

QString FlagText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

QString CheckText(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

ColorNumber ReadColor(const QString &section, const QString &name, ColorNumber defaultValue)
{
    ColorNumber color = defaultValue;
    // The color starts as the default, and the stored text is parsed over it.
    ColorNumberFromText(ReadSetting(section, name, ColorNumberToText(defaultValue)).trimmed(), color);
    return color;
}

void LoadStyle(const QString &section, int index, bool withBColor, ReportTextStyle &style)
{
    const QString prefix = QLatin1String(StyleTable[index].Name);
    const ReportTextStyle defaults = DefaultReportStyle(index);
    QString face = ReadSetting(section, prefix + QStringLiteral("Font"), defaults.Font.family());
    // An empty stored face falls back to the default family.
    style.Font = QFont(face.isEmpty() ? defaults.Font.family() : face);
    double size = 0;
    const QString sizeText =
        ReadSetting(section, prefix + QStringLiteral("Size"), NumberText::Shortest(defaults.Font.pointSizeF()));
    // A size is kept only when it parses and lies strictly between 0 and 10000. "0" or "abc" gives
    // the style's default, 12 for Title or 10 for the others.
    style.Font.setPointSizeF(
        NumberText::TryParse(sizeText, size) && size > 0 && size < 10000 ? size : defaults.Font.pointSizeF());
    style.Font.setBold(ReadFlag(section, prefix + QStringLiteral("Bold"), defaults.Font.bold()));
    style.Font.setItalic(ReadFlag(section, prefix + QStringLiteral("Italic"), false));
    style.Font.setUnderline(ReadFlag(section, prefix + QStringLiteral("Underline"), false));
    style.Font.setStrikeOut(ReadFlag(section, prefix + QStringLiteral("Strikethru"), false));
    style.Color = ReadColor(section, prefix + QStringLiteral("Color"), defaults.Color);
    // Only RTF styles store their own background. HTML styles take BColor from the page background
    // set just before this call.
    if (withBColor)
        style.BColor = ReadColor(section, prefix + QStringLiteral("BColor"), defaults.BColor);
}

void SaveStyle(const QString &section, int index, bool withBColor, const ReportTextStyle &style)
{
    const QString prefix = QLatin1String(StyleTable[index].Name);
    Write(section, prefix + QStringLiteral("Font"), style.Font.family());
    Write(section, prefix + QStringLiteral("Size"), NumberText::Shortest(style.Font.pointSizeF()));
    Write(section, prefix + QStringLiteral("Bold"), FlagText(style.Font.bold()));
    Write(section, prefix + QStringLiteral("Italic"), FlagText(style.Font.italic()));
    Write(section, prefix + QStringLiteral("Underline"), FlagText(style.Font.underline()));
    Write(section, prefix + QStringLiteral("Strikethru"), FlagText(style.Font.strikeOut()));
    Write(section, prefix + QStringLiteral("Color"), ColorNumberToText(style.Color));
    if (withBColor)
        Write(section, prefix + QStringLiteral("BColor"), ColorNumberToText(style.BColor));
}

} // namespace

int ReportFormat::NumCols() const
{
    double value = 0;
    if (!NumberText::TryParse(NumColumnsText, value))
        return 0;
    // Rounds to the nearest whole number, so "74.6" gives 75. Text that does not parse, or a value
    // outside the int range, gives 0.
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return 0;
    return int(rounded);
}

ReportTextStyle DefaultReportStyle(int style)
{
    ReportTextStyle s;
    s.Font = QFont(DefaultFace);
    s.Font.setPointSizeF(StyleTable[style].Size);
    s.Font.setBold(StyleTable[style].Bold);
    s.Font.setItalic(false);
    s.Font.setUnderline(false);
    s.Font.setStrikeOut(false);
    return s;
}

QString ReportOptionsSection(int type)
{
    // An unknown type has no section; LoadReportFormat then returns pure defaults, and
    // SaveReportFormat writes nothing.
    switch (type) {
    case rtText:
        return QStringLiteral("TextOptions");
    case rtHTML:
        return QStringLiteral("HTMLOptions");
    case rtRTF:
        return QStringLiteral("RTFOptions");
    default:
        return QString();
    }
}

ReportFormat LoadReportFormat(int type)
{
    ReportFormat f;
    // Every style starts from its default, so the text type, which reads no styles, keeps these.
    for (int i = 0; i < ReportStyleCount; ++i)
        f.Styles[size_t(i)] = DefaultReportStyle(i);
    const QString section = ReportOptionsSection(type);
    switch (type) {
    case rtText:
        // Kept as text, defaulting to "75"; NumCols parses it when needed.
        f.NumColumnsText = ReadSetting(section, QStringLiteral("NumColumns"), QStringLiteral("75"));
        f.PageBreak = ReadFlag(section, QStringLiteral("PageBreak"), true);
        f.Append = ReadFlag(section, QStringLiteral("Append"), false);
        break;
    case rtHTML:
        f.BGColor = ReadColor(section, QStringLiteral("BGColor"), ReportWhite);
        for (int i = 0; i < ReportStyleCount; ++i) {
            // Set before LoadStyle, which leaves BColor alone for HTML.
            f.Styles[size_t(i)].BColor = f.BGColor;
            LoadStyle(section, i, false, f.Styles[size_t(i)]);
        }
        f.HorizontalRulers = ReadFlag(section, QStringLiteral("HorzRuler"), true);
        break;
    case rtRTF:
        for (int i = 0; i < ReportStyleCount; ++i)
            LoadStyle(section, i, true, f.Styles[size_t(i)]);
        f.PageBreak = ReadFlag(section, QStringLiteral("PageBreak"), true);
        break;
    default:
        break;
    }
    return f;
}

void SaveReportFormat(int type, const ReportFormat &f)
{
    const QString section = ReportOptionsSection(type);
    switch (type) {
    case rtText:
        Write(section, QStringLiteral("NumColumns"), f.NumColumnsText);
        // Options flags are saved as "1"/"0" and style flags as "True"/"False"; ReadFlag reads
        // either form back.
        Write(section, QStringLiteral("PageBreak"), CheckText(f.PageBreak));
        Write(section, QStringLiteral("Append"), CheckText(f.Append));
        break;
    case rtHTML:
        Write(section, QStringLiteral("BGColor"), ColorNumberToText(f.BGColor));
        for (int i = 0; i < ReportStyleCount; ++i)
            SaveStyle(section, i, false, f.Styles[size_t(i)]);
        Write(section, QStringLiteral("HorzRuler"), CheckText(f.HorizontalRulers));
        break;
    case rtRTF:
        for (int i = 0; i < ReportStyleCount; ++i)
            SaveStyle(section, i, true, f.Styles[size_t(i)]);
        Write(section, QStringLiteral("PageBreak"), CheckText(f.PageBreak));
        break;
    default:
        break;
    }
}
