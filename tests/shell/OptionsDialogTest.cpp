// The options dialog: loading stored values (clamped where they lie outside their
// lists), the checks of the typed boxes with their messages, the interval arrows, the
// colour swatches, what OK stores and reports, and F1 per tab.
#include "HelpTestFolder.h"
#include "ScriptedMessages.h"

#include "platform/Database.h"
#include "platform/SystemServices.h"
#include "shell/frmOptions.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

class OptionsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets its own in-memory database, so the profile table can be dropped or
        // changed without touching other tests.
        db = Database::openMemory();
        // The rows go in unsorted (Pilsen first), yet the loading test finds Burton right after
        // the empty entry, so the dialog's list does not follow insertion order.
        db.exec(QStringLiteral("CREATE TABLE WATER_PROFILES (NAME TEXT);"
                               "INSERT INTO WATER_PROFILES VALUES ('Pilsen'), ('Burton'), ('Dublin');"));
        // Beeps are counted instead of sounded; the arrows test checks the count at each end of
        // the interval. The old handler is kept so TearDown can put it back.
        previousBeep = SetBeepHandler([this] { ++beeps; });
    }
    void TearDown() override
    {
        // The dialog goes first, while the beep handler that captures this fixture is still
        // installed.
        dialog.reset();
        // Left in place, the handler would point at a destroyed fixture when a later test beeps.
        SetBeepHandler(previousBeep);
    }

    // Builds the dialog from the settings as they stand now, so a test sets its stored values
    // before calling this. A second call replaces the first dialog.
    frmOptions &Open()
    {
        // OK writes into the fixture's own settings object, and the tests read the stored values
        // from it afterwards.
        dialog = std::make_unique<frmOptions>(settings, &db);
        dialog->show();
        dialog->activateWindow();
        // The dialog is made the active window so that focus changes and key clicks reach its
        // widgets. processEvents lets the show and the activation land before the test acts.
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
        return *dialog;
    }

    // Types a text into a box that has the focus and presses Enter there.
    void Enter(QLineEdit *box, const QString &text)
    {
        // The box takes the focus before its text changes, so the dialog's check and the Return
        // key both apply to this box.
        box->setFocus();
        QApplication::processEvents();
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
        // Lets whatever Return set off, such as a message box or OK, finish before the test
        // inspects the dialog.
        QApplication::processEvents();
    }

    OptionsSettings settings;
    Database db;
    std::unique_ptr<frmOptions> dialog;
    int beeps = 0;
    std::function<void()> previousBeep;
};

TEST_F(OptionsDialogTest, LoadsStoredValuesBringingThemInsideTheirLists)
{
    // Each value lies outside its list. Too high a value lands on the last entry (HopForm 9
    // becomes index 2, IconStyle 5 becomes the third icon option). Too low a value lands on the
    // first (IBUMethod -3 becomes index 0).
    settings.HopForm = 9;
    settings.IBUMethod = IbuMethod(-3);
    settings.Packaging = PackagingKind(7);
    settings.ReportType = ReportKind(4);
    settings.IconStyle = 5;
    settings.ButtonStyle = 3;
    settings.WaterProfile = QStringLiteral("Burton");
    settings.BoilVol = QStringLiteral("6 gal");
    settings.SetDoAutoSave(false);
    frmOptions &d = Open();
    EXPECT_EQ(d.cmbHopForm->currentIndex(), 2);
    EXPECT_EQ(d.cmbIBUMethod->currentIndex(), 0);
    EXPECT_EQ(d.cmbPackaging->currentIndex(), 1);
    EXPECT_EQ(d.cmbReportType->currentIndex(), 2);
    EXPECT_TRUE(d.optIcons[2]->isChecked());
    EXPECT_TRUE(d.optButtons[1]->isChecked());
    EXPECT_EQ(d.cmbWaterProfile->currentText(), QStringLiteral("Burton"));
    // The empty first entry stands for no profile. Choosing it on OK stores an empty name.
    EXPECT_EQ(d.cmbWaterProfile->itemText(0), QString());
    EXPECT_EQ(d.cmbWaterProfile->itemText(1), QStringLiteral("Burton")); // by name
    EXPECT_EQ(d.txtBoilVol->text(), QStringLiteral("6 gal"));
    // The dialog opens on its first tab. The later tests use index 1 for the help tab and index 2
    // for Appearance.
    EXPECT_EQ(d.SSTab1->currentIndex(), 0);
    EXPECT_EQ(d.SSTab1->count(), 3);
    // Auto-save off: its interval controls are off too.
    EXPECT_FALSE(d.txtSaveInc->isEnabled());
    EXPECT_FALSE(d.UpDown1->isEnabled());
    // The interval controls follow the check box as soon as it changes, not only when the dialog
    // loads.
    d.chkAutoSave->setChecked(true);
    EXPECT_TRUE(d.txtSaveInc->isEnabled());
    EXPECT_TRUE(d.UpDown1->isEnabled());
}

