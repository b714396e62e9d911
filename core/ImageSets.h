#pragma once
// The program's three icon sets, drawn by us as SVG (core/images) and rendered at each
// set's sizes. Every set has the same pictures: the toolbar list, the small and large
// lists that tree and list views name by key, and a picture array for buttons. The
// setting IconStyle chooses the set: 0 gives set 1, 1 set 2, any other value set 3.
// Rendered pictures are kept for the rest of the run.
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

enum class ImageList { Toolbar, Small, Large };

// Indexes of the picture array.
enum PictureIndex : int {
    PicAdd = 0, // recipe chooser: Add, Remove, Move to Top, Move Up, Move Down, Move to Bottom
    PicRemove = 1,
    PicMoveTop = 2,
    PicMoveUp = 3,
    PicMoveDown = 4,
    PicMoveBottom = 5,
    PicBack = 6, // open/save dialog: Back, Up One Level, Create New Folder, List, Details
    PicUpOneLevel = 7,
    PicNewFolder = 8,
    PicViewList = 9,
    PicViewDetails = 10,
    PicFirst = 11, // record navigator: first, previous, next, last
    PicPrevious = 12,
    PicNext = 13,
    PicLast = 14,
    PictureCount = 15,
};

// The set (1 to 3) that an IconStyle value chooses.
int IconSetForStyle(int iconStyle);

// The keys of a list, in list order.
const QStringList &ImageKeys(ImageList list);

// Side in pixels of the square pictures of a list, or of the picture array, in a set.
int ImageSize(int set, ImageList list);
int PictureSize(int set);

// The picture of a key in a list of the set that iconStyle chooses; a null pixmap for a
// key the list does not hold.
QPixmap ListImage(int iconStyle, ImageList list, const QString &key);
QIcon ListIcon(int iconStyle, ImageList list, const QString &key);
// A key of the small and large lists as one icon holding both pictures, so a view or a
// title bar takes the size nearest to its own; an empty icon for a key neither list holds.
QIcon KeyIcon(int iconStyle, const QString &key);

// A picture of the array (PictureIndex) of the set that iconStyle chooses; null outside 0..14.
QPixmap PictureImage(int iconStyle, int index);

// Renders a drawing of core/images at any size, in the paints of a set (1 to 3).
// A drawing is one or more layers joined by "+", each the name of an SVG file, with
// optional suffixes: ":h" mirrors it left to right, ":v" turns it upside down, and
// "@a=b" paints with paint b where the file names paint a. An unknown name gives a
// null pixmap.
QPixmap DrawnImage(const QString &drawing, QSize size, int set);
