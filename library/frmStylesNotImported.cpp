#include "library/frmStylesNotImported.h"

#include "platform/FlexGrid.h"
#include "platform/SystemServices.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Places a control by its design rectangle in twips.
void Place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

} // namespace

frmStylesNotImported::frmStylesNotImported(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStylesNotImported"));
    setWindowTitle(QStringLiteral("Some Styles Not Imported"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    setFixedSize(TwipsToPixelsX(4185), TwipsToPixelsY(3405));

    // "Note:" fills the room the explanation's leading blanks leave.
    Label1 = new QLabel(QString(15, QLatin1Char(' ')) +
                            QStringLiteral("Some recipes belonged to unrecognized styles. These recipes have been "
                                           "imported with their Style set to (None). The effected recipes are "
                                           "listed below."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(Label1, 78, 72, 4020, 696);
    Label2 = new QLabel(QStringLiteral("Note:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(Label2, 78, 72, 456, 192);

    grdEffected = new FlexGrid(this);
    grdEffected->setObjectName(QStringLiteral("grdEffected"));
    grdEffected->SetCols(2);
    grdEffected->SetFixedCols(0);
    grdEffected->SetRows(1);
    grdEffected->SetFixedRows(1);
    grdEffected->SetEditable(false);
    Place(grdEffected, 82, 816, 4020, 2016);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    Place(cmdOK, 1522, 2940, 1140, 372);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmStylesNotImported::FillGrid(const std::vector<StyleNotImported> &entries)
{
    grdEffected->SetRows(grdEffected->FixedRows());
    grdEffected->SetTextMatrix(0, 0, QStringLiteral("Effected Recipe"));
    grdEffected->SetTextMatrix(0, 1, QStringLiteral("Unrecognized Style"));
    for (const StyleNotImported &entry : entries) {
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
