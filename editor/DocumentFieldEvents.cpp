// Events of the document's fields, option buttons and water grid that a new window
// already needs: the quiet validation of the default texts, the option buttons'
// click handling, the name field's caption and the source water profile lookup.
#include "recipe/frmDocument.h"

#include "core/FancyLabel.h"
#include "platform/NumberText.h"
#include "core/QuantityParsers.h"
#include "editor/EditTracker.h"
#include "editor/OptionButtonGroup.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/MessageBox.h"
#include "recipe/RecipeCalc.h"
#include "shell/frmMain.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// A rejected text: back to the accepted text, or left in the field selected whole.
void RejectFieldText(frmDocument &doc, QLineEdit *field, const QString &accepted, bool &Cancel,
                     bool RestoreOnFailure)
{
    if (RestoreOnFailure)
        doc.RestoreFieldText(field, accepted);
    else
        field->selectAll();
    Cancel = true;
}

void DisableCopyPaste()
{
    if (MainForm())
        MainForm()->EnableCopyPaste(false, false);
}

} // namespace

void frmDocument::ConnectEvents()
{
    connect(txtName, &QLineEdit::textChanged, this, [this] { txtName_Change(); });
    connect(txtNumBatches, &QLineEdit::textChanged, this, [this] { txtNumBatches_Change(); });
    connect(txtNotes, &QTextEdit::textChanged, this, [this] { txtNotes_Change(); });
    for (QLineEdit *field : {txtBoilVol, txtTotalVol, txtExtract, txtHopExtraction})
        field->installEventFilter(this);
    connect(optTinseth, &QRadioButton::clicked, this, [this] { optTinseth_Click(); });
    connect(optRager, &QRadioButton::clicked, this, [this] { optRager_Click(); });
    connect(optGaretz, &QRadioButton::clicked, this, [this] { optGaretz_Click(); });
    connect(optBottle, &QRadioButton::clicked, this, [this] { optBottle_Click(); });
    connect(optKeg, &QRadioButton::clicked, this, [this] { optKeg_Click(); });
    connect(cmbStyle, &QComboBox::activated, this, [this] { cmbStyle_Click(); });
}

