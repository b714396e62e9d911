// Type-ahead in lists, trees and drop-down lists follows the keys' own times: letters typed
// close together find the row they spell even when the program handles them late, and a
// pause between the key presses still starts a new search.
#include "platform/TypeAhead.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QStyleHints>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QStringList kNames = {QStringLiteral("Light Munich Malt"), QStringLiteral("Munich Malt"),
                            QStringLiteral("Torrified Wheat"), QStringLiteral("Wheat Malt")};

// A widget that searches as letters are typed, and the text of its current entry.
struct Searcher {
    std::unique_ptr<QWidget> widget;
    std::function<QString()> current;
};

Searcher MakeList()
{
    auto *list = new QListWidget;
    list->addItems(kNames);
    list->setCurrentRow(1);
    return {std::unique_ptr<QWidget>(list), [list] { return list->currentItem()->text(); }};
}

Searcher MakeTree()
{
    auto *tree = new QTreeWidget;
    for (const QString &name : kNames)
        tree->addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
    tree->setCurrentItem(tree->topLevelItem(1));
    return {std::unique_ptr<QWidget>(tree), [tree] { return tree->currentItem()->text(0); }};
}

Searcher MakeCombo()
{
    auto *combo = new QComboBox;
    combo->addItems(kNames);
    combo->setCurrentIndex(1);
    return {std::unique_ptr<QWidget>(combo), [combo] { return combo->currentText(); }};
}

// Presses and releases the key of each letter, the presses stamped `apart` ms from each
// other starting at `at`; `between` runs after each letter.
void Type(QWidget *w, const QString &text, quint64 at, quint64 apart, const std::function<void()> &between = {})
{
    for (const QChar c : text) {
        const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_Space;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        press.setTimestamp(at);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        release.setTimestamp(at + 5);
        QApplication::sendEvent(w, &release);
        at += apart;
        if (between)
            between();
    }
}

// The program gets to each letter later than the interval after the one before: the
// pause only has to be longer than the interval, however busy the machine is.
void ProgramLagsBehind()
{
    QElapsedTimer lag;
    lag.start();
    while (!lag.hasExpired(QApplication::keyboardInputInterval() + 50))
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

class TypeAheadTest : public ::testing::TestWithParam<Searcher (*)()>
{
protected:
    static void SetUpTestSuite() { InstallKeyTimedTypeAhead(*qApp); }
};

TEST_P(TypeAheadTest, LettersTypedCloseTogetherFindTheirRowWhenHandledAtOnce)
{
    Searcher s = GetParam()();
    Type(s.widget.get(), QStringLiteral("light"), 1000, 30);
    EXPECT_EQ(s.current(), QStringLiteral("Light Munich Malt"));
}

TEST_P(TypeAheadTest, LettersTypedCloseTogetherFindTheirRowWhenTheProgramLags)
{
    Searcher s = GetParam()();
    Type(s.widget.get(), QStringLiteral("ligh"), 1000, 30);
    ProgramLagsBehind();
    Type(s.widget.get(), QStringLiteral("t"), 1120, 30); // alone, "t" would find "Torrified Wheat"
    EXPECT_EQ(s.current(), QStringLiteral("Light Munich Malt"));
}

TEST_P(TypeAheadTest, APauseBetweenTheKeyPressesStartsANewSearch)
{
    Searcher s = GetParam()();
    Type(s.widget.get(), QStringLiteral("l"), 1000, 30, ProgramLagsBehind);
    EXPECT_EQ(s.current(), QStringLiteral("Light Munich Malt"));
    Type(s.widget.get(), QStringLiteral("t"), 3000, 30); // pressed two seconds after the "l"
    EXPECT_EQ(s.current(), QStringLiteral("Torrified Wheat"));
}

TEST_P(TypeAheadTest, KeysWithoutTimesKeepTheViewsOwnMeasure)
{
    Searcher s = GetParam()();
    Type(s.widget.get(), QStringLiteral("torr"), 0, 0);
    EXPECT_EQ(s.current(), QStringLiteral("Torrified Wheat"));
    EXPECT_EQ(QApplication::keyboardInputInterval(), QApplication::styleHints()->keyboardInputInterval());
}

INSTANTIATE_TEST_SUITE_P(ListTreeAndDropDown, TypeAheadTest, ::testing::Values(&MakeList, &MakeTree, &MakeCombo));

// Between searches the interval is the platform's again, for the others that read it.
TEST(TypeAheadInterval, IsThePlatformsAgainAfterEachKey)
{
    InstallKeyTimedTypeAhead(*qApp);
    const int platform = QApplication::keyboardInputInterval();
    Searcher s = MakeList();
    Type(s.widget.get(), QStringLiteral("mu"), 1000, 30);
    EXPECT_EQ(QApplication::keyboardInputInterval(), platform);
    Type(s.widget.get(), QStringLiteral("w"), 9000, 30);
    EXPECT_EQ(QApplication::keyboardInputInterval(), platform);
}

} // namespace
