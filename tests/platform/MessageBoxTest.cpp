#include "platform/MessageBox.h"
#include "ScriptedMessages.h"
#include "platform/SystemServices.h"

#include <gtest/gtest.h>

TEST(MessageBoxSeam, ScriptedAnswersComeBackInOrderWithTitleAndStyle)
{
    ScriptedMessages boxes;
    boxes.expect("Overwrite it?", vbNo, "Overwrite existing recipe?").expectContaining("during save", vbOK, "Error");
    EXPECT_EQ(MsgBox("Overwrite it?", vbYesNo + vbQuestion, "Overwrite existing recipe?"), vbNo);
    EXPECT_EQ(MsgBox("Error during save:\r\ndisk full", vbOKOnly, "Error"), vbOK);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].buttons(), int(vbYesNo));
    EXPECT_EQ(boxes.shown()[0].icon(), int(vbQuestion));
    EXPECT_EQ(boxes.pending(), 0);
}

TEST(MessageBoxSeam, EmptyTitleShowsProgramName)
{
    ScriptedMessages boxes;
    boxes.expect("Hello", vbOK, "Maltwright");
    MsgBox("Hello");
}

TEST(SystemSeams, ClockCanBeFixed)
{
    const QDateTime fixed(QDate(2024, 3, 1), QTime(13, 45, 7));
    auto old = SetClock([fixed] { return fixed; });
    EXPECT_EQ(Now(), fixed);
    SetClock(old);
    EXPECT_NE(Now(), fixed);
}
