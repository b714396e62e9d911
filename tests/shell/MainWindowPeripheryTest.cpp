// The main window's periphery driven through the real window: the toolbar and its image
// sets, auto-save, Tools > Options and what follows OK, the Window commands and the
// placing of new documents, and the Help commands.
#include "HelpTestFolder.h"
#include "MainWindowDocumentFixture.h"

#include "core/ImageSets.h"
#include "core/MainDatabase.h"
#include "editor/UndoStack.h"
#include "library/ExchangeCommands.h"
#include "library/ExportTarget.h"
#include "library/ExportWorkingFile.h"
#include "library/RecipeTransfer.h"
#include "platform/FlexGrid.h"
#include "shell/frmAbout.h"
#include "shell/frmAutoSave.h"
#include "shell/frmHelpContents.h"
#include "shell/frmOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

class MainWindowPeripheryTest : public MainWindowDocumentFixture
{
protected:
    // Shows the main window; its start-up sequence runs with the splash and the
    // assistant closed at once.
    void ShowMain(QSize size = QSize(760, 560))
    {
        onModal = [](QDialog &d) {
            EXPECT_TRUE(d.objectName() == QStringLiteral("frmSplash")
                        || d.objectName() == QStringLiteral("frmAssistant"))
                << d.objectName().toStdString();
            return int(QDialog::Accepted);
        };
        main->show();
        QApplication::processEvents();
        ASSERT_TRUE(main->Started());
        main->resize(size); // after the placement the window's Load gives it
        QApplication::processEvents();
        onModal = nullptr;
    }

    QMdiSubWindow *FrameOf(frmDocument &doc) { return qobject_cast<QMdiSubWindow *>(doc.parentWidget()); }

    // A recipe with a name and a folder, and with an undoable change not yet saved.
    frmDocument &ChangedTitledRecipe(const QString &name)
    {
        frmDocument &doc = NewDoc();
        Inside(doc).txtName->setText(name);
        Inside(doc).FolderID = 0;
        Inside(doc).SetOption(Inside(doc).optKeg);
        EXPECT_TRUE(Inside(doc).Changed);
        EXPECT_TRUE(Inside(doc).EditStack->CanUndo());
        return doc;
    }

    QVariant StoredId(const QString &name)
    {
        return MainDatabase()->scalar(QStringLiteral("SELECT ID FROM RECIPES WHERE NAME_KEY = NAMEKEY(?1)"), name);
    }

    // Auto-save's progress windows: each does its saving at once, as when shown.
    int autoSaves = 0;
    int lastProgress = -1, lastProgressMax = -1;
    void AnswerAutoSave()
    {
        onModal = [this](QDialog &d) {
            auto *window = qobject_cast<frmAutoSave *>(&d);
            EXPECT_NE(window, nullptr) << d.objectName().toStdString();
            if (!window)
                return int(QDialog::Rejected);
            ++autoSaves;
            window->Form_Activate();
            lastProgress = window->ProgressBar1->value();
            lastProgressMax = window->ProgressBar1->maximum();
            return window->result();
        };
    }
};

