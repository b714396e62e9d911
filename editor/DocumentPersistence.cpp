// Loading a document window from the recipe tables and saving it back: the window's
// fields and grid rows become a RecipeRecord (RecipeTables.h) and back again. Both ways
// walk one pairing of grid columns and record columns per grid; the same gathering
// gives the window's read-only DocumentRecord.
//
// Loading reads and checks the whole stored recipe before it touches the window, so a
// refused recipe leaves the window as it was. Saving gathers the record first, then
// replaces the stored copy in one transaction; only after the commit does anything
// outside the database (the other windows, the recent list, the tree) hear of it.
#include "editor/DocumentPersistence.h"

#include "core/MainDatabase.h"
#include "core/SharedRoutines.h"
#include "editor/DocumentHost.h"
#include "editor/DocumentInside.h"
#include "editor/DocumentRecord.h"
#include "editor/EditTracker.h"
#include "editor/GridColumns.h"
#include "editor/RecipeCalc.h"
#include "editor/UndoStack.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"
#include "platform/SystemServices.h"
#include "recipe/RecipeTables.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

Database &OpenDatabase()
{
    Database *db = MainDatabase();
    if (db == nullptr)
        throw AppError(ErrorCode::DatabaseNotOpen, QStringLiteral("frmDocument"),
                       QStringLiteral("The recipe database is not open."));
    return *db;
}

// Time stamps are kept to the second, as the database stores them.
QDateTime NowToTheSecond()
{
    QDateTime now = Now();
    return now.addMSecs(-now.time().msec());
}

