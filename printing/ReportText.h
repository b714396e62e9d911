#pragma once
// The texts of report values in the units chosen for a report, and the escapes, colours
// and font sizes of HTML and rich-text report files.
#include "platform/Colors.h"

#include <QRegularExpression>
#include <QString>
#include <QVariant>

#include <optional>

enum class VolumeUnit { AsIs, Gallons, Liters };
enum class GravityUnit { SpecificGravity, Plato };
enum class AlcoholUnit { ByVolume, ByWeight };

struct ReportUnits {
    VolumeUnit Volume = VolumeUnit::AsIs;
    GravityUnit Gravity = GravityUnit::SpecificGravity;
    AlcoholUnit Alcohol = AlcoholUnit::ByVolume;
};

// The value texts are none where the number to write cannot be computed or is past the
// double range: the report then leaves the value out.
//
// A specific gravity as "1.048" or "11.899° Plato"; empty for null. A field left empty is
// stored as 0 and written as "0.000".
std::optional<QString> FormatGravity(const QVariant &gravity, GravityUnit unit);
// The alcohol text as stored ("4.7% abv"), or by weight from its number and the final
// gravity ("3.7% abw"; "?" when the text holds no number). None also without a final gravity.
std::optional<QString> FormatAlcohol(const QVariant &abvText, const QVariant &finalGravity, AlcoholUnit unit);
// A volume as typed, or from its value in US gallons ("24.60 Liters"); empty for a null value.
std::optional<QString> FormatVolume(const QVariant &text, const QVariant &gallons, VolumeUnit unit);

// A line break of any platform: CR LF, LF or CR.
const QRegularExpression &AnyLineBreak();

// &, ", < and > as entities; line breaks as <BR> line ends.
QString HtmlEscape(const QString &text);
// Backslashes and braces escaped, characters beyond ASCII as \uN with a "?" for readers
// that cannot show them, line breaks as \par.
QString RtfEscape(const QString &text);
// "#RRGGBB" with its double quotes.
QString HtmlColor(ColorNumber color);
// "\redR\greenG\blueB;"
QString RtfColor(ColorNumber color);
// The HTML size number of a point size: (points - 6) div 2, never below 0.
QString HtmlFontSize(int points);
// "\fs" and the size in half points.
QString RtfFontSize(int points);