QImage ImageOf(const QIcon &icon, int side)
{
    return icon.pixmap(side).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// ---- Toolbar -------------------------------------------------------------------------------

TEST_F(MainWindowPeripheryTest, ToolbarButtonsShowTheirMenuItemsStateAndRunTheirCommands)
{
    const struct {
        const char *key, *tip, *tag;
        bool enabled;
    } buttons[] = {
        {"New", "New", "New", true},
        {"Open", "Open", "Open", true},
        {"Save", "Save", "SaveTransparent", false},
        {"Cut", "Cut", "Cut", false},
        {"Copy", "Copy", "CopyTransparent", false},
        {"Paste", "Paste", "PasteTransparent", false},
        {"Undo", "Undo", "Undo", false},
        {"Redo", "Redo", "Redo", false},
        {"Insert", "Insert Row", "Insert", false},
        {"Delete", "Delete Row", "Delete", false},
        {"Volume", "Resize Recipe", "Gal", false},
        {"Strength", "Adjust Strength", "OG", false},
        {"Bitterness", "Adjust Bitterness", "IBU", false},
        {"Carbonation", "Adjust Carbonation", "CO2", false},
        {"Print", "Print", "PrintTransparent", false},
        {"Explorer", "Recipe Explorer", "Explorer", true},
        {"Setup", "Database Setup", "Setup", true},
    };
    QStringList keys;
    int separators = 0;
    for (QAction *a : main->tbToolBar->actions()) {
        if (a->isSeparator())
            ++separators;
        else
            keys << a->data().toString();
    }
    ASSERT_EQ(keys.size(), int(std::size(buttons)));
    EXPECT_EQ(separators, 5);
    for (size_t i = 0; i < std::size(buttons); ++i) {
        SCOPED_TRACE(buttons[i].key);
        EXPECT_EQ(keys.at(int(i)), QString::fromLatin1(buttons[i].key));
        QAction *button = main->ToolbarButton(QString::fromLatin1(buttons[i].key));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->toolTip().startsWith(QString::fromLatin1(buttons[i].tip)));
        EXPECT_EQ(button->property("Tag").toString(), QString::fromLatin1(buttons[i].tag));
        EXPECT_EQ(button->isEnabled(), buttons[i].enabled);
        EXPECT_FALSE(button->icon().isNull());
    }
    // The adjustment buttons follow the state the documents give their commands.
    main->EnableResizeRecipe(true);
    EXPECT_TRUE(main->ToolbarButton(QStringLiteral("Volume"))->isEnabled());
    main->EnableResizeRecipe(false);
    EXPECT_FALSE(main->ToolbarButton(QStringLiteral("Volume"))->isEnabled());

    // New opens a recipe; Save follows File > Save with its picture; Undo reaches the recipe.
    main->ToolbarButton(QStringLiteral("New"))->trigger();
    ASSERT_EQ(main->Documents().size(), 1);
    frmDocument *doc = main->Documents().constFirst();
    Inside(doc)->SetOption(Inside(doc)->optKeg);
    QAction *save = main->ToolbarButton(QStringLiteral("Save"));
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(save->property("Tag").toString(), QStringLiteral("Save"));
    EXPECT_EQ(ImageOf(save->icon(), 16), ListImage(0, ImageList::Toolbar, QStringLiteral("Save")).toImage());
    QAction *undo = main->ToolbarButton(QStringLiteral("Undo"));
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_TRUE(Inside(doc)->optBottle->isChecked());
    EXPECT_FALSE(undo->isEnabled());
    Inside(doc)->Changed = false;
}

TEST_F(MainWindowPeripheryTest, IconSetAndButtonStyleChangeTheToolbarAndKeepTheGreyedPictures)
{
    QAction *save = main->ToolbarButton(QStringLiteral("Save"));
    ASSERT_FALSE(save->isEnabled());
    auto *saveButton = qobject_cast<QToolButton *>(main->tbToolBar->widgetForAction(save));
    ASSERT_NE(saveButton, nullptr);
    EXPECT_FALSE(saveButton->autoRaise()); // raised buttons at first

    main->IconStyle = 5; // beyond the list: the last set
    main->ChangeToolbarIcons();
    EXPECT_EQ(main->tbToolBar->iconSize(), QSize(24, 24));
    EXPECT_EQ(save->property("Tag").toString(), QStringLiteral("SaveTransparent"));
    EXPECT_EQ(ImageOf(save->icon(), 24), ListImage(2, ImageList::Toolbar, QStringLiteral("SaveTransparent")).toImage());
    main->EnableSave(true);
    EXPECT_EQ(ImageOf(save->icon(), 24), ListImage(2, ImageList::Toolbar, QStringLiteral("Save")).toImage());

    main->ButtonStyle = 1;
    main->ChangeToolbarButtonStyle();
    for (QAction *a : main->tbToolBar->actions()) {
        if (auto *button = qobject_cast<QToolButton *>(main->tbToolBar->widgetForAction(a))) {
            EXPECT_TRUE(button->autoRaise()) << a->data().toString().toStdString();
        }
    }
    main->EnableSave(false);
}

// ---- Window icons --------------------------------------------------------------------------

