// The main window's doors to the recipe library: Tools > Recipe Explorer with the
// remembered view, File > Export and File > Import through their dialogs, and the other
// ways an exchange file arrives (the command line, files dropped on the frame, the
// command channel), each followed by a fresh recipe tree.
#include "EventWatch.h"
#include "MainWindowDocumentFixture.h"
#include "QStringPrinter.h"
#include "QueuedInput.h"
#include "ScriptedMessages.h"

#include "core/MainDatabase.h"
#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/ExchangeWait.h"
#include "library/ExportTarget.h"
#include "library/ExportWorkingFile.h"
#include "library/FolderChooser.h"
#include "library/LibraryList.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeChooser.h"
#include "library/RecipeLibraryOps.h"
#include "library/RecipeTransfer.h"
#include "library/frmChooseFolder.h"
#include "library/frmExplorer.h"
#include "library/frmImportExport.h"
#include "library/frmNameConflict.h"
#include "library/frmOpenSave.h"
#include "library/frmStylesNotImported.h"
#include "platform/BusyWait.h"
#include "platform/SystemServices.h"
#include "platform/WaitClock.h"
#include "shell/SingleInstance.h"
#include "tests/library/SqliteShell.h"
#include "tests/support/documents/DocumentAccess.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class LibraryCommandsTest : public MainWindowDocumentFixture
{
protected:
    void SetUp() override
    {
        MainWindowDocumentFixture::SetUp();
        CreateRecipeTree();
        previousFiles = SetFileDialogHandler([this](const FileDialogRequest &r) {
            fileDialogs << r.caption;
            return chosenFile;
        });
        onModal = [this](QDialog &d) { return OnModal(d); };
    }
    void TearDown() override
    {
        SetFileDialogHandler(previousFiles);
        DestroyRecipeTree();
        MainWindowDocumentFixture::TearDown();
    }

    int AddRecipe(const QString &name, int folder = 0, int style = 0)
    {
        db.run(QStringLiteral("INSERT INTO RECIPES (NAME, STYLE_ID, FOLDER_ID) VALUES (?1, ?2, ?3)"), name, style,
               folder);
        const int id = int(db.lastInsertId());
        AddRecipeNodes(id, name, folder, style);
        return id;
    }
    QStringList StoredNames() { return StoredRecipeNames(db); }
    // What Beer Name holds in each recipe window, in the order they opened.
    QStringList BeerNames() const
    {
        QStringList names;
        for (frmDocument *doc : main->Documents())
            names << Inside(doc)->txtName->text();
        return names;
    }
    QStringList ChildNamesOf(const QString &key)
    {
        QStringList names;
        for (const MWNodePtr &child : gTree->Node(key).Children())
            names << child->Name();
        return names;
    }

    // Answers each dialog by its kind; unexpected ones fail the test.
    int OnModal(QDialog &d)
    {
        shown << d.objectName();
        if (auto *e = qobject_cast<frmExplorer *>(&d))
            return explorer ? explorer(*e) : int(QDialog::Rejected);
        if (auto *o = qobject_cast<frmOpenSave *>(&d)) {
            o->txtName->setText(typedName);
            o->cmdOK_Click();
            return o->result();
        }
        if (auto *ie = qobject_cast<frmImportExport *>(&d)) {
            if (!chooseAll) {
                ie->cmdCancel->click();
                return ie->result();
            }
            // Everything the chooser offers, through its Add button on the root.
            RecipeChooser *c = ie->RecipeChooser1;
            rootText = c->treeRecipes->model()->index(0, 0).data().toString();
            EXPECT_FALSE(ie->cmdNext->isEnabled());
            c->treeRecipes->setCurrentIndex(c->TreeIndex(Keys::AllRecipes));
            c->cmdAdd->click();
            chosen = c->Selection();
            ie->chkAppend->setChecked(append);
            ie->cmdNext->click();
            return ie->result();
        }
        if (auto *f = qobject_cast<frmChooseFolder *>(&d)) {
            f->show();
            f->FolderChooser1->treeFolders->setCurrentItem(FindTreeItem(f->FolderChooser1->treeFolders, importFolder));
            f->cmdOK->click();
            return f->result();
        }
        if (auto *n = qobject_cast<frmNameConflict *>(&d)) {
            if (overwrite) {
                n->cmdOverwrite->click();
                return n->result();
            }
            n->txtNewName->setText(n->lblName->text() + QStringLiteral(" (imported)"));
            n->cmdRename->click();
            return n->result();
        }
        if (auto *s = qobject_cast<frmStylesNotImported *>(&d)) {
            s->cmdOK->click();
            return s->result();
        }
        ADD_FAILURE() << "unexpected dialog " << d.objectName().toStdString();
        return QDialog::Rejected;
    }

    // Shown, for the recipe windows to paint while an export waits; the splash and start-up
    // assistant close at once.
    void ShowMain()
    {
        onModal = [this](QDialog &d) {
            const bool startup =
                d.objectName() == QStringLiteral("frmSplash") || d.objectName() == QStringLiteral("frmAssistant");
            return startup ? int(QDialog::Accepted) : OnModal(d);
        };
        main->show();
    }
    // Locks file as another export holds it, through a description of its own: its
    // descriptor, or -1 where it could not.
    static int HoldAsAnotherExport(const QString &file)
    {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0 && LockWorkingFileExclusively(fd) != WorkingLock::Taken) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // Every recipe window closed, unchanged, and the main window made active, whatever a case
    // before left.
    void CloseRecipeWindows()
    {
        for (frmDocument *open : main->Documents()) {
            Inside(open)->Changed = false;
            qobject_cast<QMdiSubWindow *>(open->parentWidget())->close();
        }
        main->activateWindow();
        QCoreApplication::processEvents();
    }
    // The real boxes, each answered by a click (on Yes where it has one, else on OK) as it
    // shows: their texts, and what the recipe windows' Beer Names held as each showed.
    struct ClickedBoxes {
        QStringList asked, heldAtBox;
        QTimer answer;
    };
    void ClickBoxes(ClickedBoxes &boxes)
    {
        boxes.answer.setInterval(0);
        QObject::connect(&boxes.answer, &QTimer::timeout, [this, &boxes] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            boxes.asked << box->text();
            boxes.heldAtBox << BeerNames().join(QLatin1Char('|'));
            QAbstractButton *button = box->button(QMessageBox::Yes);
            QTest::mouseClick(button != nullptr ? button : box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        boxes.answer.start();
    }
    // "ab", Ctrl+N and "cd" typed into the main window, queued as the window system queues them.
    void QueueAbCtrlNCd()
    {
        QWindow *window = main->windowHandle();
        QueueKeyClick(window, Qt::Key_A, QStringLiteral("a"));
        QueueKeyClick(window, Qt::Key_B, QStringLiteral("b"));
        QueueKeyClick(window, Qt::Key_N, QString(QChar(0x0e)), Qt::ControlModifier);
        QueueKeyClick(window, Qt::Key_C, QStringLiteral("c"));
        QueueKeyClick(window, Qt::Key_D, QStringLiteral("d"));
    }
    // File > Export while another export holds chosenFile: made() makes input as the export
    // first waits, and the holder lets go at its next look, where refused leaving a change of
    // its own unfinished beside the file. The name questions show as they are, their own event
    // loop running, each answered by a click on Overwrite; what the recipe windows' Beer Names
    // held as each showed goes to heldAtQuestion. The times the export looked are returned.
    int ExportWhileHeld(bool refused, const std::function<void()> &made, QStringList &heldAtQuestion)
    {
        const QString journal = chosenFile + QStringLiteral("-journal");
        int other = HoldAsAnotherExport(chosenFile);
        EXPECT_GE(other, 0);
        onModal = [this, &heldAtQuestion](QDialog &d) {
            auto *question = qobject_cast<frmNameConflict *>(&d);
            if (question == nullptr)
                return OnModal(d);
            QTimer::singleShot(0, question, [this, &heldAtQuestion, question] {
                heldAtQuestion << BeerNames().join(QLatin1Char('|'));
                QTest::mouseClick(question->cmdOverwrite, Qt::LeftButton);
            });
            return d.exec();
        };
        int moments = 0;
        SetExportWaitHook([&] {
            ++moments;
            if (moments == 1) {
                made();
            } else if (moments == 2) {
                if (refused) {
                    QFile left(journal);
                    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
                    left.write(QByteArray::fromHex("d9d505f920a163d7") + QByteArray(512, '\0'));
                }
                ::close(std::exchange(other, -1));
            }
        });
        main->mnuFileExport->trigger();
        SetExportWaitHook(nullptr);
        if (other >= 0)
            ::close(other);
        QFile::remove(journal);
        return moments;
    }
    // What a window manager does, for an EventWatch on the application: a dialog going hands
    // the keys back to the main window, though not at once (the request comes after what the
    // window system had sent before), and a window that asks not to be given the keys is not
    // given them (offscreen gives them to every window shown).
    std::function<void(QObject *, QEvent *)> AsAWindowManager()
    {
        return [this](QObject *receiver, QEvent *event) {
            const auto *dialog = qobject_cast<QDialog *>(receiver);
            if (dialog != nullptr
                && (event->type() == QEvent::Hide
                    || (event->type() == QEvent::WindowActivate
                        && dialog->testAttribute(Qt::WA_ShowWithoutActivating))))
                main->activateWindow();
        };
    }

    QString ExchangeFile(const QStringList &names)
    {
        const QString path = dir.filePath(QStringLiteral("mine.mwr"));
        ExportRecipesToFile(db, names, path, false);
        return path;
    }

    std::function<QString(const FileDialogRequest &)> previousFiles;
    QString chosenFile;
    QStringList fileDialogs;
    QStringList shown;
    bool chooseAll = true;
    bool overwrite = false; // a name conflict overwrites, else renames
    bool append = false;    // an export appends to the file
    QString rootText;
    QStringList chosen;
    QString importFolder = Keys::MyRecipeFolders;
    std::function<int(frmExplorer &)> explorer;
    QString typedName;
};

// Every node below node as "depth key name", depth first.
QStringList Outline(const MWNode &node, int depth = 0)
{
    QStringList lines{QStringLiteral("%1 %2 %3").arg(depth).arg(node.Key(), node.Name())};
    if (node.HasChildren())
        for (const MWNodePtr &child : const_cast<MWNode &>(node).Children())
            lines += Outline(*child, depth + 1);
    return lines;
}

} // namespace

TEST_F(LibraryCommandsTest, ExplorerStartsWithTheRememberedViewAndOpensWhatItChose)
{
    AddRecipe(QStringLiteral("Dunkel"));
    AddRecipe(QStringLiteral("Alt"));
    AddRecipe(QStringLiteral("Kölsch"));
    ASSERT_TRUE(main->mnuToolsExplorer->isEnabled());
    EXPECT_EQ(main->mnuToolsExplorer->shortcut(), QKeySequence(Qt::Key_F5));
    main->OpenSaveViewType = 3;
    main->OpenSaveArrangeKey = 1;
    main->OpenSaveArrangeOrder = 1;
    explorer = [](frmExplorer &e) {
        EXPECT_EQ(e.lvNames[0]->View(), 3);
        EXPECT_EQ(e.lvNames[0]->SortColumn(), 1);
        EXPECT_EQ(e.lvNames[0]->SortOrder(), 1);
        e.mnuList->trigger();
        e.mnuArrangeBy.at(0)->trigger();
        // Two of the three, then Open: they open in list order once the explorer closed.
        for (int row = 0; row < e.lvNames[0]->RowCount(); ++row)
            e.lvNames[0]->SetRowSelected(row, e.lvNames[0]->Text(row) != QStringLiteral("Dunkel"));
        e.ShowListPopup(0, QPoint(0, 0));
        e.mnuPopupList->hide();
        e.mnuOpen->trigger();
        return e.result();
    };
    main->mnuToolsExplorer->trigger();
    EXPECT_EQ(main->OpenSaveViewType, 2);
    EXPECT_EQ(main->OpenSaveArrangeKey, 0);
    EXPECT_EQ(main->OpenSaveArrangeOrder, 0);
    ASSERT_EQ(main->Documents().size(), 2);
    EXPECT_EQ(main->Documents().at(0)->windowTitle(), QStringLiteral("Alt"));
    EXPECT_EQ(main->Documents().at(1)->windowTitle(), QStringLiteral("Kölsch"));

    // A deletion in the explorer reaches the open window, and the File commands follow
    // the stored recipes when the explorer closes.
    explorer = [](frmExplorer &e) {
        for (int row = 0; row < e.lvNames[0]->RowCount(); ++row)
            e.lvNames[0]->SetRowSelected(row, true);
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Are you sure you want to delete the selected 3 items?"), vbYes);
        e.ShowListPopup(0, QPoint(0, 0));
        e.mnuPopupList->hide();
        e.mnuDelete->trigger();
        e.reject();
        return e.result();
    };
    main->CheckEnableDelete();
    ASSERT_TRUE(main->mnuFileDelete->isEnabled());
    main->mnuToolsExplorer->trigger();
    EXPECT_TRUE(StoredNames().isEmpty());
    EXPECT_FALSE(main->mnuFileDelete->isEnabled());
    EXPECT_FALSE(main->mnuFileExport->isEnabled());
    EXPECT_TRUE(Inside(main->Documents().at(0))->Changed); // detached from its deleted recipe
}

// A name typed with other letter case and blanks opens the stored recipe under its own name.
TEST_F(LibraryCommandsTest, FileOpenFindsTheStoredRecipeWhateverTheCaseAndBlanks)
{
    AddRecipe(QStringLiteral("IPA"));
    main->CheckEnableDelete();
    typedName = QStringLiteral(" ipa ");
    main->mnuFileOpen->trigger();
    ASSERT_EQ(main->Documents().size(), 1);
    EXPECT_EQ(main->Documents().first()->windowTitle(), QStringLiteral("IPA"));
    EXPECT_EQ(main->Documents().first()->OrigName(), QStringLiteral("IPA"));
    EXPECT_EQ(main->MRUList.value(0), QStringLiteral("IPA"));
}

TEST_F(LibraryCommandsTest, ExportThenImportRunEveryDialogAndTheTreeShowsTheImport)
{
    const int stout = db.scalar(QStringLiteral("SELECT ID FROM STYLES ORDER BY ID LIMIT 1")).toInt();
    AddRecipe(QStringLiteral("Mine 1"), 0, stout);
    AddRecipe(QStringLiteral("Mine 2"));
    main->CheckEnableDelete();
    chosenFile = dir.filePath(QStringLiteral("mine.mwr"));
    main->mnuFileExport->trigger();
    EXPECT_EQ(fileDialogs, QStringList{QStringLiteral("Export Recipes")});
    EXPECT_EQ(rootText, QStringLiteral("Recipe Database"));
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("Mine 1"), QStringLiteral("Mine 2")}));
    ASSERT_TRUE(QFile::exists(chosenFile));

    // Back in: one name clashes (renamed), the style is unknown by then (listed), and
    // the recipes land in the folder chosen.
    db.run(QStringLiteral("DELETE FROM RECIPES WHERE NAME = 'Mine 1'"));
    db.run(QStringLiteral("UPDATE RECIPES SET STYLE_ID = 0 WHERE STYLE_ID = ?1"), stout);
    db.run(QStringLiteral("DELETE FROM STYLES WHERE ID = ?1"), stout);
    CreateRecipeTree();
    const int folder = KeyId(NewRecipeFolder(0, QStringLiteral("Imported")).key);
    importFolder = FolderKey(false, folder);
    shown.clear();
    main->mnuFileImport->trigger();
    EXPECT_EQ(fileDialogs.last(), QStringLiteral("Import Recipes"));
    EXPECT_EQ(rootText, QStringLiteral("Import File"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("frmImportExport"), QStringLiteral("frmChooseFolder"),
                                  QStringLiteral("frmNameConflict"), QStringLiteral("frmStylesNotImported")}));
    EXPECT_EQ(StoredNames(),
              (QStringList{QStringLiteral("Mine 1"), QStringLiteral("Mine 2"), QStringLiteral("Mine 2 (imported)")}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM RECIPES WHERE FOLDER_ID = ?1"), folder).toInt(), 2);
    // The tree was read again: the imported recipes are in the chosen folder.
    ASSERT_NE(gTree, nullptr);
    EXPECT_EQ(gTree->Node(importFolder).Children().Count(), 2);
}

// An import changes the tree the program has: the recipes it replaced leave it, the ones
// it stored join their folder and style, and the rest stays as it was (a big library is
// not read again, so the window answers at once).
TEST_F(LibraryCommandsTest, ImportChangesTheLoadedTreeInPlaceOfReadingItAgain)
{
    const int style = db.scalar(QStringLiteral("SELECT ID FROM STYLES ORDER BY ID LIMIT 1")).toInt();
    const int kept = AddRecipe(QStringLiteral("Kept"));
    const int replaced = AddRecipe(QStringLiteral("Replaced"), 0, style);
    const int fresh = AddRecipe(QStringLiteral("Fresh"), 0, style);
    const QString file = ExchangeFile({QStringLiteral("Replaced"), QStringLiteral("Fresh")});
    DeleteRecipe(fresh);
    const int folder = KeyId(NewRecipeFolder(0, QStringLiteral("Imported")).key);
    importFolder = FolderKey(false, folder);
    overwrite = true;
    const MWTree *tree = gTree;
    const MWNode *root = gTree->Root();
    const MWNode *keptNode = gTree->Nodes(RecipeKey(kept, RecipeView::AllRecipes));

    main->ImportExchangeFile(file);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("frmImportExport"), QStringLiteral("frmChooseFolder"),
                                  QStringLiteral("frmNameConflict")}));
    ASSERT_EQ(gTree, tree);
    EXPECT_EQ(gTree->Root(), root);
    EXPECT_EQ(gTree->Nodes(RecipeKey(kept, RecipeView::AllRecipes)), keptNode);
    for (RecipeView view : kRecipeViews)
        EXPECT_FALSE(gTree->NodeExists(RecipeKey(replaced, view)));
    EXPECT_EQ(ChildNamesOf(importFolder), (QStringList{QStringLiteral("Fresh"), QStringLiteral("Replaced")}));
    // The same tree as a load of the database gives.
    MWTree loaded;
    loaded.InitFromDatabase();
    EXPECT_EQ(Outline(*gTree->Root()), Outline(*loaded.Root()));
}

