/*
 * Tests the colour-number helpers. A plain number keeps red in its low byte and blue in its high
 * byte, and converts to and from QColor. Numbers with the top bit set are system colours, looked
 * up in the application's palette. Settings text holds each number as a signed 32-bit decimal.
 */
#include "platform/Colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

TEST(Colors, NumbersAndQColorsRoundTrip)
{
    // Each row pairs a number with its channels, e.g. 0x563412 gives red 0x12, green 0x34, blue
    // 0x56.
    struct Row {
        ColorNumber number;
        int red, green, blue;
    } rows[] = {
        {0x000000, 0, 0, 0},   {0xFFFFFF, 255, 255, 255},    {0x0000FF, 255, 0, 0},     {0x00FF00, 0, 255, 0},
        {0xFF0000, 0, 0, 255}, {0x563412, 0x12, 0x34, 0x56}, {16777215, 255, 255, 255},
    };
    for (const Row &r : rows) {
        const QColor c = ColorFromNumber(r.number);
        EXPECT_EQ(c, QColor(r.red, r.green, r.blue)) << r.number;
        EXPECT_EQ(NumberFromColor(c), r.number);
        EXPECT_EQ(RGBNumber(r.red, r.green, r.blue), r.number);
    }
    // Alpha and colour spec do not leak into the number.
    EXPECT_EQ(NumberFromColor(QColor(10, 20, 30, 40)), RGBNumber(10, 20, 30));
    // An HSL colour still yields its RGB number, so the spec it carries does not change the
    // result.
    EXPECT_EQ(NumberFromColor(QColor(10, 20, 30).toHsl()), RGBNumber(10, 20, 30));
}

TEST(Colors, SystemColoursComeFromThePalette)
{
    const QPalette pal = QGuiApplication::palette();
    EXPECT_TRUE(IsSystemColorNumber(SystemColorNumber(SysColorWindow)));
    EXPECT_FALSE(IsSystemColorNumber(0xFFFFFF));
    EXPECT_EQ(ColorFromNumber(SystemColorNumber(SysColorWindow)).rgb(), pal.color(QPalette::Base).rgb());
    EXPECT_EQ(ColorFromNumber(SystemColorNumber(SysColorWindowText)).rgb(), pal.color(QPalette::Text).rgb());
    EXPECT_EQ(ColorFromNumber(SystemColorNumber(SysColorButtonFace)).rgb(), pal.color(QPalette::Button).rgb());
    EXPECT_EQ(ColorFromNumber(SystemColorNumber(SysColorHighlight)).rgb(), pal.color(QPalette::Highlight).rgb());
    // Index 200 matches no known system colour and falls back to the palette's Window colour.
    EXPECT_EQ(ColorFromNumber(0x80000000u | 200).rgb(), pal.color(QPalette::Window).rgb()) << "unknown index";
    // A system colour turns into a plain RGB number on the way back.
    EXPECT_FALSE(IsSystemColorNumber(NumberFromColor(ColorFromNumber(SystemColorNumber(SysColorWindow)))));
}

TEST(Colors, SettingsText)
{
    struct Row {
        const char *text;
        ColorNumber number;
        const char *written;
    } rows[] = {
        {"16777215", 0xFFFFFF, "16777215"},         {"0", 0, "0"},         {"-2147483633", 0x8000000Fu, "-2147483633"},
        {"2147483663", 0x8000000Fu, "-2147483633"}, {" 255 ", 255, "255"},
    };
    // Unsigned text above the signed range, such as 2147483663, is read as the same bits and
    // written back in signed form as -2147483633.
    for (const Row &r : rows) {
        // Presetting n to 1 shows that every successful read sets it.
        ColorNumber n = 1;
        ASSERT_TRUE(ColorNumberFromText(QString::fromLatin1(r.text), n)) << r.text;
        EXPECT_EQ(n, r.number) << r.text;
        EXPECT_EQ(ColorNumberToText(n), QString::fromLatin1(r.written));
    }
    // Text that fails to parse leaves n at its old value, 7.
    for (const char *bad : {"", "abc", "12.5", "4294967296", "-2147483649", "0x10"}) {
        ColorNumber n = 7;
        EXPECT_FALSE(ColorNumberFromText(QString::fromLatin1(bad), n)) << bad;
        EXPECT_EQ(n, 7u);
    }
}
