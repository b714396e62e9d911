#pragma once
// The first step of File > Export and of every import: the brewer chooses the recipes
// to transfer with a recipe chooser over the main database (export) or the opened
// exchange file (import), and for an export whether to append them to an existing
// file. Next ends it with a choice, Cancel (or closing it) without one.
//
// The caller sets SetDB, then SetImport (which fills the chooser), shows it modally and
// reads Cancelled, the chooser's Selection and chkAppend.
#include <QDialog>

class Database;
class QCheckBox;
class QFrame;
class QPushButton;
class RecipeChooser;

class frmImportExport : public QDialog
{
    Q_OBJECT
public:
    explicit frmImportExport(QWidget *parent = nullptr);
    ~frmImportExport() override;

    RecipeChooser *RecipeChooser1 = nullptr;
    QFrame *Frame1 = nullptr;
    QCheckBox *chkAppend = nullptr; // "Append Recipes to Export File "
    QPushButton *cmdNext = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The database whose recipes are offered; none means the main database.
    void SetDB(Database *db) { m_db = db; }
    // Import (true) or export (false): captions, the Append box, and the chooser filled
    // from the database. Errors of reading the database pass to the caller.
    void SetImport(bool import);
    bool Cancelled() const { return m_cancelled; }

    void cmdNext_Click();

public slots:
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();

    Database *m_db = nullptr;
    bool m_loaded = false;
    bool m_cancelled = true;
    // The design's distances, kept while the window changes size.
    int m_chooserRight = 0;
    int m_chooserBottom = 0;
    int m_separatorGap = 0;
    int m_separatorExtra = 0;
    int m_appendOffset = 0;
    int m_nextOffset = 0;
    int m_buttonGap = 0;
    int m_cancelRight = 0;
};
