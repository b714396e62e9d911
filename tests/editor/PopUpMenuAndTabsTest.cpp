// The Edit menu as pop-up menu of grids and the tab strip, the grid colours, the tab strip
// with its focus and scrolling, pages laid out after a resize, the brew log's calendar,
// and undo with a refused text in an open cell editor.
#include "DocumentWindowTestFixture.h"

#include "core/AppSettings.h"
#include "editor/UndoStack.h"
#include "platform/Colors.h"
#include "platform/SystemServices.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCursor>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

namespace {

class PopUpMenuAndTabsTest : public OneDocumentFixture
{
protected:
    void SetUp() override
    {
        OneDocumentFixture::SetUp();
        if (HasFatalFailure())
            return;
        doc->resize(900, 700);
        doc->show();
        doc->activateWindow();
        QApplication::setActiveWindow(doc);
        QCoreApplication::processEvents();
    }

    void ShowPage(int tab)
    {
        Inside(doc)->SSTab1->setCurrentIndex(tab);
        QCoreApplication::processEvents();
    }

    // The centre of a grid cell, in the grid's viewport.
    static QPoint CellCentre(FlexGrid *grid, int row, int col)
    {
        return grid->visualRect(grid->model()->index(row - grid->FixedRows(), col)).center();
    }
};

TEST_F(PopUpMenuAndTabsTest, TheRightButtonOnAGridMovesTheCurrentCellOnlyFromOutsideTheSelection)
{
    ShowPage(6);
    FlexGrid *g = Inside(doc)->gridAdjuncts;
    for (int i = 0; i < 4; ++i)
        AddRow(*doc, g);
    g->Select(1, 0, 2, 1);

    // Inside the selection it stays, so the commands act on it.
    QTest::mousePress(g->viewport(), Qt::RightButton, {}, CellCentre(g, 2, 1));
    EXPECT_EQ(host.EditMenuPopUps, 1);
    EXPECT_EQ(QList<int>({g->Row(), g->Col(), g->RowSel(), g->ColSel()}), QList<int>({1, 0, 2, 1}));
    QTest::mouseRelease(g->viewport(), Qt::RightButton, {}, CellCentre(g, 2, 1));

    // Outside it the current cell follows the mouse.
    QTest::mousePress(g->viewport(), Qt::RightButton, {}, CellCentre(g, 4, 3));
    EXPECT_EQ(host.EditMenuPopUps, 2);
    EXPECT_EQ(QList<int>({g->Row(), g->Col(), g->RowSel(), g->ColSel()}), QList<int>({4, 3, 4, 3}));
    QTest::mouseRelease(g->viewport(), Qt::RightButton, {}, CellCentre(g, 4, 3));

    // Below the last row there is no cell and no menu.
    QTest::mousePress(g->viewport(), Qt::RightButton, {}, QPoint(5, g->viewport()->height() - 3));
    EXPECT_EQ(host.EditMenuPopUps, 2);
    QTest::mouseRelease(g->viewport(), Qt::RightButton, {}, QPoint(5, g->viewport()->height() - 3));

    // The context-menu key: the middle of the current cell; of the first row in view when
    // the current one is scrolled away.
    QTest::keyClick(g, Qt::Key_Menu);
    EXPECT_LE((host.EditMenuAt - g->viewport()->mapToGlobal(CellCentre(g, 4, 3))).manhattanLength(), 2);
    for (int i = 0; i < 40; ++i)
        AddRow(*doc, g);
    g->Select(1, 3, 1, 3);
    g->SetTopRow(30);
    QTest::keyClick(g, Qt::Key_Menu);
    EXPECT_LE((host.EditMenuAt - g->viewport()->mapToGlobal(CellCentre(g, g->TopRow(), 3))).manhattanLength(), 2);

    // The tab strip.
    QTabBar *bar = Inside(doc)->SSTab1->tabBar();
    QTest::mousePress(bar, Qt::RightButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(host.EditMenuPopUps, 5);
    EXPECT_EQ(Inside(doc)->SSTab1->currentIndex(), 6);
}

TEST_F(PopUpMenuAndTabsTest, TheContextMenuKeyOnATabPagePopsTheMenuUpAtTheMouse)
{
    for (const int tab : {0, 4, 8}) {
        SCOPED_TRACE(tab);
        ShowPage(tab);
        QWidget *page = Inside(doc)->ContainerBox[size_t(tab)];
        page->setFocus();
        QCoreApplication::processEvents();
        if (QApplication::focusWidget() != page)
            GTEST_SKIP() << "no keyboard focus on this platform";
        const int before = host.EditMenuPopUps;
        const QPoint mouse = page->mapToGlobal(QPoint(20 + tab, 30));
        QCursor::setPos(mouse);
        QTest::keyClick(page, Qt::Key_Menu);
        EXPECT_EQ(host.EditMenuPopUps, before + 1);
        EXPECT_EQ(host.EditMenuAt, QCursor::pos());
        // Any other key is the page's own.
        QTest::keyClick(page, Qt::Key_A);
        EXPECT_EQ(host.EditMenuPopUps, before + 1);
    }
}

TEST_F(PopUpMenuAndTabsTest, ColourSettingsRepaintComputedCellsAndClosingRows)
{
    AddRow(*doc, Inside(doc)->gridHops);
    settings.GridReadOnlyBg = 0x112233;
    settings.GridTotalBg = 0x445566;
    doc->GridColorsChanged();
    const QColor readOnly = ColorFromNumber(0x112233);
    const QColor total = ColorFromNumber(0x445566);
    struct Case {
        FlexGrid *grid;
        int row, col;
        QColor back;
    };
    const Case cases[] = {
        {Inside(doc)->gridGrain, 1, 0, total}, // no data rows: only the Total row
        {Inside(doc)->gridHops, 1, 7, readOnly},     {Inside(doc)->gridHops, 1, 6, QColor()},
        {Inside(doc)->gridHops, 2, 0, total},        {Inside(doc)->gridWater, 4, 3, readOnly},
        {Inside(doc)->gridWater, 5, 3, total},       {Inside(doc)->gridPriming, 1, 0, readOnly}, // Residual
        {Inside(doc)->gridPriming, 2, 3, total},     {Inside(doc)->gridPressure, 1, 1, readOnly},
        {Inside(doc)->gridPressure, 1, 0, QColor()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.grid->Data().CellBackColor(c.row, c.col), c.back)
            << c.grid->objectName().toStdString() << " " << c.row << "," << c.col;
}

TEST_F(PopUpMenuAndTabsTest, APageChangeFocusesThePagesControlAndTheGeneralPageComesBackUnscrolled)
{
    doc->resize(900, 300); // the General page scrolls
    QCoreApplication::processEvents();
    ASSERT_GT(Inside(doc)->VScroll1->maximum(), 0);
    Inside(doc)->VScroll1->setValue(Inside(doc)->VScroll1->maximum());

    struct Case {
        int tab;
        QWidget *control;
    };
    Inside(doc)->SetOption(Inside(doc)->optKeg);
    for (const Case &c : {Case{3, Inside(doc)->gridHops}, Case{5, Inside(doc)->txtTemp}, Case{8, Inside(doc)->txtNotes},
                          Case{1, Inside(doc)->gridGrain}, Case{0, Inside(doc)->txtName}}) {
        ShowPage(c.tab);
        EXPECT_EQ(QApplication::focusWidget(), c.control) << c.tab;
    }
    EXPECT_EQ(Inside(doc)->VScroll1->value(), 0);
}

// The General page is no Tab stop; its scroll bar is one, after CO2 Amount, while it shows,
// that is while the page scrolls: its keys scroll the page and it shows that it has them.
TEST_F(PopUpMenuAndTabsTest, AfterCO2AmountTabStopsOnTheScrollBarOnlyWhileThePageScrolls)
{
    QLineEdit *co2 = Inside(doc)->txtCO2;
    QScrollBar *bar = Inside(doc)->VScroll1;
    const auto focus = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };
    ShowPage(0);
    doc->resize(900, 1200);
    QCoreApplication::processEvents();
    ASSERT_EQ(bar->maximum(), 0) << "the page should not scroll";
    co2->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), co2);
    QTest::keyClick(co2, Qt::Key_Tab);
    EXPECT_EQ(focus(), QStringLiteral("txtName"));

