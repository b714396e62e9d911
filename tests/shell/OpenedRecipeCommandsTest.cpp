// The main window's commands once a recipe window shows the recipe it opened: however it was
// opened (File > Open, the assistant, the recent list, the recipe explorer), in either window
// state, alone or beside another window in front or minimised, every command is as the
// window's fields and state say, and stays so through a change of window, a second start and
// an import; a first letter typed into a recipe opened by Return is one undo step.
#include "QueuedInput.h"
#include "RecipeWindowFixture.h"
#include "SampleRecipe.h"

#include "library/ExchangeCommands.h"
#include "library/LibraryList.h"
#include "library/RecipeTransfer.h"
#include "library/frmExplorer.h"
#include "library/frmImportExport.h"
#include "shell/SingleInstance.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {

const QString kPale = QStringLiteral("Pale Ale");
const QString kStout = QStringLiteral("Dry Stout");

class OpenedRecipeCommandsTest : public RecipeWindowFixture
{
protected:
    void SetUp() override
    {
        RecipeWindowFixture::SetUp();
        // The explorer and the import dialog too, besides the fixture's dialogs.
        SetModalHandler([this](QDialog &d) {
            if (auto *e = qobject_cast<frmExplorer *>(&d))
                return explorer ? explorer(*e) : int(QDialog::Rejected);
            if (auto *ie = qobject_cast<frmImportExport *>(&d)) {
                ++importDialogs;
                ie->cmdCancel->click();
                return ie->result();
            }
            return OnModal(d);
        });
    }

    // Stored as a brewer stores them, through a window saved and closed: the pale ale with
    // total and boil volumes, a malt (so an original gravity), a hop (so a bitterness), kegged at
    // 38 F (so a carbonation can be set); the stout with none of these.
    void StoreRecipes()
    {
        frmDocument *pale = main->NewDocumentWindow();
        SetField(Inside(pale)->txtTotalVol, Inside(pale)->TotalVolText, Inside(pale)->TotalVolValue, "5 gal", 5.0);
        SetField(Inside(pale)->txtBoilVol, Inside(pale)->BoilVolText, Inside(pale)->BoilVolValue, "6 gal", 6.0);
        const int malt = InsertDataRow(Inside(pale)->gridGrain, 1);
        SetCell(Inside(pale)->gridGrain, malt, 0, "2-Row Pale Malt", QVariant());
        SetCell(Inside(pale)->gridGrain, malt, 1, "9 lbs", 9.0);
        SetCell(Inside(pale)->gridGrain, malt, 2, "36", 36.0);
        SetCell(Inside(pale)->gridGrain, malt, 4, "2", 2.0);
        const int hop = InsertDataRow(Inside(pale)->gridHops, 1);
        SetCell(Inside(pale)->gridHops, hop, 0, "Cascade", QVariant());
        SetCell(Inside(pale)->gridHops, hop, 1, "5.5", 5.5);
        SetCell(Inside(pale)->gridHops, hop, 4, "1", QStringLiteral("1"));
        SetCell(Inside(pale)->gridHops, hop, 6, "60 min", 60.0);
        Inside(pale)->SetOption(Inside(pale)->optKeg);
        SetField(Inside(pale)->txtTemp, Inside(pale)->TempText, Inside(pale)->TempValue, "38 F", 38.0);
        RecalcWholeRecipe(*pale);
        ASSERT_FALSE(Inside(pale)->txtOG->text().isEmpty());
        ASSERT_FALSE(Inside(pale)->txtIBU->text().isEmpty());
        ASSERT_TRUE(pale->SaveRecipeAs(kPale, 0, true));

        frmDocument *stout = main->NewDocumentWindow();
        Inside(stout)->txtTotalVol->clear();
        Inside(stout)->txtTemp->clear();
        ASSERT_TRUE(stout->SaveRecipeAs(kStout, 0, true));
        CloseAll();
        main->CheckEnableDelete();
    }

