// A new document window as the program's settings make it: grids, closing rows,
// markers and colours; defaults and their fall-backs; the style box; the command state
// it drives; the edit recording hooks.
#include "DocumentFixture.h"

#include "core/FancyLabel.h"
#include "editor/EditTracker.h"
#include "editor/OptionButtonGroup.h"
#include "editor/UndoStack.h"
#include "platform/Colors.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/Schema.h"
#include "tests/support/documents/DocumentAccess.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture helpers for adding style rows and for choosing entries in the style box. Every test
// changes the fixture's settings or database first and only then calls NewDoc, because a window
// reads these when it is built.
class DocumentWindowTest : public DocumentFixture
{
protected:
    // Inserts one STYLES row and returns its new ID. ranges fills the twelve range columns in
    // order, and any entry past the end of the list is bound as a null QVariant. For example,
    // {1.045, 1.06} sets OG_LO and OG_HI and leaves the other ten columns NULL, while {} gives a
    // style with only a name.
    int AddStyle(const QString &name, const QVariantList &ranges)
    {
        // ranges: OG_LO, OG_HI, FG_LO, FG_HI, ABV_LO, ABV_HI, COLOR_LO, COLOR_HI, IBU_LO, IBU_HI, CO2_LO, CO2_HI
        Statement s = db.prepare(QStringLiteral(
            "INSERT INTO STYLES (NAME, OG_LO, OG_HI, FG_LO, FG_HI, ABV_LO, ABV_HI, COLOR_LO, COLOR_HI, "
            "IBU_LO, IBU_HI, CO2_LO, CO2_HI) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)"));
        // Placeholder ?1 takes the name, and the loop below binds ?2 through ?13.
        s.bind(1, name);
        // An explicit QVariant() in ranges and a missing trailing entry both become NULL. The
        // style labels later show such a column as an open bound or an empty label.
        for (int i = 0; i < 12; ++i)
            s.bind(i + 2, i < ranges.size() ? ranges.at(i) : QVariant());
        s.run();
        // The returned ID is what the tests compare with StyleID after choosing or setting a
        // style.
        return int(db.lastInsertId());
    }

    // Gives -1 when no entry has exactly that text, as findText does.
    static int ItemIndex(const QComboBox *box, const QString &text) { return box->findText(text); }

    // Chooses a list entry as the user does.
    static void Choose(frmDocument &doc, const QString &styleName)
    {
        const int index = Inside(doc).cmbStyle->findText(styleName);
        // A fatal assertion in a helper leaves only the helper, so a -1 index never reaches
        // SelectStyleIndex, but the calling test goes on.
        ASSERT_GE(index, 0) << styleName.toStdString();
        // SelectStyleIndex is the choice path the tests rely on. It fills the range labels and
        // records an undo step when the style differs from the current one.
        Inside(doc).SelectStyleIndex(index);
    }
};

// Lets expected cell colours be written as the same plain colour numbers the settings hold, turned
// into QColor through ColorFromNumber.
QColor Colour(quint32 n)
{
    return ColorFromNumber(n);
}

// ---- Grids ------------------------------------------------------------------------------

TEST_F(DocumentWindowTest, GrainExtractAndHopGridsEndInABoldTotalRow)
{
    // Grain, Extract and Hops share one layout: a header row plus a "Total" row that is read-only,
    // bold and coloured. computed lists the columns that are read-only and formatted "#.0", and
    // italic lists the total-row cells shown in italics.
    frmDocument &doc = NewDoc();
    struct Case {
        FlexGrid *grid;
        int cols;
        QString firstHeader;
        QList<int> computed;
        QList<int> italic;
    };
    // Grain and Extract have six columns with columns 3 and 5 computed. Hops has eight columns
    // with only column 7 computed and italics at columns 4 and 7.
    const Case cases[] = {
        {Inside(doc).gridGrain, 6, QStringLiteral("Grain"), {3, 5}, {1, 3, 5}},
        {Inside(doc).gridExtract, 6, QStringLiteral("Extract"), {3, 5}, {1, 3, 5}},
        {Inside(doc).gridHops, 8, QStringLiteral("Hop Variety"), {7}, {4, 7}},
    };
    for (const Case &c : cases) {
        // Names the grid in every failure message, since the loop runs identical checks for all
        // three grids.
        SCOPED_TRACE(c.grid->objectName().toStdString());
        FlexGrid *g = c.grid;
        // Stops the test rather than going on, because the row-1 checks below need the total row
        // to exist.
        ASSERT_EQ(g->Rows(), 2);
        EXPECT_EQ(g->Cols(), c.cols);
        EXPECT_EQ(g->FixedRows(), 1);
        EXPECT_EQ(g->FixedCols(), 0);
        EXPECT_EQ(g->TextMatrix(0, 0), c.firstHeader);
        EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("Total"));
        EXPECT_EQ(g->RowData(1).toString(), ReadOnlyMarker);
        for (int col = 0; col < c.cols; ++col) {
            EXPECT_TRUE(g->Data().CellFontBold(1, col)) << col;
            EXPECT_EQ(g->Data().CellBackColor(1, col), Colour(65280)) << col;
            EXPECT_EQ(g->Data().CellForeColor(1, col), Colour(1)) << col;
            EXPECT_EQ(g->Data().CellFontItalic(1, col), c.italic.contains(col)) << col;
            // Column 0 holds the "Total" label and is left-aligned, while every other total cell
            // is right-aligned.
            EXPECT_EQ(g->Data().CellAlignment(1, col), col == 0 ? flexAlignLeftTop : flexAlignRightTop) << col;
            // A column carries ReadOnlyMarker exactly when it is in computed, and only those
            // columns have a format. Every other column has an empty format string.
            EXPECT_EQ(g->ColData(col).toString() == ReadOnlyMarker, c.computed.contains(col)) << col;
            EXPECT_EQ(g->ColFormat(col), c.computed.contains(col) ? QStringLiteral("#.0") : QString()) << col;
        }
    }
    // Spot checks of headers away from column 0; the degree sign must survive as a literal in the
    // header text.
    EXPECT_EQ(Inside(doc).gridGrain->TextMatrix(0, 4), QStringLiteral("Color (°L)"));
    EXPECT_EQ(Inside(doc).gridHops->TextMatrix(0, 5), QStringLiteral("Dry Hopped?"));
}

