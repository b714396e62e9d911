/*
 * Builds the Help > Contents dialog. It reads the help topics recursively from the help database
 * into a tree, with one book colour per depth. It selects and expands the first topic and widens
 * the window to fit the titles. Selecting a topic shows its title in lblSel and remembers the
 * item. A double-click on the viewport or Enter on the tree reaches TreeView1_DblClick through the
 * event filter; that method closes the dialog and opens the page of the remembered topic. A load
 * failure clears the tree, reports the error and leaves Loaded false, so Run shows nothing.
 */
#include "shell/frmHelpContents.h"

#include "core/ImageSets.h"
#include "platform/Database.h"
#include "platform/GuardedCall.h"
#include "platform/MessageBox.h"
#include "platform/SystemServices.h"
#include "platform/ViewSizes.h"
#include "shell/ContextHelp.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Topics nest at most six levels; each level has its own colour of book.
const char *const kLevelPaints[] = {"blue", "green", "red", "gold", "sys", "wood"};
// Six, taken from the array, so a new colour raises the allowed depth. AddHelpTopics checks level
// against it before indexing kLevelPaints.
constexpr int kLevels = int(std::size(kLevelPaints));

// level must be below kLevels. A topic shows a closed book, and an open one while selected.
QIcon TopicIcon(int level)
{
    const QString paint = QLatin1String(kLevelPaints[level]);
    QIcon icon(DrawnImage(QStringLiteral("book@book=") + paint, QSize(16, 16), 2));
    icon.addPixmap(DrawnImage(QStringLiteral("book-open@book=") + paint, QSize(16, 16), 2), QIcon::Selected);
    return icon;
}

} // namespace

frmHelpContents::frmHelpContents(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHelpContents"));
    setWindowTitle(QStringLiteral("Maltwright"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(true);
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Double-Click a Help Topic Below"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblSel = new QLabel(QStringLiteral("Currently Selected Topic"), this);
    lblSel->setObjectName(QStringLiteral("lblSel"));
    lblSel->setTextFormat(Qt::PlainText);
    QFont bold = lblSel->font();
    bold.setBold(true);
    lblSel->setFont(bold);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers); // titles cannot be edited
    TreeView1->setIconSize(QSize(16, 16));
    TreeView1->setMinimumSize(1, 1);
    FitTreeColumn(*TreeView1);
    // Both widgets are filtered: key presses reach the tree itself, while mouse double-clicks
    // arrive at its viewport.
    TreeView1->installEventFilter(this);
    TreeView1->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lblSel);
    layout->addWidget(TreeView1, 1);
    resize(270, 304);

    // currentItemChanged fires for keyboard moves as well as clicks, so lblSel follows either.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { TreeView1_NodeClick(node); });
    // Loading comes before FitToTitles, so the width is measured from the real titles, or from an
    // empty tree after a failure.
    LoadHelpTopics();
    FitToTitles();
}

void frmHelpContents::FitToTitles()
{
    // Every title whole in the tree at its depth, and above it once chosen, within the screen.
    const QFontMetrics bold(lblSel->font());
    int widest = TreeWidthForAllItems(*TreeView1);
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        widest = std::max(widest, bold.horizontalAdvance((*it)->text(0)) + 2 * lblSel->margin());
    const QMargins margins = layout()->contentsMargins();
    // The width only grows, never below the current one, and the height stays. WithinScreen bounds
    // the result.
    resize(WithinScreen(*this, QSize(std::max(width(), margins.left() + widest + margins.right()), height())));
}

void frmHelpContents::Run(QWidget *parent)
{
    frmHelpContents window(parent);
    // The constructor has already reported a failed load, so here it is only skipped.
    if (window.Loaded())
        RunModal(window);
}

void frmHelpContents::LoadHelpTopics()
{
    try {
        Database db = OpenHelpDatabase();
        AddHelpTopics(db, nullptr, 0);
        QTreeWidgetItem *first = TreeView1->topLevelItem(0);
        // A table with no top-level rows is treated as a failure and takes the same catch path.
        if (!first)
            throw AppError(ErrorCode::FileFailed, QStringLiteral("frmHelpContents.LoadHelpTopics"),
                           QStringLiteral("The help contents hold no topics"));
        first->setExpanded(true);
        TreeView1->setCurrentItem(first);
        TreeView1_NodeClick(first);
        m_loaded = true;
    } catch (...) {
        // The partial tree is dropped, and m_remembered is cleared because it pointed into it.
        // m_loaded stays false.
        TreeView1->clear();
        m_remembered = nullptr;
        MsgBox(QStringLiteral("Error: ") + CurrentErrorText(), vbOKOnly, QStringLiteral("Error Loading Help Topics"));
    }
}

void frmHelpContents::AddHelpTopics(Database &db, QTreeWidgetItem *parent, int level)
{
    // Top-level topics carry PARENT_TOPIC_ID -1. A child query uses the parent's TOPIC_ID, stored
    // under Qt::UserRole.
    const int parentId = parent ? parent->data(0, Qt::UserRole).toInt() : -1;
    Statement rows = db.query(QStringLiteral("SELECT TOPIC_NAME, TOPIC_ID, TOPIC_HELP_URL FROM HELP_CONTENTS "
                                             "WHERE PARENT_TOPIC_ID = ?1 ORDER BY TOPIC_ID"),
                              parentId);
    while (rows.next()) {
        // The check sits inside the loop, so a leaf at level 5 queries level 6, finds no rows and
        // passes. Only an actual seventh level throws.
        if (level >= kLevels)
            throw AppError(ErrorCode::OutOfRange, QStringLiteral("frmHelpContents.AddHelpTopics"),
                           QStringLiteral("Help topics nest deeper than %1 levels").arg(kLevels));
        auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
        const int id = rows.int32(1);
        node->setText(0, rows.text(0));
        node->setData(0, Qt::UserRole, id);
        node->setData(0, Qt::UserRole + 1, rows.text(2)); // the topic's page
        node->setIcon(0, TopicIcon(level));
        // Depth first: each child's subtree is read before the next sibling, giving one query per
        // topic.
        AddHelpTopics(db, node, level + 1);
    }
}

void frmHelpContents::TreeView1_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    lblSel->setText(node->text(0));
    m_remembered = node;
}

void frmHelpContents::TreeView1_DblClick()
{
    if (!m_remembered)
        return;
    const QString page = m_remembered->data(0, Qt::UserRole + 1).toString();
    // The page is read first. The modal window then closes before the help page opens.
    done(QDialog::Accepted);
    ShowHelpPage(page);
}

bool frmHelpContents::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TreeView1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        TreeView1_DblClick();
        // Returning true keeps the tree from also handling the double-click or Enter itself.
        return true;
    }
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TreeView1_DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmHelpContents::keyPressEvent(QKeyEvent *event)
{
    if (IsContextHelpKey(event)) {
        ShowContextHelp(objectName(), QStringLiteral("?"));
        return;
    }
    QDialog::keyPressEvent(event);
}
