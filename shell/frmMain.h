#pragma once
// The main window: it owns the program's settings and the open database, keeps the
// collection of open documents, shows the command state the documents drive (in the
// actions of its menus; their enabled state is what tests read) and passes the recipe
// library's notices on to the documents.
#include "core/AppSettings.h"
#include "core/SettingsStore.h"
#include "editor/DocumentHost.h"
#include "library/LibraryBroadcasts.h"
#include "printing/PrinterSetup.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class Database;
struct ErrorBox;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class frmDocument;
class frmOpenSave;
class SingleInstance;

class frmMain : public QMainWindow, public AppSettings, public DocumentHost, public LibraryBroadcasts
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // ---- Open documents -----------------------------------------------------------
    // Creates a document window with the next untitled number and key, captioned with
    // RecipeName (or "Untitled n"), adds it to the collection and, while the main
    // window is shown, shows it as the active child (a hidden main window leaves it
    // unshown).
    frmDocument *NewDocumentWindow(const QString &RecipeName = QString());
    // Removes the document from the collection; after the last one the document
    // commands are disabled.
    void DeleteWindow(frmDocument *doc) override;
    QList<frmDocument *> Documents() const override;
    // The document window active in the frame (nullptr when none).
    frmDocument *ActiveChild() const override { return m_activeChild; }
    void SetActiveChild(frmDocument *doc) override { m_activeChild = doc; }
    // A document window behind a maximised one, or behind one about to come forward
    // maximised (the toolkit maximises a window coming forward while another is).
    bool Covered(const frmDocument *doc) const override;
    // A frame is about to come forward (before the toolkit makes the one in front normal).
    void NoteComingForward(QMdiSubWindow *sub);

    // ---- Recent recipes ---------------------------------------------------------------
    // Puts the name first in the recent list; a name already listed (ignoring case and
    // surrounding blanks) moves to the top instead of being listed twice, and one
    // already on top stays as it is.
    void AddToMRU(const QString &name) override;
    QStringList MRUList;
    int MaxMRU = 6;

    // ---- Saving and deleting stored recipes (shell/frmMainRecipes.cpp) ------------------
    // Saves a document: a titled one through FlushEdits and Save(false, false); an
    // untitled one (blank name or no folder) returns False when QuietlyFail, else goes
    // through Save As. A failure shows "Error during save:" and returns False. Quietly
    // (auto-save) a pending edit is flushed without messages and the undo history stays.
    bool SaveRecipe(frmDocument *doc, bool QuietlyFail) override;
    // Deletes the stored recipe of that name (trimmed) through the recipe library.
    void DeleteRecipe(const QString &name);
    // Enables the commands that need a stored recipe exactly when one exists.
    void CheckEnableDelete() override;
    bool StoredRecipesExist = false;

    // ---- The recipe library's notices (shell/frmMainBroadcasts.cpp) -------------------------
    // Each does the main window's own step, if any, then tells every open document.
    void NotifyRecipeMoved(const QString &Name, int NewFolderID) override;
    void NotifyRecipeNewStyle(const QString &Name, int NewStyleID) override;
    // Renames the recent-list entry first.
    void NotifyRecipeRenamed(const QString &oldName, const QString &newName) override;
    void NotifyStyleRenamed(int ID, const QString &newName) override;
    void NotifyStyleChanged(int ID) override;
    // Drops the recipe from the recent list first.
    void NotifyRecipeDeleted(const QString &Name) override;
    // Resets the remembered open/save folder to the top when it was that folder.
    void NotifyRecipeFolderDeleted(int ID) override;
    void NotifyStyleDeleted(int ID) override;
    // A document's save, passed on to the recipe library.
    void AnnounceRecipeDeleted(const QString &Name) override;
    void AddRecipeNodesByName(const QString &Name, int FolderID, int StyleID) override;

    // ---- Command state --------------------------------------------------------------------
    void EnableSave(bool enable) override;
    void EnableInsert(bool enable) override;
    void EnableDelete(bool enable) override;
    void EnableResizeRecipe(bool enable) override;
    void EnableChangeStrength(bool enable) override;
    void EnableChangeBitterness(bool enable) override;
    void EnableChangeCarbonation(bool enable) override;
    void EnableUndo(bool enable, const QString &kind) override;
    void EnableRedo(bool enable, const QString &kind) override;
    void EnableCopyPaste(bool CanCopy, bool CanPaste) override;
    bool InsertEnabled() const override;
    bool DeleteEnabled() const override;
    bool CutEnabled() const override;
    bool CopyEnabled() const override;
    bool PasteEnabled() const override;
    bool ClearEnabled() const override;
    void PopUpEditMenu(const QPoint &globalPos) override;

    // ---- The clipboard of the documents (shell/frmMainClipboard.cpp) ------------------------
    // On the system clipboard; the last block placed and its header counts are kept in
    // LastClip for all documents.
    void SetClipboard(const QString &NewText, int RowHeaders, int ColHeaders) override;
    void SetClipboardA(const ClipBlock &Clip, int RowHeaders, int ColHeaders) override;
    int GetClipboardSize() const override;
    ClipBlock GetClipboardA() const override;
    QString GetClipboard() const override;
    RememberedClip LastClip;

    QAction *mnuFileSave = nullptr;
    QAction *mnuFileSaveAll = nullptr;
    QAction *mnuFileClose = nullptr;
    QAction *mnuEditUndo = nullptr;
    QAction *mnuEditRedo = nullptr;
    QAction *mnuEditCut = nullptr;
    QAction *mnuEditCopy = nullptr;
    QAction *mnuEditPaste = nullptr;
    QAction *mnuEditClear = nullptr;
    QAction *mnuEditInsert = nullptr;
    QAction *mnuEditDelete = nullptr;
    QAction *mnuToolsResizeRecipe = nullptr;
    QAction *mnuToolsChangeStrength = nullptr;
    QAction *mnuToolsChangeBitterness = nullptr;
    QAction *mnuToolsChangeCO2 = nullptr;

    // ---- Frame, start-up and shut-down (shell/frmMainStartup.cpp) --------------------------
    QMdiArea *mdiArea = nullptr;
    // The folder holding the template Maltwright.db; the program's folder unless a test
    // sets another.
    QString ProgramFolder;
    // Whether the start-up sequence has begun (it runs once).
    bool Started() const { return m_started; }
    // Whether the splash has closed over an open database: from then on the main window
    // is the brewer's (the command-line import and the assistant follow).
    bool SplashDone() const { return m_splashDone; }
    // Placement (twips) and toolbar look from the settings; values off every screen or
    // not numbers fall back to the defaults.
    void MDIForm_Load();
    // The first-activation sequence: splash (through RunModal), settings, database.
    void RunStartup();
    // Called once by the splash: settings, recent list, database, first command state.
    void PerformSplashScreenInit();
    // Writes the settings and the recent list. Unless `all`, only the values that differ
    // from what was last read or written.
    void WriteSettings(bool all);
    // Opens the user's database exclusively, first copying the template from ProgramFolder
    // when the user has none (OpenUserDatabase), and registers it as the main database. On
    // failure shows the fatal box and shuts down; returns whether it is open.
    bool OpenMainDatabase();
    void CloseMainDatabase();
    // Closes every document window in collection order; True when one refused, which
    // cancels the shut-down.
    bool MDIForm_QueryUnload();
    // Writes everything back, closes the database and ends the process.
    void MDIForm_Unload();

    // ---- Menus and commands (shell/frmMainMenus.cpp, shell/frmMainFileCommands.cpp) ------
    QMenu *mnuFile = nullptr;
    QMenu *mnuEdit = nullptr;
    QMenu *mnuTools = nullptr;
    QMenu *mnuWindow = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuFileNew = nullptr;
    QAction *mnuFileOpen = nullptr;
    QAction *mnuFileCloseAll = nullptr;
    QAction *mnuFileSaveAs = nullptr;
    QAction *mnuFileImport = nullptr;
    QAction *mnuFileExport = nullptr;
    QAction *mnuFileDelete = nullptr;
    QAction *mnuFilePrint = nullptr;
    QAction *mnuFileReport = nullptr;
    QAction *mnuFileBar5 = nullptr;
    QAction *mnuFileBar6 = nullptr;
    QAction *mnuFileMRU[6] = {};
    QAction *mnuFileBar7 = nullptr;
    QAction *mnuFileExit = nullptr;
    QAction *mnuEditSelectAll = nullptr;
    QAction *mnuEditAppendFlag = nullptr;
    QAction *mnuWindowCascade = nullptr;
    QAction *mnuWindowTileHorizontal = nullptr;
    QAction *mnuWindowTileVertical = nullptr;

    void EnableClose(bool enable);
    void EnableWindowMenu(bool enable);
    void CheckEnableSaveAll() override;

    // Opens the window of the recipe stored under RecipeName, or brings forward the
    // window that already holds it (names compared as the database does: without
    // regard to letter case and surrounding blanks).
    void LoadDoc(const QString &RecipeName);
    // Saves under a name and folder chosen in the open/save dialog; False when cancelled.
    bool SaveRecipeAs(frmDocument *doc);
    // The recent-list entry for a name, and its name back from a caption.
    static QString MRUCaption(int index, const QString &name);
    static QString MRUNameFromCaption(const QString &caption);
    void RemoveFromMRU(const QString &name);
    void RenameInMRU(const QString &oldName, const QString &newName);
    // Makes the recent-list menu entries show MRUList.
    void RefreshMRUMenu();
    // The open/save dialog's folder and view, carried from one use to the next.
    void ApplyOpenSaveView(frmOpenSave &dialog) const;
    void RememberOpenSaveView(const frmOpenSave &dialog);
    QString OpenSaveNodeKey = QStringLiteral("F:0");
    int OpenSaveViewType = 2;
    int OpenSaveArrangeKey = 0;
    int OpenSaveArrangeOrder = 0;

    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileClose_Click();
    void mnuFileCloseAll_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileSaveAll_Click();
    void mnuFileDelete_Click();
    void mnuFileMRU_Click(int Index);
    void mnuFileExit_Click();
    void mnuEditUndo_Click();
    void mnuEditRedo_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditClear_Click();
    void mnuEditSelectAll_Click();
    void mnuEditInsert_Click();
    void mnuEditDelete_Click();
    void mnuEditAppendFlag_Click();

    // ---- Printing and reports (shell/frmMainPrinting.cpp) ----------------------------------
    // Prints the active document's recipe sheet: the print dialog on the printer set-up
    // kept from the last print, or with quick the default printer without a dialog.
    void PrintRecipe(bool quick);
    // The printer set-up kept while the program runs (never saved).
    PrinterSetup &PrinterSetupRecord();
    // True while a print command runs: the command channel holds its queue meanwhile.
    bool CommandChannelBusy() const { return m_printing; }
    void mnuFilePrint_Click();
    // The report wizard.
    void mnuFileReport_Click();

    // ---- Tools commands (shell/frmMainTools.cpp) ----------------------------------------------
    QAction *mnuToolsUnits = nullptr;
    QAction *mnuToolsHydrometer = nullptr;
    QAction *mnuToolsColorScale = nullptr;
    QAction *mnuToolsHopUtil = nullptr;
    // The adjustments of the active document: its pending edits are committed, the dialog
    // shows the current value (nothing opens without one), and unless it is cancelled the
    // document scales itself to the new value.
    void mnuToolsResizeRecipe_Click();
    void mnuToolsChangeStrength_Click();
    void mnuToolsChangeBitterness_Click();
    void mnuToolsChangeCO2_Click();
    // The calculators, each a fresh modal window; the hop utilisation starts at the active
    // document's boil gravity.
    void mnuToolsUnits_Click();
    void mnuToolsHydrometer_Click();
    void mnuToolsColorScale_Click();
    void mnuToolsHopUtil_Click();

    // ---- Ingredient database (shell/frmMainIngredients.cpp) ---------------------------------
    QAction *mnuToolsDataSetup = nullptr;
    // The set-up window; afterwards every open document refills its style list.
    void mnuToolsDataSetup_Click();

    // ---- Recipe explorer, exchange files, command channel (shell/frmMainLibrary.cpp) -----
    QAction *mnuToolsExplorer = nullptr;
    void mnuFileImport_Click();
    void mnuFileExport_Click();
    // Tools > Recipe Explorer with the remembered view; then opens the recipes it chose.
    void mnuToolsExplorer_Click();
    // A failure of the explorer or of reading the recipe tree: what failed, then the error.
    static ErrorBox ReadingErrorBox(const QString &what);
    // Imports an exchange file through the import dialogs, then reloads the recipe tree
    // and the commands that need a stored recipe.
    void ImportExchangeFile(const QString &path);
    // Imports each path that names a file (quotes around it allowed); reports the others.
    void ImportFiles(const QStringList &paths);
    // Files dropped on the frame are imported.
    void AcceptDroppedFiles();
    // A scripted run may have a transfer show its progress window sooner, as a busy
    // machine does (MALTWRIGHT_PROGRESS_MS; 0: once it has written its first recipe).
    void TimeTransferProgress();
    // The running program's channel: activation brings this window forward, imports come
    // here once start-up has finished (CommandChannelOn) while no modal window is open and
    // no print runs; the files named on the command line are imported after start-up.
    void AttachSingleInstance(SingleInstance &instance, const QStringList &commandLine);
    void ImportFromCommandLine();
    bool CommandChannelOn = false;
    QStringList CommandLineFiles;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void BuildMenus();
    void BuildFrame();
    void SetCopyEnabled(bool enable);
    void RefreshPasteState(bool canPaste);
    // Paste follows every change of the clipboard, also one made by another program.
    void FollowClipboard();
    // The "Settings" values as written, placement first, in the order of writing.
    QList<QPair<QString, QString>> CurrentSettings() const;
    // What WriteSettings would write (all, or what differs from the last read or write),
    // and whether the recent list is part of it.
    QList<SettingValue> SettingsToWrite(bool all, QStringList &mruNames, bool &mruChanged) const;
    // Each time the program is about to wait: a changed value starts the writer, which
    // writes a second later. Nothing runs while nothing changes.
    void NoteSettingsChange();

    bool m_started = false;
    bool m_splashDone = false;
    bool m_loaded = false;
    // The placement as read, so an unmoved window writes back exactly what it read.
    QRect m_placedPixels;
    double m_placedTwips[4] = {};
    int m_exitCode = 0;
    bool m_pasteAllowed = false;
    bool m_shuttingDown = false;
    std::unique_ptr<Database> m_db;
    QTimer *m_settingsTimer = nullptr;
    bool m_watchSettings = false; // from the end of start-up to shut-down
    QHash<QString, QString> m_writtenSettings;
    QStringList m_writtenMRU;

    int m_docCounter = 0;      // keys of the collection
    int m_untitledCounter = 0; // untitled numbers
    QHash<QString, frmDocument *> m_documents;
    QStringList m_documentOrder;
    frmDocument *m_activeChild = nullptr;
    // The frame coming forward maximised, from its announcement until it is active.
    QPointer<QMdiSubWindow> m_comingForward;

    std::unique_ptr<PrinterSetup> m_printerSetup;
    bool m_printing = false;

    // ---- Toolbar, auto-save, options, Window and Help commands (shell/frmMainToolbar.cpp,
    // shell/frmMainAutoSave.cpp, shell/frmMainOptions.cpp, shell/frmMainWindowMenu.cpp,
    // shell/frmMainHelp.cpp) --------------------------------------------------------------------
