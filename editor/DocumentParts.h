#pragma once
// The parts of a document window: its controls (DocumentControls), its state
// (DocumentState) and the one door editor code and tests use to reach both
// (DocumentInside). frmDocument keeps them private; editor/DocumentInside.h opens them.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class EditTracker;
class FancyLabel;
class FlexGrid;
class OptionButtonGroup;
class QCalendarWidget;
class QComboBox;
class QDate;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPoint;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTextEdit;
class UndoStack;

// Column and direction of the last header-click sort of one grid.
struct GridSortState {
    int SortColumn = 0;
    bool SortDescending = false;
};

// Control types of an edit record.
enum EditControlType : int {
    ectNone = 0,
    ectTextBox = 1,
    ectComboBox = 2,
    ectGrid = 3,
    ectCheckBox = 4,
    ectOptionGroup = 5,
};

// Kinds of change of an edit record (the Undo and Redo captions name them).
enum EditChangeType : int {
    ectTyping = 0,
    ectSelection = 1,
    ectCut = 2,
    ectDelete = 3,
    ectPaste = 4,
    ectAbort = 5,
    ectInsertRow = 6,
    ectDeleteRow = 7,
    ectCalculation = 8,
    ectSort = 9,
};

// Marker text in row data or column data of a computed row or column.
inline const QString ReadOnlyMarker = QStringLiteral("READONLY");

// Number of tab pages of a document window.
constexpr int DocumentPageCount = 9;

class frmDocument;

// The controls of the window; each object name equals its member name.
struct DocumentControls {
    // ---- Pages ---------------------------------------------------------------
    QTabWidget *SSTab1 = nullptr;
    QScrollBar *VScroll1 = nullptr;
    // One container per tab page, index = tab number.
    std::array<QWidget *, DocumentPageCount> ContainerBox{};

    // ---- Page 0, General -----------------------------------------------------
    FancyLabel *FancyLabel1 = nullptr; // "Basic"
    QLabel *Label1 = nullptr;          // "Beer Name:"
    QLineEdit *txtName = nullptr;
    QLabel *Label2 = nullptr; // "Beer Style:"
    QComboBox *cmbStyle = nullptr;
    QPushButton *cmdBrowseStyles = nullptr;
    QLabel *Label3 = nullptr; // "Number of Batches:"
    QLineEdit *txtNumBatches = nullptr;
    FancyLabel *FancyLabel2 = nullptr; // "Batch Size"
    QLabel *Label4 = nullptr;          // "Boil Volume (gal):"
    QLineEdit *txtBoilVol = nullptr;
    QLabel *Label5 = nullptr; // "Total Volume (gal):"
    QLineEdit *txtTotalVol = nullptr;
    FancyLabel *FancyLabel3 = nullptr; // "Strength"
    QLabel *Label6 = nullptr;          // "Original Gravity:"
    QLineEdit *txtOG = nullptr;
    QLabel *lblOGStyle = nullptr;
    QPushButton *cmdStrengthDetails = nullptr;
    QLabel *Label7 = nullptr; // "Finished Gravity:"
    QLineEdit *txtFG = nullptr;
    QLabel *lblFGStyle = nullptr;
    QLabel *Label8 = nullptr; // "Alcohol Content:"
    QLineEdit *txtABV = nullptr;
    QLabel *lblABVStyle = nullptr;
    FancyLabel *FancyLabel4 = nullptr; // "Appearance"
    QLabel *Label9 = nullptr;          // "Color:"
    QLineEdit *txtColor = nullptr;
    QLabel *lblColorStyle = nullptr;
    QFrame *Shape1 = nullptr;          // colour swatch
    FancyLabel *FancyLabel5 = nullptr; // "Bitterness"
    QLabel *Label10 = nullptr;         // "IBUs:"
    QLineEdit *txtIBU = nullptr;
    QLabel *lblIBUStyle = nullptr;
    QPushButton *cmdIBUDetails = nullptr;
    FancyLabel *FancyLabel6 = nullptr; // "Carbonation"
    QLabel *Label11 = nullptr;         // "CO2 Amount:"
    QLineEdit *txtCO2 = nullptr;
    QLabel *lblCO2Style = nullptr;

