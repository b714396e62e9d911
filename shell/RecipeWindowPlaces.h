#pragma once
// Where a recipe window goes: inside the frame area, back at its normal place within the
// room it has and clear of the minimised bars, the windows made normal with it, the tiles of
// Tile and the rows of minimised bars. Plain decisions over places and sizes: the frames and
// the Window menu read the area, ask here and put the windows there.
#include <QList>
#include <QRect>

// What the rules read of a frame in the area.
struct FramePlace {
    QRect geometry;
    bool shown = true;
    bool minimised = false;
    bool maximised = false;
    bool recipe = true; // the frame of a recipe window
};
// What they read of the area: its size without the scroll bars it shows (free), the room
// those bars take (the height of the bar across, the width of the bar down), and its frames
// in the order they opened.
struct AreaPlaces {
    QSize free;
    QSize bars;
    QList<FramePlace> frames;
};

// On each axis where the window fits in the area it lies wholly inside; where it does not,
// it starts at the area's edge.
QRect InsideArea(const QRect &window, const QRect &area);
// A normal place put back within room: no larger than the room, and inside it.
QRect WithinRoom(const QRect &place, const QRect &room);

// The room windows placed together can take without reaching under a scroll bar: the area
// without the bars it shows (free), less the bars that the others (where they lie together,
// invalid for none) call for by reaching past it, where one bar's room may call for the
// other as the area decides itself. bars: the height of the bar across, the width of the bar
// down.
QSize RoomBeside(QSize free, const QRect &others, QSize bars);
// The part of the area the frames at `placed` (among area.frames) can take together without
// reaching under a scroll bar: the scroll bars the other frames call for take their room.
QRect RoomBesides(const AreaPlaces &area, const QList<qsizetype> &placed);

// The frames made normal together with the one at `frame`, itself first: made normal from
// maximised by the brewer (uncovering), the normal recipe frames beneath it, shown, too.
QList<qsizetype> MadeNormalTogether(const QList<FramePlace> &frames, qsizetype frame, bool uncovering);

// A normal place and the size of the area (without its scroll bars) it was given in; an
// invalid size where that is not known.
struct KeptPlace {
    QRect place;
    QSize in;
};
// Where a window comes back to normal: on each axis where the area (free) has shrunk since
// it was given its place, or where that is not known, within the room and no larger than it;
// on the others where the brewer left it, even partly outside the area.
QRect PlaceBack(const KeptPlace &kept, QSize free, const QRect &room);
// A window back from minimised covers none of the other minimised bars (frames other than
// the one at `self`): where it would, it ends above them, within the room, shorter where it
// must be.
QRect ClearOfBars(QRect place, const QRect &room, const QList<FramePlace> &frames, qsizetype self);

// Tile's places for count windows in the area: horizontal tiles lie one above the other
// across the whole width, vertical tiles stand side by side, together filling the area.
QList<QRect> TilePlaces(Qt::Orientation orientation, const QRect &area, int count);

// Minimised bars of one size laid out in rows along the bottom of the area, left to right
// and then a row higher (places left to right; mirror them for a right-to-left layout), and
// the height of those rows.
struct BarRows {
    QList<QRect> places;
    int height = 0;
};
BarRows MinimisedRows(qsizetype count, QSize bar, const QRect &area);
