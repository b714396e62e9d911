// Loading a document window from the recipe tables and saving it back: the window's
// fields and grid rows become a RecipeRecord (RecipeTables.h) and back again.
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
#include "editor/EditTracker.h"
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
        throw AppError(1002, QStringLiteral("frmDocument"), QStringLiteral("The recipe database is not open."));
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

// ---------------------------------------------------------------- window -> record

// Blanks only: tabs and line breaks at the ends of the notes are the brewer's.
QVariant Text(const QString &text)
{
    return TrimBlanks(text);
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

// A cell whose text is stored as a number: NULL when blank, refused when not numeric.
QVariant CellNumberOrNull(const FlexGrid *grid, int row, int col)
{
    const QString text = grid->TextMatrix(row, col);
    if (text.trimmed().isEmpty())
        return QVariant();
    double value = 0;
    if (!NumberText::TryParse(text, value) || !std::isfinite(value)) {
        QString where = grid->TextMatrix(0, col);
        if (grid->FixedCols() > 0)
            where = grid->TextMatrix(row, 0) + QStringLiteral(", ") + where;
        throw RecipeDataError(QStringLiteral("frmDocument.Save"),
                              QStringLiteral("%1: '%2' is not a number.").arg(where, text.trimmed()));
    }
    return value;
}

// The hop amount data as text: ounces as a plain number, or "A"/"I" and a number.
QString HopAmountData(const FlexGrid *grid, int row)
{
    const QVariant data = grid->CellData(row, 4);
    if (data.isNull() || !data.isValid())
        return QString();
    if (data.typeId() == QMetaType::QString)
        return data.toString();
    bool ok = false;
    const double value = data.toDouble(&ok);
    return ok ? NumberText::Shortest(value) : data.toString();
}

int HopFormCode(const FlexGrid *grid, int row)
{
    const QVariant data = grid->CellData(row, 2);
    bool ok = false;
    double value = data.toDouble(&ok);
    if (data.typeId() == QMetaType::QString)
        ok = NumberText::TryParse(data.toString(), value);
    if (!ok || !std::isfinite(value))
        return 0;
    const long code = std::lround(value);
    return code >= 0 && code <= 2 ? int(code) : 0;
}

void GatherGrainRows(RecipeRecord &record, const FlexGrid *grid, bool grain)
{
    for (int r = grid->FixedRows(); r <= grid->Rows() - 2; ++r) {
        RecipeRow &row = record.AddRow(ctGrains);
        row[gcGRAIN] = grain;
        row[gcROW_ID] = qint64(r - grid->FixedRows());
        row[gcNAME] = Text(grid->TextMatrix(r, 0));
        row[gcAMOUNT] = Text(grid->TextMatrix(r, 1));
        row[gcAMOUNT_DATA] = GridNumber(grid, r, 1);
        row[gcPPG] = Text(grid->TextMatrix(r, 2));
        row[gcPPG_DATA] = GridNumber(grid, r, 2);
        row[gcCOLOR] = Text(grid->TextMatrix(r, 4));
        row[gcCOLOR_DATA] = GridNumber(grid, r, 4);
    }
}

RecipeRecord GatherRecipe(const frmDocument &doc, const QDateTime &created, const QDateTime &modified)
{
    RecipeRecord rec;
    rec[rcNAME] = Text(Inside(doc).txtName->text());
    rec[rcSTYLE_ID] = qint64(Inside(doc).StyleID);
    rec[rcFOLDER_ID] = qint64(Inside(doc).FolderID);
    rec[rcCREATED_WHEN] = created;
    rec[rcMODIFIED_WHEN] = modified;
    rec[rcBV] = Text(Inside(doc).txtBoilVol->text());
    rec[rcBV_DATA] = Inside(doc).BoilVolValue;
    rec[rcTV] = Text(Inside(doc).txtTotalVol->text());
    rec[rcTV_DATA] = Inside(doc).TotalVolValue;
    rec[rcDILUTIONS] = Text(Inside(doc).txtDilutions->text());
    rec[rcDILUTIONS_DATA] = Inside(doc).DilutionsValue;
    rec[rcFV] = Text(Inside(doc).txtFinalVol->text());
    rec[rcFV_DATA] = Inside(doc).FinalVolValue;
    rec[rcBG] = Text(Inside(doc).txtBG->text());
    rec[rcBG_DATA] = Inside(doc).BGValue;
    rec[rcOG] = Text(Inside(doc).txtOG->text());
    rec[rcOG_DATA] = Inside(doc).OGValue;
    rec[rcFG] = Text(Inside(doc).txtFG->text());
    rec[rcFG_DATA] = Inside(doc).FGValue;
    rec[rcABV] = Text(Inside(doc).txtABV->text());
    rec[rcCOLOR] = Text(Inside(doc).txtColor->text());
    rec[rcIBU] = Text(Inside(doc).txtIBU->text());
    rec[rcNOTES] = Text(Inside(doc).txtNotes->toPlainText());
    rec[rcNUMBATCHES] = Text(Inside(doc).txtNumBatches->text());
    rec[rcGRAIN_EXTRACT] = Text(Inside(doc).txtExtract->text());
    rec[rcGRAIN_EXTRACT_DATA] = Inside(doc).GrainExtractValue;
    rec[rcIBU_METHOD] = qint64(Inside(doc).optTinseth->isChecked() ? 0 : Inside(doc).optRager->isChecked() ? 1 : 2);
    rec[rcHOP_EXTRACT] = Text(Inside(doc).txtHopExtraction->text());
    rec[rcHOP_EXTRACT_DATA] = Inside(doc).HopExtractValue;
    rec[rcBOTTLED] = Inside(doc).optBottle->isChecked();
    rec[rcKEG_PSI] = Text(Inside(doc).gridPressure->TextMatrix(1, 0));
    rec[rcKEG_PSI_DATA] = GridNumber(Inside(doc).gridPressure, 1, 0);
    rec[rcKEG_VOLS] = CellNumberOrNull(Inside(doc).gridPressure, 1, 1);
    rec[rcTEMPERATURE] = Text(Inside(doc).txtTemp->text());
    rec[rcTEMPERATURE_DATA] = Inside(doc).TempValue;
    rec[rcCO2_VOLS] = Text(Inside(doc).txtCO2->text());
    rec[rcSRC_PROFILE_NAME] = Text(Inside(doc).gridWater->TextMatrix(1, 1));
    rec[rcTRG_PROFILE_NAME] = Text(Inside(doc).gridWater->TextMatrix(2, 1));
    for (int i = 0; i < 6; ++i) {
        rec[RecipesColumn(rcSRC_CA + i)] = CellNumberOrNull(Inside(doc).gridWater, 1, 2 + i);
        rec[RecipesColumn(rcTRG_CA + i)] = CellNumberOrNull(Inside(doc).gridWater, 2, 2 + i);
    }

    GatherGrainRows(rec, Inside(doc).gridGrain, true);
    GatherGrainRows(rec, Inside(doc).gridExtract, false);

    const FlexGrid *hops = Inside(doc).gridHops;
    for (int r = hops->FixedRows(); r <= hops->Rows() - 2; ++r) {
        RecipeRow &row = rec.AddRow(ctHops);
        row[hcROW_ID] = qint64(r - hops->FixedRows());
        row[hcNAME] = Text(hops->TextMatrix(r, 0));
        row[hcHOP_FORM] = qint64(HopFormCode(hops, r));
        row[hcHOP_SOCK] = hops->CellChecked(r, 3) == flexChecked;
        row[hcAMOUNT] = Text(hops->TextMatrix(r, 4));
        row[hcAMOUNT_DATA] = HopAmountData(hops, r);
        row[hcAA] = Text(hops->TextMatrix(r, 1));
        row[hcAA_DATA] = GridNumber(hops, r, 1);
        row[hcDURATION] = Text(hops->TextMatrix(r, 6));
        row[hcDURATION_DATA] = GridNumber(hops, r, 6);
        row[hcDRY] = hops->CellChecked(r, 5) == flexChecked;
    }

    const FlexGrid *salts = Inside(doc).gridTreatment;
    for (int r = salts->FixedRows(); r <= salts->Rows() - 1; ++r) {
        RecipeRow &row = rec.AddRow(ctSalts);
        row[scROW_ID] = qint64(r - salts->FixedRows());
        row[scNAME] = Text(salts->TextMatrix(r, 0));
        row[scAMOUNT] = Text(salts->TextMatrix(r, 1));
        row[scAMOUNT_DATA] = GridNumber(salts, r, 1);
        for (int i = 0; i < 6; ++i)
            row[size_t(scCA + i)] = GridNumber(salts, r, 2 + i);
    }

    const FlexGrid *sugars = Inside(doc).gridPriming;
    for (int r = sugars->FixedRows(); r <= sugars->Rows() - 3; ++r) {
        RecipeRow &row = rec.AddRow(ctSugars);
        row[ucROW_ID] = qint64(r - sugars->FixedRows());
        row[ucNAME] = Text(sugars->TextMatrix(r, 0));
        row[ucFERMENT] = Text(sugars->TextMatrix(r, 1));
        row[ucFERMENT_DATA] = GridNumber(sugars, r, 1);
        row[ucAMOUNT] = Text(sugars->TextMatrix(r, 2));
        row[ucAMOUNT_DATA] = GridNumber(sugars, r, 2);
    }

    const FlexGrid *adjuncts = Inside(doc).gridAdjuncts;
    for (int r = adjuncts->FixedRows(); r <= adjuncts->Rows() - 1; ++r) {
        RecipeRow &row = rec.AddRow(ctAdjuncts);
        row[acROW_ID] = qint64(r - adjuncts->FixedRows());
        row[acNAME] = Text(adjuncts->TextMatrix(r, 0));
        row[acAMOUNT] = Text(adjuncts->TextMatrix(r, 1));
        row[acDURATION] = Text(adjuncts->TextMatrix(r, 3));
        row[acWHEN] = Text(adjuncts->TextMatrix(r, 2));
    }

    const FlexGrid *log = Inside(doc).gridLog;
    for (int r = log->FixedRows(); r <= log->Rows() - 1; ++r) {
        RecipeRow &row = rec.AddRow(ctLog);
        row[lcROW_ID] = qint64(r - log->FixedRows());
        row[lcLOGDATE] = Text(log->TextMatrix(r, 0));
        row[lcACTION] = Text(log->TextMatrix(r, 1));
        row[lcNOTES] = Text(log->TextMatrix(r, 2));
    }
    return rec;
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

void SetCellText(FlexGrid *grid, int row, int col, const QVariant &v)
{
    if (!v.isNull())
        grid->SetTextMatrix(row, col, v.toString());
}

// A blank cell stored with the data 0 stays without data, as a blank cell is made.
void SetCellNumber(FlexGrid *grid, int row, int col, const QVariant &v)
{
    if (v.isNull() || (v.toDouble() == 0.0 && grid->TextMatrix(row, col).trimmed().isEmpty()))
        return;
    grid->SetCellData(row, col, v.toDouble());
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

std::vector<const RecipeRow *> RowsOf(const RecipeRecord &rec, RecipeChildTable table)
{
    std::vector<const RecipeRow *> rows;
    for (const RecipeRow &row : rec.Rows[size_t(table)])
        rows.push_back(&row);
    return rows;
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
    Inside(doc).gridWater->SetTextMatrix(1, 1, StoredText(rec[rcSRC_PROFILE_NAME]));
    Inside(doc).gridWater->SetTextMatrix(2, 1, StoredText(rec[rcTRG_PROFILE_NAME]));
    for (int i = 0; i < 6; ++i) {
        Inside(doc).gridWater->SetTextMatrix(1, 2 + i, StoredText(rec[RecipesColumn(rcSRC_CA + i)]));
        Inside(doc).gridWater->SetTextMatrix(2, 2 + i, StoredText(rec[RecipesColumn(rcTRG_CA + i)]));
    }
    Inside(doc).gridPressure->SetTextMatrix(1, 0, StoredText(rec[rcKEG_PSI]));
    Inside(doc).gridPressure->SetCellData(1, 0, rec[rcKEG_PSI_DATA].isNull() ? 0.0 : rec[rcKEG_PSI_DATA].toDouble());
    Inside(doc).gridPressure->SetTextMatrix(1, 1, StoredText(rec[rcKEG_VOLS]));

    // Figures that follow from those fields alone, before any child row arrives.
    CalcResidualCO2(doc);
    CalcWaterNeeded(doc);

    // Child rows, table by table, each followed by its recalculation.
    std::vector<const RecipeRow *> grains;
    std::vector<const RecipeRow *> extracts;
    for (const RecipeRow &row : rec.Rows[ctGrains])
        (row[gcGRAIN].toBool() ? grains : extracts).push_back(&row);
    auto fillGrain = [](FlexGrid *grid) {
        return [grid](int r, const RecipeRow &row) {
            SetCellText(grid, r, 0, row[gcNAME]);
            SetCellText(grid, r, 1, row[gcAMOUNT]);
            SetCellNumber(grid, r, 1, row[gcAMOUNT_DATA]);
            SetCellText(grid, r, 2, row[gcPPG]);
            SetCellNumber(grid, r, 2, row[gcPPG_DATA]);
            SetCellText(grid, r, 4, row[gcCOLOR]);
            SetCellNumber(grid, r, 4, row[gcCOLOR_DATA]);
        };
    };
    LoadRows(doc, Inside(doc).gridGrain, grains, gcROW_ID, fillGrain(Inside(doc).gridGrain));
    RecalcAllHCU(doc, Inside(doc).gridGrain);
    RecalcAllPoints(doc, Inside(doc).gridGrain, true);
    UpdateAmountTotal(doc, Inside(doc).gridGrain);
    LoadRows(doc, Inside(doc).gridExtract, extracts, gcROW_ID, fillGrain(Inside(doc).gridExtract));
    RecalcAllHCU(doc, Inside(doc).gridExtract);
    RecalcAllPoints(doc, Inside(doc).gridExtract, false);
    UpdateAmountTotal(doc, Inside(doc).gridExtract);
    CalcColor(doc);

    FlexGrid *hops = Inside(doc).gridHops;
    LoadRows(doc, hops, RowsOf(rec, ctHops), hcROW_ID, [&doc, hops](int r, const RecipeRow &row) {
        SetCellText(hops, r, 0, row[hcNAME]);
        const int form = row[hcHOP_FORM].isNull() ? 0 : int(row[hcHOP_FORM].toLongLong());
        hops->SetTextMatrix(r, 2, Inside(doc).HopFormNames[size_t(form)]);
        hops->SetCellData(r, 2, form);
        if (!row[hcHOP_SOCK].isNull())
            hops->SetCellChecked(r, 3, row[hcHOP_SOCK].toBool() ? flexChecked : flexUnchecked);
        SetCellText(hops, r, 4, row[hcAMOUNT]);
        if (!row[hcAMOUNT_DATA].toString().isEmpty())
            hops->SetCellData(r, 4, row[hcAMOUNT_DATA].toString());
        SetCellText(hops, r, 1, row[hcAA]);
        SetCellNumber(hops, r, 1, row[hcAA_DATA]);
        SetCellText(hops, r, 6, row[hcDURATION]);
        SetCellNumber(hops, r, 6, row[hcDURATION_DATA]);
        if (!row[hcDRY].isNull())
            hops->SetCellChecked(r, 5, row[hcDRY].toBool() ? flexChecked : flexUnchecked);
    });
    RecalcAllHops(doc);
    UpdateAmountTotal(doc, hops);

    FlexGrid *salts = Inside(doc).gridTreatment;
    LoadRows(doc, salts, RowsOf(rec, ctSalts), scROW_ID, [salts](int r, const RecipeRow &row) {
        SetCellText(salts, r, 0, row[scNAME]);
        SetCellText(salts, r, 1, row[scAMOUNT]);
        SetCellNumber(salts, r, 1, row[scAMOUNT_DATA]);
        // The ion yields are data behind computed cells: kept whatever the text.
        for (int i = 0; i < 6; ++i) {
            if (!row[size_t(scCA + i)].isNull())
                salts->SetCellData(r, 2 + i, row[size_t(scCA + i)].toDouble());
        }
    });
    RecalcAllTreatment(doc);

    FlexGrid *sugars = Inside(doc).gridPriming;
    LoadRows(doc, sugars, RowsOf(rec, ctSugars), ucROW_ID, [sugars](int r, const RecipeRow &row) {
        SetCellText(sugars, r, 0, row[ucNAME]);
        SetCellText(sugars, r, 1, row[ucFERMENT]);
        SetCellNumber(sugars, r, 1, row[ucFERMENT_DATA]);
        SetCellText(sugars, r, 2, row[ucAMOUNT]);
        SetCellNumber(sugars, r, 2, row[ucAMOUNT_DATA]);
    });
    RecalcAllPriming(doc);

    FlexGrid *adjuncts = Inside(doc).gridAdjuncts;
    LoadRows(doc, adjuncts, RowsOf(rec, ctAdjuncts), acROW_ID, [adjuncts](int r, const RecipeRow &row) {
        SetCellText(adjuncts, r, 0, row[acNAME]);
        SetCellText(adjuncts, r, 1, row[acAMOUNT]);
        SetCellText(adjuncts, r, 3, row[acDURATION]);
        SetCellText(adjuncts, r, 2, row[acWHEN]);
    });

    FlexGrid *log = Inside(doc).gridLog;
    LoadRows(doc, log, RowsOf(rec, ctLog), lcROW_ID, [log](int r, const RecipeRow &row) {
        SetCellText(log, r, 0, row[lcLOGDATE]);
        SetCellText(log, r, 1, row[lcACTION]);
        SetCellText(log, r, 2, row[lcNOTES]);
    });
}

int AskOverwrite(const QString &name)
{
    return MsgBox(QStringLiteral("Another recipe named '") + name + QStringLiteral("' already exists.\r\nOverwrite it?"),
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
    const RecipeRecord record = GatherRecipe(*this, created, now);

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
        throw AppError(1003, QStringLiteral("frmDocument.AddBlankDataRow"),
                       QStringLiteral("A row could not be added to %1.").arg(grid->objectName()));
}
