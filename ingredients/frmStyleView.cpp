/*
 * Builds a read-only view of one style on the shared ingredient editor. Three line edits show the
 * type as a word, the water profile and the style folder's name. The six range rows are bound to
 * the same columns as in the style editor, each read as non-negative. The constructor ends with
 * SetReadOnly, and LockExtraFields makes the three extra edits read-only as well. EditorWords
 * names STYLES and its DESCR column, as the style editor does.
 */
#include "ingredients/frmStyleView.h"

#include "ingredients/IngredientServices.h"
#include "platform/Database.h"

#include <QLineEdit>

namespace {

// Turns the TYPE column into the style editor's words. NULL and any code outside 0 to 4 both give
// "?"; for example 1 gives "Lager" and 7 gives "?".
QString StyleTypeWord(const Statement &row)
{
    const QString column = QStringLiteral("TYPE");
    if (row.isNull(column))
        return QStringLiteral("?");
    switch (row.integer(column)) {
    case 0: return QStringLiteral("Ale");
    case 1: return QStringLiteral("Lager");
    case 2: return QStringLiteral("Wheat Ale");
    case 3: return QStringLiteral("Sour Ale (Lactic Fermentation)");
    case 4: return QStringLiteral("Wine/Mead/Cider");
    default: return QStringLiteral("?");
    }
}

// A line edit parented to the view and named from a Latin-1 string, so widgets can be found by
// name.
QLineEdit *ViewField(const char *name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

} // namespace

frmStyleView::frmStyleView(QWidget *parent)
    : IngredientEditor(QStringLiteral("frmStyle"), QStringLiteral("Style Details"), QStringLiteral("Style Name"),
                       QString(), parent)
{
    txtType = ViewField("txtType", this);
    AddField(QStringLiteral("Type"), txtType);
    txtWaterProfile = ViewField("txtWaterProfile", this);
    AddField(QStringLiteral("Water Profile"), txtWaterProfile);
    txtFolder = ViewField("txtFolder", this);
    AddField(QStringLiteral("Style Folder"), txtFolder);
    const QStringList headers = {QString(), QStringLiteral("Low"), QStringLiteral("High")};
    SetupRangeGrid(QStringLiteral("Style Ranges"), headers,
                   {{QStringLiteral("Original Gravity"), QStringLiteral("OG_LO"), QStringLiteral("OG_HI"),
                     DisplayPattern::Gravity, Reader::NonNegative},
                    {QStringLiteral("Finished Gravity"), QStringLiteral("FG_LO"), QStringLiteral("FG_HI"),
                     DisplayPattern::Gravity, Reader::NonNegative},
                    {QStringLiteral("Alcohol (% by volume)"), QStringLiteral("ABV_LO"), QStringLiteral("ABV_HI"),
                     DisplayPattern::OneDecimal, Reader::NonNegative},
                    {QStringLiteral("Color (SRM)"), QStringLiteral("COLOR_LO"), QStringLiteral("COLOR_HI"),
                     DisplayPattern::Whole, Reader::NonNegative},
                    {QStringLiteral("Bitterness (IBU)"), QStringLiteral("IBU_LO"), QStringLiteral("IBU_HI"),
                     DisplayPattern::Whole, Reader::NonNegative},
                    {QStringLiteral("Carbonation (Volumes of CO2)"), QStringLiteral("CO2_LO"),
                     QStringLiteral("CO2_HI"), DisplayPattern::OneDecimal, Reader::NonNegative}},
                   5400, 5565);
    SetReadOnly();
}

IngredientEditor::Words frmStyleView::EditorWords() const
{
    return {QStringLiteral("STYLES"), QStringLiteral("Style"), QStringLiteral("style"), QStringLiteral("DESCR"),
            QStringLiteral("?")};
}

void frmStyleView::ClearExtraFields()
{
    // Empties all three fields. ReadExtraFields writes the profile only when it is not NULL.
    txtType->clear();
    txtWaterProfile->clear();
    txtFolder->clear();
}

void frmStyleView::ReadExtraFields(const Statement &row)
{
    // The type is always rewritten, even for a NULL column, because StyleTypeWord maps that case
    // to "?".
    txtType->setText(StyleTypeWord(row));
    if (!row.isNull(QStringLiteral("WATER_PROFILE")))
        txtWaterProfile->setText(row.text(QStringLiteral("WATER_PROFILE")));
    // Folder 0 is shown as "My Style Folders" without a query. Any other ID is looked up in
    // FOLDERS among style folders only (STYLE <> 0).
    const int folder = row.int32(QStringLiteral("FOLDER_ID"));
    const QVariant folderName = folder == 0 ? QVariant(QStringLiteral("My Style Folders"))
                                            : IngredientDb().scalar(
                                                  QStringLiteral("SELECT NAME FROM FOLDERS WHERE ID = ?1 AND STYLE <> 0"),
                                                  folder);
    txtFolder->setText(folderName.toString());
}

void frmStyleView::LockExtraFields()
{
    txtType->setReadOnly(true);
    txtWaterProfile->setReadOnly(true);
    txtFolder->setReadOnly(true);
}
