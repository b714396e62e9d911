#pragma once
// The state report's lines on the named controls of one window (a document window or the
// modal dialog), every key starting with the window's prefix ("doc0.", "dlg."):
//
//   <name>                  what it shows: the text of a box or label, 1 or 0 for a check
//                           box, option button or toggle, a button's caption, a drop-down
//                           list's text, a group box's title, a slider's value, a tab strip's
//                           page, a calendar's date
//   <name>.count            entries of a drop-down list or item view; rows of a grid (fixed rows too)
//   <box>.selected          the text selected in a text box, while it has any
//   <view>.rows, .selected, .current   an item view's texts ("|" between them): its first
//                           column, with the rows of open tree branches
//   <grid><row>             a grid row's cells, "|" between them (a check-box cell: its check code)
//   <grid>.current          "row,col"; <grid>.editing 1 or 0; <grid>.editText
//   <grid>.spare            pixels of the grid's width right of its last column (below 0
//                           where the columns reach past it)
//   at.<name>               "x,y" on the screen where a click reaches it (a check box's or option
//                           button's mark); empty while it is hidden or disabled. So are:
//   at.<view>.<text>, at.<view>.header.<caption>, at.<tabs>.tab<n>, at.<grid><row>_<col>,
//   at.<calendar>.day<d> (the days of the month shown)
//
// A name that two widgets of the window share is given as "<holder>.<name>", the holder
// being the nearest named widget around it. Item views other than grids are reported
// while they are shown; everything else while hidden too.
#include <QRect>
#include <QString>

class QWidget;

QString ReportLine(const QString &key, QString value);
QString ReportFlag(bool on);
// "x,y" of the centre of an area of a widget (all of it by default); "" while it is
// hidden or disabled.
QString ReportPosition(const QWidget *w, QRect local = {});
QString ControlLines(const QWidget *window, const QString &prefix);
