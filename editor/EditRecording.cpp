// The document's side of undo: the control registry, the recording of each change as an
// edit record on the document's undo stack, compound edits, and the follow-up after a
// record was put back.
#include "editor/DocumentInside.h"

#include "core/SharedRoutines.h"
#include "editor/DocumentHost.h"
#include "editor/EditTracker.h"
#include "editor/GridDescription.h"
#include "editor/OptionButtonGroup.h"
#include "editor/RecipeGridSupport.h"
#include "editor/TextBoxes.h"
#include "editor/UndoStack.h"
#include "platform/FlexGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

namespace {

bool IsRowOrder(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<QList<int>>() || v.typeId() == QMetaType::QVariantList;
}

std::unique_ptr<EditTracker> MakeRecord(const QString &name, const QVariant &oldValue, const QVariant &newValue,
                                        int controlType, int changeType, int controlIndex, int selRow, int selHeight,
                                        int selCol, int selWidth, int row, int col)
{
    auto edit = std::make_unique<EditTracker>();
    edit->SetControlID(name, controlIndex);
    edit->ControlType = controlType;
    edit->SetLocation(row, col);
    edit->SetSelection(selRow, selHeight, selCol, selWidth);
    edit->ChangeType = changeType;
    edit->OldValue = oldValue;
    edit->NewValue = newValue;
    return edit;
}

} // namespace

// ---- Control registry -------------------------------------------------------------------

void frmDocument::RegisterControls()
{
    ControlRegistry.clear();
    QList<OptionButtonGroup *> groups;
    const auto children = findChildren<QWidget *>();
    for (QWidget *w : children) {
        const QString name = w->objectName();
        const QString prefix = name.left(3);
        if (prefix == QLatin1String("cmb") || prefix == QLatin1String("chk") || prefix == QLatin1String("gri")
            || prefix == QLatin1String("txt")) {
            ControlRegistry.insert(name, w);
        } else if (prefix == QLatin1String("opt")) {
            auto *option = qobject_cast<QRadioButton *>(w);
            const QString tag = w->property("Tag").toString();
            if (!option || tag.isEmpty())
                continue;
            auto *group = qobject_cast<OptionButtonGroup *>(ControlRegistry.value(tag));
            if (!group) {
                group = new OptionButtonGroup(tag, this);
                ControlRegistry.insert(tag, group);
                groups.append(group);
            }
            group->AddOption(option);
        }
    }
    for (OptionButtonGroup *group : groups)
        group->RetrieveValue();
}

QObject *frmDocument::GetControlObject(const QString &key) const
{
    return ControlRegistry.value(key, nullptr);
}

// ---- Recording ------------------------------------------------------------------------------

bool frmDocument::IsUnchangedValue(const QVariant &oldValue, const QVariant &newValue)
{
    if (IsRowOrder(oldValue)) {
        // A reordering is judged by its inverse alone: rising indexes move no row.
        QList<int> order;
        if (oldValue.typeId() == QMetaType::QVariantList) {
            for (const QVariant &v : oldValue.toList())
                order.append(v.toInt());
        } else {
            order = oldValue.value<QList<int>>();
        }
        for (qsizetype i = 1; i < order.size(); ++i) {
            if (order.at(i) < order.at(i - 1))
                return false;
        }
        return true;
    }
    // Null never equals anything, so compound heads are always recorded.
    if (!oldValue.isValid() || !newValue.isValid())
        return false;
    return oldValue == newValue;
}

EditTracker *frmDocument::RecordEdit(const QString &name, const QVariant &oldValue, const QVariant &newValue,
                                     int controlType, int changeType, int controlIndex, int selRow, int selHeight,
                                     int selCol, int selWidth, int row, int col)
{
    if (!RecordingEdits || !EditStack || IsUnchangedValue(oldValue, newValue))
        return nullptr;
    auto edit = MakeRecord(name, oldValue, newValue, controlType, changeType, controlIndex, selRow, selHeight, selCol,
                           selWidth, row, col);
    if (!CompoundEdit) {
        edit->TabNumber = SSTab1 ? SSTab1->currentIndex() : -1;
        EditTracker *kept = EditStack->AddToStack(std::move(edit));
        UpdateUndoRedoMenu();
        return kept;
    }
    // The first real change of a command puts the command's waiting head on the stack.
    if (controlType != ectNone && CompoundEdit == EditStack->HeldHead()) {
        EditStack->CommitHead();
        UpdateUndoRedoMenu();
    }
    edit->TabNumber = -1;
    EditTracker *kept = edit.get();
    CompoundEdit->AddNext(std::move(edit));
    return kept;
}

