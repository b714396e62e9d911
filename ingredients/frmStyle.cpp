/*
 * Builds the style editor on the shared ingredient editor and adds the parts only styles have: a
 * type combo whose item data is the type code, an editable water-profile combo, six range rows and
 * a folder chooser in a side pane. The overrides clear, read, lock and write these extra fields.
 * WriteRecord keeps the record it stored and the insert or update result in members, so that
 * AfterCommit can hand both to FollowStyleChange and ID can report the stored ID. Each showing
 * refills the profile list from WATER_PROFILES and refills the folder tree.
 */
#include "ingredients/frmStyle.h"

#include "ingredients/IngredientServices.h"
#include "library/FolderChooser.h"
#include "library/MWTree.h"
#include "platform/Database.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Item data of the "?" type entry: StyleType returns it, and Record then sets no Type.
constexpr int NoType = -1;

} // namespace

frmStyle::frmStyle(QWidget *parent)
    : IngredientEditor(QStringLiteral("frmStyle"), QStringLiteral("Style Details"), QStringLiteral("Style Name"),
                       QString(), parent)
{
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    const char *const types[] = {"Ale", "Lager", "Wheat Ale", "Sour Ale (Lactic Fermentation)", "Wine/Mead/Cider"};
    // Each code is also the item's index, which SetStyleType relies on when it selects by index.
    for (int code = 0; code < 5; ++code)
        Combo1->addItem(QString::fromLatin1(types[code]), code);
    Combo1->addItem(QStringLiteral("?"), NoType);
    AddField(QStringLiteral("Type"), Combo1);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    AddField(QStringLiteral("Water Profile"), Combo2);
    SetupRangeGrid(QStringLiteral("Style Ranges"), {QString(), QStringLiteral("Low"), QStringLiteral("High")},
                   {{QStringLiteral("Original Gravity"), QStringLiteral("OG_LO"), QStringLiteral("OG_HI"),
                     DisplayPattern::Gravity, Reader::Gravity},
                    {QStringLiteral("Finished Gravity"), QStringLiteral("FG_LO"), QStringLiteral("FG_HI"),
                     DisplayPattern::Gravity, Reader::Gravity},
                    {QStringLiteral("Alcohol (% by volume)"), QStringLiteral("ABV_LO"), QStringLiteral("ABV_HI"),
                     DisplayPattern::OneDecimal, Reader::Percent},
                    {QStringLiteral("Color (SRM)"), QStringLiteral("COLOR_LO"), QStringLiteral("COLOR_HI"),
                     DisplayPattern::Whole, Reader::NonNegative, QStringLiteral("Color")},
                    {QStringLiteral("Bitterness (IBU)"), QStringLiteral("IBU_LO"), QStringLiteral("IBU_HI"),
                     DisplayPattern::Whole, Reader::NonNegative, QStringLiteral("IBU")},
                    {QStringLiteral("Carbonation (Volumes of CO2)"), QStringLiteral("CO2_LO"), QStringLiteral("CO2_HI"),
                     DisplayPattern::OneDecimal, Reader::NonNegative, QStringLiteral("Carbonation")}},
                   8400, 5565);
    FolderChooser1 = new FolderChooser(this);
    FolderChooser1->setObjectName(QStringLiteral("FolderChooser1"));
    FolderChooser1->setMinimumWidth(TwipsToPixelsX(2652));
    FolderChooser1->SetStyles(true);
    FolderChooser1->SetAlignment(1);
    AddSidePane(FolderChooser1);

    // Tab goes from the description into the side pane's folder tree, then to OK and Cancel.
    setTabOrder(txtDesc, FolderChooser1->treeFolders);
    setTabOrder(FolderChooser1->treeFolders, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    // Needs both combos and the folder chooser in place, since it sets all three.
    ClearExtraFields();
}

int frmStyle::StyleType() const
{
    // The item data, not the index: "?" gives -1 even though it is the sixth item.
    return Combo1->currentData().toInt();
}

void frmStyle::SetStyleType(int code)
{
    // Index equals code for 0 to 4; any other code leaves the current item, so -1 cannot select
    // "?" here.
    if (code >= 0 && code < 5)
        Combo1->setCurrentIndex(code);
}

int frmStyle::StyleFolder() const
{
    return FolderChooser1->FolderID();
}

void frmStyle::SetStyleFolder(int folderId)
{
    FolderChooser1->SetFolderID(folderId);
    // Without a recipe tree there is nothing to show, and the folder stays as set.
    if (gTree)
        FolderChooser1->FillTheTree();
}

void frmStyle::SetWaterProfile(const QString &profile)
{
    Combo2->setEditText(profile);
}

IngredientEditor::Words frmStyle::EditorWords() const
{
    return {QStringLiteral("STYLES"), QStringLiteral("Style"), QStringLiteral("style"), QStringLiteral("DESCR"),
            QStringLiteral("?")};
}

void frmStyle::ClearExtraFields()
{
    // A new style starts as an ale; a stored one without a known type shows "?".
    Combo1->setCurrentIndex(LoadedName().isEmpty() ? 0 : Combo1->findData(NoType));
    Combo2->setEditText(QString());
    // Folder 0 is the one the style view names "My Style Folders".
    SetStyleFolder(0);
}

void frmStyle::ReadExtraFields(const Statement &row)
{
    // The folder is taken whatever the row holds; type and profile change only for non-NULL
    // columns and otherwise keep their current values.
    SetStyleFolder(row.int32(QStringLiteral("FOLDER_ID")));
    if (!row.isNull(QStringLiteral("TYPE")))
        SetStyleType(int(row.integer(QStringLiteral("TYPE"))));
    if (!row.isNull(QStringLiteral("WATER_PROFILE")))
        SetWaterProfile(row.text(QStringLiteral("WATER_PROFILE")));
}

StyleRecord frmStyle::Record(const QString &name) const
{
    StyleRecord style;
    style.Name = name;
    // The record takes the current folder, description, type and profile from the widgets, and
    // each range end by column name.
    style.FolderID = StyleFolder();
    style.Descr = txtDesc->toPlainText();
    // A "?" type leaves Type unset, and a blank or whitespace-only profile leaves WaterProfile
    // unset.
    if (StyleType() != NoType)
        style.Type = StyleType();
    const QString profile = Combo2->currentText().trimmed();
    if (!profile.isEmpty())
        style.WaterProfile = profile;
    // The i-th entry of Ranges takes the value of the i-th name in StyleRangeColumns, so the two
    // keep one order.
    for (size_t i = 0; i < StyleRangeColumns.size(); ++i)
        style.Ranges[i] = ColumnValue(StyleRangeColumns[i]);
    return style;
}

void frmStyle::WriteRecord(Database &db, const QString &name)
{
    // Kept for AfterCommit. With no loaded name the style is new and is inserted; otherwise the
    // row loaded under that name is updated.
    m_stored = Record(name);
    m_change = LoadedName().isEmpty() ? InsertStyle(db, m_stored) : UpdateStyle(db, LoadedName(), m_stored);
}

void frmStyle::AfterCommit()
{
    // The style is stored; a recipe tree out of step is reported, the save stands.
    try {
        FollowStyleChange(m_change, m_stored);
    } catch (...) {
        // Any exception is caught, shown in the ingredient error box and not passed on.
        ReportCurrentError(IngredientErrorBox());
    }
}

void frmStyle::LockExtraFields()
{
    Combo1->setEnabled(false);
    Combo2->setEnabled(false);
    FolderChooser1->SetLocked(true);
}

void frmStyle::showEvent(QShowEvent *event)
{
    IngredientEditor::showEvent(event);
    // The profiles as they are now; a stored name no longer listed still shows.
    const QString profile = Combo2->currentText();
    Combo2->clear();
    try {
        Statement names = IngredientDb().query(QStringLiteral("SELECT NAME FROM WATER_PROFILES ORDER BY NAME"));
        while (names.next())
            Combo2->addItem(names.text(0));
    } catch (...) {
        ReportCurrentError(IngredientErrorBox());
    }
    Combo2->setEditText(profile);
    // Setting the same folder again refills the tree when a recipe tree exists, so folders made
    // since the last showing appear.
    SetStyleFolder(StyleFolder());
    // Every style folder's name whole (the folder pane asks for the width it needs).
    KeepSidePaneWide();
}