    // ---- Page 1, Malts & Grains ------------------------------------------------
    QLabel *Label15 = nullptr; // "Extraction Rate (%):"
    QLineEdit *txtExtract = nullptr;
    FlexGrid *gridGrain = nullptr;

    // ---- Page 2, Extracts & Sugars ----------------------------------------------
    FlexGrid *gridExtract = nullptr;

    // ---- Page 3, Hops ----------------------------------------------------------
    QLabel *Label16 = nullptr; // "Boil Gravity:"
    QLineEdit *txtBG = nullptr;
    QLabel *Label18 = nullptr; // "Extraction Constant:"
    QLineEdit *txtHopExtraction = nullptr;
    QLabel *Label17 = nullptr; // "IBU Method:"
    QGroupBox *frmIBUMethod = nullptr;
    QRadioButton *optTinseth = nullptr;
    QRadioButton *optRager = nullptr;
    QRadioButton *optGaretz = nullptr;
    FlexGrid *gridHops = nullptr;

    // ---- Page 4, Water Profile ---------------------------------------------------
    FlexGrid *gridWater = nullptr;
    QPushButton *cmdCalcTreatment = nullptr;
    FlexGrid *gridTreatment = nullptr;

    // ---- Page 5, Carbon Dioxide --------------------------------------------------
    FancyLabel *FancyLabel7 = nullptr; // "Packaging"
    QLabel *Label12 = nullptr;         // "Method:"
    QRadioButton *optBottle = nullptr;
    QRadioButton *optKeg = nullptr;
    FancyLabel *FancyLabel8 = nullptr; // "Priming" / "Pressure"
    QLabel *Label19 = nullptr;         // "Temperature:"
    QLineEdit *txtTemp = nullptr;
    QLabel *Label13 = nullptr; // "Dilution Additions (gal):"
    QLineEdit *txtDilutions = nullptr;
    QLabel *Label14 = nullptr; // "Final Volume (gal):"
    QLineEdit *txtFinalVol = nullptr;
    QPushButton *cmdFinalVolDetails = nullptr;
    FlexGrid *gridPriming = nullptr;
    FlexGrid *gridPressure = nullptr;

    // ---- Page 6, Other Adjuncts; 7, Brew Log; 8, Misc. Notes -----------------------
    FlexGrid *gridAdjuncts = nullptr;
    FlexGrid *gridLog = nullptr;
    QCalendarWidget *MonthView1 = nullptr;
    QTextEdit *txtNotes = nullptr;
};

// What the window keeps beside its controls: identity, the accepted texts and parsed
// values of the quantity fields, the edit recording and the layout flags.
struct DocumentState {
    int Untitled_Seq_Num = 0;
    bool Changed = false;  // unsaved changes; the document sets it itself
    int StyleID = 0;       // 0 = no style; changed only by cmbStyle_Click
    int FolderID = -1;     // -1 = not stored in a folder (new or detached)
    QString Key;           // key in the main window's collection
    QString StoredName;    // returned by OrigName
    QDateTime CreatedWhen; // null = none
    bool IsSaving = false;
    bool RecordingEdits = false;         // True once the defaults are applied
    EditTracker *CompoundEdit = nullptr; // open compound edit (owned by the undo stack)
    QString EditStartText;
    // The text box EditStartText was taken from: a key released in another one, whose press
    // it never had (the box that took it has closed), records nothing.
    QPointer<QWidget> EditStartBox;
    std::unique_ptr<UndoStack> EditStack;
    // Fields, grids, the style box and the option groups by name.
    QHash<QString, QObject *> ControlRegistry;
    // Routes the window's own events (DocumentWindow.cpp); gone first when the window goes.
    QObject *WindowEvents = nullptr;
    // The control inside the window that last had the keys (KeysControl); none until the
    // window has first been brought forward, whatever the frame chose while showing it.
    QPointer<QWidget> LastKeys;
    bool HadKeys = false;
    int FrameChanging = 0; // changes of the frame's state under way (ChangeFrameState)
    // The window's size changed while a maximised window covered it: the grids of its page
    // take its width when it shows again.
    bool ColumnsStale = false;

