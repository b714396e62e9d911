#pragma once
// One recipe document window. The recipe lives in the window's controls (grids and
// fields) and its state (editor/DocumentParts.h); there is no separate recipe object.
// Both are private: the rest of the program uses the members below, editor code that is
// not a member and the tests reach the parts through Inside() (editor/DocumentInside.h,
// which only editor/ includes).
//
// The class is spread over the files of editor/ by concern: the pages
// (DocumentWindowLayout.cpp) and grids (DocumentGridLayout.cpp, from the grids' table in
// GridDescriptions.cpp), the state and defaults (DocumentState.cpp), the style box
// (StyleBox.cpp), the calculations (RecipeCalc*.cpp), loading and saving
// (DocumentPersistence.cpp), outside changes (OutsideChanges.cpp), the field, grid and
// option events, the edit recording and undo.
#include "editor/DocumentParts.h"
#include "recipe/RecipeNames.h"

#include <QColor>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <vector>

struct DocumentRecord;
class QPoint;

// A figure of the General and Hops pages that the tool commands start from.
enum class DocumentFigure {
    TotalVolume,     // txtTotalVol
    OriginalGravity, // txtOG
    Bitterness,      // txtIBU
    Carbonation,     // txtCO2
    BoilGravity,     // txtBG
};

class frmDocument : public QWidget, private DocumentInside
{
    Q_OBJECT

public:
    // Creates the window: lays out its pages and grids, then applies the defaults of
    // the main window's settings. The window starts unchanged.
    explicit frmDocument(QWidget *parent = nullptr);
    ~frmDocument() override;

    // ---- Properties ----------------------------------------------------------------
    // The text of txtName exactly as typed (blanks kept); compare names through
    // RecipeNameKey, which trims.
    QString BeerName() const;
    // The text the style box shows: the style's name, or "(None)".
    QString BeerStyle() const;
    // Whether the change-carbonation tool can work on this recipe.
    bool CanEnableCO2() const;
    // The name the recipe was loaded or last saved under ("" when never stored).
    QString OrigName() const { return StoredName; }
    // Unsaved changes.
    bool IsChanged() const { return Changed; }
    // The folder the recipe is stored in; -1 when new or detached.
    int RecipeFolderID() const { return FolderID; }
    // The key of the window in the main window's collection, and its "Untitled N" number.
    QString CollectionKey() const { return Key; }
    void SetCollectionKey(const QString &key) { Key = key; }
    void SetUntitledNumber(int number) { Untitled_Seq_Num = number; }
    // The text of a figure's field as shown.
    QString FigureText(DocumentFigure figure) const;
    // The tab page shown (0 = General).
    int CurrentPage() const;
    // The background of the grain grid's Total row (the closing rows' colour setting).
    QColor TotalRowColor() const;

    // ---- Loading and saving (DocumentPersistence.cpp) -------------------------------
    // What the window holds, as a read-only record (DocumentRecord.h): the same
    // gathering as saving, with the texts as the window shows them.
    DocumentRecord Record() const;
    // Fills this new window with the recipe stored under Name. False, after a message
    // naming the recipe, when it is missing or its stored data is unusable (the window
    // is then untouched: everything is read and checked first); the caller closes it.
    bool OpenRecipe(const QString &Name);
    // Writes the recipe in one transaction; True when written. Copy: Save As (the copy
    // under OrigName stays unless the name is the same); ForceIt: do not ask before
    // overwriting. Database failures raise AppError with nothing stored changed.
    // KeepUndoHistory (auto-save): the undo steps stay after the save.
    bool Save(bool Copy, bool ForceIt, bool KeepUndoHistory = false);
    // Save As under Name in folder NewFolderID with the creation time now; name, folder
    // and creation time go back to what they were when the save is refused or fails.
    bool SaveRecipeAs(const QString &Name, int NewFolderID, bool ForceIt);
    // A stored recipe was deleted; detaches this document when it held that recipe.
    void NotifyRecipeDeleted(const QString &Name);

