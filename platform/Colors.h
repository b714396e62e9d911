#pragma once
// Colour numbers as the settings and the colour routines hold them: red + 256 * green
// + 65536 * blue. A number with the top bit set names a system colour by index (the
// low byte), which is taken from the application palette when it is turned into a
// QColor, so it follows the desktop theme.
#include <QColor>
#include <QString>
#include <QtGlobal>

using ColorNumber = quint32;

constexpr ColorNumber SystemColorFlag = 0x80000000u;

// The classic system colour indices that settings may name.
enum SystemColorIndex : int {
    SysColorScrollBar = 0,
    SysColorDesktop = 1,
    SysColorActiveCaption = 2,
    SysColorInactiveCaption = 3,
    SysColorMenu = 4,
    SysColorWindow = 5,
    SysColorWindowFrame = 6,
    SysColorMenuText = 7,
    SysColorWindowText = 8,
    SysColorCaptionText = 9,
    SysColorActiveBorder = 10,
    SysColorInactiveBorder = 11,
    SysColorAppWorkspace = 12,
    SysColorHighlight = 13,
    SysColorHighlightText = 14,
    SysColorButtonFace = 15,
    SysColorButtonShadow = 16,
    SysColorGrayText = 17,
    SysColorButtonText = 18,
    SysColorInactiveCaptionText = 19,
    SysColorButtonHighlight = 20,
    SysColor3DDarkShadow = 21,
    SysColor3DLight = 22,
    SysColorInfoText = 23,
    SysColorInfoBackground = 24,
    SysColorHotLight = 26,
    SysColorGradientActiveCaption = 27,
    SysColorGradientInactiveCaption = 28,
    SysColorMenuHighlight = 29,
    SysColorMenuBar = 30,
};

constexpr ColorNumber RGBNumber(int red, int green, int blue)
{
    return ColorNumber(red & 0xFF) | (ColorNumber(green & 0xFF) << 8) | (ColorNumber(blue & 0xFF) << 16);
}
constexpr int RedOf(ColorNumber n)
{
    return int(n & 0xFF);
}
constexpr int GreenOf(ColorNumber n)
{
    return int((n >> 8) & 0xFF);
}
constexpr int BlueOf(ColorNumber n)
{
    return int((n >> 16) & 0xFF);
}

constexpr bool IsSystemColorNumber(ColorNumber n)
{
    return (n & SystemColorFlag) != 0;
}
constexpr ColorNumber SystemColorNumber(int index)
{
    return SystemColorFlag | ColorNumber(index & 0xFF);
}

// Opaque QColor for a colour number; system colours come from the application palette
// (an unknown index gives the palette's window colour).
QColor ColorFromNumber(ColorNumber number);

// Plain colour number of a QColor (alpha is dropped); never a system colour.
ColorNumber NumberFromColor(const QColor &color);

// Decimal text as settings keep it. System colours are written as the signed 32-bit
// number ("-2147483633"), the form older settings files hold.
QString ColorNumberToText(ColorNumber number);

// Reads a colour number written either signed or unsigned; returns false and leaves
// number unchanged when the text is not a whole number in 32-bit range.
bool ColorNumberFromText(const QString &text, ColorNumber &number);