    doc->resize(900, 300);
    QCoreApplication::processEvents();
    ASSERT_GT(bar->maximum(), 0) << "the page should scroll";
    bar->setValue(0);
    const QImage unfocused = bar->grab().toImage();
    co2->setFocus();
    QTest::keyClick(co2, Qt::Key_Tab);
    ASSERT_EQ(focus(), QStringLiteral("VScroll1"));
    bar->setValue(0);
    EXPECT_TRUE(bar->grab().toImage() != unfocused) << "the scroll bar shows no focus";
    QTest::keyClick(bar, Qt::Key_Down);
    EXPECT_GT(bar->value(), 0);
    QTest::keyClick(bar, Qt::Key_Tab);
    EXPECT_EQ(focus(), QStringLiteral("txtName"));
    QTest::keyClick(Inside(doc)->txtName, Qt::Key_Backtab);
    EXPECT_EQ(focus(), QStringLiteral("VScroll1"));
}

TEST_F(PopUpMenuAndTabsTest, GridsOnHiddenPagesTakeThePageWidthAfterAResize)
{
    for (int tab = 0; tab < DocumentPageCount; ++tab)
        ShowPage(tab);
    ShowPage(0);
    const int before = Inside(doc)->gridHops->width();
    doc->resize(doc->width() + 300, doc->height());
    QCoreApplication::processEvents();
    for (int tab = 1; tab < DocumentPageCount; ++tab)
        ShowPage(tab);
    for (FlexGrid *g : Inside(doc)->Grids()) {
        if (g == Inside(doc)->gridPressure)
            continue; // hidden while bottling
        SCOPED_TRACE(g->objectName().toStdString());
        EXPECT_EQ(g->width(), before + 300);
        // Its columns fill it.
        int columns = 0;
        for (int c = 0; c < g->Cols(); ++c)
            columns += g->ColWidth(c);
        EXPECT_LE(columns, g->ClientWidth());
        EXPECT_GT(columns, g->ClientWidth() - 2 * g->Cols());
    }
}

