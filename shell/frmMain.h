#pragma once
// The main window, as far as the document windows need it today: the program's
// settings with their defaults, the open database, the collection of open documents
// and the command state the documents drive. The command state lives in the actions
// of the menus and toolbar still to come; their enabled state is what tests read.
#include "library/LibraryBroadcasts.h"

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QStringList>

class Database;
class QAction;
class QMdiArea;
class QMenu;
class QTimer;
class frmDocument;
class frmOpenSave;

// The settings a new document takes its defaults from, and the other program-wide
// values the documents read. Defaults are those of a first start.
struct AppSettings {
    QString GrainExtraction = QStringLiteral("40%");
    QString HopExtraction = QStringLiteral("1.0");
    QString WaterProfile;
    QString BoilVol;
    QString TotalVol;
    int IBUMethod = 0;     // 0 Tinseth, 1 Rager, 2 Garetz
    int Packaging = 0;     // 0 bottling, 1 kegging
    int HopForm = 0;       // 0 Pellet, 1 Plug, 2 Leaf
    bool HopSocks = true;
    bool AppendRows = false;
    int LPMaxIter = 1000;
    bool AskNonUndoableChange = true;
    bool CopyHeaders = false;
    bool PasteMismatchSize = false;
    quint32 GridReadOnlyBg = 65535; // yellow
    quint32 GridReadOnlyFg = 1;
    quint32 GridTotalBg = 65280;    // green
    quint32 GridTotalFg = 1;

    // The index settings within their ranges: settings files may hold anything.
    int IBUMethodCode() const { return qBound(0, IBUMethod, 2); }
    int PackagingCode() const { return qBound(0, Packaging, 1); }
    int HopFormCode() const { return qBound(0, HopForm, 2); }
};

class frmMain : public QMainWindow, public AppSettings, public LibraryBroadcasts
{
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The open main database, or nullptr. Not owned.
    Database *DB = nullptr;

    // Window state for new document windows: 0 normal, 2 maximised. Writing 1
    // (minimised) is ignored.
    int ChildState() const { return m_childState; }
    void SetChildState(int state);

    // ---- Open documents -----------------------------------------------------------
    // Creates a document window with the next untitled number and key, captioned with
    // RecipeName (or "Untitled n"), adds it to the collection and, while the main
    // window is shown, shows it as the active child (a hidden main window leaves it
    // unshown).
    frmDocument *NewDocumentWindow(const QString &RecipeName = QString());
    // Removes the document from the collection; after the last one the document
    // commands are disabled.
    void DeleteWindow(frmDocument *doc);
    QList<frmDocument *> Documents() const;
    // The document window active in the frame (nullptr when none).
    frmDocument *ActiveChild() const { return m_activeChild; }
    void SetActiveChild(frmDocument *doc) { m_activeChild = doc; }

    // ---- Recent recipes ---------------------------------------------------------------
    // Puts the name first in the recent list; a name already listed (ignoring case and
    // surrounding blanks) moves to the top instead of being listed twice, and one
    // already on top stays as it is.
    void AddToMRU(const QString &name);
    QStringList MRUList;
    int MaxMRU = 6;

    // ---- Saving and deleting stored recipes (shell/frmMainRecipes.cpp) ------------------
    // Saves a document: a titled one through FlushEdits and Save(false, false); an
    // untitled one (blank name or no folder) returns False when QuietlyFail, else goes
    // through Save As. A failure shows "Error during save:" and returns False.
    bool SaveRecipe(frmDocument *doc, bool QuietlyFail);
    // Shows the "Error during save:" box for an error that ended a save.
    static void ReportSaveError(const QString &description, int number);
    // Deletes the stored recipe of that name (trimmed) through the recipe library.
    void DeleteRecipe(const QString &name);
    // Enables the commands that need a stored recipe exactly when one exists.
    void CheckEnableDelete();
    bool StoredRecipesExist = false;
    // The recipe library's changes: each goes to every open document; a deleted or renamed
    // recipe also leaves or changes the recent list, and a deleted folder that the
    // open/save dialog showed last sends the dialog back to "My Recipe Folders".
    void NotifyRecipeDeleted(const QString &name) override;
    void NotifyRecipeMoved(const QString &Name, int NewFolderID) override;
    void NotifyRecipeNewStyle(const QString &Name, int NewStyleID) override;
    void NotifyRecipeRenamed(const QString &oldName, const QString &newName) override;
    void NotifyStyleRenamed(int ID, const QString &newName) override;
    void NotifyRecipeFolderDeleted(int ID) override;
    void NotifyStyleDeleted(int ID) override;