bool frmDocument::BeginEdit(int changeType)
{
    if (CompoundEdit) {
        // Nested: joins the open compound edit, whose opener closes it.
        RecordEdit(QString(), QVariant(), QVariant(), ectNone, changeType);
        return false;
    }
    if (!RecordingEdits || !EditStack)
        return true;
    auto head = MakeRecord(QString(), QVariant(), QVariant(), ectNone, changeType, -1, 0, 0, 0, 0, 0, 0);
    head->TabNumber = SSTab1 ? SSTab1->currentIndex() : -1;
    CompoundEdit = EditStack->HoldHead(std::move(head));
    return true;
}

void frmDocument::EndEdit(bool opened)
{
    if (!opened)
        return;
    if (CompoundEdit && EditStack && CompoundEdit == EditStack->HeldHead())
        EditStack->DropHead();
    CompoundEdit = nullptr;
}

JoinCompound::JoinCompound(frmDocument &doc, EditTracker *head)
    : m_doc(doc), m_opened(Inside(doc).CompoundEdit == nullptr && head != nullptr)
{
    if (m_opened)
        Inside(m_doc).CompoundEdit = head;
}

JoinCompound::~JoinCompound()
{
    if (m_opened)
        Inside(m_doc).CompoundEdit = nullptr;
}

CompoundEditScope::CompoundEditScope(frmDocument &doc, int changeType)
    : m_doc(doc), m_opened(Inside(doc).BeginEdit(changeType))
{}

CompoundEditScope::~CompoundEditScope()
{
    Inside(m_doc).EndEdit(m_opened);
}

namespace {

// A grid cell's change with the grid's selection, which undo and redo select again.
EditTracker *RecordCell(frmDocument &doc, FlexGrid *grid, int Row, int Col, const QVariant &oldValue,
                        const QVariant &newValue)
{
    const int top = qMin(grid->Row(), grid->RowSel());
    const int height = qAbs(grid->RowSel() - grid->Row()) + 1;
    const int left = qMin(grid->Col(), grid->ColSel());
    const int width = qAbs(grid->ColSel() - grid->Col()) + 1;
    return Inside(doc).RecordEdit(grid->objectName(), oldValue, newValue, ectGrid, ectTyping, -1, top, height, left,
                                  width, Row, Col);
}

} // namespace

EditTracker *frmDocument::RecordGridCellEdit(FlexGrid *grid, int Row, int Col, const QString &oldText)
{
    const int check = grid->CellChecked(Row, Col);
    const QString newValue = check != flexNoCheckbox ? QString::number(check) : grid->TextMatrix(Row, Col);
    return RecordCell(*this, grid, Row, Col, oldText, newValue);
}

EditTracker *frmDocument::RecordGridCellData(FlexGrid *grid, int Row, int Col, const QVariant &oldData)
{
    return RecordCell(*this, grid, Row, Col, oldData, grid->CellData(Row, Col));
}