    void CloseAll()
    {
        for (frmDocument *doc : main->Documents())
            Inside(doc)->Changed = false;
        main->mnuFileCloseAll->trigger();
        ASSERT_TRUE(main->Documents().isEmpty());
    }

    // The commands as the menus and the toolbar show them: "name=menu/button", or
    // "name=menu" for the items without a button.
    std::string Commands() const
    {
        const struct {
            const char *name;
            QAction *item;
            const char *button;
        } commands[] = {
            {"Save", main->mnuFileSave, "Save"},
            {"Resize", main->mnuToolsResizeRecipe, "Volume"},
            {"Strength", main->mnuToolsChangeStrength, "Strength"},
            {"Bitterness", main->mnuToolsChangeBitterness, "Bitterness"},
            {"Carbonation", main->mnuToolsChangeCO2, "Carbonation"},
            {"Undo", main->mnuEditUndo, "Undo"},
            {"Redo", main->mnuEditRedo, "Redo"},
            {"Cut", main->mnuEditCut, "Cut"},
            {"Copy", main->mnuEditCopy, "Copy"},
            {"Paste", main->mnuEditPaste, "Paste"},
            {"Clear", main->mnuEditClear, nullptr},
            {"Insert", main->mnuEditInsert, "Insert"},
            {"Delete", main->mnuEditDelete, "Delete"},
        };
        std::string text;
        for (const auto &c : commands) {
            text += std::string(text.empty() ? "" : " ") + c.name + '=' + (c.item->isEnabled() ? '1' : '0');
            if (c.button) {
                const QAction *button = main->ToolbarButton(QLatin1String(c.button));
                text += std::string("/") + (button && button->isEnabled() ? '1' : '0');
            }
        }
        return text;
    }

    // The commands the pale ale's fields and state call for on its General page: not
    // changed, nothing to undo, every adjustment possible, no row commands.
    static constexpr const char *kPaleOnGeneral = "Save=0/0 Resize=1/1 Strength=1/1 Bitterness=1/1 Carbonation=1/1 "
                                                  "Undo=0/0 Redo=0/0";
    static constexpr const char *kNoRowCommands = "Insert=0/0 Delete=0/0";

    static std::string Without(const std::string &commands, std::initializer_list<const char *> names)
    {
        std::string kept;
        size_t at = 0;
        while (at < commands.size()) {
            size_t end = commands.find(' ', at);
            if (end == std::string::npos)
                end = commands.size();
            const std::string entry = commands.substr(at, end - at);
            bool drop = false;
            for (const char *name : names)
                drop = drop || entry.rfind(std::string(name) + '=', 0) == 0;
            if (!drop)
                kept += (kept.empty() ? "" : " ") + entry;
            at = end + 1;
        }
        return kept;
    }

    frmDocument *WindowOf(const QString &title) const
    {
        for (frmDocument *doc : main->Documents()) {
            if (doc->windowTitle() == title)
                return doc;
        }
        return nullptr;
    }

    // The open/save dialog shown as the brewer sees it, the name typed, OK.
    void OpenSaveAnswers(const QString &name)
    {
        openSave = [name](frmOpenSave &d) {
            d.setWindowModality(Qt::ApplicationModal);
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            d.SetBeerName(name);
            d.cmdOK->click();
            return d.result();
        };
    }

    // The main window active again, as the window manager makes it once a dialog has gone.
    void BackToMain()
    {
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        QCoreApplication::processEvents();
    }

    std::function<int(frmExplorer &)> explorer;
    int importDialogs = 0;
};

// Every way a brewer opens a stored recipe.
struct Way {
    const char *how;
    std::function<void(OpenedRecipeCommandsTest &)> open;
};

