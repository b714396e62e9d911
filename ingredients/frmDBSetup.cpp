/*
 * The set-up dialog lists in lvItems the records of the category chosen in Combo1. FillItemList
 * refills the list when a category is activated, after a saved edit and after a deletion, and then
 * selects a row by name. New and Edit go through EditItem to the ingredient form. Delete asks
 * first, then removes a style through DeleteStyle and any other record in one transaction. In the
 * grain category only rows with an empty key count as records, so Edit and Delete follow the
 * selected row there. Insert and Delete pressed in the list act as the New and Delete buttons.
 */
#include "ingredients/frmDBSetup.h"

#include "ingredients/IngredientList.h"
#include "ingredients/IngredientServices.h"
#include "ingredients/ListFillers.h"
#include "ingredients/RecordKinds.h"
#include "ingredients/ShowIngredientForm.h"
#include "ingredients/WindowParts.h"
#include "library/RecipeLibraryOps.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/SystemServices.h"
#include "platform/Twips.h"
#include "platform/ViewSizes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A combo entry's text and the record kind it lists.
struct Category {
    const char *entry;
    int kind;
};

// Combo1's index i is Categories[i]: index 5, "Priming Sugars", gives rkSugar, and index 6 gives
// rkWater.
constexpr Category Categories[] = {
    {"Styles", rkStyle}, {"Grains", rkGrain},         {"Extracts", rkExtract},     {"Hops", rkHop},
    {"Yeasts", rkYeast}, {"Priming Sugars", rkSugar}, {"Water Profiles", rkWater}, {"Treatment Salts", rkSalt},
};

} // namespace

frmDBSetup::frmDBSetup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDBSetup"));
    setWindowTitle(QStringLiteral("Database Setup"));
    setSizeGripEnabled(true);

    Label1 = new QLabel(QStringLiteral("Setup"), this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(TwipsToPixelsX(2565));
    // Added in array order, so a combo index is a Categories index as it stands.
    for (const Category &c : Categories)
        Combo1->addItem(QString::fromLatin1(c.entry));
    lvItems = new IngredientList(this);
    // Lets eventFilter see the list's key presses before the list does.
    lvItems->installEventFilter(this);
    cmdNew = MakeButton(QStringLiteral("New"), QStringLiteral("cmdNew"), 1056, 372, this);
    cmdEdit = MakeButton(QStringLiteral("Edit"), QStringLiteral("cmdEdit"), 1056, 372, this);
    // With autoDefault off on every button, Enter always presses Edit, the selected record's
    // editor.
    cmdEdit->setDefault(true);
    cmdDelete = MakeButton(QStringLiteral("Delete"), QStringLiteral("cmdDelete"), 1056, 372, this);

    auto *top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Combo1);
    top->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdNew);
    buttons->addStretch();
    buttons->addWidget(cmdEdit);
    buttons->addStretch();
    buttons->addWidget(cmdDelete);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lvItems, 1);
    layout->addLayout(buttons);
    resize(TwipsToPixelsX(6120), TwipsToPixelsY(4845));

    // activated fires only on a user's choice, not on setCurrentIndex, so the constructor fills
    // the first category itself below.
    connect(Combo1, &QComboBox::activated, this, [this](int index) { FillItemList(index, QString()); });
    connect(lvItems, &IngredientList::RowSelected, this, &frmDBSetup::RowClick);
    // Keyless grain-category rows and empty lists leave Edit disabled, so a double-click on them
    // does nothing.
    connect(lvItems, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (cmdEdit->isEnabled())
            cmdEdit_Click();
    });
    connect(cmdNew, &QPushButton::clicked, this, &frmDBSetup::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmDBSetup::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmDBSetup::cmdDelete_Click);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { ShowIngredientHelp(objectName(), QStringLiteral("?")); });

    Combo1->setCurrentIndex(0);
    // Filled before FitToTexts, which starts from the shown list's width.
    FillItemList(0, QString());
    FitToTexts();
}

void frmDBSetup::FitToTexts()
{
    // Wide enough for the widest category, so that choosing one never cuts its texts; a
    // category that cannot be read counts as empty here (choosing it reports the failure).
    IngredientList probe(this);
    probe.hide();
    int widest = lvItems->WidthForTexts();
    for (const Category &c : Categories) {
        try {
            FillListForKind(probe, c.kind);
        } catch (...) {
            continue;
        }
        widest = std::max(widest, probe.WidthForTexts());
    }
    const QMargins margins = layout()->contentsMargins();
    // Only widens: with margins 9 and 9 and a widest list of 500, a 400-pixel window becomes 518,
    // then WithinScreen limits it; the height stays.
    resize(WithinScreen(*this, QSize(std::max(width(), margins.left() + widest + margins.right()), height())));
}

int frmDBSetup::CategoryKind(int index)
{
    // Gives -1 for any index outside Categories, such as the -1 of a combo with no current item.
    return index >= 0 && index < int(std::size(Categories)) ? Categories[index].kind : -1;
}

bool frmDBSetup::IsGrainCategory() const
{
    return IsGrainKind(CategoryKind(Combo1->currentIndex()));
}

void frmDBSetup::FillItemList(int index, const QString &name)
{
    const int kind = CategoryKind(index);
    lvItems->SetHeaderSorting(!IsGrainKind(kind));
    try {
        FillListForKind(*lvItems, kind);
    } catch (...) {
        ReportCurrentError(IngredientErrorBox());
    }
    const bool any = lvItems->RowCount() > 0;
    // Other categories need only one row. In the grain category the row selected right after the
    // fill must also have an empty key.
    const bool recordRow = any && (!IsGrainCategory() || lvItems->RowKey(lvItems->SelectedRow()).isEmpty());
    cmdEdit->setEnabled(recordRow);
    cmdDelete->setEnabled(recordRow);
    SelectItemByName(name);
}

