#pragma once
// The yeast editor: one row of YEAST, its name, short description, type, flocculation,
// full description and its ranges of attenuation and fermentation temperature.
#include "ingredients/IngredientEditor.h"

class QComboBox;

class frmYeast : public IngredientEditor
{
    Q_OBJECT
public:
    explicit frmYeast(QWidget *parent = nullptr);

    // The type code of the selected item, -1 for "?" (stored as NULL).
    int YeastType() const;
    // 0 to 4 selects that type; anything else "?".
    void SetYeastType(int code);

    QLineEdit *Text2 = nullptr;  // short description
    QComboBox *Combo1 = nullptr; // type
    QComboBox *Combo2 = nullptr; // flocculation, free typing

protected:
    Words EditorWords() const override;
    void ClearExtraFields() override;
    void ReadExtraFields(const Statement &row) override;
    void AddExtraColumns(Database &db, InsertValues &values) override;
    void LockExtraFields() override;
};