// Sets a flag for the lifetime of the guard and puts the other value back after it,
// however the scope is left.
class FlagGuard
{
public:
    FlagGuard(bool &flag, bool during) : m_flag(flag), m_after(!during) { m_flag = during; }
    ~FlagGuard() { m_flag = m_after; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    bool &m_flag;
    bool m_after;
};

// ---------------------------------------------------------------- the pairings

// How a data row's cell and its column of the child table pair up.
enum class CellPairing {
    Text,      // the cell's text; a NULL leaves the cell's text as it is
    Number,    // the cell's number; a blank cell stored with 0 stays without one
    Yield,     // a number behind a computed cell, kept whatever the cell shows
    Checked,   // the check box
    HopForm,   // the form code; loading shows the form's name
    HopAmount, // the amount's letter-coded data, kept as text
};

struct CellPair {
    int GridCol;
    int RecordCol;
    CellPairing How;
};

// A grid whose data rows are the rows of a child table.
struct RowGridPairing {
    FlexGrid *DocumentControls::*Grid;
    RecipeChildTable Table;
    int RowIdColumn;
    // A Boolean column that tells this grid's rows from another grid's in the same
    // table (-1 none), and its value for this grid.
    int FlagColumn;
    bool Flag;
    // In the table's column order: loading sets a cell's text before its number.
    std::vector<CellPair> Cells;
    // What follows from the grid's rows once they are loaded.
    void (*AfterLoad)(frmDocument &doc);
};

std::vector<CellPair> FermentableCells()
{
    using C = CellPairing;
    return {{FermentableCol::Name, gcNAME, C::Text},
            {FermentableCol::Amount, gcAMOUNT, C::Text},
            {FermentableCol::Amount, gcAMOUNT_DATA, C::Number},
            {FermentableCol::PPG, gcPPG, C::Text},
            {FermentableCol::PPG, gcPPG_DATA, C::Number},
            {FermentableCol::Lovibond, gcCOLOR, C::Text},
            {FermentableCol::Lovibond, gcCOLOR_DATA, C::Number}};
}

std::vector<CellPair> SaltCells()
{
    using C = CellPairing;
    std::vector<CellPair> cells = {{TreatmentCol::Salt, scNAME, C::Text},
                                   {TreatmentCol::Grams, scAMOUNT, C::Text},
                                   {TreatmentCol::Grams, scAMOUNT_DATA, C::Number}};
    for (int i = 0; i < IonCount; ++i)
        cells.push_back({TreatmentCol::FirstIon + i, scCA + i, C::Yield});
    return cells;
}

const std::vector<RowGridPairing> &RowGrids()
{
    using C = CellPairing;
    static const std::vector<RowGridPairing> grids = {
        {&DocumentControls::gridGrain, ctGrains, gcROW_ID, gcGRAIN, true, FermentableCells(),
         [](frmDocument &doc) {
             RecalcAllHCU(doc, Inside(doc).gridGrain);
             RecalcAllPoints(doc, Inside(doc).gridGrain, true);
             UpdateAmountTotal(doc, Inside(doc).gridGrain);
         }},
        {&DocumentControls::gridExtract, ctGrains, gcROW_ID, gcGRAIN, false, FermentableCells(),
         [](frmDocument &doc) {
             RecalcAllHCU(doc, Inside(doc).gridExtract);
             RecalcAllPoints(doc, Inside(doc).gridExtract, false);
             UpdateAmountTotal(doc, Inside(doc).gridExtract);
             CalcColor(doc);
         }},
        {&DocumentControls::gridHops,
         ctHops,
         hcROW_ID,
         -1,
         false,
         {{HopCol::Variety, hcNAME, C::Text},
          {HopCol::Form, hcHOP_FORM, C::HopForm},
          {HopCol::Socks, hcHOP_SOCK, C::Checked},
          {HopCol::Amount, hcAMOUNT, C::Text},
          {HopCol::Amount, hcAMOUNT_DATA, C::HopAmount},
          {HopCol::AA, hcAA, C::Text},
          {HopCol::AA, hcAA_DATA, C::Number},
          {HopCol::Time, hcDURATION, C::Text},
          {HopCol::Time, hcDURATION_DATA, C::Number},
          {HopCol::DryHopped, hcDRY, C::Checked}},
         [](frmDocument &doc) {
             RecalcAllHops(doc);
             UpdateAmountTotal(doc, Inside(doc).gridHops);
         }},
        {&DocumentControls::gridTreatment, ctSalts, scROW_ID, -1, false, SaltCells(),
         [](frmDocument &doc) { RecalcAllTreatment(doc); }},
        {&DocumentControls::gridPriming,
         ctSugars,
         ucROW_ID,
         -1,
         false,
         {{PrimingCol::Sugar, ucNAME, C::Text},
          {PrimingCol::Fermentable, ucFERMENT, C::Text},
          {PrimingCol::Fermentable, ucFERMENT_DATA, C::Number},
          {PrimingCol::Amount, ucAMOUNT, C::Text},
          {PrimingCol::Amount, ucAMOUNT_DATA, C::Number}},
         [](frmDocument &doc) { RecalcAllPriming(doc); }},
        {&DocumentControls::gridAdjuncts,
         ctAdjuncts,
         acROW_ID,
         -1,
         false,
         {{AdjunctCol::Name, acNAME, C::Text},
          {AdjunctCol::Amount, acAMOUNT, C::Text},
          {AdjunctCol::Time, acDURATION, C::Text},
          {AdjunctCol::WhenAdded, acWHEN, C::Text}},
         nullptr},
        {&DocumentControls::gridLog,
         ctLog,
         lcROW_ID,
         -1,
         false,
         {{LogCol::Date, lcLOGDATE, C::Text}, {LogCol::Action, lcACTION, C::Text}, {LogCol::Notes, lcNOTES, C::Text}},
         nullptr},
    };
    return grids;
}

// How a cell of a grid with fixed rows pairs up with a column of the recipe row itself.
enum class FixedPairing {
    Text,         // the text; loading shows the stored text, "" for NULL
    NumberOrNull, // the text as a number, NULL when blank; loading shows it
    Number,       // the cell's number; loading sets it, 0 for NULL
};

struct FixedCellPair {
    FlexGrid *DocumentControls::*Grid;
    int Row;
    int Col;
    RecipesColumn Column;
    FixedPairing How;
};

// The water profiles and the keg's pressure, kept in the recipe row.
const std::vector<FixedCellPair> &FixedCells()
{
    static const std::vector<FixedCellPair> cells = [] {
        using F = FixedPairing;
        // The pressure first: saving names the first cell it refuses.
        std::vector<FixedCellPair> c = {
            {&DocumentControls::gridPressure, PressureRow::Keg, PressureCol::Pressure, rcKEG_PSI, F::Text},
            {&DocumentControls::gridPressure, PressureRow::Keg, PressureCol::Pressure, rcKEG_PSI_DATA, F::Number},
            {&DocumentControls::gridPressure, PressureRow::Keg, PressureCol::CO2, rcKEG_VOLS, F::NumberOrNull},
            {&DocumentControls::gridWater, WaterRow::Source, WaterCol::Profile, rcSRC_PROFILE_NAME, F::Text},
            {&DocumentControls::gridWater, WaterRow::Target, WaterCol::Profile, rcTRG_PROFILE_NAME, F::Text},
        };
        for (int i = 0; i < IonCount; ++i) {
            c.push_back({&DocumentControls::gridWater, WaterRow::Source, WaterCol::FirstIon + i,
                         RecipesColumn(rcSRC_CA + i), F::NumberOrNull});
            c.push_back({&DocumentControls::gridWater, WaterRow::Target, WaterCol::FirstIon + i,
                         RecipesColumn(rcTRG_CA + i), F::NumberOrNull});
        }
        return c;
    }();
    return cells;
}

// ---------------------------------------------------------------- window -> record

// Saving stores texts without the blanks at their ends (tabs and line breaks at the ends
// of the notes are the brewer's); the record handed to readers keeps them as shown.
enum class TextForm { AsShown, AsStored };

QVariant Text(const QString &text, TextForm form)
{
    return form == TextForm::AsStored ? TrimBlanks(text) : text;
}

// A cell's data value as a number; 0 when it holds none.
double GridNumber(const FlexGrid *grid, int row, int col)
{
    const QVariant data = grid->CellData(row, col);
    if (data.isNull() || !data.isValid())
        return 0.0;
    bool ok = false;
    double value = data.toDouble(&ok);
    if (data.typeId() == QMetaType::QString)
        ok = NumberText::TryParse(data.toString(), value);
    return ok && std::isfinite(value) ? value : 0.0;
}

// A cell whose text is stored as a number: NULL when blank; refused when not numeric,
// which only saving checks (the record as shown leaves it NULL).
QVariant CellNumberOrNull(const FlexGrid *grid, int row, int col, TextForm form)
{
    const QString text = grid->TextMatrix(row, col);
    if (text.trimmed().isEmpty())
        return QVariant();
    double value = 0;
    if (!NumberText::TryParse(text, value) || !std::isfinite(value)) {
        if (form == TextForm::AsShown)
            return QVariant();
        QString where = grid->TextMatrix(0, col);
        if (grid->FixedCols() > 0)
            where = grid->TextMatrix(row, WaterCol::Label) + QStringLiteral(", ") + where;
        throw RecipeDataError(QStringLiteral("frmDocument.Save"),
                              QStringLiteral("%1: '%2' is not a number.").arg(where, text.trimmed()));
    }
    return value;
}

// The hop amount data as text: ounces as a plain number, or "A"/"I" and a number.
QString HopAmountText(const FlexGrid *grid, int row, int col)
{
    const QVariant data = grid->CellData(row, col);
    if (data.isNull() || !data.isValid())
        return QString();
    if (data.typeId() == QMetaType::QString)
        return data.toString();
    bool ok = false;
    const double value = data.toDouble(&ok);
    return ok ? NumberText::Shortest(value) : data.toString();
}

int HopFormCode(const FlexGrid *grid, int row, int col)
{
    const QVariant data = grid->CellData(row, col);
    bool ok = false;
    double value = data.toDouble(&ok);
    if (data.typeId() == QMetaType::QString)
        ok = NumberText::TryParse(data.toString(), value);
    if (!ok || !std::isfinite(value))
        return 0;
    const long code = std::lround(value);
    return code >= 0 && code <= 2 ? int(code) : 0;
}

QVariant GatherCell(const FlexGrid *grid, int r, const CellPair &cell, TextForm form)
{
    switch (cell.How) {
    case CellPairing::Text:
        return Text(grid->TextMatrix(r, cell.GridCol), form);
    case CellPairing::Number:
    case CellPairing::Yield:
        return GridNumber(grid, r, cell.GridCol);
    case CellPairing::Checked:
        return grid->CellChecked(r, cell.GridCol) == flexChecked;
    case CellPairing::HopForm:
        return qint64(HopFormCode(grid, r, cell.GridCol));
    case CellPairing::HopAmount:
        return HopAmountText(grid, r, cell.GridCol);
    }
    return QVariant();
}

QVariant GatherFixedCell(const FlexGrid *grid, const FixedCellPair &cell, TextForm form)
{
    switch (cell.How) {
    case FixedPairing::Text:
        return Text(grid->TextMatrix(cell.Row, cell.Col), form);
    case FixedPairing::NumberOrNull:
        return CellNumberOrNull(grid, cell.Row, cell.Col, form);
    case FixedPairing::Number:
        return GridNumber(grid, cell.Row, cell.Col);
    }
    return QVariant();
}

// The window's fields and grid rows as a record: the one gathering behind saving and
// the record readers get.
DocumentRecord GatherDocument(const frmDocument &doc, TextForm form, const QDateTime &created,
                              const QDateTime &modified)
{
    const auto text = [form](const QString &t) { return Text(t, form); };
    DocumentRecord out;
    RecipeRecord &rec = out.Recipe;
    rec[rcNAME] = text(Inside(doc).txtName->text());
    rec[rcSTYLE_ID] = qint64(Inside(doc).StyleID);
    rec[rcFOLDER_ID] = qint64(Inside(doc).FolderID);
    if (created.isValid())
        rec[rcCREATED_WHEN] = created;
    if (modified.isValid())
        rec[rcMODIFIED_WHEN] = modified;
    rec[rcBV] = text(Inside(doc).txtBoilVol->text());
    rec[rcBV_DATA] = Inside(doc).BoilVolValue;
    rec[rcTV] = text(Inside(doc).txtTotalVol->text());
    rec[rcTV_DATA] = Inside(doc).TotalVolValue;
    rec[rcDILUTIONS] = text(Inside(doc).txtDilutions->text());
    rec[rcDILUTIONS_DATA] = Inside(doc).DilutionsValue;
    rec[rcFV] = text(Inside(doc).txtFinalVol->text());
    rec[rcFV_DATA] = Inside(doc).FinalVolValue;
    rec[rcBG] = text(Inside(doc).txtBG->text());
    rec[rcBG_DATA] = Inside(doc).BGValue;
    rec[rcOG] = text(Inside(doc).txtOG->text());
    rec[rcOG_DATA] = Inside(doc).OGValue;
    rec[rcFG] = text(Inside(doc).txtFG->text());
    rec[rcFG_DATA] = Inside(doc).FGValue;
    rec[rcABV] = text(Inside(doc).txtABV->text());
    rec[rcCOLOR] = text(Inside(doc).txtColor->text());
    rec[rcIBU] = text(Inside(doc).txtIBU->text());
    rec[rcNOTES] = text(Inside(doc).txtNotes->toPlainText());
    rec[rcNUMBATCHES] = text(Inside(doc).txtNumBatches->text());
    rec[rcGRAIN_EXTRACT] = text(Inside(doc).txtExtract->text());
    rec[rcGRAIN_EXTRACT_DATA] = Inside(doc).GrainExtractValue;
    rec[rcIBU_METHOD] = qint64(Inside(doc).optTinseth->isChecked() ? 0 : Inside(doc).optRager->isChecked() ? 1 : 2);
    rec[rcHOP_EXTRACT] = text(Inside(doc).txtHopExtraction->text());
    rec[rcHOP_EXTRACT_DATA] = Inside(doc).HopExtractValue;
    rec[rcBOTTLED] = Inside(doc).optBottle->isChecked();
    rec[rcTEMPERATURE] = text(Inside(doc).txtTemp->text());
    rec[rcTEMPERATURE_DATA] = Inside(doc).TempValue;
    rec[rcCO2_VOLS] = text(Inside(doc).txtCO2->text());
    for (const FixedCellPair &cell : FixedCells())
        rec[cell.Column] = GatherFixedCell(Inside(doc).*cell.Grid, cell, form);

    for (const RowGridPairing &g : RowGrids()) {
        const FlexGrid *grid = Inside(doc).*g.Grid;
        const int last = grid->Rows() - 1 - Inside(doc).ClosingRows(grid);
        for (int r = grid->FixedRows(); r <= last; ++r) {
            RecipeRow &row = rec.AddRow(g.Table);
            if (g.FlagColumn >= 0)
                row[size_t(g.FlagColumn)] = g.Flag;
            row[size_t(g.RowIdColumn)] = qint64(r - grid->FixedRows());
            for (const CellPair &cell : g.Cells)
                row[size_t(cell.RecordCol)] = GatherCell(grid, r, cell, form);
        }
    }

    out.BeerName = doc.BeerName();
    out.BeerStyle = doc.BeerStyle();
    out.Swatch = SwatchColor(doc);
    const FlexGrid *hops = Inside(doc).gridHops;
    for (int r = hops->FixedRows(); r <= hops->Rows() - 1 - Inside(doc).ClosingRows(hops); ++r)
        out.HopForms.push_back(hops->TextMatrix(r, HopCol::Form));
    return out;
}

// ---------------------------------------------------------------- record -> window

QString StoredText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return NumberText::Shortest(v.toDouble());
    return v.toString();
}

