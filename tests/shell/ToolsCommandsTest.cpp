// The Tools menu's brewing commands as the main window runs them: the four adjustments of
// the active recipe through their dialogs, and the calculator windows.
#include "MainWindowDocumentFixture.h"
#include "SampleRecipe.h"

#include "editor/frmCannotUndo.h"
#include "tools/NewValueDialogs.h"
#include "tools/frmColor.h"
#include "tools/frmConvertUnits.h"
#include "tools/frmHopUtil.h"
#include "tools/frmHydrometer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>

namespace {

// Each test gets a main window from the fixture; onModal answers every modal dialog a command
// opens, so a test sets it before each command whose dialog needs a different answer.
class ToolsCommandsTest : public MainWindowDocumentFixture
{
protected:
    // The active document, filled with the 37-row sample recipe and calculated.
    frmDocument &SampleDocument()
    {
        // The new document becomes the one the Tools commands act on; recalculating fills the
        // computed fields before UpdateMenus decides which adjustments to enable.
        frmDocument &doc = NewDoc();
        FillSampleRecipe(doc);
        RecalcWholeRecipe(doc);
        Inside(doc).UpdateMenus(false);
        return doc;
    }

    // Answers the new-value dialog with `text` (and the check boxes), OK or Cancel; every
    // "cannot be undone" question with Yes. `current` receives what the dialog showed.
    void Answer(const QString &text, bool ok, QString *current = nullptr, bool preserveIBU = false)
    {
        // Captures by value, so text and the flags outlive this call; the same handler answers
        // every dialog one command opens.
        onModal = [=](QDialog &d) {
            // The cannot-be-undone question comes between the command and its new-value dialog,
            // and Yes lets the adjustment go on.
            if (auto *question = dynamic_cast<frmCannotUndo *>(&d)) {
                question->cmdYes_Click();
                return question->result();
            }
            // Any other dialog must be a NewValueDialog; a reference dynamic_cast throws
            // std::bad_cast otherwise, which fails the test.
            auto &dialog = dynamic_cast<NewValueDialog &>(d);
            if (current)
                *current = dialog.lblCurValue->text();
            dialog.txtNewValue->setText(text);
            // Only some adjustment dialogs have this box; for the rest the pointer is null and
            // preserveIBU is ignored.
            if (dialog.chkPreserveIBU)
                dialog.chkPreserveIBU->setChecked(preserveIBU);
            if (ok)
                dialog.OKButton_Click();
            else
                dialog.CancelButton_Click();
            return dialog.result();
        };
    }
};

TEST_F(ToolsCommandsTest, TheToolsItemsAreCommandsAndTheAdjustmentsFollowTheDocument)
{
    // The calculators need no document, so they are enabled from the start.
    for (QAction *item :
         {main->mnuToolsUnits, main->mnuToolsHydrometer, main->mnuToolsColorScale, main->mnuToolsHopUtil}) {
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        EXPECT_NE(item->toolTip(), QStringLiteral("not available yet"));
    }
    const QList<QAction *> adjustments{main->mnuToolsResizeRecipe, main->mnuToolsChangeStrength,
                                       main->mnuToolsChangeBitterness, main->mnuToolsChangeCO2};
    const QStringList captions{QStringLiteral("&Resize Recipe..."), QStringLiteral("Adjust &Strength..."),
                               QStringLiteral("Adjust &Bitterness..."), QStringLiteral("Adjust &Carbonation...")};
    for (int i = 0; i < adjustments.size(); ++i) {
        EXPECT_EQ(adjustments[i]->text(), captions[i]);
        EXPECT_TRUE(main->mnuTools->actions().contains(adjustments[i]));
        // With no document open each adjustment is disabled; SampleDocument below must enable all
        // four.
        EXPECT_FALSE(adjustments[i]->isEnabled());
    }
    SampleDocument();
    for (QAction *a : adjustments)
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

// Without a current value the command shows no dialog (an unscripted one fails the test).
TEST_F(ToolsCommandsTest, AnAdjustmentWithoutACurrentValueOpensNothing)
{
    frmDocument &doc = NewDoc();
    Inside(doc).txtTotalVol->clear();
    Inside(doc).txtTemp->clear();
    ASSERT_TRUE(Inside(doc).txtOG->text().isEmpty());
    ASSERT_TRUE(Inside(doc).txtIBU->text().isEmpty());
    ASSERT_FALSE(doc.CanEnableCO2());
    // The slots are called directly, since triggering a disabled action does nothing and would
    // test only the menu state.
    main->mnuToolsResizeRecipe_Click();
    main->mnuToolsChangeStrength_Click();
    main->mnuToolsChangeBitterness_Click();
    main->mnuToolsChangeCO2_Click();
    // Changed stays false only if none of the four commands touched the document.
    EXPECT_FALSE(Inside(doc).Changed);
}

TEST_F(ToolsCommandsTest, ResizeTakesTheNewSizeAsTypedAndCannotBeUndone)
{
    frmDocument &doc = SampleDocument();
    const QString og = Inside(doc).txtOG->text(), co2 = Inside(doc).txtCO2->text();
    const double pounds = Inside(doc).gridGrain->CellData(1, 1).toDouble();
    QString current;
    Answer(QStringLiteral("19 L"), true, &current, true);
    main->mnuToolsResizeRecipe->trigger();

    // The dialog offered the sample's 5 gal, and the new size is stored as typed, in litres.
    EXPECT_EQ(current, QStringLiteral("5 gal"));
    EXPECT_EQ(Inside(doc).txtTotalVol->text(), QStringLiteral("19 L"));
    // 19 L is 19 / 3.785, about 5.02 gal, so against the 5 gal sample each amount grows by a
    // factor of about 1.004.
    const double factor = (19 / 3.785) / 5;
    EXPECT_NEAR(Inside(doc).gridGrain->CellData(1, 1).toDouble(), pounds * factor, 0.005);
    // Resizing scales amounts with volume, so gravity and carbonation stay exactly as they were.
    EXPECT_EQ(Inside(doc).txtOG->text(), og);
    EXPECT_EQ(Inside(doc).txtCO2->text(), co2);
    EXPECT_TRUE(main->mnuFileSave->isEnabled());
    // The undo history is cleared: the action is disabled and its caption names no step.
    EXPECT_FALSE(main->mnuEditUndo->isEnabled());
    EXPECT_EQ(main->mnuEditUndo->text(), QStringLiteral("&Undo "));
}

TEST_F(ToolsCommandsTest, TheOtherAdjustmentsReachTheirScaling)
{
    frmDocument &doc = SampleDocument();
    QString current;
    Answer(QStringLiteral("1.060"), true, &current);
    main->mnuToolsChangeStrength->trigger();
    EXPECT_EQ(Inside(doc).txtOG->text(), QStringLiteral("1.060"));

    // Each Answer replaces the handler, so the next command gets its own value.
    Answer(QStringLiteral("40"), true, &current);
    main->mnuToolsChangeBitterness->trigger();
    // IBU is compared as a number, since this test does not fix its text form.
    EXPECT_EQ(Inside(doc).txtIBU->text().toDouble(), 40.0);

    Answer(QStringLiteral("2.8 vols"), true, &current);
    main->mnuToolsChangeCO2->trigger();
    // The typed "2.8 vols" comes back in the document's own form, with two decimals and "volumes".
    EXPECT_EQ(Inside(doc).txtCO2->text(), QStringLiteral("2.80 volumes"));
    EXPECT_FALSE(main->mnuEditUndo->isEnabled());
}

TEST_F(ToolsCommandsTest, CarbonationStartsFromZeroVolumesWhenTheRecipeShowsNone)
{
    frmDocument &doc = NewDoc();
    // With keg chosen and a temperature set, CanEnableCO2 holds while txtCO2 is still empty, which
    // is the case this test needs.
    Inside(doc).SetOption(Inside(doc).optKeg);
    SetField(Inside(doc).txtTemp, Inside(doc).TempText, Inside(doc).TempValue, QStringLiteral("38 F"), 38.0);
    Inside(doc).UpdateMenus(false);
    ASSERT_TRUE(Inside(doc).txtCO2->text().isEmpty());
    ASSERT_TRUE(doc.CanEnableCO2());
    QString current;
    Answer(QStringLiteral("2.5"), true, &current);
    main->mnuToolsChangeCO2->trigger();
    // An empty CO2 field is offered as 0 volumes instead of keeping the dialog closed.
    EXPECT_EQ(current, QStringLiteral("0 volumes"));
    EXPECT_EQ(Inside(doc).gridPressure->TextMatrix(1, 0), QStringLiteral("11.25 psi")); // at 38 F
    EXPECT_EQ(Inside(doc).txtCO2->text(), QStringLiteral("2.50 volumes"));
}

TEST_F(ToolsCommandsTest, CancelInAnyAdjustmentChangesNothing)
{
    frmDocument &doc = SampleDocument();
    // Snapshot of every grid cell and the four fields an adjustment may change, taken before and
    // after.
    const auto state = [&doc] {
        QStringList s;
        for (const FlexGrid *grid : Inside(doc).Grids())
            for (int r = 0; r < grid->Rows(); ++r)
                for (int c = 0; c < grid->Cols(); ++c)
                    s << grid->TextMatrix(r, c);
        return s << Inside(doc).txtTotalVol->text() << Inside(doc).txtOG->text() << Inside(doc).txtIBU->text()
                 << Inside(doc).txtCO2->text();
    };
    const QStringList before = state();
    // Each Answer replaces onModal, so it must come right before the command it scripts.
    Answer(QStringLiteral("10 gal"), false);
    main->mnuToolsResizeRecipe->trigger();
    Answer(QStringLiteral("1.070"), false);
    main->mnuToolsChangeStrength->trigger();
    Answer(QStringLiteral("10"), false);
    main->mnuToolsChangeBitterness->trigger();
    Answer(QStringLiteral("3"), false);
    main->mnuToolsChangeCO2->trigger();
    EXPECT_EQ(state(), before);
}

TEST_F(ToolsCommandsTest, EveryCalculatorOpensFresh)
{
    // The converter starts empty on its first type each time, whatever was typed before.
    int conversions = 0;
    onModal = [&](QDialog &d) {
        auto &converter = dynamic_cast<frmConvertUnits &>(d);
        EXPECT_EQ(converter.cmbType->currentIndex(), 0);
        for (const QLineEdit *box : converter.Text)
            EXPECT_TRUE(box->text().isEmpty());
        converter.cmbType->setCurrentIndex(1); // Volume
        converter.Text[0]->setText(QStringLiteral("1 1/2"));
        // Typing into the first box fills the second at once, while the dialog is still open.
        EXPECT_EQ(converter.Text[1]->text(), QStringLiteral("6"));
        ++conversions;
        // Rejected closes the converter; the second trigger then shows that nothing typed here
        // carried over.
        return int(QDialog::Rejected);
    };
    main->mnuToolsUnits->trigger();
    main->mnuToolsUnits->trigger();
    EXPECT_EQ(conversions, 2);

    QStringList opened;
    onModal = [&](QDialog &d) {
        opened << d.objectName();
        return int(QDialog::Rejected);
    };
    main->mnuToolsHydrometer->trigger();
    main->mnuToolsColorScale->trigger();
    // Object names tell which dialog each command opened, in trigger order.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("frmHydrometer"), QStringLiteral("frmColor")}));
}

TEST_F(ToolsCommandsTest, HopUtilizationStartsAtTheActiveRecipesBoilGravity)
{
    int position = -1;
    onModal = [&](QDialog &d) {
        position = dynamic_cast<frmHopUtil &>(d).Slider1->value();
        return int(QDialog::Rejected);
    };
    main->mnuToolsHopUtil->trigger();
    EXPECT_EQ(position, 150); // no document: 1.100

    frmDocument &doc = NewDoc();
    // 1.052 is 0.048 below the 1.100 used without a document, and the expected position is 48
    // above 150.
    Inside(doc).txtBG->setText(QStringLiteral("1.052"));
    main->mnuToolsHopUtil->trigger();
    EXPECT_EQ(position, 198);
}

} // namespace
