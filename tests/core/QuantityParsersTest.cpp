// The validating quantity parsers, their refusals, and the boxes a window shows for them.
#include "core/QuantityParsers.h"

#include "ScriptedMessages.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Reader = ParsedQuantity (*)(const QString &);

// As a validator takes a typed quantity: the value when accepted, otherwise the
// parser's refusal shown unless quiet.
bool Take(Reader read, const QString &text, double &value, bool quiet)
{
    const ParsedQuantity parsed = read(text);
    // On refusal the caller's variable is left as it was, which is why the tests seed it with a
    // value such as -42 or 42 before calling.
    if (!parsed.accepted()) {
        if (!quiet)
            MsgBox(parsed.RefusalBox());
        return false;
    }
    // Only an accepted result writes the caller's variable.
    value = parsed.value;
    return true;
}

// One row of the shared table that all three table tests run through: the parser, its name for
// traces, the typed text and the expected outcome.
struct ParserCase {
    Reader read;
    const char *name;
    const char *text;
    bool ok;
    double value;        // checked when ok
    const char *message; // shown when !ok ("" when none)
};

// Expands to the function followed by its own name as a string literal, filling both read and name
// of a row: P(ParseVolume) gives ParseVolume, "ParseVolume".
#define P(f) f, #f

// A cubic in p that gives exactly 1 at p = 0 and about 1.04841 at p = 12. ExactConversions
// compares the parser's result for "12 P" with this using EXPECT_EQ, so the result must be
// bit-identical to the parser's; regrouping these terms can change the last bit.
double platoToSG(double p)
{
    return (p * 0.000013488) * p + (p * 0.0038661 + 1) + ((p * 0.000000043074) * p) * p;
}

// An empty message: the tests look at its first character, so a row with kNoMsg expects no box.
const char *const kNoMsg = "";

