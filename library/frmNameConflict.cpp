/*
 * Asks what to do when a transferred recipe's name is already taken: overwrite, rename to a typed
 * name, skip, or abort. The labels are filled from the clashing name and the transfer's direction.
 * Each button records its answer through Answer, which accepts the dialog. showEvent clears the
 * previous answer and name, and done turns a close without an answer into ncAbort, so the response
 * is set once the dialog ends. Ask runs one showing of a dialog on the stack and returns the
 * answer together with the typed name.
 */
#include "library/frmNameConflict.h"

#include "library/LibraryHelp.h"
#include "platform/MessageBox.h"
#include "platform/SystemServices.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QLabel *NewLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton *NewButton(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // The buttons are not auto-default, so a button that has focus does not become the one Enter
    // presses.
    button->setAutoDefault(false);
    return button;
}

} // namespace

frmNameConflict::frmNameConflict(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNameConflict"));
    setWindowTitle(QStringLiteral("Recipe Name Conflict"));
    // No close box and no window menu: the window is left through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    Label1 = NewLabel(QStringLiteral("A recipe named"), "Label1", this);
    lblName = NewLabel(QString(), "lblName", this);
    QFont bold = lblName->font();
    bold.setBold(true);
    lblName->setFont(bold);
    // Plain text, so a recipe name is shown exactly as it is and never read as rich-text markup.
    lblName->setTextFormat(Qt::PlainText);
    Label3 = NewLabel(QStringLiteral("already exists."), "Label3", this);

    cmdOverwrite = NewButton(QStringLiteral("&Overwrite"), "cmdOverwrite", this);
    Label2 = NewLabel(QStringLiteral("Overwrite the existing recipe"), "Label2", this);
    cmdRename = NewButton(QStringLiteral("&Rename"), "cmdRename", this);
    lblRename = NewLabel(QString(), "lblRename", this);
    txtNewName = new QLineEdit(this);
    txtNewName->setObjectName(QStringLiteral("txtNewName"));
    cmdSkip = NewButton(QStringLiteral("&Skip"), "cmdSkip", this);
    lblSkip = NewLabel(QString(), "lblSkip", this);
    cmdAbort = NewButton(QStringLiteral("&Abort"), "cmdAbort", this);
    lblAbort = NewLabel(QString(), "lblAbort", this);
    // The direction labels are filled before the layout is built, so the size measured below
    // includes their text.
    SetDirIn(true);

    auto *rename = new QVBoxLayout;
    rename->addWidget(lblRename);
    rename->addWidget(txtNewName);
    auto *answers = new QGridLayout;
    answers->addWidget(cmdOverwrite, 0, 0);
    answers->addWidget(Label2, 0, 1);
    answers->addWidget(cmdRename, 1, 0, Qt::AlignTop);
    answers->addLayout(rename, 1, 1);
    answers->addWidget(cmdSkip, 2, 0);
    answers->addWidget(lblSkip, 2, 1);
    answers->addWidget(cmdAbort, 3, 0);
    answers->addWidget(lblAbort, 3, 1);
    answers->setColumnMinimumWidth(1, 260);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lblName);
    layout->addWidget(Label3);
    layout->addSpacing(8);
    layout->addLayout(answers);
    // The size is fixed from the layout as built here, before any recipe name is set.
    setFixedSize(sizeHint());

    connect(cmdOverwrite, &QPushButton::clicked, this, [this] { cmdOverwrite_Click(); });
    connect(cmdRename, &QPushButton::clicked, this, [this] { cmdRename_Click(); });
    connect(cmdSkip, &QPushButton::clicked, this, [this] { cmdSkip_Click(); });
    connect(cmdAbort, &QPushButton::clicked, this, [this] { cmdAbort_Click(); });
    // The page of the transfer's direction.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { ShowLibraryHelp(objectName(), m_direction); });
}

void frmNameConflict::SetRecipeName(const QString &name)
{
    lblName->setText(name);
    txtNewName->setText(name);
}

void frmNameConflict::SetDirIn(bool import)
{
    m_direction = import ? QStringLiteral("Import") : QStringLiteral("Export");
    // A lower-case copy for use mid-sentence, as in "Do not import this recipe".
    const QString lower = m_direction.toLower();
    lblRename->setText(m_direction + QStringLiteral(" the recipe with a different name"));
    lblSkip->setText(QStringLiteral("Do not ") + lower + QStringLiteral(" this recipe"));
    lblAbort->setText(QStringLiteral("Abort the ") + lower + QStringLiteral(" process"));
}

void frmNameConflict::cmdOverwrite_Click()
{
    Answer(ncOverwrite);
}
void frmNameConflict::cmdSkip_Click()
{
    Answer(ncSkip);
}
void frmNameConflict::cmdAbort_Click()
{
    Answer(ncAbort);
}

void frmNameConflict::cmdRename_Click()
{
    // Both checks use the trimmed text and compare without regard to case, so " ale " against a
    // shown "Ale" counts as the same name.
    const QString typed = txtNewName->text().trimmed();
    if (typed.isEmpty()) {
        MsgBox(QStringLiteral("To rename you must enter a recipe name"), vbOKOnly, QStringLiteral("No Name"), this);
        txtNewName->setFocus();
        return;
    }
    if (typed.toUpper() == lblName->text().trimmed().toUpper()) {
        MsgBox(QStringLiteral("To rename you must enter a different recipe name"), vbOKOnly,
               QStringLiteral("Same Name"), this);
        txtNewName->setFocus();
        return;
    }
    // The stored name is the text as typed, spaces included, even though the checks used the
    // trimmed form.
    m_newName = txtNewName->text();
    Answer(ncRename);
}

void frmNameConflict::Answer(NameConflictResponse response)
{
    // The response is set before accept, so done sees an answer and leaves it alone.
    m_response = response;
    accept();
}

void frmNameConflict::showEvent(QShowEvent *event)
{
    // An answer belongs to one showing: the last one's must not answer this clash.
    m_response = ncNone;
    m_newName.clear();
    QDialog::showEvent(event);
    // Focus goes to the proposed name, selected, so typing replaces it at once.
    txtNewName->setFocus();
    txtNewName->selectAll();
}

void frmNameConflict::done(int result)
{
    // Closed without a button (Esc, a window manager's close): the safe answer.
    if (m_response == ncNone)
        m_response = ncAbort;
    QDialog::done(result);
}

NameConflictResponse frmNameConflict::Ask(const QString &name, bool import, QString &newName, QWidget *parent)
{
    // A fresh dialog is made for each clash and destroyed when Ask returns.
    frmNameConflict dialog(parent);
    dialog.SetRecipeName(name);
    dialog.SetDirIn(import);
    RunModal(dialog);
    // This is copied whatever the answer. Only Rename sets it during this showing, because
    // showEvent clears it.
    newName = dialog.newName();
    // Whichever way the dialog ends, the caller never receives ncNone; it is reported as an abort.
    return dialog.Response() == ncNone ? ncAbort : dialog.Response();
}
