#include "ingredients/frmGrain.h"

#include "ingredients/IngredientServices.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QLabel>

namespace {

const QString UnknownType = QStringLiteral("(Unknown type)");

QString GrainKindWord(bool grain)
{
    return grain ? QStringLiteral("Grain") : QStringLiteral("Extract");
}

} // namespace

frmGrain::frmGrain(bool grain, QWidget *parent)
    : IngredientEditor(QStringLiteral("frmGrain"), GrainKindWord(grain) + QStringLiteral(" Details"),
                       GrainKindWord(grain) + QStringLiteral(" Name"), QString(), parent),
      m_grain(grain)
{
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Label2 = AddField(KindWord() + QStringLiteral(" Type"), Combo1);
    // Shown as stored: a value typed back as it is shown must be the value stored.
    SetupRangeGrid(KindWord() + QStringLiteral(" Ranges"), {QString(), QStringLiteral("Low"), QStringLiteral("High")},
                   {{QStringLiteral("Per Pound Gravity"), QStringLiteral("PPG_LO"), QStringLiteral("PPG_HI"),
                     DisplayPattern::AsStored, Reader::NonNegative, QStringLiteral("PPG")},
                    {QStringLiteral("Color (Lovibond)"), QStringLiteral("COLOR_LO"), QStringLiteral("COLOR_HI"),
                     DisplayPattern::AsStored, Reader::NonNegative, QStringLiteral("Color")}},
                   4860, 4500);
}

QString frmGrain::KindWord() const
{
    return GrainKindWord(m_grain);
}

IngredientEditor::Words frmGrain::EditorWords() const
{
    return {QStringLiteral("GRAINS"), KindWord(), QStringLiteral("grain or extract"), QStringLiteral("DESCR"),
            KindWord()};
}

void frmGrain::FillTypeList(int selectId)
{
    Combo1->clear();
    Statement types = IngredientDb().query(
        QStringLiteral("SELECT ID, NAME FROM GRAIN_TYPES WHERE (GRAIN <> 0) = ?1 ORDER BY ID"), m_grain);
    while (types.next())
        Combo1->addItem(types.text(1), types.int32(0));
    const int index = Combo1->findData(selectId);
    Combo1->setCurrentIndex(index >= 0 ? index : 0);
}

void frmGrain::ClearExtraFields()
{
    // Refilled at every load, so types added or removed by a save are listed as they are now.
    m_loadedTypeId = 0;
    FillTypeList(-1);
}

void frmGrain::ReadExtraFields(const Statement &row)
{
    const QString column = QStringLiteral("GRAIN_TYPE");
    const int id = row.isNull(column) ? 0 : row.int32(column);
    const int index = id > 0 ? Combo1->findData(id) : -1;
    if (index >= 0) {
        m_loadedTypeId = id;
        Combo1->setCurrentIndex(index);
        return;
    }
    // No type of this kind has that ID: show it so and let the user choose one. A type
    // of the other kind is not this record's to clean up.
    m_loadedTypeId = 0;
    Combo1->insertItem(0, UnknownType);
    Combo1->setCurrentIndex(0);
}

bool frmGrain::UnknownTypeShown() const
{
    return Combo1->currentText() == UnknownType && !Combo1->currentData().isValid() && Combo1->currentIndex() >= 0;
}

bool frmGrain::CanSave()
{
    if (!UnknownTypeShown())
        return true;
    MsgBox(QStringLiteral("Please choose a ") + KindWord().toLower() + QStringLiteral(" type."), vbOKOnly,
           QStringLiteral("Invalid Entry"), this);
    Combo1->setFocus();
    return false;
}

void frmGrain::AddExtraColumns(Database &db, InsertValues &values)
{
    // The type by name and kind, whether chosen from the list or typed.
    const QString type = Combo1->currentText().trimmed();
    const QString find =
        QStringLiteral("SELECT ID FROM GRAIN_TYPES WHERE NAME_KEY = NAMEKEY(?1) AND (GRAIN <> 0) = ?2");
    QVariant id = db.scalar(find, type, m_grain);
    if (!id.isValid()) {
        db.run(QStringLiteral("INSERT INTO GRAIN_TYPES (NAME, GRAIN) VALUES (?1, ?2)"), type, m_grain);
        id = db.lastInsertId();
    }
    m_savedTypeId = id.toInt();
    values.Add(QStringLiteral("GRAIN"), m_grain);
    values.Add(QStringLiteral("GRAIN_TYPE"), m_savedTypeId);
}

void frmGrain::AfterInsert(Database &db)
{
    // The type the record left, when nothing uses it any more.
    if (m_loadedTypeId <= 0 || m_loadedTypeId == m_savedTypeId)
        return;
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM GRAINS WHERE GRAIN_TYPE = ?1"), m_loadedTypeId).toInt() < 1)
        db.run(QStringLiteral("DELETE FROM GRAIN_TYPES WHERE ID = ?1"), m_loadedTypeId);
}

void frmGrain::AfterCommit()
{
    m_loadedTypeId = m_savedTypeId;
    try {
        FillTypeList(m_savedTypeId);
    } catch (...) {
        ReportCurrentError(IngredientErrorBox());
    }
}

void frmGrain::LockExtraFields()
{
    Combo1->setEnabled(false);
}
