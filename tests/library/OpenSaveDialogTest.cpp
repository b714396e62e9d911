// The open/save dialog, driven as the brewer drives it.
#include "ItemViewFit.h"
#include "LibraryFixture.h"

#include "library/LibraryHelp.h"
#include "library/LibraryList.h"
#include "library/NodeKey.h"
#include "library/frmOpenSave.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace {

class OpenSaveDialogTest : public LibraryFixture
{
protected:
    OpenSaveDialogTest()
    {
        stouts = Folder("Stouts");
        irish = Folder("Irish", stouts);
        dry = Folder("Dry", irish);
        Folder("Sweet", irish);
        lagers = Folder("Ales");
        Recipe("Pilsner", lagers);
        ipa = Recipe("IPA");
        Recipe("Bob's Stout", irish);
        ales = Folder("Ale Styles", 0, true);
        LoadTree();
    }

    // Shows a dialog as the main window would: mode, then the remembered view.
    std::unique_ptr<frmOpenSave> Open(int style, const QString &key = QStringLiteral("F:0"), bool show = true)
    {
        auto d = std::make_unique<frmOpenSave>();
        d->SetStyle(style);
        d->SetNodeKey(key);
        if (show) {
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        }
        return d;
    }
    static QStringList Combo(const frmOpenSave &d)
    {
        QStringList items;
        for (int i = 0; i < d.icmbFolder->count(); ++i) {
            items << QString(2 * d.icmbFolder->itemData(i, Qt::UserRole + 1).toInt(), u' ') + d.icmbFolder->itemText(i)
                         + (i == d.icmbFolder->currentIndex() ? QStringLiteral(" *") : QString());
        }
        return items;
    }
    static int Row(const frmOpenSave &d, const QString &name)
    {
        for (int row = 0; row < d.lvNames->RowCount(); ++row) {
            if (d.lvNames->Text(row) == name)
                return row;
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return -1;
    }
    static QPoint Center(const frmOpenSave &d, int row)
    {
        QAbstractItemView *view = d.lvNames->ActiveView();
        return view->visualRect(view->model()->index(row, 0)).center();
    }
    static void Click(frmOpenSave &d, const QString &name)
    {
        QTest::mouseClick(d.lvNames->ActiveView()->viewport(), Qt::LeftButton, {}, Center(d, Row(d, name)));
    }
    static void DoubleClick(frmOpenSave &d, const QString &name)
    {
        Click(d, name);
        QTest::mouseDClick(d.lvNames->ActiveView()->viewport(), Qt::LeftButton, {}, Center(d, Row(d, name)));
    }
    // Types into the in-place editor of the list and presses Enter.
    static QLineEdit *LabelEditor(frmOpenSave &d) { return LabelEditorIn(d.lvNames->ActiveView()->viewport()); }
    static void TypeLabel(frmOpenSave &d, const QString &text)
    {
        TypeLabelIn(d.lvNames->ActiveView()->viewport(), text);
    }

    // The effect a drag over a row of the list is offered, and the drop there. The drag
    // enters the list first, as a real one does (a move or drop goes where it entered).
    static Qt::DropAction DragOver(frmOpenSave &d, const QString &keys, const QString &rowName)
    {
        return SendDrag(d.lvNames->ActiveView()->viewport(), Center(d, Row(d, rowName)), keys, false);
    }
    static void Drop(frmOpenSave &d, const QString &keys, const QString &rowName)
    {
        SendDrag(d.lvNames->ActiveView()->viewport(), Center(d, Row(d, rowName)), keys, true);
    }

    // The entries of the folder box's list that it cuts short: each is drawn 12 pixels
    // further in for each step of its indentation, then its image and name as a plain
    // list draws them.
    static std::string CutEntries(QComboBox &box)
    {
        QAbstractItemView &list = *box.view();
        QListView plain;
        plain.setModel(box.model());
        plain.setFont(list.font());
        plain.setIconSize(list.iconSize());
        QStringList cut;
        for (int row = 0; row < box.count(); ++row) {
            const QModelIndex index = box.model()->index(row, 0);
            const int needed = 12 * box.itemData(row, Qt::UserRole + 1).toInt() + plain.sizeHintForIndex(index).width();
            const QRect rect = list.visualRect(index);
            if (rect.x() < 0 || rect.x() + needed > list.viewport()->width())
                cut << QStringLiteral("%1 (%2 of %3 px)").arg(box.itemText(row)).arg(rect.width()).arg(needed);
        }
        return cut.join(QStringLiteral("; ")).toStdString();
    }

    // How far each control that sits against the window's right edge keeps from it.
    static std::string RightGaps(const frmOpenSave &d)
    {
        QStringList gaps;
        for (const QWidget *control :
             std::initializer_list<const QWidget *>{d.cmdBack, d.cmdUp, d.cmdNewFolder, d.cmdList, d.cmdDetails,
                                                    d.lvNames, d.txtName, d.cmdOK, d.cmdCancel})
            gaps << QStringLiteral("%1 %2").arg(control->objectName()).arg(d.width() - control->geometry().right() - 1);
        return gaps.join(QStringLiteral("; ")).toStdString();
    }

    int stouts = 0, irish = 0, dry = 0, ipa = 0, ales = 0;
    int lagers = 0; // the recipe folder "Ales", which holds one recipe alone
};

} // namespace