void SetTextIf(QLineEdit *field, const QVariant &v)
{
    if (!v.isNull())
        field->setText(v.toString());
}

// A quantity field: text if stored, the remembered text from the field, the value if stored.
void LoadQuantity(QLineEdit *field, QString &acceptedText, double &value, const QVariant &text, const QVariant &data)
{
    SetTextIf(field, text);
    acceptedText = field->text();
    if (!data.isNull())
        value = data.toDouble();
}

void LoadCell(const frmDocument &doc, FlexGrid *grid, int r, const CellPair &cell, const QVariant &v)
{
    const int col = cell.GridCol;
    switch (cell.How) {
    case CellPairing::Text:
        if (!v.isNull())
            grid->SetTextMatrix(r, col, v.toString());
        break;
    case CellPairing::Number:
        // A blank cell stored with the data 0 stays without data, as a blank cell is made.
        if (!v.isNull() && !(v.toDouble() == 0.0 && grid->TextMatrix(r, col).trimmed().isEmpty()))
            grid->SetCellData(r, col, v.toDouble());
        break;
    case CellPairing::Yield:
        if (!v.isNull())
            grid->SetCellData(r, col, v.toDouble());
        break;
    case CellPairing::Checked:
        if (!v.isNull())
            grid->SetCellChecked(r, col, v.toBool() ? flexChecked : flexUnchecked);
        break;
    case CellPairing::HopForm: {
        const int form = v.isNull() ? 0 : int(v.toLongLong());
        grid->SetTextMatrix(r, col, Inside(doc).HopFormNames[size_t(form)]);
        grid->SetCellData(r, col, form);
        break;
    }
    case CellPairing::HopAmount:
        if (!v.toString().isEmpty())
            grid->SetCellData(r, col, v.toString());
        break;
    }
}

