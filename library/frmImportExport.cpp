/*
 * Builds the first step of export and import: a recipe chooser above a separator, the Append box,
 * and the Next and Cancel buttons, all placed from twip design coordinates. The constructor
 * measures the design's margins and gaps once, and resizeEvent reuses them so the chooser grows
 * with the window while the row below keeps its design offsets. SetImport must follow SetDB,
 * because its first call runs Form_Load, which gives the chooser its database, fills it and widens
 * the window for the names. Next clears m_cancelled before accepting; the other ways out set it
 * through reject.
 */
#include "library/frmImportExport.h"

#include "core/MainDatabase.h"
#include "library/LibraryHelp.h"
#include "library/MWTree.h"
#include "library/RecipeChooser.h"
#include "platform/Twips.h"
#include "platform/ViewSizes.h"
#include "platform/WaitCursor.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QShortcut>

frmImportExport::frmImportExport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImportExport"));
    setWindowTitle(QStringLiteral("Export Recipes"));
    setSizeGripEnabled(true);
    RecipeChooser1 = new RecipeChooser(this);
    RecipeChooser1->setObjectName(QStringLiteral("RecipeChooser1"));
    RecipeChooser1->SetAction(QStringLiteral("Export"));
    RecipeChooser1->SetSorted(true);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::HLine);
    Frame1->setFrameShadow(QFrame::Sunken);
    chkAppend = new QCheckBox(QStringLiteral("Append Recipes to Export File "), this);
    chkAppend->setObjectName(QStringLiteral("chkAppend"));
    cmdNext = new QPushButton(QStringLiteral("&Next"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdNext->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    // The design (twips): client area 6450 x 4110.
    RecipeChooser1->setGeometry(TwipsRect(60, 60, 6330, 3270));
    Frame1->setGeometry(TwipsRect(0, 3390, 6450, 30));
    chkAppend->setGeometry(TwipsRect(120, 3570, 3000, 300));
    cmdNext->setGeometry(TwipsRect(3990, 3510, 1140, 375));
    cmdCancel->setGeometry(TwipsRect(5250, 3510, 1140, 375));
    resize(TwipsToPixelsX(6450), TwipsToPixelsY(4110));
    setMinimumSize(TwipsToPixelsX(4500), TwipsToPixelsY(3000));

    // These distances are measured once, in pixels, from the design geometry. For example,
    // geometry().right() is x + width - 1, so a 6450-twip window holding a chooser that ends at
    // 6390 twips leaves a right margin of 60 twips.
    m_chooserRight = width() - RecipeChooser1->geometry().right() - 1;
    m_chooserBottom = height() - (RecipeChooser1->y() + RecipeChooser1->height());
    m_separatorGap = Frame1->y() - (RecipeChooser1->y() + RecipeChooser1->height());
    // This is zero or negative: how much narrower than the window the separator is. In the design
    // both are 6450 twips wide.
    m_separatorExtra = Frame1->width() - width();
    m_appendOffset = chkAppend->y() - Frame1->y();
    m_nextOffset = cmdNext->y() - Frame1->y();
    m_buttonGap = cmdCancel->x() - (cmdNext->x() + cmdNext->width());
    m_cancelRight = width() - (cmdCancel->x() + cmdCancel->width());

    connect(cmdNext, &QPushButton::clicked, this, &frmImportExport::cmdNext_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImportExport::reject);
    // Next is enabled only while at least one recipe is chosen, and Form_Load disables it before
    // filling the chooser.
    connect(RecipeChooser1, &RecipeChooser::SelectionChanged, this,
            [this] { cmdNext->setEnabled(RecipeChooser1->SelectionCount() >= 1); });
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] {
        // The help page follows the database. None, or the main one, means an export; any other
        // database means an import.
        const bool main = m_db == nullptr || m_db == MainDatabase();
        ShowLibraryHelp(objectName(), main ? QStringLiteral("Export") : QStringLiteral("Import"));
    });
}

frmImportExport::~frmImportExport() = default;

void frmImportExport::SetImport(bool import)
{
    // Form_Load runs on the first call only, so later calls change the captions without reading
    // the database again.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    setWindowTitle(import ? QStringLiteral("Import Recipes") : QStringLiteral("Export Recipes"));
    cmdNext->setText(QStringLiteral("&Next"));
    RecipeChooser1->SetAction(import ? QStringLiteral("Import") : QStringLiteral("Export"));
    // Appending only applies to an export file, so the box is hidden for an import.
    chkAppend->setVisible(!import);
    if (import)
        RecipeChooser1->SetRootName(QStringLiteral("Import File"));
}

void frmImportExport::Form_Load()
{
    // The form counts as cancelled until Next clears this flag.
    m_cancelled = true;
    cmdNext->setEnabled(false);
    Database *db = m_db ? m_db : MainDatabase();
    RecipeChooser1->SetDB(db);
    // The application's tree shows the main database; a file gets a tree of its own.
    if (db == MainDatabase())
        RecipeChooser1->SetTree(gTree);
    // The wait cursor is held for the rest of Form_Load, while the chooser is filled and its names
    // are measured.
    const WaitCursor wait;
    RecipeChooser1->Initialize();
    // Wide enough for every name, within the screen.
    const int chooser = RecipeChooser1->WidthForAllNames();
    // The window only ever widens here. For example, a chooser at x 8 that needs 500 pixels, with
    // an 8-pixel right margin, asks for 516, and WithinScreen then limits that to the screen.
    resize(WithinScreen(*this, QSize(std::max(width(), RecipeChooser1->x() + chooser + m_chooserRight), height())));
}

void frmImportExport::cmdNext_Click()
{
    m_cancelled = false;
    accept();
}

void frmImportExport::reject()
{
    // Cancel, Esc and the title bar's close button.
    m_cancelled = true;
    QDialog::reject();
}

void frmImportExport::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    // std::max keeps each size at 0 or more when the margins exceed the window.
    RecipeChooser1->resize(std::max(0, w - RecipeChooser1->x() - m_chooserRight),
                           std::max(0, h - RecipeChooser1->y() - m_chooserBottom));
    // Everything below the chooser is placed from its bottom edge, so the separator keeps its
    // design gap and the row under it keeps its design offsets.
    const int separatorTop = RecipeChooser1->y() + RecipeChooser1->height() + m_separatorGap;
    Frame1->setGeometry(Frame1->x(), separatorTop, std::max(0, w + m_separatorExtra), Frame1->height());
    // Cancel is anchored to the right edge first, and Next is then placed to its left by the
    // design gap, so these two moves must stay in this order.
    cmdCancel->move(w - cmdCancel->width() - m_cancelRight, separatorTop + m_nextOffset);
    cmdNext->move(cmdCancel->x() - cmdNext->width() - m_buttonGap, separatorTop + m_nextOffset);
    chkAppend->move(chkAppend->x(), separatorTop + m_appendOffset);
}