QString frmDocument::BoxText(const QObject *box)
{
    if (auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    if (auto *edit = qobject_cast<const QTextEdit *>(box))
        return edit->toPlainText();
    return QString();
}

// Typing (changeType ectTyping) and Esc (ectAbort) in a text box: one step from
// EditStartText to the text now. They differ only in the selection the step keeps: the
// caret before the typing, or the whole earlier text.
static void RecordTextChange(frmDocument &doc, QWidget *textBox, int changeType)
{
    const QString text = DocumentInside::BoxText(textBox);
    if (Inside(doc).CompoundEdit || text == Inside(doc).EditStartText)
        return;
    int start = 0;
    int length = 0;
    BoxSelection(textBox, start, length);
    int selCol = 0;
    int selWidth = 0;
    if (changeType == ectTyping)
        selCol = qMax(0, start - int(text.size() - Inside(doc).EditStartText.size()));
    else
        selWidth = int(Inside(doc).EditStartText.size());
    Inside(doc).RecordEdit(textBox->objectName(), Inside(doc).EditStartText, text, ectTextBox, changeType, -1, start,
                           length, selCol, selWidth);
    Inside(doc).EditStartText = text;
}

void frmDocument::RecordTextEdit(QWidget *textBox)
{
    RecordTextChange(*this, textBox, ectTyping);
}

void frmDocument::RecordTextAbort(QWidget *textBox)
{
    RecordTextChange(*this, textBox, ectAbort);
}

void frmDocument::RestoreFieldText(QLineEdit *textBox, const QString &acceptedText)
{
    if (textBox->text() != acceptedText) {
        textBox->setText(acceptedText);
        textBox->selectAll();
    }
    RecordTextAbort(textBox);
}

// ---- Menu state ------------------------------------------------------------------------------

void frmDocument::UpdateUndoRedoMenu()
{
    if (!EditStack)
        return;
    Host().EnableUndo(EditStack->CanUndo(), EditStack->UndoType());
    Host().EnableRedo(EditStack->CanRedo(), EditStack->RedoType());
}

QWidget *frmDocument::ActiveControl() const
{
    QWidget *focus = focusWidget();
    for (QWidget *w = focus; w && w != this; w = w->parentWidget()) {
        if (qobject_cast<FlexGrid *>(w))
            return w;
    }
    return focus;
}

void frmDocument::UpdateCopyPasteMenu()
{
    const QWidget *active = ActiveControl();
    Host().EnableCopyPaste(IsEditableControl(active), CanEditControl(active));
}

void frmDocument::DisableCopyPasteMenu()
{
    Host().EnableCopyPaste(false, false);
}

// ---- Committing and replaying -------------------------------------------------------------

void frmDocument::FlushEdits(bool Quiet)
{
    // Errors on the way are ignored: the command that flushes goes on regardless.
    const bool wasQuiet = QuietFlush;
    QuietFlush = Quiet;
    try {
        for (FlexGrid *grid : Grids()) {
            // A refused cell text was never recorded; undo and redo drop it rather than
            // work under an open editor.
            if (grid && grid->IsEditing() && !grid->FinishEditing() && Quiet)
                grid->CancelEdit();
        }
        bool cancel = false;
        ValidateField(focusWidget(), cancel, false, Quiet);
    } catch (...) {
    }
    QuietFlush = wasQuiet;
}

void frmDocument::AfterUndoRedo(QObject *o, int ControlType, const QVariant &NewVal, const QVariant &OldVal, int Row,
                                int Col)
{
    switch (ControlType) {
    case ectTextBox:
        EditStartText = BoxText(o);
        // A quantity field's accepted text and value follow the restored text, so the
        // window never shows one value and calculates with another. A text that does
        // not parse (the refused entry an Abort put aside) stays unaccepted.
        if (auto *field = qobject_cast<QWidget *>(o)) {
            bool cancel = false;
            ValidateField(field, cancel, false, true);
        }
        break;
    case ectGrid:
        if (auto *grid = qobject_cast<FlexGrid *>(o)) {
            // A computed cell's record holds what its figure is computed from (a salt's
            // yield): only the figures follow.
            if (grid->Data().IsReadOnlyMarked(Row, Col)) {
                const GridDescription *g = DescriptionOf(*this, grid);
                if (g && g->FollowUp)
                    g->FollowUp(*this, Row, Col, CellChange{grid, nullptr, true, true, -1});
                break;
            }
            ApplyCellValue(grid, Row, Col, NewVal.toString(), QString(), true);
            EditStartText = OldVal.toString();
            CellChanged(grid, Row, Col, true, true);
        }
        break;
    default:
        // Combo boxes, check boxes and option groups ran their click handling when
        // their value was set.
        break;
    }
}
