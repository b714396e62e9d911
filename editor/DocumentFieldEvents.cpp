// Events of the document's seventeen text boxes: display-only results, free text and the
// eight quantity fields with their validators; also the option buttons' click handling.
//
// A quantity field is validated when the focus leaves it and on Enter. Qt cannot refuse a
// focus move, so a refused text gives the focus back to the field afterwards (see
// docs/ARCHITECTURE.md, "Validated fields").
#include "editor/DocumentInside.h"

#include "core/FancyLabel.h"
#include "editor/DocumentHost.h"
#include "editor/EditTracker.h"
#include "editor/GridDescription.h"
#include "editor/OptionButtonGroup.h"
#include "editor/QuantityEntry.h"
#include "editor/RecipeCalc.h"
#include "editor/RecipeGridSupport.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/MenuBarFocus.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <array>

namespace {

const QString InvalidEntry = QStringLiteral("Invalid Entry");

// A rejected text: back to the accepted text, or left in the field selected whole.
void RejectFieldText(frmDocument &doc, QLineEdit *field, const QString &accepted, bool &Cancel, bool RestoreOnFailure)
{
    if (RestoreOnFailure)
        Inside(doc).RestoreFieldText(field, accepted);
    else
        field->selectAll();
    Cancel = true;
}

// Switching to another window or opening a pop-up does not leave the field (the menu
// bar taking the keyboard is followed up on its own).
bool LeavesField(const QEvent *event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// The focus back from a pop-up or the menu bar: the field was never left.
bool ReturnsToField(const QEvent *event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

// The volume fields share one pattern: parse, store, recalculate, take the text over.
template <typename Store>
bool ValidateVolumeField(frmDocument &doc, QLineEdit *field, QString &accepted, bool &Cancel, bool RestoreOnFailure,
                         bool Quiet, Store store)
{
    const QString text = field->text();
    // An unchanged text is accepted at once, with no parsing, recalculation or change mark.
    if (text == accepted)
        return true;
    double value = 0.0;
    if (!TakeQuantity(ParseVolume(text), value, Quiet)) {
        RejectFieldText(doc, field, accepted, Cancel, RestoreOnFailure);
        return false;
    }
    // The store routine runs before MarkChanged and sets the accepted text itself, after its own
    // recalculations.
    store(value, text);
    Inside(doc).MarkChanged();
    return true;
}

} // namespace

// Wires the widgets to their handlers. The three free-text boxes mark changes as they are typed.
// All seventeen boxes send focus and key events through eventFilter. Buttons and the style box run
// guarded, so an exception becomes a message box.
void frmDocument::ConnectEvents()
{
    connect(txtName, &QLineEdit::textChanged, this, [this] { txtName_Change(); });
    connect(txtNumBatches, &QLineEdit::textChanged, this, [this] { txtNumBatches_Change(); });
    connect(txtNotes, &QTextEdit::textChanged, this, [this] { txtNotes_Change(); });
    for (QWidget *field : std::initializer_list<QWidget *>{
             txtName, txtNumBatches, txtNotes, txtBoilVol, txtTotalVol, txtFinalVol, txtDilutions, txtExtract,
             txtHopExtraction, txtFG, txtTemp, txtOG, txtBG, txtABV, txtColor, txtIBU, txtCO2})
        field->installEventFilter(this);
    // What recalculates or reads the database runs guarded: a failure is reported.
    const ErrorBox failed = EditErrorBox(*this);
    connect(optTinseth, &QRadioButton::clicked, this, Guarded(failed, [this] { optTinseth_Click(); }));
    connect(optRager, &QRadioButton::clicked, this, Guarded(failed, [this] { optRager_Click(); }));
    connect(optGaretz, &QRadioButton::clicked, this, Guarded(failed, [this] { optGaretz_Click(); }));
    connect(optBottle, &QRadioButton::clicked, this, Guarded(failed, [this] { optBottle_Click(); }));
    connect(optKeg, &QRadioButton::clicked, this, Guarded(failed, [this] { optKeg_Click(); }));
    connect(cmbStyle, &QComboBox::activated, this, Guarded(failed, [this] { cmbStyle_Click(); }));
    connect(cmdCalcTreatment, &QPushButton::clicked, this, Guarded(failed, [this] { cmdCalcTreatment_Click(); }));
    ConnectGridEvents();
    ConnectEditPopupMenu();
    ConnectLogCalendar();
}

bool frmDocument::eventFilter(QObject *watched, QEvent *event)
{
    // A failed validation or recalculation is reported; the event goes on as usual.
    return GuardedCall(EditErrorBox(*this), false, [&] { return FieldEvent(watched, event); });
}

// Commits or refuses a field when focus leaves it. A visible field is validated loudly. A refused
// text keeps the field, and an accepted one ends with a quiet LostFocus.
void frmDocument::LeaveField(QWidget *field)
{
    if (!field->isVisible()) {
        // Its page or window is going away: no message, the accepted text returns.
        TextField_LostFocus(field);
        return;
    }
    bool cancel = false;
    TextField_Validate(field, cancel);
    if (cancel) {
        // The refused text keeps the focus: given back once this focus move is over.
        QTimer::singleShot(0, field, [field] {
            field->setFocus(Qt::OtherFocusReason);
            if (auto *line = qobject_cast<QLineEdit *>(field))
                line->selectAll();
        });
    } else {
        TextField_LostFocus(field);
    }
}

bool frmDocument::FieldEvent(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QWidget *>(watched);
    // Only registered line edits and the notes box are handled; any other watched object,
    // including inner parts of other controls, goes straight to the base filter.
    const bool textBox = field && (qobject_cast<QLineEdit *>(field) || field == txtNotes)
                         && ControlRegistry.value(field->objectName()) == field;
    if (!textBox)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // A return from a pop-up or the menu bar keeps the snapshot taken on entry, so typing from
        // before it is still measured.
        if (!ReturnsToField(event))
            TextField_GotFocus(field);
        break;
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent *>(event)->reason() == Qt::MenuBarFocusReason) {
            // The box keeps its selection while the menu bar has the keyboard, so the Edit
            // commands work on it; a move on from there to another control leaves it after all.
            WhenFocusMovesOnFromMenuBar(field, [field] {
                QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
                QCoreApplication::sendEvent(field, &out);
            });
            // Swallowed, so the field is not validated or left while the menu bar is in use.
            return true;
        }
        if (LeavesField(event))
            LeaveField(field);
        break;
    case QEvent::KeyPress: {
        // A box that has keys before its window gives it the focus (it is not yet active)
        // measures its typing from the text before this key.
        if (field != EditStartBox)
            TextField_GotFocus(field);
        // The right-button pop-up menu and the context-menu key hook in ahead of this.
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and Enter become 13 and Escape 27; every other key is 0 and passes through
        // untouched.
        int ascii = key == Qt::Key_Return || key == Qt::Key_Enter ? 13 : (key == Qt::Key_Escape ? 27 : 0);
        if (ascii != 0) {
            TextField_KeyPress(field, ascii);
            // TextField_KeyPress sets the code to 0 once it has handled the key in a quantity
            // field; returning true then keeps the key from the box.
            if (ascii == 0)
                return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        // The release of a key pressed in another box, such as the Return that closed the
        // open dialog and showed this window, typed nothing here.
        if (field == EditStartBox)
            TextField_KeyUp(field);
        else
            TextField_GotFocus(field);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Events by kind of field ----------------------------------------------------------

bool frmDocument::IsQuantityField(const QObject *field) const
{
    // The same eight fields that AcceptedTextOf and ValidateField handle, so every field passing
    // this test has an accepted-text member.
    return field
           && (field == txtBoilVol || field == txtTotalVol || field == txtFinalVol || field == txtDilutions
               || field == txtExtract || field == txtHopExtraction || field == txtFG || field == txtTemp);
}

// The member holding the field's last accepted text, which an unchanged field is compared against
// and a refused one is restored to. Null for any non-quantity field.
QString *frmDocument::AcceptedTextOf(const QObject *field)
{
    if (!field)
        return nullptr;
    if (field == txtBoilVol)
        return &BoilVolText;
    if (field == txtTotalVol)
        return &TotalVolText;
    if (field == txtFinalVol)
        return &FinalVolText;
    if (field == txtDilutions)
        return &DilutionsText;
    if (field == txtExtract)
        return &GrainExtractText;
    if (field == txtHopExtraction)
        return &HopExtractText;
    if (field == txtFG)
        return &FGText;
    if (field == txtTemp)
        return &TempText;
    return nullptr;
}

// Runs the field's own validator; false for anything that is not a quantity field.
bool frmDocument::ValidateField(QWidget *field, bool &Cancel, bool RestoreOnFailure, bool Quiet)
{
    if (!field)
        return false;
    if (field == txtBoilVol)
        return ValidateBoilVol(Cancel, RestoreOnFailure, Quiet);
    if (field == txtTotalVol)
        return ValidateTotalVol(Cancel, RestoreOnFailure, Quiet);
    if (field == txtFinalVol)
        return ValidateFinalVol(Cancel, RestoreOnFailure, Quiet);
    if (field == txtDilutions)
        return ValidateDilutions(Cancel, RestoreOnFailure, Quiet);
    if (field == txtExtract)
        return ValidateExtractionRate(Cancel, RestoreOnFailure, Quiet);
    if (field == txtHopExtraction)
        return ValidateHopExtraction(Cancel, RestoreOnFailure, Quiet);
    if (field == txtFG)
        return ValidateFG(Cancel, RestoreOnFailure, Quiet);
    if (field == txtTemp)
        return ValidateTemp(Cancel, RestoreOnFailure, Quiet);
    return false;
}

namespace {

bool IsFreeTextField(const frmDocument &doc, const QObject *field)
{
    return field
           && (field == Inside(doc).txtName || field == Inside(doc).txtNotes || field == Inside(doc).txtNumBatches);
}

} // namespace

// Snapshots the text on entry. EditStartText and EditStartBox are the base that later key releases
// record typing against.
void frmDocument::TextField_GotFocus(QWidget *field)
{
    if (IsFreeTextField(*this, field) || IsQuantityField(field)) {
        EditStartText = BoxText(field);
        EditStartBox = field;
    }
    UpdateCopyPasteMenu();
}

void frmDocument::TextField_KeyPress(QWidget *field, int &KeyAscii)
{
    auto *line = qobject_cast<QLineEdit *>(field);
    if (!line || !IsQuantityField(line))
        return;
    // Enter validates loudly without restoring, so a bad entry stays selected for correction.
    // Escape silently puts back the accepted text.
    if (KeyAscii == 13) {
        // The focus stays in the field either way.
        bool cancel = false;
        ValidateField(line, cancel, false, false);
        KeyAscii = 0;
    } else if (KeyAscii == 27) {
        // Never null here: the check above admitted only quantity fields.
        RestoreFieldText(line, *AcceptedTextOf(line));
        KeyAscii = 0;
    }
}

// Each key release in a tracked box records the typing since the snapshot as an undo step.
void frmDocument::TextField_KeyUp(QWidget *field)
{
    if (IsFreeTextField(*this, field) || IsQuantityField(field))
        RecordTextEdit(field);
}

void frmDocument::TextField_Validate(QWidget *field, bool &Cancel)
{
    if (IsQuantityField(field))
        ValidateField(field, Cancel, false, false);
}

// The quiet path: no messages, and a bad text reverts. Typing "abc" into the boil volume and
// closing the page silently restores the last accepted volume.
void frmDocument::TextField_LostFocus(QWidget *field)
{
    if (IsQuantityField(field)) {
        bool cancel = false;
        ValidateField(field, cancel, true, true);
    }
    DisableCopyPasteMenu();
}

// The per-field entry points all route to the shared TextField_LostFocus.
void frmDocument::txtBoilVol_LostFocus()
{
    TextField_LostFocus(txtBoilVol);
}

void frmDocument::txtTotalVol_LostFocus()
{
    TextField_LostFocus(txtTotalVol);
}

void frmDocument::txtFinalVol_LostFocus()
{
    TextField_LostFocus(txtFinalVol);
}

void frmDocument::txtDilutions_LostFocus()
{
    TextField_LostFocus(txtDilutions);
}

void frmDocument::txtExtract_LostFocus()
{
    TextField_LostFocus(txtExtract);
}

void frmDocument::txtHopExtraction_LostFocus()
{
    TextField_LostFocus(txtHopExtraction);
}

void frmDocument::txtFG_LostFocus()
{
    TextField_LostFocus(txtFG);
}

void frmDocument::txtTemp_LostFocus()
{
    TextField_LostFocus(txtTemp);
}

// ---- Field validators ------------------------------------------------------------------

bool frmDocument::ValidateBoilVol(bool &Cancel, bool RestoreOnFailure, bool Quiet)
{
    return ValidateVolumeField(*this, txtBoilVol, BoilVolText, Cancel, RestoreOnFailure, Quiet,
                               [this](double value, const QString &text) {
                                   BoilVolValue = value;
                                   // Boil gravity is recalculated before the hops, in this order,
                                   // then the text is accepted last.
                                   CalcBoilGravity(*this);
                                   RecalcAllHops(*this);
                                   BoilVolText = text;
                               });
}

bool frmDocument::ValidateTotalVol(bool &Cancel, bool RestoreOnFailure, bool Quiet)
{
    const bool ok = ValidateVolumeField(*this, txtTotalVol, TotalVolText, Cancel, RestoreOnFailure, Quiet,
                                        [this](double value, const QString &text) {
                                            TotalVolValue = value;
                                            // A new total volume recalculates points and colour
                                            // units for both the grain and the extract grids, then
                                            // gravity and colour, then water treatment.
                                            RecalcAllPoints(*this, gridGrain, true);
                                            RecalcAllHCU(*this, gridGrain);
                                            RecalcAllPoints(*this, gridExtract, false);
                                            RecalcAllHCU(*this, gridExtract);
                                            RecalcGravityAndColor(*this);
                                            RecalcAllTreatment(*this);
                                            // Priming follows a total-volume change only while the
                                            // final-volume text is blank; once a final volume is
                                            // set, ValidateFinalVol drives it.
                                            if (FinalVolText.trimmed().isEmpty())
                                                RecalcAllPriming(*this);
                                            TotalVolText = text;
                                        });
    if (ok) {
        // Commands are switched even when the text was unchanged. A blank total turns off Resize
        // and Calc Treatment.
        const bool hasVolume = !txtTotalVol->text().trimmed().isEmpty();
        Host().EnableChangeCarbonation(CanEnableCO2());
        Host().EnableResizeRecipe(hasVolume);
        cmdCalcTreatment->setEnabled(hasVolume);
    }
    return ok;
}

bool frmDocument::ValidateFinalVol(bool &Cancel, bool RestoreOnFailure, bool Quiet)
{
    const bool ok = ValidateVolumeField(*this, txtFinalVol, FinalVolText, Cancel, RestoreOnFailure, Quiet,
                                        [this](double value, const QString &text) {
                                            FinalVolValue = value;
                                            // The priming calculation reads the accepted text.
                                            FinalVolText = text;
                                            RecalcAllPriming(*this);
                                        });
    if (ok)
        Host().EnableChangeCarbonation(CanEnableCO2());
    return ok;
}

bool frmDocument::ValidateDilutions(bool &Cancel, bool RestoreOnFailure, bool Quiet)
{
    return ValidateVolumeField(*this, txtDilutions, DilutionsText, Cancel, RestoreOnFailure, Quiet,
                               [this](double value, const QString &text) {
                                   DilutionsValue = value;
                                   DilutionsText = text;
                               });
}

bool frmDocument::ValidateExtractionRate(bool &Cancel, bool RestoreOnFailure, bool Quiet)
{
    const QString text = txtExtract->text();
    if (text == GrainExtractText)
        return true;
    double value = 0.0;
    if (!TakeQuantity(ParsePercent(text), value, Quiet)) {
        RejectFieldText(*this, txtExtract, GrainExtractText, Cancel, RestoreOnFailure);
        return false;
    }
    // The grain points are recalculated before the original gravity that is built from them.
    GrainExtractValue = value;
    RecalcAllPoints(*this, gridGrain, true);
    CalcOriginalGravity(*this);
    GrainExtractText = text;
    MarkChanged();
    return true;
}

bool frmDocument::ValidateFG(bool &Cancel, bool RestoreOnFailure, bool Quiet)
{
    const QString text = txtFG->text();
    if (text == FGText)
        return true;
    double value = 0.0;
    if (!TakeQuantity(ParseGravity(text), value, Quiet)) {
        RejectFieldText(*this, txtFG, FGText, Cancel, RestoreOnFailure);
        return false;
    }
    // Alcohol is recalculated from the new final gravity before the text is taken over.
    FGValue = value;
    CalcAlcohol(*this);
    FGText = text;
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
        // A blank text counts as 1.0, while the accepted text stays blank. Unparsable non-blank
        // text is refused.
        if (!text.trimmed().isEmpty()) {
            if (!Quiet)
                MsgBox(QStringLiteral("Please enter a valid decimal number"), vbOKOnly, InvalidEntry, this);
            RejectFieldText(*this, txtHopExtraction, HopExtractText, Cancel, RestoreOnFailure);
            return false;
        }
        value = 1.0;
    } else if (value < 0) {
        if (!Quiet)
            MsgBox(QStringLiteral("Please enter a positive decimal number"), vbOKOnly, InvalidEntry, this);
        RejectFieldText(*this, txtHopExtraction, HopExtractText, Cancel, RestoreOnFailure);
        return false;
    }
    HopExtractValue = value;
    RecalcAllHops(*this);
    HopExtractText = text;
    MarkChanged();
    return true;
}

bool frmDocument::ValidateTemp(bool &Cancel, bool RestoreOnFailure, bool Quiet)
{
    const QString text = txtTemp->text();
    if (text == TempText)
        return true;
    double value = 0.0;
    if (!TakeQuantity(ParseTemperature(text), value, Quiet)) {
        RejectFieldText(*this, txtTemp, TempText, Cancel, RestoreOnFailure);
        return false;
    }
    // The carbonation test: the keg equation must have a root at the new temperature.
    const double kept = TempValue;
    // The trial runs on the member itself, so the earlier temperature is put back when the test
    // fails.
    TempValue = value;
    if (!CalcResidualCO2(*this)) {
        if (!Quiet)
            MsgBox(QStringLiteral("Please enter a more reasonable temperature."), vbOKOnly,
                   QStringLiteral("Error calculating carbonation"), this);
        TempValue = kept;
        RejectFieldText(*this, txtTemp, TempText, Cancel, RestoreOnFailure);
        return false;
    }
    TempText = text;
    MarkChanged();
    // Only an accepted temperature re-enables the carbonation command.
    Host().EnableChangeCarbonation(CanEnableCO2());
    return true;
}

// ---- Free-text fields ---------------------------------------------------------------

void frmDocument::txtName_Change()
{
    MarkChanged();
    // The name change also updates the window caption.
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
    // The option's "Tag" property names its group control. With no such group, the click counts as
    // a change.
    auto *group = qobject_cast<OptionButtonGroup *>(Inside(doc).GetControlObject(option->property("Tag").toString()));
    if (!group)
        return true;
    const QString old = group->Value();
    const QString key = OptionButtonGroup::OptionKey(option);
    group->SetValue(key);
    // The return value reports whether the option actually switched.
    Inside(doc).RecordEdit(group->Name(), old, key, ectOptionGroup, ectSelection);
    return old != key;
}

void IBUMethodClicked(frmDocument &doc, QRadioButton *option)
{
    const bool changed = RecordOptionSwitch(doc, option);
    // Hops are recalculated on every click; the document is marked changed only when the method
    // switched.
    RecalcAllHops(doc);
    if (changed)
        Inside(doc).MarkChanged();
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
    // Bottling shows the priming grid in place of the pressure grid, with the caption to match.
    FancyLabel8->SetCaption(QStringLiteral("Priming"));
    gridPressure->setVisible(false);
    gridPriming->setVisible(true);
    ShowCarbonation(*this);
    if (changed)
        MarkChanged();
    Host().EnableChangeCarbonation(CanEnableCO2());
    Host().EnableInsert(true);
    // Delete follows the priming grid's current row; insert is always available for it.
    Host().EnableDelete(DeleteAllowedAt(gridPriming, gridPriming->Row(), ClosingRows(gridPriming)));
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
    Host().EnableChangeCarbonation(CanEnableCO2());
    // Kegging switches off both insert and delete while the pressure grid is shown.
    Host().EnableInsert(false);
    Host().EnableDelete(false);
}
