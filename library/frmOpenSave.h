#pragma once
// The open/save dialog as far as the program needs it today: open and delete pick a
// stored recipe by name; save asks for a name and a recipe folder. It never opens,
// saves or deletes anything itself; its caller reads BeerName and FolderID.
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class frmOpenSave : public QDialog
{
    Q_OBJECT
public:
    explicit frmOpenSave(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;        // "Look &In:"
    QComboBox *icmbFolder = nullptr; // the recipe folders (save) or the library (open, delete)
    QListWidget *lvNames = nullptr;  // stored recipes
    QLabel *Label2 = nullptr;        // "Recipe &Name:"
    QLineEdit *txtName = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // 0 open, 1 save, 2 delete (values outside count as the nearest).
    void SetStyle(int style);
    int Style() const { return m_style; }
    bool Cancelled() const { return m_cancelled; }
    // Write: the proposed name; read: the name OK accepted, trimmed ("" otherwise).
    QString BeerName() const { return m_acceptedName; }
    void SetBeerName(const QString &name);
    // The recipe folder shown: "F:" + FOLDERS ID, "F:0" for "My Recipe Folders".
    QString NodeKey() const { return m_nodeKey; }
    void SetNodeKey(const QString &key);
    int FolderID() const;
    void SetFolderID(int id);
    int ViewType = 2;
    int ArrangeKey = 0;
    int ArrangeOrder = 0;

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void FillLists();
    void lvNames_ItemClick(QListWidgetItem *item);

    int m_style = 0;
    bool m_cancelled = true;
    QString m_acceptedName;
    QString m_nodeKey = QStringLiteral("F:0");
};