TEST_F(DocumentWindowTest, PrimingPressureAndPlainGridsStartAsLaidOut)
{
    frmDocument &doc = NewDoc();
    // The priming grid has a header row, then Residual, then Total, and both lower rows are marked
    // read-only. Its computed column 3 uses two decimals ("#.00") rather than the "#.0" of the
    // totals grids.
    FlexGrid *pr = Inside(doc).gridPriming;
    ASSERT_EQ(pr->Rows(), 3);
    EXPECT_EQ(pr->Cols(), 4);
    EXPECT_EQ(pr->TextMatrix(1, 0), QStringLiteral("Residual"));
    EXPECT_EQ(pr->TextMatrix(2, 0), QStringLiteral("Total"));
    EXPECT_EQ(pr->Data().CellBackColor(1, 2), Colour(65535));
    EXPECT_EQ(pr->Data().CellBackColor(2, 2), Colour(65280));
    // Residual's label cell is bold. In the Total row, column 3 is italic but column 2 is not.
    EXPECT_TRUE(pr->Data().CellFontBold(1, 0));
    EXPECT_TRUE(pr->Data().CellFontItalic(2, 3));
    EXPECT_FALSE(pr->Data().CellFontItalic(2, 2));
    EXPECT_EQ(pr->RowData(1).toString(), ReadOnlyMarker);
    EXPECT_EQ(pr->RowData(2).toString(), ReadOnlyMarker);
    EXPECT_EQ(pr->ColFormat(3), QStringLiteral("#.00"));
    EXPECT_EQ(pr->ColData(3).toString(), ReadOnlyMarker);

    // The pressure grid's one data row is editable: its row data is null, only column 1 has a back
    // colour, and column 0 returns an invalid QColor, meaning no colour is set.
    FlexGrid *kp = Inside(doc).gridPressure;
    EXPECT_EQ(kp->Rows(), 2);
    EXPECT_EQ(kp->TextMatrix(0, 0), QStringLiteral("Keg Pressure (psi)"));
    EXPECT_EQ(kp->Data().CellBackColor(1, 1), Colour(65535));
    EXPECT_FALSE(kp->Data().CellBackColor(1, 0).isValid());
    EXPECT_TRUE(kp->RowData(1).isNull());

    struct Plain {
        FlexGrid *grid;
        int cols;
        QString lastHeader;
    };
    // Treatment, adjuncts and log grids start with only their header row, so Rows() equals
    // FixedRows().
    for (const Plain &p : {Plain{Inside(doc).gridTreatment, 8, QStringLiteral("Sulfate (SO4)")},
                           Plain{Inside(doc).gridAdjuncts, 4, QStringLiteral("Time")},
                           Plain{Inside(doc).gridLog, 3, QStringLiteral("Notes")}}) {
        SCOPED_TRACE(p.grid->objectName().toStdString());
        EXPECT_EQ(p.grid->Rows(), 1);
        EXPECT_EQ(p.grid->FixedRows(), 1);
        EXPECT_EQ(p.grid->Cols(), p.cols);
        EXPECT_EQ(p.grid->TextMatrix(0, p.cols - 1), p.lastHeader);
    }
    // In the treatment grid, columns 0 and 1 are editable and columns 2 through 7 are read-only.
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(Inside(doc).gridTreatment->ColData(c).toString() == ReadOnlyMarker, c >= 2) << c;
}

TEST_F(DocumentWindowTest, WaterGridHasLabelledRowsHiddenSpacerAndZeroTotals)
{
    frmDocument &doc = NewDoc();
    // The water grid has six rows and one fixed label column, and its corner cell (0,0) is blank.
    FlexGrid *w = Inside(doc).gridWater;
    ASSERT_EQ(w->Rows(), 6);
    EXPECT_EQ(w->Cols(), 8);
    EXPECT_EQ(w->FixedCols(), 1);
    EXPECT_EQ(w->TextMatrix(0, 0), QString());
    EXPECT_EQ(w->TextMatrix(0, 1), QStringLiteral("Water Profile"));
    EXPECT_EQ(w->TextMatrix(1, 0), QStringLiteral("Source Water"));
    EXPECT_EQ(w->TextMatrix(2, 0), QStringLiteral("Target Water"));
    EXPECT_EQ(w->TextMatrix(4, 0), QStringLiteral("Treatment Needed"));
    EXPECT_EQ(w->TextMatrix(5, 0), QStringLiteral("Treatment Totals"));

    // Row 3 is a hidden read-only spacer holding two spaces in italics in every data column. Rows
    // 4 and 5 still sit at those indices below it.
    EXPECT_TRUE(w->RowHidden(3));
    EXPECT_EQ(w->RowData(3).toString(), ReadOnlyMarker);
    // The source-water row has null row data, so it stays editable.
    EXPECT_TRUE(w->RowData(1).isNull());
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(w->TextMatrix(3, c), QStringLiteral("  ")) << c;
        EXPECT_TRUE(w->Data().CellFontItalic(3, c)) << c;
        EXPECT_EQ(w->Data().CellBackColor(4, c), Colour(65535)) << c;
        EXPECT_EQ(w->Data().CellBackColor(5, c), Colour(65280)) << c;
    }
    // The ion columns 2 to 7 start at "0" in both treatment rows and are bold in the totals row.
    // Column 1, which holds the profile name as the water-profile test shows, stays empty in row
    // 4.
    for (int c = 2; c <= 7; ++c) {
        EXPECT_EQ(w->TextMatrix(4, c), QStringLiteral("0")) << c;
        EXPECT_EQ(w->TextMatrix(5, c), QStringLiteral("0")) << c;
        EXPECT_TRUE(w->Data().CellFontBold(5, c)) << c;
        EXPECT_EQ(w->Data().CellAlignment(1, c), flexAlignRightTop) << c;
    }
    EXPECT_EQ(w->TextMatrix(4, 1), QString());
    // The name column is left-aligned, while the ion columns of the source row are right-aligned.
    EXPECT_EQ(w->Data().CellAlignment(2, 1), flexAlignLeftTop);
}

