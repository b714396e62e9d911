#pragma once
// Small windows laid out at fixed design positions, given in twips, around a picture
// that may be larger or smaller than the box designed for it.
#include <QRect>

class QPixmap;
class QWidget;

struct TwipsPlace {
    int left, top, width, height;
};

// Puts a control at its design place moved by (dx, dy) and widened by grow. A label or
// button is never made smaller than its text needs (a right-aligned label grows to the
// left, so its right edge stays).
void PlaceControl(QWidget *control, const TwipsPlace &place, int dx = 0, int dy = 0, int grow = 0);

// A window whose picture box was designed at `box` in a client area of the given size
// (twips): the box takes the picture's size, the window keeps its margins right of and
// below the box, and dx, dy say by how much the box grew.
struct PictureGrowth {
    QRect box;          // pixels
    QSize client;       // pixels
    int dx = 0, dy = 0; // twips
};
PictureGrowth GrowAroundPicture(const TwipsPlace &box, int clientWidth, int clientHeight, const QPixmap &picture);