    // ---- Following outside changes (OutsideChanges.cpp) ------------------------
    // A choice of the ingredient chooser goes into the current row of the matching grid
    // as one "Selection" step; a closing or read-only row is left alone.
    void ChangeStyle(const QString &Style);
    void ChangeGrain(const QString &Grain);
    void ChangeExtract(const QString &Extract);
    void ChangeHop(const QString &Hop);
    void ChangeYeast(const QString &Yeast);
    void ChangeWater(const QString &Water);
    void ChangeSalt(const QString &Salt);
    void ChangeSugar(const QString &Sugar);
    // The reference data changed: refills the style list (and shows the chosen style's
    // ranges as stored now).
    void DBChanged();
    // Library changes, forwarded by the main window to every open document.
    void NotifyRecipeMoved(const QString &Name, int NewFolderID);
    void NotifyRecipeNewStyle(const QString &Name, int NewStyleID);
    void NotifyRecipeRenamed(const QString &oldName, const QString &newName);
    void NotifyStyleRenamed(int ID, const QString &newName);
    // A stored style's contents changed: the ranges beside the figures follow.
    void NotifyStyleChanged(int ID);
    void NotifyStyleDeleted(int ID);
    void NotifyRecipeFolderDeleted(int ID);

    // ---- Scaling the whole recipe (ScaleRecipe.cpp) ----------------------------------
    // Each command asks first (frmCannotUndo), as it cannot be undone; on Yes it rewrites
    // the amounts, recalculates and leaves the document changed with an empty undo history.
    // A change that would write a number past the double range changes nothing, with a
    // message (none for the carbonation a resize keeps, which then stays as it was).
    // A resize to NewSize US gallons (NewSizeStr as typed), also of the boil volume when
    // ScaleBV; it keeps the carbonation (asking once more, before anything changes) and,
    // when PreserveIBU, the bitterness. Nothing happens without a total volume.
    void ScaleRecipe(double NewSize, const QString &NewSizeStr, bool ScaleBV, bool PreserveIBU);
    // The fermentables for a new original gravity (not below 1.0).
    void ScaleOG(double NewOG, bool PreserveIBU);
    // The hops for a new bitterness; nothing without bitterness.
    void ScaleIBU(double NewIBU);
    // The keg pressure (kegging) or the priming sugar (bottling) for NewCO2 volumes; a
    // level that cannot be reached changes nothing, with a message unless Quiet.
    void ScaleCO2(double NewCO2, bool Quiet = false);

    // ---- Commands of the main window ---------------------------------------------------
    // Commits the edit in progress (open grid editor, typed text of a quantity field)
    // before a command works on the recipe. Quiet (undo and redo): a refused field text
    // stays unaccepted without a message, and a refused cell editor is closed.
    void FlushEdits(bool Quiet = false);
    // The Undo and Redo commands: one step each, with recording off meanwhile.
    void Undo();
    void Redo();
    // Insert Row and Delete Row on the grid of the current tab (GridRows.cpp).
    void InsertRow();
    void DeleteRow();
    // Clipboard commands (ClipboardCommands.cpp).
    // On the focused text box or grid, nothing for other controls: Select All; Copy (a grid
    // block with check boxes as "Yes"/"No", with the grid's headers when CopyHeaders is
    // set and whole columns or rows are selected); Cut, Paste and Clear as one undo step
    // each, grid cells written as typed ones are. A grid paste checks the block's shape
    // and every target cell first and changes nothing unless all pass. Copy leaves a
    // failure to its caller; the others report theirs in a box.
    void SelectAll();
    void Copy();
    void Cut();
    void Paste();
    void Clear();
    // Repaints the computed cells and closing rows in the colours of the settings.
    void GridColorsChanged();
    // "Untitled N" while the name is blank, else the trimmed name.
    void UpdateCaption();
    // Window life cycle (DocumentWindow.cpp).
    void Form_Activate();
    // Activates the window's frame (when it has one; a minimised one comes back in the
    // stored window state of recipe windows, normal or maximised) and gives the keys to
    // the control the window last had or, for a window that has had none (new or just
    // opened), to its page's own control, Beer Name on General. While a dialog is in front
    // the control is only promised them, and takes them when the main window is active
    // again.
    void BringForward();
    // Gives the keys back to that control, for a frame that came forward or changed its
    // state by other ways (another window closed, Cascade, the frame's own buttons): the
    // toolkit hands them to a control of its own choosing then. A minimised window shows no
    // control: its frame keeps them, so no letter lands in a box out of sight.
    void GiveKeysBack();
    // Runs a change of the frame between normal, maximised and minimised. The frame hides
    // meanwhile and the toolkit passes the keys on to the next control, which the window
    // does not take for the control it last had.
    void ChangeFrameState(const std::function<void()> &change);
    // The window shows again after a maximised one covered it: the grids of its page take
    // the width it has now, where it changed meanwhile.
    void FitStaleColumns();
    // True: the window may close (asked "Unsaved Changes" when changed).
    bool Form_QueryUnload();
    void Form_Unload();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The designed size, wide enough for every tab (DocumentWindowLayout.cpp).
    QSize sizeHint() const override;

private:
    // The parts and the members below are the editor's own (editor/DocumentInside.h).
    friend struct DocumentInside;

