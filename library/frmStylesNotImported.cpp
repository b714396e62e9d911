/*
 * Tells the brewer, in a modal note, which imported recipes had styles that were not recognized
 * and so were imported with the style (None). InformUser builds the window on its own stack, fills
 * the two-column grid with a header row and one row per entry, and runs it; the window is
 * destroyed when InformUser returns.
 */
#include "library/frmStylesNotImported.h"

#include "library/LibraryHelp.h"
#include "platform/FlexGrid.h"
#include "platform/SystemServices.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

frmStylesNotImported::frmStylesNotImported(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStylesNotImported"));
    setWindowTitle(QStringLiteral("Some Styles Not Imported"));
    // Help is reached by F1 instead of the title bar's help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    // "Note:" in bold leads the explanation's first line.
    Label1 = new QLabel(QStringLiteral("<b>Note:</b> Some recipes belonged to unrecognized styles. These recipes "
                                       "have been imported with their Style set to (None). The effected recipes "
                                       "are listed below."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::RichText);
    Label1->setWordWrap(true);

    grdEffected = new FlexGrid(this);
    grdEffected->setObjectName(QStringLiteral("grdEffected"));
    grdEffected->SetCols(2);
    grdEffected->SetFixedCols(0);
    grdEffected->SetRows(1);
    grdEffected->SetFixedRows(1);
    grdEffected->SetEditable(false);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setMinimumWidth(TwipsToPixelsX(1140));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { ShowLibraryHelp(objectName(), QStringLiteral("?")); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(grdEffected, 1);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
    // The designed size, taller where the explanation needs more lines.
    setFixedWidth(TwipsToPixelsX(4185));
    setMinimumHeight(TwipsToPixelsY(3405));
    // The height is the designed minimum, or more if the wrapped explanation at the fixed width
    // needs it.
    resize(width(), qMax(minimumHeight(), layout->heightForWidth(width())));
}

void frmStylesNotImported::FillGrid(const std::vector<StyleNotImported> &entries)
{
    // Cutting back to the header row lets a second fill replace the earlier entries; an empty list
    // leaves only the headers.
    grdEffected->SetRows(grdEffected->FixedRows());
    grdEffected->SetTextMatrix(0, 0, QStringLiteral("Effected Recipe"));
    grdEffected->SetTextMatrix(0, 1, QStringLiteral("Unrecognized Style"));
    for (const StyleNotImported &entry : entries) {
        // Each entry is appended at the current row count: after the header Rows() is 1, so the
        // first entry goes to row 1, the second to row 2.
        const int row = grdEffected->Rows();
        grdEffected->SetRows(row + 1);
        grdEffected->SetTextMatrix(row, 0, entry.Recipe);
        grdEffected->SetTextMatrix(row, 1, entry.Style);
    }
    grdEffected->AutoSize(0, 1);
}

void frmStylesNotImported::InformUser(const std::vector<StyleNotImported> &entries, QWidget *parent)
{
    frmStylesNotImported window(parent);
    window.FillGrid(entries);
    RunModal(window);
}
