/*
 * Builds the dialog that the reference-record editors share: a name box, fields added by
 * subclasses, a range grid, a description box and OK, Cancel and Apply with a record navigator.
 * LoadRecord clears the form and fills it from the row found by name. SaveRecord checks the name
 * for blanks and duplicates, asks CanSave, then calls WriteRecord, which runs the subclass hooks
 * inside one transaction. Each range cell keeps its text and, as cell data, the exact number
 * behind it; gridInfo_ValidateEdit sets that number and AddRangeColumns reads it back. KeepWide
 * runs on show and on activation and widens the grid or side pane within the screen.
 */
#include "ingredients/IngredientEditor.h"

#include "core/FitGridColumns.h"
#include "editor/QuantityEntry.h"
#include "ingredients/IngredientServices.h"
#include "ingredients/ObjectNavigator.h"
#include "ingredients/WindowParts.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"
#include "platform/Twips.h"
#include "platform/ViewSizes.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Makes an italic label owned by `parent`, so the dialog deletes it along with itself.
QLabel *HintLabel(const QString &hint, QWidget *parent)
{
    auto *label = new QLabel(hint, parent);
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    return label;
}

} // namespace

IngredientEditor::IngredientEditor(const QString &objectName, const QString &caption, const QString &nameLabel,
                                   const QString &nameHint, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    auto *left = new QVBoxLayout;
    m_body = new QHBoxLayout;
    // The left column has stretch 2 and AddSidePane gives the pane stretch 1, so the fields get
    // two thirds of any spare width.
    m_body->addLayout(left, 2);
    layout->addLayout(m_body, 1);
    m_fields = new QGridLayout;
    // Column 1 holds the fields and hints and takes the spare width; the captions in column 0 stay
    // at their natural width.
    m_fields->setColumnStretch(1, 1);
    left->addLayout(m_fields);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // The name box is the first field added, so the tab chain that AddField builds starts here.
    Label1 = AddField(nameLabel, Text1, nameHint);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    gridInfo = new FlexGrid(Frame1);
    gridInfo->setObjectName(QStringLiteral("gridInfo"));
    // Lets eventFilter refit the grid's columns on every resize of the grid.
    gridInfo->installEventFilter(this);
    (new QVBoxLayout(Frame1))->addWidget(gridInfo);
    left->addWidget(Frame1);

    Frame2 = new QGroupBox(QStringLiteral("Description"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    txtDesc = new QPlainTextEdit(Frame2);
    txtDesc->setObjectName(QStringLiteral("txtDesc"));
    // Tab moves focus out of the description instead of typing a tab character.
    txtDesc->setTabChangesFocus(true);
    (new QVBoxLayout(Frame2))->addWidget(txtDesc);
    left->addWidget(Frame2, 1);

    auto *buttons = new QHBoxLayout;
    objNavView = new ObjectNavigatorView(this);
    buttons->addWidget(objNavView);
    buttons->addStretch();
    cmdOK = MakeButton(QStringLiteral("&OK"), QStringLiteral("cmdOK"), 876, 384, this);
    cmdCancel = MakeButton(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), 876, 384, this);
    cmdApply = MakeButton(QStringLiteral("&Apply"), QStringLiteral("cmdApply"), 876, 384, this);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdApply);
    layout->addLayout(buttons);
    // Without a navigator there is nothing to step through and no Apply.
    objNavView->hide();
    cmdApply->hide();

    connect(cmdOK, &QPushButton::clicked, this, &IngredientEditor::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &IngredientEditor::cmdCancel_Click);
    connect(cmdApply, &QPushButton::clicked, this, &IngredientEditor::cmdApply_Click);
    // Loading another record clears the fields without saving, so unsaved edits to the current
    // record are dropped.
    connect(objNavView, &ObjectNavigatorView::NavigateTo, this, [this](const QString &name) { LoadRecord(name); });
    connect(gridInfo, &FlexGrid::ValidateEdit, this, &IngredientEditor::gridInfo_ValidateEdit);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { ShowIngredientHelp(this->objectName(), EditorWords().helpContext); });
    Text1->setFocus();
}

// Each call takes the next rows of m_fields: an optional hint row, the caption-and-field row, then
// an optional hint row. For example, a first call with a hint above puts the hint in row 0 and the
// field in row 1, and m_fieldRows ends at 2.
QLabel *IngredientEditor::AddField(const QString &label, QWidget *field, const QString &hint, HintPlace hintPlace)
{
    if (!hint.isEmpty() && hintPlace == HintPlace::Above)
        m_fields->addWidget(HintLabel(hint, this), m_fieldRows++, 1);
    auto *caption = new QLabel(label, this);
    m_fields->addWidget(caption, m_fieldRows, 0);
    m_fields->addWidget(field, m_fieldRows++, 1);
    if (!hint.isEmpty() && hintPlace == HintPlace::Below)
        m_fields->addWidget(HintLabel(hint, this), m_fieldRows++, 1);
    // Chains the tab order from the previously added field to this one.
    if (m_lastField)
        setTabOrder(m_lastField, field);
    m_lastField = field;
    return caption;
}

