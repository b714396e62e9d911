// Hydrometer correction: readings corrected to the calibration temperature, and the
// inputs it refuses.
#include "ToolWindowTest.h"

#include "tools/frmHydrometer.h"

#include <QComboBox>

namespace {

// Each test gets its own window, shown and active before the test body runs, so focus changes fire
// as they would for a user.
class Hydrometer : public ::testing::Test
{
protected:
    void SetUp() override { ShowActive(window); }

    // Moving to the calibration list leaves the temperature box, and leaving that box is what
    // starts the correction.
    void Enter(const QString &reading, const QString &temperature)
    {
        TypeInto(window.txtActRead, reading);
        TypeInto(window.txtActTemp, temperature);
        MoveFocusTo(window.cmbCalTemp);
    }

    frmHydrometer window;
};

TEST_F(Hydrometer, OpensEmptyOnTheSixtyDegreeCalibration)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Hydrometer Correction"));
    EXPECT_EQ(window.cmbCalTemp->currentText(), QStringLiteral("60.0 F (15.6 C)"));
    EXPECT_EQ(window.cmbCalTemp->count(), 2);
    EXPECT_EQ(window.cmbCalTemp->itemText(1), QStringLiteral("20.0 C (68.0 F)"));
    EXPECT_TRUE(window.txtActRead->hasFocus());
    EXPECT_TRUE(window.txtCalRead->isReadOnly());

    // Every opening starts afresh.
    Enter(QStringLiteral("1.040"), QStringLiteral("80"));
    // Hiding the window and showing it again clears all three boxes.
    window.hide();
    ShowActive(window);
    EXPECT_EQ(window.txtActRead->text(), QString());
    EXPECT_EQ(window.txtActTemp->text(), QString());
    EXPECT_EQ(window.txtCalRead->text(), QString());
}

TEST_F(Hydrometer, CorrectsTheReadingToTheCalibrationTemperature)
{
    // The cases run in order on one window, and a calibration set with setEditText stays in place.
    // The cases without a calibration must therefore come first, while the default of 60 F still
    // holds.
    const struct {
        const char *reading, *temperature, *calibration, *shown;
    } cases[] = {
        {"1.040", "80", nullptr, "1.042 (10.567° Plato)"},
        {"1.040", "60", nullptr, "1.040 (9.984° Plato)"},
        {"10 P", "60", nullptr, "1.040 (9.997° Plato)"},            // Plato read as its gravity
        {"1.040", "68", "20.0 C (68.0 F)", "1.040 (9.984° Plato)"}, // the second list item
        {"1.040", "15 C", "15 C", "1.040 (9.984° Plato)"},          // a typed calibration
    };
    for (const auto &c : cases) {
        if (c.calibration)
            window.cmbCalTemp->setEditText(QString::fromUtf8(c.calibration));
        Enter(QString::fromUtf8(c.reading), QString::fromUtf8(c.temperature));
        // Leaving the calibration list also recalculates, so focus goes back to the reading box
        // before the result is read.
        MoveFocusTo(window.txtActRead); // leaving the calibration recalculates too
        EXPECT_EQ(window.txtCalRead->text(), QString::fromUtf8(c.shown)) << c.reading << " at " << c.temperature;
    }
}

TEST_F(Hydrometer, ChoosingACalibrationFromTheListRecalculates)
{
    Enter(QStringLiteral("1.040"), QStringLiteral("68"));
    EXPECT_EQ(window.txtCalRead->text(), QString::fromUtf8("1.041 (10.180° Plato)"));
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // test emits the signal itself. A reading at 68 F against a 68 F calibration then stays at
    // 1.040.
    window.cmbCalTemp->setCurrentIndex(1);
    emit window.cmbCalTemp->activated(1);
    EXPECT_EQ(window.txtCalRead->text(), QString::fromUtf8("1.040 (9.984° Plato)"));
}

TEST_F(Hydrometer, AnEmptyTemperatureComputesNothingAndKeepsTheResult)
{
    Enter(QStringLiteral("1.040"), QStringLiteral("80"));
    const QString shown = window.txtCalRead->text();
    // Clearing the temperature and changing the reading must leave the earlier result in place
    // rather than blank it.
    TypeInto(window.txtActTemp, QString());
    TypeInto(window.txtActRead, QStringLiteral("1.050"));
    MoveFocusTo(window.cmbCalTemp);
    EXPECT_EQ(window.txtCalRead->text(), shown);
}

TEST_F(Hydrometer, ARefusedInputKeepsItsTextAndTakesTheFocus)
{
    TypeInto(window.txtActRead, QStringLiteral("1.040"));
    TypeInto(window.txtActTemp, QStringLiteral("220"));
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Please enter a reasonable temperature"), vbOK, QStringLiteral("Invalid Entry"));
        // Leaving the temperature box with 220 in it is what raises this message.
        MoveFocusTo(window.cmbCalTemp);
    }
    EXPECT_TRUE(window.txtActTemp->hasFocus());
    EXPECT_EQ(window.txtActTemp->text(), QStringLiteral("220"));
    EXPECT_EQ(window.txtCalRead->text(), QString());

    TypeInto(window.txtActTemp, QStringLiteral("70"));
    TypeInto(window.txtActRead, QStringLiteral("heavy"));
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Please enter a valid gravity"));
        // Leaving the reading box, here for the temperature box, validates the reading in turn.
        MoveFocusTo(window.txtActTemp);
    }
    EXPECT_TRUE(window.txtActRead->hasFocus());
    EXPECT_EQ(window.txtActRead->text(), QStringLiteral("heavy"));
}

TEST_F(Hydrometer, EscapeCloses)
{
    QTest::keyClick(window.txtActRead, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
