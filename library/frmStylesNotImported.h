#pragma once
// The notice shown after an import in which some recipes named a style the main
// database does not know: they were imported without a style, and the grid lists each
// with the style name it carried.
#include "library/RecipeTransfer.h"

#include <QDialog>

#include <vector>

class FlexGrid;
class QLabel;
class QPushButton;

class frmStylesNotImported : public QDialog
{
    Q_OBJECT
public:
    explicit frmStylesNotImported(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr; // "Note:" and the explanation
    FlexGrid *grdEffected = nullptr;
    QPushButton *cmdOK = nullptr;

    // One row per entry under the header row, in the order given.
    void FillGrid(const std::vector<StyleNotImported> &entries);

    // Fills the list and shows the window modally.
    static void InformUser(const std::vector<StyleNotImported> &entries, QWidget *parent = nullptr);
};