// Row 0 holds the column headers and column 0 the row labels, so m_rows[r] is shown in grid row r
// + 1. With the scroll bars off, the fixed height is the header plus every row plus both frame
// edges: for 3 rows that is the header height + 3 × row height + 2 × frame width.
void IngredientEditor::SetupRangeGrid(const QString &frameCaption, const QStringList &columnHeaders,
                                      std::vector<RangeRow> rows, int widthTwips, int heightTwips)
{
    Frame1->setTitle(frameCaption);
    m_rows = std::move(rows);
    gridInfo->SetCols(int(columnHeaders.size()));
    gridInfo->SetRows(int(m_rows.size()) + 1);
    gridInfo->SetFixedRows(1);
    gridInfo->SetFixedCols(1);
    for (int c = 0; c < columnHeaders.size(); ++c)
        gridInfo->SetTextMatrix(0, c, columnHeaders[c]);
    for (size_t r = 0; r < m_rows.size(); ++r)
        gridInfo->SetTextMatrix(int(r) + 1, 0, m_rows[r].label);
    // Starts on the first editable cell.
    gridInfo->Select(1, 1, 1, 1);
    gridInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridInfo->setFixedHeight(gridInfo->horizontalHeader()->sizeHint().height()
                             + int(m_rows.size()) * gridInfo->RowHeight(1) + 2 * gridInfo->frameWidth());
    resize(TwipsToPixelsX(widthTwips), TwipsToPixelsY(heightTwips));
}

void IngredientEditor::AddSidePane(QWidget *pane)
{
    m_body->addWidget(pane, 1);
    m_sidePane = pane;
    // The design minimum becomes KeepSidePaneWide's floor, so the pane never shrinks below its
    // designed width.
    m_sidePaneMinimum = pane->minimumWidth();
}

void IngredientEditor::KeepSidePaneWide()
{
    if (m_sidePane)
        KeepWide(*m_sidePane, m_sidePane->sizeHint().width(), m_sidePaneMinimum);
}

// `others` is the width the rest of the window needs, and `room` is what is left for the control
// in the widest window the screen allows. For example, with a screen limit of 1200 and others at
// 700, room is 500: a wanted width of 600 gives 500, but a floor of 550 gives 550.
void IngredientEditor::KeepWide(QWidget &control, int wanted, int floor)
{
    const int others = minimumSizeHint().width() - control.minimumWidth();
    const int room = WithinScreen(*this, QSize(QWIDGETSIZE_MAX, 0)).width() - others;
    // The layout widens the window to its new minimum.
    control.setMinimumWidth(std::max(floor, std::min(wanted, room)));
    // The frames around it tell the window's layout now, so that the room of a control
    // kept wide next counts this one's width.
    for (QWidget *frame = control.parentWidget(); frame && frame != this; frame = frame->parentWidget())
        frame->updateGeometry();
}

void IngredientEditor::FitRangeGrid()
{
    // Every range whole, the side pane's width taken from what is left.
    KeepWide(*gridInfo, FitGridColumns(*gridInfo), 0);
}

void IngredientEditor::ClearFields()
{
    // Clears only the data cells; the header row and the label column stay.
    gridInfo->Data().ClearRange(1, 1, gridInfo->Rows() - 1, gridInfo->Cols() - 1);
    txtDesc->clear();
    ClearExtraFields();
}

bool IngredientEditor::LoadRecord(const QString &name)
{
    const QString trimmed = name.trimmed();
    // This is set even when no row is found, so a later save under the same name skips the
    // duplicate check.
    m_loadedName = trimmed;
    Text1->setText(trimmed);
    const Words words = EditorWords();
    try {
        ClearFields();
        // An empty name leaves a blank form; m_loadedName is then empty, so WriteRecord deletes
        // nothing.
        if (trimmed.isEmpty())
            return true;
        Statement s = IngredientDb().query(
            QStringLiteral("SELECT * FROM ") + words.table + QStringLiteral(" WHERE NAME_KEY = NAMEKEY(?1)"), trimmed);
        if (!s.next()) {
            MsgBox(QStringLiteral("No data available for ") + trimmed, vbOKOnly, windowTitle(), this);
            return true;
        }
        for (const RangeRow &row : m_rows) {
            // Rows without a high end skip it, and NULL columns leave their cells blank.
            for (const QString &column : {row.lo, row.hi})
                if (!column.isEmpty() && !s.isNull(column))
                    SetColumnValue(column, s.real(column));
        }
        if (!s.isNull(words.descColumn))
            txtDesc->setPlainText(s.text(words.descColumn));
        ReadExtraFields(s);
    } catch (...) {
        ReportCurrentError(IngredientErrorBox());
        return false;
    }
    return true;
}