    // ---- Command state --------------------------------------------------------------------
    void EnableSave(bool enable);
    void EnableInsert(bool enable);
    void EnableDelete(bool enable);
    void EnableResizeRecipe(bool enable);
    void EnableChangeStrength(bool enable);
    void EnableChangeBitterness(bool enable);
    void EnableChangeCarbonation(bool enable);
    void EnableUndo(bool enable, const QString &kind);
    void EnableRedo(bool enable, const QString &kind);
    void EnableCopyPaste(bool CanCopy, bool CanPaste);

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
    // Settings besides the document defaults above ("Settings" section).
    int IconStyle = 0;          // 0..2
    int ButtonStyle = 0;        // 0 raised, 1 flat
    int ReportType = 0;         // 0 text, 1 HTML, 2 rich text
    bool ShowAssistantAtStartup = true;
    int DoAutoSaveEvery = 5;    // minutes
    bool QuickPrintFromToolbar = true;
    bool DoAutoSave() const { return m_doAutoSave; }
    void SetDoAutoSave(bool on) { m_doAutoSave = on; }
    // The folder holding Maltwright.db; the program's folder unless a test sets another.
    QString ProgramFolder;
    // Whether the start-up sequence has begun (it runs once).
    bool Started() const { return m_started; }
    // Placement (twips) and toolbar look from the settings; values off every screen or
    // not numbers fall back to the defaults.
    void MDIForm_Load();
    // The first-activation sequence: splash (through RunModal), settings, database.
    void RunStartup();
    // Called once by the splash: settings, recent list, database, first command state.
    void PerformSplashScreenInit();
    // Reads the "Settings" values from ChildState on; bad or out-of-range values give
    // the defaults.
    void ReadSettings();
    // Writes the settings and the recent list. Unless `all`, only the values that differ
    // from what was last read or written.
    void WriteSettings(bool all);
    // Opens Maltwright.db in ProgramFolder exclusively (never creating it). On failure
    // shows the fatal box and shuts down; returns whether DB is open.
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
    // Printing is not part of the program yet; Print stays disabled until it is.
    bool PrintingAvailable = false;

    void EnableClose(bool enable);
    void EnableWindowMenu(bool enable);
    void CheckEnableSaveAll();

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

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QAction *MakeAction(const char *name, const QString &text);
    void BuildMenus();
    void BuildFrame();
    void SetCopyEnabled(bool enable);
    void RefreshPasteState(bool canPaste);
    // Enables a command only when its subsystem is part of the program.
    void SetCommandEnabled(QAction *action, bool enable);
    bool CommandAvailable(const QAction *action) const;
    QHash<QString, QString> CurrentSettings() const;

    bool m_started = false;
    bool m_loaded = false;
    // The placement as read, so an unmoved window writes back exactly what it read.
    QRect m_placedPixels;
    double m_placedTwips[4] = {};
    int m_exitCode = 0;
    bool m_doAutoSave = false;
    bool m_pasteAllowed = false;
    bool m_shuttingDown = false;
    Database *m_ownedDb = nullptr;
    QTimer *m_settingsTimer = nullptr;
    QHash<QString, QString> m_writtenSettings;
    QStringList m_writtenMRU;

    int m_childState = 0;
    int m_docCounter = 0;       // keys of the collection
    int m_untitledCounter = 0;  // untitled numbers
    QHash<QString, frmDocument *> m_documents;
    QStringList m_documentOrder;
    frmDocument *m_activeChild = nullptr;
};

// The one main window of the program (nullptr before it exists).
frmMain *MainForm();
void SetMainForm(frmMain *form);
