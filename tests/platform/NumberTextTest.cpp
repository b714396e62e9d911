// NumberText: C-locale formatting by patterns, rounding, shortest text and strict parsing.
#include "platform/NumberText.h"

#include <QLocale>

#include <clocale>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace {

// One value and pattern with the text expected from each rounding rule: awayFromZero from Format,
// halfEven from FormatHalfEven.
struct FormatCase {
    double value;
    const char *pattern;
    const char *awayFromZero;
    const char *halfEven;
};

// Each row must hold for both rules. For example, 0.135 at "0.00" reads 0.135000000000000 in 15
// digits, a true half, and 3 is odd, so both rules give 0.14; 0.125 gives 0.13 away from zero but
// 0.12 half-even, since 2 is even. A "#" before the point still writes the leading 0, and any text
// after the placeholders is copied as it stands.
const FormatCase kFormatCases[] = {
    {0.125, "0.00", "0.13", "0.12"},
    {-0.125, "0.00", "-0.13", "-0.12"},
    {0.135, "0.00", "0.14", "0.14"},
    {2.346, "0.00", "2.35", "2.35"},
    {2.5, "0", "3", "2"},
    {3.5, "0", "4", "4"},
    {-2.5, "0", "-3", "-2"},
    {0.4, "0", "0", "0"},
    {-0.4, "0", "0", "0"}, // no "-0"
    {-0.004, "0.00", "0.00", "0.00"},
    {1.05, "0.0", "1.1", "1.0"}, // 1.05 in 15 digits is 1.05000000000000: a true half
    {1.15, "0.0", "1.2", "1.2"},
    {9.995, "0.00", "10.00", "10.00"},
    {99.95, "0.0", "100.0", "100.0"},
    {0.5, "#.0", "0.5", "0.5"},
    {0.834655, "#.00", "0.83", "0.83"},
    {-0.25, "#.0", "-0.3", "-0.2"},
    {12.34, "#.0", "12.3", "12.3"},
    {0, "#.00", "0.00", "0.00"},
    {1.2, "#.00", "1.20", "1.20"},
    {1.0485, "0.##0", "1.049", "1.048"},
    {1.05, "0.##0", "1.050", "1.050"},
    {1.5, "0.#0", "1.50", "1.50"},
    {1.5, "0.0#", "1.5", "1.5"},
    {1.234, "0.0#", "1.23", "1.23"},
    {5.25, "0.0% abv", "5.3% abv", "5.2% abv"},
    {12.4, "0 SRM", "12 SRM", "12 SRM"},
    {1234567.891, "0.00", "1234567.89", "1234567.89"}, // no thousands separator
    {1e20, "0", "100000000000000000000", "100000000000000000000"},
    {0.00012345, "0.000", "0.000", "0.000"},
    {0.0005, "0.000", "0.001", "0.000"},
    {0.0015, "0.000", "0.002", "0.002"},
    {7.04, "0.0", "7.0", "7.0"},
    {0.12345, "0.##0", "0.123", "0.123"},
};

// Streams the value and pattern on failure so the failing row of the table can be found.
TEST(NumberText, FormatByPatternBothRoundings)
{
    for (const FormatCase &c : kFormatCases) {
        EXPECT_EQ(NumberText::Format(c.value, QString::fromUtf8(c.pattern)).toStdString(), c.awayFromZero)
            << c.value << " " << c.pattern;
        EXPECT_EQ(NumberText::FormatHalfEven(c.value, QString::fromUtf8(c.pattern)).toStdString(), c.halfEven)
            << c.value << " " << c.pattern;
    }
}

// Fixed takes a count of decimals instead of a pattern and follows the same pair of rounding
// rules. For example, 0.375 to 2 places is a true half on an odd 7, so half-even goes up to 0.38.
// Infinity and NaN give empty text.
TEST(NumberText, Fixed)
{
    EXPECT_EQ(NumberText::Fixed(0.125, 2), "0.13");
    EXPECT_EQ(NumberText::Fixed(-0.125, 2), "-0.13");
    EXPECT_EQ(NumberText::FixedHalfEven(0.125, 2), "0.12");
    EXPECT_EQ(NumberText::FixedHalfEven(0.375, 2), "0.38");
    EXPECT_EQ(NumberText::Fixed(2, 3), "2.000");
    EXPECT_EQ(NumberText::Fixed(2.5, 0), "3");
    EXPECT_EQ(NumberText::FixedHalfEven(2.5, 0), "2");
    EXPECT_EQ(NumberText::Fixed(std::numeric_limits<double>::infinity(), 2), "");
    EXPECT_EQ(NumberText::Fixed(std::nan(""), 2), "");
}