void IngredientEditor::SetNavigator(ObjectNavigator *navigator)
{
    objNavView->SetNavigator(navigator);
    objNavView->setVisible(navigator != nullptr);
    // Apply needs both a navigator and editable mode; SetReadOnly hides it again if it is called
    // later.
    cmdApply->setVisible(navigator && !m_readOnly);
}

void IngredientEditor::SetReadOnly()
{
    m_readOnly = true;
    Text1->setReadOnly(true);
    txtDesc->setReadOnly(true);
    gridInfo->SetEditable(false);
    LockExtraFields();
    cmdOK->hide();
    cmdApply->hide();
    cmdCancel->setText(QStringLiteral("&Close"));
}

bool IngredientEditor::SaveRecord()
{
    if (m_readOnly)
        return false;
    // A cell still being edited is taken over first; a refused text stops the save.
    if (gridInfo->IsEditing() && !gridInfo->FinishEditing())
        return false;
    const Words words = EditorWords();
    const QString name = Text1->text().trimmed();
    if (name.isEmpty()) {
        MsgBox(words.nameWord + QStringLiteral(" name cannot be blank."), vbOKOnly, QStringLiteral("Invalid Name"),
               this);
        return false;
    }
    try {
        Database &db = IngredientDb();
        // The duplicate check runs only when the name differs from the loaded one ignoring case,
        // so a rename that only changes case passes.
        if (name.toUpper() != m_loadedName.toUpper()
            && db.scalar(QStringLiteral("SELECT 1 FROM ") + words.table
                             + QStringLiteral(" WHERE NAME_KEY = NAMEKEY(?1)"),
                         name)
                   .isValid()) {
            MsgBox(QStringLiteral("A ") + words.noun + QStringLiteral(" named '") + name
                       + QStringLiteral("' already exists."),
                   vbOKOnly, QStringLiteral("Duplicate Name"), this);
            return false;
        }
        // Subclass checks run after the name checks and before anything is written.
        if (!CanSave())
            return false;
        WriteRecord(db, name);
    } catch (...) {
        ReportCurrentError(IngredientErrorBox());
        return false;
    }
    // The saved name becomes the loaded one, so a following Apply replaces this row; m_saved keeps
    // Cancelled() false even if the window is closed with Cancel afterwards.
    m_loadedName = name;
    m_cancelPressed = false;
    m_saved = true;
    AfterCommit();
    return true;
}

void IngredientEditor::WriteRecord(Database &db, const QString &name)
{
    const Words words = EditorWords();
    // commit is reached only when the delete, the insert and AfterInsert all return normally.
    Transaction tx(db);
    if (!m_loadedName.isEmpty())
        db.run(QStringLiteral("DELETE FROM ") + words.table + QStringLiteral(" WHERE NAME_KEY = NAMEKEY(?1)"),
               m_loadedName);
    InsertValues values;
    values.Add(QStringLiteral("NAME"), name);
    values.Add(words.descColumn, txtDesc->toPlainText());
    // Subclass columns come before the range columns; columns and values are appended in pairs, so
    // positions match.
    AddExtraColumns(db, values);
    AddRangeColumns(values);
    Statement insert = db.prepare(QStringLiteral("INSERT INTO ") + words.table + QStringLiteral(" (")
                                  + values.columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                                  + Placeholders(int(values.values.size())) + QLatin1Char(')'));
    for (int i = 0; i < values.values.size(); ++i)
        insert.bind(i + 1, values.values[i]);
    insert.run();
    AfterInsert(db);
    tx.commit();
}

// A single-value row stores 0.0 when blank. A range with one end filled stores that value at both
// ends (low blank, high 5 stores 5 and 5). A range with both ends blank adds neither column.
void IngredientEditor::AddRangeColumns(InsertValues &values) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const RangeRow &row = m_rows[i];
        const int r = int(i) + 1;
        if (row.hi.isEmpty()) {
            values.Add(row.lo, CellFilled(r, 1) ? CellValue(r, 1) : 0.0);
            continue;
        }
        // Both ends or neither: a lone end stands for both.
        const bool lo = CellFilled(r, 1);
        const bool hi = CellFilled(r, 2);
        if (!lo && !hi)
            continue;
        values.Add(row.lo, CellValue(r, lo ? 1 : 2));
        values.Add(row.hi, CellValue(r, hi ? 2 : 1));
    }
}

