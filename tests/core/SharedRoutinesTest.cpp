/*
 * Tests small shared helpers: RoundValue and RoundValueWithUnit, which round a number in place and
 * return its shortest text; the readers of yes/no style text; and the checks for whether a widget
 * is a text box or grid and whether it can take edits now. Non-finite numbers are left unrounded
 * and yield no text. The control tests build real Qt widgets and a FlexGrid, and change their
 * read-only, enabled and parent state between checks.
 */
#include "QStringPrinter.h"

#include "core/SharedRoutines.h"
#include "platform/FlexGrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Digits of 0 or below act as two decimals: {2.346, 0} gives 2.35 and {3.14159, -2} gives 3.14.
// The variable passed in is rounded too, and the text drops trailing zeros, so 7.04 to one decimal
// is "7".
TEST(RoundValue, RoundsInPlaceAndGivesShortestText)
{
    struct Row {
        double in;
        int digits;
        double value;
        const char *text;
    } rows[] = {
        {2.346, 0, 2.35, "2.35"},
        {0.125, 0, 0.13, "0.13"}, // a half goes away from zero
        {-0.125, 0, -0.13, "-0.13"},
        {-0.125, 2, -0.13, "-0.13"},
        {1.2, 0, 1.2, "1.2"},
        {7.04, 1, 7, "7"},
        {0.12345, 3, 0.123, "0.123"},
        {1.0005, 3, 1.001, "1.001"},
        {2.675, 2, 2.68, "2.68"}, // binary 2.67499999... still rounds on its 15-digit form
        {5, 0, 5, "5"},
        {0.004, 0, 0, "0"},
        {-0.004, 0, 0, "0"}, // never "-0"
        {1.23456789, 6, 1.234568, "1.234568"},
        {3.14159, -2, 3.14, "3.14"}, // digits below 1 mean two decimals
        {123456.789, 1, 123456.8, "123456.8"},
    };
    for (const Row &r : rows) {
        double v = r.in;
        const QString text = RoundValue(v, r.digits);
        EXPECT_EQ(text, QString::fromLatin1(r.text)) << r.in << " digits " << r.digits;
        EXPECT_DOUBLE_EQ(v, r.value) << r.in << " digits " << r.digits;
    }
}

// Infinity yields an empty text and stays infinite.
TEST(RoundValue, NonFiniteValueIsLeftAlone)
{
    double v = std::numeric_limits<double>::infinity();
    EXPECT_EQ(RoundValue(v, 2), QString());
    EXPECT_TRUE(std::isinf(v));
}

// RoundValueWithUnit appends the unit exactly as given, leading space included. For infinite or
// NaN input it gives nullopt instead of a text and leaves the value unchanged; 1e300 × 1e10
// overflows to infinity.
TEST(RoundValue, WithAUnitOnlyWhenThereIsANumber)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double in;
        int digits;
        const char *unit;
        std::optional<QString> text;
        double value;
    };
    const Row rows[] = {
        {4.004, 0, " lbs.", QStringLiteral("4 lbs."), 4.0},
        {1.2345, 3, " grams", QStringLiteral("1.235 grams"), 1.235},
        {1e300 * 1e10, 0, " lbs.", std::nullopt, inf},
        {-inf, 3, " grams", std::nullopt, -inf},
    };
    for (const Row &r : rows) {
        double v = r.in;
        EXPECT_EQ(RoundValueWithUnit(v, r.digits, QLatin1String(r.unit)), r.text) << r.in;
        EXPECT_DOUBLE_EQ(v, r.value) << r.in;
    }
    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(RoundValueWithUnit(nan, 0, QStringLiteral(" oz.")), std::nullopt);
    EXPECT_TRUE(std::isnan(nan));
}

// The words yes, no, true, false, on, off, checked and unchecked are recognised in any case, and
// so are numbers. Blanks are allowed around a number but not around a word, and single letters and
// fractions are not recognised.
TEST(BooleanText, RecognisedTexts)
{
    for (const char *t : {"yes", "Unchecked", "0", "2.5", "TRUE", "false", "On", "off", "NO", "checked", "-1", " 1 "})
        EXPECT_TRUE(IsBooleanText(QString::fromLatin1(t))) << t;
    for (const char *t : {" yes", "yes ", "maybe", "", "1/2", "Y", "T"})
        EXPECT_FALSE(IsBooleanText(QString::fromLatin1(t))) << t;
}

TEST(BooleanText, Values)
{
    // Any nonzero number counts as true, 0.5 and -1 included. 0.0 is false, and so is any text
    // that is not recognised.
    for (const char *t : {"on", "Checked", "-1", "0.5", "TRUE", "yes", "1"})
        EXPECT_TRUE(BooleanFromText(QString::fromLatin1(t))) << t;
    for (const char *t : {"off", "0", "maybe", "FALSE", "Unchecked", "no", "", "0.0", " yes"})
        EXPECT_FALSE(BooleanFromText(QString::fromLatin1(t))) << t;
}

TEST(EditControl, TextBoxes)
{
    QLineEdit line;
    QTextEdit rich;
    QPlainTextEdit plain;
    // All three kinds of text box behave alike here.
    for (QWidget *w : std::initializer_list<QWidget *>{&line, &rich, &plain}) {
        EXPECT_TRUE(IsEditableControl(w));
        EXPECT_TRUE(CanEditControl(w));
    }

    line.setReadOnly(true);
    rich.setReadOnly(true);
    plain.setReadOnly(true);
    for (QWidget *w : std::initializer_list<QWidget *>{&line, &rich, &plain}) {
        EXPECT_TRUE(IsEditableControl(w)) << "locked is still a text box";
        EXPECT_FALSE(CanEditControl(w)) << "locked text box";
    }

    QLineEdit disabled;
    disabled.setEnabled(false);
    EXPECT_TRUE(IsEditableControl(&disabled));
    EXPECT_FALSE(CanEditControl(&disabled));

    // A box inside a disabled window cannot take edits either.
    QWidget parent;
    // Owned by parent, which deletes it. Disabling parent also disables the child, so
    // CanEditControl must report false even though the child itself was never disabled.
    auto *child = new QLineEdit(&parent);
    parent.setEnabled(false);
    EXPECT_FALSE(CanEditControl(child));
}

TEST(EditControl, Grids)
{
    FlexGrid grid;
    EXPECT_TRUE(IsEditableControl(&grid));
    EXPECT_TRUE(CanEditControl(&grid));
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers); // per-cell rules are not consulted
    EXPECT_TRUE(CanEditControl(&grid));
    grid.setEnabled(false);
    EXPECT_TRUE(IsEditableControl(&grid));
    EXPECT_FALSE(CanEditControl(&grid));
}

TEST(EditControl, OtherControlsAreNotEditable)
{
    QCheckBox check;
    QListWidget list;
    QWidget plain;
    for (QObject *o : std::initializer_list<QObject *>{&check, &list, &plain}) {
        EXPECT_FALSE(IsEditableControl(o));
        EXPECT_FALSE(CanEditControl(o));
    }
    // A null pointer is neither editable nor able to take edits.
    EXPECT_FALSE(IsEditableControl(nullptr));
    EXPECT_FALSE(CanEditControl(nullptr));
}
