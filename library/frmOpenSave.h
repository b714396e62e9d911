#pragma once
// The open/save dialog: the brewer picks a recipe to open or delete, or names the active
// recipe and picks the recipe folder to save it in. It browses the recipe tree one node
// at a time (folder path combo, Back, Up One Level, the library list) and returns a
// name (and in Save mode a folder); its caller opens, saves or deletes. New folders,
// renames and moves made in its list go through the library operations.
//
// A caller sets SetStyle first, then SetNodeKey, SetViewType, SetArrangeKey and
// SetArrangeOrder (the remembered view), in Save mode SetBeerName and SetFolderID, shows
// it modally and reads Cancelled, BeerName, FolderID and the view back.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class LibraryListView;
class MWNode;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

class frmOpenSave : public QDialog
{
    Q_OBJECT
public:
    explicit frmOpenSave(QWidget *parent = nullptr);
    ~frmOpenSave() override;

    QLabel *Label1 = nullptr;        // "Look &In:"
    QComboBox *icmbFolder = nullptr; // the path from the top of the tree to the node shown
    QToolButton *cmdBack = nullptr;
    QToolButton *cmdUp = nullptr;
    QToolButton *cmdNewFolder = nullptr;
    QToolButton *cmdList = nullptr;
    QToolButton *cmdDetails = nullptr;
    LibraryListView *lvNames = nullptr;
    QLabel *Label2 = nullptr; // "Recipe &Name:"
    QLineEdit *txtName = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The list's pop-up menu.
    QMenu *mnuPopup = nullptr;
    QAction *mnuLargeIcons = nullptr;
    QAction *mnuSmallIcons = nullptr;
    QAction *mnuList = nullptr;
    QAction *mnuDetails = nullptr;
    QList<QAction *> mnuArrangeBy; // by list column, 0 to 13
    QAction *mnuLineUp = nullptr;
    QAction *mnuRename = nullptr;
    QAction *mnuNewFolder = nullptr;

    // 0 Open, 1 Save, 2 Delete (below 0 counts as 0, above 2 as 2).
    void SetStyle(int style);
    int Style() const { return m_style; }
    // The node shown. Setting it navigates; in Save mode only "My Recipe Folders" and
    // recipe folders are taken; a key the tree does not hold shows "My Recipe Folders".
    QString NodeKey() const { return m_nodeKey; }
    void SetNodeKey(const QString &key);
    // The recipe folder shown ("F:" keys), else -1; writing shows that folder.
    int FolderID() const;
    void SetFolderID(int id);
    // Write: the name box (and in Save mode the caption). Read: the name OK accepted,
    // without surrounding blanks but as typed otherwise; "" before that and after Cancel.
    QString BeerName() const { return m_beerName; }
    void SetBeerName(const QString &name);
    bool Cancelled() const { return m_cancelled; }
    // 0 large icons, 1 small icons, 2 list, 3 details (other values are held to that range).
    int ViewType() const { return m_viewType; }
    void SetViewType(int view);
    // The column the rows are arranged by (0 to 13) and the order (0 ascending, 1 descending).
    int ArrangeKey() const { return m_arrangeKey; }
    void SetArrangeKey(int column);
    int ArrangeOrder() const { return m_arrangeOrder; }
    void SetArrangeOrder(int order);

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdBack_Click();
    void cmdUp_Click();
    void cmdNewFolder_Click();
    void mnuRename_Click();
    void mnuLineUp_Click();
    void lvNames_ColumnClick(int column);
    // The list's pop-up menu at a global position, its items enabled for the row selected.
    void ShowPopup(const QPoint &globalPos);
    // A drag begins or ends in the list (the drag source).
    void lvNames_OLEStartDrag();
    void lvNames_OLECompleteDrag();
    // The Back history, most recent last.
    QStringList BackHistory() const { return m_history; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void BuildMenu();
    void FillFolderCombo(const QString &key);
    void FitFolderCombo();
    // Moves and stretches the controls for a window dx wider and dy taller: widened, as
    // it widens to show a long folder name; otherwise as the brewer resizes it.
    void MoveControls(int dx, int dy, bool widened);
    void AddComboPath(MWNode &node, int depth);
    void RefreshList(bool force);
    void SetArrange(int column, int order);
    QString ComboKey() const;
    bool IsDocumentRow(int row) const;
    void lvNames_ItemClick(int row);
    void lvNames_DblClick(int row);
    bool lvNames_AfterLabelEdit(int row, const QString &text);
    Qt::DropAction lvNames_OLEDragOver(const QString &draggedText, int row);
    void lvNames_OLEDragDrop(const QString &draggedText, int row);

    int m_style = 0;
    QString m_nodeKey;
    QString m_beerName;
    bool m_cancelled = true;
    int m_viewType = 2;
    int m_arrangeKey = 0;
    int m_arrangeOrder = 0;
    QStringList m_history;
    bool m_goingBack = false;
    QString m_rememberedKey; // the list row last chosen, by key
    bool m_dragFromList = false;
    bool m_shown = false;
    QSize m_lastSize;
    QSize m_minSize; // below it the controls stop following the window
};
