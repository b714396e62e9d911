// NextToken, TryParseDouble, TryParseWholeNumber, TryParseFraction, ParseNumber.
#include "core/QuantityTokens.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// NextToken takes the text by reference, returns the first token and leaves the rest in text. The
// rows show that a leading ~ and blanks are skipped, and that a token ends at a blank, at a switch
// from a number to letters, or at a - or : after a number. Everything from an opening parenthesis
// on is dropped. A word may carry digits and a trailing period into its token (LB5, FL.).
TEST(NextToken, Table)
{
    struct {
        const char *text, *token, *rest;
    } cases[] = {
        {"", "", ""},
        {"~5 GAL", "5", "GAL"},
        {"~ 5", "5", ""},
        {"5 GAL (ABOUT 19 L)", "5", "GAL"},
        {"(5)", "", ""},
        {"5GAL", "5", "GAL"},
        {"1.5.2 GAL", "1.5.2", "GAL"},
        {"FL. OZ", "FL.", "OZ"},
        {"VOL CO2", "VOL", "CO2"},
        {"5-6", "5", "-6"},
        {"1:30", "1", ":30"},
        {"DEG.F", "DEG.", "F"},
        {"LB5", "LB5", ""},
        {"1 1/2 LB", "1", "1/2 LB"},
        {"3/4   OZ", "3/4", "OZ"},
        {"-.5X", "-.5", "X"},
        {"A\tB", "A", "\tB"}, // only blanks are dropped from the rest
        {"A\nB", "A", "\nB"},
        {"A\rB", "A", "\rB"},
        {"gal", "gal", ""}, // case kept as given
        {"5 gal (19 L)", "5", "gal"},
    };
    for (const auto &c : cases) {
        QString text = QString::fromUtf8(c.text);
        const QString token = NextToken(text);
        EXPECT_EQ(token.toStdString(), c.token) << c.text;
        EXPECT_EQ(text.toStdString(), c.rest) << c.text;
    }
}

// A shared row for the three number readers: the token, whether it is accepted, and the value then
// written.
struct NumCase {
    const char *token;
    bool ok;
    double value;
};

// Only plain decimals with an optional sign are accepted; exponents, hex, commas, fractions, a
// second point and a lone point are refused. v starts at -7 and must still be -7 after a refusal.
TEST(TryParseDouble, Table)
{
    const NumCase cases[] = {
        {"5.", true, 5},    {".5", true, 0.5},   {"-0.25", true, -0.25}, {"+3", true, 3},
        {"1/2", false, 0},  {"1.2.3", false, 0}, {"", false, 0},         {"1e3", false, 0},
        {"0x10", false, 0}, {"1,5", false, 0},   {"1,000", false, 0},    {".", false, 0},
    };
    for (const auto &c : cases) {
        double v = -7;
        EXPECT_EQ(TryParseDouble(QString::fromUtf8(c.token), v), c.ok) << c.token;
        EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -7) << c.token;
    }
}

// Like TryParseDouble but with no decimal point allowed, so 5. and 5.0 are refused even though
// their values are whole.
TEST(TryParseWholeNumber, Table)
{
    const NumCase cases[] = {
        {"5", true, 5},    {"-3", true, -3},  {"+4", true, 4},   {"5.", false, 0}, {".5", false, 0},
        {"5.0", false, 0}, {"1e2", false, 0}, {"0x5", false, 0}, {"", false, 0},
    };
    for (const auto &c : cases) {
        double v = -7;
        EXPECT_EQ(TryParseWholeNumber(QString::fromUtf8(c.token), v), c.ok) << c.token;
        EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -7) << c.token;
    }
}

// A whole numerator, a slash and a whole denominator, with a sign shown on the numerator only. A
// zero denominator in any spelling (0, -0, 00) is refused, so no row may leave v infinite or NaN.
TEST(TryParseFraction, Table)
{
    const NumCase cases[] = {
        {"1/2", true, 0.5},  {"3/4", true, 0.75}, {"-1/4", true, -0.25}, {"3/2", true, 1.5},
        {"1/2.5", false, 0}, {"/2", false, 0},    {"1/", false, 0},      {"1/2/3", false, 0},
        {"5", false, 0},     {"1/0", false, 0},   {"0/0", false, 0},     {"-1/0", false, 0},
        {"1/-0", false, 0},  {"1/00", false, 0},  {"1e1/2", false, 0},   {"0x1/2", false, 0},
    };
    for (const auto &c : cases) {
        double v = -7;
        EXPECT_EQ(TryParseFraction(QString::fromUtf8(c.token), v), c.ok) << c.token;
        EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -7) << c.token;
        EXPECT_TRUE(std::isfinite(v)) << c.token;
    }
}

// ParseNumber reads a whole-number token and, when the next token in rest is a fraction, adds it
// and removes it from rest: 1 with "1/2 LB" gives 1.5 and leaves "LB". A decimal or fraction token
// takes no second part, and a second part that is not a valid fraction stays in rest. The fraction
// is added to the signed whole part, so -1 with 1/2 gives -0.5.
TEST(ParseNumber, Table)
{
    struct {
        const char *token, *rest;
        bool ok;
        double value;
        const char *restAfter;
    } cases[] = {
        {"1", "1/2 LB", true, 1.5, "LB"}, {"3/4", "OZ", true, 0.75, "OZ"},    {".5", "", true, 0.5, ""},
        {"1", "3/2", true, 2.5, ""},      {"10", "20", true, 10, "20"},       {"1.5", "1/2", true, 1.5, "1/2"},
        {"1/2", "1/2", true, 0.5, "1/2"}, {"1", "1/0 LB", true, 1, "1/0 LB"}, // the zero-denominator fraction is not consumed
        {"1/0", "LB", false, 0, "LB"},    {"1.5.2", "GAL", false, 0, "GAL"},  {"", "", false, 0, ""},
        {"-", "GAL", false, 0, "GAL"},    {"-1", "1/2", true, -0.5, ""}, // the fraction is added to the whole part
        {"1", "-1/2", true, 0.5, ""},
    };
    for (const auto &c : cases) {
        double v = -7;
        QString rest = QString::fromUtf8(c.rest);
        EXPECT_EQ(ParseNumber(QString::fromUtf8(c.token), rest, v), c.ok) << c.token;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.token;
        }
        // Checked on every row, refused ones included.
        EXPECT_TRUE(std::isfinite(v)) << c.token;
        EXPECT_EQ(rest.toStdString(), c.restAfter) << c.token;
    }
}

} // namespace