    // Refills the style list and selects the entry of NewStyleID ("(None)" when no
    // style has it); the style box's click handling then stores the identifier.
    void SetStyleID(int NewStyleID);
    // Keeps the contents but forgets the stored recipe (no folder, no stored name, changed).
    void DetachFromDatabase();
    // Multiply the amounts of one grid (gridGrain or gridExtract; gridHops; gridTreatment)
    // without recalculating. An amount that is no number stays as it is and is named in
    // a message. KeepGivenIBUs leaves hop amounts given as a bitterness (a resize). A grid
    // whose amounts would grow past the double range is left as it is.
    void ScaleGrainGrid(FlexGrid *grd, double Factor);
    void ScaleHopGrid(FlexGrid *grd, double Factor, bool KeepGivenIBUs = false);
    void ScaleTreatmentGrid(FlexGrid *grd, double Factor);

    // ---- Creation --------------------------------------------------------------------
    void Form_Load();
    void Form_Initialize();
    void RegisterControls();
    // The registered control or option group under key, or nullptr.
    QObject *GetControlObject(const QString &key) const;
    // All nine grids, in page order (their table, GridDescription.h).
    std::array<FlexGrid *, 9> Grids() const;

    // ---- Style box -------------------------------------------------------------------
    void cmbStyle_DropDown();
    void cmbStyle_Click();
    // The ranges of style `id` beside the figures, as stored now; false (labels empty)
    // when no style has that ID. Changes nothing else.
    bool ShowStyleRanges(int id);
    // Selects list entry `index` as code would, then runs the click handling once.
    void SelectStyleIndex(int index);
    // "...": the style chooser, preselecting the style box's text.
    void cmdBrowseStyles_Click();