// As the rows show, volumes come back in gallons, time in minutes and temperature in Fahrenheit:
// "2 qt" gives 0.5, "1:30 h" gives 90 and "100 C" gives 212. Empty or blank volume text is
// accepted as 0, while a typed 0 is refused as not positive; a weight of 0 is accepted. A bare
// gravity of 12 is taken as it stands. Unreadable text gets the "valid" message, and a number out
// of range gets the "positive", "percentage" or "reasonable" one.
const ParserCase kParserCases[] = {
    {P(ParseVolume), "", true, 0, kNoMsg},
    {P(ParseVolume), "   ", true, 0, kNoMsg},
    {P(ParseVolume), "0", false, 0, "Please enter a positive volume"},
    {P(ParseVolume), "19 L", true, 19 / 3.785, kNoMsg},
    {P(ParseVolume), "2 qt", true, 0.5, kNoMsg},
    {P(ParseVolume), "5 lb", false, 0, "Please enter a valid volume"},
    {P(ParseVolume), "5 gal", true, 5, kNoMsg},
    {P(ParseVolume), "3785 ml", true, 1, kNoMsg},
    {P(ParseVolume), "16 oz", true, 0.125, kNoMsg},
    {P(ParseVolume), "1/0", false, 0, "Please enter a valid volume"},
    {P(ParseVolume), "1/0 gal", false, 0, "Please enter a valid volume"},
    {P(ParseVolume), "2 1/0", false, 0, "Please enter a valid volume"},
    {P(ParseVolume), "5e2", false, 0, "Please enter a valid volume"},
    {P(ParseVolume), "0x10", false, 0, "Please enter a valid volume"},
    {P(ParseVolume), "5,5", false, 0, "Please enter a valid volume"},
    {P(ParseVolume), "1,000 gal", false, 0, "Please enter a valid volume"},
    {P(ParseVolume), "-1", false, 0, "Please enter a positive volume"},
    {P(ParseGravity), "1.048", true, 1.048, kNoMsg},
    {P(ParseGravity), "12 P", true, platoToSG(12), kNoMsg},
    {P(ParseGravity), "12", true, 12, kNoMsg},
    {P(ParseGravity), "0", false, 0, "Please enter a positive gravity"},
    {P(ParseGravity), "heavy", false, 0, "Please enter a valid gravity"},
    {P(ParseGravity), "1.05e0", false, 0, "Please enter a valid gravity"},
    {P(ParsePercent), "100", true, 100, kNoMsg},
    {P(ParsePercent), "0%", true, 0, kNoMsg},
    {P(ParsePercent), "100.01", false, 0, "Please enter a percentage (0 to 100)"},
    {P(ParsePercent), "1/2", false, 0, "Please enter a valid percentage"},
    {P(ParsePercent), "1/0", false, 0, "Please enter a valid percentage"},
    {P(ParseWeightPounds), "8 oz", true, 0.5, kNoMsg},
    {P(ParseWeightPounds), "1 kg", true, 1000 / 453.59, kNoMsg},
    {P(ParseWeightPounds), "5 lb 4 oz", true, 5.25, kNoMsg},
    {P(ParseWeightPounds), "0", true, 0, kNoMsg},
    {P(ParseWeightPounds), "-1", false, 0, "Please enter a positive weight"},
    {P(ParseWeightPounds), "1/0 lb", false, 0, "Please enter a valid weight"},
    {P(ParseWeightGrams), "1 lb 8 oz", true, 1.5 * 453.59, kNoMsg},
    {P(ParseWeightGrams), "16 oz", true, 16 * 28.35, kNoMsg},
    {P(ParseWeightGrams), "1 kg", true, 1000, kNoMsg},
    {P(ValidateWeightOunces), "-2", false, 0, "Please enter a positive weight"},
    {P(ValidateWeightOunces), "1 kg", true, 35.274, kNoMsg},
    {P(ValidateWeightOunces), "1 lb", true, 16, kNoMsg},
    {P(ValidateWeightOunces), "", true, 0, kNoMsg},
    {P(ValidateWeightOunces), "a lot", false, 0, "Please enter a valid weight"},
    {P(ParseTime), "1:30", true, 1.5, kNoMsg},
    {P(ParseTime), "1:30 h", true, 90, kNoMsg},
    {P(ParseTime), "90 s", true, 1.5, kNoMsg},
    {P(ParseTime), "0", true, 0, kNoMsg},
    {P(ParseTime), "soon", false, 0, "Please enter a valid length of time"},
    {P(ParseTime), "-5", false, 0, "Please enter a positive time"},
    {P(ParseTemperature), "0", true, 0, kNoMsg},
    {P(ParseTemperature), "212", true, 212, kNoMsg},
    {P(ParseTemperature), "-1", false, 0, "Please enter a reasonable temperature"},
    {P(ParseTemperature), "20 C", true, 68, kNoMsg},
    {P(ParseTemperature), "100 C", true, 212, kNoMsg},
    {P(ParseTemperature), "101 C", false, 0, "Please enter a reasonable temperature"},
    {P(ParseTemperature), "300 K", true, (300 - 273.15) * 9 / 5 + 32, kNoMsg},
    {P(ParseTemperature), "warm", false, 0, "Please enter a valid temperature"},
    {P(ParsePressure), "1 atm", true, 14.6959, kNoMsg},
    {P(ParsePressure), "100 kPa", true, 100 / 6.894757, kNoMsg},
    {P(ParsePressure), "12", true, 12, kNoMsg},
    {P(ParsePressure), "-3 psi", false, 0, "Please enter a positive pressure"},
    {P(ParsePressure), "lots", false, 0, "Please enter a valid pressure"},
};

#undef P // each file of a batch reads the ones before it