TEST_F(LibraryCommandsTest, CommandLineDropsAndTheChannelAllImportThroughTheDialogs)
{
    AddRecipe(QStringLiteral("Shared"));
    const QString file = ExchangeFile({QStringLiteral("Shared")});
    const QString missing = dir.filePath(QStringLiteral("gone.mwr"));
    chooseAll = false; // each import is cancelled at its first dialog

    main->CommandLineFiles = {QLatin1Char('"') + file + QLatin1Char('"'), missing};
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("An error occurred trying to import a file:\n  %1\nThis file could not be found.")
                         .arg(missing),
                     vbOK, QStringLiteral("Invalid Import File"));
        main->ImportFromCommandLine();
    }
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmImportExport")});
    EXPECT_TRUE(main->CommandLineFiles.isEmpty());

    // Files dropped on the frame; other data is not taken.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(main.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, {});
    QCoreApplication::sendEvent(main.get(), &drop);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), 3);
    QMimeData text;
    text.setText(file);
    QDragEnterEvent textEnter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
    QCoreApplication::sendEvent(main.get(), &textEnter);
    EXPECT_FALSE(textEnter.isAccepted());

    // The channel: imports wait until start-up has switched it on and no modal window is open.
    SingleInstance instance(dir.filePath(QStringLiteral("mw.socket")));
    main->AttachSingleInstance(instance, {});
    main->CommandChannelOn = false;
    EXPECT_FALSE(main->isVisible());
    // Every command text brings the frame forward at once.
    instance.Receive(QStringLiteral("[IMPORT(%1)]").arg(file));
    EXPECT_TRUE(main->isVisible());
    instance.RunQueue();
    EXPECT_EQ(instance.QueuedCommands(), 1);
    main->CommandChannelOn = true;
    QDialog modal;
    modal.setModal(true);
    modal.show();
    instance.RunQueue();
    EXPECT_EQ(instance.QueuedCommands(), 1);
    modal.hide();
    instance.RunQueue();
    EXPECT_EQ(instance.QueuedCommands(), 0);
    EXPECT_EQ(shown.size(), 4);
}

