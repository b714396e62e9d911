/*
 * Fills the common ingredient editor's hooks for hops. The usage box is cleared, read from USAGE,
 * saved trimmed and made read-only when locked. The grid shows the alpha-acid range to one decimal
 * and reads it as a percentage.
 */
#include "ingredients/frmHop.h"

#include "platform/Database.h"

#include <QLineEdit>

frmHop::frmHop(QWidget *parent)
    : IngredientEditor(QStringLiteral("frmHop"), QStringLiteral("Hop Details"), QStringLiteral("Hop Name"), QString(),
                       parent)
{
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    // Right under the name box the hint would read as an example of a hop's name.
    AddField(QStringLiteral("Usage"), Text2, QStringLiteral("e.g. bittering, flavor, aroma, and/or dry hop"),
             HintPlace::Below);
    SetupRangeGrid(QStringLiteral("Hop Ranges"), {QString(), QStringLiteral("Low"), QStringLiteral("High")},
                   {{QStringLiteral("Alpha Acids %"), QStringLiteral("AA_LO"), QStringLiteral("AA_HI"),
                     DisplayPattern::OneDecimal, Reader::Percent}},
                   4875, 4365);
}

IngredientEditor::Words frmHop::EditorWords() const
{
    return {QStringLiteral("HOPS"), QStringLiteral("Hop"), QStringLiteral("hop variety"), QStringLiteral("DESCR"),
            QStringLiteral("?")};
}

void frmHop::ClearExtraFields()
{
    Text2->clear();
}

void frmHop::ReadExtraFields(const Statement &row)
{
    // A NULL usage leaves the box as ClearExtraFields left it.
    if (!row.isNull(QStringLiteral("USAGE")))
        Text2->setText(row.text(QStringLiteral("USAGE")));
}

void frmHop::AddExtraColumns(Database &, InsertValues &values)
{
    // Trimmed, so spaces typed around the usage are not stored.
    values.Add(QStringLiteral("USAGE"), Text2->text().trimmed());
}

void frmHop::LockExtraFields()
{
    // Read-only rather than disabled, so the text can still be selected and copied.
    Text2->setReadOnly(true);
}
