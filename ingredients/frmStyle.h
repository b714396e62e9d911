#pragma once
// The style editor "Style Details": one beer style with its name, type, suggested water
// profile, style folder, description and six Low/High ranges. It has no navigator and no
// Apply: OK stores the style (in place when it was loaded by name, keeping its ID) and
// closes; Cancel, Esc and the close box store nothing.
//
// Each range end stands on its own: a blank cell (blanks only included) is stored NULL.
// Gravities may be typed in degrees Plato; the specific gravity behind the cell is stored.
#include "ingredients/IngredientEditor.h"
#include "ingredients/StyleRecords.h"

class FolderChooser;
class QComboBox;

class frmStyle : public IngredientEditor
{
    Q_OBJECT
public:
    explicit frmStyle(QWidget *parent = nullptr);

    QComboBox *Combo1 = nullptr; // type: "Ale" ... "Wine/Mead/Cider", "?"
    QComboBox *Combo2 = nullptr; // water profile: a listed name or any typed text
    FolderChooser *FolderChooser1 = nullptr;

    // The stored style's ID after a successful OK; -1 before.
    int ID() const { return m_change.ID; }
    // The type code, -1 for "?"; a code outside 0 to 4 changes nothing.
    int StyleType() const;
    void SetStyleType(int code);
    int StyleFolder() const;
    void SetStyleFolder(int folderId);
    void SetWaterProfile(const QString &profile);

protected:
    Words EditorWords() const override;
    void ClearExtraFields() override;
    void ReadExtraFields(const Statement &row) override;
    void WriteRecord(Database &db, const QString &name) override;
    void AfterCommit() override;
    void LockExtraFields() override;
    void showEvent(QShowEvent *event) override;

private:
    StyleRecord Record(const QString &name) const;

    StyleRecord m_stored;
    StyleChange m_change;
};