    // ---- Field, option and grid events needed by the defaults ---------------------------
    void txtBoilVol_LostFocus();
    void txtTotalVol_LostFocus();
    void txtExtract_LostFocus();
    void txtHopExtraction_LostFocus();
    bool ValidateBoilVol(bool &Cancel, bool RestoreOnFailure, bool Quiet);
    bool ValidateTotalVol(bool &Cancel, bool RestoreOnFailure, bool Quiet);
    bool ValidateExtractionRate(bool &Cancel, bool RestoreOnFailure, bool Quiet);
    bool ValidateHopExtraction(bool &Cancel, bool RestoreOnFailure, bool Quiet);
    // The other quantity fields and the events shared by the seventeen text boxes
    // (DocumentFieldEvents.cpp).
    bool ValidateFinalVol(bool &Cancel, bool RestoreOnFailure, bool Quiet);
    bool ValidateDilutions(bool &Cancel, bool RestoreOnFailure, bool Quiet);
    bool ValidateFG(bool &Cancel, bool RestoreOnFailure, bool Quiet);
    bool ValidateTemp(bool &Cancel, bool RestoreOnFailure, bool Quiet);
    void txtFinalVol_LostFocus();
    void txtDilutions_LostFocus();
    void txtFG_LostFocus();
    void txtTemp_LostFocus();
    // The validator of a quantity field with its arguments; False (Cancel untouched) for
    // any other control.
    bool ValidateField(QWidget *field, bool &Cancel, bool RestoreOnFailure, bool Quiet);
    bool IsQuantityField(const QObject *field) const;
    // The accepted text of a quantity field (nullptr for any other control).
    QString *AcceptedTextOf(const QObject *field);
    // Text-box events by kind: GotFocus, KeyPress (Enter and Esc; KeyAscii 0 consumes),
    // KeyUp, the Validate of a focus move (Cancel keeps the focus) and LostFocus.
    void TextField_GotFocus(QWidget *field);
    void TextField_KeyPress(QWidget *field, int &KeyAscii);
    void TextField_KeyUp(QWidget *field);
    void TextField_Validate(QWidget *field, bool &Cancel);
    void TextField_LostFocus(QWidget *field);
    // "Calculate Treatment": replaces the treatment rows with the proposed salts as one
    // undo step (WaterTreatmentCommand.cpp).
    void cmdCalcTreatment_Click();
    void optTinseth_Click();
    void optRager_Click();
    void optGaretz_Click();
    void optBottle_Click();
    void optKeg_Click();
    void txtName_Change();
    void txtNotes_Change();
    void txtNumBatches_Change();
    // Switches an option on as code does (its group's others off, no signals), then
    // runs its click handling.
    void SetOption(QRadioButton *option);
    // Sets the changed flag and enables the main window's Save.
    void MarkChanged();

    // The index of the hop form a text names, in any letter case with blanks around it;
    // -1 for none (HopGrid.cpp).
    int HopFormIndex(const QString &text) const;

    // ---- Edit recording ------------------------------------------------------------------
    EditTracker *RecordEdit(const QString &name, const QVariant &oldValue, const QVariant &newValue, int controlType,
                            int changeType, int controlIndex = -1, int selRow = 0, int selHeight = 0, int selCol = 0,
                            int selWidth = 0, int row = 0, int col = 0);
    // True when a change from oldValue to newValue changes nothing: equal values (never
    // with a null value), or a row order that leaves every row in place.
    static bool IsUnchangedValue(const QVariant &oldValue, const QVariant &newValue);
    // Opens a compound edit of kind changeType; True when this call opened it (the
    // caller then closes it with EndEdit(true); nested callers get False).
    bool BeginEdit(int changeType);
    // Closes the compound edit when `opened`; one that recorded nothing leaves no step.
    void EndEdit(bool opened);
    EditTracker *RecordGridCellEdit(FlexGrid *grid, int Row, int Col, const QString &oldText);
    // The data behind a computed cell (a salt's yield), which its figure is computed from.
    EditTracker *RecordGridCellData(FlexGrid *grid, int Row, int Col, const QVariant &oldData);
    // The text of a text box (QLineEdit or QTextEdit); empty for any other control.
    static QString BoxText(const QObject *box);
    // Typing and Esc in a text box (QLineEdit or QTextEdit), measured from EditStartText.
    void RecordTextEdit(QWidget *textBox);
    void RecordTextAbort(QWidget *textBox);
    void RestoreFieldText(QLineEdit *textBox, const QString &acceptedText);
    void UpdateUndoRedoMenu();
    void UpdateCopyPasteMenu();
    void DisableCopyPasteMenu();
    // After an undo or redo put NewVal into control o: brings the remembered text, the
    // field's accepted text and value, the cell's parsed value and what is derived from
    // them up to date.
    void AfterUndoRedo(QObject *o, int ControlType, const QVariant &NewVal, const QVariant &OldVal, int Row, int Col);