TEST_F(DocumentWindowTest, GridColoursFollowTheProgramWideValues)
{
    // RGBNumber(10, 20, 30) has to come back out of the grid as QColor(10, 20, 30).
    settings.GridTotalBg = RGBNumber(10, 20, 30);
    settings.GridReadOnlyBg = RGBNumber(200, 100, 50);
    frmDocument &doc = NewDoc();
    // The grain total row takes GridTotalBg. The water "Treatment Needed" row and the priming
    // Residual row both take GridReadOnlyBg.
    EXPECT_EQ(Inside(doc).gridGrain->Data().CellBackColor(1, 0), QColor(10, 20, 30));
    EXPECT_EQ(Inside(doc).gridWater->Data().CellBackColor(4, 3), QColor(200, 100, 50));
    EXPECT_EQ(Inside(doc).gridPriming->Data().CellBackColor(1, 0), QColor(200, 100, 50));
}

// ---- Window, controls and defaults -----------------------------------------------------------

TEST_F(DocumentWindowTest, ControlsCarryTheirNamesAndTheTabsTheirCaptions)
{
    frmDocument &doc = NewDoc();
    EXPECT_EQ(doc.objectName(), QStringLiteral("frmDocument"));
    // findChild searches all descendants by objectName, so each of these names must be set on some
    // widget under the window.
    for (const char *name :
         {"SSTab1", "gridGrain", "gridWater", "gridLog", "txtOG", "txtNotes", "cmbStyle", "lblColorStyle",
          "FancyLabel8", "Shape1", "optKeg", "frmIBUMethod", "cmdCalcTreatment", "MonthView1", "Label19"}) {
        EXPECT_NE(doc.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    }
    ASSERT_EQ(Inside(doc).SSTab1->count(), 9);
    // "&&" is Qt's escape for a literal ampersand, so the tab shows "Malts & Grains" with no
    // mnemonic.
    EXPECT_EQ(Inside(doc).SSTab1->tabText(1), QStringLiteral("Malts && Grains"));
    EXPECT_EQ(Inside(doc).SSTab1->tabText(8), QStringLiteral("Misc. Notes"));
    // Each of the nine pages is the ContainerBox entry at the same position, and that box's
    // "Index" property equals the position.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Inside(doc).SSTab1->widget(i), Inside(doc).ContainerBox[size_t(i)]);
        EXPECT_EQ(Inside(doc).ContainerBox[size_t(i)]->property("Index").toInt(), i);
    }
    EXPECT_EQ(Inside(doc).SSTab1->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(Inside(doc).txtOG->isReadOnly());
    EXPECT_FALSE(Inside(doc).txtFG->isReadOnly());
    EXPECT_EQ(Inside(doc).FancyLabel1->Caption(), QStringLiteral("Basic"));
    EXPECT_TRUE(Inside(doc).MonthView1->isHidden());

    // The registry names every field, grid, the style box and the two option groups.
    EXPECT_EQ(Inside(doc).GetControlObject(QStringLiteral("txtOG")), Inside(doc).txtOG);
    EXPECT_EQ(Inside(doc).GetControlObject(QStringLiteral("gridHops")), Inside(doc).gridHops);
    // The tab widget is found by findChild above but is not in the registry, so the registry is
    // separate from object names.
    EXPECT_EQ(Inside(doc).GetControlObject(QStringLiteral("SSTab1")), nullptr);
    // Option groups are registered under "grp" names, not under the frame name frmIBUMethod. The
    // group's Value() is the objectName of its checked button.
    auto *ibu = qobject_cast<OptionButtonGroup *>(Inside(doc).GetControlObject(QStringLiteral("grpIBUMethod")));
    ASSERT_NE(ibu, nullptr);
    EXPECT_EQ(ibu->Options().size(), 3);
    EXPECT_EQ(ibu->Value(), QStringLiteral("optTinseth"));
    // Counts registry keys starting with "txt"; each bool adds 0 or 1 to the total.
    int textBoxes = 0;
    for (auto it = Inside(doc).ControlRegistry.cbegin(); it != Inside(doc).ControlRegistry.cend(); ++it)
        textBoxes += it.key().startsWith(QLatin1String("txt"));
    EXPECT_EQ(textBoxes, 17);
}

TEST_F(DocumentWindowTest, NewWindowTakesTheDefaultSettingsAndStartsUnchanged)
{
    frmDocument &doc = NewDoc();
    // The default grain extraction keeps its percent sign in the text, while the stored value is
    // the bare number 40.
    EXPECT_EQ(Inside(doc).txtExtract->text(), QStringLiteral("40%"));
    EXPECT_DOUBLE_EQ(Inside(doc).GrainExtractValue, 40.0);
    EXPECT_EQ(Inside(doc).GrainExtractText, QStringLiteral("40%"));
    EXPECT_EQ(Inside(doc).txtHopExtraction->text(), QStringLiteral("1.0"));
    EXPECT_DOUBLE_EQ(Inside(doc).HopExtractValue, 1.0);
    // Volumes have no default: their text is empty and their value is zero.
    EXPECT_EQ(Inside(doc).txtBoilVol->text(), QString());
    EXPECT_EQ(Inside(doc).txtTotalVol->text(), QString());
    EXPECT_DOUBLE_EQ(Inside(doc).TotalVolValue, 0.0);
    EXPECT_TRUE(Inside(doc).optTinseth->isChecked());
    EXPECT_FALSE(Inside(doc).optRager->isChecked());
    EXPECT_TRUE(Inside(doc).optBottle->isChecked());
    EXPECT_FALSE(Inside(doc).optKeg->isChecked());
    // isVisibleTo checks visibility relative to the tab page, so it holds even though neither the
    // page nor the window has been shown. isHidden is true only for a widget that was explicitly
    // hidden.
    EXPECT_TRUE(Inside(doc).gridPriming->isVisibleTo(Inside(doc).ContainerBox[5]));
    EXPECT_TRUE(Inside(doc).gridPressure->isHidden());
    EXPECT_EQ(Inside(doc).FancyLabel8->Caption(), QStringLiteral("Priming"));
    // With the fixture's database, the style box lists only "(None)".
    EXPECT_EQ(doc.BeerStyle(), QStringLiteral("(None)"));
    EXPECT_EQ(Inside(doc).cmbStyle->count(), 1);

    // Filling in defaults neither marks the document changed nor leaves any undo or redo step.
    EXPECT_FALSE(Inside(doc).Changed);
    EXPECT_EQ(Inside(doc).StyleID, 0);
    // For a new window, FolderID -1 and StyleID 0 are the starting values, and CreatedWhen is not
    // yet set.
    EXPECT_EQ(Inside(doc).FolderID, -1);
    EXPECT_EQ(Inside(doc).Untitled_Seq_Num, 0);
    EXPECT_EQ(doc.OrigName(), QString());
    EXPECT_FALSE(Inside(doc).CreatedWhen.isValid());
    EXPECT_TRUE(Inside(doc).RecordingEdits);
    EXPECT_EQ(Inside(doc).CompoundEdit, nullptr);
    ASSERT_NE(Inside(doc).EditStack, nullptr);
    EXPECT_FALSE(Inside(doc).EditStack->CanUndo());
    EXPECT_FALSE(Inside(doc).EditStack->CanRedo());
    // The hop form tables are filled on construction.
    EXPECT_EQ(Inside(doc).HopFormNames[1], QStringLiteral("Plug"));
    EXPECT_DOUBLE_EQ(Inside(doc).HopFormFactor[0], 1.15);
}

TEST_F(DocumentWindowTest, SettingsChooseMethodPackagingAndVolumes)
{
    struct Case {
        int ibuMethod;
        int packaging;
        // A pointer to member picks the radio button that should be checked. It is resolved per
        // window as Inside(doc).*c.method.
        QRadioButton *DocumentInside::*method;
        bool keg;
    };
    // Out-of-range settings are taken at the nearer end of their range.
    const Case cases[] = {
        {0, 0, &DocumentInside::optTinseth, false},   {1, 1, &DocumentInside::optRager, true},
        {2, 0, &DocumentInside::optGaretz, false},    {7, 5, &DocumentInside::optGaretz, true},
        {-3, -1, &DocumentInside::optTinseth, false},
    };
    // Worked cases: IBUMethod 7 lands on Garetz and -3 on Tinseth, while Packaging 5 gives keg and
    // -1 gives bottle.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "IBUMethod " << c.ibuMethod << ", Packaging " << c.packaging);
        // Casting plain ints lets the test pass values outside the enums' named ones.
        settings.IBUMethod = IbuMethod(c.ibuMethod);
        settings.Packaging = PackagingKind(c.packaging);
        frmDocument &doc = NewDoc();
        for (QRadioButton *o : {Inside(doc).optTinseth, Inside(doc).optRager, Inside(doc).optGaretz})
            EXPECT_EQ(o->isChecked(), o == Inside(doc).*c.method) << o->objectName().toStdString();
        EXPECT_EQ(Inside(doc).optKeg->isChecked(), c.keg);
        EXPECT_EQ(Inside(doc).optBottle->isChecked(), !c.keg);
        // Keg shows the pressure grid, hides the priming grid and switches FancyLabel8's caption.
        // Bottle does the reverse.
        EXPECT_EQ(Inside(doc).gridPressure->isVisibleTo(Inside(doc).ContainerBox[5]), c.keg);
        EXPECT_EQ(Inside(doc).gridPriming->isHidden(), c.keg);
        EXPECT_EQ(Inside(doc).FancyLabel8->Caption(), c.keg ? QStringLiteral("Pressure") : QStringLiteral("Priming"));
        // Choosing options from settings during construction is not an edit.
        EXPECT_FALSE(Inside(doc).Changed);
        EXPECT_FALSE(Inside(doc).EditStack->CanUndo());
    }
}