TEST_F(LibraryCommandsTest, AFolderDroppedOrNamedIsPassedOver)
{
    AddRecipe(QStringLiteral("Shared"));
    const QString file = ExchangeFile({QStringLiteral("Shared")});
    const QString folder = dir.filePath(QStringLiteral("Recipes.mwr"));
    ASSERT_TRUE(QDir().mkpath(folder));
    chooseAll = false; // each import is cancelled at its first dialog

    // Files and folders dropped together: only the file is imported, and nothing is said.
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(folder), QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QCoreApplication::sendEvent(main.get(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QCoreApplication::sendEvent(main.get(), &drop);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmImportExport")});

    // The same named on the command line, bare or in quotes.
    shown.clear();
    main->CommandLineFiles = {folder, QLatin1Char('"') + folder + QLatin1Char('"'), folder + QLatin1Char('/')};
    main->ImportFromCommandLine();
    EXPECT_TRUE(shown.isEmpty());
}

// A damaged value stops the recipe wherever it is read: opened, exported or imported. Each
// box says, in the words of the recipe window, which list, which row (counted as the list
// shows it) and which value, under the first line it always had.
TEST_F(LibraryCommandsTest, ADamagedValueIsExplainedInTheBrewersWordsWhereverTheRecipeIsRefused)
{
    struct Case {
        const char *Damage; // run on the main database and on the exchange file, ?1 the recipe
        const char *Detail;
    };
    const Case cases[] = {
        {"INSERT INTO RECIPE_GRAINS (GRAIN, RECIPE_ID, ROW_ID, NAME, AMOUNT_DATA) "
         "VALUES (1, ?1, 0, 'Pale Malt', 'notanumber')",
         "The malt on row 1 has 'notanumber' as its amount, which is not a number."},
        // Row numbers as the list shows them: stored 3 and 7 are its rows 1 and 2.
        {"INSERT INTO RECIPE_HOPS (RECIPE_ID, ROW_ID, NAME, AA_DATA) "
         "VALUES (?1, 3, 'Saaz', 4.5), (?1, 7, 'Tettnang', 'high')",
         "The hop on row 2 has 'high' as its alpha acid, which is not a number."},
        {"INSERT INTO RECIPE_HOPS (RECIPE_ID, ROW_ID, NAME, HOP_FORM) VALUES (?1, 0, 'Saaz', 5)",
         "The hop on row 1 has 5 as its hop form, which is not Pellet, Plug or Leaf."},
        {"INSERT INTO RECIPE_GRAINS (GRAIN, RECIPE_ID, ROW_ID, NAME) "
         "VALUES (1, ?1, 0, 'Pale Malt'), (0, ?1, 4, 'Light DME'), (0, ?1, 4, 'Amber DME')",
         "The extract on row 1 is stored twice."},
        {"UPDATE RECIPES SET MODIFIED_WHEN = 'yesterday' WHERE ID = ?1",
         "The recipe has 'yesterday' as its time of last save, which is not a date and time."},
    };
    const QString name = QStringLiteral("Damaged Ale");
    chosenFile = dir.filePath(QStringLiteral("out.mwr"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Damage);
        const QString detail = QString::fromUtf8(c.Detail);
        const int id = AddRecipe(name);
        main->CheckEnableDelete();
        const QString file = ExchangeFile({name}); // an intact copy, damaged below
        db.run(QString::fromLatin1(c.Damage), id);
        {
            ScriptedMessages boxes;
            boxes.expect(QStringLiteral("Recipe '%1' could not be opened:\r\n%2").arg(name, detail), vbOK,
                         QStringLiteral("Could not open recipe"));
            main->LoadDoc(name);
        }
        EXPECT_TRUE(main->Documents().isEmpty());
        {
            ScriptedMessages boxes;
            boxes.expect(QStringLiteral("The recipe '%1' could not be exported.\n%2").arg(name, detail), vbOK,
                         QStringLiteral("Error!"));
            main->mnuFileExport->trigger();
        }
        EXPECT_FALSE(QFile::exists(chosenFile));

        DeleteRecipe(id);
        {
            Database exchange = Database::openExisting(file);
            exchange.run(QString::fromLatin1(c.Damage), exchange.scalar(QStringLiteral("SELECT ID FROM RECIPES")));
        }
        {
            ScriptedMessages boxes;
            boxes.expect(QStringLiteral("The recipe '%1' could not be imported.\n%2").arg(name, detail), vbOK,
                         QStringLiteral("Error!"));
            main->ImportExchangeFile(file);
        }
        EXPECT_TRUE(StoredNames().isEmpty());
    }
}

// A damaged recipe of the file whose name the library holds is refused before the name
// question: asking for a new name it could never take is pointless, and the box names it
// as the file does, not by a name typed for it. The recipe before it arrives, and the
// library's recipe of that name stays as it was.
TEST_F(LibraryCommandsTest, ADamagedRecipeWhoseNameIsTakenIsRefusedBeforeTheNameQuestion)
{
    const QString damaged = QStringLiteral("Bad Ale");
    const int before = AddRecipe(QStringLiteral("Amber Ale"));
    const int kept = AddRecipe(damaged);
    db.run(QStringLiteral("UPDATE RECIPES SET NOTES = 'the library''s own' WHERE ID = ?1"), kept);
    main->CheckEnableDelete();
    const QString file = ExchangeFile({QStringLiteral("Amber Ale"), damaged});
    {
        Database exchange = Database::openExisting(file);
        exchange.run(QStringLiteral("INSERT INTO RECIPE_GRAINS (GRAIN, RECIPE_ID, ROW_ID, NAME, AMOUNT_DATA) "
                                    "SELECT 1, ID, 0, 'Pale Malt', 'notanumber' FROM RECIPES WHERE NAME = ?1"),
                     damaged);
    }
    DeleteRecipe(before);
    chosenFile = file;
    shown.clear();
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("The recipe 'Bad Ale' could not be imported.\n"
                                    "The malt on row 1 has 'notanumber' as its amount, which is not a number."),
                     vbOK, QStringLiteral("Error!"));
        main->mnuFileImport->trigger();
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("frmImportExport"), QStringLiteral("frmChooseFolder")}));
    EXPECT_EQ(StoredNames(), (QStringList{QStringLiteral("Amber Ale"), damaged}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NOTES FROM RECIPES WHERE ID = ?1"), kept).toString(),
              QStringLiteral("the library's own"));
}

