#pragma once
// "Select a Folder": asks for one recipe folder (or style folder) with a folder chooser.
// The host sets StyleFolders and FolderID, shows it modally and reads Cancelled and
// FolderID.
#include <QDialog>

class FolderChooser;
class QPushButton;

class frmChooseFolder : public QDialog
{
    Q_OBJECT
public:
    explicit frmChooseFolder(QWidget *parent = nullptr);

    FolderChooser *FolderChooser1 = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    bool Cancelled() const { return m_cancelled; }
    bool StyleFolders() const { return m_styleFolders; }
    void SetStyleFolders(bool styleFolders) { m_styleFolders = styleFolders; }
    // In: the folder selected at the start (0 the top folder). Out: the folder chosen.
    int FolderID() const { return m_folderID; }
    void SetFolderID(int id) { m_folderID = id; }

    void cmdOK_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();

    bool m_cancelled = true;
    bool m_styleFolders = false;
    int m_folderID = 0;
    bool m_loaded = false;
};