TEST_F(DocumentWindowTest, VolumeSettingsAreTakenOverWhenValid)
{
    // "6.5 gal" parses to 6.5 while the field and BoilVolText keep the unit. A plain "5" works
    // too.
    settings.BoilVol = QStringLiteral("6.5 gal");
    settings.TotalVol = QStringLiteral("5");
    frmDocument &doc = NewDoc();
    EXPECT_EQ(Inside(doc).txtBoilVol->text(), QStringLiteral("6.5 gal"));
    EXPECT_DOUBLE_EQ(Inside(doc).BoilVolValue, 6.5);
    EXPECT_EQ(Inside(doc).BoilVolText, QStringLiteral("6.5 gal"));
    EXPECT_DOUBLE_EQ(Inside(doc).TotalVolValue, 5.0);
    EXPECT_EQ(Inside(doc).TotalVolText, QStringLiteral("5"));
    // The test expects the treatment button to be enabled when both volume settings are valid.
    EXPECT_TRUE(Inside(doc).cmdCalcTreatment->isEnabled());
    EXPECT_FALSE(Inside(doc).Changed);
}

TEST_F(DocumentWindowTest, UnreadableSettingsLeaveFieldsEmptyWithoutAMessage)
{
    struct Case {
        QString grain;
        QString hop;
        QString boil;
    };
    // Any message box would fail the test (the test main answers none).
    const Case cases[] = {
        {QStringLiteral("lots"), QStringLiteral("abc"), QStringLiteral("0")},
        {QStringLiteral("150%"), QStringLiteral("-2"), QStringLiteral("big")},
        {QStringLiteral("40 % %"), QStringLiteral("1 oz"), QStringLiteral("-5 gal")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.grain.toStdString() + " / " + c.hop.toStdString());
        settings.GrainExtraction = c.grain;
        settings.HopExtraction = c.hop;
        settings.BoilVol = c.boil;
        frmDocument &doc = NewDoc();
        EXPECT_EQ(Inside(doc).txtExtract->text(), QString());
        EXPECT_DOUBLE_EQ(Inside(doc).GrainExtractValue, 0.0);
        EXPECT_EQ(Inside(doc).txtHopExtraction->text(), QString());
        EXPECT_DOUBLE_EQ(Inside(doc).HopExtractValue, 1.0);
        EXPECT_EQ(Inside(doc).txtBoilVol->text(), QString());
        EXPECT_DOUBLE_EQ(Inside(doc).BoilVolValue, 0.0);
        EXPECT_FALSE(Inside(doc).Changed);
    }
}