// File > Export over a file another program holds: once the brewer has answered that it
// is to be replaced, the box is gone and the windows go on painting while the export
// waits under the wait cursor; a key typed meanwhile is handled only once the export is
// over, and not lost, and so is an import another program sent. The other program lets go
// as the recipe window paints, and the export goes ahead.
TEST_F(LibraryCommandsTest, WhileAnExportWaitsForAnotherProgramTheWindowsPaintAndInputWaits)
{
    AddRecipe(QStringLiteral("Mine 1"));
    AddRecipe(QStringLiteral("Mine 2"));
    main->CheckEnableDelete();
    chosenFile = ExchangeFile({QStringLiteral("Mine 1")});
    ShowMain();
    frmDocument &doc = NewDoc();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    // An import another program sent waits for the export (its queue is run as its timer would).
    SingleInstance instance(dir.filePath(QStringLiteral("mw.socket")));
    main->AttachSingleInstance(instance, {});
    main->CommandChannelOn = true;
    instance.Receive(QStringLiteral("[IMPORT(%1)]").arg(chosenFile));
    ASSERT_TRUE(instance.Ready());
    int queuedWhileWaiting = -1;
    // Held as another export holds it: locked through a description of its own.
    int other = HoldAsAnotherExport(chosenFile);
    ASSERT_GE(other, 0);
    const auto letGo = [&] { ::close(std::exchange(other, -1)); };

    // The real box, answered by a click on Yes.
    const MessageResponder scripted = SetMessageResponder({});
    QString asked;
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box != nullptr && box->isVisible()) {
            asked = box->text();
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        }
    });
    answer.start();
    // The queue's timer ticks in every pass, after the answer: so one tick comes in the very
    // pass whose click closes the box, before the export goes on to wait.
    QTimer *queueTimer = instance.findChild<QTimer *>(QStringLiteral("tmrProcessCommands"));
    ASSERT_NE(queueTimer, nullptr);
    queueTimer->setInterval(0);

    int moments = 0; // waited for the other program
    bool boxShown = false, painted = false, waitCursor = false, keyWhileWaiting = false, keyAfter = false;

    EventWatch keys(qApp, [&](QObject *receiver, QEvent *event) {
        if (event->type() == QEvent::KeyPress && receiver->isWidgetType())
            (BusyWaiting() ? keyWhileWaiting : keyAfter) = true;
    });
    EventWatch paints(&doc, [&](QObject *, QEvent *event) {
        if (event->type() == QEvent::Paint && moments > 0 && other >= 0) {
            painted = true;
            const QCursor *cursor = QGuiApplication::overrideCursor();
            waitCursor = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
            instance.RunQueue();
            queuedWhileWaiting = instance.QueuedCommands();
            letGo();
        }
    });
    SetExportWaitHook([&] {
        if (++moments == 1) {
            for (QWidget *w : QApplication::topLevelWidgets())
                boxShown = boxShown || (qobject_cast<QMessageBox *>(w) != nullptr && w->isVisible());
            QueueKeyClick(main->windowHandle(), Qt::Key_X, QStringLiteral("x"));
            doc.update();
        }
        if (moments == 50 && other >= 0)
            letGo(); // never painted: the test ends without the bound of the wait
    });
    // The transfer shows its progress window as soon as it writes, as on a busy machine,
    // where it runs past the window's delay: the key held back must outlast that window too.
    SetTransferProgressDelay(0);
    main->mnuFileExport->trigger();
    SetTransferProgressDelay(100);
    SetExportWaitHook(nullptr);
    answer.stop();
    SetMessageResponder(scripted);
    if (other >= 0)
        letGo();

    EXPECT_EQ(asked, QStringLiteral("mine.mwr already exists.\nDo you want to replace it?"));
    EXPECT_GT(moments, 0) << "the export did not wait for the other program";
    EXPECT_FALSE(boxShown) << "the answered box stayed while the export waited";
    EXPECT_TRUE(painted) << "the recipe window did not paint while the export waited";
    EXPECT_TRUE(waitCursor);
    EXPECT_FALSE(keyWhileWaiting) << "a key was handled while the export waited";
    EXPECT_EQ(queuedWhileWaiting, 1) << "an import sent by another program ran while the export waited";
    EXPECT_TRUE(instance.Ready());
    QCoreApplication::processEvents();
    EXPECT_TRUE(keyAfter) << "the key typed while the export waited was lost";
    Database file = OpenExchangeFile(chosenFile);
    EXPECT_EQ(StoredRecipeNames(file), (QStringList{QStringLiteral("Mine 1"), QStringLiteral("Mine 2")}));
}

