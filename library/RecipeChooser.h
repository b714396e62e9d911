#pragma once
// Picks several recipes of one recipe database and puts them in order: the database's
// tree on the left, the chosen names on the right, buttons to add and remove and to move
// an entry. Hosts (the report wizard, the import/export dialog) set DB (and, for the main
// database, Tree), call Initialize, listen to SelectionChanged and read Selection.
#include <QStringList>
#include <QWidget>

#include <memory>
#include <utility>

#include "library/HookedViews.h"

class Database;
class MWNode;
class MWTree;
class QLabel;
class QListWidget;
class QMenu;
class QToolButton;
class QTreeView;
class RecipeTreeModel;

class RecipeChooser : public QWidget
{
    Q_OBJECT
public:
    explicit RecipeChooser(QWidget *parent = nullptr);
    ~RecipeChooser() override;

    QLabel *Label1 = nullptr; // "Recipes to Choose From:"
    QLabel *Label2 = nullptr; // "Recipes to " + Action + ":"
    // The tree shows its MWTree through a model (a library's tree holds every recipe up to
    // four times); its indexes carry the node keys (IndexKey).
    HookedView<QTreeView> *treeRecipes = nullptr;
    HookedView<QListWidget> *lstRecipes = nullptr;
    QToolButton *cmdAdd = nullptr;
    QToolButton *cmdDel = nullptr;
    QToolButton *cmdTop = nullptr;
    QToolButton *cmdUp = nullptr;
    QToolButton *cmdDown = nullptr;
    QToolButton *cmdBottom = nullptr;
    QMenu *mnuPopup = nullptr;
    QAction *mnuPopupSortAsc = nullptr;
    QAction *mnuPopupSortDesc = nullptr;

    // The tree to show (the application's, for the main database); without one,
    // Initialize builds a private tree from DB. Both are set before Initialize.
    void SetTree(MWTree *tree) { m_tree = tree; }
    MWTree *Tree() const { return m_tree; }
    void SetDB(Database *db) { m_db = db; }
    // The word above the chosen list: "Recipes to " + word + ":".
    QString Action() const { return m_action; }
    void SetAction(const QString &word);
    // True keeps the chosen list in ascending order and hides the move buttons.
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    // The text shown for the tree's root.
    void SetRootName(const QString &name);
    // The tree's index of the node of key, or an invalid one.
    QModelIndex TreeIndex(const QString &key) const;
    // The width at which the tree and the list show every name whole (the tree's at its
    // depth, as if every branch were open); at least the present width.
    int WidthForAllNames() const;
    // Takes WidthForAllNames as the width the control asks its host's layout for (after
    // Initialize; a library of any size: only the names that can be widest are measured).
    void FitNames();
    QSize sizeHint() const override;

    int SelectionCount() const;
    QString Item(int idx) const;
    QStringList Selection() const;
    // Adds each name (quietly), keeping those already chosen.
    void SetSelection(const QStringList &Names);
    void Initialize();
    // Selects the recipe's node in its folder and, with SelectIt, chooses it.
    void OpenTreeTo(const QString &RecipeName, bool SelectIt);

    void cmdAdd_Click();
    void cmdDel_Click();
    void cmdTop_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdBottom_Click();
    void SortList(int direction);
    void ShowPopup(const QPoint &globalPos);
    // A drag begins or ends in the tree or in the list (the drag source).
    void treeRecipes_OLEStartDrag();
    void lstRecipes_OLEStartDrag();
    void OLECompleteDrag();

signals:
    void SelectionChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class DragSource { None, Tree, List };
    void AddSelectedNode(const QString &key);
    void AddFolderRecipes(const MWNode &node, bool quiet);
    void AddRecipe(const QString &name, bool quiet);
    // AddRecipe, quietly, of every name in turn.
    void AddRecipes(const QStringList &names);
    void InsertRecipeSorted(const QString &name, int direction);
    void EnableButtons();
    void LayOut();
    void lstRecipes_Click();
    void MoveCurrentTo(int place);

    // The tree's and the list's widths at a width of the control.
    std::pair<int, int> ColumnWidths(int width) const;

    RecipeTreeModel *m_model = nullptr;
    int m_namesWidth = 0;
    MWTree *m_tree = nullptr;
    std::unique_ptr<MWTree> m_ownTree;
    Database *m_db = nullptr;
    QString m_action = QStringLiteral("Action");
    bool m_sorted = false;
    DragSource m_dragSource = DragSource::None;
};
