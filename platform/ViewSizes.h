#pragma once
// Sizes that show the texts of item views whole on this platform's fonts, which are wider
// than the ones the design sizes in twips were made for.
#include <QSize>

class QComboBox;
class QTreeView;
class QTreeWidget;
class QWidget;

// The tree's one column keeps the width of its widest shown text, so no name is cut short
// with "…"; a tree narrower than that scrolls sideways instead.
void FitTreeColumn(QTreeView &tree);
// The width a tree needs to show every item whole at its depth, as if every branch were
// open; its frame and vertical scroll bar included.
int TreeWidthForAllItems(const QTreeWidget &tree);
// The width of a vertical scroll bar.
int ScrollBarExtent(const QWidget &widget);
// Opens the combo box's list as wide as its longest entry (within the screen), which an
// editable combo box otherwise opens only as wide as itself. Call after filling it.
void FitDropDownList(QComboBox &combo);
// A window size held within the free area of the screen the window shows on (its
// parent's, else the primary one), leaving room for the window manager's frame.
QSize WithinScreen(const QWidget &window, const QSize &size);
