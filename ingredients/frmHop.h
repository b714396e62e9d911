#pragma once
// The hop variety editor: one row of HOPS, its name, usage, description and the range
// of its alpha acids.
#include "ingredients/IngredientEditor.h"

class frmHop : public IngredientEditor
{
    Q_OBJECT
public:
    explicit frmHop(QWidget *parent = nullptr);

    QLineEdit *Text2 = nullptr; // usage

protected:
    Words EditorWords() const override;
    void ClearExtraFields() override;
    void ReadExtraFields(const Statement &row) override;
    void AddExtraColumns(Database &db, InsertValues &values) override;
    void LockExtraFields() override;
};
