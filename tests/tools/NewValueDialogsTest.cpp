// The four new-value dialogs: what each takes and refuses, leaving the box, OK, Cancel,
// and the members the caller reads back.
#include "ToolWindowTest.h"

#include "core/Scales.h"
#include "tools/NewValueDialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <memory>

namespace {

// The order of these values matters, because EntryName indexes its array of names by them.
enum Dialog { Resize, Strength, Bitterness, Carbonation };

// Builds each dialog behind its base class, so one test body serves all four. The final return is
// reached only for a value outside the enum.
std::unique_ptr<NewValueDialog> Make(Dialog which)
{
    switch (which) {
    case Resize:
        return std::make_unique<frmResizeRecipe>();
    case Strength:
        return std::make_unique<frmChangeOG>();
    case Bitterness:
        return std::make_unique<frmChangeIBU>();
    case Carbonation:
        return std::make_unique<frmChangeCO2>();
    }
    return nullptr;
}

// Reads the accepted value through the dialog's own getter. The cast holds only when which matches
// the type that Make built.
double NewValueOf(Dialog which, const NewValueDialog &d)
{
    switch (which) {
    case Resize:
        return static_cast<const frmResizeRecipe &>(d).NewSize();
    case Strength:
        return static_cast<const frmChangeOG &>(d).NewOG();
    case Bitterness:
        return static_cast<const frmChangeIBU &>(d).NewIBU();
    case Carbonation:
        return static_cast<const frmChangeCO2 &>(d).NewCO2();
    }
    return 0;
}

// One typed text for one dialog. When message is set, the text is refused and value is not used.
struct Entry {
    Dialog dialog;
    const char *text;
    double value;        // stored when accepted
    const char *message; // shown when refused; nullptr when accepted
};

// The window and the case number: the same name in every process.
std::string EntryName(const ::testing::TestParamInfo<Entry> &info)
{
    static const char *const names[] = {"Resize", "Strength", "Bitterness", "Carbonation"};
    // Produces names such as Resize_0 or Strength_6. The index counts across the whole Values
    // list, so the first gravity case is number 6.
    return std::string(names[info.param.dialog]) + "_" + std::to_string(info.index);
}

class NewValueEntry : public ::testing::TestWithParam<Entry>
{
};

// Typed, then OK: an accepted text closes the dialog with its value; a refused one shows
// its message, gives way to the last accepted text (none here) and keeps the dialog open.
TEST_P(NewValueEntry, IsTakenOrRefusedOnOK)
{
    const Entry &e = GetParam();
    auto dialog = Make(e.dialog);
    ShowActive(*dialog);
    TypeInto(dialog->txtNewValue, QString::fromUtf8(e.text));
    {
        ScriptedMessages boxes;
        // A message is expected only for a refused text, with OK as its button and Invalid Entry
        // as its title.
        if (e.message)
            boxes.expect(QString::fromUtf8(e.message), vbOK, QStringLiteral("Invalid Entry"));
        dialog->OKButton->click();
    }
    if (e.message) {
        EXPECT_TRUE(dialog->isVisible());
        // Cancelled stays true after a refusal, so a caller that reads it takes no new value.
        EXPECT_TRUE(dialog->Cancelled());
        EXPECT_EQ(dialog->txtNewValue->text(), QString());
        EXPECT_TRUE(dialog->txtNewValue->hasFocus());
    } else {
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(dialog->Cancelled());
        // The values are compared within 1e-9 because conversions such as 19 / 3.785 need not land
        // on an exact double.
        EXPECT_NEAR(NewValueOf(e.dialog, *dialog), e.value, 1e-9);
    }
}

// 5 qt is 5 / 4 = 1.25 gal., 19 L is 19 / 3.785 gal., 1 1/2 is read as the mixed number 1.5, and 0
// P is gravity 1.0. A value of 0 is refused for size and gravity but accepted for IBUs and
// carbonation. An unknown unit, as in 2 litres, is refused.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, NewValueEntry,
    ::testing::Values(Entry{Resize, "5 qt", 1.25, nullptr}, Entry{Resize, "19 L", 19 / 3.785, nullptr},
                      Entry{Resize, "1 1/2", 1.5, nullptr}, Entry{Resize, "0", 0, "Please enter a positive volume"},
                      Entry{Resize, "-2 gal", 0, "Please enter a positive volume"},
                      Entry{Resize, "lots", 0, "Please enter a valid volume"}, Entry{Strength, "1.060", 1.06, nullptr},
                      Entry{Strength, "1.000", 1.0, nullptr}, Entry{Strength, "0 P", 1.0, nullptr},
                      Entry{Strength, "12 Plato", PlatoToSG(12), nullptr},
                      Entry{Strength, "0.998", 0, "Gravity cannot be less than 1.0 (0 deg. Plato)"},
                      Entry{Strength, "-1 P", 0, "Gravity cannot be less than 1.0 (0 deg. Plato)"},
                      Entry{Strength, "0", 0, "Please enter a positive gravity"},
                      Entry{Strength, "strong", 0, "Please enter a valid gravity"},
                      Entry{Bitterness, "40", 40, nullptr}, Entry{Bitterness, "0", 0, nullptr},
                      Entry{Bitterness, "35 IBUs", 35, nullptr},
                      Entry{Bitterness, "-3", 0, "Please enter a positive IBU value"},
                      Entry{Bitterness, "bitter", 0, "Please enter a valid IBU value"},
                      Entry{Carbonation, "2.8", 2.8, nullptr}, Entry{Carbonation, "0", 0, nullptr},
                      Entry{Carbonation, "2.5 vols", 2.5, nullptr}, Entry{Carbonation, "2.4 volumes", 2.4, nullptr},
                      Entry{Carbonation, "2.45 Volumes CO2", 2.45, nullptr}, Entry{Carbonation, "1 volume", 1, nullptr},
                      Entry{Carbonation, "-3", 0, "Please enter a positive carbonation value"},
                      Entry{Carbonation, "2 litres", 0, "Please enter a valid carbonation value"}),
    EntryName);