    std::array<QString, 3> HopFormNames;
    std::array<double, 3> HopFormFactor{};

    // Last accepted texts of the quantity fields.
    QString BoilVolText;
    QString TotalVolText;
    QString FinalVolText;
    QString DilutionsText;
    QString GrainExtractText;
    QString HopExtractText;
    QString FGText;
    QString TempText;

    // Parsed values in base units (US gallons, percent, SG, degrees F, IBU).
    double BoilVolValue = 0.0;
    double TotalVolValue = 0.0;
    double FinalVolValue = 0.0;
    double DilutionsValue = 0.0;
    double GrainExtractValue = 0.0;
    double HopExtractValue = 1.0;
    double FGValue = 0.0;
    double TempValue = 0.0;
    double OGValue = 0.0;
    double BGValue = 0.0;
    double IBUValue = 0.0;

    // Header-click sort state by grid name.
    QHash<QString, GridSortState> SortState;

    // Per-page layout flags: page i must be laid out before it is shown.
    std::array<bool, DocumentPageCount> PageNeedsLayout{};

    // True while FlushEdits(true) runs: an open cell editor is checked without a message.
    bool QuietFlush = false;
};

// T itself, named so that it depends on a template's parameters: the forwarders below are
// checked only where frmDocument is complete.
template <typename T, typename... Args> struct DependentOn {
    using type = T;
};

// Forwards one member function of frmDocument (const or not) for editor code outside it.
#define MW_DOCUMENT_INSIDE(name)                                                                                       \
    template <typename... Args> decltype(auto) name(Args &&...args)                                                    \
    {                                                                                                                  \
        return WindowOf<Args...>(this).name(std::forward<Args>(args)...);                                              \
    }                                                                                                                  \
    template <typename... Args> decltype(auto) name(Args &&...args) const                                              \
    {                                                                                                                  \
        return WindowOf<Args...>(this).name(std::forward<Args>(args)...);                                              \
    }

// The controls, the state and the editor-internal members of a window, for editor code
// that is not a member of frmDocument and for tests (Inside(), editor/DocumentInside.h).
struct DocumentInside : DocumentControls, DocumentState {
    static DocumentInside &Of(frmDocument &doc);
    static const DocumentInside &Of(const frmDocument &doc);
    frmDocument &Window();
    const frmDocument &Window() const;
    template <typename... Args> static typename DependentOn<frmDocument, Args...>::type &WindowOf(DocumentInside *self)
    {
        return static_cast<typename DependentOn<frmDocument, Args...>::type &>(*self);
    }
    template <typename... Args>
    static const typename DependentOn<frmDocument, Args...>::type &WindowOf(const DocumentInside *self)
    {
        return static_cast<const typename DependentOn<frmDocument, Args...>::type &>(*self);
    }

