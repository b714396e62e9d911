#pragma once
// Where a line of the printed sheet breaks: how much of a text goes on a line with a given
// room left. The search looks only as far ahead as a line can reach, so a long paragraph
// wraps at a cost that grows with its length, not with the square or cube of it.
#include <QSizeF>
#include <QStringView>

#include <functional>

// Widths are sums of device dots divided by the resolution; an exact fit must fit.
inline constexpr double SheetTolerance = 1e-9;

// The size in inches of a piece of text in the font in use.
using PieceMeasure = std::function<QSizeF(QStringView)>;

// Characters of text, from its start, that go on a line with `room` inches left: the
// longest piece that fits (width <= room + SheetTolerance) among those ending with a blank
// and the whole text; when none fits, as many characters as fit (at least one) when the
// line is empty, else -1 (nothing goes on this line). An empty text gives 0 when it fits,
// else -1. wholeFits, when given, is a second test the whole text may pass instead.
//
// A text of up to 256 characters is measured whole first, since most pieces fit whole;
// beyond that, a piece is never measured beyond the reach of the line: once a piece is
// wider than the room by eight heights of the font, no longer piece is taken to come back
// within it (kerning, ligatures and joined glyphs take back far less than that).
int FittingLength(QStringView text, double room, bool lineEmpty, const PieceMeasure &measure,
                  const std::function<bool(double)> &wholeFits = {});

// FittingLength's piece and its size as measured in finding it (none for -1), so that the
// caller draws it without measuring it again. A text that fits whole is measured once.
struct FittingPiece {
    int Length = -1;
    QSizeF Size;
};
FittingPiece FitPiece(QStringView text, double room, bool lineEmpty, const PieceMeasure &measure,
                      const std::function<bool(double)> &wholeFits = {});

// How wide a piece may be measured on a line with `room` inches left, in a font of that
// height: beyond it no longer piece is taken to fit.
double SheetReach(double room, double height);

// The largest n in [1, count] whose width(n) fits in room (with SheetTolerance), or 0:
// the longest of a text's shortened forms that fits, found from the short end and measured
// no further than reach.
qsizetype LongestFitting(qsizetype count, const std::function<double(qsizetype)> &width, double room, double reach);