TEST_F(OpenSaveDialogTest, ModesSetCaptionsAndSaveShowsOnlyRecipeFolders)
{
    const struct {
        int style, mode;
        const char *caption, *ok;
    } modes[] = {{5, 2, "Delete Recipe", "&Delete"}, {-3, 0, "Open Recipe", "&Open"}, {1, 1, "Save Recipe", "&Save"}};
    for (const auto &m : modes) {
        frmOpenSave d;
        d.SetStyle(m.style);
        EXPECT_EQ(d.Style(), m.mode);
        EXPECT_EQ(d.windowTitle(), QString::fromLatin1(m.caption));
        EXPECT_EQ(d.cmdOK->text(), QString::fromLatin1(m.ok));
    }

    auto save = Open(1, QStringLiteral("F:0"), false);
    EXPECT_EQ(Combo(*save), QStringList{"My Recipe Folders *"});
    for (const char *refused : {"G:0", "F:-1", "X:DB", "F:7x"}) {
        save->SetNodeKey(QString::fromLatin1(refused));
        EXPECT_EQ(save->NodeKey(), QStringLiteral("F:0")) << refused;
    }
    save->SetBeerName(QStringLiteral("Untitled 3"));
    save->SetFolderID(-1); // a document without a folder
    EXPECT_EQ(save->windowTitle(), QStringLiteral("Save 'Untitled 3' As..."));
    EXPECT_EQ(save->txtName->text(), QStringLiteral("Untitled 3"));
    save->SetFolderID(dry);
    EXPECT_EQ(Combo(*save),
              (QStringList{"My Recipe Folders", "  Ales", "  Stouts", "    Irish", "      Dry *", "      Sweet"}));
    EXPECT_EQ(save->FolderID(), dry);
    EXPECT_TRUE(save->cmdUp->isEnabled());

    auto open = Open(0, QStringLiteral("X:DB"), false);
    EXPECT_EQ(Combo(*open), QStringList{"Recipe Database *"});
    EXPECT_FALSE(open->cmdUp->isEnabled());
    EXPECT_FALSE(open->cmdNewFolder->isEnabled());
    EXPECT_EQ(open->FolderID(), -1);
    open->SetNodeKey(QStringLiteral("F:0"));
    EXPECT_EQ(Combo(*open), (QStringList{"Recipe Database", "  All Recipes", "  By Style", "  My Recipe Folders *"}));
    EXPECT_EQ(open->FolderID(), 0);
    open->SetNodeKey(FolderKey(true, ales));
    EXPECT_EQ(open->FolderID(), -1);
    // A remembered folder deleted since shows "My Recipe Folders".
    open->SetNodeKey(QStringLiteral("F:999"));
    EXPECT_EQ(open->NodeKey(), QStringLiteral("F:0"));
}