void LoadFixedCell(FlexGrid *grid, const FixedCellPair &cell, const QVariant &v)
{
    if (cell.How == FixedPairing::Number)
        grid->SetCellData(cell.Row, cell.Col, v.isNull() ? 0.0 : v.toDouble());
    else
        grid->SetTextMatrix(cell.Row, cell.Col, StoredText(v));
}

// Rows of one grid, placed one after another from the first data row in the order of
// their ROW_IDs: a gap in the numbers leaves no blank row behind. New rows go in at the
// bottom (above the closing rows), so the load is linear in the rows stored.
template <typename Fill>
void LoadRows(frmDocument &doc, FlexGrid *grid, const std::vector<const RecipeRow *> &rows, int rowIdColumn, Fill fill)
{
    std::vector<const RecipeRow *> ordered = rows;
    std::stable_sort(ordered.begin(), ordered.end(), [rowIdColumn](const RecipeRow *a, const RecipeRow *b) {
        return (*a)[size_t(rowIdColumn)].toLongLong() < (*b)[size_t(rowIdColumn)].toLongLong();
    });
    const int first = grid->FixedRows();
    const int missing = int(ordered.size()) - (grid->Rows() - first - Inside(doc).ClosingRows(grid));
    if (missing > 0) {
        // One row as row insertion makes it (looks, defaults), then copies of it.
        grid->SetRow(grid->Rows() - 1);
        AddBlankDataRow(doc, grid);
        grid->Data().DuplicateRow(grid->Row(), missing - 1);
    }
    int r = first;
    for (const RecipeRow *row : ordered)
        fill(r++, *row);
    if (grid->Rows() > first)
        grid->Select(first, 0, first, 0);
}

