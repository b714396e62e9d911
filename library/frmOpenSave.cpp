#include "library/frmOpenSave.h"

#include "core/MainDatabase.h"
#include "library/LibraryErrorBox.h"
#include "library/LibraryHelp.h"
#include "library/LibraryIcons.h"
#include "library/LibraryList.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeLibraryOps.h"
#include "platform/AppError.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"
#include "platform/ViewSizes.h"
#include "platform/WaitCursor.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int FolderKeyRole = Qt::UserRole;
constexpr int IndentRole = Qt::UserRole + 1;

// The combo's list shows each node one step further in than its parent; the list is sized
// by the hint, so the hint counts the step.
class IndentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem shifted(option);
        shifted.rect.adjust(Indent(index), 0, 0, 0);
        QStyledItemDelegate::paint(painter, shifted, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(Indent(index), 0);
    }

private:
    static int Indent(const QModelIndex &index) { return 12 * index.data(IndentRole).toInt(); }
};

} // namespace

frmOpenSave::frmOpenSave(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpenSave"));
    // The brewer may resize it, as every sizable dialog shows.
    setSizeGripEnabled(true);
    BuildControls();
    BuildMenu();
    SetStyle(0);
    SetupRecipeColumns(*lvNames);
    SetViewType(2);
    // The database root first: the caller's members then navigate.
    FillFolderCombo(Keys::Root);
    RefreshList(true);
    cmdUp->setEnabled(false);
    cmdNewFolder->setEnabled(false);
}

frmOpenSave::~frmOpenSave()
{
    // The list's focus hooks work on this window; the list may lose the focus only after
    // this window is gone.
    lvNames->focusEntered = nullptr;
    lvNames->focusLeft = nullptr;
}