TEST(NewValueDialogs, ShowTheCurrentValueAsGivenUnderTheirOwnNames)
{
    struct Case {
        Dialog dialog;
        const char *window, *title, *curLabel, *newBox, *current;
        // Each dialog sets its current value through its own setter, so the setter is carried with
        // each case.
        std::function<void(NewValueDialog &, const QString &)> setCurrent;
    };
    const Case cases[] = {
        {Resize, "frmResizeRecipe", "Resize Recipe", "lblCurSize", "txtNewSize", "5 gal",
         [](NewValueDialog &d, const QString &t) { static_cast<frmResizeRecipe &>(d).SetCurSize(t); }},
        {Strength, "frmChangeOG", "Change Strength", "lblCurOG", "txtNewOG", "1.048",
         [](NewValueDialog &d, const QString &t) { static_cast<frmChangeOG &>(d).SetCurOG(t); }},
        {Bitterness, "frmChangeIBU", "Change Bitterness", "lblCurIBU", "txtNewIBU", "25",
         [](NewValueDialog &d, const QString &t) { static_cast<frmChangeIBU &>(d).SetCurIBU(t); }},
        {Carbonation, "frmChangeCO2", "Change Carbonation", "lblCurCO2", "txtNewCO2", "0 volumes",
         [](NewValueDialog &d, const QString &t) { static_cast<frmChangeCO2 &>(d).SetCurCO2(t); }},
    };
    for (const Case &c : cases) {
        auto d = Make(c.dialog);
        // The current value is set without showing the dialog, and the label must hold the text
        // exactly as given.
        c.setCurrent(*d, QString::fromLatin1(c.current));
        EXPECT_EQ(d->objectName(), QString::fromLatin1(c.window));
        EXPECT_EQ(d->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(d->lblCurValue->objectName(), QString::fromLatin1(c.curLabel));
        EXPECT_EQ(d->lblCurValue->text(), QString::fromLatin1(c.current));
        EXPECT_EQ(d->txtNewValue->objectName(), QString::fromLatin1(c.newBox));
        EXPECT_EQ(d->txtNewValue->text(), QString());
        // Before any OK, every dialog reports itself as cancelled.
        EXPECT_TRUE(d->Cancelled());
    }
}

TEST(NewValueDialogs, OKWithAnEmptyBoxPutsTheFocusThereWithoutAMessage)
{
    frmChangeIBU dialog;
    ShowActive(dialog);
    // The box holds only blanks, which are trimmed to an empty box.
    TypeInto(dialog.txtNewValue, QStringLiteral("   "));
    // Focus moves to OK first, as a click would move it, so leaving the blank box must not raise a
    // message either. No ScriptedMessages is set up to catch one.
    dialog.OKButton->setFocus();
    dialog.OKButton->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.txtNewValue->hasFocus());
    EXPECT_TRUE(dialog.Cancelled());
}

