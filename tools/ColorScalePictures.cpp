/*
 * Builds the gradient pictures and the value labels for the SRM, HCU and combined colour scales.
 * Each picture comes from a table of colour stops, each stop a label value at a fraction of the
 * labelled span. ColorScalePicture places every stop on a pixel column through ScalePictureColumn
 * and fills each column with one colour. That colour follows the SRM colour curve between two
 * stops and is corrected to meet both stops' colours exactly. ColorScaleLabels gives the labels:
 * for the combined scale, the top row comes from the same stop table.
 */
#include "tools/ColorScalePictures.h"

#include "core/Scales.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// A stop: a label value on the picture's own scale, its fraction of the labelled span, and the
// colour under that label.
struct Stop {
    int value;
    double fraction;
    int r, g, b;
};

// width is the picture's width in pixels; rightEdge is the colour of its last column.
struct Picture {
    int width;
    QRgb rightEdge;
    std::vector<Stop> stops; // the colours under the value labels of the picture's own scale
};

const int PictureHeight = 75;

// HCU and combined get their own tables; any other code, ScaleSRM included, gets the SRM table.
const Picture &PictureOf(int scale)
{
    static const Picture srm{300,
                             qRgb(41, 0, 0),
                             {{0, 0.0, 255, 255, 255},
                              {5, 0.1, 255, 202, 87},
                              {10, 0.2, 208, 83, 0},
                              {15, 0.3, 122, 27, 0},
                              {20, 0.4, 85, 9, 0},
                              {25, 0.5, 73, 4, 0},
                              {30, 0.6, 67, 1, 0},
                              {35, 0.7, 62, 0, 0},
                              {40, 0.8, 55, 0, 0},
                              {45, 0.9, 49, 0, 0},
                              {50, 1.0, 42, 0, 0}}};
    static const Picture hcu{300,
                             qRgb(0, 0, 0),
                             {{0, 0.0, 255, 255, 255},
                              {30, 0.1, 116, 24, 0},
                              {60, 0.2, 73, 4, 0},
                              {90, 0.3, 64, 1, 0},
                              {120, 0.4, 55, 0, 0},
                              {150, 0.5, 47, 0, 0},
                              {180, 0.6, 37, 0, 0},
                              {210, 0.7, 28, 0, 0},
                              {240, 0.8, 19, 0, 0},
                              {270, 0.9, 9, 0, 0},
                              {300, 1.0, 0, 0, 0}}};
    static const Picture both{235,
                              qRgb(0, 0, 0),
                              {{0, 0.0, 255, 255, 255},
                               {3, 0.09, 255, 234, 149},
                               {8, 0.18, 255, 182, 53},
                               {14, 0.27, 239, 114, 0},
                               {21, 0.36, 172, 53, 0},
                               {28, 0.45, 123, 28, 0},
                               {36, 0.54, 99, 16, 0},
                               {47, 0.63, 82, 8, 0},
                               {90, 0.72, 67, 1, 0},
                               {161, 0.81, 46, 0, 0},
                               {230, 0.91, 22, 0, 0},
                               {300, 1.0, 1, 0, 0}}};
    return scale == ScaleHCU ? hcu : scale == ScaleBoth ? both : srm;
}

// Eleven labels: label i has value i × step and fraction i / 10, so a step of 5 runs from 0 to 50
// and a step of 30 from 0 to 300.
QList<ScaleLabel> Evenly(int step)
{
    QList<ScaleLabel> labels;
    for (int i = 0; i <= 10; ++i)
        labels.append({i * step, i / 10.0});
    return labels;
}

using Rgb = std::array<double, 3>;

// The colour of an SRM value by the SRM picture's colours, held at its ends.
Rgb SRMColour(double srm)
{
    // The SRM picture's stops double as the SRM colour curve, interpolated linearly between
    // neighbouring stops.
    const std::vector<Stop> &stops = PictureOf(ScaleSRM).stops;
    const auto rgb = [](const Stop &s) { return Rgb{double(s.r), double(s.g), double(s.b)}; };
    // Written as !(srm > front) so that NaN, zero and negative values all get the first stop's
    // colour (white).
    if (!(srm > stops.front().value))
        return rgb(stops.front());
    for (size_t i = 1; i < stops.size(); ++i) {
        if (srm <= stops[i].value) {
            // For example, an srm of 12.5 lies between 10 (208,83,0) and 15 (122,27,0). Then t is
            // 0.5, giving (165,55,0).
            const double t = (srm - stops[i - 1].value) / (stops[i].value - stops[i - 1].value);
            const Rgb a = rgb(stops[i - 1]);
            const Rgb b = rgb(stops[i]);
            return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
        }
    }
    return rgb(stops.back());
}

} // namespace