void frmDBSetup::SelectItemByName(const QString &name)
{
    // With no name the first row is taken. A name is matched exactly, letter case included, and
    // when no row matches, the selection stays as the fill left it.
    if (name.isEmpty()) {
        if (lvItems->RowCount() > 0)
            lvItems->SelectRow(0);
        return;
    }
    for (int row = 0; row < lvItems->RowCount(); ++row) {
        if (lvItems->RowText(row) == name) {
            lvItems->SelectRow(row);
            return;
        }
    }
}

void frmDBSetup::RowClick(int row)
{
    // Only the grain category varies Edit and Delete by row; elsewhere FillItemList's setting
    // holds.
    if (!IsGrainCategory())
        return;
    // No selection (-1) disables both.
    const bool recordRow = row >= 0 && lvItems->RowKey(row).isEmpty();
    cmdEdit->setEnabled(recordRow);
    cmdDelete->setEnabled(recordRow);
}

void frmDBSetup::cmdNew_Click()
{
    // Checked here because the Insert key reaches this method directly, not through the button.
    if (cmdNew->isEnabled())
        EditItem(QString());
}

void frmDBSetup::cmdEdit_Click()
{
    const int row = lvItems->SelectedRow();
    // Also reached by the Enter default and a double-click; does nothing with no selection.
    if (cmdEdit->isEnabled() && row >= 0)
        EditItem(lvItems->RowText(row));
}

void frmDBSetup::EditItem(const QString &name)
{
    // A copy the form may set, so the list can reselect the name as the form stored it.
    QString chosen = name;
    if (!ShowIngredientForm(CategoryKind(Combo1->currentIndex()), chosen, false, lvItems))
        return;
    FillItemList(Combo1->currentIndex(), chosen);
    lvItems->setFocus();
}

void frmDBSetup::cmdDelete_Click()
{
    const int row = lvItems->SelectedRow();
    // The Delete key comes here directly, so a disabled button must stop it too.
    if (!cmdDelete->isEnabled() || row < 0)
        return;
    const int kind = CategoryKind(Combo1->currentIndex());
    const QString word = KindInfo(kind).kindWord;
    const QString name = lvItems->RowText(row);
    // For kind word W and name N the question reads "Are you sure you want to delete the W 'N'?";
    // anything but Yes cancels.
    if (MsgBox(QStringLiteral("Are you sure you want to delete the ") + word + QStringLiteral(" '") + name
                   + QStringLiteral("'?"),
               vbYesNo, QStringLiteral("Delete ") + word + QLatin1Char('?'), this)
        != vbYes)
        return;
    try {
        if (kind == rkStyle) {
            // Looked up by name at delete time, so a style gone since the list was filled gives a
            // negative ID.
            const int id = GetStyleId(name);
            if (id < 0)
                return; // gone already: nothing to delete, the list stays
            // Its recipes keep their contents and lose their style; the recipe tree and
            // the open recipe windows follow once that is stored.
            DeleteStyle(id);
        } else {
            // Everything a deletion changes goes in one step or not at all.
            Database &db = IngredientDb();
            Transaction tx(db);
            DeleteRecord(db, kind, name);
            tx.commit();
        }
    } catch (...) {
        // A failure in the lookup, the delete or the commit is shown with the kind and name; the
        // list is then not refilled.
        ReportCurrentError(ErrorBox{.title = QStringLiteral("Error!"),
                                    .lead = QStringLiteral("The ") + word + QStringLiteral(" '") + name
                                            + QStringLiteral("' could not be deleted:"),
                                    .style = vbOKOnly,
                                    .detail = ErrorBox::Description,
                                    .parent = this});
        return;
    }
    // Refilled with no name, so the first row is selected.
    FillItemList(Combo1->currentIndex(), QString());
    if (kind != rkStyle)
        lvItems->setFocus();
}

// Matches rows by comparing NAME_KEY with NAMEKEY of the given name. Runs in the caller's
// transaction.
void frmDBSetup::DeleteRecord(Database &db, int kind, const QString &name)
{
    // A grain or extract takes its type along when it was the type's last record.
    const int type =
        IsGrainKind(kind)
            ? db.scalar(QStringLiteral("SELECT GRAIN_TYPE FROM GRAINS WHERE NAME_KEY = NAMEKEY(?1)"), name).toInt()
            : 0;
    db.run(QStringLiteral("DELETE FROM ") + KindInfo(kind).table + QStringLiteral(" WHERE NAME_KEY = NAMEKEY(?1)"),
           name);
    // A count below 1 means the deleted record was the type's last user: a type 3 used only by
    // that grain is removed with it.
    if (type > 0 && db.scalar(QStringLiteral("SELECT COUNT(*) FROM GRAINS WHERE GRAIN_TYPE = ?1"), type).toInt() < 1)
        db.run(QStringLiteral("DELETE FROM GRAIN_TYPES WHERE ID = ?1"), type);
}

bool frmDBSetup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvItems && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only unmodified keys; with Shift, Ctrl or Alt held, the list handles the key itself.
        const bool plain = !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        if (plain && key->key() == Qt::Key_Insert) {
            cmdNew_Click();
            // Returning true consumes the key so the list does not also act on it.
            return true;
        }
        if (plain && key->key() == Qt::Key_Delete) {
            cmdDelete_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowDatabaseSetup()
{
    // Owned by this scope, so the dialog is destroyed once RunModal returns.
    frmDBSetup setup;
    RunModal(setup);
}
