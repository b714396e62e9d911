// F1 in every tool window asks the help hook for the window's name and context word;
// without a hook it does nothing.
#include "ToolWindowTest.h"

#include "tools/DetailWindows.h"
#include "tools/NewValueDialogs.h"
#include "tools/ToolHelp.h"
#include "tools/frmColor.h"
#include "tools/frmConvertUnits.h"
#include "tools/frmHopUtil.h"
#include "tools/frmHydrometer.h"

#include <QComboBox>
#include <functional>
#include <memory>

namespace {

// One call to the help hook: the window's name and the context word it asked for.
struct Asked {
    QString window, context;
};

// Installs a hook that records each call in asked, and puts the previous hook back afterwards so
// later tests see the hook they had.
class ToolHelp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = SetToolHelpHook([this](const QString &w, const QString &c) { asked.append({w, c}); });
    }
    void TearDown() override { SetToolHelpHook(m_previous); }

    QList<Asked> asked;

private:
    ToolHelpHook m_previous;
};

TEST_F(ToolHelp, F1AsksForTheWindowAndItsContext)
{
    const std::function<std::unique_ptr<QDialog>()> windows[] = {
        [] { return std::make_unique<frmResizeRecipe>(); },    [] { return std::make_unique<frmChangeOG>(); },
        [] { return std::make_unique<frmChangeIBU>(); },       [] { return std::make_unique<frmChangeCO2>(); },
        [] { return std::make_unique<frmStrengthDetails>(); }, [] { return std::make_unique<frmHopDetails>(); },
        [] { return std::make_unique<frmFinalVolDetails>(); }, [] { return std::make_unique<frmHydrometer>(); },
        [] { return std::make_unique<frmColor>(); },           [] { return std::make_unique<frmHopUtil>(); },
    };
    const char *const names[] = {"frmResizeRecipe",    "frmChangeOG",   "frmChangeIBU",       "frmChangeCO2",
                                 "frmStrengthDetails", "frmHopDetails", "frmFinalVolDetails", "frmHydrometer",
                                 "frmColor",           "frmHopUtil"};
    for (size_t i = 0; i < std::size(windows); ++i) {
        auto window = windows[i]();
        ShowActive(*window);
        // Keys go to the widget that holds the focus, or to the window itself when none of its
        // children has it.
        QWidget *focus = window->focusWidget() ? window->focusWidget() : window.get();
        // Cleared for each window, so the count below covers only this window's two key presses.
        asked.clear();
        QTest::keyClick(focus, Qt::Key_F1);
        QTest::keyClick(focus, Qt::Key_F1, Qt::ShiftModifier); // not help
        // Exactly one call is expected: plain F1 asks for help and Shift+F1 must not.
        ASSERT_EQ(asked.size(), 1) << names[i];
        EXPECT_EQ(asked[0].window, QString::fromLatin1(names[i]));
        EXPECT_EQ(asked[0].context, QStringLiteral("?"));
    }
}

TEST_F(ToolHelp, TheConverterAsksForTheChosenType)
{
    frmConvertUnits window;
    ShowActive(window);
    // Index 3 of the type list is the temperature conversion, whose name becomes the context word.
    window.cmbType->setCurrentIndex(3);
    TypeInto(window.Text[0], QStringLiteral("1"));
    QTest::keyClick(window.Text[0], Qt::Key_F1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].window, QStringLiteral("frmConvertUnits"));
    EXPECT_EQ(asked[0].context, QStringLiteral("Temperature"));
}

TEST(ToolHelpWithoutHook, F1DoesNothing)
{
    // An empty hook means no hook. The previous hook is kept and restored by hand at the end,
    // because this test has no fixture to do it.
    const ToolHelpHook previous = SetToolHelpHook({});
    frmHydrometer window;
    ShowActive(window);
    QTest::keyClick(window.txtActRead, Qt::Key_F1);
    // F1 without a hook leaves the window open and does nothing else.
    EXPECT_TRUE(window.isVisible());
    SetToolHelpHook(previous);
}

} // namespace
