#pragma once
// Help > Contents: the help topics of help.db as a tree, siblings in the order of their
// topic numbers. A double-click or Enter closes the window and opens the page of the
// topic last selected.
#include <QDialog>
#include <QString>

class Database;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class frmHelpContents : public QDialog
{
    Q_OBJECT
public:
    explicit frmHelpContents(QWidget *parent = nullptr);

    // Shows the window modally; when the topics could not be loaded the failure has
    // been reported and nothing is shown.
    static void Run(QWidget *parent = nullptr);

    // Whether the tree was filled; false after a reported failure.
    bool Loaded() const { return m_loaded; }

    QLabel *Label1 = nullptr;
    QLabel *lblSel = nullptr;
    QTreeWidget *TreeView1 = nullptr;

    void TreeView1_NodeClick(QTreeWidgetItem *node);
    void TreeView1_DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void LoadHelpTopics();
    // The first size: every topic's title whole, within the screen.
    void FitToTitles();
    void AddHelpTopics(Database &db, QTreeWidgetItem *parent, int level);

    bool m_loaded = false;
    QTreeWidgetItem *m_remembered = nullptr;
};
