#pragma once
// The priming sugar editor: one row of SUGARS, its name, description and the range of
// its fermentable share.
#include "ingredients/IngredientEditor.h"

class frmPrimingSugar : public IngredientEditor
{
    Q_OBJECT
public:
    explicit frmPrimingSugar(QWidget *parent = nullptr);

protected:
    Words EditorWords() const override;
};