void ApplyRecipe(frmDocument &doc, const RecipeRecord &rec)
{
    // Who the recipe is: its name, creation time, folder and style.
    Inside(doc).CreatedWhen = rec[rcCREATED_WHEN].isNull() ? QDateTime() : rec[rcCREATED_WHEN].toDateTime();
    SetTextIf(Inside(doc).txtName, rec[rcNAME]);
    if (!rec[rcFOLDER_ID].isNull())
        Inside(doc).FolderID = int(rec[rcFOLDER_ID].toLongLong());
    if (!rec[rcSTYLE_ID].isNull())
        Inside(doc).SetStyleID(int(rec[rcSTYLE_ID].toLongLong()));

    // The fields, each with the number stored beside its text.
    LoadQuantity(Inside(doc).txtBoilVol, Inside(doc).BoilVolText, Inside(doc).BoilVolValue, rec[rcBV], rec[rcBV_DATA]);
    SetTextIf(Inside(doc).txtTotalVol, rec[rcTV]);
    Inside(doc).TotalVolText = Inside(doc).txtTotalVol->text();
    Inside(doc).cmdCalcTreatment->setEnabled(!Inside(doc).txtTotalVol->text().trimmed().isEmpty());
    if (!rec[rcTV_DATA].isNull())
        Inside(doc).TotalVolValue = rec[rcTV_DATA].toDouble();
    LoadQuantity(Inside(doc).txtDilutions, Inside(doc).DilutionsText, Inside(doc).DilutionsValue, rec[rcDILUTIONS],
                 rec[rcDILUTIONS_DATA]);
    LoadQuantity(Inside(doc).txtFinalVol, Inside(doc).FinalVolText, Inside(doc).FinalVolValue, rec[rcFV],
                 rec[rcFV_DATA]);
    SetTextIf(Inside(doc).txtBG, rec[rcBG]);
    if (!rec[rcBG_DATA].isNull())
        Inside(doc).BGValue = rec[rcBG_DATA].toDouble();
    SetTextIf(Inside(doc).txtOG, rec[rcOG]);
    if (!rec[rcOG_DATA].isNull())
        Inside(doc).OGValue = rec[rcOG_DATA].toDouble();
    LoadQuantity(Inside(doc).txtFG, Inside(doc).FGText, Inside(doc).FGValue, rec[rcFG], rec[rcFG_DATA]);
    SetTextIf(Inside(doc).txtABV, rec[rcABV]);
    SetTextIf(Inside(doc).txtColor, rec[rcCOLOR]);
    SetTextIf(Inside(doc).txtIBU, rec[rcIBU]);
    SetTextIf(Inside(doc).txtCO2, rec[rcCO2_VOLS]);
    if (!rec[rcNOTES].isNull())
        Inside(doc).txtNotes->setPlainText(rec[rcNOTES].toString());
    SetTextIf(Inside(doc).txtNumBatches, rec[rcNUMBATCHES]);
    LoadQuantity(Inside(doc).txtExtract, Inside(doc).GrainExtractText, Inside(doc).GrainExtractValue,
                 rec[rcGRAIN_EXTRACT], rec[rcGRAIN_EXTRACT_DATA]);

    // The options. BOTTLED was checked on reading; an IBU_METHOD outside 0 to 2 selects
    // no method at all.
    if (!rec[rcIBU_METHOD].isNull()) {
        QRadioButton *const methods[3] = {Inside(doc).optTinseth, Inside(doc).optRager, Inside(doc).optGaretz};
        const qint64 method = rec[rcIBU_METHOD].toLongLong();
        if (method >= 0 && method <= 2) {
            Inside(doc).SetOption(methods[method]);
        } else {
            for (QRadioButton *option : methods) {
                const QSignalBlocker quiet(option);
                option->setAutoExclusive(false);
                option->setChecked(false);
                option->setAutoExclusive(true);
            }
        }
    }
    LoadQuantity(Inside(doc).txtHopExtraction, Inside(doc).HopExtractText, Inside(doc).HopExtractValue,
                 rec[rcHOP_EXTRACT], rec[rcHOP_EXTRACT_DATA]);
    if (!rec[rcBOTTLED].isNull())
        Inside(doc).SetOption(rec[rcBOTTLED].toBool() ? Inside(doc).optBottle : Inside(doc).optKeg);
    LoadQuantity(Inside(doc).txtTemp, Inside(doc).TempText, Inside(doc).TempValue, rec[rcTEMPERATURE],
                 rec[rcTEMPERATURE_DATA]);

    // The water profiles and the keg's pressure are kept in the recipe row itself.
    for (const FixedCellPair &cell : FixedCells())
        LoadFixedCell(Inside(doc).*cell.Grid, cell, rec[cell.Column]);

    // Figures that follow from those fields alone, before any child row arrives.
    CalcResidualCO2(doc);
    CalcWaterNeeded(doc);

    // Child rows, grid by grid, each followed by its recalculation.
    for (const RowGridPairing &g : RowGrids()) {
        FlexGrid *grid = Inside(doc).*g.Grid;
        std::vector<const RecipeRow *> rows;
        for (const RecipeRow &row : rec.Rows[size_t(g.Table)]) {
            if (g.FlagColumn < 0 || row[size_t(g.FlagColumn)].toBool() == g.Flag)
                rows.push_back(&row);
        }
        LoadRows(doc, grid, rows, g.RowIdColumn, [&doc, grid, &g](int r, const RecipeRow &row) {
            for (const CellPair &cell : g.Cells)
                LoadCell(doc, grid, r, cell, row[size_t(cell.RecordCol)]);
        });
        if (g.AfterLoad)
            g.AfterLoad(doc);
    }
}

