/*
 * Builds the yeast editor on the shared ingredient editor. It adds a short description line, a
 * type combo whose item data is the type code (-1 for "?") and an editable flocculation combo
 * offering seven grades. Ranges cover attenuation and temperature. EditorWords names FULL_DESCR as
 * the long description, while the short description goes to DESCR through AddExtraColumns, and
 * TYPE and FLOC are read and written by the overrides.
 */
#include "ingredients/frmYeast.h"

#include "platform/Database.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

frmYeast::frmYeast(QWidget *parent)
    : IngredientEditor(QStringLiteral("frmYeast"), QStringLiteral("Yeast Details"), QStringLiteral("Yeast Name"),
                       QStringLiteral("e.g. White Labs WLP001"), parent)
{
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    AddField(QStringLiteral("Description"), Text2, QStringLiteral("e.g. California Ale Yeast"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    const char *const types[] = {"Ale Yeast", "Lager Yeast", "Wheat Ale Yeast", "Ale Yeast with Lactic Bacteria",
                                 "Wine/Mead/Cider Yeast"};
    // Codes 0 to 4 equal the item index, and "?" comes last, so count() - 1 selects it in
    // SetYeastType.
    for (int code = 0; code < 5; ++code)
        Combo1->addItem(QString::fromLatin1(types[code]), code);
    Combo1->addItem(QStringLiteral("?"), -1);
    AddField(QStringLiteral("Type"), Combo1);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->addItems({QStringLiteral("very low"), QStringLiteral("low"), QStringLiteral("low to medium"),
                      QStringLiteral("medium"), QStringLiteral("medium to high"), QStringLiteral("high"),
                      QStringLiteral("very high")});
    AddField(QStringLiteral("Flocculation"), Combo2);
    Frame2->setTitle(QStringLiteral("Misc. Description"));
    SetupRangeGrid(QStringLiteral("Yeast Ranges"), {QString(), QStringLiteral("Low"), QStringLiteral("High")},
                   {{QStringLiteral("Apparent Attenuation"), QStringLiteral("AA_LO"), QStringLiteral("AA_HI"),
                     DisplayPattern::Whole, Reader::Percent},
                    {QStringLiteral("Optimal Temperature"), QStringLiteral("TEMP_LO"), QStringLiteral("TEMP_HI"),
                     DisplayPattern::Whole, Reader::Temperature}},
                   4860, 5355);
    // Needs all three extra widgets in place, since it resets each one.
    ClearExtraFields();
}

int frmYeast::YeastType() const
{
    return Combo1->currentData().toInt();
}

void frmYeast::SetYeastType(int code)
{
    // A code outside the list: no type for a named yeast, an ale yeast for a new one.
    if (code >= 0 && code <= 4)
        Combo1->setCurrentIndex(code);
    else
        Combo1->setCurrentIndex(Text1->text().isEmpty() ? 0 : Combo1->count() - 1);
}

IngredientEditor::Words frmYeast::EditorWords() const
{
    return {QStringLiteral("YEAST"), QStringLiteral("Yeast"), QStringLiteral("yeast"), QStringLiteral("FULL_DESCR"),
            QStringLiteral("?")};
}

void frmYeast::ClearExtraFields()
{
    Text2->clear();
    Combo1->setCurrentIndex(0); // a new yeast starts as an ale yeast
    Combo2->setEditText(QString());
}

void frmYeast::ReadExtraFields(const Statement &row)
{
    // A stored yeast without a type keeps the reset "Ale Yeast".
    if (!row.isNull(QStringLiteral("TYPE")))
        SetYeastType(int(row.integer(QStringLiteral("TYPE"))));
    // The description and flocculation are overwritten only when their columns are not NULL.
    if (!row.isNull(QStringLiteral("DESCR")))
        Text2->setText(row.text(QStringLiteral("DESCR")));
    if (!row.isNull(QStringLiteral("FLOC")))
        Combo2->setEditText(row.text(QStringLiteral("FLOC")));
}

void frmYeast::AddExtraColumns(Database &, InsertValues &values)
{
    // DESCR and FLOC are added on every write, trimmed, even when empty.
    values.Add(QStringLiteral("DESCR"), Text2->text().trimmed());
    values.Add(QStringLiteral("FLOC"), Combo2->currentText().trimmed());
    // TYPE is added only for codes 0 to 4, so "?" adds no TYPE value.
    if (YeastType() >= 0)
        values.Add(QStringLiteral("TYPE"), YeastType());
}

void frmYeast::LockExtraFields()
{
    Text2->setReadOnly(true);
    Combo1->setEnabled(false);
    Combo2->setEnabled(false);
}