// Maps fraction 0 to 144 twips (12 inside the left edge at 132). Fraction 1 maps to 144 + 5688 =
// 5832, which is 48 inside the right edge at 5880.
double ScaleLabelCentreTwips(double f)
{
    return ScalePictureLeft + 12 + f * (ScalePictureWidth - 60);
}

// For a 300-pixel picture, fraction 0.5 gives 2856 twips from the left edge; 2856 × 300 / 5748 =
// 149.06, floored to column 149. Fraction 1 gives column 297.
int ScalePictureColumn(double f, int pictureWidth)
{
    const double x = ScaleLabelCentreTwips(f) - ScalePictureLeft;
    return int(std::floor(x * pictureWidth / ScalePictureWidth));
}

ScaleLabels ColorScaleLabels(int scale)
{
    switch (scale) {
    case ScaleHCU:
        return {QStringLiteral("HCU"), QStringLiteral("HCU"), Evenly(30), Evenly(30)};
    case ScaleBoth: {
        // The combined scale's top labels are the HCU values of its picture's stops, so they line
        // up with the colour changes. The bottom SRM labels come from their own list.
        ScaleLabels both{QStringLiteral("HCU"), QStringLiteral("SRM"), {}, {}};
        for (const Stop &s : PictureOf(ScaleBoth).stops)
            both.top.append({s.value, s.fraction});
        both.bottom = {{0, 0.0},   {3, 0.09},  {6, 0.18},  {9, 0.27},  {12, 0.37},
                       {15, 0.46}, {17, 0.55}, {21, 0.64}, {34, 0.73}, {50, 0.82}};
        return both;
    }
    default:
        return {QStringLiteral("SRM"), QStringLiteral("SRM"), Evenly(5), Evenly(5)};
    }
}

QImage ColorScalePicture(int scale)
{
    const Picture &p = PictureOf(scale);
    // Between two labels a column takes its value by its place, and its colour from the
    // SRM colours of that value, bent to meet both labels' colours exactly. So the HCU
    // pictures darken as beer does, not along a straight line from white to brown.
    struct ColumnStop {
        int column;
        double value; // on the picture's own scale
        Rgb rgb;
    };
    // The combined picture's stop values are HCU values too, so it also goes through MCUToSRM.
    const bool hcu = scale != ScaleSRM;
    const auto beer = [hcu](double value) { return SRMColour(hcu ? MCUToSRM(value) : value); };
    std::vector<ColumnStop> stops;
    // An extra white stop at column 0 gives the first real stop (also column 0) a left neighbour.
    stops.push_back({0, 0.0, {255, 255, 255}});
    for (const Stop &s : p.stops)
        stops.push_back(
            {ScalePictureColumn(s.fraction, p.width), double(s.value), {double(s.r), double(s.g), double(s.b)}});
    const Stop &last = p.stops.back();
    // A closing stop at the last column holds the last label value in the rightEdge colour. For
    // SRM that is column 299, after the 1.0 label at column 297.
    stops.push_back({p.width - 1,
                     double(last.value),
                     {double(qRed(p.rightEdge)), double(qGreen(p.rightEdge)), double(qBlue(p.rightEdge))}});

    QImage image(p.width, PictureHeight, QImage::Format_RGB32);
    // Columns only grow, so k only moves forward. The k + 1 guard stops k at the closing stop, so
    // b always exists.
    size_t k = 1;
    for (int c = 0; c < p.width; ++c) {
        while (k + 1 < stops.size() && stops[k].column < c)
            ++k;
        const ColumnStop &a = stops[k - 1];
        const ColumnStop &b = stops[k];
        // Two stops on one column, as at column 0, would divide by zero; t = 1 takes b's colour
        // instead.
        const double t = b.column > a.column ? double(c - a.column) / (b.column - a.column) : 1.0;
        const Rgb shape = beer(a.value + t * (b.value - a.value));
        const Rgb shapeA = beer(a.value);
        const Rgb shapeB = beer(b.value);
        int rgb[3];
        for (int i = 0; i < 3; ++i) {
            // At t = 0 the two shapeA terms cancel to a.rgb, and at t = 1 the result is b.rgb.
            // Between them, the curve's own shape adds a correction that fades from one stop to
            // the other. For SRM the curve is linear between the same stops, so the corrections
            // are zero there.
            const double v = shape[i] + (1 - t) * (a.rgb[i] - shapeA[i]) + t * (b.rgb[i] - shapeB[i]);
            // The corrections can push a channel below 0 or above 255, so each channel is clamped
            // after rounding.
            rgb[i] = std::clamp(int(std::lround(v)), 0, 255);
        }
        const QRgb colour = qRgb(rgb[0], rgb[1], rgb[2]);
        for (int y = 0; y < PictureHeight; ++y)
            image.setPixel(c, y, colour);
    }
    return image;
}
