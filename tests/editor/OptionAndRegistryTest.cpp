// Option-button groups, the control registry, and the confirmation before changes that
// cannot be undone.
#include "ScriptedDialogs.h"
#include "UndoTestFixture.h"

#include "editor/EditorHelp.h"
#include "editor/OptionButtonGroup.h"
#include "editor/frmCannotUndo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Looks the name up in the control registry. qobject_cast yields nullptr both when the name is
// unknown and when it names a control that is not a group, so callers assert on the result.
OptionButtonGroup *Group(frmDocument &doc, const char *name)
{
    return qobject_cast<OptionButtonGroup *>(Inside(doc).GetControlObject(QString::fromLatin1(name)));
}

TEST_F(EditUndoTest, RegistryFindsControlsAndGroupsByName)
{
    frmDocument &doc = NewDoc();
    EXPECT_EQ(Inside(doc).GetControlObject(QStringLiteral("txtOG")), Inside(doc).txtOG);
    EXPECT_EQ(Inside(doc).GetControlObject(QStringLiteral("cmbStyle")), Inside(doc).cmbStyle);
    EXPECT_EQ(Inside(doc).GetControlObject(QStringLiteral("gridLog")), Inside(doc).gridLog);
    // The tab control is not registered, and single option buttons are reachable only through
    // their group.
    EXPECT_EQ(Inside(doc).GetControlObject(QStringLiteral("SSTab1")), nullptr);
    EXPECT_EQ(Inside(doc).GetControlObject(QStringLiteral("optRager")), nullptr); // options only as groups
    OptionButtonGroup *ibu = Group(doc, "grpIBUMethod");
    ASSERT_NE(ibu, nullptr);
    EXPECT_EQ(ibu->Name(), QStringLiteral("grpIBUMethod"));
    // Options come back in the order they were added to the group.
    EXPECT_EQ(ibu->Options(),
              (QList<QRadioButton *>{Inside(doc).optTinseth, Inside(doc).optRager, Inside(doc).optGaretz}));
    OptionButtonGroup *pkg = Group(doc, "grpPkgMethod");
    ASSERT_NE(pkg, nullptr);
    EXPECT_EQ(pkg->Item(QStringLiteral("optKeg")), Inside(doc).optKeg);
    // Item only finds buttons of its own group; optRager belongs to the IBU group.
    EXPECT_EQ(pkg->Item(QStringLiteral("optRager")), nullptr);
}

TEST_F(EditUndoTest, ChangeValueSwitchesExactlyTheNamedOption)
{
    frmDocument &doc = NewDoc();
    OptionButtonGroup *ibu = Group(doc, "grpIBUMethod");
    ASSERT_NE(ibu, nullptr);
    // ChangeValue switches the buttons and the group's value together.
    ibu->ChangeValue(QStringLiteral("optRager"));
    EXPECT_FALSE(Inside(doc).optTinseth->isChecked());
    EXPECT_TRUE(Inside(doc).optRager->isChecked());
    EXPECT_FALSE(Inside(doc).optGaretz->isChecked());
    EXPECT_EQ(ibu->Value(), QStringLiteral("optRager"));

    // Names are compared exactly.
    ibu->ChangeValue(QStringLiteral("optgaretz"));
    // A name that matches no button leaves every button off, the one that was on included.
    EXPECT_FALSE(Inside(doc).optGaretz->isChecked());
    EXPECT_FALSE(Inside(doc).optRager->isChecked());
}

TEST(OptionButtonGroupTest, ValueReadsTheButtonsOnlyWhileUnknown)
{
    // The box is the parent of the buttons and deletes them. The buttons share it as parent, so
    // checking one unchecks the others.
    QWidget box;
    auto *a = new QRadioButton(&box);
    a->setObjectName(QStringLiteral("optA"));
    auto *b = new QRadioButton(&box);
    b->setObjectName(QStringLiteral("optB"));
    auto *c = new QRadioButton(&box);
    c->setObjectName(QStringLiteral("optC"));
    // With an "Index" property, the button is known as name(index), and the bare name no longer
    // finds it.
    c->setProperty("Index", 2); // an element of a control array
    OptionButtonGroup group(QStringLiteral("grpTest"));
    for (QRadioButton *o : {a, b, c})
        group.AddOption(o);
    EXPECT_EQ(group.Item(QStringLiteral("optC(2)")), c);
    EXPECT_EQ(group.Item(QStringLiteral("optC")), nullptr);

    // While no value is stored, Value reads the buttons; with none checked, it gives an empty
    // string.
    EXPECT_EQ(group.Value(), QString()); // nothing on
    b->setChecked(true);
    EXPECT_EQ(group.Value(), QStringLiteral("optB"));

    // SetValue only stores the name. Value keeps returning the stored name until RetrieveValue
    // reads it back from the checked button.
    group.SetValue(QStringLiteral("optA")); // touches no button
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(group.Value(), QStringLiteral("optA"));
    group.RetrieveValue();
    EXPECT_EQ(group.Value(), QStringLiteral("optB"));

    group.ChangeValue(QStringLiteral("optC(2)"));
    EXPECT_TRUE(c->isChecked());
    EXPECT_FALSE(b->isChecked());
    // Visible follows the buttons' real visibility, and the parent box was never shown.
    EXPECT_FALSE(group.Visible()); // the box is not shown
}