TEST_F(OptionsDialogTest, TypedBoxesAreCheckedWithTheirMessages)
{
    const QString positiveDecimal = QStringLiteral("Please enter a positive decimal number");
    // The table shows these bounds: the interval accepts 1 to 60 inclusive (0 and 61 are refused,
    // 60 is kept), hop extraction takes 0 but not -1, and a blank or all-space box passes for both
    // volumes and hop extraction.
    const struct {
        const char *box;
        const char *text;
        QString message; // empty: accepted
    } cases[] = {
        {"txtBoilVol", "0 gal", QStringLiteral("Please enter a positive volume")},
        {"txtBoilVol", "5 lb", QStringLiteral("Please enter a valid volume")},
        {"txtBoilVol", "", {}},
        {"txtTotalVol", "19 L", {}},
        {"txtExtract", "101%", QStringLiteral("Please enter a percentage (0 to 100)")},
        {"txtExtract", "70%", {}},
        {"txtHopExtraction", "-1", positiveDecimal},
        {"txtHopExtraction", "one", QStringLiteral("Please enter a valid decimal number")},
        {"txtHopExtraction", "0", {}},
        {"txtHopExtraction", "  ", {}},
        {"txtSaveInc", "61", QStringLiteral("Please enter an integer between 1 and 60")},
        {"txtSaveInc", "0", QStringLiteral("Please enter an integer between 1 and 60")},
        {"txtSaveInc", "5.5", QStringLiteral("Please enter a valid integer")},
        {"txtSaveInc", "60", {}},
    };
    // Auto-save is on so the interval box is enabled while its cases run.
    settings.SetDoAutoSave(true);
    frmOptions &d = Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = " + c.text);
        auto *box = d.findChild<QLineEdit *>(QLatin1String(c.box));
        ASSERT_TRUE(box);
        box->setFocus();
        QApplication::processEvents();
        // The text from before the change is kept to show that a refusal puts it back.
        const QString before = box->text();
        box->setText(QLatin1String(c.text));
        // A fresh script per case: a refused entry must raise exactly its message with the title
        // "Invalid Entry", answered with OK.
        ScriptedMessages boxes;
        if (!c.message.isEmpty())
            boxes.expect(c.message, vbOK, QStringLiteral("Invalid Entry"));
        // LeaveCheck reports true when the text is accepted. On refusal it restores the earlier
        // text, and on acceptance it keeps the typed text.
        EXPECT_EQ(d.LeaveCheck(box), c.message.isEmpty());
        EXPECT_EQ(box->text(), c.message.isEmpty() ? QLatin1String(c.text) : before);
    }
}

