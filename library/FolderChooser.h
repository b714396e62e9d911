#pragma once
// A tree of the recipe folders (or the style folders) of gTree for picking one. Inside
// it the brewer can also make a folder, rename one and move one by dragging it onto
// another; those changes go straight to the library operations.
#include <QWidget>

#include "library/HookedViews.h"

class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

class FolderChooser : public QWidget
{
    Q_OBJECT
public:
    explicit FolderChooser(QWidget *parent = nullptr);

    QLabel *lblTitle = nullptr;      // "Recipe Folder" or "Style Folder"
    QLabel *lblFolderName = nullptr; // the chosen folder's name
    HookedView<QTreeWidget> *treeFolders = nullptr;
    QMenu *mnuPopup = nullptr;
    QAction *mnuRename = nullptr;
    QAction *mnuNewFolder = nullptr;

    // Both labels over the tree: 0 at its left edge, 1 at its right edge, 2 centred.
    int Alignment() const { return m_alignment; }
    void SetAlignment(int alignment);
    // Style folders (true) or recipe folders (false); FillTheTree shows the change.
    bool Styles() const { return m_styles; }
    void SetStyles(bool styles);
    // The chosen folder (0 the top folder); writing only stores it.
    int FolderID() const { return m_folderID; }
    void SetFolderID(int id) { m_folderID = id; }
    bool Locked() const;
    void SetLocked(bool locked);
    // Rebuilds the tree from gTree and opens it at FolderID; a folder that is not there
    // (deleted since) opens the top folder instead.
    void FillTheTree();
    // As wide as every folder's name needs at its depth, so a window that fits this shows
    // them whole; a narrower tree scrolls sideways instead of cutting names short.
    QSize sizeHint() const override;

    // The pop-up menu's commands, on the selected folder.
    void ShowPopup(const QPoint &globalPos);
    void mnuRename_Click();
    void mnuNewFolder_Click();
    // A drag begins or ends in the tree (the drag source).
    void treeFolders_OLEStartDrag();
    void treeFolders_OLECompleteDrag();

signals:
    void FolderChanged(int NewFolderID);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString Prefix() const { return m_styles ? QStringLiteral("G:") : QStringLiteral("F:"); }
    void PopulateFolders();
    void PickFolder(QTreeWidgetItem *item);
    void SelectQuietly(QTreeWidgetItem *item);
    void SetDropItem(QTreeWidgetItem *item);
    Qt::DropAction DragOver(const QString &draggedText, QTreeWidgetItem *target);
    void Drop(const QString &draggedText, QTreeWidgetItem *target);

    bool m_styles = false;
    int m_folderID = 0;
    int m_alignment = 1;
    bool m_dragFromTree = false;
    bool m_selecting = false;
    QTreeWidgetItem *m_dropItem = nullptr;
};
