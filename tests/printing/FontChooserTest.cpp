// The font and colour chooser, driven through its controls.
#include "QStringPrinter.h"
#include "ScriptedDialogs.h"

#include "printing/SimpleComboBox.h"
#include "printing/frmChooseFont.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets a freshly built chooser as the member dialog, so no choice carries over from one
// test to the next.
class FontChooserTest : public ::testing::Test
{
protected:
    // Types into a box of the dialog and leaves it.
    static void TypeAndLeave(SimpleComboBox *box, const QString &text)
    {
        // Clearing first makes the typed text replace what the box held rather than add to it.
        box->Edit->clear();
        QTest::keyClicks(box->Edit, text);
        // sendEvent delivers the focus-out at once, so the checks after this call see the text the
        // box settles on when it is left, without the widget needing real focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->Edit, &out);
    }

    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < dialog.cmbFontName->ListCount(); ++i)
            names << dialog.cmbFontName->List(i);
        return names;
    }

    // A family with no fixed weight or style: only the face and the point size are what the
    // chooser is handed.
    QFont Font(const QString &family, double size) const
    {
        QFont font(family);
        font.setPointSizeF(size);
        return font;
    }

    frmChooseFont dialog;
};

TEST_F(FontChooserTest, FaceNamesAreListedOnceAndATypedNameBecomesAListedOne)
{
    const QStringList names = Names();
    QSet<QString> seen;
    // Names are compared upper-cased, so a face listed twice in different letter case counts as a
    // duplicate, and each name must sort strictly after the one before it.
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_FALSE(seen.contains(names[i].toUpper())) << names[i].toStdString();
        seen.insert(names[i].toUpper());
        if (i > 0) {
            EXPECT_LT(names[i - 1].toUpper(), names[i].toUpper());
        }
    }
    for (const char *face : {"Arial", "Times New Roman", "MS Sans Serif"})
        EXPECT_TRUE(names.contains(QLatin1String(face))) << face;

    QTest::keyClicks(dialog.cmbFontName->Edit, "times new roman");
    EXPECT_EQ(dialog.cmbFontName->Text(), "Times New Roman");
    // 15 is the length of "times new roman": the completed name is shown with the cursor still at
    // the end of what was typed.
    EXPECT_EQ(dialog.cmbFontName->Edit->cursorPosition(), 15);
    EXPECT_EQ(dialog.FontFace().family(), "Times New Roman");

    const int arial = int(names.indexOf("Arial"));
    ASSERT_GE(arial, 0);
    struct Case {
        QString typed, listed;
    };
    // A typed name settles on the last listed name that sorts at or before it, or on the first
    // when none does. "ARIA" sorts just before "ARIAL", so it lands on the name before Arial; "!"
    // sorts before every name; the last name plus "~" sorts after all of them.
    const Case cases[] = {
        {"aria", names[std::max(arial - 1, 0)]}, // the shorter text sorts first
        {"!", names.first()},
        {names.last() + "~", names.last()},
        {"Arial", "Arial"},
    };
    for (const Case &c : cases) {
        TypeAndLeave(dialog.cmbFontName, c.typed);
        EXPECT_EQ(dialog.cmbFontName->Text(), c.listed) << c.typed.toStdString();
        EXPECT_EQ(dialog.FontFace().family(), c.listed) << c.typed.toStdString();
        // A font handed to the chooser goes through the same rule as a typed name.
        dialog.SetFontFace(Font(c.typed, 10));
        EXPECT_EQ(dialog.FontFace().family(), c.listed) << "handed over: " << c.typed.toStdString();
    }
}