// Keys typed while an export waits for another program are handled once the export ends,
// whether it went ahead (its progress window shown, as on a busy machine) or was refused
// (before the refusal's box, whose own event loop would drop input aimed at the windows
// it blocks): in order, once each, in the window they were made in. "ab" typed into Beer
// Name, Ctrl+N, "cd" leave "ab" in the first recipe window and "cd" in the new one, and
// the main window keeps its keys.
TEST_F(LibraryCommandsTest, KeysTypedWhileAnExportWaitsAreHandledInOrderOnceItEnds)
{
    AddRecipe(QStringLiteral("Mine 1"));
    AddRecipe(QStringLiteral("Mine 2")); // a transfer of one recipe shows no progress
    main->CheckEnableDelete();
    chosenFile = ExchangeFile({QStringLiteral("Mine 1")});
    ShowMain();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    const MessageResponder scripted = SetMessageResponder({});
    SetTransferProgressDelay(0); // shown as soon as the transfer writes
    EventWatch manager(qApp, AsAWindowManager());
    int progressShown = 0;
    EventWatch progress(qApp, [&](QObject *receiver, QEvent *event) {
        progressShown += event->type() == QEvent::Show && receiver->objectName() == QStringLiteral("transferProgress");
    });
    const struct {
        const char *name;
        bool refused;  // another program's change is found unfinished once it lets go
        bool asksName; // appends, and the file holds a recipe of a name it writes
    } cases[] = {{"went ahead", false, false}, {"refused", true, false}, {"asked a name", false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        append = c.asksName;
        overwrite = true;
        CloseRecipeWindows();
        ASSERT_EQ(QApplication::activeWindow(), main.get());
        frmDocument &doc = NewDoc();
        Inside(doc).txtName->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), Inside(doc).txtName);

        ClickedBoxes boxes;
        ClickBoxes(boxes);
        QStringList heldAtQuestion;
        int newWindows = 0;
        QObject::connect(main->mnuFileNew, &QAction::triggered, &boxes.answer, [&] { ++newWindows; });
        const int moments = ExportWhileHeld(
            c.refused, [this] { QueueAbCtrlNCd(); }, heldAtQuestion);
        // The program goes back to its event loop.
        for (int turn = 0; turn < 10 && main->Documents().size() < 2; ++turn)
            QCoreApplication::processEvents();
        boxes.answer.stop();

        EXPECT_GE(moments, 2) << "the export did not wait for the other program";
        EXPECT_EQ(std::exchange(progressShown, 0), c.refused ? 0 : 1);
        const QString replace = QStringLiteral("mine.mwr already exists.\nDo you want to replace it?");
        if (c.refused) {
            EXPECT_EQ(boxes.asked,
                      (QStringList{replace, QStringLiteral("Could not write \"%1\": another program's last "
                                                           "change to that file is unfinished. Open it in that "
                                                           "program, or in SQLite, and try again.")
                                                .arg(chosenFile)}));
            EXPECT_EQ(boxes.heldAtBox.value(1), QStringLiteral("ab|cd"))
                << "the keys were not handled before the refusal";
        } else {
            EXPECT_EQ(boxes.asked, c.asksName ? QStringList() : QStringList{replace});
        }
        // Both recipes ask: the export that went ahead wrote both into the file.
        EXPECT_EQ(heldAtQuestion, QStringList(c.asksName ? 2 : 0, QString()))
            << "the keys were handled while the export was under way";
        EXPECT_EQ(newWindows, 1);
        EXPECT_EQ(main->Documents().value(0), &doc);
        EXPECT_EQ(BeerNames(), (QStringList{QStringLiteral("ab"), QStringLiteral("cd")}));
        EXPECT_EQ(QApplication::activeWindow(), main.get()) << "the main window lost its keys";
    }
    SetTransferProgressDelay(100);
    SetMessageResponder(scripted);
    append = false;
}