// Runs every row through Take with boxes allowed. A row with a message scripts exactly one box
// answered with OK; a row without one expects none.
TEST(QuantityParsers, TableWithMessages)
{
    for (const ParserCase &c : kParserCases) {
        // Names the parser and the text in any failure, since one test body covers every row.
        SCOPED_TRACE(std::string(c.name) + " «" + c.text + "»");
        // A fresh recorder for each row, so a box from one row never counts against the next.
        ScriptedMessages boxes;
        if (*c.message)
            boxes.expect(QString::fromUtf8(c.message), vbOK, QStringLiteral("Invalid Entry"));
        // No accepted row expects -42, so an accepted row that failed to write the value would
        // fail the check below.
        double v = -42;
        const bool ok = Take(c.read, QString::fromUtf8(c.text), v, false);
        EXPECT_EQ(ok, c.ok);
        // Checked only when the row and the call agree on acceptance, so a wrong acceptance is
        // reported once, by the line above, not twice.
        if (c.ok && ok) {
            // A relative tolerance with a floor: 1e-9 for values up to 1, and 1e-9 × |value| above
            // that, for example 2.12e-7 for 212.
            EXPECT_NEAR(v, c.value, 1e-9 * std::max(1.0, std::fabs(c.value)));
        }
        // The scripted box must actually have been shown, and only once.
        EXPECT_EQ(boxes.shown().size(), *c.message ? 1 : 0);
        for (const MessageRequest &r : boxes.shown())
            EXPECT_EQ(r.style, int(vbOKOnly)); // OK only, no icon
    }
}