// Whether an icon is the recipe picture ("document") of the image set that a style chooses,
// in the small and the large size of that set.
testing::AssertionResult IsRecipePicture(const QIcon &icon, int iconStyle)
{
    if (icon.isNull())
        return testing::AssertionFailure() << "no icon: Qt draws its own logo";
    const int set = IconSetForStyle(iconStyle);
    for (ImageList list : {ImageList::Small, ImageList::Large}) {
        const int side = ImageSize(set, list);
        const QImage wanted = ListImage(iconStyle, list, QStringLiteral("document"))
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (ImageOf(icon, side) != wanted)
            return testing::AssertionFailure()
                   << "not the recipe picture of set " << set << " at " << side << " pixels";
    }
    return testing::AssertionSuccess();
}

// Whether a widget draws an icon: at some size and place on the widget, every opaque pixel
// of the icon's picture of that size is on screen as it is. (A title bar scales the icon to
// fit, and the menu bar shows it at a size of its own.)
testing::AssertionResult DrawsPicture(QWidget *widget, const QIcon &icon)
{
    if (icon.isNull())
        return testing::AssertionFailure() << "no icon";
    const QImage drawn = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    auto drawnAt = [&](const QImage &picture, int x, int y) {
        for (int py = 0; py < picture.height(); ++py) {
            for (int px = 0; px < picture.width(); ++px) {
                const QRgb p = picture.pixel(px, py);
                if (qAlpha(p) == 255 && drawn.pixel(x + px, y + py) != p)
                    return false;
            }
        }
        return true;
    };
    for (int side = 8; side <= 36; ++side) {
        const QImage picture = ImageOf(icon, side);
        for (int y = 0; y + picture.height() <= std::min(drawn.height(), 48); ++y) {
            for (int x = 0; x + picture.width() <= std::min(drawn.width(), 48); ++x) {
                if (drawnAt(picture, x, y))
                    return testing::AssertionSuccess();
            }
        }
    }
    return testing::AssertionFailure() << widget->metaObject()->className() << " does not draw the picture";
}

// A recipe frame without an icon of its own shows Qt's logo in its title bar and, maximised,
// at the left end of the menu bar; every window shows the application's icon unless it has
// its own.
TEST_F(MainWindowPeripheryTest, RecipeFramesAndEveryWindowShowTheRecipePictureOfTheImageSetInUse)
{
    ShowMain();
    main->mnuFileNew->trigger();
    QMdiSubWindow *normal = main->mdiArea->subWindowList(QMdiArea::CreationOrder).value(0);
    ASSERT_NE(normal, nullptr);
    ASSERT_FALSE(normal->isMaximized());
    EXPECT_TRUE(IsRecipePicture(normal->windowIcon(), 0));
    EXPECT_TRUE(DrawsPicture(normal, normal->windowIcon()));
    EXPECT_TRUE(IsRecipePicture(QApplication::windowIcon(), 0));
    EXPECT_TRUE(IsRecipePicture(main->windowIcon(), 0));

    // A switch of the image set in the options reaches the open frames and the next ones.
    auto chooseIconSet = [&](int index) {
        onModal = [index](QDialog &d) {
            auto &options = static_cast<frmOptions &>(d);
            options.optIcons[index]->setChecked(true);
            options.cmdOK->click();
            return options.result();
        };
        main->mnuToolsOptions->trigger();
        onModal = nullptr;
        ASSERT_EQ(main->IconStyle, index);
    };
    chooseIconSet(2);
    EXPECT_TRUE(IsRecipePicture(normal->windowIcon(), 2));
    EXPECT_TRUE(DrawsPicture(normal, normal->windowIcon()));
    EXPECT_TRUE(IsRecipePicture(QApplication::windowIcon(), 2));

    // Maximised, the frame's picture moves to the left end of the menu bar.
    main->SetChildState(ChildWindowState::Maximised);
    main->mnuFileNew->trigger();
    QMdiSubWindow *maximised = main->mdiArea->activeSubWindow();
    ASSERT_NE(maximised, normal);
    ASSERT_TRUE(maximised->isMaximized());
    EXPECT_TRUE(IsRecipePicture(maximised->windowIcon(), 2));
    QWidget *menuIcon = main->menuBar()->cornerWidget(Qt::TopLeftCorner);
    ASSERT_NE(menuIcon, nullptr);
    ASSERT_TRUE(menuIcon->isVisible());
    EXPECT_TRUE(IsRecipePicture(menuIcon->windowIcon(), 2));
    chooseIconSet(1);
    EXPECT_TRUE(IsRecipePicture(maximised->windowIcon(), 1));
    EXPECT_TRUE(IsRecipePicture(normal->windowIcon(), 1));
    EXPECT_TRUE(IsRecipePicture(menuIcon->windowIcon(), 1));
    EXPECT_TRUE(DrawsPicture(menuIcon, menuIcon->windowIcon()));

    // Every window the program has made, shown or not, has the program's picture.
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_TRUE(IsRecipePicture(window->windowIcon(), 1)) << window->objectName().toStdString();
    main->SetChildState(ChildWindowState::Normal);
}