TEST_F(OptionsDialogTest, EnterChecksTheBoxAndARefusalKeepsTheDialogOpen)
{
    settings.SetDoAutoSave(true);
    // The stored interval of 5 is what a refused entry in the interval box falls back to.
    settings.DoAutoSaveEvery = 5;
    settings.BoilVol = QStringLiteral("7 gal");
    frmOptions &d = Open();
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Please enter a positive volume"), vbOK, QStringLiteral("Invalid Entry"));
        // Enter in the boil-volume box runs only that box's check. The refused 0 gal gives way to
        // the loaded 7 gal and the dialog stays open.
        Enter(d.txtBoilVol, QStringLiteral("0 gal"));
    }
    EXPECT_EQ(d.txtBoilVol->text(), QStringLiteral("7 gal"));
    EXPECT_TRUE(d.isVisible());

    // In the interval box Enter presses OK, whose first step is the box's check.
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Please enter an integer between 1 and 60"), vbOK, QStringLiteral("Invalid Entry"));
        Enter(d.txtSaveInc, QStringLiteral("0"));
    }
    EXPECT_TRUE(d.isVisible());
    // The refused check stops OK before anything is stored, so the outcome is not accepted and the
    // setting keeps 5.
    EXPECT_FALSE(d.Outcome().Accepted);
    EXPECT_EQ(d.txtSaveInc->text(), QStringLiteral("5"));
    EXPECT_EQ(settings.DoAutoSaveEvery, 5);

    // The same Enter with a valid value now completes OK and stores 12.
    Enter(d.txtSaveInc, QStringLiteral("12"));
    EXPECT_TRUE(d.Outcome().Accepted);
    EXPECT_EQ(settings.DoAutoSaveEvery, 12);
}

TEST_F(OptionsDialogTest, IntervalArrowsStopAtTheirEndsAndFollowTheText)
{
    settings.SetDoAutoSave(true);
    settings.DoAutoSaveEvery = 60;
    frmOptions &d = Open();
    // At 60 the up arrow leaves the text alone and beeps once. The down arrow at 1 does the same
    // later.
    d.UpDown1Up->click();
    EXPECT_EQ(d.txtSaveInc->text(), QStringLiteral("60"));
    EXPECT_EQ(beeps, 1);
    d.UpDown1Down->click();
    EXPECT_EQ(d.txtSaveInc->text(), QStringLiteral("59"));
    d.txtSaveInc->setText(QStringLiteral("1"));
    d.UpDown1Down->click();
    EXPECT_EQ(d.txtSaveInc->text(), QStringLiteral("1"));
    EXPECT_EQ(beeps, 2);
    // Text that is not a number disables the arrows, and a number enables them again. The arrows
    // always read their start value from the box's text.
    d.txtSaveInc->setText(QStringLiteral("ten"));
    EXPECT_FALSE(d.UpDown1->isEnabled());
    d.txtSaveInc->setText(QStringLiteral("10"));
    EXPECT_TRUE(d.UpDown1->isEnabled());
}

