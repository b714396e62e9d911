// The document window as a window: the command state it drives per tab, the Edit
// shortcuts, the window on its own, the layout of its pages, and the caption label.
#include "DocumentWindowTestFixture.h"

#include "core/FancyLabel.h"
#include "editor/UndoStack.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace {

class DocumentWindowLifeTest : public DocumentWindowFixture
{
protected:
    bool InsertOn() const { return host.Insert; }
    bool DeleteOn() const { return host.Delete; }

    // The window shown on Malts & Grains with the keys given to its grid; false where this
    // platform gives no keyboard focus.
    static bool GrainGridHasTheKeys(frmDocument &doc)
    {
        doc.show();
        doc.activateWindow();
        QApplication::setActiveWindow(&doc);
        Inside(doc).SSTab1->setCurrentIndex(1);
        Inside(doc).gridGrain->setFocus();
        QCoreApplication::processEvents();
        return QApplication::focusWidget() == Inside(doc).gridGrain;
    }
};

TEST_F(DocumentWindowLifeTest, InsertAndDeleteRowFollowTheTabAndItsGrid)
{
    frmDocument &doc = NewDoc();
    Inside(doc).SSTab1->setCurrentIndex(1);
    EXPECT_TRUE(InsertOn());
    EXPECT_FALSE(DeleteOn()); // only the Total row

    const int row = AddRow(doc, Inside(doc).gridGrain);
    Inside(doc).gridGrain->Select(row, 0, row, 0);
    Inside(doc).SSTab1->setCurrentIndex(0);
    EXPECT_FALSE(InsertOn());
    EXPECT_FALSE(DeleteOn());
    Inside(doc).SSTab1->setCurrentIndex(1);
    EXPECT_TRUE(InsertOn());
    EXPECT_TRUE(DeleteOn());
    Inside(doc).gridGrain->Select(row + 1, 0, row + 1, 0); // the Total row
    EXPECT_FALSE(DeleteOn());

    Inside(doc).SSTab1->setCurrentIndex(4); // empty treatment grid, though the water grid has rows
    EXPECT_TRUE(InsertOn());
    EXPECT_FALSE(DeleteOn());

    Inside(doc).SSTab1->setCurrentIndex(5);
    EXPECT_TRUE(InsertOn());
    EXPECT_FALSE(DeleteOn());
    Inside(doc).SetOption(Inside(doc).optKeg);
    Inside(doc).SSTab1->setCurrentIndex(8);
    Inside(doc).SSTab1->setCurrentIndex(5);
    EXPECT_FALSE(InsertOn());
    EXPECT_FALSE(DeleteOn());
}

TEST_F(DocumentWindowLifeTest, ActivationPushesTheWholeCommandState)
{
    frmDocument &doc = NewDoc();
    Inside(doc).txtTotalVol->setText(QStringLiteral("   "));
    Inside(doc).txtIBU->setText(QStringLiteral("12"));
    doc.Form_Activate();
    EXPECT_FALSE(host.ResizeRecipe);
    EXPECT_TRUE(host.ChangeBitterness);
    EXPECT_FALSE(host.ChangeStrength);
    EXPECT_EQ(host.Save, Inside(doc).Changed);
}

TEST_F(DocumentWindowLifeTest, ShortcutsActOnlyWhileTheirMenuItemIsEnabled)
{
    frmDocument &doc = NewDoc();
    Inside(doc).SSTab1->setCurrentIndex(1);
    ASSERT_TRUE(InsertOn());
    const int rows = Inside(doc).gridGrain->Rows();
    int key = Qt::Key_Plus;
    int shift = flexCtrlMask;
    Inside(doc).Form_KeyDown(key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Inside(doc).gridGrain->Rows(), rows + 1);

    // On the General page Insert Row is disabled: the key is still consumed.
    Inside(doc).SSTab1->setCurrentIndex(0);
    key = Qt::Key_Equal;
    shift = flexCtrlMask;
    Inside(doc).Form_KeyDown(key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Inside(doc).gridGrain->Rows(), rows + 1);

    // Ctrl+Shift matches nothing.
    key = Qt::Key_Plus;
    shift = flexCtrlMask | flexShiftMask;
    Inside(doc).Form_KeyDown(key, shift);
    EXPECT_EQ(key, int(Qt::Key_Plus));

    // The tabs do not wrap; a key that changes nothing passes on.
    key = Qt::Key_PageUp;
    shift = flexCtrlMask;
    Inside(doc).Form_KeyDown(key, shift);
    EXPECT_EQ(key, int(Qt::Key_PageUp));
    EXPECT_EQ(Inside(doc).SSTab1->currentIndex(), 0);
    Inside(doc).SSTab1->setCurrentIndex(8);
    key = Qt::Key_PageDown;
    Inside(doc).Form_KeyDown(key, shift);
    EXPECT_EQ(key, int(Qt::Key_PageDown));
    key = Qt::Key_PageUp;
    Inside(doc).Form_KeyDown(key, shift);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Inside(doc).SSTab1->currentIndex(), 7);

    // Shift+Insert while Paste is disabled is consumed all the same: nothing is pasted.
    host.Paste = false;
    key = Qt::Key_Insert;
    shift = flexShiftMask;
    Inside(doc).Form_KeyDown(key, shift);
    EXPECT_EQ(key, 0);
}