bool frmDocument::eventFilter(QObject *watched, QEvent *event)
{
    // Switching to another window or opening a pop-up does not leave the field.
    const auto leaves = [event] {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    };
    if (event->type() == QEvent::FocusOut && leaves()) {
        if (watched == txtBoilVol)
            txtBoilVol_LostFocus();
        else if (watched == txtTotalVol)
            txtTotalVol_LostFocus();
        else if (watched == txtExtract)
            txtExtract_LostFocus();
        else if (watched == txtHopExtraction)
            txtHopExtraction_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Quantity fields ----------------------------------------------------------------

bool frmDocument::ValidateBoilVol(bool &Cancel, bool RestoreOnFailure, bool Quiet)
{
    const QString text = txtBoilVol->text();
    if (text == BoilVolText)
        return true;
    double value = 0.0;
    if (!ParseVolume(text, value, Quiet)) {
        RejectFieldText(*this, txtBoilVol, BoilVolText, Cancel, RestoreOnFailure);
        return false;
    }
    BoilVolValue = value;
    CalcBoilGravity(*this);
    RecalcAllHops(*this);
    BoilVolText = text;
    MarkChanged();
    return true;
}

bool frmDocument::ValidateTotalVol(bool &Cancel, bool RestoreOnFailure, bool Quiet)
{
    const QString text = txtTotalVol->text();
    if (text == TotalVolText)
        return true;
    double value = 0.0;
    if (!ParseVolume(text, value, Quiet)) {
        RejectFieldText(*this, txtTotalVol, TotalVolText, Cancel, RestoreOnFailure);
        return false;
    }
    TotalVolValue = value;
    RecalcAllPoints(*this, gridGrain, true);
    RecalcAllHCU(*this, gridGrain);
    RecalcAllPoints(*this, gridExtract, false);
    RecalcAllHCU(*this, gridExtract);
    RecalcGravityAndColor(*this);
    RecalcAllTreatment(*this);
    if (FinalVolText.trimmed().isEmpty())
        RecalcAllPriming(*this);
    TotalVolText = text;
    MarkChanged();
    const bool hasVolume = !text.trimmed().isEmpty();
    if (MainForm()) {
        MainForm()->EnableChangeCarbonation(CanEnableCO2());
        MainForm()->EnableResizeRecipe(hasVolume);
    }
    cmdCalcTreatment->setEnabled(hasVolume);
    return true;
}

bool frmDocument::ValidateExtractionRate(bool &Cancel, bool RestoreOnFailure, bool Quiet)
{
    const QString text = txtExtract->text();
    if (text == GrainExtractText)
        return true;
    double value = 0.0;
    if (!ParsePercent(text, value, Quiet)) {
        RejectFieldText(*this, txtExtract, GrainExtractText, Cancel, RestoreOnFailure);
        return false;
    }
    GrainExtractValue = value;
    RecalcAllPoints(*this, gridGrain, true);
    CalcOriginalGravity(*this);
    GrainExtractText = text;
    MarkChanged();
    return true;
}

bool frmDocument::ValidateHopExtraction(bool &Cancel, bool RestoreOnFailure, bool Quiet)
{
    const QString text = txtHopExtraction->text();
    if (text == HopExtractText)
        return true;
    double value = 0.0;
    if (!NumberText::TryParse(text, value)) {
        if (!text.trimmed().isEmpty()) {
            if (!Quiet)
                MsgBox(QStringLiteral("Please enter a valid decimal number"), vbOKOnly,
                       QStringLiteral("Invalid Entry"), this);
            RejectFieldText(*this, txtHopExtraction, HopExtractText, Cancel, RestoreOnFailure);
            return false;
        }
        value = 1.0;
    } else if (value < 0) {
        if (!Quiet)
            MsgBox(QStringLiteral("Please enter a positive decimal number"), vbOKOnly,
                   QStringLiteral("Invalid Entry"), this);
        RejectFieldText(*this, txtHopExtraction, HopExtractText, Cancel, RestoreOnFailure);
        return false;
    }
    HopExtractValue = value;
    RecalcAllHops(*this);
    HopExtractText = text;
    MarkChanged();
    return true;
}

void frmDocument::txtBoilVol_LostFocus()
{
    bool cancel = false;
    ValidateBoilVol(cancel, true, true);
    DisableCopyPaste();
}

void frmDocument::txtTotalVol_LostFocus()
{
    bool cancel = false;
    ValidateTotalVol(cancel, true, true);
    DisableCopyPaste();
}

void frmDocument::txtExtract_LostFocus()
{
    bool cancel = false;
    ValidateExtractionRate(cancel, true, true);
    DisableCopyPaste();
}

void frmDocument::txtHopExtraction_LostFocus()
{
    bool cancel = false;
    ValidateHopExtraction(cancel, true, true);
    DisableCopyPaste();
}

// ---- Free-text fields ---------------------------------------------------------------

void frmDocument::txtName_Change()
{
    MarkChanged();
    UpdateCaption();
}

void frmDocument::txtNotes_Change()
{
    MarkChanged();
}

void frmDocument::txtNumBatches_Change()
{
    MarkChanged();
}

// ---- Option buttons -------------------------------------------------------------------

namespace {

// Stores the clicked option as its group's value and records the switch.
// False when the option was on already: a click that changes nothing.
bool RecordOptionSwitch(frmDocument &doc, QRadioButton *option)
{
    auto *group = qobject_cast<OptionButtonGroup *>(doc.GetControlObject(option->property("Tag").toString()));
    if (!group)
        return true;
    const QString old = group->Value();
    const QString key = OptionButtonGroup::OptionKey(option);
    group->SetValue(key);
    doc.RecordEdit(group->Name(), old, key, ectOptionGroup, ectSelection);
    return old != key;
}

void IBUMethodClicked(frmDocument &doc, QRadioButton *option)
{
    const bool changed = RecordOptionSwitch(doc, option);
    RecalcAllHops(doc);
    if (changed)
        doc.MarkChanged();
}

} // namespace

void frmDocument::optTinseth_Click()
{
    IBUMethodClicked(*this, optTinseth);
}

void frmDocument::optRager_Click()
{
    IBUMethodClicked(*this, optRager);
}

void frmDocument::optGaretz_Click()
{
    IBUMethodClicked(*this, optGaretz);
}

void frmDocument::optBottle_Click()
{
    const bool changed = RecordOptionSwitch(*this, optBottle);
    FancyLabel8->SetCaption(QStringLiteral("Priming"));
    gridPressure->setVisible(false);
    gridPriming->setVisible(true);
    ShowCarbonation(*this);
    if (changed)
        MarkChanged();
    if (MainForm()) {
        MainForm()->EnableChangeCarbonation(CanEnableCO2());
        MainForm()->EnableInsert(true);
        const int rows = gridPriming->Rows();
        MainForm()->EnableDelete(gridPriming->Row() < rows - 2 && rows > gridPriming->FixedRows() + 2);
    }
}

void frmDocument::optKeg_Click()
{
    const bool changed = RecordOptionSwitch(*this, optKeg);
    FancyLabel8->SetCaption(QStringLiteral("Pressure"));
    gridPriming->setVisible(false);
    gridPressure->setVisible(true);
    ShowCarbonation(*this);
    if (changed)
        MarkChanged();
    if (MainForm()) {
        MainForm()->EnableChangeCarbonation(CanEnableCO2());
        MainForm()->EnableInsert(false);
        MainForm()->EnableDelete(false);
    }
}

// ---- Water grid ---------------------------------------------------------------------------

void frmDocument::gridWater_AfterEdit(int Row, int Col)
{
    if (gridWater->TextMatrix(Row, Col) == EditStartText)
        return;
    EditTracker *edit = RecordGridCellEdit(gridWater, Row, Col, EditStartText);
    if (Col != 1) {
        CalcWaterNeeded(*this);
    } else if (MainForm() && MainForm()->DB) {
        Statement profile = MainForm()->DB->query(
            QStringLiteral("SELECT NAME, CA, CO3, CL, MG, NA, SO4 FROM WATER_PROFILES WHERE NAME = ?1"),
            gridWater->TextMatrix(Row, 1));
        if (profile.next()) {
            // The profile's ions undo together with its name.
            const bool opened = CompoundEdit == nullptr;
            if (opened)
                CompoundEdit = edit;
            for (int c = 2; c <= 7; ++c) {
                const QString kept = gridWater->TextMatrix(Row, c);
                const QString ion = profile.isNull(c - 1) ? QString() : NumberText::Shortest(profile.real(c - 1));
                gridWater->SetTextMatrix(Row, c, ion);
                if (ion != kept)
                    RecordGridCellEdit(gridWater, Row, c, kept);
            }
            if (opened)
                CompoundEdit = nullptr;
            CalcWaterNeeded(*this);
        }
    }
    MarkChanged();
}