// ---- Auto-save -------------------------------------------------------------------------------

TEST_F(MainWindowPeripheryTest, AutoSaveRunsEveryIntervalOfMinutesWithARecipeOpen)
{
    AnswerAutoSave();
    main->DoAutoSaveEvery = 5;
    main->SwitchAutoSave(true);
    EXPECT_TRUE(main->tmrAutoSave->isActive());
    main->tmrAutoSave_Timer(); // nothing open: nothing counted
    EXPECT_EQ(main->AutoSaveMinutes(), 0);

    // The count goes back to 0 when the auto-save runs.
    frmDocument &doc = NewDoc();
    QList<int> savedAt;
    for (int minute = 1; minute <= 15; ++minute) {
        main->tmrAutoSave_Timer();
        if (main->AutoSaveMinutes() == 0)
            savedAt << minute;
    }
    EXPECT_EQ(savedAt, (QList<int>{5, 10, 15}));
    EXPECT_EQ(autoSaves, 0); // nothing to save: no progress window

    // A minute without any recipe open starts the count again.
    main->tmrAutoSave_Timer();
    main->tmrAutoSave_Timer();
    ASSERT_EQ(main->AutoSaveMinutes(), 2);
    ASSERT_TRUE(FrameOf(doc)->close());
    main->tmrAutoSave_Timer();
    EXPECT_EQ(main->AutoSaveMinutes(), 0);

    // A shorter interval alone keeps the count; switching off and on again restarts it.
    NewDoc();
    for (int i = 0; i < 3; ++i)
        main->tmrAutoSave_Timer();
    main->DoAutoSaveEvery = 2;
    main->tmrAutoSave_Timer();
    EXPECT_EQ(main->AutoSaveMinutes(), 0);
    main->tmrAutoSave_Timer();
    ASSERT_EQ(main->AutoSaveMinutes(), 1);
    main->SwitchAutoSave(false);
    EXPECT_FALSE(main->tmrAutoSave->isActive());
    main->SwitchAutoSave(true);
    EXPECT_EQ(main->AutoSaveMinutes(), 0);
    main->SwitchAutoSave(true); // already on: the count stays
    EXPECT_EQ(main->AutoSaveMinutes(), 0);
}

// Only recipes with a name, a folder and unsaved changes are saved, and each keeps its
// undo history; an untitled recipe is left alone without a question. With nothing to
// save no progress window shows.
TEST_F(MainWindowPeripheryTest, AutoSaveSavesChangedTitledRecipesAndKeepsTheirUndoHistory)
{
    frmDocument &changed = ChangedTitledRecipe(QStringLiteral("Auto Saved Ale"));
    frmDocument &unchanged = ChangedTitledRecipe(QStringLiteral("Untouched Ale"));
    ASSERT_TRUE(main->SaveRecipe(&unchanged, false));
    const QVariant unchangedId = StoredId(QStringLiteral("Untouched Ale"));
    ASSERT_TRUE(unchangedId.isValid());
    frmDocument &untitled = NewDoc();
    Inside(untitled).SetOption(Inside(untitled).optKeg);

    AnswerAutoSave();
    main->RunAutoSave();
    EXPECT_EQ(autoSaves, 1);
    EXPECT_EQ(lastProgressMax, 1); // the one recipe to save
    EXPECT_EQ(lastProgress, 1);

    EXPECT_TRUE(StoredId(QStringLiteral("Auto Saved Ale")).isValid());
    EXPECT_FALSE(Inside(changed).Changed);
    EXPECT_TRUE(Inside(changed).EditStack->CanUndo());
    EXPECT_EQ(StoredId(QStringLiteral("Untouched Ale")), unchangedId); // not written again
    EXPECT_TRUE(Inside(untitled).Changed);

    // The kept history still undoes, and the recipe then counts as changed again.
    changed.Undo();
    EXPECT_TRUE(Inside(changed).optBottle->isChecked());
    EXPECT_TRUE(Inside(changed).Changed);
    Inside(changed).Changed = false;
    Inside(untitled).Changed = false;
}

