#pragma once
// Asks what to do when a recipe being imported or exported has the name of a recipe the
// target already holds: overwrite it, transfer under a new name, skip, or abort.
// The window has no close box; Esc (or any other way of closing it without one of the
// four buttons) answers Abort. Every showing starts without an answer.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

enum NameConflictResponse : int {
    ncNone = 0,
    ncOverwrite = 1,
    ncAbort = 3,
    ncSkip = 4,
    ncRename = 5,
};

class frmNameConflict : public QDialog
{
    Q_OBJECT
public:
    explicit frmNameConflict(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr; // "A recipe named"
    QLabel *lblName = nullptr;
    QLabel *Label3 = nullptr; // "already exists."
    QPushButton *cmdOverwrite = nullptr;
    QLabel *Label2 = nullptr; // "Overwrite the existing recipe"
    QPushButton *cmdRename = nullptr;
    QLabel *lblRename = nullptr;
    QLineEdit *txtNewName = nullptr;
    QPushButton *cmdSkip = nullptr;
    QLabel *lblSkip = nullptr;
    QPushButton *cmdAbort = nullptr;
    QLabel *lblAbort = nullptr;

    // The clashing name: shown, and proposed as the new name.
    void SetRecipeName(const QString &name);
    // True for an import, false for an export: the explanations say which.
    void SetDirIn(bool import);
    QString DirectionWord() const { return m_direction; }
    NameConflictResponse Response() const { return m_response; }
    // The new name exactly as typed when Rename was accepted (the transfer trims it).
    QString newName() const { return m_newName; }

    void cmdOverwrite_Click();
    void cmdRename_Click();
    void cmdSkip_Click();
    void cmdAbort_Click();

    // Shows the dialog modally for one clash and returns the answer (never ncNone).
    static NameConflictResponse Ask(const QString &name, bool import, QString &newName, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void Answer(NameConflictResponse response);

    QString m_direction = QStringLiteral("Import");
    NameConflictResponse m_response = ncNone;
    QString m_newName;
};