TEST_F(FontChooserTest, OnlyListedSizesCanBeChosen)
{
    dialog.SetFontFace(Font("Arial", 12));
    // The cases run in order: "11" goes down to the listed 10, "0" up to the smallest size 6, and
    // "100" to the largest, 72. The empty entry comes straight after that and stays at 72, and
    // "1a4" comes out as 14.
    const std::pair<const char *, int> cases[] = {{"11", 10}, {"0", 6},    {"100", 72},
                                                  {"", 72},   {"1a4", 14}, {"99999999999999", 72}};
    for (const auto &[typed, size] : cases) {
        TypeAndLeave(dialog.cmbFontSize, QLatin1String(typed));
        EXPECT_EQ(dialog.FontFace().pointSize(), size) << typed;
        EXPECT_EQ(dialog.cmbFontSize->Text(), QString::number(size)) << typed;
    }
    // 9 is not a listed size either, so a handed-over font goes down to 8 as a typed one does.
    dialog.SetFontFace(Font("Arial", 9));
    EXPECT_EQ(dialog.FontFace().pointSize(), 8);
}

TEST_F(FontChooserTest, OnlyOkLeavesItNotCancelledAndTheChoiceComesBackAsACopy)
{
    QFont font = Font("Arial", 14);
    font.setUnderline(true);
    dialog.SetFontFace(font);
    dialog.show();
    dialog.chkBold->click();
    dialog.cmdOK->click();
    EXPECT_FALSE(dialog.Cancelled());
    EXPECT_FALSE(dialog.isVisible());
    QFont chosen = dialog.FontFace();
    EXPECT_TRUE(chosen.bold());
    EXPECT_TRUE(chosen.underline());
    EXPECT_EQ(chosen.pointSize(), 14);
    // Changing the returned font leaves the dialog's own choice bold.
    chosen.setBold(false);
    EXPECT_TRUE(dialog.FontFace().bold());

    dialog.show();
    // Showing the dialog again resets Cancelled; closing it without OK keeps it set and keeps the
    // choice made earlier.
    EXPECT_TRUE(dialog.Cancelled()) << "each showing starts cancelled";
    dialog.close();
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.FontFace().bold());
}

TEST_F(FontChooserTest, ColoursComeFromTheColourDialogAndTheBackgroundChoiceCanBeHidden)
{
    {
        ColorNumber answer = 0;
        bool confirm = true;
        ScriptedDialogs dialogs;
        // answer and confirm are captured by reference, so each click below can steer what the
        // modal colour dialog returns.
        dialogs.onModal = [&](QDialog &d) {
            auto *colors = qobject_cast<QColorDialog *>(&d);
            EXPECT_NE(colors, nullptr);
            if (!colors || !confirm)
                return int(QDialog::Rejected);
            colors->setCurrentColor(ColorFromNumber(answer));
            colors->accept();
            return int(QDialog::Accepted);
        };
        dialog.SetFontColor(RGBNumber(1, 2, 3));
        dialog.SetFontBColor(RGBNumber(250, 250, 250));
        answer = RGBNumber(200, 0, 0);
        QTest::mouseClick(dialog.Picture1, Qt::LeftButton);
        EXPECT_EQ(dialog.FontColor(), RGBNumber(200, 0, 0));
        answer = RGBNumber(0, 0, 90);
        QTest::mouseClick(dialog.Picture2, Qt::LeftButton);
        EXPECT_EQ(dialog.FontBColor(), RGBNumber(0, 0, 90));
        // A rejected colour dialog leaves the colour chosen before it.
        confirm = false;
        QTest::mouseClick(dialog.Picture1, Qt::LeftButton);
        EXPECT_EQ(dialog.FontColor(), RGBNumber(200, 0, 0));
    }

    const int full = dialog.Frame5->width();
    dialog.SetShowFontBColor(false);
    // Hiding the background choice halves Frame5's width, using integer division, and showing it
    // again restores the full width.
    EXPECT_EQ(dialog.Frame5->width(), full / 2);
    EXPECT_TRUE(dialog.Picture2->isHidden());
    EXPECT_TRUE(dialog.Label2->isHidden());
    dialog.SetShowFontBColor(true);
    EXPECT_EQ(dialog.Frame5->width(), full);
    EXPECT_FALSE(dialog.Picture2->isHidden());
}

} // namespace
