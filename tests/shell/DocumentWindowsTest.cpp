// What the main window does with its document windows: their keys and numbers, the
// recent list, and closing a frame with unsaved changes.
#include "MainWindowDocumentFixture.h"

#include "library/frmOpenSave.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <QTextEdit>

namespace {

class FramedDocumentTest : public MainWindowDocumentFixture
{
};

class FramedDocumentLifeTest : public MainWindowDocumentFixture
{
};

// Seven names go into a list that keeps six, newest first, so the list ends as Pale Ale, Stout, E,
// D, C, B and the oldest name is the one dropped.
TEST_F(FramedDocumentTest, RecentListMergesNamesThatDifferOnlyInCaseAndBlanks)
{
    for (const char *name : {"A", "B", "C", "D", "E", "Stout", "Pale Ale"})
        main->AddToMRU(QString::fromLatin1(name));
    EXPECT_EQ(main->MRUList.size(), 6); // "A" fell off
    EXPECT_EQ(main->MRUList.last(), QStringLiteral("B"));

    // " stout  " matches "Stout" once case and blanks are ignored, so it replaces that entry and
    // moves to the top instead of pushing a seventh name onto the list.
    main->AddToMRU(QStringLiteral(" stout  "));
    EXPECT_EQ(main->MRUList.mid(0, 3),
              (QStringList{QStringLiteral(" stout  "), QStringLiteral("Pale Ale"), QStringLiteral("E")}));
    EXPECT_EQ(main->MRUList.size(), 6);

    main->AddToMRU(QStringLiteral("STOUT")); // already on top: unchanged
    // The spelling already stored is kept; the newer "STOUT" does not overwrite it.
    EXPECT_EQ(main->MRUList.first(), QStringLiteral(" stout  "));
}

TEST_F(FramedDocumentTest, MainWindowNumbersKeysAndForgetsItsDocuments)
{
    // The test owns the windows through unique_ptr, so each window is destroyed when its pointer
    // goes out of scope even after DeleteWindow has dropped it from the main window's list.
    std::unique_ptr<frmDocument> first(main->NewDocumentWindow());
    std::unique_ptr<frmDocument> second(main->NewDocumentWindow());
    // Untitled numbers count from 1 while keys count from "0", so the two sequences are checked
    // separately.
    EXPECT_EQ(Inside(first)->Untitled_Seq_Num, 1);
    EXPECT_EQ(Inside(second)->Untitled_Seq_Num, 2);
    EXPECT_EQ(Inside(first)->Key, QStringLiteral("0"));
    EXPECT_EQ(Inside(second)->Key, QStringLiteral("1"));
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Untitled 2"));
    EXPECT_TRUE(main->mnuFileClose->isEnabled());

    // Editing the notes marks the document changed, and that is what enables Save All.
    Inside(first)->txtNotes->setPlainText(QStringLiteral("dry hop"));
    EXPECT_TRUE(main->mnuFileSaveAll->isEnabled());
    // The undo caption is "&Undo " followed by the description, so clearing it later leaves the
    // trailing blank seen below.
    main->EnableUndo(true, QStringLiteral("Typing"));
    EXPECT_EQ(main->mnuEditUndo->text(), QStringLiteral("&Undo Typing"));

    main->DeleteWindow(first.get());
    EXPECT_EQ(main->Documents(), QList<frmDocument *>{second.get()});
    // Undo stays enabled while at least one document remains open.
    EXPECT_TRUE(main->mnuEditUndo->isEnabled());
    main->DeleteWindow(second.get());
    EXPECT_TRUE(main->Documents().isEmpty());
    // Once the last window has gone, none of these document commands may stay enabled; a failure
    // prints the action's object name.
    for (QAction *a : {main->mnuFileClose, main->mnuFileSave, main->mnuEditUndo, main->mnuEditRedo, main->mnuEditInsert,
                       main->mnuEditDelete, main->mnuEditCopy, main->mnuEditPaste, main->mnuToolsResizeRecipe,
                       main->mnuToolsChangeStrength, main->mnuToolsChangeBitterness, main->mnuToolsChangeCO2})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_EQ(main->mnuEditUndo->text(), QStringLiteral("&Undo "));

    // A window deleted while still listed leaves the collection too.
    {
        std::unique_ptr<frmDocument> third(main->NewDocumentWindow());
        // The key counter goes on from the windows already deleted, so "2" follows "0" and "1" and
        // no key is reused.
        EXPECT_EQ(Inside(third)->Key, QStringLiteral("2"));
    }
    EXPECT_TRUE(main->Documents().isEmpty());
}

TEST_F(FramedDocumentLifeTest, ClosingAChangedWindowAsksAndCancelKeepsItOpen)
{
    frmDocument &doc = NewDoc();
    auto *frame = qobject_cast<QMdiSubWindow *>(doc.parentWidget());
    ASSERT_NE(frame, nullptr);
    // Changing the batch count is enough to set Changed, which makes the close below ask first.
    Inside(doc).txtNumBatches->setText(QStringLiteral("2"));
    ASSERT_TRUE(Inside(doc).Changed);
    {
        ScriptedMessages boxes;
        // The expected question is built from the window title, so it must be read before the
        // close.
        boxes.expect(QStringLiteral("Recipe '") + doc.windowTitle()
                         + QStringLiteral("' has changed. Do you wish to save your changes?"),
                     vbCancel, QStringLiteral("Unsaved Changes"));
        // Answering Cancel makes close() refuse, and the window and its changed state stay as they
        // were.
        EXPECT_FALSE(frame->close());
    }
    EXPECT_TRUE(main->Documents().contains(&doc));
    EXPECT_TRUE(Inside(doc).Changed);
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("has changed"), vbNo, QStringLiteral("Unsaved Changes"));
        // Answering No throws the changes away; the window closes and leaves the collection, which
        // also disables Insert.
        EXPECT_TRUE(frame->close());
    }
    EXPECT_TRUE(main->Documents().isEmpty());
    EXPECT_FALSE(main->mnuEditInsert->isEnabled());
}

