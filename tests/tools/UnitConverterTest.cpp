// The unit converter: every unit against the others, and the window that converts while
// the user types.
#include "ToolWindowTest.h"

#include "core/SharedRoutines.h"
#include "tools/UnitConversion.h"
#include "tools/frmConvertUnits.h"

#include <QComboBox>
#include <QLabel>

namespace {

// One case: the unit type, the 1-based box numbers to convert from and to, the input value, and
// the text expected once RoundValue has rounded the result.
struct Conversion {
    int type, from, to;
    double value;
    const char *shown; // rounded to 6 places as the boxes show it
};

// Each case calls ConvertUnit directly, so a changed factor fails here before any window test
// does. The ounce-to-gram case sets the route: 453.59 grams per pound divided by 16 ounces per
// pound gives 28.349375.
TEST(UnitConversion, ConvertsEveryTypeAsTheBoxesShowIt)
{
    const Conversion cases[] = {
        {UnitMass, 1, 2, 1, "16"},
        {UnitMass, 1, 6, 1, "0.45359"},
        {UnitMass, 1, 7, 1, "453.59"},
        {UnitMass, 6, 1, 1, "2.204634"},
        {UnitMass, 6, 7, 1, "1000"},
        {UnitMass, 2, 7, 1, "28.349375"}, // through the pound, not 28.35
        {UnitVolume, 1, 2, 1.5, "6"},
        {UnitVolume, 1, 8, 1.5, "5.6775"},
        {UnitVolume, 4, 1, 0.75, "0.046875"},
        {UnitVolume, 8, 1, 1, "0.264201"},
        {UnitVolume, 8, 9, 1, "1000"},
        {UnitVolume, 7, 9, 1, "4.928385"},
        {UnitGravity, 6, 1, 12, "1.04841"},
        {UnitGravity, 1, 6, 1, "0"},
        {UnitTemperature, 1, 2, -40, "-40"},
        {UnitTemperature, 1, 6, -40, "233.15"},
        {UnitTemperature, 6, 1, 0, "-459.67"},
        {UnitTemperature, 2, 1, 100, "212"},
        {UnitTemperature, 6, 2, 0, "-273.15"},
        {UnitPressure, 2, 1, 1, "14.6959"},
        {UnitPressure, 2, 6, 1, "101.324659"},
        {UnitPressure, 2, 7, 1, "101324.659396"},
        {UnitPressure, 6, 7, 1, "1000"},
    };
    // The type and the two box numbers are streamed into every failure, since the loop alone would
    // not show which case broke.
    for (const Conversion &c : cases) {
        double result = 0;
        ASSERT_TRUE(ConvertUnit(c.type, c.from, c.to, c.value, result)) << c.type << ": " << c.from << "->" << c.to;
        // The expected texts have no trailing zeros ("1000", "16", "0"), so RoundValue is expected
        // to drop them as well as round.
        EXPECT_EQ(RoundValue(result, 6).toStdString(), c.shown) << c.type << ": " << c.from << "->" << c.to;
    }
}

// A refused conversion must leave result alone: it starts at 7 and must still be 7 after all four
// refusals. Mass box 3 and gravity box 2 are boxes those types do not use. Box 1 to box 9
// multiplies by 3785000 (1.5 becomes 5677.5 in the window test), so 1e307 goes past the largest
// double.
TEST(UnitConversion, RefusesUnusedBoxesAndResultsBeyondDoubles)
{
    double result = 7;
    EXPECT_FALSE(ConvertUnit(UnitMass, 1, 3, 1, result));
    EXPECT_FALSE(ConvertUnit(UnitGravity, 2, 1, 1, result));
    EXPECT_FALSE(ConvertUnit(UnitVolume, 1, 9, 1e307, result));
    EXPECT_FALSE(ConvertUnit(UnitGravity, 1, 6, 1e120, result));
    EXPECT_DOUBLE_EQ(result, 7);
}

// Shows one converter window before each test. Boxes are numbered 1 to 9, the same numbering
// ConvertUnit uses.
class ConverterWindow : public ::testing::Test
{
protected:
    void SetUp() override { ShowActive(window); }

    // Maps box n to Text[n - 1], so n must be 1 to 9.
    QLineEdit *Box(int n) { return window.Text[size_t(n - 1)]; }
    // Lists only the visible boxes, as "label=text". One comparison therefore checks which boxes a
    // type uses, their captions and their contents, and boxes hidden by the type change do not
    // appear.
    QStringList Shown()
    {
        QStringList shown;
        for (int n = 1; n <= 9; ++n)
            if (Box(n)->isVisible())
                shown << window.Label[size_t(n - 1)]->text() + "=" + Box(n)->text();
        return shown;
    }
    // Relies on the combo's item index being equal to the unit type code.
    void ChooseType(int type) { window.cmbType->setCurrentIndex(type); }

