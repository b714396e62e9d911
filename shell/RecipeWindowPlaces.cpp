/*
 * Pure decisions over rectangles and sizes, with no state kept between calls. InsideArea is the
 * clamp beneath WithinRoom and, through it, PlaceBack; RoomBesides unites the frames not being
 * placed and passes that union to RoomBeside, while ClearOfBars, TilePlaces and MinimisedRows each
 * work from the area and frames they are given.
 */
#include "shell/RecipeWindowPlaces.h"

#include <algorithm>

QRect InsideArea(const QRect &window, const QRect &area)
{
    // Example: pos 90 and size 30 in start 0 and length 100 give clamp(90, 0, 70) = 70; size 120
    // there gives 0.
    auto inside = [](int pos, int size, int start, int length) {
        return size <= length ? std::clamp(pos, start, start + length - size) : start;
    };
    return QRect(QPoint(inside(window.x(), window.width(), area.x(), area.width()),
                        inside(window.y(), window.height(), area.y(), area.height())),
                 window.size());
}

QRect WithinRoom(const QRect &place, const QRect &room)
{
    return InsideArea(QRect(place.topLeft(), place.size().boundedTo(room.size())), room);
}

QSize RoomBeside(QSize free, const QRect &others, QSize bars)
{
    const int acrossHeight = bars.height(), downWidth = bars.width();
    auto pastWidth = [&](int width) { return others.isValid() && (others.left() < 0 || others.right() >= width); };
    auto pastHeight = [&](int height) { return others.isValid() && (others.top() < 0 || others.bottom() >= height); };
    bool acrossBar = pastWidth(free.width()), downBar = pastHeight(free.height());
    // Example with free 800x600 and both bars 16: others reaching right to 810 and bottom to 590
    // need the bar across; the height left is then 584, so 590 needs the bar down too, giving
    // 784x584.
    if (acrossBar && !downBar)
        downBar = pastHeight(free.height() - acrossHeight);
    if (downBar && !acrossBar)
        acrossBar = pastWidth(free.width() - downWidth);
    if (acrossBar)
        free.rheight() -= acrossHeight;
    if (downBar)
        free.rwidth() -= downWidth;
    return free;
}

QRect RoomBesides(const AreaPlaces &area, const QList<qsizetype> &placed)
{
    // Minimised frames follow the area's bottom edge and call for no bar.
    QRect others;
    // Frames being placed are left out, since the room is what they share; hidden frames call for
    // no bar either.
    for (qsizetype i = 0; i < area.frames.size(); ++i) {
        const FramePlace &other = area.frames.at(i);
        if (!placed.contains(i) && other.shown && !other.minimised)
            others |= other.geometry;
    }
    return QRect(QPoint(0, 0), RoomBeside(area.free, others, area.bars));
}

QList<qsizetype> MadeNormalTogether(const QList<FramePlace> &frames, qsizetype frame, bool uncovering)
{
    QList<qsizetype> together{frame};
    if (!uncovering)
        return together;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const FramePlace &other = frames.at(i);
        if (i != frame && other.shown && !other.minimised && !other.maximised && other.recipe)
            together.append(i);
    }
    return together;
}

QRect PlaceBack(const KeptPlace &kept, QSize free, const QRect &room)
{
    const QRect within = WithinRoom(kept.place, room);
    // Example: kept in 800x600 with free now 700x600: x and width come from the clamped place,
    // while y and height stay as kept.
    const bool across = !kept.in.isValid() || free.width() < kept.in.width();
    const bool down = !kept.in.isValid() || free.height() < kept.in.height();
    return QRect(across ? within.x() : kept.place.x(), down ? within.y() : kept.place.y(),
                 across ? within.width() : kept.place.width(), down ? within.height() : kept.place.height());
}

QRect ClearOfBars(QRect place, const QRect &room, const QList<FramePlace> &frames, qsizetype self)
{
    // Each pass ends above the bars it covered, higher than before, until it covers none or
    // no room is left above them.
    for (;;) {
        // One past the room's bottom marks that no bar is covered; each intersecting minimised bar
        // lowers the limit to its top.
        int limit = room.bottom() + 1;
        for (qsizetype i = 0; i < frames.size(); ++i) {
            const FramePlace &bar = frames.at(i);
            if (i != self && bar.shown && bar.minimised && bar.geometry.intersects(place))
                limit = std::min(limit, bar.geometry.top());
        }
        if (limit > room.bottom() || limit <= room.top())
            return place;
        // Example: room 0..599, place y 400 height 300, a bar at 560: the height stays 300, y
        // becomes 260, and the next pass finds the bar uncovered.
        const int height = std::min(place.height(), limit - room.top());
        place = QRect(place.x(), std::clamp(place.y(), room.top(), limit - height), place.width(), height);
    }
}

QList<QRect> TilePlaces(Qt::Orientation orientation, const QRect &area, int count)
{
    QList<QRect> tiles;
    for (int i = 0; i < count; ++i) {
        if (orientation == Qt::Horizontal) {
            // Each edge comes from the same formula, so tiles share edges and the remainder
            // spreads: height 100 in 3 gives 33, 33, 34.
            const int top = area.top() + area.height() * i / count;
            tiles.append(QRect(area.left(), top, area.width(), area.top() + area.height() * (i + 1) / count - top));
        } else {
            const int left = area.left() + area.width() * i / count;
            tiles.append(QRect(left, area.top(), area.left() + area.width() * (i + 1) / count - left, area.height()));
        }
    }
    return tiles;
}

BarRows MinimisedRows(qsizetype count, QSize bar, const QRect &area)
{
    BarRows rows;
    if (count <= 0)
        return rows;
    // A width of at least 1 keeps the division defined; perRow of at least 1 puts one bar per row
    // in an area narrower than a bar.
    bar.setWidth(std::max(bar.width(), 1));
    const qsizetype perRow = std::max(area.width() / bar.width(), 1);
    for (qsizetype i = 0; i < count; ++i)
        rows.places.append(QRect(area.left() + int(i % perRow) * bar.width(),
                                 area.bottom() + 1 - int(i / perRow + 1) * bar.height(), bar.width(), bar.height()));
    rows.height = int((count + perRow - 1) / perRow) * bar.height();
    return rows;
}