    // frmDocument's editor-internal members used outside it.
    MW_DOCUMENT_INSIDE(AcceptedTextOf)
    MW_DOCUMENT_INSIDE(ActiveControl)
    MW_DOCUMENT_INSIDE(AfterUndoRedo)
    MW_DOCUMENT_INSIDE(BeginEdit)
    MW_DOCUMENT_INSIDE(ClosingRows)
    MW_DOCUMENT_INSIDE(cmbStyle_DropDown)
    MW_DOCUMENT_INSIDE(cmdCalcTreatment_Click)
    MW_DOCUMENT_INSIDE(cmdFinalVolDetails_Click)
    MW_DOCUMENT_INSIDE(cmdIBUDetails_Click)
    MW_DOCUMENT_INSIDE(cmdStrengthDetails_Click)
    MW_DOCUMENT_INSIDE(ContainerBox_MouseDown)
    MW_DOCUMENT_INSIDE(DeleteRowForGrid)
    MW_DOCUMENT_INSIDE(EndEdit)
    MW_DOCUMENT_INSIDE(FitPressureGrid)
    MW_DOCUMENT_INSIDE(Form_KeyDown)
    MW_DOCUMENT_INSIDE(Form_Resize)
    MW_DOCUMENT_INSIDE(GetControlObject)
    MW_DOCUMENT_INSIDE(GetControlOffset)
    MW_DOCUMENT_INSIDE(Grid_AfterEdit)
    MW_DOCUMENT_INSIDE(Grids)
    MW_DOCUMENT_INSIDE(HopFormIndex)
    MW_DOCUMENT_INSIDE(InsertRowForGrid)
    MW_DOCUMENT_INSIDE(MarkChanged)
    MW_DOCUMENT_INSIDE(RecordEdit)
    MW_DOCUMENT_INSIDE(RecordGridCellData)
    MW_DOCUMENT_INSIDE(RecordGridCellEdit)
    MW_DOCUMENT_INSIDE(RecordTextEdit)
    MW_DOCUMENT_INSIDE(RerunAfterEdit)
    MW_DOCUMENT_INSIDE(RestoreFieldText)
    MW_DOCUMENT_INSIDE(ScaleHopGrid)
    MW_DOCUMENT_INSIDE(ScaleTreatmentGrid)
    MW_DOCUMENT_INSIDE(SelectStyleIndex)
    MW_DOCUMENT_INSIDE(SetOption)
    MW_DOCUMENT_INSIDE(SetStyleID)
    MW_DOCUMENT_INSIDE(ShowIngredientChooser)
    MW_DOCUMENT_INSIDE(ShowLogCalendar)
    MW_DOCUMENT_INSIDE(SortGridRows)
    MW_DOCUMENT_INSIDE(SSTab1_Click)
    MW_DOCUMENT_INSIDE(TextField_GotFocus)
    MW_DOCUMENT_INSIDE(TextField_KeyPress)
    MW_DOCUMENT_INSIDE(TextField_KeyUp)
    MW_DOCUMENT_INSIDE(TextField_LostFocus)
    MW_DOCUMENT_INSIDE(TextField_Validate)
    MW_DOCUMENT_INSIDE(txtBoilVol_LostFocus)
    MW_DOCUMENT_INSIDE(txtExtract_LostFocus)
    MW_DOCUMENT_INSIDE(txtTemp_LostFocus)
    MW_DOCUMENT_INSIDE(txtTotalVol_LostFocus)
    MW_DOCUMENT_INSIDE(UpdateMenus)
    MW_DOCUMENT_INSIDE(UpdateUndoRedoMenu)
    MW_DOCUMENT_INSIDE(ValidateBoilVol)
    MW_DOCUMENT_INSIDE(ValidateExtractCell)
    MW_DOCUMENT_INSIDE(ValidateExtractionRate)
    MW_DOCUMENT_INSIDE(ValidateGrainCell)
    MW_DOCUMENT_INSIDE(ValidateHopExtraction)
    MW_DOCUMENT_INSIDE(ValidateTotalVol)
    MW_DOCUMENT_INSIDE(ValidateWaterCell)
    // Spelled out where callers pass braced lists.
    void OrderGrid(FlexGrid *grid, const QList<int> &rowOrder, int Col, int Skip);
    void SetCellRange(FlexGrid *grid, int row, int col, int nRows, int nCols, const std::vector<QStringList> &values,
                      bool toggleEmpty);
    bool ValidateCellRange(FlexGrid *grid, int row, int col, int nRows, int nCols,
                           const std::vector<QStringList> &values);
    static QString BoxText(const QObject *box);
    static bool IsUnchangedValue(const QVariant &oldValue, const QVariant &newValue);
    static QList<int> InvertOrder(const QList<int> &order, int offset);

    // The grids' cell validators, for the grids' table (GridDescriptions.cpp).
    using CellCheck = bool (frmDocument::*)(int, int, const QString &, bool, bool, const QString &);
    static const CellCheck GrainCellCheck, ExtractCellCheck, HopCellCheck, PrimingCellCheck, PressureCellCheck,
        TreatmentCellCheck, WaterCellCheck;
};
