/*
 * Converts colour numbers to QColor and back, and to and from the decimal text kept in settings. A
 * number with the top bit set goes through SlotForSystemIndex to a palette group and role of the
 * running application. Any other number is split into its red, green and blue bytes.
 * NumberFromColor always gives a plain number, so a system colour turned into a QColor and back is
 * stored as the RGB the palette showed then.
 */
#include "platform/Colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <cstdint>

namespace {

struct PaletteSlot {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Several indices share one palette entry: scroll bar, active border and button face all give the
// active Button colour. An index not listed, such as 25, falls to the active Window colour.
PaletteSlot SlotForSystemIndex(int index)
{
    switch (index) {
    case SysColorScrollBar:
        return {QPalette::Active, QPalette::Button};
    case SysColorDesktop:
        return {QPalette::Active, QPalette::Dark};
    case SysColorActiveCaption:
        return {QPalette::Active, QPalette::Highlight};
    case SysColorInactiveCaption:
        return {QPalette::Inactive, QPalette::Highlight};
    case SysColorMenu:
        return {QPalette::Active, QPalette::Window};
    case SysColorWindow:
        return {QPalette::Active, QPalette::Base};
    case SysColorWindowFrame:
        return {QPalette::Active, QPalette::Shadow};
    case SysColorMenuText:
        return {QPalette::Active, QPalette::WindowText};
    case SysColorWindowText:
        return {QPalette::Active, QPalette::Text};
    case SysColorCaptionText:
        return {QPalette::Active, QPalette::HighlightedText};
    case SysColorActiveBorder:
        return {QPalette::Active, QPalette::Button};
    case SysColorInactiveBorder:
        return {QPalette::Inactive, QPalette::Button};
    case SysColorAppWorkspace:
        return {QPalette::Active, QPalette::Dark};
    case SysColorHighlight:
        return {QPalette::Active, QPalette::Highlight};
    case SysColorHighlightText:
        return {QPalette::Active, QPalette::HighlightedText};
    case SysColorButtonFace:
        return {QPalette::Active, QPalette::Button};
    case SysColorButtonShadow:
        return {QPalette::Active, QPalette::Dark};
    // Grey text is taken as the palette's text colour for disabled widgets.
    case SysColorGrayText:
        return {QPalette::Disabled, QPalette::Text};
    case SysColorButtonText:
        return {QPalette::Active, QPalette::ButtonText};
    case SysColorInactiveCaptionText:
        return {QPalette::Inactive, QPalette::HighlightedText};
    case SysColorButtonHighlight:
        return {QPalette::Active, QPalette::Light};
    case SysColor3DDarkShadow:
        return {QPalette::Active, QPalette::Shadow};
    case SysColor3DLight:
        return {QPalette::Active, QPalette::Midlight};
    case SysColorInfoText:
        return {QPalette::Active, QPalette::ToolTipText};
    case SysColorInfoBackground:
        return {QPalette::Active, QPalette::ToolTipBase};
    case SysColorHotLight:
        return {QPalette::Active, QPalette::Link};
    case SysColorGradientActiveCaption:
        return {QPalette::Active, QPalette::Highlight};
    case SysColorGradientInactiveCaption:
        return {QPalette::Inactive, QPalette::Highlight};
    case SysColorMenuHighlight:
        return {QPalette::Active, QPalette::Highlight};
    case SysColorMenuBar:
        return {QPalette::Active, QPalette::Window};
    default:
        return {QPalette::Active, QPalette::Window};
    }
}

} // namespace

QColor ColorFromNumber(ColorNumber number)
{
    if (IsSystemColorNumber(number)) {
        // Only the low byte names the index: 0x80000005 gives 5, the window colour, and the bits
        // between are not looked at.
        const PaletteSlot slot = SlotForSystemIndex(int(number & 0xFF));
        QColor c = QGuiApplication::palette().color(slot.group, slot.role);
        // Palette colours may carry transparency, which a colour number cannot hold, so the result
        // is made opaque.
        c.setAlpha(255);
        return c;
    }
    // For example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(RedOf(number), GreenOf(number), BlueOf(number));
}

ColorNumber NumberFromColor(const QColor &color)
{
    // An HSV or CMYK colour is converted first, so red(), green() and blue() read real channels.
    const QColor rgb = color.toRgb();
    return RGBNumber(rgb.red(), rgb.green(), rgb.blue());
}

QString ColorNumberToText(ColorNumber number)
{
    // Read as signed, 0x8000000F (button face) is written as -2147483633.
    if (IsSystemColorNumber(number))
        return QString::number(qint32(number));
    return QString::number(number);
}

bool ColorNumberFromText(const QString &text, ColorNumber &number)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    // The range from INT32_MIN to UINT32_MAX takes both the signed and the unsigned spelling of
    // the same number.
    if (!ok || v < qint64(INT32_MIN) || v > qint64(UINT32_MAX))
        return false;
    // Keeping the low 32 bits turns a negative value into its two's complement: -2147483633
    // becomes 0x8000000F.
    number = ColorNumber(quint32(qint64(v) & 0xFFFFFFFF));
    return true;
}