// A double-click in Beer Name, past its text "ab hij", a click at the same place well after
// it and "k", made while an export waits for another program, are handled once it ends as
// they were made, before the refusal's box where it is refused, and after the name questions
// where it asks them: the double-click selects "hij", the click puts the cursor after it and
// "k" adds to the name. (A text box takes a press near a double-click for a third click for
// the double-click interval, by the clock: handed on within moments, the click selected the
// whole name for "k" to replace.)
TEST_F(LibraryCommandsTest, ADoubleClickAndAClickWellAfterItMadeWhileAnExportWaitsStayAsTheyWereMade)
{
    AddRecipe(QStringLiteral("Mine 1"));
    AddRecipe(QStringLiteral("Mine 2"));
    main->CheckEnableDelete();
    chosenFile = ExchangeFile({QStringLiteral("Mine 1")});
    ShowMain();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    const MessageResponder scripted = SetMessageResponder({});
    EventWatch manager(qApp, AsAWindowManager());
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const struct {
        const char *name;
        bool refused;  // another program's change is found unfinished once it lets go
        bool asksName; // appends, and the file holds a recipe of a name it writes
    } cases[] = {{"asked names", false, true}, {"refused", true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        append = c.asksName;
        overwrite = true;
        CloseRecipeWindows();
        frmDocument &doc = NewDoc();
        QLineEdit *name = Inside(doc).txtName;
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("ab hij"));
        const QPoint at = name->mapTo(main.get(), name->rect().center());

        ClickedBoxes boxes;
        ClickBoxes(boxes);
        QStringList heldAtQuestion;
        const int moments = ExportWhileHeld(
            c.refused,
            [&] {
                // A double-click, a click three double-click intervals after it, and "k".
                const ulong time = QTest::lastMouseTimestamp + 10000;
                QueueClick(main->windowHandle(), at, time);
                QueueClick(main->windowHandle(), at, time + 2);
                QueueClick(main->windowHandle(), at, time + 2 + 3 * ulong(interval));
                QueueKeyClick(main->windowHandle(), Qt::Key_K, QStringLiteral("k"));
                QTest::lastMouseTimestamp = time + 4 * ulong(interval);
            },
            heldAtQuestion);
        boxes.answer.stop();

        EXPECT_GE(moments, 2) << "the export did not wait for the other program";
        if (c.refused)
            EXPECT_EQ(boxes.heldAtBox.value(1), QStringLiteral("ab hijk"))
                << "the clicks and the letter were not handled before the refusal";
        EXPECT_EQ(heldAtQuestion, QStringList(c.asksName ? 1 : 0, QStringLiteral("ab hij")))
            << "the clicks or the letter were handled while the export was under way";
        EXPECT_EQ(BeerNames(), QStringList{QStringLiteral("ab hijk")});
        EXPECT_FALSE(name->hasSelectedText());
    }
    SetMessageResponder(scripted);
    append = false;
}