TEST(NumberText, NonFiniteValuesGiveNoTextAtAll)
{
    // Not even the pattern's literal words: "% abv" alone would pass for a figure.
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {inf, -inf, std::nan("")}) {
        // The empty pattern, which otherwise falls back to shortest text, must also give nothing
        // here.
        for (const char16_t *pattern : {u"0.0% abv", u"0.00 volumes", u"0 SRM", u"0.##0", u"#.0", u""}) {
            EXPECT_EQ(NumberText::Format(v, pattern), QString())
                << v << " " << QStringView(pattern).toString().toStdString();
            EXPECT_EQ(NumberText::FormatHalfEven(v, pattern), QString()) << v;
        }
        EXPECT_EQ(NumberText::Shortest(v), QString()) << v;
    }
}

// Shortest keeps at most 15 significant digits, drops trailing zeros and never uses an exponent.
// So 0.1 + 0.2, stored as 0.30000000000000004, comes out as 0.3. 123456789012345678 is cut to
// 123456789012346 and then padded with three zeros.
TEST(NumberText, Shortest)
{
    struct {
        double value;
        const char *text;
    } cases[] = {
        {1.2, "1.2"},
        {5, "5"},
        {0.25, "0.25"},
        {0, "0"},
        {-0.0, "0"},
        {-1.5, "-1.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1e-5, "0.00001"},
        {123456789012345678.0, "123456789012346000"},
        {100, "100"},
        {19 / 3.785, "5.01981505944518"},
        {1.51, "1.51"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberText::Shortest(c.value).toStdString(), c.text) << c.value;
}

// Accepted text is an optional sign, digits with at most one point, and spaces around them. Tabs
// and newlines, exponents, hex prefixes, grouping, currency and words are all refused.
TEST(NumberText, ParseNumericText)
{
    struct {
        const char *text;
        bool numeric;
        double value;
    } cases[] = {
        {"5", true, 5},     {"5.", true, 5},     {".5", true, 0.5},      {"-0.25", true, -0.25}, {"+3", true, 3},
        {"  7  ", true, 7}, {"0", true, 0},      {"007", true, 7},       {"", false, 0},         {".", false, 0},
        {"-", false, 0},    {"+", false, 0},     {"1.2.3", false, 0},    {"1/2", false, 0},      {"1 2", false, 0},
        {"  ", false, 0},   {"1e5", false, 0},   {"1E5", false, 0},      {"1.5e-3", false, 0},   {"0x1A", false, 0},
        {"0X10", false, 0}, {"1,000", false, 0}, {"1,5", false, 0},      {"1 000", false, 0},    {"$5", false, 0},
        {"inf", false, 0},  {"nan", false, 0},   {"infinity", false, 0}, {"--5", false, 0},      {"+-5", false, 0},
        {"- 5", false, 0},  {"5-", false, 0},    {"\t5", false, 0},      {"5\n", false, 0},      {"&H10", false, 0},
        {"1d2", false, 0},
    };
    for (const auto &c : cases) {
        // Starts at -99 so that a refused parse can be seen to leave the output alone.
        double v = -99;
        EXPECT_EQ(NumberText::TryParse(QString::fromUtf8(c.text), v), c.numeric) << c.text;
        // IsNumeric must agree with TryParse case by case.
        EXPECT_EQ(NumberText::IsNumeric(QString::fromUtf8(c.text)), c.numeric) << c.text;
        if (c.numeric) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        } else {
            EXPECT_EQ(v, -99) << c.text; // value untouched
        }
    }
    // Full-width and other non-ASCII digits are not decimal digits here.
    double v = 0;
    EXPECT_FALSE(NumberText::TryParse(QString::fromUtf8("\xEF\xBC\x95"), v));
    EXPECT_FALSE(NumberText::TryParse(QString::fromUtf8("\xD9\xA5"), v));
}

// A parse may fail for text that is too large, but it never yields infinity.
TEST(NumberText, ParseNeverInfinity)
{
    double v = 1;
    const QString huge = QStringLiteral("1") + QString(400, u'0');
    // A 1 followed by 400 zeros is beyond the largest double, about 1.8e308, so it is refused and
    // v keeps its 1.
    EXPECT_FALSE(NumberText::TryParse(huge, v));
    EXPECT_EQ(v, 1);
    const QString tiny = QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1");
    // Too small to represent, this underflows to 0 and counts as numeric.
    EXPECT_TRUE(NumberText::TryParse(tiny, v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(NumberText::TryParse(QStringLiteral("0.1000000000000000055511151231257827"), v));
    // Digits past double precision are accepted and round to the nearest double.
    EXPECT_EQ(v, 0.1);
}

// Every number text the program writes must read back: a stored figure that does not
// would make every later save of the recipe fail.
TEST(NumberText, EveryWrittenNumberReadsBack)
{
    using L = std::numeric_limits<double>;
    // Fixed edge values come first: the largest and smallest normal doubles, denormals, and values
    // just under 1e15, where 15 digits run out before the point.
    std::vector<double> values = {1.2,
                                  0.1,
                                  1.048,
                                  19 / 3.785,
                                  -1234.5678,
                                  1e-7,
                                  98765.4321,
                                  0.0,
                                  -0.0,
                                  L::max(),
                                  -L::max(),
                                  std::nextafter(L::max(), 0.0),
                                  1.7976931348623e308,
                                  9.99999999999999e307,
                                  L::min(),
                                  -L::min(),
                                  L::denorm_min(),
                                  1e-320,
                                  1e15 - 0.5,
                                  999999999999999.9,
                                  1e308,
                                  0.5e-300};
    // A fixed seed draws the same 20000 values on every run. Random bit patterns reach every
    // exponent; NaN and infinity are skipped because they write no text.
    std::mt19937_64 random(20240501);
    while (values.size() < 20000) {
        const auto bits = random();
        double x = 0;
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x))
            values.push_back(x);
    }
    for (double x : values) {
        // One text from each writer and rounding rule; every one must parse back to a finite
        // value.
        const QString texts[] = {NumberText::Shortest(x), NumberText::Fixed(x, 2), NumberText::FixedHalfEven(x, 3),
                                 NumberText::Format(x, u"0.##0"), NumberText::Format(x, u"#.0")};
        for (const QString &text : texts) {
            double back = 0;
            ASSERT_TRUE(NumberText::TryParse(text, back)) << x << " wrote " << text.toStdString();
            ASSERT_TRUE(std::isfinite(back)) << text.toStdString();
        }
        // Above the denormals 15 digits survive the trip: the text reads back to itself.
        double back = 0;
        NumberText::TryParse(texts[0], back);
        // Denormals carry fewer significant bits, so the exact round trip is only required from
        // the smallest normal value upward.
        if (std::fabs(x) >= L::min()) {
            ASSERT_EQ(NumberText::Shortest(back), texts[0]) << x;
            // 15 significant digits bound the relative error to about 1e-14 of the value.
            ASSERT_LE(std::fabs(back - x), std::fabs(x) * 1e-14) << x;
        }
    }
    // The largest double written in full: 15 digits, then 294 zeros, 309 digits in all.
    EXPECT_EQ(NumberText::Shortest(L::max()), QStringLiteral("179769313486231") + QString(294, u'0'));
}

TEST(NumberText, IgnoresTheProcessLocale)
{
    // A locale with a decimal comma must change nothing (tried when installed).
    const char *old = std::setlocale(LC_ALL, nullptr);
    // Copied because the string that setlocale returns may be overwritten by the next setlocale
    // call.
    std::string saved = old ? old : "C";
    const char *set = nullptr;
    // Takes the first of these locales that the system accepts; if none is accepted, the locale
    // stays as it was.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if ((set = std::setlocale(LC_ALL, name)))
            break;
    EXPECT_EQ(NumberText::Format(1.5, u"0.00"), "1.50");
    EXPECT_EQ(NumberText::Shortest(2.25), "2.25");
    double v = 0;
    EXPECT_TRUE(NumberText::TryParse(u"2.5", v));
    EXPECT_EQ(v, 2.5);
    EXPECT_FALSE(NumberText::TryParse(u"2,5", v));
    // Restores the process locale so later tests run under it.
    std::setlocale(LC_ALL, saved.c_str());
    if (!set)
        GTEST_LOG_(INFO) << "no decimal-comma locale installed; checked under the C locale only";
}

TEST(NumberText, IgnoresQtDefaultLocale)
{
    // A default-constructed QLocale holds the current default, which is put back at the end.
    const QLocale saved;
    // German uses a decimal comma and a dot for grouping, so "1.234,5" must be refused rather than
    // read as 1234.5.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(NumberText::Format(1234.5, u"0.00"), "1234.50");
    EXPECT_EQ(NumberText::Shortest(-2.25), "-2.25");
    double v = 0;
    EXPECT_FALSE(NumberText::TryParse(u"2,5", v));
    EXPECT_FALSE(NumberText::TryParse(u"1.234,5", v));
    EXPECT_TRUE(NumberText::TryParse(u"2.5", v));
    EXPECT_EQ(v, 2.5);
    QLocale::setDefault(saved);
}

TEST(NumberText, CarryAndNegatives)
{
    // The carry from rounding adds a digit before the point: -9.9996 becomes -10.000.
    EXPECT_EQ(NumberText::Format(-9.9996, u"0.000"), "-10.000");
    EXPECT_EQ(NumberText::Format(0.999, u"0"), "1");
    EXPECT_EQ(NumberText::Format(-0.5, u"0"), "-1");
    // Half-even takes -0.5 to zero and writes it without a minus sign.
    EXPECT_EQ(NumberText::FormatHalfEven(-0.5, u"0"), "0");
    EXPECT_EQ(NumberText::Format(0.05, u"#.0"), "0.1");
    // Two zeros before the point pad the integer part to two digits.
    EXPECT_EQ(NumberText::Format(3, u"00.0"), "03.0");
    EXPECT_EQ(NumberText::Format(1.5, u""), "1.5");    // no pattern: shortest text
    EXPECT_EQ(NumberText::Format(1.5, u"SRM"), "SRM"); // no placeholder: literal only
}

} // namespace