TEST_F(PopUpMenuAndTabsTest, ADatePickedInTheCalendarIsOneSelectionStep)
{
    const QDateTime today(QDate(2024, 5, 17), QTime(12, 0));
    const auto clock = SetClock([today] { return today; });
    ShowPage(7);
    FlexGrid *g = Inside(doc)->gridLog;
    const int row = AddRow(*doc, g);
    ASSERT_TRUE(g->SimulateEdit(row, 1, QStringLiteral("Racked")));
    Inside(doc)->EditStack->Clear();
    const QString before = QStringLiteral("brew day");
    g->SetTextMatrix(row, 0, before);

    // A double-click on the date cell opens the calendar below the cell, at today's date
    // for a text that is no date.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, CellCentre(g, row, 0));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, CellCentre(g, row, 0));
    QCalendarWidget *calendar = Inside(doc)->MonthView1;
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_FALSE(g->IsEditing());
    EXPECT_EQ(calendar->selectedDate(), today.date());
    EXPECT_GE(calendar->y(), g->y() + g->RowPos(row) + g->RowHeight(row) - 1);
    EXPECT_LE(calendar->geometry().right(), g->geometry().right());

    // Esc closes it without a change.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(g->TextMatrix(row, 0), before);
    EXPECT_EQ(Inside(doc)->EditStack->Count(), 0);

    // A picked date: the short date, one step named "Selection".
    g->Select(row, 0, row, 0);
    Inside(doc)->ShowLogCalendar();
    emit calendar->clicked(QDate(2024, 5, 3));
    EXPECT_FALSE(calendar->isVisible());
    const QString picked = g->TextMatrix(row, 0);
    EXPECT_NE(picked, before);
    EXPECT_TRUE(picked.contains(QStringLiteral("2024"))) << picked.toStdString();
    ASSERT_EQ(Inside(doc)->EditStack->Count(), 1);
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Selection"));

    // The calendar reads the cell's date back.
    Inside(doc)->ShowLogCalendar();
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 5, 3));
    calendar->hide();
    doc->Undo();
    EXPECT_EQ(g->TextMatrix(row, 0), before);

    // A date outside the calendar's range: said, then today.
    g->SetTextMatrix(row, 0, QStringLiteral("1700-01-01"));
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("outside the calendar's range"));
        Inside(doc)->ShowLogCalendar();
    }
    EXPECT_EQ(calendar->selectedDate(), today.date());
    SetClock(clock);
}

TEST_F(PopUpMenuAndTabsTest, UndoWithARefusedTextInAnOpenCellEditorShowsNoBox)
{
    ShowPage(1);
    FlexGrid *g = Inside(doc)->gridGrain;
    const int row = AddRow(*doc, g);
    ASSERT_TRUE(g->SimulateEdit(row, 1, QStringLiteral("8 lb")));
    g->Select(row, 2, row, 2);
    ASSERT_TRUE(g->EditCell());
    g->SetEditText(QStringLiteral("lots"));
    doc->Undo(); // no box: a refused cell text is dropped quietly
    EXPECT_FALSE(g->IsEditing());
    EXPECT_TRUE(g->TextMatrix(row, 1).isEmpty());
    EXPECT_TRUE(g->TextMatrix(row, 2).isEmpty());
}

} // namespace