TEST_F(DocumentWindowTest, MaximisedChildStateOpensNewWindowsMaximised)
{
    // Storing Minimised after Maximised leaves Maximised remembered. windowState() is a flag set,
    // so the check masks out the maximised bit.
    settings.SetChildState(ChildWindowState::Maximised);
    settings.SetChildState(ChildWindowState::Minimised); // minimised is never remembered
    EXPECT_EQ(settings.ChildState(), ChildWindowState::Maximised);
    frmDocument &doc = NewDoc();
    EXPECT_TRUE(doc.windowState() & Qt::WindowMaximized);
}

// ---- Names and the caption ------------------------------------------------------------------

TEST_F(DocumentWindowTest, BeerNameKeepsBlanksWhileCaptionAndComparisonsTrim)
{
    frmDocument &doc = NewDoc();
    // Untitled_Seq_Num is used only when the name is blank: 3 gives "Untitled 3" and 0 gives plain
    // "Untitled".
    Inside(doc).Untitled_Seq_Num = 3;
    // setText runs the name handler as typing would. BeerName keeps the surrounding blanks, the
    // caption is trimmed, and the window marks itself changed and turns on the host's Save
    // command.
    Inside(doc).txtName->setText(QStringLiteral("  Pale Ale "));
    EXPECT_EQ(doc.BeerName(), QStringLiteral("  Pale Ale "));
    EXPECT_EQ(doc.windowTitle(), QStringLiteral("Pale Ale"));
    EXPECT_TRUE(Inside(doc).Changed);
    EXPECT_TRUE(host.Save);
    // SameRecipeName ignores case and surrounding blanks but not extra characters.
    EXPECT_TRUE(SameRecipeName(doc.BeerName(), QStringLiteral("pale ale")));
    EXPECT_FALSE(SameRecipeName(doc.BeerName(), QStringLiteral("Pale Ales")));

    // A name of only blanks counts as empty for the caption.
    Inside(doc).txtName->setText(QStringLiteral("   "));
    EXPECT_EQ(doc.windowTitle(), QStringLiteral("Untitled 3"));
    Inside(doc).Untitled_Seq_Num = 0;
    Inside(doc).txtName->clear();
    EXPECT_EQ(doc.windowTitle(), QStringLiteral("Untitled"));
}

// ---- Main window collection and command state -------------------------------------------------

TEST_F(DocumentWindowTest, PackagingClicksDriveInsertDeleteAndCarbonationCommands)
{
    frmDocument &doc = NewDoc();
    // SetOption is the click path. Switching to keg records a "Selection" undo step, reports that
    // kind to the host, marks the document changed and turns the host's Insert and Delete off.
    Inside(doc).SetOption(Inside(doc).optKeg);
    EXPECT_FALSE(host.Insert);
    EXPECT_FALSE(host.Delete);
    EXPECT_EQ(Inside(doc).EditStack->UndoType(), QStringLiteral("Selection"));
    EXPECT_EQ(host.UndoKind, QStringLiteral("Selection"));
    EXPECT_TRUE(Inside(doc).Changed);

    // AddItem at index 1 puts a row between the header and Residual. Selecting it with SetRow(1)
    // makes Insert and Delete come back on when bottle is clicked again, and the two clicks leave
    // two undo steps.
    Inside(doc).gridPriming->AddItem(QString(), 1); // a sugar row above Residual and Total
    Inside(doc).gridPriming->SetRow(1);
    Inside(doc).SetOption(Inside(doc).optBottle);
    EXPECT_TRUE(host.Insert);
    EXPECT_TRUE(host.Delete);
    EXPECT_EQ(Inside(doc).EditStack->Count(), 2);
    EXPECT_TRUE(Inside(doc).gridPriming->isVisibleTo(Inside(doc).ContainerBox[5]));
    EXPECT_FALSE(Inside(doc).gridPressure->isVisibleTo(Inside(doc).ContainerBox[5]));
}

// ---- Style box ---------------------------------------------------------------------------------