int AskOverwrite(const QString &name)
{
    return MsgBox(QStringLiteral("Another recipe named '") + name
                      + QStringLiteral("' already exists.\r\nOverwrite it?"),
                  vbYesNo + vbQuestion, QStringLiteral("Overwrite existing recipe?"));
}

} // namespace

bool frmDocument::OpenRecipe(const QString &Name)
{
    std::optional<RecipeRecord> record;
    try {
        record = ReadRecipe(OpenDatabase(), Name);
    } catch (const RecipeDataError &e) {
        MsgBox(QStringLiteral("Recipe '") + Name + QStringLiteral("' could not be opened:\r\n") + e.detail(),
               vbOKOnly + vbExclamation, QStringLiteral("Could not open recipe"));
        return false;
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("Recipe '") + Name + QStringLiteral("' could not be opened:\r\n") + e.description(),
               vbOKOnly + vbExclamation, QStringLiteral("Could not open recipe"));
        return false;
    }
    if (!record) {
        MsgBox(QStringLiteral("Recipe '") + Name + QStringLiteral("' no longer exists!"), vbOKOnly + vbExclamation,
               QStringLiteral("Could not find recipe"));
        return false;
    }

    {
        // Nothing of the load is an undo step, and recording is back on however it ends.
        const FlagGuard notRecording(RecordingEdits, false);
        try {
            ApplyRecipe(*this, *record);
        } catch (const AppError &e) {
            // Partly filled: the caller closes the window.
            MsgBox(QStringLiteral("Recipe '") + Name + QStringLiteral("' could not be opened:\r\n") + e.description(),
                   vbOKOnly + vbExclamation, QStringLiteral("Could not open recipe"));
            return false;
        }

        // A recipe just opened is unchanged; the detail buttons follow the figures it brought.
        Changed = false;
        Host().EnableSave(false);
        Host().AddToMRU(RecipeNameKey(txtName->text()));
        cmdStrengthDetails->setEnabled(!txtOG->text().isEmpty() && !txtFG->text().isEmpty());
        cmdFinalVolDetails->setEnabled(!txtABV->text().isEmpty());
        cmdIBUDetails->setEnabled(!txtIBU->text().isEmpty());
        StoredName = txtName->text();
    }
    return true;
}