TEST_F(OpenedRecipeCommandsTest, EveryWayOfOpeningShowsTheCommandsOfTheRecipeAsLoaded)
{
    Start();
    StoreRecipes();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    auto keys = [this](QKeyCombination key) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main.get(), key.key(),
                        key.keyboardModifiers());
    };
    const Way ways[] = {
        {"File > Open (Ctrl+O)",
         [&](OpenedRecipeCommandsTest &) {
             OpenSaveAnswers(kPale);
             keys(Qt::CTRL | Qt::Key_O);
         }},
        {"the assistant's Open an Existing Recipe",
         [&](OpenedRecipeCommandsTest &) {
             OpenSaveAnswers(kPale);
             assistant = [](frmAssistant &window) {
                 window.Form_MouseMove(window.lbl[1]->geometry().center());
                 window.Form_MouseDown();
                 window.Form_MouseUp();
                 return window.result();
             };
             keys(QKeyCombination(Qt::Key_F3));
         }},
        {"File's recent list",
         [&](OpenedRecipeCommandsTest &) {
             const qsizetype entry = main->MRUList.indexOf(kPale);
             ASSERT_GE(entry, 0);
             main->mnuFileMRU[entry]->trigger();
         }},
        {"the recipe explorer's Open",
         [&](OpenedRecipeCommandsTest &) {
             explorer = [](frmExplorer &e) {
                 LibraryListView *list = e.lvNames[0];
                 for (int row = 0; row < list->RowCount(); ++row)
                     list->SetRowSelected(row, list->Text(row) == kPale);
                 e.ShowListPopup(0, QPoint(0, 0));
                 e.mnuPopupList->hide();
                 e.mnuOpen->trigger();
                 return e.result();
             };
             keys(QKeyCombination(Qt::Key_F5));
         }},
    };
    enum class Beside { Nothing, WindowInFront, MinimisedWindow };
    const struct {
        const char *what;
        Beside beside;
    } besides[] = {{"alone", Beside::Nothing},
                   {"beside a changed window in front on its malts", Beside::WindowInFront},
                   {"beside a minimised window", Beside::MinimisedWindow}};
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        for (const auto &beside : besides) {
            for (const Way &way : ways) {
                SCOPED_TRACE(std::string(way.how) + ", " + beside.what
                             + (state == ChildWindowState::Maximised ? ", maximised" : ", normal"));
                CloseAll();
                main->SetChildState(state);
                frmDocument *other = nullptr;
                if (beside.beside != Beside::Nothing) {
                    // The other window's commands differ from the pale ale's in every way.
                    main->LoadDoc(kStout);
                    other = WindowOf(kStout);
                    ASSERT_NE(other, nullptr);
                    ClickInto(other, 1, Inside(other)->gridGrain);
                    Inside(other)->txtNotes->setPlainText(QStringLiteral("roasted"));
                    ASSERT_TRUE(other->IsChanged());
                    ASSERT_TRUE(main->mnuEditInsert->isEnabled());
                    ASSERT_FALSE(main->mnuToolsResizeRecipe->isEnabled());
                    if (beside.beside == Beside::MinimisedWindow)
                        FrameOf(other)->showMinimized();
                }
                way.open(*this);
                BackToMain();
                frmDocument *pale = WindowOf(kPale);
                ASSERT_NE(pale, nullptr);
                ASSERT_EQ(main->ActiveChild(), pale);
                ASSERT_EQ(FrameOf(pale)->isMaximized(), state == ChildWindowState::Maximised);
                ASSERT_EQ(pale->CurrentPage(), 0);
                ASSERT_EQ(Inside(pale)->txtTotalVol->text(), QStringLiteral("5 gal"));
                const std::string opened = Commands();
                EXPECT_EQ(Without(opened, {"Cut", "Copy", "Paste", "Clear", "Insert", "Delete"}), kPaleOnGeneral);
                EXPECT_EQ(Without(opened, {"Save", "Resize", "Strength", "Bitterness", "Carbonation", "Undo", "Redo",
                                           "Cut", "Copy", "Paste", "Clear"}),
                          kNoRowCommands);
                // Going to the other window and back pushes the pale ale's state afresh: the
                // same, the text commands of the control that has the keys included.
                if (beside.beside == Beside::WindowInFront) {
                    keys(Qt::CTRL | Qt::Key_F6);
                    ASSERT_EQ(main->ActiveChild(), other);
                    EXPECT_TRUE(main->mnuFileSave->isEnabled());
                    keys(Qt::CTRL | Qt::Key_F6);
                    ASSERT_EQ(main->ActiveChild(), pale);
                    EXPECT_EQ(Commands(), opened);
                }
            }
        }
    }
}