TEST_F(DocumentWindowTest, StyleListComesFromTheDatabaseByName)
{
    // A fresh database starts with no styles here, so the box holds exactly "(None)" plus what
    // AddStyle adds.
    UseFreshDatabase();
    AddStyle(QStringLiteral("Stout"), {});
    AddStyle(QStringLiteral("American Pale Ale"), {});
    frmDocument &doc = NewDoc();
    // "(None)" comes first with item data 0, and the rest are sorted by name rather than insertion
    // order, so Stout, added first, is listed last.
    ASSERT_EQ(Inside(doc).cmbStyle->count(), 3);
    EXPECT_EQ(Inside(doc).cmbStyle->itemText(0), QStringLiteral("(None)"));
    EXPECT_EQ(Inside(doc).cmbStyle->itemData(0).toInt(), 0);
    EXPECT_EQ(Inside(doc).cmbStyle->itemText(1), QStringLiteral("American Pale Ale"));
    EXPECT_EQ(Inside(doc).cmbStyle->itemText(2), QStringLiteral("Stout"));
    EXPECT_EQ(doc.BeerStyle(), QStringLiteral("(None)"));
    EXPECT_FALSE(Inside(doc).Changed);
}

TEST_F(DocumentWindowTest, ChoosingAStyleShowsItsRangesAndIsOneUndoStep)
{
    UseFreshDatabase();
    // Ale has every bound. Open lacks OG low and FG high, has equal ABV and colour bounds, and has
    // no IBU or CO2 bounds. Blank has no bounds at all.
    const int ale = AddStyle(QStringLiteral("Ale"), {1.045, 1.06, 1.01, 1.015, 4.5, 6, 10, 20, 20, 40, 2.2, 2.7});
    const int open = AddStyle(QStringLiteral("Open"), {QVariant(), 1.06, 1.01, QVariant(), 5, 5, 12, 12});
    AddStyle(QStringLiteral("Blank"), {});
    frmDocument &doc = NewDoc();

    Choose(doc, QStringLiteral("Ale"));
    EXPECT_EQ(Inside(doc).StyleID, ale);
    EXPECT_EQ(doc.BeerStyle(), QStringLiteral("Ale"));
    // Gravities show three decimals (1.06 gives "1.060"), ABV one decimal plus " abv" (6 gives
    // "6.0"), colour whole numbers plus " SRM", IBU whole numbers and CO2 one decimal.
    EXPECT_EQ(Inside(doc).lblOGStyle->text(), QStringLiteral("1.045 - 1.060"));
    EXPECT_EQ(Inside(doc).lblFGStyle->text(), QStringLiteral("1.010 - 1.015"));
    EXPECT_EQ(Inside(doc).lblABVStyle->text(), QStringLiteral("4.5 - 6.0 abv"));
    EXPECT_EQ(Inside(doc).lblColorStyle->text(), QStringLiteral("10 - 20 SRM"));
    EXPECT_EQ(Inside(doc).lblIBUStyle->text(), QStringLiteral("20 - 40"));
    EXPECT_EQ(Inside(doc).lblCO2Style->text(), QStringLiteral("2.2 - 2.7"));
    EXPECT_TRUE(Inside(doc).Changed);
    // The style choice is a single combo-box step whose old and new values are style IDs (0 for
    // none), not list indexes.
    ASSERT_EQ(Inside(doc).EditStack->Count(), 1);
    const EditTracker *step = Inside(doc).EditStack->Item(0);
    EXPECT_EQ(step->GetControlID(), QStringLiteral("cmbStyle"));
    EXPECT_EQ(step->ControlType, int(ectComboBox));
    EXPECT_EQ(step->OldValue.toInt(), 0);
    EXPECT_EQ(step->NewValue.toInt(), ale);
    EXPECT_EQ(host.UndoKind, QStringLiteral("Selection"));

    // The same style again changes nothing.
    Inside(doc).Changed = false;
    Choose(doc, QStringLiteral("Ale"));
    EXPECT_FALSE(Inside(doc).Changed);
    EXPECT_EQ(Inside(doc).EditStack->Count(), 1);

    Choose(doc, QStringLiteral("Open"));
    EXPECT_EQ(Inside(doc).StyleID, open);
    // Only a high bound gives "<= high", only a low bound gives ">= low", equal bounds give one
    // value, and no bounds leave the label empty.
    EXPECT_EQ(Inside(doc).lblOGStyle->text(), QStringLiteral("<= 1.060"));
    EXPECT_EQ(Inside(doc).lblFGStyle->text(), QStringLiteral(">= 1.010"));
    EXPECT_EQ(Inside(doc).lblABVStyle->text(), QStringLiteral("5.0 abv"));
    EXPECT_EQ(Inside(doc).lblColorStyle->text(), QStringLiteral("12 SRM"));
    EXPECT_EQ(Inside(doc).lblIBUStyle->text(), QString());

    Choose(doc, QStringLiteral("Blank"));
    // A style with no bounds still takes its nonzero ID and clears all six labels.
    EXPECT_NE(Inside(doc).StyleID, 0);
    for (QLabel *l : {Inside(doc).lblOGStyle, Inside(doc).lblFGStyle, Inside(doc).lblABVStyle,
                      Inside(doc).lblColorStyle, Inside(doc).lblIBUStyle, Inside(doc).lblCO2Style})
        EXPECT_EQ(l->text(), QString()) << l->objectName().toStdString();

    Choose(doc, QStringLiteral("Ale"));
    Choose(doc, QStringLiteral("(None)"));
    EXPECT_EQ(Inside(doc).StyleID, 0);
    EXPECT_EQ(Inside(doc).lblABVStyle->text(), QString());
    // Five steps in all: Ale, Open, Blank, Ale and (None). The repeated Ale choice recorded
    // nothing, and (None) sets StyleID back to 0 and clears the labels.
    EXPECT_EQ(Inside(doc).EditStack->Count(), 5);
}