// Only blanks are trimmed: a box holding a Tab is not empty, so OK and leaving the box both
// hand it to the parser, which refuses it.
TEST(NewValueDialogs, ATabIsNoBlankAndIsRefusedByTheParser)
{
    struct Case {
        Dialog dialog;
        const char *text, *message;
    };
    const Case cases[] = {
        {Resize, "\t", "Please enter a valid volume"},
        {Strength, " \t ", "Please enter a valid gravity"},
        {Bitterness, "\t\t", "Please enter a valid IBU value"},
        {Carbonation, "\t", "Please enter a valid carbonation value"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // OK, and where the dialog has a check box to go to, leaving the box.
        for (const bool byOK : {true, false}) {
            auto dialog = Make(c.dialog);
            // Leaving the box is tried only where there is a check box to move to. The bitterness
            // dialog has none, so it is tested by OK alone.
            if (!byOK && !dialog->chkPreserveIBU)
                continue;
            ShowActive(*dialog);
            // The text is pasted rather than typed, because a Tab key press would move the focus
            // instead of entering a Tab.
            PasteInto(dialog->txtNewValue, QString::fromLatin1(c.text));
            {
                ScriptedMessages boxes;
                boxes.expect(QString::fromLatin1(c.message), vbOK, QStringLiteral("Invalid Entry"));
                if (byOK)
                    dialog->OKButton->click();
                else
                    MoveFocusTo(dialog->chkPreserveIBU);
                // Lets the queued focus return and text reset run inside the block, before the
                // checks below.
                Settle();
            }
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(dialog->Cancelled());
            EXPECT_EQ(dialog->txtNewValue->text(), QString()) << "the last accepted text comes back";
            EXPECT_TRUE(dialog->txtNewValue->hasFocus());
        }
    }
}

TEST(NewValueDialogs, LeavingTheBoxValidatesAndARefusalBringsBackTheLastAcceptedText)
{
    frmResizeRecipe dialog;
    ShowActive(dialog);
    TypeInto(dialog.txtNewValue, QStringLiteral("19 L"));
    // 19 L is accepted when the box is left, and it becomes the last accepted text that the box
    // falls back to.
    MoveFocusTo(dialog.chkScaleBV);
    EXPECT_TRUE(dialog.chkScaleBV->hasFocus());

    TypeInto(dialog.txtNewValue, QStringLiteral("nothing"));
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Please enter a valid volume"), vbOK, QStringLiteral("Invalid Entry"));
        MoveFocusTo(dialog.chkPreserveIBU);
    }
    // After the refusal the box holds 19 L again, fully selected, so the next keystroke replaces
    // it.
    EXPECT_EQ(dialog.txtNewValue->text(), QStringLiteral("19 L"));
    EXPECT_TRUE(dialog.txtNewValue->hasFocus());
    EXPECT_EQ(dialog.txtNewValue->selectedText(), QStringLiteral("19 L"));

    // OK then takes the text the box shows, exactly as typed.
    dialog.OKButton->click();
    EXPECT_FALSE(dialog.Cancelled());
    // NewSize is the volume in gallons, 19 / 3.785, while NewSizeStr keeps the text as it was
    // typed.
    EXPECT_NEAR(dialog.NewSize(), 19 / 3.785, 1e-12);
    EXPECT_EQ(dialog.NewSizeStr(), QStringLiteral("19 L"));
}