// The same rows with quiet set. Acceptance must not change, and no row may show a box, not even a
// row that has a message.
TEST(QuantityParsers, QuietShowsNothing)
{
    for (const ParserCase &c : kParserCases) {
        SCOPED_TRACE(std::string(c.name) + " «" + c.text + "»");
        ScriptedMessages boxes; // any box fails the test
        double v = -42;
        EXPECT_EQ(Take(c.read, QString::fromUtf8(c.text), v, true), c.ok);
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

// The parsers show nothing: a refused text comes back as the box its window shows.
TEST(QuantityParsers, RefusalIsReturnedNotShown)
{
    for (const ParserCase &c : kParserCases) {
        SCOPED_TRACE(std::string(c.name) + " «" + c.text + "»");
        ScriptedMessages boxes; // any box fails the test
        // Calls the parser directly, without Take, to check the refusal box it builds: the row's
        // text, the Invalid Entry title and the OK-only style.
        const ParsedQuantity parsed = c.read(QString::fromUtf8(c.text));
        EXPECT_EQ(parsed.accepted(), c.ok);
        if (!parsed.accepted()) {
            const MessageRequest box = parsed.RefusalBox();
            EXPECT_EQ(box.text, QString::fromUtf8(c.message));
            EXPECT_EQ(box.title, QStringLiteral("Invalid Entry"));
            EXPECT_EQ(box.style, int(vbOKOnly));
        } else {
            EXPECT_NEAR(parsed.value, c.value, 1e-9 * std::max(1.0, std::fabs(c.value)));
        }
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

// Uses EXPECT_EQ instead of a tolerance, so each conversion must give exactly the double on the
// right; for example, 4 oz is a quarter pound, so 5 lb 4 oz is 5.25.
TEST(QuantityParsers, ExactConversions)
{
    ScriptedMessages boxes;
    double v = 0;
    ASSERT_TRUE(Take(ParseVolume, QStringLiteral("19 L"), v, false));
    EXPECT_EQ(v, 19 / 3.785);
    ASSERT_TRUE(Take(ParseWeightPounds, QStringLiteral("5 lb 4 oz"), v, false));
    EXPECT_EQ(v, 5.25);
    ASSERT_TRUE(Take(ParseTime, QStringLiteral("1:30 h"), v, false));
    EXPECT_EQ(v, 90);
    ASSERT_TRUE(Take(ParseGravity, QStringLiteral("12 P"), v, false));
    EXPECT_EQ(v, platoToSG(12));
}

// The two-argument form only reports success. Unlike ValidateWeightOunces it accepts -2 and shows
// no box, but it still refuses text it cannot read.
TEST(QuantityParsers, ParseWeightOuncesIsSilent)
{
    ScriptedMessages boxes;
    double v = 0;
    EXPECT_TRUE(ParseWeightOunces(QStringLiteral("-2"), v));
    EXPECT_EQ(v, -2);
    // An empty QString reads as 0.
    EXPECT_TRUE(ParseWeightOunces(QString(), v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(ParseWeightOunces(QStringLiteral("100 g"), v));
    EXPECT_DOUBLE_EQ(v, 100 / 28.35);
    EXPECT_FALSE(ParseWeightOunces(QStringLiteral("1/0 oz"), v));
    EXPECT_FALSE(ParseWeightOunces(QStringLiteral("junk"), v));
}

// A 1 followed by 400 zeros is beyond the double range, so the text is refused with the
// valid-volume box instead of being read as infinity.
TEST(QuantityParsers, HugeNumbersNeverInfinite)
{
    ScriptedMessages boxes;
    boxes.expect(QStringLiteral("Please enter a valid volume"), vbOK, QStringLiteral("Invalid Entry"));
    double v = 0;
    EXPECT_FALSE(Take(ParseVolume, QStringLiteral("1") + QString(400, u'0'), v, false));
}

// A number that reads as a double may still leave the double range once converted or
// added to its other part: no parser returns such a value, every one refuses the text.
TEST(QuantityParsers, ConversionsBeyondTheDoubleRangeAreRefused)
{
    const QString big = QStringLiteral("1") + QString(308, u'7'); // 1.78e308, just a double
    // Each row pairs a text whose number alone fits in a double with a unit conversion, a
    // pound-and-ounce or hour-and-minute sum, or a whole-plus-fraction addition that would push
    // the result past the largest double.
    const struct {
        Reader read;
        QString text;
        const char *message;
    } cases[] = {
        {ParseWeightPounds, big + QStringLiteral(" kg"), "Please enter a valid weight"},
        {ParseWeightPounds, big + QStringLiteral(" lb ") + big + QStringLiteral(" oz"), "Please enter a valid weight"},
        {ParseWeightGrams, big + QStringLiteral(" lb"), "Please enter a valid weight"},
        {ValidateWeightOunces, big + QStringLiteral(" kg"), "Please enter a valid weight"},
        {ParseTime, big + QStringLiteral(" h"), "Please enter a valid length of time"},
        {ParseTime, big + QLatin1Char(':') + big, "Please enter a valid length of time"},
        {ParseTime, big + QLatin1Char(':') + big + QStringLiteral(" h"), "Please enter a valid length of time"},
        {ParseTemperature, big + QStringLiteral(" C"), "Please enter a valid temperature"},
        {ParsePressure, big + QStringLiteral(" atm"), "Please enter a valid pressure"},
        {ParseVolume, big + QLatin1Char(' ') + big + QStringLiteral("/1"), "Please enter a valid volume"},
    };
    for (const auto &c : cases) {
        // Traces only the last 12 characters, since the texts run to over 300 characters.
        SCOPED_TRACE(c.text.right(12).toStdString());
        ScriptedMessages boxes;
        boxes.expect(QString::fromLatin1(c.message), vbOK, QStringLiteral("Invalid Entry"));
        double v = 42;
        EXPECT_FALSE(Take(c.read, c.text, v, false));
        EXPECT_EQ(v, 42); // never infinity, not even on refusal
    }
    // The silent two-argument parser refuses the same overflows and also leaves v untouched: big
    // in kilograms, big in pounds, and big pounds plus big more.
    for (const QString &unit : {QStringLiteral(" kg"), QStringLiteral(" lb"), QStringLiteral(" lb ") + big}) {
        double v = 42;
        EXPECT_FALSE(ParseWeightOunces(big + unit, v)) << unit.toStdString();
        EXPECT_EQ(v, 42);
    }
}

} // namespace