TEST_F(DocumentWindowLifeTest, TheWindowSeesKeysBeforeItsFocusedControl)
{
    frmDocument doc;
    doc.show();
    doc.activateWindow();
    QApplication::setActiveWindow(&doc);
    Inside(doc).txtNumBatches->setFocus();
    QCoreApplication::processEvents();
    if (QApplication::focusWidget() != Inside(doc).txtNumBatches)
        GTEST_SKIP() << "no keyboard focus on this platform";
    Inside(doc).txtNumBatches->setText(QStringLiteral("12"));
    Inside(doc).txtNumBatches->setCursorPosition(0);

    // Ctrl+Page Down switches the tab and never reaches the field.
    QTest::keyClick(Inside(doc).txtNumBatches, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(Inside(doc).SSTab1->currentIndex(), 1);
    Inside(doc).SSTab1->setCurrentIndex(0);
    Inside(doc).txtNumBatches->setFocus();
    Inside(doc).txtNumBatches->setCursorPosition(0);

    // Delete runs the document's Clear: the character after the caret, as an undo step.
    QTest::keyClick(Inside(doc).txtNumBatches, Qt::Key_Delete);
    EXPECT_EQ(Inside(doc).txtNumBatches->text(), QStringLiteral("2"));
    EXPECT_EQ(Inside(doc).EditStack->UndoType(), QStringLiteral("Delete"));
    // An ordinary key reaches the field.
    QTest::keyClick(Inside(doc).txtNumBatches, Qt::Key_7);
    EXPECT_EQ(Inside(doc).txtNumBatches->text(), QStringLiteral("72"));
    doc.hide();
}

TEST_F(DocumentWindowLifeTest, AKeyReachesItsCommandOnceAlsoFromAGrid)
{
    frmDocument doc;
    const bool hasTheKeys = GrainGridHasTheKeys(doc);
    ASSERT_TRUE(host.Insert);
    if (!hasTheKeys)
        GTEST_SKIP() << "no keyboard focus on this platform";

    const int rows = Inside(doc).gridGrain->Rows();
    QTest::keyClick(Inside(doc).gridGrain, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(Inside(doc).gridGrain->Rows(), rows + 1);
    QTest::keyClick(Inside(doc).gridGrain, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(Inside(doc).gridGrain->Rows(), rows + 2);

    Inside(doc).gridGrain->setFocus();
    QTest::keyClick(Inside(doc).gridGrain, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(Inside(doc).SSTab1->currentIndex(), 2);
    doc.hide();
}

// X reports Ctrl+Shift+= as Ctrl+Shift+Plus, and the toolkit looks a key up among the
// shortcuts also as the key its Shift made, Ctrl+Plus. The window's keys match their shift
// state exactly: a key with Shift whose unshifted state names one of them, and which is
// none itself, is claimed from that look-up (its ShortcutOverride accepted), so it reaches
// the focused control as typed. Every other key is left to the shortcuts.
TEST_F(DocumentWindowLifeTest, AKeyWithShiftIsNotTheShortcutOfItsUnshiftedKey)
{
    frmDocument doc;
    const bool hasTheKeys = GrainGridHasTheKeys(doc);
    ASSERT_TRUE(host.Insert);
    if (!hasTheKeys)
        GTEST_SKIP() << "no keyboard focus on this platform";
    FlexGrid *grid = Inside(doc).gridGrain;

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        bool claimed;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, pad = Qt::KeypadModifier;
    const Case cases[] = {
        {Qt::Key_Plus, ctrl | shift, true},  // Ctrl+Shift+= on a US keyboard
        {Qt::Key_Equal, ctrl | shift, true}, // where Shift+0 gives "="
        {Qt::Key_Plus, ctrl | shift | pad, true},
        {Qt::Key_Minus, ctrl | shift, true},
        {Qt::Key_PageDown, ctrl | shift, true},
        {Qt::Key_Insert, ctrl | shift, true},
        {Qt::Key_Plus, ctrl, false},
        {Qt::Key_Equal, ctrl, false},
        {Qt::Key_Plus, ctrl | pad, false},
        {Qt::Key_Insert, shift, false},            // Paste
        {Qt::Key_Delete, shift, false},            // Cut
        {Qt::Key_F6, ctrl | shift, false},         // the main window's previous window
        {Qt::Key_Underscore, ctrl | shift, false}, // Ctrl+Shift+Minus on a US keyboard
    };
    for (const Case &c : cases) {
        QKeyEvent override(QEvent::ShortcutOverride, c.key, c.held);
        override.ignore();
        QApplication::sendEvent(grid, &override);
        EXPECT_EQ(override.isAccepted(), c.claimed)
            << QKeySequence(QKeyCombination(c.held, c.key)).toString().toStdString();
    }

    // As keys: Ctrl+Shift+Plus reaches the grid as typed and inserts nothing; Ctrl+Plus inserts.
    // The toolkit looks a key up as the key its Shift made only for a key that carries the
    // window system's scan code, which keys on this platform lack: here Ctrl+Shift+Plus
    // would insert nothing even unclaimed, so this half holds the claim to leaving the key
    // to the grid and Ctrl+Plus to its command, and the end-to-end run of the recipe window
    // (scripts/e2e-recipewin.sh, Ctrl+Shift+= on the grain grid under X) catches a
    // Ctrl+Shift+= that inserts a row.
    int seen = 0;
    QObject::connect(grid, &FlexGrid::KeyDown, grid, [&](int &keyCode, int &) { seen = keyCode; });
    const int rows = grid->Rows();
    QTest::keyClick(grid, Qt::Key_Plus, ctrl | shift);
    EXPECT_EQ(seen, int(Qt::Key_Plus));
    EXPECT_EQ(grid->Rows(), rows);
    QTest::keyClick(grid, Qt::Key_Plus, ctrl);
    EXPECT_EQ(grid->Rows(), rows + 1);
    doc.hide();
}

TEST_F(DocumentWindowLifeTest, WithoutAMainWindowADocumentEditsButDrivesAndSavesNothing)
{
    SetHost(nullptr);
    frmDocument doc;
    Inside(doc).SSTab1->setCurrentIndex(1);
    Inside(doc).InsertRowForGrid(Inside(doc).gridGrain);
    Inside(doc).txtNotes->setPlainText(QStringLiteral("no frame"));
    doc.Form_Activate();
    ASSERT_TRUE(Inside(doc).Changed);
    EXPECT_EQ(Inside(doc).gridGrain->Rows(), 3);
    {
        // Yes: there is no main window to save through, so the window stays open.
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("has changed"), vbYes, QStringLiteral("Unsaved Changes"));
        EXPECT_FALSE(doc.Form_QueryUnload());
    }
    EXPECT_TRUE(host.Opened.isEmpty());
    EXPECT_FALSE(host.Insert);
    EXPECT_TRUE(host.SaveRequests.isEmpty());
    SetHost(&host);
}

// ---- Layout ----------------------------------------------------------------------------------------

// The controls of a page, each once (not the parts inside another control).
QList<QWidget *> PageControls(QWidget *page)
{
    const auto isControl = [](QWidget *w) {
        return qobject_cast<QLabel *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
               || qobject_cast<QAbstractButton *>(w) || qobject_cast<FlexGrid *>(w) || qobject_cast<QGroupBox *>(w)
               || qobject_cast<FancyLabel *>(w) || qobject_cast<QTextEdit *>(w) || w->objectName() == "Shape1";
    };
    QList<QWidget *> controls;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(page) || !isControl(w) || w->objectName().isEmpty())
            continue;
        bool inner = false;
        for (QWidget *p = w->parentWidget(); p && p != page; p = p->parentWidget())
            inner = inner || isControl(p);
        if (!inner)
            controls << w;
    }
    return controls;
}

TEST_F(DocumentWindowLifeTest, NoControlOverlapsAnotherOnAnyPageAtTheDefaultAndASmallSize)
{
    // A top-level window, so that it is really shown and laid out.
    frmDocument doc;
    Inside(doc).SetOption(Inside(doc).optBottle);
    for (const QSize size : {static_cast<QWidget &>(doc).sizeHint(), QSize(600, 420)}) {
        doc.resize(size);
        doc.show();
        for (int tab = 0; tab < DocumentPageCount; ++tab) {
            Inside(doc).SSTab1->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            QWidget *page = Inside(doc).ContainerBox[size_t(tab)];
            const QList<QWidget *> controls = PageControls(page);
            EXPECT_FALSE(controls.isEmpty());
            for (int i = 0; i < controls.size(); ++i) {
                const QRect a(controls[i]->mapTo(page, QPoint()), controls[i]->size());
                for (int j = i + 1; j < controls.size(); ++j) {
                    const QRect b(controls[j]->mapTo(page, QPoint()), controls[j]->size());
                    EXPECT_FALSE(a.intersects(b))
                        << "page " << tab << " at " << size.width() << "x" << size.height() << ": "
                        << controls[i]->objectName().toStdString() << " / " << controls[j]->objectName().toStdString();
                }
            }
        }
    }
    doc.hide();
}

TEST_F(DocumentWindowLifeTest, WaterGridShowsAllItsRowsWithoutScrolling)
{
    frmDocument doc;
    doc.resize(500, 400);
    doc.show();
    Inside(doc).SSTab1->setCurrentIndex(4);
    QCoreApplication::processEvents();
    EXPECT_EQ(Inside(doc).gridWater->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(Inside(doc).gridWater->RowIsVisible(5));
    // The treatment grid takes the rest of the page below the button.
    EXPECT_GT(Inside(doc).gridTreatment->y(),
              Inside(doc).cmdCalcTreatment->y() + Inside(doc).cmdCalcTreatment->height() - 1);
    EXPECT_GT(Inside(doc).gridTreatment->height(), Inside(doc).gridWater->height() / 2);
    doc.hide();
}

// The keg-pressure grid shows its header and its one row and nothing below them but the
// two pixels of margin every fitted grid keeps, however the brewer comes to kegging: the
// option clicked on the page shown (the grid was hidden when the page was laid out), or the
// window resized afterwards.
TEST_F(DocumentWindowLifeTest, KegPressureGridShowsItsOneRowAndNoEmptyRowBelow)
{
    for (const QSize resizedTo : {QSize(), QSize(760, 560)}) {
        SCOPED_TRACE(resizedTo.isValid() ? "window resized afterwards" : "option clicked");
        frmDocument doc;
        doc.resize(700, 500);
        doc.show();
        Inside(doc).SSTab1->setCurrentIndex(5);
        QCoreApplication::processEvents();
        QTest::mouseClick(Inside(doc).optKeg, Qt::LeftButton, {}, Inside(doc).optKeg->rect().center());
        ASSERT_TRUE(Inside(doc).optKeg->isChecked());
        if (resizedTo.isValid())
            doc.resize(resizedTo);
        QCoreApplication::processEvents();
        FlexGrid *grid = Inside(doc).gridPressure;
        ASSERT_TRUE(grid->isVisible());
        ASSERT_EQ(grid->model()->rowCount(), 1);
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
        const int below = grid->viewport()->height() - (grid->rowViewportPosition(0) + grid->rowHeight(0));
        EXPECT_GE(below, 0);
        EXPECT_LE(below, 2) << "grid " << grid->height() << " high";
    }
}

// ---- Caption label ---------------------------------------------------------------------------------

TEST(FancyLabelTest, EmptyCaptionHidesTheLabelAndTheRuleRunsThroughTheMiddle)
{
    FancyLabel label;
    EXPECT_TRUE(label.Label1->isHidden());
    label.SetCaption(QStringLiteral("Basic"));
    EXPECT_FALSE(label.Label1->isHidden());
    EXPECT_EQ(label.Label1->text(), QStringLiteral("  Basic  "));
    EXPECT_EQ(label.Caption(), QStringLiteral("Basic"));
    label.resize(200, 20);
    EXPECT_EQ(label.HiLiteY(), 10);
    EXPECT_LT(label.ShadowY(), label.HiLiteY());
    label.SetCaption(QString());
    EXPECT_TRUE(label.Label1->isHidden());
}

// The highlight line runs from the left edge, the shadow line from one pixel in, both to
// the right edge, cut only where the caption stands, whether the caption has a colour of its
// own or stands on the page's background (as on a recipe window's pages, where nothing would
// hide a rule drawn through it); a repaint of any part of the control (a window behind
// others shows a strip of it) gives there what a whole paint gives.
TEST(FancyLabelTest, TheRuleRunsToTheEdgesAndAnyRepaintOfAPartDrawsItThereAlike)
{
    for (const bool ownBackColor : {true, false}) {
        SCOPED_TRACE(ownBackColor ? "a caption of its own colour" : "a caption on the page's background");
        FancyLabel label;
        if (ownBackColor)
            label.SetBackColor(Qt::white);
        label.SetHiLiteColor(Qt::red);
        label.SetLineColor(Qt::blue);
        label.SetCaption(QStringLiteral("Basic"));
        label.resize(200, 21);
        label.show();
        const QRect caption = label.Label1->geometry();
        ASSERT_TRUE(caption.top() <= label.ShadowY() && caption.bottom() >= label.HiLiteY());
        ASSERT_TRUE(caption.left() > 1 && caption.right() < label.width() - 1);
        QImage whole(label.size(), QImage::Format_RGB32);
        label.render(&whole);
        for (int x = 0; x < label.width(); ++x) {
            SCOPED_TRACE(x);
            const bool beside = x < caption.left() || x > caption.right();
            EXPECT_EQ(whole.pixelColor(x, label.HiLiteY()) == QColor(Qt::red), beside);
            EXPECT_EQ(whole.pixelColor(x, label.ShadowY()) == QColor(Qt::blue), beside && x >= 1);
        }
        const QRect strips[] = {{0, 0, 1, 21},
                                {1, 5, 1, 10},
                                {caption.left() - 2, 0, 4, 21},
                                {caption.right() - 1, 0, 4, 21},
                                {caption.left() + 3, 0, 5, 21},
                                {label.width() - 3, 0, 3, 21},
                                {60, label.HiLiteY(), 100, 1},
                                {0, 0, 200, 21}};
        for (const QRect &strip : strips) {
            SCOPED_TRACE(::testing::Message()
                         << strip.x() << "," << strip.y() << " " << strip.width() << "x" << strip.height());
            QImage part(label.size(), QImage::Format_RGB32);
            part.fill(Qt::green);
            label.render(&part, strip.topLeft(), QRegion(strip));
            for (int y = 0; y < label.height(); ++y) {
                for (int x = 0; x < label.width(); ++x) {
                    const QColor expected = strip.contains(x, y) ? whole.pixelColor(x, y) : QColor(Qt::green);
                    if (part.pixelColor(x, y) != expected)
                        ADD_FAILURE() << "pixel " << x << "," << y << " " << part.pixelColor(x, y).name().toStdString()
                                      << " where " << expected.name().toStdString();
                }
            }
        }
    }
}

TEST(FancyLabelTest, AutoSizeWidensButNeverNarrows)
{
    FancyLabel label;
    label.resize(20, 40);
    label.SetAutoSize(true);
    label.SetCaption(QStringLiteral("A rather long caption"));
    const int wide = label.width();
    EXPECT_GE(wide, label.Label1->x() + label.Label1->width());
    EXPECT_EQ(label.height(), label.Label1->height());
    label.SetCaption(QStringLiteral("X"));
    EXPECT_EQ(label.width(), wide);
}

TEST(FancyLabelTest, BackColorPaintsBothTheControlAndTheCaption)
{
    FancyLabel label;
    label.SetBackColor(QColor(10, 20, 30));
    EXPECT_EQ(label.BackColor(), QColor(10, 20, 30));
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(10, 20, 30));
}

} // namespace