TEST_F(EditUndoTest, OptionUndoRunsTheClickHandlingWithoutRecording)
{
    frmDocument &doc = NewDoc();
    // Switching from the default Bottle to Keg records one step.
    Inside(doc).SetOption(Inside(doc).optKeg);
    ASSERT_EQ(Inside(doc).EditStack->Count(), 1);
    // Cleared here, so the check after Undo shows that the undo itself marks the document changed.
    Inside(doc).Changed = false;
    doc.Undo();
    EXPECT_TRUE(Inside(doc).optBottle->isChecked());
    EXPECT_FALSE(Inside(doc).optKeg->isChecked());
    EXPECT_EQ(Group(doc, "grpPkgMethod")->Value(), QStringLiteral("optBottle"));
    // The click handling ran during undo: with bottling back, the pressure grid is hidden again.
    EXPECT_TRUE(Inside(doc).gridPressure->isHidden());
    EXPECT_TRUE(Inside(doc).Changed);
    // Undo replays the click handling without recording a new step; the count stays 1, and the
    // step waits as a "Selection" redo.
    EXPECT_EQ(Inside(doc).EditStack->Count(), 1);
    EXPECT_EQ(host.RedoKind, QStringLiteral("Selection"));
    doc.Redo();
    EXPECT_TRUE(Inside(doc).optKeg->isChecked());
    EXPECT_TRUE(Inside(doc).gridPriming->isHidden());
}

TEST_F(EditUndoTest, ClickingTheOptionThatIsOnChangesNothing)
{
    frmDocument &doc = NewDoc();
    ASSERT_TRUE(Inside(doc).optTinseth->isChecked());
    ASSERT_TRUE(Inside(doc).optBottle->isChecked());
    // Clicking the option that is already on neither marks the document changed nor records a
    // step; only the switch to optRager does.
    Inside(doc).optTinseth->click();
    Inside(doc).optBottle->click();
    EXPECT_FALSE(Inside(doc).Changed);
    EXPECT_FALSE(Inside(doc).EditStack->CanUndo());
    Inside(doc).optRager->click();
    EXPECT_TRUE(Inside(doc).Changed);
    EXPECT_EQ(Inside(doc).EditStack->Count(), 1);
}

// ---- Cannot-undo confirmation ------------------------------------------------------------------

class CannotUndoTest : public EditUndoTest
{
protected:
    // Answers the window with a click on one of its buttons, ticking the box first when asked.
    void Answer(const char *button, bool tick)
    {
        // Stands in for the dialog's modal run. It counts each showing, checks the fixed texts,
        // ticks the box if asked and presses the named button, then returns whatever result the
        // dialog holds by then.
        dialogs.onModal = [this, button, tick](QDialog &d) {
            ++shown;
            auto &w = dynamic_cast<frmCannotUndo &>(d);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Cannot Undo Change - Continue?"));
            EXPECT_EQ(w.Label1->text(), QStringLiteral("The change you are about to make cannot be undone."));
            EXPECT_EQ(w.chkDontShow->text(),
                      QStringLiteral("Check here if you do not wish to see this message again."));
            if (tick)
                w.chkDontShow->setChecked(true);
            // With no button, the dialog is left unanswered, as when it is closed by its close
            // box.
            if (button)
                w.findChild<QPushButton *>(QString::fromLatin1(button))->click();
            return d.result();
        };
    }
    ScriptedDialogs dialogs;
    int shown = 0;
};

TEST_F(CannotUndoTest, NotAskingAnswersYesWithoutAWindow)
{
    settings.AskNonUndoableChange = false;
    EXPECT_EQ(frmCannotUndo::GetUserResponse(), vbYes); // the failing modal handler sees nothing
}

TEST_F(CannotUndoTest, AnswersAndTheDontAskBox)
{
    struct Case {
        const char *button; // nullptr: closed without a button (close box, Alt+F4)
        bool tick;
        int answer;
        bool askAfter;
    };
    // Ticking the box turns the question off whatever the answer, closing included. A close
    // without a button counts as No.
    const Case cases[] = {
        {"cmdYes", false, vbYes, true}, {"cmdNo", false, vbNo, true},   {nullptr, false, vbNo, true},
        {"cmdNo", true, vbNo, false},   {"cmdYes", true, vbYes, false}, {nullptr, true, vbNo, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button ? c.button : "close box");
        // Reset for every case, because the ticked cases switch the question off.
        settings.AskNonUndoableChange = true;
        shown = 0;
        Answer(c.button, c.tick);
        EXPECT_EQ(frmCannotUndo::GetUserResponse(), c.answer);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(settings.AskNonUndoableChange, c.askAfter);
    }
    // Once switched off, no window is shown again.
    shown = 0;
    // The last case left the question off, so the answer is Yes and no window is shown.
    EXPECT_EQ(frmCannotUndo::GetUserResponse(), vbYes);
    EXPECT_EQ(shown, 0);
}

TEST_F(CannotUndoTest, OnlyPlainF1AsksForTheWindowsHelp)
{
    QStringList asked;
    const EditorHelpHook previous =
        SetEditorHelpHook([&](const QString &window, const QString &context) { asked << window + u'|' + context; });
    frmCannotUndo window;
    window.show();
    // F1 with Shift, Ctrl or Alt must not ask for help.
    for (auto modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        QTest::keyClick(window.cmdNo, Qt::Key_F1, modifier);
    EXPECT_TRUE(asked.isEmpty());
    QTest::keyClick(window.cmdNo, Qt::Key_F1);
    // Plain F1 asks once, naming the window "frmCannotUndo" with context "?".
    EXPECT_EQ(asked, QStringList{QStringLiteral("frmCannotUndo|?")});
    SetEditorHelpHook(previous);
}

} // namespace