    // ---- Grid events (GridCellEvents.cpp), for every grid by its table entry ------------------
    // BeforeEdit keeps the cell's text and refuses computed cells and closing rows;
    // ValidateEdit runs the cell validator with messages; AfterEdit records an accepted
    // change, runs the grid's follow-up and marks the document changed. Click sorts by a
    // header, DblClick opens the chooser, RowColChange drives Delete Row.
    void Grid_BeforeEdit(FlexGrid *grid, int Row, int Col, bool &Cancel);
    void Grid_ValidateEdit(FlexGrid *grid, int Row, int Col, bool &Cancel);
    void Grid_AfterEdit(FlexGrid *grid, int Row, int Col);
    void Grid_Click(FlexGrid *grid);
    void Grid_DblClick(FlexGrid *grid);
    void Grid_RowColChange(FlexGrid *grid);
    // The one place a double-click opens the ingredient chooser (record kind ViewType)
    // for the current cell.
    void ShowIngredientChooser(FlexGrid *grid, int ViewType);

    // Cell validators: True when Text is acceptable for (Row, Col); unless Quiet a refusal
    // shows its "Invalid Entry" box; with Store the parsed value becomes the cell's data.
    // LeftText: the text a block being written puts into the cell to the left (the hop
    // grid's boil time takes the block's "Dry Hopped?" from it instead of the row's box).
    // (GrainGrids.cpp, HopGrid.cpp, CarbonationGrids.cpp, TreatmentGrid.cpp, WaterGrid.cpp)
    bool ValidateGrainCell(int Row, int Col, const QString &Text, bool Quiet, bool Store,
                           const QString &LeftText = QString());
    bool ValidateExtractCell(int Row, int Col, const QString &Text, bool Quiet, bool Store,
                             const QString &LeftText = QString());
    bool ValidateHopCell(int Row, int Col, const QString &Text, bool Quiet, bool Store,
                         const QString &LeftText = QString());
    bool ValidatePrimingCell(int Row, int Col, const QString &Text, bool Quiet, bool Store,
                             const QString &LeftText = QString());
    bool ValidatePressureCell(int Row, int Col, const QString &Text, bool Quiet, bool Store,
                              const QString &LeftText = QString());
    bool ValidateTreatmentCell(int Row, int Col, const QString &Text, bool Quiet, bool Store,
                               const QString &LeftText = QString());
    bool ValidateWaterCell(int Row, int Col, const QString &Text, bool Quiet, bool Store,
                           const QString &LeftText = QString());

    // ---- Grid operations that undo, redo and paste replay (GridBlockWriter.cpp) -------------
    // The cell's check as a block writes it (quiet); with store the parsed value is kept.
    bool ApplyCellValue(FlexGrid *grid, int Row, int Col, const QString &text, const QString &leftText, bool store);
    // The AfterEdit processing of a cell set from outside; a non-null oldText becomes
    // EditStartText.
    void RerunAfterEdit(FlexGrid *grid, int Row, int Col, const QVariant &oldText = QVariant());
    // Row FixedRows + i takes the contents of row rowOrder[i] (absolute indexes) for the
    // rows above the last Skip; recorded as one "Sort" step. An order that moves nothing
    // changes and records nothing.
    void OrderGrid(FlexGrid *grid, const QList<int> &rowOrder, int Col, int Skip);
    // A new row at the current row, or with `append` below the last data row; without
    // it, where the AppendRows setting puts it.
    void InsertRowForGrid(FlexGrid *grid);
    void InsertRowForGrid(FlexGrid *grid, bool append);
    void DeleteRowForGrid(FlexGrid *grid);
    // The grid of the row commands for a tab, else nullptr.
    FlexGrid *RowGridOfTab(int tab) const;
    // Number of closing rows (Total, Residual) below the data rows of a grid.
    int ClosingRows(const FlexGrid *grid) const;
    // Sorting (GridSorting.cpp): the data rows above the last skip rows by col;
    // keys: the data values (byData), the numbers shown (byValue) or the texts.
    void SortGridRows(FlexGrid *grid, int skip, int col, bool descending, bool byData, bool byValue);
    // inverse[order[i] - offset] = i + offset.
    static QList<int> InvertOrder(const QList<int> &order, int offset);
    // Block writes (GridBlockWriter.cpp): values repeat over nRows x nCols cells from
    // (row, col); "READONLY" rows and columns are never written.
    void SetCellRange(FlexGrid *grid, int row, int col, int nRows, int nCols, const std::vector<QStringList> &values,
                      bool toggleEmpty);
    bool ValidateCellRange(FlexGrid *grid, int row, int col, int nRows, int nCols,
                           const std::vector<QStringList> &values);