bool frmDocument::Save(bool Copy, bool ForceIt, bool KeepUndoHistory)
{
    Database &db = OpenDatabase();
    const QString name = RecipeNameKey(txtName->text());
    if (name.isEmpty())
        throw RecipeDataError(QStringLiteral("frmDocument.Save"), QStringLiteral("The recipe has no name."));
    const QString oldName = RecipeNameKey(StoredName);
    const bool sameName = SameRecipeName(oldName, name);

    // Another stored recipe of the new name is overwritten only when allowed.
    const bool conflict = !sameName && FindRecipeId(db, name).has_value();
    if (conflict && !ForceIt && AskOverwrite(name) != vbYes)
        return false;
    // Save As under the same name replaces the stored copy: ask as well.
    const bool replaceOwn = !Copy || sameName;
    if (Copy && sameName && !ForceIt && AskOverwrite(name) != vbYes)
        return false;

    // Everything is gathered first; then the stored copies are replaced together.
    const QDateTime now = NowToTheSecond();
    const QDateTime created = CreatedWhen.isValid() ? CreatedWhen : now;
    const RecipeRecord record = GatherDocument(*this, TextForm::AsStored, created, now).Recipe;

    std::optional<QString> deletedOther;
    std::optional<QString> deletedOwn;
    {
        Transaction tx(db);
        if (conflict)
            deletedOther = DeleteRecipeRecords(db, name);
        if (replaceOwn && !oldName.isEmpty())
            deletedOwn = DeleteRecipeRecords(db, oldName);
        InsertRecipe(db, record);
        tx.commit();
    }

    // The database holds the new copy; now tell the rest of the program.
    DocumentHost &host = Host();
    if (deletedOther)
        host.AnnounceRecipeDeleted(*deletedOther);
    if (deletedOwn) {
        const FlagGuard saving(IsSaving, true);
        host.AnnounceRecipeDeleted(*deletedOwn);
    }

    // The window now shows the stored copy: unchanged, under its stored name, in the
    // recent list and the library.
    CreatedWhen = created;
    StoredName = txtName->text();
    Changed = false;
    if (EditStack && !KeepUndoHistory)
        EditStack->Clear();
    host.EnableSave(false);
    host.CheckEnableDelete();
    UpdateUndoRedoMenu();
    host.AddToMRU(name);
    host.AddRecipeNodesByName(name, FolderID, StyleID);
    return true;
}