TEST_F(OptionsDialogTest, OkStoresEverythingAsTypedAndReportsWhatChanged)
{
    settings.IconStyle = 1;
    settings.ButtonStyle = 0;
    settings.WaterProfile = QStringLiteral("Gone"); // a profile deleted since it was chosen
    frmOptions &d = Open();
    d.cmbHopForm->setCurrentIndex(1);
    d.chkHopSocks->setChecked(false);
    d.cmbIBUMethod->setCurrentIndex(2);
    d.txtExtract->setText(QStringLiteral("70%"));
    d.txtHopExtraction->setText(QStringLiteral("0.9"));
    d.txtBoilVol->setText(QStringLiteral("6.5 gal"));
    d.txtTotalVol->setText(QStringLiteral("19 L"));
    d.cmbPackaging->setCurrentIndex(1);
    d.chkAutoSave->setChecked(true);
    d.txtSaveInc->setText(QStringLiteral("15"));
    d.chkCopyHeaders->setChecked(true);
    d.chkPasteBlockSize->setChecked(true);
    d.chkAskNonUndoableChange->setChecked(false);
    d.chkQuickPrint->setChecked(false);
    d.cmbReportType->setCurrentIndex(1);
    // Only the button style changes from its stored value. The outcome below therefore reports a
    // button change and no icon change.
    d.optButtons[1]->setChecked(true);
    d.cmdOK->click();

    EXPECT_EQ(settings.HopForm, 1);
    EXPECT_FALSE(settings.HopSocks);
    EXPECT_EQ(settings.IBUMethod, IbuMethod::Garetz);
    EXPECT_EQ(settings.GrainExtraction, QStringLiteral("70%"));
    EXPECT_EQ(settings.HopExtraction, QStringLiteral("0.9"));
    EXPECT_EQ(settings.BoilVol, QStringLiteral("6.5 gal"));
    EXPECT_EQ(settings.TotalVol, QStringLiteral("19 L"));
    EXPECT_EQ(settings.WaterProfile, QString()) << "a profile that no longer exists is stored empty";
    EXPECT_EQ(settings.Packaging, PackagingKind::Kegging);
    EXPECT_TRUE(settings.DoAutoSave());
    EXPECT_EQ(settings.DoAutoSaveEvery, 15);
    EXPECT_TRUE(settings.CopyHeaders);
    EXPECT_TRUE(settings.PasteMismatchSize);
    EXPECT_FALSE(settings.AskNonUndoableChange);
    EXPECT_FALSE(settings.QuickPrintFromToolbar);
    EXPECT_EQ(settings.ReportType, ReportKind::Html);
    EXPECT_EQ(settings.ButtonStyle, 1);
    EXPECT_EQ(settings.IconStyle, 1);
    // The outcome is read after OK, by comparing what was stored with what was loaded.
    const OptionsOutcome outcome = d.Outcome();
    EXPECT_TRUE(outcome.Accepted);
    EXPECT_FALSE(outcome.IconStyleChanged);
    EXPECT_TRUE(outcome.ButtonStyleChanged);

    // A profile chosen from the list replaces the stored one; the empty entry clears it.
    OptionsSettings other;
    other.WaterProfile = QStringLiteral("Pilsen");
    // This dialog is never shown, and OK still stores its values.
    frmOptions second(other, &db);
    // The profile is picked by name because list positions do not follow insertion order.
    second.cmbWaterProfile->setCurrentIndex(second.cmbWaterProfile->findText(QStringLiteral("Dublin")));
    second.optIcons[2]->setChecked(true);
    second.cmdOK->click();
    EXPECT_EQ(other.WaterProfile, QStringLiteral("Dublin"));
    EXPECT_EQ(other.IconStyle, 2);
    EXPECT_TRUE(second.Outcome().IconStyleChanged);
    EXPECT_FALSE(second.Outcome().ButtonStyleChanged);
}

TEST_F(OptionsDialogTest, AProfileListThatCannotBeReadKeepsTheStoredProfile)
{
    // With the table gone, reading the profile list fails while the dialog opens. The message is
    // expected during Open.
    db.exec(QStringLiteral("DROP TABLE WATER_PROFILES"));
    settings.WaterProfile = QStringLiteral("Burton");
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("The water profiles could not be read:"), vbOK,
                               QStringLiteral("Options"));
        Open();
    }
    dialog->cmdOK->click();
    // When the list cannot be read, the stored profile survives OK. This differs from a readable
    // list that lacks the profile, where it is cleared.
    EXPECT_EQ(settings.WaterProfile, QStringLiteral("Burton"));
}

TEST_F(OptionsDialogTest, CancelStoresNothing)
{
    settings.BoilVol = QStringLiteral("6 gal");
    int shown = 0;
    // The handler stands in for the modal loop. It edits the shown dialog, cancels it and returns
    // Rejected, so Run returns without waiting for a person.
    auto previous = SetModalHandler([&](QDialog &d) {
        ++shown;
        auto &options = static_cast<frmOptions &>(d);
        options.txtBoilVol->setText(QStringLiteral("9 gal"));
        options.optIcons[2]->setChecked(true);
        options.cmdCancel->click();
        return int(QDialog::Rejected);
    });
    const OptionsOutcome outcome = frmOptions::Run(settings, &db);
    SetModalHandler(previous);
    // Run shows its dialog exactly once. After Cancel the edits to boil volume and icon style are
    // absent from the settings, which keep their defaults.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(outcome.Accepted);
    EXPECT_EQ(settings.BoilVol, QStringLiteral("6 gal"));
    EXPECT_EQ(settings.IconStyle, 0);
}

