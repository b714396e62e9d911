// Grid blocks as clipboard text and back: Tab between cells, CR between rows on writing;
// CR LF, CR and a lone LF all end a row on reading; the program's own header rows and
// columns are cut off again only while the clipboard still holds exactly its text.
#include "editor/ClipboardBlock.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

QString Show(const ClipBlock &block)
{
    QStringList rows;
    for (const QStringList &row : block)
        rows << QLatin1Char('[') + row.join(QLatin1Char(',')) + QLatin1Char(']');
    return rows.join(QString());
}

TEST(ClipboardBlockTest, BlocksAreWrittenWithTabsAndCarriageReturnsOnly)
{
    EXPECT_EQ(JoinClipboardBlock({{"a", "b", "c"}, {"d", "e", "f"}}), QStringLiteral("a\tb\tc\rd\te\tf"));
    EXPECT_EQ(JoinClipboardBlock({{"x", "", "z"}}), QStringLiteral("x\t\tz"));
    EXPECT_EQ(JoinClipboardBlock({{""}}), QString());
}

TEST(ClipboardBlockTest, TextsReadBackAsBlocks)
{
    struct Case {
        const char *text;
        int rowHeaders;
        int colHeaders;
        const char *block;
    };
    const Case cases[] = {
        {"a\tb\tc\rd\te\tf", 0, 0, "[a,b,c][d,e,f]"},
        {"x\t\tz", 0, 0, "[x,,z]"},
        // Other programs' line ends: CR LF, and LF alone, as spreadsheets here write them.
        {"1\t2\r\n3\r\n", 0, 0, "[1,2][3,]"},
        {"1\t2\n3\t4\n5\t6\n", 0, 0, "[1,2][3,4][5,6]"},
        {"x\ny", 0, 0, "[x][y]"},
        {"a\rb\r\r", 0, 0, "[a][b][]"}, // one line end at the very end is no row
        {"", 0, 0, "[]"},
        {"\n", 0, 0, "[]"},
        {"h1\th2\ra\tb\rc\td", 1, 0, "[a,b][c,d]"},
        {"L\ta\tb\rM\tc\td", 0, 1, "[a,b][c,d]"},
        {"h\rr", 5, 3, "[]"}, // headers beyond the block leave one empty cell
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(Show(SplitClipboardText(text, c.rowHeaders, c.colHeaders)), QString::fromLatin1(c.block)) << c.text;
    }
}

TEST(ClipboardBlockTest, OwnHeadersAreCutOnlyWhileTheClipboardHoldsTheVeryText)
{
    RememberedClip clip;
    clip.Place(JoinClipboardBlock({{"Grain", "Amount (lbs)"}, {"Pale", "8 lb"}}), 1, 0);
    EXPECT_EQ(RememberedClip::TextSize(), QStringLiteral("Grain\tAmount (lbs)\rPale\t8 lb").size());
    EXPECT_EQ(Show(clip.Read()), QStringLiteral("[Pale,8 lb]"));

    // Another program puts the same cells there with its own line ends: all of it counts.
    QGuiApplication::clipboard()->setText(QStringLiteral("Grain\tAmount (lbs)\r\nPale\t8 lb\r\n"));
    EXPECT_EQ(Show(clip.Read()), QStringLiteral("[Grain,Amount (lbs)][Pale,8 lb]"));

    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(RememberedClip::TextSize(), 0);
    EXPECT_EQ(Show(clip.Read()), QStringLiteral("[]"));
}

} // namespace