TEST_F(MainWindowPeripheryTest, AutoSaveWaitsWhileAModalWindowIsOpen)
{
    frmDocument &doc = ChangedTitledRecipe(QStringLiteral("Waiting Ale"));
    AnswerAutoSave();
    main->DoAutoSaveEvery = 1;
    main->SwitchAutoSave(true);
    {
        QDialog question;
        question.setModal(true);
        question.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &question);
        main->tmrAutoSave_Timer();
        main->tmrAutoSave_Timer();
        EXPECT_EQ(autoSaves, 0);
        EXPECT_TRUE(Inside(doc).Changed);
    }
    main->tmrAutoSave_Timer();
    EXPECT_EQ(autoSaves, 1);
    EXPECT_FALSE(Inside(doc).Changed);
}

// Auto-save waits while an export waits for another program holding its file, and while a
// transfer shows its progress window: the windows go on painting and the timer ticks, but a
// save then would change the library the export reads from; a tick after the export saves.
TEST_F(MainWindowPeripheryTest, AutoSaveWaitsWhileAnExportWaitsForItsFileOrShowsItsProgress)
{
    ShowMain();
    const QStringList exported{QStringLiteral("Exported 1"), QStringLiteral("Exported 2")};
    for (const QString &name : exported)
        MainDatabase()->run(QStringLiteral("INSERT INTO RECIPES (NAME, STYLE_ID, FOLDER_ID) VALUES (?1, 0, 0)"), name);
    const QString file = dir.filePath(QStringLiteral("mine.mwr"));
    ExportRecipesToFile(*MainDatabase(), exported, file, false);
    const struct {
        const char *name;
        bool held; // by another program, else the transfer shows its progress at once
    } cases[] = {{"waiting for another program", true}, {"showing its progress", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmDocument &doc = ChangedTitledRecipe(QStringLiteral("Waiting Ale %1").arg(c.held));
        AnswerAutoSave();
        autoSaves = 0;
        main->DoAutoSaveEvery = 1;
        main->SwitchAutoSave(true);
        main->tmrAutoSave->setInterval(0); // a minute a turn of the event loop
        bool exporting = false;
        int ticksWhileExporting = 0, savesWhileExporting = 0;
        QObject ticks;
        QObject::connect(main->tmrAutoSave, &QTimer::timeout, &ticks, [&] { ticksWhileExporting += exporting; });
        int other = -1;
        if (c.held) {
            other = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(other, 0);
            ASSERT_EQ(LockWorkingFileExclusively(other), WorkingLock::Taken);
        }
        int moments = 0;
        SetExportWaitHook([&] {
            if ((ticksWhileExporting > 0 || ++moments == 50) && other >= 0)
                ::close(std::exchange(other, -1));
        });
        SetTransferProgressDelay(c.held ? 100 : 0);
        exporting = true;
        ExportRecipesToFile(*MainDatabase(), exported, file, false);
        exporting = false;
        savesWhileExporting = autoSaves;
        SetTransferProgressDelay(100);
        SetExportWaitHook(nullptr);
        if (other >= 0)
            ::close(other);

        EXPECT_GT(ticksWhileExporting, 0) << "the timer did not tick while the export ran";
        EXPECT_EQ(savesWhileExporting, 0) << "auto-save ran while the export ran";
        for (int turn = 0; turn < 100 && autoSaves == 0; ++turn)
            QCoreApplication::processEvents();
        EXPECT_EQ(autoSaves, 1);
        EXPECT_FALSE(Inside(doc).Changed);
        main->SwitchAutoSave(false);
    }
}

// ---- Options -------------------------------------------------------------------------------

TEST_F(MainWindowPeripheryTest, OptionsOkTakesTheValuesOverAndRepaintsTheOpenRecipes)
{
    frmDocument &doc = NewDoc();
    const int hop = AddRow(doc, Inside(doc).gridHops);
    const QColor readOnly(0x20, 0x40, 0x60), total(0x80, 0x10, 0x10);
    int shown = 0;
    onModal = [&](QDialog &d) {
        if (auto *colors = qobject_cast<QColorDialog *>(&d)) {
            colors->setCurrentColor(colors->currentColor() == ColorFromNumber(65535) ? readOnly : total);
            return int(QDialog::Accepted);
        }
        auto *options = qobject_cast<frmOptions *>(&d);
        EXPECT_NE(options, nullptr) << d.objectName().toStdString();
        if (!options)
            return int(QDialog::Rejected);
        ++shown;
        options->txtBoilVol->setText(QStringLiteral("7 gal"));
        options->txtTotalVol->setText(QStringLiteral("5.5 gal"));
        options->optIcons[2]->setChecked(true);
        options->optButtons[1]->setChecked(true);
        options->chkAutoSave->setChecked(true);
        options->txtSaveInc->setText(QStringLiteral("3"));
        options->PickSwatchColor(options->picCalcBackground);
        options->PickSwatchColor(options->picSumBackground);
        options->cmdOK->click();
        return options->result();
    };
    main->mnuToolsOptions->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(main->BoilVol, QStringLiteral("7 gal"));
    EXPECT_EQ(main->TotalVol, QStringLiteral("5.5 gal"));
    EXPECT_TRUE(main->DoAutoSave());
    EXPECT_TRUE(main->tmrAutoSave->isActive());
    EXPECT_EQ(main->DoAutoSaveEvery, 3);
    EXPECT_EQ(main->tbToolBar->iconSize(), QSize(24, 24));
    auto *newButton = qobject_cast<QToolButton *>(main->tbToolBar->widgetForAction(main->ToolbarButton("New")));
    EXPECT_TRUE(newButton->autoRaise());

    // The open recipe repaints every grid; a new one takes the new defaults.
    const struct {
        FlexGrid *grid;
        int row, col;
        QColor back;
    } cells[] = {
        {Inside(doc).gridGrain, Inside(doc).gridGrain->Rows() - 1, 0, total},
        {Inside(doc).gridHops, hop, 7, readOnly},
        {Inside(doc).gridHops, Inside(doc).gridHops->Rows() - 1, 4, total},
        {Inside(doc).gridWater, Inside(doc).gridWater->Rows() - 2, 3, readOnly},
        {Inside(doc).gridWater, Inside(doc).gridWater->Rows() - 1, 3, total},
        {Inside(doc).gridPriming, Inside(doc).gridPriming->Rows() - 2, 1, readOnly},
        {Inside(doc).gridPriming, Inside(doc).gridPriming->Rows() - 1, 1, total},
        {Inside(doc).gridPressure, 1, 1, readOnly},
    };
    for (const auto &c : cells)
        EXPECT_EQ(c.grid->Data().CellBackColor(c.row, c.col), c.back)
            << c.grid->objectName().toStdString() << " " << c.row << "," << c.col;
    main->mnuFileNew->trigger();
    EXPECT_EQ(Inside(main->Documents().constLast())->txtTotalVol->text(), QStringLiteral("5.5 gal"));
    EXPECT_EQ(Inside(main->Documents().constLast())->txtBoilVol->text(), QStringLiteral("7 gal"));

    // Cancel changes nothing.
    onModal = [](QDialog &d) {
        auto &options = static_cast<frmOptions &>(d);
        options.txtBoilVol->setText(QStringLiteral("9 gal"));
        options.optIcons[0]->setChecked(true);
        options.cmdCancel->click();
        return int(QDialog::Rejected);
    };
    main->mnuToolsOptions->trigger();
    EXPECT_EQ(main->BoilVol, QStringLiteral("7 gal"));
    EXPECT_EQ(main->IconStyle, 2);
}

// ---- Window commands and new documents ---------------------------------------------------------

TEST_F(MainWindowPeripheryTest, TilesArrangeTheRecipesAndTheWindowMenuListsThem)
{
    ShowMain();
    for (int i = 0; i < 3; ++i)
        main->mnuFileNew->trigger();
    const QRect area = main->mdiArea->viewport()->rect();
    const QList<QMdiSubWindow *> frames = main->mdiArea->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(frames.size(), 3);

    main->mnuWindowTileVertical->trigger();
    int left = area.left();
    for (QMdiSubWindow *frame : frames) {
        EXPECT_EQ(frame->geometry().left(), left);
        EXPECT_EQ(frame->geometry().top(), area.top());
        EXPECT_EQ(frame->height(), area.height());
        left += frame->width();
    }
    EXPECT_EQ(left, area.left() + area.width());

    main->mnuWindowTileHorizontal->trigger();
    int top = area.top();
    for (QMdiSubWindow *frame : frames) {
        EXPECT_EQ(frame->geometry().top(), top);
        EXPECT_EQ(frame->width(), area.width());
        top += frame->height();
    }
    EXPECT_EQ(top, area.top() + area.height());

    main->RefreshWindowList();
    QStringList listed;
    for (QAction *a : main->mnuWindow->actions()) {
        if (a->objectName().startsWith(QStringLiteral("mnuWindowList")))
            listed << a->text();
    }
    EXPECT_EQ(listed, (QStringList{"&1 Untitled 1", "&2 Untitled 2", "&3 Untitled 3"}));
    main->findChild<QAction *>(QStringLiteral("mnuWindowList1"))->trigger();
    EXPECT_EQ(main->mdiArea->activeSubWindow(), frames.at(0));
    main->RefreshWindowList();
    EXPECT_TRUE(main->findChild<QAction *>(QStringLiteral("mnuWindowList1"))->isChecked());
}

// A recipe reaching past the frame puts scroll bars up; a tiling leaves none, so the tiles
// fill the whole frame without a gap where the bars were, scrolled or not.
TEST_F(MainWindowPeripheryTest, TilesFillTheWholeFrameWhenARecipeReachedPastIt)
{
    const struct {
        const char *name;
        Qt::Orientation orientation;
        bool scrolled;
    } cases[] = {
        {"vertical", Qt::Vertical, false},
        {"horizontal", Qt::Horizontal, false},
        {"vertical, scrolled", Qt::Vertical, true},
        {"horizontal, scrolled", Qt::Horizontal, true},
    };
    ShowMain();
    for (int i = 0; i < 3; ++i)
        main->mnuFileNew->trigger();
    const QList<QMdiSubWindow *> frames = main->mdiArea->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(frames.size(), 3);
    const QRect whole(QPoint(0, 0), main->mdiArea->contentsRect().size());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frames.at(2)->setGeometry(whole.width() / 2, whole.height() / 2, whole.width(), whole.height());
        QCoreApplication::processEvents();
        ASSERT_TRUE(main->mdiArea->horizontalScrollBar()->isVisible());
        ASSERT_TRUE(main->mdiArea->verticalScrollBar()->isVisible());
        if (c.scrolled) {
            main->mdiArea->horizontalScrollBar()->setValue(main->mdiArea->horizontalScrollBar()->maximum());
            main->mdiArea->verticalScrollBar()->setValue(main->mdiArea->verticalScrollBar()->maximum());
        }
        (c.orientation == Qt::Vertical ? main->mnuWindowTileVertical : main->mnuWindowTileHorizontal)->trigger();
        QCoreApplication::processEvents();
        EXPECT_FALSE(main->mdiArea->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(main->mdiArea->verticalScrollBar()->isVisible());
        EXPECT_EQ(main->mdiArea->viewport()->rect(), whole);
        QRect covered;
        int along = 0;
        for (QMdiSubWindow *frame : frames) {
            const QRect g = frame->geometry();
            if (c.orientation == Qt::Vertical) {
                EXPECT_EQ(g.left(), along);
                EXPECT_EQ(g.top(), 0);
                EXPECT_EQ(g.height(), whole.height());
                along += g.width();
            } else {
                EXPECT_EQ(g.top(), along);
                EXPECT_EQ(g.left(), 0);
                EXPECT_EQ(g.width(), whole.width());
                along += g.height();
            }
            covered |= g;
        }
        EXPECT_EQ(covered, whole);
    }
}

// On each axis where a new window fits in the frame it lies wholly inside it; where it
// does not, it starts at the frame's edge.
TEST_F(MainWindowPeripheryTest, ANewRecipeOpensWhollyInsideTheFrameWhereItFits)
{
    ShowMain();
    for (const QSize size : {QSize(500, 700), QSize(500, 400), QSize(700, 800), QSize(1100, 780)}) {
        main->resize(size);
        QApplication::processEvents();
        const QRect area = main->mdiArea->viewport()->rect();
        for (int i = 0; i < 4; ++i) {
            main->mnuFileNew->trigger();
            const QRect g = main->mdiArea->activeSubWindow()->geometry();
            SCOPED_TRACE(QStringLiteral("frame %1x%2, window %3,%4 %5x%6")
                             .arg(area.width())
                             .arg(area.height())
                             .arg(g.x())
                             .arg(g.y())
                             .arg(g.width())
                             .arg(g.height())
                             .toStdString());
            if (g.width() <= area.width()) {
                EXPECT_GE(g.left(), area.left());
                EXPECT_LE(g.right(), area.right());
            } else {
                EXPECT_EQ(g.left(), area.left());
            }
            if (g.height() <= area.height()) {
                EXPECT_GE(g.top(), area.top());
                EXPECT_LE(g.bottom(), area.bottom());
            } else {
                EXPECT_EQ(g.top(), area.top());
            }
        }
        main->mnuFileCloseAll->trigger();
    }
}

// ---- Help --------------------------------------------------------------------------------------

TEST_F(MainWindowPeripheryTest, HelpShowsThePageOfTheActiveRecipesTab)
{
    HelpTestFolder help;
    help.AddContext(QStringLiteral("frmDocument"), QStringLiteral("Tab4"), QStringLiteral("recipe-hops.html"));
    ShowMain();
    main->mnuHelpAuto->trigger(); // no recipe: the start page
    EXPECT_EQ(help.opened, QStringList{help.StartPage()});

    main->mnuFileNew->trigger();
    frmDocument &doc = *main->ActiveChild();
    Inside(doc).SSTab1->setCurrentIndex(3);
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    for (auto modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        QTest::keyClick(main.get(), Qt::Key_F1, modifier);
    EXPECT_EQ(help.opened.size(), 1);
    QTest::keyClick(main.get(), Qt::Key_F1);
    ASSERT_EQ(help.opened.size(), 2);
    EXPECT_EQ(help.opened.at(1), help.GeneratedPage());
    EXPECT_EQ(help.Generated(), help.PageFor("recipe-hops.html"));

    FrameOf(doc)->showMinimized();
    main->mnuHelpAuto->trigger();
    EXPECT_EQ(help.opened.last(), help.StartPage());
}

TEST_F(MainWindowPeripheryTest, HelpContentsAndAboutShowTheirWindows)
{
    HelpTestFolder help;
    help.AddTopic(1, -1, QStringLiteral("Welcome"), QStringLiteral("home.html"));
    QStringList shown;
    QString version;
    onModal = [&](QDialog &d) {
        shown << d.objectName();
        if (auto *about = qobject_cast<frmAbout *>(&d))
            version = about->lblVersion->text();
        return int(QDialog::Accepted);
    };
    main->mnuHelpContents->trigger();
    main->mnuHelpAbout->trigger();
    EXPECT_EQ(shown, (QStringList{"frmHelpContents", "frmAbout"}));
    EXPECT_EQ(version, QStringLiteral("Version 1.0.6"));
}

} // namespace
