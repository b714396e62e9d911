#pragma once
// The grain and extract editor: one row of GRAINS (grain true: a grain, false: an
// extract), its name, grain type, description and ranges of gravity points and colour.
//
// The type is found by its name and kind when the record is saved, and inserted when no
// such type exists, all in the save's transaction; a type that no record uses any more
// after the save is deleted. A stored type that names no type of this kind shows as
// "(Unknown type)" and must be chosen before the record can be saved.
#include "ingredients/IngredientEditor.h"

class QComboBox;

class frmGrain : public IngredientEditor
{
    Q_OBJECT
public:
    explicit frmGrain(bool grain, QWidget *parent = nullptr);

    bool Grain() const { return m_grain; }
    // The type the record was loaded with (0 for a new record or an unknown type).
    int LoadedTypeId() const { return m_loadedTypeId; }

    QLabel *Label2 = nullptr;
    QComboBox *Combo1 = nullptr; // the type: an entry of the list or a typed name

protected:
    Words EditorWords() const override;
    void ClearExtraFields() override;
    void ReadExtraFields(const Statement &row) override;
    bool CanSave() override;
    void AddExtraColumns(Database &db, InsertValues &values) override;
    void AfterInsert(Database &db) override;
    void AfterCommit() override;
    void LockExtraFields() override;

private:
    QString KindWord() const;
    void FillTypeList(int selectId);
    bool UnknownTypeShown() const;

    bool m_grain;
    int m_loadedTypeId = 0;
    int m_savedTypeId = 0;
};