    frmConvertUnits window;
};

TEST_F(ConverterWindow, OpensOnMassWithFourEmptyBoxes)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Convert Units"));
    EXPECT_EQ(window.cmbType->currentText(), QStringLiteral("Mass/Weight"));
    EXPECT_TRUE(window.cmbType->hasFocus());
    EXPECT_EQ(Shown(), QStringList({"Pounds=", "Ounces=", "Kilograms=", "Grams="}));
}

// A conversion runs on every keystroke. "1 1/2" reads as 1.5, which gives 6 in box 2 (1.5 × 4),
// and box 9 shows 1000 times box 8.
TEST_F(ConverterWindow, ConvertsWhileTypingAndKeepsTheTypedText)
{
    TypeInto(Box(1), QStringLiteral("1"));
    EXPECT_EQ(Shown(), QStringList({"Pounds=1", "Ounces=16", "Kilograms=0.45359", "Grams=453.59"}));

    ChooseType(UnitVolume);
    TypeInto(Box(1), QStringLiteral("1 1/2"));
    EXPECT_EQ(Box(1)->text(), QStringLiteral("1 1/2"));
    EXPECT_EQ(Box(2)->text(), QStringLiteral("6"));
    EXPECT_EQ(Box(8)->text(), QStringLiteral("5.6775"));
    EXPECT_EQ(Box(9)->text(), QStringLiteral("5677.5"));

    // "~" and anything from "(" on are not part of the number.
    TypeInto(Box(2), QStringLiteral("~8 (about)"));
    // "~8" in box 2 reads as 8, and 8 / 4 gives 2 in box 1.
    EXPECT_EQ(Box(1)->text(), QStringLiteral("2"));

    // Emptying a box empties every other one.
    TypeInto(Box(2), QString());
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(Box(n)->text(), QString()) << n;
}

// The value 2 typed under mass must not survive into the temperature boxes.
TEST_F(ConverterWindow, ChangingTheTypeRelabelsAndEmptiesTheBoxes)
{
    TypeInto(Box(1), QStringLiteral("2"));
    ChooseType(UnitTemperature);
    // The captions keep their "\n" line breaks, so the expected texts must include them exactly.
    EXPECT_EQ(Shown(), QStringList({"Degrees\nFahrenheit=", "Degrees\nCelsius\n(Centigrade)=", "Kelvin="}));
    TypeInto(Box(1), QStringLiteral("-40"));
    EXPECT_EQ(Shown(), QStringList({"Degrees\nFahrenheit=-40", "Degrees\nCelsius\n(Centigrade)=-40", "Kelvin=233.15"}));

    ChooseType(UnitPressure);
    TypeInto(Box(2), QStringLiteral("1"));
    // One atmosphere typed in box 2 fills the other three boxes with the same figures the
    // ConvertUnit pressure cases expect.
    EXPECT_EQ(Shown(), QStringList({"Pounds per\nSquare Inch=14.6959", "Atmospheres=1", "Kilopascals=101.324659",
                                    "Pascals=101324.659396"}));
    ChooseType(UnitGravity);
    // Gravity uses only boxes 1 and 6, and the type change empties them even though the pressure
    // boxes held values.
    EXPECT_EQ(Shown(), QStringList({"Specific Gravity=", "Degrees Plato="}));
    TypeInto(Box(6), QStringLiteral("12"));
    EXPECT_EQ(Box(1)->text(), QStringLiteral("1.04841"));
}

// The "5" keystroke of "5 gal" converts to 20 in box 2 (5 × 4). The characters typed after it
// leave that result in place.
TEST_F(ConverterWindow, ATextThatIsNoPlainNumberConvertsNothingAndIsRefusedOnLeaving)
{
    ChooseType(UnitVolume);
    TypeInto(Box(1), QStringLiteral("2"));
    TypeInto(Box(1), QStringLiteral("5 gal"));
    EXPECT_EQ(Box(2)->text(), QStringLiteral("20")); // the values of "5", the last valid number, stay
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Invalid numeric value!"), vbOK, QStringLiteral("Error"));
        // Moving the focus away from the box must raise exactly one error message, which the
        // script answers with OK.
        MoveFocusTo(Box(2));
    }
    // The refused box takes the focus back with its whole text selected, ready to be typed over.
    EXPECT_TRUE(Box(1)->hasFocus());
    EXPECT_EQ(Box(1)->text(), QStringLiteral("5 gal"));
    EXPECT_EQ(Box(1)->selectedText(), QStringLiteral("5 gal"));
    EXPECT_EQ(Box(2)->text(), QStringLiteral("20")); // the move away converted nothing either
}