TEST_F(DocumentWindowTest, StyleIDLetAndRefillFollowTheDatabase)
{
    UseFreshDatabase();
    const int ale = AddStyle(QStringLiteral("Ale"), {QVariant(), QVariant(), QVariant(), QVariant(), 4.5, 6});
    frmDocument &doc = NewDoc();

    // SetStyleID selects by ID and fills the labels as a choice does. An ID with no row, such as
    // 9999, falls back to "(None)" with StyleID 0.
    Inside(doc).SetStyleID(ale);
    EXPECT_EQ(doc.BeerStyle(), QStringLiteral("Ale"));
    EXPECT_EQ(Inside(doc).lblABVStyle->text(), QStringLiteral("4.5 - 6.0 abv"));
    Inside(doc).SetStyleID(9999);
    EXPECT_EQ(doc.BeerStyle(), QStringLiteral("(None)"));
    EXPECT_EQ(Inside(doc).StyleID, 0);

    // A rename elsewhere: the new name shows, the same style stays chosen, nothing changes.
    Inside(doc).SetStyleID(ale);
    Inside(doc).Changed = false;
    const int steps = Inside(doc).EditStack->Count();
    db.run(QStringLiteral("UPDATE STYLES SET NAME = ?1 WHERE ID = ?2"), QStringLiteral("Golden Ale"), ale);
    // cmbStyle_DropDown reloads the list from the database. A renamed row keeps its ID selected
    // and shows the new name, with no change flag and no extra step.
    Inside(doc).cmbStyle_DropDown();
    EXPECT_EQ(doc.BeerStyle(), QStringLiteral("Golden Ale"));
    EXPECT_EQ(Inside(doc).StyleID, ale);
    EXPECT_FALSE(Inside(doc).Changed);
    EXPECT_EQ(Inside(doc).EditStack->Count(), steps);

    // A deletion elsewhere: the document becomes style-less and changed.
    db.run(QStringLiteral("DELETE FROM STYLES WHERE ID = ?1"), ale);
    // When the chosen ID is no longer in the table, the reload falls back to "(None)", clears the
    // labels and marks the document changed.
    Inside(doc).cmbStyle_DropDown();
    EXPECT_EQ(doc.BeerStyle(), QStringLiteral("(None)"));
    EXPECT_EQ(Inside(doc).StyleID, 0);
    EXPECT_TRUE(Inside(doc).Changed);
    EXPECT_EQ(Inside(doc).lblABVStyle->text(), QString());
}

// ---- Water profile default -------------------------------------------------------------------

TEST_F(DocumentWindowTest, SourceWaterProfileSettingFillsTheIonsWithoutAnUndoStep)
{
    UseFreshDatabase();
    // SO4 is NULL so that one ion cell is expected to stay empty.
    db.run(QStringLiteral("INSERT INTO WATER_PROFILES (NAME, CA, CO3, CL, MG, NA, SO4) "
                          "VALUES ('Burton', 295, 300, 25, 45, 55, NULL)"));
    settings.WaterProfile = QStringLiteral("Burton");
    frmDocument &doc = NewDoc();
    // The source row takes the profile name in column 1 and the ions from column 2 on, in the
    // insert's column order: calcium lands in column 2, sodium in column 6 and the empty SO4 in
    // column 7.
    EXPECT_EQ(Inside(doc).gridWater->TextMatrix(1, 1), QStringLiteral("Burton"));
    EXPECT_EQ(Inside(doc).gridWater->TextMatrix(1, 2), QStringLiteral("295"));
    EXPECT_EQ(Inside(doc).gridWater->TextMatrix(1, 6), QStringLiteral("55"));
    EXPECT_EQ(Inside(doc).gridWater->TextMatrix(1, 7), QString());
    // With no target values entered, "Treatment Needed" for calcium is the negative of the source
    // value, 0 - 295 = -295.
    EXPECT_EQ(Inside(doc).gridWater->TextMatrix(4, 2), QStringLiteral("-295"));
    EXPECT_FALSE(Inside(doc).Changed);
    EXPECT_FALSE(Inside(doc).EditStack->CanUndo());

    // A profile name with no matching row still fills the name cell but leaves the ions empty.
    settings.WaterProfile = QStringLiteral("Nowhere");
    frmDocument &other = NewDoc();
    EXPECT_EQ(Inside(other).gridWater->TextMatrix(1, 1), QStringLiteral("Nowhere"));
    EXPECT_EQ(Inside(other).gridWater->TextMatrix(1, 2), QString());
}

// ---- Carbonation tool availability ---------------------------------------------------------------

TEST_F(DocumentWindowTest, CanEnableCO2NeedsTemperatureAndVolumeOrKeg)
{
    frmDocument &doc = NewDoc();
    // The QSignalBlocker changes the text without running the window's edit handlers, so no change
    // flag or undo step comes from these fields.
    auto set = [](QLineEdit *f, const char *t) {
        const QSignalBlocker block(f);
        f->setText(QString::fromLatin1(t));
    };
    // As traced here, keg needs only a non-blank temperature. Bottle also needs a total or final
    // volume and a sugar row whose amount is not zero.
    EXPECT_FALSE(doc.CanEnableCO2());
    Inside(doc).SetOption(Inside(doc).optKeg);
    EXPECT_FALSE(doc.CanEnableCO2());
    set(Inside(doc).txtTemp, "40");
    EXPECT_TRUE(doc.CanEnableCO2());

    Inside(doc).SetOption(Inside(doc).optBottle);
    set(Inside(doc).txtTotalVol, "5");
    EXPECT_FALSE(doc.CanEnableCO2()); // no sugar row
    Inside(doc).gridPriming->AddItem(QString(), 1);
    // The amount is set as both cell text and cell data: zero leaves the tool off, and 100 turns
    // it on.
    Inside(doc).gridPriming->SetTextMatrix(1, 1, QStringLiteral("0"));
    Inside(doc).gridPriming->SetCellData(1, 1, 0.0);
    EXPECT_FALSE(doc.CanEnableCO2());
    Inside(doc).gridPriming->SetTextMatrix(1, 1, QStringLiteral("100"));
    Inside(doc).gridPriming->SetCellData(1, 1, 100.0);
    EXPECT_TRUE(doc.CanEnableCO2());
    set(Inside(doc).txtTemp, "  ");
    EXPECT_FALSE(doc.CanEnableCO2());
    set(Inside(doc).txtTemp, "40");
    set(Inside(doc).txtTotalVol, " ");
    EXPECT_FALSE(doc.CanEnableCO2());
    set(Inside(doc).txtFinalVol, "4.5");
    EXPECT_TRUE(doc.CanEnableCO2());
}