TEST(NewValueDialogs, ARefusalOnOKKeepsTheEarlierValue)
{
    frmChangeOG dialog;
    ShowActive(dialog);
    TypeInto(dialog.txtNewValue, QStringLiteral("1.060"));
    // Leaving the box accepts 1.060 and stores it, so NewOG already reads 1.06 before any OK
    // succeeds.
    MoveFocusTo(dialog.chkPreserveIBU);
    TypeInto(dialog.txtNewValue, QStringLiteral("0.998"));
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Gravity cannot be less than 1.0 (0 deg. Plato)"));
        dialog.OKButton->click();
    }
    EXPECT_TRUE(dialog.isVisible());
    // The refused 0.998 gives way to 1.060, so the second OK closes the dialog with that value.
    EXPECT_EQ(dialog.txtNewValue->text(), QStringLiteral("1.060"));
    EXPECT_DOUBLE_EQ(dialog.NewOG(), 1.06);
    dialog.OKButton->click();
    EXPECT_FALSE(dialog.Cancelled());
    EXPECT_DOUBLE_EQ(dialog.NewOG(), 1.06);
}

TEST(NewValueDialogs, GoingToCancelAsksNothingAndCancelsAfterAValidEntry)
{
    frmChangeCO2 dialog;
    ShowActive(dialog);
    TypeInto(dialog.txtNewValue, QStringLiteral("2.8"));
    // 2.8 is accepted when focus moves to OK. The later text is never validated, because focus
    // goes to Cancel.
    MoveFocusTo(dialog.OKButton);
    TypeInto(dialog.txtNewValue, QStringLiteral("fizzy")); // no message: the user is giving up
    MoveFocusTo(dialog.CancelButton);
    dialog.CancelButton->click();
    EXPECT_FALSE(dialog.isVisible());
    // Cancel still reports cancelled after a valid entry.
    EXPECT_TRUE(dialog.Cancelled());
}

TEST(NewValueDialogs, EscapeCancels)
{
    frmChangeIBU dialog;
    ShowActive(dialog);
    TypeInto(dialog.txtNewValue, QStringLiteral("40"));
    // Escape cancels even with a valid 40 in the box.
    QTest::keyClick(dialog.txtNewValue, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.Cancelled());
}

TEST(NewValueDialogs, EnterIsOK)
{
    frmChangeIBU dialog;
    ShowActive(dialog);
    TypeInto(dialog.txtNewValue, QStringLiteral("40 IBU"));
    // Return acts as OK: 40 IBU is read as 40 and the dialog closes.
    QTest::keyClick(dialog.txtNewValue, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Cancelled());
    EXPECT_DOUBLE_EQ(dialog.NewIBU(), 40);
}

TEST(NewValueDialogs, CheckBoxesStartClearAndCountOnlyWhenOKSucceeds)
{
    frmResizeRecipe dialog;
    // The resize dialog has FancyLabel1 and both check boxes, and both boxes start clear before
    // the window is shown.
    ASSERT_NE(dialog.FancyLabel1, nullptr);
    EXPECT_EQ(dialog.chkScaleBV->text(), QStringLiteral("Scale Boil Volume"));
    EXPECT_EQ(dialog.chkPreserveIBU->text(), QStringLiteral("Preserve IBUs"));
    EXPECT_FALSE(dialog.chkScaleBV->isChecked());
    EXPECT_FALSE(dialog.chkPreserveIBU->isChecked());
    ShowActive(dialog);
    dialog.chkPreserveIBU->setChecked(true);
    dialog.CancelButton->click();
    // Cancel discards a check made in the dialog, so PreserveIBU reads false.
    EXPECT_FALSE(dialog.PreserveIBU()); // taken only by OK

    frmResizeRecipe again;
    ShowActive(again);
    again.chkPreserveIBU->setChecked(true);
    TypeInto(again.txtNewValue, QStringLiteral("10"));
    again.OKButton->click();
    // After a successful OK, PreserveIBU follows its box, and the untouched ScaleBoilVol stays
    // false.
    EXPECT_TRUE(again.PreserveIBU());
    EXPECT_FALSE(again.ScaleBoilVol());

    frmChangeOG strength;
    // The strength dialog has only the Preserve IBUs box, and the bitterness dialog has neither
    // box nor FancyLabel1. A null pointer marks each member a dialog lacks.
    EXPECT_EQ(strength.chkScaleBV, nullptr);
    ASSERT_NE(strength.chkPreserveIBU, nullptr);
    frmChangeIBU bitterness;
    EXPECT_EQ(bitterness.chkPreserveIBU, nullptr);
    EXPECT_EQ(bitterness.FancyLabel1, nullptr);
}

} // namespace