// File > Import of a file another program is writing (a sqlite3 shell inside its change,
// its pages written into the file) waits for it under the wait cursor, input held, and
// keys typed meanwhile ("ab" into Beer Name, Ctrl+N, "cd") are handled once the read ends,
// in order, in the window they were made in: before the import's dialog where the program
// ends its change, and before the refusal's box where the wait passes its bound. The box
// says the file is in use, in an export's words after 'Could not read', and no "File not
// recognized.".
TEST_F(LibraryCommandsTest, KeysTypedWhileAnImportWaitsAreHandledBeforeItsDialogOrItsRefusal)
{
    AddRecipe(QStringLiteral("Mine 1"));
    chosenFile = ExchangeFile({QStringLiteral("Mine 1")});
    ShowMain();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    const MessageResponder scripted = SetMessageResponder({});
    EventWatch manager(qApp, AsAWindowManager());
    qint64 now = 0;
    SetWaitClock([&] { return now; });
    const struct {
        const char *name;
        bool refused; // the program is still in its change at the bound
    } cases[] = {{"went ahead", false}, {"refused", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CloseRecipeWindows();
        ASSERT_EQ(QApplication::activeWindow(), main.get());
        frmDocument &doc = NewDoc();
        Inside(doc).txtName->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), Inside(doc).txtName);
        SqliteShell other(chosenFile);
        EXPECT_EQ(other.Run(kSpilledChange), QByteArray());

        ClickedBoxes boxes;
        ClickBoxes(boxes);
        QStringList heldAtDialog;
        onModal = [&](QDialog &d) {
            shown << d.objectName();
            heldAtDialog << BeerNames().join(QLatin1Char('|'));
            return int(QDialog::Rejected);
        };
        shown.clear();
        int moments = 0;
        bool waitCursor = true, keyWhileWaiting = false;
        EventWatch keys(qApp, [&](QObject *receiver, QEvent *event) {
            if (event->type() == QEvent::KeyPress && receiver->isWidgetType() && BusyWaiting())
                keyWhileWaiting = true;
        });
        SetExportWaitHook([&] {
            const QCursor *cursor = QGuiApplication::overrideCursor();
            waitCursor = waitCursor && cursor != nullptr && cursor->shape() == Qt::WaitCursor;
            if (++moments == 1) {
                QueueAbCtrlNCd();
            } else if (moments == 3) {
                if (c.refused)
                    now += 10000; // the bound passes
                else
                    EXPECT_EQ(other.Run("COMMIT;"), QByteArray());
            }
        });
        main->mnuFileImport->trigger();
        SetExportWaitHook(nullptr);
        // The program goes back to its event loop.
        for (int turn = 0; turn < 10 && main->Documents().size() < 2; ++turn)
            QCoreApplication::processEvents();
        boxes.answer.stop();

        EXPECT_GE(moments, 3) << "the import did not wait for the program writing the file";
        EXPECT_TRUE(waitCursor);
        EXPECT_FALSE(keyWhileWaiting) << "a key was handled while the import waited";
        if (c.refused) {
            EXPECT_EQ(boxes.asked, QStringList{QStringLiteral("Could not read \"%1\": that file is in use by another "
                                                              "program. Try again once that program is done with it.")
                                                   .arg(chosenFile)});
            EXPECT_EQ(boxes.heldAtBox, QStringList{QStringLiteral("ab|cd")})
                << "the keys were not handled before the refusal";
            EXPECT_EQ(shown, QStringList());
        } else {
            EXPECT_EQ(boxes.asked, QStringList());
            EXPECT_EQ(shown, QStringList{QStringLiteral("frmImportExport")});
            EXPECT_EQ(heldAtDialog, QStringList{QStringLiteral("ab|cd")})
                << "the keys were not handled before the import's dialog";
        }
        EXPECT_EQ(main->Documents().value(0), &doc);
        EXPECT_EQ(BeerNames(), (QStringList{QStringLiteral("ab"), QStringLiteral("cd")}));
        EXPECT_EQ(QApplication::activeWindow(), main.get()) << "the main window lost its keys";
        if (c.refused)
            EXPECT_EQ(other.Run("ROLLBACK;"), QByteArray());
    }
    SetWaitClock(nullptr);
    SetMessageResponder(scripted);
}

