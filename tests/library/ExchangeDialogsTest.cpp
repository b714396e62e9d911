// The name conflict dialog and the notice of styles not imported, driven as a user would.
#include "ExchangeTestSupport.h"

#include <QTest>

namespace {

// One dialog is reused for both directions, so SetDirIn has to rewrite all three explanation
// labels on every call. Setting them only once would leave the import wording in place for the
// export case.
TEST(NameConflictDialog, ExplanationsFollowTheDirection)
{
    struct Case {
        bool Import;
        const char *Rename, *Skip, *Abort;
    };
    const Case cases[] = {
        {true, "Import the recipe with a different name", "Do not import this recipe", "Abort the import process"},
        {false, "Export the recipe with a different name", "Do not export this recipe", "Abort the export process"},
    };
    frmNameConflict dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Recipe Name Conflict"));
    // With the close-button hint off, the window has no close button. The user leaves through the
    // dialog's buttons, or by Esc as a later test shows.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    for (const Case &c : cases) {
        dialog.SetDirIn(c.Import);
        EXPECT_EQ(dialog.lblRename->text(), QLatin1String(c.Rename));
        EXPECT_EQ(dialog.lblSkip->text(), QLatin1String(c.Skip));
        EXPECT_EQ(dialog.lblAbort->text(), QLatin1String(c.Abort));
    }
}

TEST(NameConflictDialog, RenameNeedsAnotherNameAndKeepsItAsTyped)
{
    struct Case {
        const char *Typed;
        const char *Message; // nullptr: accepted
        const char *Title;
    };
    // The second case differs from the current name only in letter case and outer spaces, and it
    // still counts as the same name. The last case has outer spaces too, but it is accepted and
    // must come back from newName with those spaces kept.
    const Case cases[] = {
        {"O'Brien's Stout", "To rename you must enter a different recipe name", "Same Name"},
        {"  o'brien's STOUT ", "To rename you must enter a different recipe name", "Same Name"},
        {"   ", "To rename you must enter a recipe name", "No Name"},
        {"", "To rename you must enter a recipe name", "No Name"},
        {"  O'Brien's Export Stout ", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Typed);
        // A fresh dialog for each case keeps a Response left by an earlier case from carrying
        // over.
        frmNameConflict dialog;
        dialog.SetRecipeName(QStringLiteral("O'Brien's Stout"));
        EXPECT_EQ(dialog.txtNewName->text(), QStringLiteral("O'Brien's Stout"));
        dialog.show();
        // Ctrl+A and then Delete clear the prefilled name as a user would, so the typed text
        // replaces it instead of being appended to it.
        QTest::keyClick(dialog.txtNewName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(dialog.txtNewName, Qt::Key_Delete);
        QTest::keyClicks(dialog.txtNewName, QLatin1String(c.Typed));
        // Only the refused cases register an expected message box, with its OK button and title.
        ScriptedMessages boxes;
        if (c.Message)
            boxes.expect(QLatin1String(c.Message), vbOK, QLatin1String(c.Title));
        dialog.cmdRename->click();
        if (c.Message) {
            // After a refusal the dialog stays open and records no answer, so the user can type
            // another name.
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.Response(), ncNone);
        } else {
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.Response(), ncRename);
            EXPECT_EQ(dialog.newName(), QLatin1String(c.Typed));
        }
    }
}

TEST(NameConflictDialog, EachShowingStartsWithoutAnAnswerAndEscIsAbort)
{
    frmNameConflict dialog;
    dialog.SetRecipeName(QStringLiteral("Alt"));
    dialog.show();
    dialog.cmdOverwrite->click();
    EXPECT_EQ(dialog.Response(), ncOverwrite);

    // Shown again, the last answer does not stand; Esc closes it as Abort.
    dialog.show();
    // Showing the dialog again resets Response to ncNone, so an earlier Overwrite cannot leak into
    // the next conflict.
    EXPECT_EQ(dialog.Response(), ncNone);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Response(), ncAbort);
}

TEST(StylesNotImportedNotice, ListsEachRecipeWithItsStyleInOrder)
{
    frmStylesNotImported notice;
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("Some Styles Not Imported"));
    // The two recipes are given out of alphabetical order, and the rows must keep that order. Row
    // 0 is the header, so two entries give Rows() == 3.
    notice.FillGrid({{QStringLiteral("Zwickel"), QStringLiteral("Kellerbier")},
                     {QStringLiteral("Alt"), QStringLiteral("Düsseldorf Alt")}});
    FlexGrid &grid = *notice.grdEffected;
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("Effected Recipe"));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Unrecognized Style"));
    EXPECT_EQ(grid.TextMatrix(1, 0) + grid.TextMatrix(1, 1), QStringLiteral("ZwickelKellerbier"));
    EXPECT_EQ(grid.TextMatrix(2, 0) + grid.TextMatrix(2, 1), QStringLiteral("AltDüsseldorf Alt"));
    // The second column must be at least as wide as its header text in the dialog's font, so the
    // header is not clipped.
    EXPECT_GE(grid.ColWidth(1), notice.fontMetrics().horizontalAdvance(QStringLiteral("Unrecognized Style")));

    // Refilling with an empty list drops the earlier rows and leaves only the header row.
    notice.FillGrid({});
    EXPECT_EQ(grid.Rows(), 1);
}

} // namespace
