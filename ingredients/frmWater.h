#pragma once
// The water profile and treatment salt editor: one row of WATER_PROFILES (profile true)
// or SALTS, its name, description and six ion values; a blank ion is stored as 0.
#include "ingredients/IngredientEditor.h"

class frmWater : public IngredientEditor
{
    Q_OBJECT
public:
    explicit frmWater(bool profile, QWidget *parent = nullptr);

    bool Profile() const { return m_profile; }

protected:
    Words EditorWords() const override;

private:
    bool m_profile;
};
