#pragma once
// Window positions and sizes are kept in twips (1440 to the inch) in the settings;
// widgets work in pixels. The conversion uses the screen's logical DPI on each axis.
#include <QRect>

class QScreen;

constexpr double TwipsPerInch = 1440.0;

// Logical DPI of the given screen (the primary one when null); 96 without a screen.
double LogicalDpiX(const QScreen *screen = nullptr);
double LogicalDpiY(const QScreen *screen = nullptr);

// Conversions at an explicit DPI; results are rounded to the nearest whole number and
// held inside the int range (a value that is not a number gives 0).
int TwipsToPixels(double twips, double dpi);
int PixelsToTwips(double pixels, double dpi);

int TwipsToPixelsX(double twips, const QScreen *screen = nullptr);
int TwipsToPixelsY(double twips, const QScreen *screen = nullptr);
int PixelsToTwipsX(double pixels, const QScreen *screen = nullptr);
int PixelsToTwipsY(double pixels, const QScreen *screen = nullptr);

// A rectangle given in twips, in pixels of the primary screen.
QRect TwipsRect(double left, double top, double width, double height);
