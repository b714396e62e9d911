/*
 * Turns design places given in twips into pixel geometry for controls, widening labels and buttons
 * to fit their text. It also works out how a picture box and its window change when a picture of
 * another size fills the box, returning pixel rects and twips deltas that callers pass on to
 * PlaceControl.
 */
#include "shell/TwipsPlacement.h"

#include "platform/Twips.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>

void PlaceControl(QWidget *control, const TwipsPlace &place, int dx, int dy, int grow)
{
    QRect r = TwipsRect(place.left + dx, place.top + dy, place.width + grow, place.height);
    auto *label = qobject_cast<QLabel *>(control);
    // Only labels and buttons are adjusted. With a size hint of 120 px against an 80 px rect, a
    // right-aligned label moves its left edge 40 px left while other controls widen to 120; either
    // way the height is at least the hint's.
    if (label || qobject_cast<QAbstractButton *>(control)) {
        const QSize hint = control->sizeHint();
        if (hint.width() > r.width()) {
            if (label && (label->alignment() & Qt::AlignRight))
                r.setLeft(r.right() + 1 - hint.width());
            else
                r.setWidth(hint.width());
        }
        r.setHeight(qMax(r.height(), hint.height()));
    }
    control->setGeometry(r);
}

PictureGrowth GrowAroundPicture(const TwipsPlace &box, int clientWidth, int clientHeight, const QPixmap &picture)
{
    // The margins stay in twips; the picture's device-independent pixels are converted to twips so
    // the growth dx, dy and the new client size use the same units before TwipsRect turns them
    // into pixels.
    const int rightMargin = clientWidth - box.left - box.width;
    const int bottomMargin = clientHeight - box.top - box.height;
    const QSize size = picture.deviceIndependentSize().toSize();
    const int width = PixelsToTwipsX(size.width());
    const int height = PixelsToTwipsY(size.height());
    PictureGrowth g;
    g.box = TwipsRect(box.left, box.top, width, height);
    g.client = TwipsRect(0, 0, box.left + width + rightMargin, box.top + height + bottomMargin).size();
    g.dx = width - box.width;
    g.dy = height - box.height;
    return g;
}
