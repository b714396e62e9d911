#pragma once
// Test failures show rectangles as place and size.
#include <QRect>

#include <ostream>

inline void PrintTo(const QRect &rect, std::ostream *os)
{
    *os << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}
