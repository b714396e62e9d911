// A document window's own values: the defaults a new window takes from the main
// window's settings, and the properties other parts of the program read.
#include "editor/DocumentInside.h"
#include "editor/GridColumns.h"

#include "core/AppSettings.h"
#include "editor/DocumentHost.h"
#include "editor/EditTracker.h"
#include "editor/OptionButtonGroup.h"
#include "editor/UndoStack.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

frmDocument::frmDocument(QWidget *parent) : QWidget(parent)
{
    Form_Initialize();
}

frmDocument::~frmDocument()
{
    // A window deleted without its unload still leaves the main window's collection.
    if (Host().Documents().contains(this))
        Host().DeleteWindow(this);
    // Its filters and the focus watch must not see the controls while they are being
    // destroyed (after this window has stopped being a frmDocument).
    delete WindowEvents;
    WindowEvents = nullptr;
    qApp->disconnect(this);
    CompoundEdit = nullptr;
    ControlRegistry.clear();
}

void frmDocument::Form_Initialize()
{
    const AppSettings &s = SettingsOrDefaults();

    Untitled_Seq_Num = 0;
    // The first use of a control loads the window.
    Form_Load();

    // Each default text is taken over only when its field's validation accepts it;
    // otherwise the field stays empty and its value keeps its initial value.
    {
        const QSignalBlocker block(txtExtract);
        txtExtract->setText(s.GrainExtraction);
    }
    txtExtract_LostFocus();

    // A hop extraction the validation refuses leaves the factor at 1.
    HopExtractValue = 1.0;
    {
        const QSignalBlocker block(txtHopExtraction);
        txtHopExtraction->setText(s.HopExtraction);
    }
    txtHopExtraction_LostFocus();

    // The source water profile; an empty name changes nothing.
    gridWater->SetTextMatrix(WaterRow::Source, WaterCol::Profile, s.WaterProfile);
    Grid_AfterEdit(gridWater, WaterRow::Source, WaterCol::Profile);

    {
        const QSignalBlocker block(txtBoilVol);
        txtBoilVol->setText(s.BoilVol);
    }
    txtBoilVol_LostFocus();
    {
        const QSignalBlocker block(txtTotalVol);
        txtTotalVol->setText(s.TotalVol);
    }
    txtTotalVol_LostFocus();

    // The IBU method and packaging; settings out of range are taken at the nearest end of the range.
    static constexpr int ibuCount = 3;
    QRadioButton *const ibuOptions[ibuCount] = {optTinseth, optRager, optGaretz};
    SetOption(ibuOptions[s.IBUMethodCode()]);
    SetOption(s.PackagingCode() == 1 ? optKeg : optBottle);

    // No style, with the list read from the database.
    SelectStyleIndex(0);
    cmbStyle_DropDown();

    // The hop forms and their utilisation factors, by form code.
    HopFormNames = {QStringLiteral("Pellet"), QStringLiteral("Plug"), QStringLiteral("Leaf")};
    HopFormFactor = {1.15, 1.1, 1.0};

    // Recording starts only now, so none of the defaults is an undo step, and
    // the window starts unchanged although the validations marked it changed.
    StyleID = 0;
    FolderID = -1;
    Changed = false;
    IsSaving = false;
    RecordingEdits = true;
    CompoundEdit = nullptr;
    EditStack = std::make_unique<UndoStack>();
}

// The cell validators the grids' table names (GridDescriptions.cpp).
const DocumentInside::CellCheck DocumentInside::GrainCellCheck = &frmDocument::ValidateGrainCell;
const DocumentInside::CellCheck DocumentInside::ExtractCellCheck = &frmDocument::ValidateExtractCell;
const DocumentInside::CellCheck DocumentInside::HopCellCheck = &frmDocument::ValidateHopCell;
const DocumentInside::CellCheck DocumentInside::PrimingCellCheck = &frmDocument::ValidatePrimingCell;
const DocumentInside::CellCheck DocumentInside::PressureCellCheck = &frmDocument::ValidatePressureCell;
const DocumentInside::CellCheck DocumentInside::TreatmentCellCheck = &frmDocument::ValidateTreatmentCell;
const DocumentInside::CellCheck DocumentInside::WaterCellCheck = &frmDocument::ValidateWaterCell;

QString frmDocument::BeerName() const
{
    return txtName->text();
}

QString frmDocument::BeerStyle() const
{
    return cmbStyle->currentText();
}

QString frmDocument::FigureText(DocumentFigure figure) const
{
    switch (figure) {
    case DocumentFigure::TotalVolume:
        return txtTotalVol->text();
    case DocumentFigure::OriginalGravity:
        return txtOG->text();
    case DocumentFigure::Bitterness:
        return txtIBU->text();
    case DocumentFigure::Carbonation:
        return txtCO2->text();
    case DocumentFigure::BoilGravity:
        return txtBG->text();
    }
    return QString();
}

int frmDocument::CurrentPage() const
{
    return SSTab1->currentIndex();
}

QColor frmDocument::TotalRowColor() const
{
    return gridGrain->Data().CellBackColor(gridGrain->Rows() - 1, 0);
}

void frmDocument::SetStyleID(int NewStyleID)
{
    cmbStyle_DropDown();
    int found = 0;
    for (int i = 0; i < cmbStyle->count(); ++i) {
        if (cmbStyle->itemData(i).toInt() == NewStyleID) {
            found = i;
            break;
        }
    }
    SelectStyleIndex(found);
}

bool frmDocument::CanEnableCO2() const
{
    const bool hasTemp = !txtTemp->text().trimmed().isEmpty();
    if (optKeg->isChecked() && hasTemp)
        return true;
    if (!hasTemp)
        return false;
    if (txtTotalVol->text().trimmed().isEmpty() && txtFinalVol->text().trimmed().isEmpty())
        return false;
    for (int r = gridPriming->FixedRows(); r <= gridPriming->Rows() - 3; ++r) {
        if (gridPriming->TextMatrix(r, PrimingCol::Fermentable).isEmpty())
            continue;
        bool ok = false;
        const double share = gridPriming->CellData(r, PrimingCol::Fermentable).toDouble(&ok);
        if (ok && share > 0)
            return true;
    }
    return false;
}

void frmDocument::MarkChanged()
{
    Changed = true;
    Host().EnableSave(true);
}

void frmDocument::UpdateCaption()
{
    const QString name = RecipeNameKey(txtName->text());
    if (!name.isEmpty())
        setWindowTitle(name);
    else if (Untitled_Seq_Num != 0)
        setWindowTitle(QStringLiteral("Untitled ") + QString::number(Untitled_Seq_Num));
    else
        setWindowTitle(QStringLiteral("Untitled"));
}

void frmDocument::SetOption(QRadioButton *option)
{
    // Switch the buttons as code does, without the user-click signal, then run the
    // option's own click handling explicitly.
    QWidget *group = option->parentWidget();
    const QString tag = option->property("Tag").toString();
    const auto siblings = group->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
    for (QRadioButton *other : siblings) {
        if (other->property("Tag").toString() != tag)
            continue;
        const QSignalBlocker block(other);
        other->setAutoExclusive(false);
        other->setChecked(other == option);
        other->setAutoExclusive(true);
    }
    if (option == optTinseth)
        optTinseth_Click();
    else if (option == optRager)
        optRager_Click();
    else if (option == optGaretz)
        optGaretz_Click();
    else if (option == optBottle)
        optBottle_Click();
    else if (option == optKeg)
        optKeg_Click();
}
