// The main window's toolbar: each button runs the command of a menu item and shows that
// item's state, with its picture from the image set that IconStyle chooses.
#include "shell/frmMain.h"

#include "core/ImageSets.h"
#include "platform/GuardedCall.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

const char *const kTag = "Tag";
const char *const kCommand = "mwCommand";

struct ButtonPlan {
    const char *key;
    const char *tip;
    const char *picture; // the picture at start, and so the first Tag
    const char *command; // the menu item whose command it runs and whose state it shows
    bool separatorBefore;
};

// clang-format off
const ButtonPlan kButtons[] = {
    {"New", "New", "New", "mnuFileNew", false},
    {"Open", "Open", "Open", "mnuFileOpen", false},
    {"Save", "Save", "SaveTransparent", "mnuFileSave", false},
    {"Cut", "Cut", "Cut", "mnuEditCut", true},
    {"Copy", "Copy", "CopyTransparent", "mnuEditCopy", false},
    {"Paste", "Paste", "PasteTransparent", "mnuEditPaste", false},
    {"Undo", "Undo", "Undo", "mnuEditUndo", true},
    {"Redo", "Redo", "Redo", "mnuEditRedo", false},
    {"Insert", "Insert Row", "Insert", "mnuEditInsert", true},
    {"Delete", "Delete Row", "Delete", "mnuEditDelete", false},
    {"Volume", "Resize Recipe", "Gal", "mnuToolsResizeRecipe", true},
    {"Strength", "Adjust Strength", "OG", "mnuToolsChangeStrength", false},
    {"Bitterness", "Adjust Bitterness", "IBU", "mnuToolsChangeBitterness", false},
    {"Carbonation", "Adjust Carbonation", "CO2", "mnuToolsChangeCO2", false},
    // Shows File > Print's state; runs PrintRecipe with QuickPrintFromToolbar.
    {"Print", "Print", "PrintTransparent", "mnuFilePrint", true},
    {"Explorer", "Recipe Explorer", "Explorer", "mnuToolsExplorer", false},
    {"Setup", "Database Setup", "Setup", "mnuToolsDataSetup", false},
};
// clang-format on

const QString kTransparent = QStringLiteral("Transparent");

const ButtonPlan *PlanOf(const QAction *button)
{
    const QString key = button ? button->data().toString() : QString();
    for (const ButtonPlan &plan : kButtons) {
        if (key == QLatin1String(plan.key))
            return &plan;
    }
    return nullptr;
}

// Save, Copy, Paste and Print show their disabled state by a picture of their own.
bool GreysByPicture(const ButtonPlan &plan)
{
    return QLatin1String(plan.picture).endsWith(QLatin1String("Transparent"));
}

QAction *CommandOf(const QAction *button)
{
    return qobject_cast<QAction *>(button->property(kCommand).value<QObject *>());
}

} // namespace

void frmMain::BuildToolbar()
{
    tbToolBar = addToolBar(QStringLiteral("Toolbar"));
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setMovable(false);
    for (const ButtonPlan &plan : kButtons) {
        if (plan.separatorBefore)
            tbToolBar->addSeparator();
        auto *item = findChild<QAction *>(QString::fromLatin1(plan.command));
        QAction *button = tbToolBar->addAction(QString::fromLatin1(plan.tip));
        button->setObjectName(QStringLiteral("tb") + QString::fromLatin1(plan.key));
        button->setData(QString::fromLatin1(plan.key));
        button->setToolTip(QString::fromLatin1(plan.tip));
        button->setProperty(kTag, QString::fromLatin1(plan.picture));
        button->setProperty(kCommand, QVariant::fromValue(static_cast<QObject *>(item)));
        // The buttons that run a menu item's command are guarded there; Print runs here.
        connect(
            button, &QAction::triggered, this,
            Guarded(CommandErrorBox(QStringLiteral("print"), this), [this, button] { tbToolBar_ButtonClick(button); }));
        if (item)
            connect(item, &QAction::enabledChanged, button, [this, button] { ShowToolbarButtonState(button); });
        ShowToolbarButtonState(button);
    }
    // The look of a first start until the window's Load reads the settings.
    ChangeToolbarIcons();
    ChangeToolbarButtonStyle();
}

QAction *frmMain::ToolbarButton(const QString &key) const
{
    for (QAction *button : tbToolBar->actions()) {
        if (button->data().toString() == key)
            return button;
    }
    return nullptr;
}

void frmMain::ShowToolbarButtonState(QAction *button)
{
    const ButtonPlan *plan = PlanOf(button);
    const QAction *item = CommandOf(button);
    const bool enabled = item && item->isEnabled();
    button->setEnabled(enabled);
    if (GreysByPicture(*plan)) {
        const QString key = QString::fromLatin1(plan->key);
        button->setProperty(kTag, enabled ? key : key + kTransparent);
        button->setIcon(ListIcon(IconStyle, ImageList::Toolbar, button->property(kTag).toString()));
    }
}

void frmMain::ChangeToolbarIcons()
{
    const int side = ImageSize(IconSetForStyle(IconStyle), ImageList::Toolbar);
    tbToolBar->setIconSize(QSize(side, side));
    for (QAction *button : tbToolBar->actions()) {
        const QString tag = button->property(kTag).toString();
        if (!tag.isEmpty())
            button->setIcon(ListIcon(IconStyle, ImageList::Toolbar, tag));
    }
}

void frmMain::ChangeToolbarButtonStyle()
{
    for (QAction *button : tbToolBar->actions()) {
        if (auto *widget = qobject_cast<QToolButton *>(tbToolBar->widgetForAction(button)))
            widget->setAutoRaise(ButtonStyle != 0);
    }
}

void frmMain::tbToolBar_ButtonClick(QAction *button)
{
    if (!PlanOf(button))
        return;
    // Print goes to the default printer without a dialog while the setting asks for it.
    if (button->data().toString() == QLatin1String("Print")) {
        PrintRecipe(QuickPrintFromToolbar);
        return;
    }
    QAction *item = CommandOf(button);
    if (item && item->isEnabled())
        item->trigger();
}