// ---- Leaving a quantity field --------------------------------------------------------------------

TEST_F(DocumentWindowTest, LeavingAVolumeFieldTakesValidTextAndQuietlyRestoresInvalidText)
{
    frmDocument &doc = NewDoc();
    // Sends FocusOut straight to the field with the chosen reason, without moving real focus.
    auto leave = [](QWidget *field, Qt::FocusReason reason) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(field, &out);
    };
    Inside(doc).txtTotalVol->setText(QStringLiteral("5 gal"));
    // Losing focus because another window became active does not commit the text: the value stays
    // 0 and nothing is marked changed.
    leave(Inside(doc).txtTotalVol, Qt::ActiveWindowFocusReason); // another window: still editing
    EXPECT_DOUBLE_EQ(Inside(doc).TotalVolValue, 0.0);
    EXPECT_FALSE(Inside(doc).Changed);

    // Leaving by Tab commits the text: "5 gal" gives 5.0 with the unit kept, marks the document
    // changed and asks the host to resize the recipe.
    leave(Inside(doc).txtTotalVol, Qt::TabFocusReason);
    EXPECT_DOUBLE_EQ(Inside(doc).TotalVolValue, 5.0);
    EXPECT_EQ(Inside(doc).TotalVolText, QStringLiteral("5 gal"));
    EXPECT_TRUE(Inside(doc).Changed);
    EXPECT_TRUE(host.ResizeRecipe);

    // EditStartText is set by hand as the text to fall back on when the new text won't parse.
    Inside(doc).EditStartText = QStringLiteral("5 gal");
    Inside(doc).txtTotalVol->setText(QStringLiteral("lots"));
    leave(Inside(doc).txtTotalVol, Qt::MouseFocusReason); // no message: the test main answers none
    EXPECT_EQ(Inside(doc).txtTotalVol->text(), QStringLiteral("5 gal"));
    EXPECT_DOUBLE_EQ(Inside(doc).TotalVolValue, 5.0);

    // Empty text is accepted rather than restored: the value goes back to 1.0 and the stored text
    // stays empty.
    Inside(doc).txtHopExtraction->setText(QString());
    leave(Inside(doc).txtHopExtraction, Qt::TabFocusReason);
    EXPECT_DOUBLE_EQ(Inside(doc).HopExtractValue, 1.0);
    EXPECT_EQ(Inside(doc).HopExtractText, QString());
}

// ---- Edit recording -------------------------------------------------------------------------------

TEST_F(DocumentWindowTest, CompoundEditsNestAndRecordingCanBeSwitchedOff)
{
    frmDocument &doc = NewDoc();
    // Old and new values are equal, so nothing is recorded and nullptr comes back.
    EXPECT_EQ(Inside(doc).RecordEdit(QStringLiteral("txtName"), QStringLiteral("a"), QStringLiteral("a"), ectTextBox,
                                     ectTyping),
              nullptr);

    // BeginEdit returns true only when it opens a new compound edit. A second call while one is
    // open returns false, and later edits join the first.
    ASSERT_TRUE(Inside(doc).BeginEdit(ectPaste));
    EXPECT_FALSE(Inside(doc).BeginEdit(ectDelete)); // joins the outer one
    // The cell text is changed first and the old text "Grain" is passed in, so the new value
    // recorded is "Malt", read from the grid.
    Inside(doc).gridGrain->SetTextMatrix(0, 0, QStringLiteral("Malt"));
    Inside(doc).RecordGridCellEdit(Inside(doc).gridGrain, 0, 0, QStringLiteral("Grain"));
    // The compound edit is closed by clearing the pointer. The stack still holds just its one
    // head.
    Inside(doc).CompoundEdit = nullptr;
    ASSERT_EQ(Inside(doc).EditStack->Count(), 1);
    // The head carries the outer BeginEdit's "Paste" type and TabNumber 0. The cell edit is the
    // second link after the head and has TabNumber -1.
    const EditTracker *head = Inside(doc).EditStack->Item(0);
    EXPECT_EQ(head->ChangeTypeName(), QStringLiteral("Paste"));
    EXPECT_EQ(head->TabNumber, 0);
    ASSERT_NE(head->GetNext(), nullptr);
    ASSERT_NE(head->GetNext()->GetNext(), nullptr);
    const EditTracker *cell = head->GetNext()->GetNext();
    EXPECT_EQ(cell->TabNumber, -1);
    EXPECT_EQ(cell->GetControlID(), QStringLiteral("gridGrain"));
    EXPECT_EQ(cell->NewValue.toString(), QStringLiteral("Malt"));

    // With recording off, BeginEdit still returns true but opens nothing, and RecordEdit returns
    // nullptr even for differing values, so the count stays at 1.
    Inside(doc).RecordingEdits = false;
    EXPECT_TRUE(Inside(doc).BeginEdit(ectCalculation));
    EXPECT_EQ(Inside(doc).CompoundEdit, nullptr);
    EXPECT_EQ(Inside(doc).RecordEdit(QStringLiteral("txtName"), QStringLiteral("a"), QStringLiteral("b"), ectTextBox,
                                     ectTyping),
              nullptr);
    EXPECT_EQ(Inside(doc).EditStack->Count(), 1);
    // After Clear there is nothing to undo, and UndoType is an empty string.
    Inside(doc).EditStack->Clear();
    EXPECT_FALSE(Inside(doc).EditStack->CanUndo());
    EXPECT_EQ(Inside(doc).EditStack->UndoType(), QString());
}

} // namespace
