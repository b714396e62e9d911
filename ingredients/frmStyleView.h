#pragma once
// A read-only view of one beer style (a row of STYLES): name, type, water profile,
// style folder, description and the six ranges. It stands in for the style editor on the
// same contract until that editor exists, so it is always read-only and never saves.
#include "ingredients/IngredientEditor.h"

class frmStyleView : public IngredientEditor
{
    Q_OBJECT
public:
    explicit frmStyleView(QWidget *parent = nullptr);

    QLineEdit *txtType = nullptr;
    QLineEdit *txtWaterProfile = nullptr;
    QLineEdit *txtFolder = nullptr;

protected:
    Words EditorWords() const override;
    void ClearExtraFields() override;
    void ReadExtraFields(const Statement &row) override;
    void LockExtraFields() override;
};