TEST_F(OptionsDialogTest, SwatchesTakeChosenColoursAndReset)
{
    frmOptions &d = Open();
    QColor answer = Qt::black;
    bool accept = true;
    // The same handler answers every colour dialog the swatches open, with the colour in answer;
    // accept decides whether it counts as chosen.
    auto previous = SetModalHandler([&](QDialog &dlg) {
        auto *colors = qobject_cast<QColorDialog *>(&dlg);
        EXPECT_TRUE(colors);
        if (colors)
            colors->setCurrentColor(answer);
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });
    QTest::mouseClick(d.picCalcBackground, Qt::LeftButton);
    EXPECT_EQ(d.SwatchColor(d.picCalcBackground), 1u); // black is kept as 1
    answer = QColor(0x10, 0x20, 0x30);
    QTest::mouseClick(d.picSumForeground, Qt::LeftButton);
    EXPECT_EQ(d.SwatchColor(d.picSumForeground), RGBNumber(0x10, 0x20, 0x30));
    // A chosen foreground colour also recolours the sample label's text at once.
    EXPECT_EQ(d.lblSum->palette().color(QPalette::WindowText), QColor(0x10, 0x20, 0x30));
    // A cancelled colour dialog leaves the swatch on its previous colour even though red was set
    // in it.
    accept = false;
    answer = Qt::red;
    QTest::mouseClick(d.picSumForeground, Qt::LeftButton);
    EXPECT_EQ(d.SwatchColor(d.picSumForeground), RGBNumber(0x10, 0x20, 0x30));
    SetModalHandler(previous);

    // The Reset menu comes from the context-menu key on the Appearance tab only.
    QTest::keyClick(&d, Qt::Key_Menu);
    EXPECT_FALSE(d.mnuPopup->isVisible());
    d.SSTab1->setCurrentIndex(2);
    QTest::keyClick(&d, Qt::Key_Menu);
    EXPECT_TRUE(d.mnuPopup->isVisible());
    // The menu is closed before its Reset action is triggered directly.
    d.mnuPopup->hide();
    d.mnuResetColors->trigger();
    EXPECT_EQ(d.SwatchColor(d.picCalcBackground), 65535u);
    EXPECT_EQ(d.SwatchColor(d.picCalcForeground), 1u);
    EXPECT_EQ(d.SwatchColor(d.picSumBackground), 65280u);
    EXPECT_EQ(d.SwatchColor(d.picSumForeground), 1u);
    // Reset recolours the sample labels as well as the swatches.
    EXPECT_EQ(d.lblCalc->palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_EQ(settings.GridReadOnlyBg, 65535u); // nothing stored before OK
    d.cmdOK->click();
    // OK stores the reset colours, including ones that were never clicked.
    EXPECT_EQ(settings.GridTotalBg, 65280u);
    EXPECT_EQ(settings.GridReadOnlyFg, 1u);
}

TEST_F(OptionsDialogTest, F1AsksForTheHelpOfTheSelectedTab)
{
    HelpTestFolder help;
    // Index 1 is the second tab, whose help context is registered as "Tab2".
    help.AddContext(QStringLiteral("frmOptions"), QStringLiteral("Tab2"), QStringLiteral("options.html#settings"));
    frmOptions &d = Open();
    d.SSTab1->setCurrentIndex(1);
    // F1 with Shift or with Ctrl asks for no help; only the plain key does.
    QTest::keyClick(&d, Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(&d, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_TRUE(help.opened.isEmpty());
    // The key goes to a control on the page, not to the dialog, and still opens the selected tab's
    // help as one generated page.
    QTest::keyClick(d.chkQuickPrint, Qt::Key_F1);
    EXPECT_EQ(help.opened, QStringList{help.GeneratedPage()});
    EXPECT_EQ(help.Generated(), help.PageFor("options.html#settings"));
}

} // namespace
