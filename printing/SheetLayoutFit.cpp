#include "printing/SheetLayoutFit.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// How far beyond the room a piece may be measured, in heights of the font.
constexpr double ReachHeights = 8.0;
// The first piece measured when looking for the reach of a line, in characters.
constexpr qsizetype FirstProbe = 32;
// A text no longer than this is measured whole first: most pieces of a sheet fit whole, and
// a longer one seldom does (a line of 8-point text holds some 130 characters). A long
// paragraph's rest is longer, so its lines still measure only what they can reach.
constexpr qsizetype WholeFirst = 256;

// Sizes by length, each measured once; widths are what the searches compare.
class Widths
{
public:
    explicit Widths(std::function<QSizeF(qsizetype)> measure) : m_measure(std::move(measure)) {}

    double operator()(qsizetype length) { return Size(length).width(); }

    QSizeF Size(qsizetype length)
    {
        const auto found = m_sizes.find(length);
        return found != m_sizes.end() ? found->second : m_sizes[length] = m_measure(length);
    }

private:
    std::function<QSizeF(qsizetype)> m_measure;
    std::map<qsizetype, QSizeF> m_sizes;
};

// The shortest of lengths 32, 64, ... up to size found wider than reach (nothing from it
// on fits), or size + 1.
qsizetype ReachLimit(qsizetype size, Widths &width, double reach)
{
    for (qsizetype probe = std::min(FirstProbe, size);; probe = std::min(2 * probe, size)) {
        if (width(probe) > reach)
            return probe;
        if (probe == size)
            return size + 1;
    }
}

// The index of the largest of `count` ascending lengths whose piece fits, or -1. A
// bisection finds a piece that fits followed by one that does not; the pieces after it are
// then tried in turn until one is beyond reach, since a narrower piece may follow a wider.
template <typename Length, typename Fits>
qsizetype LargestFitting(qsizetype count, Length length, Fits fits, Widths &width, double reach)
{
    qsizetype lo = -1, hi = count;
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        (fits(length(mid)) ? lo : hi) = mid;
    }
    for (qsizetype i = hi; i < count; ++i) {
        if (fits(length(i)))
            lo = i;
        else if (width(length(i)) > reach)
            break;
    }
    return lo;
}

qsizetype LongestFitting(qsizetype count, Widths &width, double room, double reach)
{
    const qsizetype limit = ReachLimit(count, width, reach);
    return 1
           + LargestFitting(
               std::min(count, limit - 1), [](qsizetype i) { return i + 1; },
               [&](qsizetype n) { return width(n) <= room + SheetTolerance; }, width, reach);
}

} // namespace

double SheetReach(double room, double height)
{
    return room + SheetTolerance + ReachHeights * height;
}

qsizetype LongestFitting(qsizetype count, const std::function<double(qsizetype)> &width, double room, double reach)
{
    Widths widths([&](qsizetype n) { return QSizeF(width(n), 0.0); });
    return LongestFitting(count, widths, room, reach);
}

int FittingLength(QStringView text, double room, bool lineEmpty, const PieceMeasure &measure,
                  const std::function<bool(double)> &wholeFits)
{
    return FitPiece(text, room, lineEmpty, measure, wholeFits).Length;
}

FittingPiece FitPiece(QStringView text, double room, bool lineEmpty, const PieceMeasure &measure,
                      const std::function<bool(double)> &wholeFits)
{
    const qsizetype size = text.size();
    Widths width([&](qsizetype length) { return measure(text.left(length)); });
    const auto fits = [&](qsizetype n) {
        const double w = width(n);
        return w <= room + SheetTolerance || (n == size && wholeFits && wholeFits(w));
    };
    const auto piece = [&](qsizetype n) { return FittingPiece{int(n), width.Size(n)}; };
    // The whole text is the longest piece of all: when it fits, it is the line's.
    if (size <= WholeFirst && fits(size))
        return piece(size);
    if (size == 0)
        return {};

    // The font's height sets the reach.
    const double reach = SheetReach(room, width.Size(std::min(FirstProbe, size)).height());
    const qsizetype limit = ReachLimit(size, width, reach);

    // Pieces ending with a blank, and the whole text, short of the limit.
    std::vector<qsizetype> ends;
    for (qsizetype i = 0; i < std::min(size, limit - 1); ++i)
        if (text[i] == QLatin1Char(' '))
            ends.push_back(i + 1);
    if (size < limit && (ends.empty() || ends.back() != size))
        ends.push_back(size);
    const qsizetype found = LargestFitting(
        qsizetype(ends.size()), [&](qsizetype i) { return ends[size_t(i)]; }, fits, width, reach);
    if (found >= 0)
        return piece(ends[size_t(found)]);
    if (!lineEmpty)
        return {};
    // No such piece fits: as many characters as fit, up to the shortest of those pieces.
    return piece(std::max<qsizetype>(LongestFitting(ends.empty() ? limit - 1 : ends.front(), width, room, reach), 1));
}
