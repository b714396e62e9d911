#pragma once
// The ingredient chooser: lists the records of one kind, preselects the one nearest to
// the recipe's current value and hands the chosen name to the recipe window through its
// Change member. View opens the selected record read-only. For styles a style-folder
// pane stands left of the list, behind a splitter.
//
// The opener sets ViewType, DefaultValue, ParentForm and (for styles) ActiveStyle, then
// shows the window modally; it loads when first shown.
#include <QDialog>
#include <QString>

class IngredientList;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class frmDocument;

class frmLvShow : public QDialog
{
    Q_OBJECT
public:
    explicit frmLvShow(QWidget *parent = nullptr);

    int ViewType = 0;                  // a RecordKind
    frmDocument *ParentForm = nullptr; // receives the choice; null: OK passes nothing
    QString DefaultValue;              // the name to preselect
    // The style of the main window's active recipe window; the style list opens on its folder.
    QString ActiveStyle;

    IngredientList *lvItems = nullptr;
    QTreeWidget *treeFolders = nullptr;
    QSplitter *Splitter = nullptr;
    QPushButton *cmdView = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Selects the row equal to target (without regard to case), else the greatest row
    // below it, else leaves the first row selected.
    void SelectClosestItem(const QString &target);

    void cmdOK_Click();
    void cmdView_Click();
    void treeFolders_NodeClick(QTreeWidgetItem *node);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void ShowFolderPane();
    // The first size: the list's texts and the folder pane's names whole, within the screen.
    void FitToTexts();
    void Fill(int styleFolderId);
    void RowClick(int row);
    void EnableChoice(bool enable);

    bool m_loaded = false;
    int m_paneWidth = 0; // the folder pane's first width
};

// Opens the chooser for a kind modally: defaultValue is preselected, the choice goes to
// parentForm (null: nowhere), activeStyle is the style of the main window's active
// recipe window (styles only).
void ShowIngredientChooser(int kind, const QString &defaultValue, frmDocument *parentForm,
                           const QString &activeStyle = QString());