TEST_F(OpenSaveDialogTest, ThreeNavigationsComeBackInReverseThenBackIsDisabled)
{
    auto d = Open(0);
    EXPECT_FALSE(d->cmdBack->isEnabled());
    DoubleClick(*d, QStringLiteral("Stouts"));
    EXPECT_EQ(d->NodeKey(), FolderKey(false, stouts));
    DoubleClick(*d, QStringLiteral("Irish"));
    d->icmbFolder->setCurrentIndex(0); // "Recipe Database", chosen in the combo
    d->icmbFolder->activated(0);
    EXPECT_EQ(d->NodeKey(), QStringLiteral("X:DB"));
    EXPECT_EQ(d->BackHistory(), (QStringList{"F:0", FolderKey(false, stouts), FolderKey(false, irish)}));

    for (const QString &expected : {FolderKey(false, irish), FolderKey(false, stouts), QStringLiteral("F:0")}) {
        EXPECT_TRUE(d->cmdBack->isEnabled());
        d->cmdBack->click();
        EXPECT_EQ(d->NodeKey(), expected);
    }
    EXPECT_FALSE(d->cmdBack->isEnabled());
    EXPECT_TRUE(d->BackHistory().isEmpty());

    d->cmdUp->click();
    EXPECT_EQ(d->NodeKey(), QStringLiteral("X:DB"));
    EXPECT_FALSE(d->cmdUp->isEnabled());
}

TEST_F(OpenSaveDialogTest, OkLooksTheNameUpAndAsksWhatEachModeAsks)
{
    {
        auto d = Open(0);
        d->txtName->setText(QStringLiteral(" ipa "));
        d->cmdOK_Click();
        EXPECT_FALSE(d->Cancelled());
        EXPECT_EQ(d->BeerName(), QStringLiteral("ipa")); // as typed, without the blanks
    }
    {
        auto d = Open(0);
        d->txtName->setText(QStringLiteral("   "));
        d->cmdOK_Click(); // nothing, and no box
        EXPECT_TRUE(d->isVisible());
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("No recipe named 'Lost' exists."), vbOK, QStringLiteral("Recipe not found"));
        d->txtName->setText(QStringLiteral("Lost"));
        d->cmdOK_Click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->txtName->hasFocus());
        EXPECT_TRUE(d->Cancelled());
    }
    {
        auto d = Open(2);
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Are you sure want to delete the recipe 'Bob's Stout'?"), vbNo,
                     QStringLiteral("Confirm Delete"));
        boxes.expect(QStringLiteral("Are you sure want to delete the recipe 'Bob's Stout'?"), vbYes,
                     QStringLiteral("Confirm Delete"));
        d->txtName->setText(QStringLiteral("Bob's Stout"));
        d->cmdOK_Click();
        EXPECT_TRUE(d->isVisible());
        d->cmdOK_Click();
        EXPECT_FALSE(d->Cancelled());
        EXPECT_EQ(d->BeerName(), QStringLiteral("Bob's Stout"));
    }
    {
        auto d = Open(1, FolderKey(false, irish));
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("A recipe named 'ipa' already exists.\r\nOverwrite it?"), vbNo,
                     QStringLiteral("Overwrite existing recipe?"));
        boxes.expect(QStringLiteral("A recipe named 'ipa' already exists.\r\nOverwrite it?"), vbYes,
                     QStringLiteral("Overwrite existing recipe?"));
        d->txtName->setText(QStringLiteral("ipa"));
        d->cmdOK_Click();
        EXPECT_TRUE(d->Cancelled());
        d->cmdOK_Click();
        EXPECT_FALSE(d->Cancelled());
        EXPECT_EQ(d->FolderID(), irish);
    }
    // Cancel, Esc and the title bar's close button all leave it cancelled with no name.
    const std::function<void(frmOpenSave &)> ends[] = {
        [](frmOpenSave &d) { d.cmdCancel->click(); },
        [](frmOpenSave &d) { QTest::keyClick(d.txtName, Qt::Key_Escape); },
        [](frmOpenSave &d) { d.close(); },
    };
    for (const auto &end : ends) {
        auto d = Open(0);
        d->txtName->setText(QStringLiteral("IPA"));
        end(*d);
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(d->Cancelled());
        EXPECT_EQ(d->BeerName(), QString());
    }
}

