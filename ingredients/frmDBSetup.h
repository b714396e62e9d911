#pragma once
// The database set-up window: the records of one category of the reference tables in a
// list, with New, Edit and Delete. The main window shows it modally and, once it has
// closed, has every open recipe window refill its style list (DBChanged).
#include <QDialog>
#include <QString>

class Database;
class IngredientList;
class QComboBox;
class QLabel;
class QPushButton;

class frmDBSetup : public QDialog
{
    Q_OBJECT
public:
    explicit frmDBSetup(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QComboBox *Combo1 = nullptr; // the category
    IngredientList *lvItems = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdDelete = nullptr;

    // The record kind of a category (the categories list priming sugars before water).
    static int CategoryKind(int index);

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillItemList(int index, const QString &name);
    void SelectItemByName(const QString &name);
    void RowClick(int row);
    void EditItem(const QString &name);
    static void DeleteRecord(Database &db, int kind, const QString &name);
    bool IsGrainCategory() const;
    // The first size: every category's names and columns whole, within the screen.
    void FitToTexts();
};

// Opens the set-up window modally; returns when it has closed.
void ShowDatabaseSetup();