bool frmDocument::SaveRecipeAs(const QString &Name, int NewFolderID, bool ForceIt)
{
    const QString oldText = txtName->text();
    const int oldFolder = FolderID;
    const QDateTime oldCreated = CreatedWhen;
    const bool oldChanged = Changed;
    auto restore = [&] {
        if (txtName->text() != oldText)
            txtName->setText(oldText);
        FolderID = oldFolder;
        CreatedWhen = oldCreated;
        Changed = oldChanged;
        if (Host().ActiveChild() == this)
            Host().EnableSave(Changed);
    };

    txtName->setText(Name);
    FolderID = NewFolderID;
    CreatedWhen = NowToTheSecond();
    bool saved = false;
    try {
        saved = Save(true, ForceIt);
    } catch (...) {
        restore();
        throw;
    }
    if (!saved)
        restore();
    return saved;
}

DocumentRecord frmDocument::Record() const
{
    return GatherDocument(*this, TextForm::AsShown, CreatedWhen, QDateTime());
}

void frmDocument::NotifyRecipeDeleted(const QString &Name)
{
    if (!RecipeNameKey(StoredName).isEmpty() && SameRecipeName(Name, StoredName))
        DetachFromDatabase();
}

void frmDocument::DetachFromDatabase()
{
    if (IsSaving)
        return;
    FolderID = -1;
    StoredName.clear();
    Changed = true;
    if (Host().ActiveChild() == this)
        Host().EnableSave(true);
}

void AddBlankDataRow(frmDocument &doc, FlexGrid *grid)
{
    const int before = grid->Rows();
    Inside(doc).InsertRowForGrid(grid);
    if (grid->Rows() != before + 1)
        throw AppError(ErrorCode::RowNotAdded, QStringLiteral("frmDocument.AddBlankDataRow"),
                       QStringLiteral("A row could not be added to %1.").arg(grid->objectName()));
}
