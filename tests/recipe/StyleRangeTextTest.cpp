// The text of a style's ranges beside the figures they judge.
#include "recipe/StyleRangeText.h"

#include <gtest/gtest.h>

TEST(StyleRangeTextTest, FormatsEachShapeOfRange)
{
    // A null QVariant leaves that end open: no low bound gives "<= hi", no high bound gives ">=
    // lo", and neither bound gives empty text.
    const QVariant none;
    struct Case {
        QVariant lo;
        QVariant hi;
        const char *format;
        const char *lowFormat;
        const char *expected;
    };
    const Case cases[] = {
        {4.5, 6.0, "0.0 abv", "0.0", "4.5 - 6.0 abv"},
        {10.0, 20.0, "0 SRM", "0", "10 - 20 SRM"},
        {none, 1.06, "0.##0", "0.##0", "<= 1.060"},
        {1.01, none, "0.##0", "0.##0", ">= 1.010"},
        {12.0, 12.0, "0 SRM", "0", "12 SRM"},
        {5.0, 5.0, "0.0 abv", "0.0", "5.0 abv"},
        {none, none, "0", "0", ""},
        {2.25, 2.75, "0.0", "0.0", "2.3 - 2.8"},
        {0.0, 0.0, "0", "0", "0"},
    };
    // The low figure uses lowFormat and the high figure uses format, so a unit appears once. Equal
    // ends collapse to a single figure in the full format. In the 2.25 / 2.75 row the halves round
    // away from zero, to 2.3 and 2.8.
    for (const Case &c : cases) {
        EXPECT_EQ(StyleRangeText(c.lo, c.hi, QString::fromLatin1(c.format), QString::fromLatin1(c.lowFormat)),
                  QString::fromUtf8(c.expected))
            << c.expected;
    }
}