TEST_F(FramedDocumentLifeTest, AnsweringYesAndCancellingTheNameDialogKeepsTheWindowOpen)
{
    frmDocument &doc = NewDoc();
    Inside(doc).txtNotes->setPlainText(QStringLiteral("dry hop longer"));
    ASSERT_TRUE(Inside(doc).Changed);
    int dialogs = 0;
    // Every modal dialog opened during the close comes here. Rejecting the save-name dialog
    // cancels the save.
    onModal = [&](QDialog &d) {
        ++dialogs;
        EXPECT_NE(qobject_cast<frmOpenSave *>(&d), nullptr);
        return int(QDialog::Rejected);
    };
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("has changed"), vbYes, QStringLiteral("Unsaved Changes"));
        // Yes leads to the name dialog, and cancelling that dialog must still keep the window
        // open.
        EXPECT_FALSE(qobject_cast<QMdiSubWindow *>(doc.parentWidget())->close());
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(main->Documents().contains(&doc));
    EXPECT_EQ(Inside(doc).txtNotes->toPlainText(), QStringLiteral("dry hop longer"));
}

TEST_F(FramedDocumentLifeTest, ATextStillBeingTypedCountsWhenTheWindowCloses)
{
    // The frame must be shown for the field to hold the focus; its splash and start-up
    // assistant are not the point.
    onModal = [](QDialog &d) {
        // Only the splash and the start-up assistant may appear while the frame is shown; each is
        // accepted.
        EXPECT_TRUE(d.objectName() == QStringLiteral("frmSplash") || d.objectName() == QStringLiteral("frmAssistant"))
            << d.objectName().toStdString();
        return int(QDialog::Accepted);
    };
    main->show();
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    frmDocument &doc = NewDoc();
    auto *frame = qobject_cast<QMdiSubWindow *>(doc.parentWidget());
    ASSERT_NE(frame, nullptr);
    Inside(doc).txtTotalVol->setFocus();
    QApplication::processEvents();
    // Without keyboard focus the typed text would never reach the field, so the rest of the test
    // would prove nothing.
    if (QApplication::focusWidget() != Inside(doc).txtTotalVol)
        GTEST_SKIP() << "no keyboard focus on this platform";
    QTest::keyClicks(Inside(doc).txtTotalVol, QStringLiteral("5 gal"));
    // Text typed into the field that still has focus is not yet counted as a change.
    ASSERT_FALSE(Inside(doc).Changed);
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("has changed"), vbCancel, QStringLiteral("Unsaved Changes"));
        // The close commits the pending text first, so the question appears and Changed and
        // TotalVolValue ("5 gal" read as 5.0) are set.
        EXPECT_FALSE(frame->close());
    }
    EXPECT_TRUE(Inside(doc).Changed);
    EXPECT_DOUBLE_EQ(Inside(doc).TotalVolValue, 5.0);
}

TEST_F(FramedDocumentLifeTest, ClosingAnUnchangedWindowAsksNothing)
{
    frmDocument &doc = NewDoc();
    ASSERT_FALSE(Inside(doc).Changed);
    // No answers are scripted here, because an unchanged document closes at once.
    EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(doc.parentWidget())->close());
    EXPECT_TRUE(main->Documents().isEmpty());
}

} // namespace