void frmOpenSave::BuildControls()
{
    Label1 = new QLabel(QStringLiteral("Look &In:"), this);
    icmbFolder = new QComboBox(this);
    icmbFolder->setObjectName(QStringLiteral("icmbFolder"));
    icmbFolder->setItemDelegate(new IndentDelegate(icmbFolder));
    icmbFolder->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Label1->setBuddy(icmbFolder);
    cmdBack = PictureButton(this, "cmdBack", "Back", 6);
    cmdUp = PictureButton(this, "cmdUp", "Up One Level", 7);
    cmdNewFolder = PictureButton(this, "cmdNewFolder", "Create New Folder", 8);
    cmdList = PictureButton(this, "cmdList", "List", 9);
    cmdDetails = PictureButton(this, "cmdDetails", "Details", 10);
    for (QToolButton *b : {cmdBack, cmdUp, cmdNewFolder, cmdList, cmdDetails})
        b->setAutoRaise(true);
    cmdBack->setEnabled(false);
    lvNames = new LibraryListView(this);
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

    // The design (twips): left, top, width, height.
    const struct {
        QWidget *control;
        int left, top, width, height;
    } design[] = {
        {Label1, 60, 180, 585, 195},      {icmbFolder, 750, 120, 3675, 330},  {cmdBack, 4507, 93, 385, 370},
        {cmdUp, 4974, 93, 385, 370},      {cmdNewFolder, 5441, 93, 385, 370}, {cmdList, 5910, 93, 385, 370},
        {cmdDetails, 6328, 93, 385, 370}, {lvNames, 68, 570, 6645, 2730},     {Label2, 60, 3509, 1020, 195},
        {txtName, 1192, 3456, 4095, 300}, {cmdOK, 5489, 3384, 1224, 372},     {cmdCancel, 5489, 3816, 1224, 372},
    };
    for (const auto &d : design)
        d.control->setGeometry(TwipsRect(d.left, d.top, d.width, d.height));
    // A label wider in this font than in the design pushes its box right, not off the edge.
    for (auto [label, box] : {std::pair<QLabel *, QWidget *>(Label1, icmbFolder), {Label2, txtName}}) {
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
        const int left = std::max(box->x(), label->geometry().right() + 6);
        box->setGeometry(left, box->y(), box->geometry().right() + 1 - left, box->height());
    }
    resize(TwipsToPixelsX(6780), TwipsToPixelsY(4275));
    // The controls follow the window by differences from here on; they stop below the
    // design size (OK's right edge plus the list's right margin, and the list's margins).
    m_lastSize = size();
    const int rightMargin = width() - lvNames->geometry().right() - 1;
    m_minSize = QSize(cmdOK->geometry().right() + 1 + rightMargin, rightMargin + height() - lvNames->height());
    MoveControls(0, 0, false); // holds each control at its size

    setTabOrder(lvNames, txtName);
    setTabOrder(txtName, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, icmbFolder);
    setTabOrder(icmbFolder, cmdBack);
    setTabOrder(cmdBack, cmdUp);
    setTabOrder(cmdUp, cmdNewFolder);
    setTabOrder(cmdNewFolder, cmdList);
    setTabOrder(cmdList, cmdDetails);

    // The handlers read the database and the recipe tree: a failure is reported.
    const ErrorBox failed = LibraryErrorBox();
    connect(cmdOK, &QPushButton::clicked, this, Guarded(failed, [this] { cmdOK_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, &frmOpenSave::cmdCancel_Click);
    connect(cmdBack, &QToolButton::clicked, this, Guarded(failed, [this] { cmdBack_Click(); }));
    connect(cmdUp, &QToolButton::clicked, this, Guarded(failed, [this] { cmdUp_Click(); }));
    connect(cmdNewFolder, &QToolButton::clicked, this, Guarded(failed, [this] { cmdNewFolder_Click(); }));
    connect(cmdList, &QToolButton::clicked, this, [this] { SetViewType(2); });
    connect(cmdDetails, &QToolButton::clicked, this, [this] { SetViewType(3); });
    connect(icmbFolder, &QComboBox::activated, this, Guarded(failed, [this] { SetNodeKey(ComboKey()); }));
    icmbFolder->installEventFilter(this);
    connect(lvNames, &LibraryListView::ItemClick, this, &frmOpenSave::lvNames_ItemClick);
    connect(lvNames, &LibraryListView::DblClick, this, Guarded(failed, [this](int row) { lvNames_DblClick(row); }));
    connect(lvNames, &LibraryListView::ColumnClick, this, &frmOpenSave::lvNames_ColumnClick);
    lvNames->focusEntered = [this] {
        const int row = lvNames->RowOfKey(m_rememberedKey);
        if (!m_rememberedKey.isEmpty() && row >= 0)
            lvNames->SelectRow(row);
    };
    lvNames->focusLeft = [this](QWidget *next) {
        m_rememberedKey = lvNames->Key(lvNames->SelectedRow());
        // A row stays chosen only on the way from the list straight to OK.
        if (next != cmdOK)
            lvNames->ClearSelection();
    };
    lvNames->labelEdited = [this](int row, const QString &text) { return lvNames_AfterLabelEdit(row, text); };
    lvNames->dragStarting = [this] { lvNames_OLEStartDrag(); };
    lvNames->dragEnded = [this] { lvNames_OLECompleteDrag(); };
    lvNames->dragOver = [this](const QMimeData *data, int row) { return lvNames_OLEDragOver(data->text(), row); };
    lvNames->dropped = [this](const QMimeData *data, int row) { lvNames_OLEDragDrop(data->text(), row); };

    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this,
            [this] { ShowLibraryHelp(QStringLiteral("frmOpenSave"), QStringLiteral("Style%1").arg(m_style)); });
}

void frmOpenSave::showEvent(QShowEvent *event)
{
    // The list has the focus when the dialog is first shown, in the view the caller set.
    if (!m_shown) {
        m_shown = true;
        lvNames->setFocus();
    }
    QDialog::showEvent(event);
}

void frmOpenSave::SetStyle(int style)
{
    m_style = qBound(0, style, 2);
    static const char *const ok[] = {"&Open", "&Save", "&Delete"};
    static const char *const caption[] = {"Open Recipe", "Save Recipe", "Delete Recipe"};
    cmdOK->setText(QString::fromLatin1(ok[m_style]));
    setWindowTitle(QString::fromLatin1(caption[m_style]));
    if (m_style == 1 && !IsRecipeFolderKey(m_nodeKey))
        SetNodeKey(Keys::MyRecipeFolders);
}

void frmOpenSave::SetNodeKey(const QString &key)
{
    // While saving only "My Recipe Folders" and recipe folders can be shown.
    if (m_style == 1 && !key.isEmpty() && !IsRecipeFolderKey(key))
        return;
    // A remembered folder may have been deleted since.
    const QString k = key.isEmpty() || !gTree || !gTree->NodeExists(key) ? Keys::MyRecipeFolders : key;
    FillFolderCombo(k);
    RefreshList(false);
    cmdUp->setEnabled(icmbFolder->currentIndex() >= 0
                      && icmbFolder->itemData(icmbFolder->currentIndex(), IndentRole).toInt() >= 1);
    cmdNewFolder->setEnabled(CanHoldFolders(k));
}

int frmOpenSave::FolderID() const
{
    const std::optional<::NodeKey> k = ParseNodeKey(m_nodeKey);
    return k && k->kind == u'F' ? k->id : -1;
}

void frmOpenSave::SetFolderID(int id)
{
    // A document without a folder (-1) keeps the folder the dialog shows.
    if (id >= 0)
        SetNodeKey(FolderKey(false, id));
}

void frmOpenSave::SetBeerName(const QString &name)
{
    txtName->setText(name);
    if (m_style == 1)
        setWindowTitle(QStringLiteral("Save '") + name + QStringLiteral("' As..."));
}

QString frmOpenSave::ComboKey() const
{
    const int index = icmbFolder->currentIndex();
    return index < 0 ? QString() : icmbFolder->itemData(index, FolderKeyRole).toString();
}

void frmOpenSave::FillFolderCombo(const QString &key)
{
    icmbFolder->clear();
    MWNode *node = gTree ? gTree->Nodes(key.isEmpty() ? Keys::MyRecipeFolders : key) : nullptr;
    if (!node)
        return;
    {
        const WaitCursor wait;
        AddComboPath(*node, 0);
    }
    // The dialog's own choice of item is no navigation (only `activated` is).
    icmbFolder->setCurrentIndex(icmbFolder->findData(node->Key(), FolderKeyRole));
    FitFolderCombo();
}

void frmOpenSave::FitFolderCombo()
{
    FitDropDownList(*icmbFolder);
    // The combo widens (it never narrows) to show every name of its path whole: the window
    // widens by as much, within the screen, every control against its right edge keeping to
    // it, and the controls no longer follow the window below that width.
    const int wanted = icmbFolder->sizeHint().width() - icmbFolder->width();
    const int laidOut = m_lastSize.width();
    const int room = std::max(laidOut, WithinScreen(*this, QSize(QWIDGETSIZE_MAX, 0)).width());
    const int grow = std::min(wanted, room - laidOut);
    if (grow <= 0)
        return;
    MoveControls(grow, 0, true);
    m_lastSize.setWidth(laidOut + grow);
    m_minSize.setWidth(laidOut + grow);
    resize(std::max(width(), m_minSize.width()), height());
}

void frmOpenSave::AddComboPath(MWNode &node, int depth)
{
    auto insert = [this](int at, const MWNode &n, int indent) {
        icmbFolder->insertItem(at, NodeIcon(n.IconClosed(), n.IconOpen()), n.Name(), n.Key());
        icmbFolder->setItemData(at, indent, IndentRole);
    };
    const bool top = !node.Parent() || (m_style == 1 && node.Key() == Keys::MyRecipeFolders);
    if (top)
        insert(0, node, 0);
    else
        AddComboPath(*node.Parent(), depth + 1);
    if (depth == 0 || !node.HasChildren())
        return;
    // An ancestor of the node shown lists its folders and styles right below itself.
    int at = icmbFolder->findData(node.Key(), FolderKeyRole);
    const int indent = icmbFolder->itemData(at, IndentRole).toInt() + 1;
    for (const MWNodePtr &child : node.Children()) {
        if (!child->IsDocument())
            insert(++at, *child, indent);
    }
}

void frmOpenSave::RefreshList(bool force)
{
    const QString shown = ComboKey();
    if (shown.isEmpty())
        return;
    if (!force && shown.trimmed().toUpper() == m_nodeKey.trimmed().toUpper())
        return;
    if (!m_nodeKey.isEmpty() && isVisible() && !m_goingBack) {
        m_history.append(m_nodeKey);
        cmdBack->setEnabled(true);
    }
    m_nodeKey = shown;
    FillFolderView(*lvNames, m_nodeKey, ListFolders | ListStyles | ListRecipes);
    lvNames->ClearSelection();
    m_rememberedKey.clear();
    AutoSizeColumns(*lvNames, *this);
    SetArrange(m_arrangeKey, m_arrangeOrder);
}

void frmOpenSave::cmdBack_Click()
{
    if (m_history.isEmpty())
        return;
    m_goingBack = true;
    SetNodeKey(m_history.takeLast());
    cmdBack->setEnabled(!m_history.isEmpty());
    m_goingBack = false;
}

void frmOpenSave::cmdUp_Click()
{
    MWNode *node = gTree ? gTree->Nodes(m_nodeKey) : nullptr;
    if (node && node->Parent())
        SetNodeKey(node->Parent()->Key());
}

bool frmOpenSave::IsDocumentRow(int row) const
{
    const MWNode *node = gTree ? gTree->Nodes(lvNames->Key(row)) : nullptr;
    return node && node->IsDocument();
}

void frmOpenSave::lvNames_ItemClick(int row)
{
    if (IsDocumentRow(row))
        txtName->setText(lvNames->Text(row));
    m_rememberedKey = lvNames->Key(lvNames->SelectedRow());
}

void frmOpenSave::lvNames_DblClick(int row)
{
    if (row < 0 || lvNames->SelectedRow() != row)
        return;
    if (IsDocumentRow(row)) {
        cmdOK_Click();
        return;
    }
    SetNodeKey(lvNames->Key(row));
    lvNames->setFocus();
}

void frmOpenSave::cmdOK_Click()
{
    // A folder or style row chosen in the list (and still chosen) is entered.
    const int row = lvNames->SelectedRow();
    if (!m_rememberedKey.isEmpty() && row >= 0 && lvNames->Key(row) == m_rememberedKey && !IsDocumentRow(row)) {
        lvNames_DblClick(row);
        return;
    }
    const QString name = txtName->text().trimmed();
    // A new recipe needs a name; a stored one may lack one and must still open.
    if (name.isEmpty() && m_style == 1) {
        MsgBox(QStringLiteral("Please enter a name for this recipe."), vbOKOnly, QStringLiteral("Enter Recipe Name"));
        txtName->setFocus();
        return;
    }
    try {
        Database *db = MainDatabase();
        if (!db)
            throw AppError(ErrorCode::DatabaseNotOpen, QStringLiteral("frmOpenSave"),
                           QStringLiteral("The recipe database is not open."));
        const bool exists =
            db->scalar(QStringLiteral("SELECT 1 FROM RECIPES WHERE NAME_KEY = NAMEKEY(?1)"), name).isValid();
        if (m_style != 1) {
            if (!exists && name.isEmpty())
                return;
            if (!exists) {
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
            if (!IsRecipeFolderKey(ComboKey())) {
                MsgBox(QStringLiteral("Please select a folder for this recipe."), vbOKOnly,
                       QStringLiteral("Select Recipe Folder"));
                icmbFolder->setFocus();
                return;
            }
            if (exists
                && MsgBox(QStringLiteral("A recipe named '") + name
                              + QStringLiteral("' already exists.\r\nOverwrite it?"),
                          vbYesNo, QStringLiteral("Overwrite existing recipe?"))
                       != vbYes) {
                txtName->setFocus();
                return;
            }
        }
    } catch (...) {
        ReportCurrentError(ErrorBox{.lead = QStringLiteral("The recipe could not be looked up:"),
                                    .style = vbOKOnly + vbExclamation,
                                    .detail = ErrorBox::Description});
        return;
    }
    m_cancelled = false;
    m_beerName = name;
    accept();
}

void frmOpenSave::cmdCancel_Click()
{
    reject();
}

void frmOpenSave::reject()
{
    // Esc, Cancel and the title bar's close button all end here.
    m_cancelled = true;
    m_beerName.clear();
    QDialog::reject();
}

bool frmOpenSave::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the combo shows what it has selected; opening its own list is no leaving.
    if (watched == icmbFolder && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            GuardedCall(LibraryErrorBox(), [this] { SetNodeKey(ComboKey()); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmOpenSave::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = std::max(width(), m_minSize.width());
    const int h = std::max(height(), m_minSize.height());
    const int dx = w - m_lastSize.width();
    const int dy = h - m_lastSize.height();
    m_lastSize = QSize(w, h);
    MoveControls(dx, dy, false);
}

void frmOpenSave::MoveControls(int dx, int dy, bool widened)
{
    // As the window grows taller the name row and the buttons move down and the list grows.
    // As the brewer widens it only the list grows; as it widens for a long folder name the
    // boxes grow too and what stands against the right edge keeps to it.
    const struct {
        QWidget *control;
        int right, wider; // as it widens for a name
        int listWider, down, taller;
    } follow[] = {
        {icmbFolder, 0, 1, 0, 0, 0},   {cmdBack, 1, 0, 0, 0, 0},   {cmdUp, 1, 0, 0, 0, 0},
        {cmdNewFolder, 1, 0, 0, 0, 0}, {cmdList, 1, 0, 0, 0, 0},   {cmdDetails, 1, 0, 0, 0, 0},
        {lvNames, 0, 1, 1, 0, 1},      {Label2, 0, 0, 0, 1, 0},    {txtName, 0, 1, 0, 1, 0},
        {cmdOK, 1, 0, 0, 1, 0},        {cmdCancel, 1, 0, 0, 1, 0},
    };
    // Each keeps the size given here: the combo would otherwise fit itself to its names a
    // moment after they change.
    for (const auto &f : follow) {
        const QRect g = f.control->geometry();
        const int wider = widened ? f.wider : f.listWider;
        f.control->setFixedSize(g.width() + wider * dx, g.height() + f.taller * dy);
        f.control->move(g.x() + (widened ? f.right : 0) * dx, g.y() + f.down * dy);
    }
}
