#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QScreen *ScreenOrPrimary(const QScreen *screen)
{
    if (screen)
        return screen;
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}

double SaneDpi(double dpi)
{
    // A screen that reports no DPI would divide by zero; fall back to the usual 96.
    return (std::isfinite(dpi) && dpi > 0.0) ? dpi : 96.0;
}

// Rounded to a whole number inside the int range: a position read from a hand-edited
// settings file may be huge or not a number, and lround would then give no defined value.
int RoundToInt(double v)
{
    if (std::isnan(v))
        return 0;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return int(std::lround(std::clamp(v, lo, hi)));
}

} // namespace

double LogicalDpiX(const QScreen *screen)
{
    const QScreen *s = ScreenOrPrimary(screen);
    return SaneDpi(s ? s->logicalDotsPerInchX() : 96.0);
}

double LogicalDpiY(const QScreen *screen)
{
    const QScreen *s = ScreenOrPrimary(screen);
    return SaneDpi(s ? s->logicalDotsPerInchY() : 96.0);
}

int TwipsToPixels(double twips, double dpi)
{
    return RoundToInt(twips * SaneDpi(dpi) / TwipsPerInch);
}

int PixelsToTwips(double pixels, double dpi)
{
    return RoundToInt(pixels * TwipsPerInch / SaneDpi(dpi));
}

int TwipsToPixelsX(double twips, const QScreen *screen)
{
    return TwipsToPixels(twips, LogicalDpiX(screen));
}
int TwipsToPixelsY(double twips, const QScreen *screen)
{
    return TwipsToPixels(twips, LogicalDpiY(screen));
}
int PixelsToTwipsX(double pixels, const QScreen *screen)
{
    return PixelsToTwips(pixels, LogicalDpiX(screen));
}
int PixelsToTwipsY(double pixels, const QScreen *screen)
{
    return PixelsToTwips(pixels, LogicalDpiY(screen));
}

QRect TwipsRect(double left, double top, double width, double height)
{
    return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}