// Blanks around the number are trimmed, a Tab is not: it is part of the text, which then is
// no plain number, and a box holding only a Tab is not empty.
TEST(ConverterBlanks, OnlyBlanksAreTrimmed)
{
    // One row per pasted text, checked both right after the paste and after leaving the box.
    struct Case {
        int type, box;
        const char *earlier; // a valid number typed first
        const char *text;    // then pasted over it
        int other;
        const char *otherShows; // the other box afterwards
        bool refused;           // on leaving the box
    };
    // Box 7 holds 1000 times box 6, so the earlier "1000" shows 1 and " 10000 " shows 10. In mass,
    // the earlier 2 in box 1 shows 32 in box 2, and that 32 stays unless the pasted text trims to
    // empty.
    const Case cases[] = {
        {UnitPressure, 7, "1000", " 10000 ", 6, "10", false},
        {UnitPressure, 7, "1000", "10\t", 6, "1", true},
        {UnitPressure, 7, "1000", "\t10", 6, "1", true},
        {UnitMass, 1, "2", "\t", 2, "32", true},
        {UnitMass, 1, "2", " \t ", 2, "32", true},
        {UnitMass, 1, "2", "   ", 2, "", false},
    };
    for (const Case &c : cases) {
        // Tabs are written as <Tab> in failure messages, since a raw Tab cannot be seen there.
        SCOPED_TRACE(QString::fromLatin1(c.text).replace(u'\t', QStringLiteral("<Tab>")).toStdString());
        // A fresh window for each case, so no box keeps text or focus from the case before.
        frmConvertUnits window;
        ShowActive(window);
        window.cmbType->setCurrentIndex(c.type);
        QLineEdit *box = window.Text[size_t(c.box - 1)];
        QLineEdit *other = window.Text[size_t(c.other - 1)];
        TypeInto(box, QString::fromLatin1(c.earlier));
        // Pasting sets the whole text in one step, so no prefix such as "10" is converted on the
        // way, unlike typing.
        PasteInto(box, QString::fromLatin1(c.text));
        ASSERT_EQ(box->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(other->text(), QString::fromLatin1(c.otherShows));
        {
            ScriptedMessages boxes;
            if (c.refused)
                boxes.expect(QStringLiteral("Invalid numeric value!"), vbOK, QStringLiteral("Error"));
            MoveFocusTo(other);
        }
        // The focus stays in the box exactly when its text was refused.
        EXPECT_EQ(box->hasFocus(), c.refused);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.text));
    }
}

TEST_F(ConverterWindow, AConversionThatFailsChangesNoBox)
{
    ChooseType(UnitVolume);
    TypeInto(Box(1), QStringLiteral("2"));
    // Gallons to teaspoons overflows a double; the boxes keep the values of one input.
    PasteInto(Box(1), QStringLiteral("1") + QString(307, u'0'));
    // Neither an infinite nor a NaN figure may ever be written into a box.
    for (int n = 2; n <= 9; ++n) {
        EXPECT_FALSE(Box(n)->text().contains(QStringLiteral("inf"))) << n;
        EXPECT_FALSE(Box(n)->text().contains(QStringLiteral("nan"))) << n;
    }
    // These are the 2 typed first: 2 × 4 in box 2 and 2 × 768 in box 7.
    EXPECT_EQ(Box(2)->text(), QStringLiteral("8"));
    EXPECT_EQ(Box(7)->text(), QStringLiteral("1536"));
    MoveFocusTo(Box(2)); // leaving tries again and stops as quietly
    EXPECT_EQ(Box(7)->text(), QStringLiteral("1536"));
}

TEST_F(ConverterWindow, EnteringABoxSelectsItsText)
{
    TypeInto(Box(1), QStringLiteral("3"));
    // Entering a box by a focus move selects all of its text.
    MoveFocusTo(Box(7));
    EXPECT_EQ(Box(7)->selectedText(), Box(7)->text());
    // The click lands 2 pixels from the left edge, where it would normally place the caret, yet
    // the whole text must still be selected: 3 × 16 = 48.
    QTest::mouseClick(Box(2), Qt::LeftButton, {}, QPoint(2, Box(2)->height() / 2));
    Settle();
    EXPECT_TRUE(Box(2)->hasFocus());
    EXPECT_EQ(Box(2)->selectedText(), QStringLiteral("48"));
}

TEST_F(ConverterWindow, EnterAndEscapeClose)
{
    TypeInto(Box(1), QStringLiteral("3"));
    // Return closes the window even with a value typed in a box.
    QTest::keyClick(Box(1), Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());

    // A second window is needed, because the first one is already closed.
    frmConvertUnits other;
    ShowActive(other);
    QTest::keyClick(other.Text[0], Qt::Key_Escape);
    EXPECT_FALSE(other.isVisible());
}

} // namespace
