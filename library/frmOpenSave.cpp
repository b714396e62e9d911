#include "library/frmOpenSave.h"

#include "core/MainDatabase.h"
#include "platform/AppError.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

bool RecipeExists(const QString &name)
{
    Database *db = MainDatabase();
    return db && db->scalar(QStringLiteral("SELECT 1 FROM RECIPES WHERE NAME_KEY = NAMEKEY(?1)"), name).isValid();
}

} // namespace

frmOpenSave::frmOpenSave(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpenSave"));
    setWindowTitle(QStringLiteral("Open Recipe"));
    Label1 = new QLabel(QStringLiteral("Look &In:"), this);
    icmbFolder = new QComboBox(this);
    icmbFolder->setObjectName(QStringLiteral("icmbFolder"));
    Label1->setBuddy(icmbFolder);
    lvNames = new QListWidget(this);
    lvNames->setObjectName(QStringLiteral("lvNames"));
    Label2 = new QLabel(QStringLiteral("Recipe &Name:"), this);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    Label2->setBuddy(txtName);
    cmdOK = new QPushButton(QStringLiteral("&Open"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(icmbFolder, 0, 1, 1, 2);
    grid->addWidget(lvNames, 1, 0, 1, 3);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(txtName, 2, 1);
    grid->addWidget(cmdOK, 2, 2);
    grid->addWidget(cmdCancel, 3, 2);
    resize(460, 300);
    setTabOrder(txtName, cmdOK);
    txtName->setFocus(); // typing a name is the common case

    connect(cmdOK, &QPushButton::clicked, this, &frmOpenSave::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOpenSave::cmdCancel_Click);
    connect(lvNames, &QListWidget::itemClicked, this, &frmOpenSave::lvNames_ItemClick);
    connect(lvNames, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        lvNames_ItemClick(item);
        cmdOK_Click();
    });
    connect(icmbFolder, &QComboBox::activated, this,
            [this](int index) { SetNodeKey(icmbFolder->itemData(index).toString()); });
    FillLists();
}

void frmOpenSave::FillLists()
{
    lvNames->clear();
    icmbFolder->clear();
    Database *db = MainDatabase();
    if (!db)
        return;
    try {
        Statement names = db->query(QStringLiteral("SELECT NAME FROM RECIPES ORDER BY NAME"));
        while (names.next())
            lvNames->addItem(names.text(0));
        icmbFolder->addItem(QStringLiteral("My Recipe Folders"), QStringLiteral("F:0"));
        Statement folders =
            db->query(QStringLiteral("SELECT ID, NAME FROM FOLDERS WHERE STYLE = 0 ORDER BY PARENT_ID, NAME"));
        while (folders.next())
            icmbFolder->addItem(QStringLiteral("  ") + folders.text(1), QStringLiteral("F:%1").arg(folders.integer(0)));
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("The recipe list could not be read:\r\n") + e.description(), vbOKOnly + vbExclamation,
               QStringLiteral("Error"));
    }
    SetNodeKey(m_nodeKey);
}

void frmOpenSave::SetStyle(int style)
{
    m_style = qBound(0, style, 2);
    static const char *const ok[] = {"&Open", "&Save", "&Delete"};
    static const char *const caption[] = {"Open Recipe", "Save Recipe", "Delete Recipe"};
    cmdOK->setText(QString::fromLatin1(ok[m_style]));
    setWindowTitle(QString::fromLatin1(caption[m_style]));
    if (m_style == 1 && (!m_nodeKey.startsWith(QLatin1Char('F')) || m_nodeKey == QStringLiteral("F:-1")))
        SetNodeKey(QStringLiteral("F:0"));
}

void frmOpenSave::SetBeerName(const QString &name)
{
    txtName->setText(name);
    if (m_style == 1)
        setWindowTitle(QStringLiteral("Save '") + name + QStringLiteral("' As..."));
}

void frmOpenSave::SetNodeKey(const QString &key)
{
    const QString k = key.trimmed().isEmpty() ? QStringLiteral("F:0") : key.trimmed();
    if (m_style == 1 && (!k.startsWith(QStringLiteral("F:")) || k == QStringLiteral("F:-1")))
        return;
    const int index = icmbFolder->findData(k);
    if (index < 0 && icmbFolder->count() > 0)
        return; // no such folder: keep showing the current one
    m_nodeKey = k;
    if (index >= 0)
        icmbFolder->setCurrentIndex(index);
}

int frmOpenSave::FolderID() const
{
    if (!m_nodeKey.startsWith(QStringLiteral("F:")))
        return -1;
    bool ok = false;
    const int id = m_nodeKey.mid(2).toInt(&ok);
    return ok ? id : -1;
}

void frmOpenSave::SetFolderID(int id)
{
    SetNodeKey(QStringLiteral("F:%1").arg(id));
}

void frmOpenSave::lvNames_ItemClick(QListWidgetItem *item)
{
    if (item)
        txtName->setText(item->text());
}

void frmOpenSave::cmdOK_Click()
{
    const QString name = txtName->text().trimmed();
    try {
        // A recipe stored without a name is listed and opens (or goes) like any other.
        if (name.isEmpty() && (m_style == 1 || !RecipeExists(name)))
            return;
        if (m_style == 0 || m_style == 2) {
            if (!RecipeExists(name)) {
                MsgBox(QStringLiteral("No recipe named '") + name + QStringLiteral("' exists."), vbOKOnly,
                       QStringLiteral("Recipe not found"));
                txtName->setFocus();
                return;
            }
            if (m_style == 2
                && MsgBox(QStringLiteral("Are you sure want to delete the recipe '") + name + QStringLiteral("'?"),
                          vbYesNo, QStringLiteral("Confirm Delete"))
                       != vbYes) {
                txtName->setFocus();
                return;
            }
        } else {
            if (FolderID() < 0) {
                MsgBox(QStringLiteral("Please select a folder for this recipe."), vbOKOnly,
                       QStringLiteral("Select Recipe Folder"));
                icmbFolder->setFocus();
                return;
            }
            if (RecipeExists(name)
                && MsgBox(QStringLiteral("A recipe named '") + name + QStringLiteral("' already exists.\r\nOverwrite it?"),
                          vbYesNo, QStringLiteral("Overwrite existing recipe?"))
                       != vbYes) {
                txtName->setFocus();
                return;
            }
        }
    } catch (const AppError &e) {
        MsgBox(QStringLiteral("The recipe could not be looked up:\r\n") + e.description(), vbOKOnly + vbExclamation,
               QStringLiteral("Error"));
        return;
    }
    m_cancelled = false;
    m_acceptedName = name;
    accept();
}

void frmOpenSave::cmdCancel_Click()
{
    m_cancelled = true;
    m_acceptedName.clear();
    reject();
}