    // ---- Clipboard commands (ClipboardCommands.cpp) ------------------------------------------
    // Empties the selected cells that can be edited as one "Delete" step; check boxes are
    // left alone, or switched when toggle (a row being deleted).
    void ClearGridSelection(FlexGrid *grid, bool toggle);
    // The control the Edit commands work on: the focused control, a grid also while its
    // cell editor has the focus.
    QWidget *ActiveControl() const;

    // ---- Pop-up Edit menu, editing keys, grid colours (EditPopupMenu.cpp) -------------------
    // The right button on a grid: outside the selection the current cell follows the
    // mouse first; then the Edit menu. Nothing outside the cells.
    void ShowGridPopupMenu(FlexGrid *grid, int Button);
    // Where the Edit menu pops up for the context-menu key (screen): the middle of a text
    // box; for a grid the middle of its current cell, or of the first row or column in
    // view when that is scrolled away.
    QPoint GetControlOffset(const QWidget *control) const;

    // ---- The brew log's calendar (LogGrid.cpp) ----------------------------------------------
    // Opens MonthView1 below the current date cell at the date it reads as (today when it
    // reads as none; a message first when that date is outside the calendar's range).
    void ShowLogCalendar();
    // A date picked in the calendar becomes the current cell's short date, one "Selection" step.
    void MonthView1_DateClick(const QDate &date);

    // Window life cycle, command state and layout (DocumentWindow.cpp,
    // DocumentWindowLayout.cpp).
    void Form_Resize();
    // The window's shortcut for a key (Qt key code, FlexShift bits), as its action would
    // run it; a key it takes is consumed by setting KeyCode and Shift to 0
    // (DocumentShortcuts.cpp).
    void Form_KeyDown(int &KeyCode, int &Shift);
    void UpdateMenus(bool TabOnly);
    void ArrangeControls();
    // The keg-pressure grid's columns fitted and its height set to its header and one row
    // (and the scroll bar when the columns are wider): again whenever it is shown or
    // resized, since while hidden it has no width of its own.
    void FitPressureGrid();
    // A page change: the General page left unscrolled, the new page laid out when its
    // layout is pending, Insert Row and Delete Row for its grid, the focus to its control.
    void SSTab1_Click(int PreviousTab);
    void SSTab1_GotFocus();
    // The control that gets the keys on the current page (txtName on General).
    QWidget *PageControl() const;
    // The control BringForward gives the keys to; read before the frame is activated,
    // which hands them to a control of its own choosing.
    QWidget *KeysControl() const;
    void ContainerBox_MouseDown(int Index, int Button);
    void cmdFinalVolDetails_Click();
    void cmdIBUDetails_Click();
    void cmdStrengthDetails_Click();

    // The fields' focus, Enter and Esc handling, run by eventFilter (DocumentFieldEvents.cpp).
    bool FieldEvent(QObject *watched, QEvent *event);
    // The focus left a text box for another control: validation, then the lost-focus step.
    void LeaveField(QWidget *field);
    void BuildPages();
    // The keyboard shortcuts as actions of the window; which of them a key may reach
    // follows the current tab.
    void CreateShortcuts();
    void UpdateShortcuts();
    void SetUpGrids();
    void ConnectEvents();
    // Every grid's events to the shared handlers.
    void ConnectGridEvents();
    // The Edit menu as the pop-up menu of the text boxes and grids, and the editing keys a
    // text box leaves to the Edit menu (EditPopupMenu.cpp).
    void ConnectEditPopupMenu();
    // The brew log's calendar: a click picks a date, Esc or the focus elsewhere closes it.
    void ConnectLogCalendar();
    // The AfterEdit processing of a cell: typed (a check box just switched by the user) or
    // replayed by undo, redo and paste (quietly; a hop form as the list spells it);
    // Restored: put back by undo or redo, whose records also put back what look-ups filled.
    void CellChanged(FlexGrid *grid, int Row, int Col, bool Replayed, bool Restored = false);
};