// A second start (another program's window in front, then the running one asked forward)
// and an import through the command channel while the opened recipe is in front leave the
// commands as its window says.
TEST_F(OpenedRecipeCommandsTest, ASecondStartAndAnImportLeaveTheCommandsAsTheOpenedWindowSays)
{
    Start();
    StoreRecipes();
    const QString file = dir.filePath(QStringLiteral("pale.mwr"));
    ASSERT_EQ(ExportRecipesToFile(*MainDatabase(), {kPale}, file, false).Written, QStringList{kPale});
    SingleInstance instance(dir.filePath(QStringLiteral("mw.socket")));
    main->AttachSingleInstance(instance, {});
    main->CommandChannelOn = true;
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        SCOPED_TRACE(state == ChildWindowState::Maximised ? "maximised" : "normal");
        CloseAll();
        main->SetChildState(state);
        OpenSaveAnswers(kPale);
        main->mnuFileOpen->trigger();
        BackToMain();
        ASSERT_EQ(main->ActiveChild(), WindowOf(kPale));
        const std::string opened = Commands();
        EXPECT_EQ(Without(opened, {"Cut", "Copy", "Paste", "Clear", "Insert", "Delete"}), kPaleOnGeneral);

        QWidget elsewhere; // another program's window
        elsewhere.show();
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        ASSERT_TRUE(instance.Receive(QStringLiteral("[ACTIVATE]")));
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        QCoreApplication::processEvents();
        EXPECT_EQ(Commands(), opened) << "after a second start";

        const int dialogs = importDialogs;
        ASSERT_TRUE(instance.Receive(QStringLiteral("[IMPORT(%1)]").arg(file)));
        instance.RunQueue();
        EXPECT_EQ(importDialogs, dialogs + 1);
        BackToMain();
        EXPECT_EQ(Commands(), opened) << "after an import";
    }
}

// A recipe opened from the open dialog by Return (pressed and let go in the dialog) shows
// before the main window is active again: its Beer Name has the keys before it has the focus.
// A first letter typed there before the window manager hands the keys back is one undo step
// of its own: Ctrl+Z gives the name back as it was, and Edit > Undo then has nothing left.
TEST_F(OpenedRecipeCommandsTest, AFirstLetterTypedIntoARecipeOpenedByReturnIsOneUndoStep)
{
    Start();
    StoreRecipes();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    openSave = [](frmOpenSave &d) {
        d.setWindowModality(Qt::ApplicationModal);
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        d.SetBeerName(kPale);
        d.txtName->setFocus();
        QTest::keyClick(d.txtName, Qt::Key_Return);
        // The dialog has gone; the window manager has not yet given the keys back.
        ReportKeysWindowNow(nullptr);
        return d.result();
    };
    main->mnuFileOpen->trigger();
    frmDocument *pale = WindowOf(kPale);
    ASSERT_NE(pale, nullptr);
    QLineEdit *name = Inside(pale)->txtName;
    ASSERT_EQ(name->text(), kPale);
    ASSERT_EQ(main->focusWidget(), name);
    ASSERT_FALSE(main->isActiveWindow());
    QueueKeyClick(main->windowHandle(), Qt::Key_X, QStringLiteral("x"));
    QCoreApplication::processEvents();
    ASSERT_EQ(name->text(), kPale + QLatin1Char('x'));
    BackToMain();
    EXPECT_TRUE(main->mnuEditUndo->isEnabled());
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(name->text(), kPale);
    EXPECT_FALSE(main->mnuEditUndo->isEnabled());
}

} // namespace