public:
    // Each button runs the command of a menu item and shows its state; a command the menus
    // do not offer yet leaves its button disabled. The button's "Tag" property holds the
    // key of the picture it shows (Save, Copy, Paste and Print grey out by picture).
    QToolBar *tbToolBar = nullptr;
    QAction *ToolbarButton(const QString &key) const;
    // Every button takes the picture its Tag names from the image set of IconStyle.
    void ChangeToolbarIcons();
    // Flat buttons while ButtonStyle is not 0, raised ones when it is.
    void ChangeToolbarButtonStyle();
    // The program's picture, the recipe picture of the image set of IconStyle, becomes the
    // application's icon, which every window without one of its own shows, the recipe
    // frames included (shell/frmMainWindowIcons.cpp).
    void ChangeWindowIcons();
    void tbToolBar_ButtonClick(QAction *button);

    // The DoAutoSave property as the program applies it: the minute timer runs while it
    // is on, and switching it on starts the count of minutes from 0.
    void SwitchAutoSave(bool on);
    // The minute tick: counts the minutes with a document open; at DoAutoSaveEvery it
    // runs the auto-save, unless a modal window is open, which puts it off to a later tick.
    void tmrAutoSave_Timer();
    // Saves every open document with a name, a folder and unsaved changes through the
    // progress window, keeping each one's undo history.
    void RunAutoSave();
    int AutoSaveMinutes() const { return m_autoSaveMinutes; }
    QTimer *tmrAutoSave = nullptr;

    // Every open document repaints its grids in the grid colours of the settings.
    void UpdateDocsOfColorChange();
    void mnuToolsOptions_Click();
    // The start-up assistant; the choice made in it runs once it has closed.
    void mnuToolsAssistant_Click();
    QAction *mnuToolsOptions = nullptr;
    QAction *mnuToolsAssistant = nullptr;

    void mnuWindowCascade_Click();
    void mnuWindowTileHorizontal_Click();
    void mnuWindowTileVertical_Click();
    // The Window menu lists the open documents below its commands; choosing one brings it
    // forward.
    void RefreshWindowList();
    // The next (Ctrl+F6, Ctrl+Tab) or previous (Ctrl+Shift+F6, Ctrl+Shift+Tab) document
    // window, in the order they were opened, wrapping round.
    void NextDocumentWindow(bool forward);
    // A document window leaving the front, minimised (its frame's own button) or closing:
    // the next one that is not minimised comes forward. A window behind brought forward by
    // the press on its minimise or close button leaves the front to the one that was there
    // (wasInFront). False where none comes forward (every other window minimised).
    bool BringForwardAfter(QMdiSubWindow *leaving, QMdiSubWindow *wasInFront = nullptr);

    void mnuHelpContents_Click();
    // The help page of the active document's tab ("Tab1" to "Tab9"), or the start page
    // without an active, unminimised document.
    void mnuHelpAuto_Click();
    void mnuHelpAbout_Click();
    QAction *mnuHelpContents = nullptr;
    QAction *mnuHelpAuto = nullptr;
    QAction *mnuHelpAbout = nullptr;
    // The help routine of every window below the main window: set at start-up, removed
    // at shut-down.
    static void InstallHelpHooks(bool install);

private:
    void BuildToolbar();
    void BuildAutoSaveTimer();
    void ShowToolbarButtonState(QAction *button);
    void TileDocuments(Qt::Orientation orientation);
    // The keys of the document windows: close, next and previous window.
    void BuildWindowKeys();
    // A document window brought forward from the Window menu or by its keys: restored when
    // minimised, with the keys in the control it last had.
    void ShowDocumentWindow(QMdiSubWindow *sub);
    // The two halves of NewDocumentWindow: the window made and added, unshown (LoadDoc reads
    // the recipe into it then), and shown as the active child.
    frmDocument *MakeDocumentWindow(const QString &RecipeName);
    void ShowNewDocumentWindow(frmDocument *doc);
    int m_autoSaveMinutes = 0;
    QList<QAction *> m_windowList;
};

// The one main window of the program (nullptr before it exists). Setting it registers
// it as the documents' host, the owner of the settings, the target of the library's
// notices, and the tools' detail pop-ups for the documents; nullptr clears them all.
frmMain *MainForm();
void SetMainForm(frmMain *form);
// The ingredient windows the documents and the recipe explorer open (the chooser, the
// style editor) for the main window; nullptr disconnects them.
void ConnectIngredientWindows(frmMain *form);