bool IngredientEditor::CellFilled(int row, int col) const
{
    return !gridInfo->TextMatrix(row, col).trimmed().isEmpty();
}

double IngredientEditor::CellValue(int row, int col) const
{
    // Cell data holds the exact number set by SetColumnValue or gridInfo_ValidateEdit; without it,
    // the grid's ValueMatrix for the cell is used.
    const QVariant data = gridInfo->CellData(row, col);
    return data.isValid() ? data.toDouble() : gridInfo->ValueMatrix(row, col);
}

bool IngredientEditor::FindColumn(const QString &column, int &row, int &col) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // A match on the low column wins, giving column 1; the high column gives 2.
        if (m_rows[i].lo == column || (!m_rows[i].hi.isEmpty() && m_rows[i].hi == column)) {
            row = int(i) + 1;
            col = m_rows[i].lo == column ? 1 : 2;
            return true;
        }
    }
    return false;
}

void IngredientEditor::SetColumnValue(const QString &column, double value)
{
    int row = 0, col = 0;
    if (!FindColumn(column, row, col))
        return;
    // Grid row `row` shows m_rows[row - 1], whose pattern formats the text.
    gridInfo->SetTextMatrix(row, col, PatternText(value, m_rows[size_t(row) - 1].pattern));
    gridInfo->SetCellData(row, col, value);
}

std::optional<double> IngredientEditor::ColumnValue(const QString &column) const
{
    int row = 0, col = 0;
    if (!FindColumn(column, row, col) || !CellFilled(row, col))
        return std::nullopt;
    return CellValue(row, col);
}

bool IngredientEditor::ReadCell(const RangeRow &row, const QString &text, double &value)
{
    // The three quantity readers pass their parse result to TakeQuantity; NonNegative parses the
    // text itself, shows its own messages and accepts 0.
    switch (row.reader) {
    case Reader::Gravity:
        return TakeQuantity(ParseGravity(text), value);
    case Reader::Percent:
        return TakeQuantity(ParsePercent(text), value);
    case Reader::Temperature:
        return TakeQuantity(ParseTemperature(text), value);
    case Reader::NonNegative:
        if (!NumberText::TryParse(text, value)) {
            MsgBox(QStringLiteral("Please enter a valid ") + row.word + QStringLiteral(" value"), vbOKOnly,
                   QStringLiteral("Invalid Entry"), this);
            return false;
        }
        if (value < 0) {
            MsgBox(QStringLiteral("Please enter a positive ") + row.word + QStringLiteral(" value"), vbOKOnly,
                   QStringLiteral("Invalid Entry"), this);
            return false;
        }
        return true;
    }
    return false;
}

// Unchanged text keeps the stored number. Blank text clears both the text and the number. Any
// other text must pass the row's reader: a refusal sets `cancel` and the edit stays open, and a
// success stores the number while the text stays as typed.
void IngredientEditor::gridInfo_ValidateEdit(int row, int col, bool &cancel)
{
    const QString text = gridInfo->EditText();
    // Leaving a cell unchanged keeps the exact number behind its rounded text.
    if (text == gridInfo->TextMatrix(row, col))
        return;
    if (text.trimmed().isEmpty()) {
        gridInfo->SetEditText(QString());
        gridInfo->SetCellData(row, col, QVariant());
        return;
    }
    double value = 0.0;
    if (!ReadCell(m_rows[size_t(row) - 1], text, value)) {
        cancel = true;
        return;
    }
    gridInfo->SetCellData(row, col, value);
}

void IngredientEditor::cmdOK_Click()
{
    // The window closes only after a successful save; a refused or failed save keeps it open.
    if (SaveRecord())
        done(QDialog::Accepted);
}

void IngredientEditor::cmdApply_Click()
{
    // The result is not needed, since SaveRecord reports its own refusals and failures.
    SaveRecord();
}

void IngredientEditor::cmdCancel_Click()
{
    // Cancelled() still reports false if an earlier Apply saved.
    m_cancelPressed = true;
    done(QDialog::Rejected);
}

void IngredientEditor::reject()
{
    // Esc and the close box take the same path as Cancel.
    cmdCancel_Click();
}

void IngredientEditor::done(int result)
{
    // The trimmed name box is captured on every close, saved or not.
    m_selection = Text1->text().trimmed();
    QDialog::done(result);
}

bool IngredientEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == gridInfo && event->type() == QEvent::Resize)
        FitGridColumns(*gridInfo);
    return QDialog::eventFilter(watched, event);
}

void IngredientEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Fits after the base show, once the widgets have their sizes.
    FitRangeGrid();
}

void IngredientEditor::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Refits each time the window becomes active, not when it loses activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FitRangeGrid();
}