// Another program's message to the command channel (here a second start's ACTIVATE, sent
// just after the export began to wait) waits for the export's end, as input does: the
// channel neither takes the connection nor reads the text while the export waits, and then
// takes it and answers.
TEST_F(LibraryCommandsTest, AMessageFromAnotherProgramWaitsForTheEndOfAnExportsWait)
{
    AddRecipe(QStringLiteral("Mine 1"));
    chosenFile = ExchangeFile({QStringLiteral("Mine 1")});
    ShowMain();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    const QString socketPath = dir.filePath(QStringLiteral("mw.socket"));
    SingleInstance instance(socketPath);
    ASSERT_EQ(instance.Start({}), SingleInstance::Role::First);
    int heard = 0, heardWhileWaiting = 0;
    QObject::connect(&instance, &SingleInstance::ActivateRequested, [&] {
        ++heard;
        heardWhileWaiting += BusyWaiting() ? 1 : 0;
    });
    int other = HoldAsAnotherExport(chosenFile);
    ASSERT_GE(other, 0);

    // The second start: connected, its text sent whole, waiting for the answer.
    const int sender = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(sender, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    int moments = 0;
    SetExportWaitHook([&] {
        ++moments;
        if (moments == 1) {
            ASSERT_EQ(::connect(sender, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
            const QByteArray text = QByteArrayLiteral("[ACTIVATE]") + '\0';
            ASSERT_EQ(::write(sender, text.constData(), size_t(text.size())), text.size());
        } else if (moments == 10) {
            ::close(std::exchange(other, -1)); // many turns of the event loop later
        }
    });
    EXPECT_EQ(ExportRecipesToFile(db, {QStringLiteral("Mine 1")}, chosenFile, false).Written,
              QStringList{QStringLiteral("Mine 1")});
    SetExportWaitHook(nullptr);
    if (other >= 0)
        ::close(other);
    EXPECT_EQ(moments, 10);
    EXPECT_EQ(heardWhileWaiting, 0) << "the channel read a message while the export waited";
    // Then the channel takes it, and answers.
    for (int turn = 0; turn < 100 && heard == 0; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(heard, 1);
    char answer = 0;
    EXPECT_EQ(::recv(sender, &answer, 1, MSG_DONTWAIT), 1);
    EXPECT_EQ(answer, '\x06');
    ::close(sender);
}

// File > Export over an exchange file another program switched to WAL mode, as any SQLite
// tool can: where a program has read it and keeps it open, the export answered Yes to
// replace it waits, and once that program has changed the file and quit, puts its file in
// place: the file read where it lies holds the four recipes exported, "Wait Amber" among
// them, and nothing of the other program's lies beside it. An append to such a file, no
// one in it, adds to it. Before, the replace went ahead at once and the program's log, left
// beside the new file, brought the three older recipes back over it; the append was refused
// as a file not recognized.
TEST_F(LibraryCommandsTest, AnExportOverAFileInWalModeKeepsTheRecipesItExports)
{
    const QStringList three{QStringLiteral("Wait Alt"), QStringLiteral("Wait Bock"), QStringLiteral("Wait Cask")};
    for (const QString &name : three)
        AddRecipe(name);
    AddRecipe(QStringLiteral("Wait Amber"));
    main->CheckEnableDelete();
    const QStringList four{QStringLiteral("Wait Alt"), QStringLiteral("Wait Amber"), QStringLiteral("Wait Bock"),
                           QStringLiteral("Wait Cask")};
    const auto readWhereItLies = [](const QString &file) {
        SqliteShell shell(file);
        return QString::fromUtf8(shell.Run("SELECT NAME FROM RECIPES ORDER BY NAME;"))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    overwrite = true;
    for (const bool appending : {false, true}) {
        SCOPED_TRACE(appending ? "appending" : "replacing");
        chosenFile = ExchangeFile(three);
        {
            SqliteShell shell(chosenFile);
            EXPECT_EQ(shell.Run("PRAGMA journal_mode = WAL;"), QByteArray("wal\n"));
        }
        std::optional<SqliteShell> other;
        if (!appending) {
            other.emplace(chosenFile);
            EXPECT_EQ(other->Run("SELECT COUNT(*) FROM RECIPES;"), QByteArray("3\n"));
        }
        const auto changeAndQuit = [&] {
            if (other)
                EXPECT_EQ(other->Run("INSERT INTO RECIPES (NAME) VALUES ('Other');"), QByteArray());
            other.reset();
        };
        int moments = 0;
        SetExportWaitHook([&] {
            if (++moments == 2)
                changeAndQuit();
        });
        append = appending;
        {
            ScriptedMessages boxes;
            if (!appending)
                boxes.expect(QStringLiteral("mine.mwr already exists.\nDo you want to replace it?"), vbYes,
                             QStringLiteral("Export Recipes"));
            main->mnuFileExport->trigger();
        }
        SetExportWaitHook(nullptr);
        changeAndQuit(); // where the export did not wait
        EXPECT_EQ(chosen, four);
        if (!appending)
            EXPECT_GE(moments, 2) << "the export did not wait for the program with the file open";
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("mine.mwr*")}, QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("mine.mwr")});
        EXPECT_EQ(readWhereItLies(chosenFile), four);
    }
}