TEST_F(OpenSaveDialogTest, TheListHasTheFocusFirstAndTabLeadsToTheName)
{
    for (const int view : {2, 3}) {
        for (const int style : {0, 1, 2}) {
            SCOPED_TRACE(QStringLiteral("view %1, mode %2").arg(view).arg(style).toStdString());
            auto d = std::make_unique<frmOpenSave>();
            d->SetStyle(style);
            d->SetNodeKey(QStringLiteral("F:0"));
            d->SetViewType(view);
            d->show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
            EXPECT_EQ(QApplication::focusWidget(), d->lvNames->ActiveView());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), d->txtName);
        }
    }
    // The name typed there is the one opened.
    auto d = Open(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("IPA"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(d->Cancelled());
    EXPECT_EQ(d->BeerName(), QStringLiteral("IPA"));
}

TEST_F(OpenSaveDialogTest, RowsFillTheNameEnterFoldersAndOpenRecipes)
{
    auto d = Open(0);
    Click(*d, QStringLiteral("IPA"));
    EXPECT_EQ(d->txtName->text(), QStringLiteral("IPA"));

    // A folder clicked and then OK enters the folder; the name stays.
    Click(*d, QStringLiteral("Stouts"));
    QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    EXPECT_EQ(d->NodeKey(), FolderKey(false, stouts));
    EXPECT_EQ(d->txtName->text(), QStringLiteral("IPA"));
    EXPECT_TRUE(d->isVisible());

    // A folder clicked, then a name typed and Enter: the typed name is opened.
    d->SetNodeKey(QStringLiteral("F:0"));
    Click(*d, QStringLiteral("Stouts"));
    d->txtName->setFocus();
    d->txtName->setText(QStringLiteral("IPA"));
    QTest::keyClick(d->txtName, Qt::Key_Return);
    EXPECT_FALSE(d->Cancelled());
    EXPECT_EQ(d->BeerName(), QStringLiteral("IPA"));

    // Entering a folder by double-click chooses none of its rows.
    auto again = Open(0);
    DoubleClick(*again, QStringLiteral("Ales"));
    EXPECT_EQ(again->txtName->text(), QString());
    EXPECT_EQ(again->lvNames->SelectedRow(), -1);
    again->SetNodeKey(FolderKey(false, irish));
    DoubleClick(*again, QStringLiteral("Bob's Stout"));
    EXPECT_FALSE(again->Cancelled());
    EXPECT_EQ(again->BeerName(), QStringLiteral("Bob's Stout"));
}

// A row chosen with the keyboard does what a click on it does: a recipe's name goes into
// the name box, which Enter then opens; a folder so chosen is entered by Enter. The keys go
// to the list as the dialog opens, with the focus in it and no row chosen yet. Some keys
// leave the cursor where it was: Space, Home on the first row, any move in a list of one.
TEST_F(OpenSaveDialogTest, RowsChosenByKeyboardDoWhatAClickOnThemDoes)
{
    const struct {
        int style, view;
        bool inLagers; // the folder of one recipe, else "My Recipe Folders": Ales, Stouts, IPA
        QList<Qt::Key> keys;
        const char *typed;
        const char *name;       // the name box then
        bool entersFirstFolder; // Enter then shows the folder "Ales" (else it accepts the name)
    } cases[] = {
        {0, 2, false, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, "", "IPA", false},
        {0, 3, false, {Qt::Key_End}, "", "IPA", false},
        {2, 2, false, {}, "i", "IPA", false},
        {0, 2, true, {Qt::Key_Down}, "", "Pilsner", false},
        {0, 3, true, {Qt::Key_Up}, "", "Pilsner", false},
        {0, 2, true, {Qt::Key_Space}, "", "Pilsner", false},
        {0, 3, true, {Qt::Key_Home}, "", "Pilsner", false},
        {1, 2, false, {Qt::Key_Space}, "", "Untitled 3", true},
        {1, 3, false, {Qt::Key_Home}, "", "Untitled 3", true},
        {0, 2, false, {}, "a", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1, view %2, %3 keys, typed '%4'%5")
                         .arg(c.style)
                         .arg(c.view)
                         .arg(c.keys.size())
                         .arg(QLatin1String(c.typed), QLatin1String(c.inLagers ? ", in the folder of one" : ""))
                         .toStdString());
        auto d = std::make_unique<frmOpenSave>();
        d->SetStyle(c.style);
        d->SetNodeKey(c.inLagers ? FolderKey(false, lagers) : QStringLiteral("F:0"));
        d->SetViewType(c.view);
        if (c.style == 1)
            d->SetBeerName(QStringLiteral("Untitled 3"));
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        ASSERT_EQ(QApplication::focusWidget(), d->lvNames->ActiveView());
        for (const Qt::Key key : c.keys)
            QTest::keyClick(QApplication::focusWidget(), key);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        EXPECT_EQ(d->txtName->text(), QString::fromLatin1(c.name));

        {
            // Enter with a recipe chosen in Delete mode asks first.
            ScriptedMessages boxes;
            if (c.style == 2)
                boxes.expect(QStringLiteral("Are you sure want to delete the recipe 'IPA'?"), vbYes,
                             QStringLiteral("Confirm Delete"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        if (c.entersFirstFolder) {
            EXPECT_EQ(d->NodeKey(), FolderKey(false, lagers));
            EXPECT_TRUE(d->isVisible());
            EXPECT_TRUE(d->Cancelled());
        } else {
            EXPECT_FALSE(d->Cancelled());
            EXPECT_EQ(d->BeerName(), QString::fromLatin1(c.name));
        }
    }
}

TEST_F(OpenSaveDialogTest, ViewsAndArrangementsFollowTheirCommands)
{
    auto d = Open(0, QStringLiteral("F:0"), false);
    EXPECT_EQ(d->ViewType(), 2);
    EXPECT_TRUE(d->mnuList->isChecked());
    EXPECT_TRUE(d->mnuArrangeBy.at(0)->isChecked());
    EXPECT_FALSE(d->mnuLineUp->isEnabled());

    d->SetViewType(3);
    EXPECT_EQ(d->lvNames->View(), 3);
    EXPECT_TRUE(d->mnuDetails->isChecked());
    d->mnuLargeIcons->trigger();
    EXPECT_EQ(d->ViewType(), 0);
    EXPECT_TRUE(d->mnuLineUp->isEnabled());
    EXPECT_EQ(QList<bool>({d->mnuLargeIcons->isChecked(), d->mnuSmallIcons->isChecked(), d->mnuList->isChecked(),
                           d->mnuDetails->isChecked()}),
              QList<bool>({true, false, false, false}));
    d->SetViewType(7); // held to the last view
    EXPECT_EQ(d->ViewType(), 3);
    d->cmdList->click();
    EXPECT_EQ(d->ViewType(), 2);

    // The Name header twice: descending without a check mark, then ascending with it.
    auto names = [&] {
        QStringList n;
        for (int row = 0; row < d->lvNames->RowCount(); ++row)
            n << d->lvNames->Text(row);
        return n;
    };
    EXPECT_EQ(names(), (QStringList{"Ales", "Stouts", "IPA"}));
    d->lvNames_ColumnClick(0);
    EXPECT_EQ(d->ArrangeOrder(), 1);
    EXPECT_EQ(names(), (QStringList{"Stouts", "Ales", "IPA"})); // folders still first
    EXPECT_FALSE(d->mnuArrangeBy.at(0)->isChecked());
    d->lvNames_ColumnClick(0);
    EXPECT_EQ(d->ArrangeOrder(), 0);
    EXPECT_TRUE(d->mnuArrangeBy.at(0)->isChecked());
    d->mnuArrangeBy.at(2)->trigger();
    EXPECT_EQ(d->ArrangeKey(), 2);
    EXPECT_EQ(names(), (QStringList{"IPA", "Ales", "Stouts"})); // by Type alone
    d->SetArrangeKey(14);                                       // no such column: kept
    EXPECT_EQ(d->ArrangeKey(), 2);
    // The arrangement survives navigation.
    d->SetNodeKey(FolderKey(false, stouts));
    d->SetNodeKey(QStringLiteral("F:0"));
    EXPECT_EQ(names(), (QStringList{"IPA", "Ales", "Stouts"}));
}

TEST_F(OpenSaveDialogTest, NewFoldersAreNamedInPlaceAndRenamesGoThroughTheLibrary)
{
    auto d = Open(0, FolderKey(false, irish));
    d->cmdNewFolder->click();
    TypeLabel(*d, QStringLiteral("Export Stouts"));
    d->cmdNewFolder->click();
    ASSERT_NE(LabelEditor(*d), nullptr);
    TypeLabel(*d, QStringLiteral("New Folder")); // unchanged: the default name stays
    const int row = Row(*d, QStringLiteral("New Folder"));
    EXPECT_EQ(d->lvNames->Text(row, 2), QStringLiteral("Recipe Folder"));
    EXPECT_EQ(d->lvNames->Text(row, 1), QStringLiteral("0"));
    EXPECT_EQ(Count("SELECT count(*) FROM FOLDERS WHERE NAME IN ('Export Stouts', 'New Folder')"), 2);
    EXPECT_EQ(ChildNames(FolderKey(false, irish)),
              (QStringList{"Dry", "Export Stouts", "New Folder", "Sweet", "Bob's Stout"}));

    // A recipe given another recipe's name keeps its own.
    Click(*d, QStringLiteral("Bob's Stout"));
    d->mnuRename_Click();
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("A recipe with that name already exists"), vbOK,
                     QStringLiteral("Could not rename recipe"));
        TypeLabel(*d, QStringLiteral("IPA"));
    }
    EXPECT_EQ(d->lvNames->Text(Row(*d, QStringLiteral("Bob's Stout"))), QStringLiteral("Bob's Stout"));

    // A style folder's new folder is a style folder.
    d->SetNodeKey(FolderKey(true, ales));
    d->cmdNewFolder->click();
    TypeLabel(*d, QStringLiteral("Pale"));
    EXPECT_EQ(d->lvNames->Text(Row(*d, QStringLiteral("Pale")), 2), QStringLiteral("Style Folder"));
    EXPECT_EQ(Count("SELECT count(*) FROM FOLDERS WHERE NAME = 'Pale' AND STYLE = 1"), 1);
}

TEST_F(OpenSaveDialogTest, PopupOffersRenameOnlyForEditableRowsAndNewFolderWhereFoldersGo)
{
    auto d = Open(0, QStringLiteral("X:DB"));
    d->ShowPopup(d->lvNames->mapToGlobal(QPoint(2, 2)));
    EXPECT_FALSE(d->mnuRename->isEnabled());
    EXPECT_FALSE(d->mnuNewFolder->isEnabled());
    d->mnuPopup->close();
    Click(*d, QStringLiteral("My Recipe Folders"));
    d->ShowPopup(QPoint(10, 10));
    EXPECT_FALSE(d->mnuRename->isEnabled());
    d->mnuPopup->close();
    d->mnuRename_Click(); // never starts on a system folder
    EXPECT_EQ(LabelEditor(*d), nullptr);

    d->SetNodeKey(QStringLiteral("F:0"));
    Click(*d, QStringLiteral("IPA"));
    d->ShowPopup(QPoint(10, 10));
    EXPECT_TRUE(d->mnuRename->isEnabled());
    EXPECT_TRUE(d->mnuNewFolder->isEnabled());
    d->mnuPopup->close();
}

TEST_F(OpenSaveDialogTest, RowsDraggedInTheListMoveOnlyWhereEveryKeyMayGo)
{
    auto d = Open(0);
    const QString recipe = RecipeKey(ipa, RecipeView::RecipeFolders);

    // A drag that did not start in this list is offered nothing.
    EXPECT_EQ(DragOver(*d, recipe, QStringLiteral("Stouts")), Qt::IgnoreAction);
    d->lvNames_OLEStartDrag();
    EXPECT_EQ(DragOver(*d, recipe, QStringLiteral("Stouts")), Qt::MoveAction);
    EXPECT_EQ(d->lvNames->DropRow(), Row(*d, QStringLiteral("Stouts")));
    EXPECT_EQ(DragOver(*d, recipe, QStringLiteral("IPA")), Qt::IgnoreAction);
    EXPECT_EQ(DragOver(*d, recipe + QStringLiteral("\nX:DB"), QStringLiteral("Stouts")), Qt::IgnoreAction);
    EXPECT_EQ(DragOver(*d, QStringLiteral("R:1:3x"), QStringLiteral("Stouts")), Qt::IgnoreAction);

    // A drop with one key that may not go moves nothing.
    Drop(*d, recipe + QStringLiteral("\nF:0"), QStringLiteral("Ales"));
    EXPECT_EQ(ParentKey(recipe), QStringLiteral("F:0"));
    Drop(*d, recipe, QStringLiteral("Stouts"));
    d->lvNames_OLECompleteDrag();
    EXPECT_EQ(ParentKey(recipe), FolderKey(false, stouts));
    EXPECT_EQ(d->lvNames->RowCount(), 2);
    EXPECT_EQ(d->lvNames->Text(Row(*d, QStringLiteral("Stouts")), 1), QStringLiteral("2")); // its recipes now
    EXPECT_EQ(d->lvNames->DropRow(), -1);
    EXPECT_EQ(broadcasts.heard, QStringList{QStringLiteral("moved IPA %1").arg(stouts)});
}

TEST_F(OpenSaveDialogTest, HelpAndResizingFollowTheWindow)
{
    QStringList asked;
    SetContextHelpHandler([&](const QString &window, const QString &context) { asked << window + u'/' + context; });
    auto d = Open(1);
    QTest::keyClick(d->txtName, Qt::Key_F1);
    QTest::keyClick(d->txtName, Qt::Key_F1, Qt::ShiftModifier);
    SetContextHelpHandler(nullptr);
    EXPECT_EQ(asked, QStringList{"frmOpenSave/Style1"});

    // Taller and wider: the name row and the buttons move down, the list grows.
    const QSize design = d->size();
    const QPoint okAt = d->cmdOK->pos();
    const QSize listSize = d->lvNames->size();
    d->resize(design.width() + 40, design.height() + 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(d->cmdOK->pos(), okAt + QPoint(0, 30));
    EXPECT_EQ(d->lvNames->size(), listSize + QSize(40, 30));
    // Narrower than the design: nothing follows sideways; lower: the list gives way
    // until only its margin is left.
    d->resize(design.width() - 50, design.height() - 20);
    QCoreApplication::processEvents();
    EXPECT_EQ(d->cmdOK->pos(), okAt + QPoint(0, -20));
    EXPECT_EQ(d->lvNames->size(), listSize + QSize(0, -20));
    d->resize(design.width(), 20);
    QCoreApplication::processEvents();
    EXPECT_GT(d->lvNames->height(), 0);
    EXPECT_GT(d->cmdOK->y(), d->lvNames->y());
}

// A long folder name deep in the tree shows whole in the "Look In" box and in its list,
// whether the dialog opens on that folder (to open or to save into it) or the brewer goes
// into it; the picture buttons move along, inside the window, within the screen. The
// window widens with the box and every control against its right edge keeps to it;
// narrowed again or showing a shorter path, the box stays as wide.
TEST_F(OpenSaveDialogTest, TheFolderBoxAndItsListShowLongNamesWhole)
{
    const QString name = QStringLiteral("My Recipe Folder With A Long Name for the Winter Brews");
    const int winter = Folder(name, irish);
    LoadTree();
    const struct {
        const char *how;
        int style, shown;
    } cases[] = {{"opened on it", 0, winter}, {"saving into it", 1, winter}, {"gone into", 2, irish}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        const auto plain = Open(c.style);
        const std::string gaps = RightGaps(*plain);
        plain->reject();
        auto d = Open(c.style, FolderKey(false, c.shown));
        if (c.shown != winter)
            DoubleClick(*d, name);
        ASSERT_EQ(d->NodeKey(), FolderKey(false, winter));
        QComboBox &box = *d->icmbFolder;
        EXPECT_EQ(CutText(box), "");
        box.showPopup();
        ASSERT_TRUE(box.view()->isVisible());
        EXPECT_EQ(CutEntries(box), "");
        box.hidePopup();
        EXPECT_LT(box.geometry().right(), d->cmdBack->x());
        EXPECT_LE(d->cmdDetails->geometry().right(), d->lvNames->geometry().right());
        EXPECT_LE(d->width(), d->screen()->availableGeometry().width());
        EXPECT_GT(d->width(), plain->width());
        EXPECT_EQ(RightGaps(*d), gaps);
        d->resize(plain->width(), d->height());
        QCoreApplication::processEvents();
        EXPECT_EQ(CutText(box), "");
        EXPECT_LT(box.geometry().right(), d->cmdBack->x());
        // Up to a shorter path: the box keeps its width, also when it fits itself to its
        // names, as it does a moment after they change.
        const int boxWidth = box.width();
        QTest::mouseClick(d->cmdUp, Qt::LeftButton);
        ASSERT_EQ(d->NodeKey(), FolderKey(false, irish));
        box.adjustSize();
        EXPECT_EQ(box.width(), boxWidth);
    }
}

namespace {

// Saving needs a name: Enter or OK with none says so and leaves the focus in the name box.
TEST_F(OpenSaveDialogTest, SaveWithoutANameAsksForOneAndKeepsTheFocusInTheNameBox)
{
    const struct {
        const char *typed;
        bool byKey;
    } cases[] = {{"", true}, {"   ", true}, {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        auto d = Open(1);
        d->SetBeerName(QStringLiteral("Untitled 3"));
        d->txtName->setFocus();
        d->txtName->setText(QString::fromLatin1(c.typed));
        {
            ScriptedMessages boxes;
            boxes.expect(QStringLiteral("Please enter a name for this recipe."), vbOK,
                         QStringLiteral("Enter Recipe Name"));
            if (c.byKey)
                QTest::keyClick(d->txtName, Qt::Key_Return);
            else
                QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        }
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->Cancelled());
        EXPECT_TRUE(d->txtName->hasFocus());
    }
}

} // namespace
