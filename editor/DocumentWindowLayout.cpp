// The pages of a document window and where their controls stand. Qt layouts keep the
// designed arrangement as the window is resized: the grids and the notes fill their
// pages below their fields; the label-and-field blocks of the General and Carbon
// Dioxide pages stay centred with their group captions across the whole width; the
// water grid is as tall as its rows; the General page scrolls when the window is too
// short for it (VScroll1 is its scroll bar, a Tab stop only while it shows).
#include "editor/DocumentInside.h"

#include "core/FancyLabel.h"
#include "core/FitGridColumns.h"
#include "core/NamedWidget.h"
#include "editor/DocumentWindowEvents.h"
#include "editor/GridColumns.h"
#include "editor/RecipeGridSupport.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>

namespace {

// The style list refills itself from the database each time it drops down.
class DropDownComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> onDropDown;

    void showPopup() override
    {
        if (onDropDown)
            onDropDown();
        QComboBox::showPopup();
    }
};

// The General page's scroll bar: reached by Tab while it shows, that is while the page
// scrolls (the page itself is no stop), so the page scrolls by keys; with the keys it
// shows a focus frame, which the style does not draw on a scroll bar.
class PageScrollBar : public QScrollBar
{
public:
    PageScrollBar() : QScrollBar(Qt::Vertical) { setFocusPolicy(Qt::TabFocus); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QScrollBar::paintEvent(event);
        if (!hasFocus())
            return;
        QStylePainter painter(this);
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        frame.state |= QStyle::State_KeyboardFocusChange;
        frame.rect = rect().adjusted(1, 1, -1, -1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
    }
};

int Px(double twips)
{
    return TwipsToPixelsX(twips);
}

int PxY(double twips)
{
    return TwipsToPixelsY(twips);
}

QLabel *MakeLabel(QWidget *page, const char *name, const QString &caption)
{
    return Named(new QLabel(caption, page), name);
}

// Quantity fields keep their designed width.
QLineEdit *MakeField(QWidget *page, const char *name, int widthTwips = 1680)
{
    QLineEdit *field = Named(new QLineEdit(page), name);
    field->setFixedWidth(Px(widthTwips));
    return field;
}

// Display-only fields: selectable and copyable, never typed into, on button face.
QLineEdit *MakeDisplayField(QWidget *page, const char *name, int widthTwips = 1680)
{
    QLineEdit *field = MakeField(page, name, widthTwips);
    field->setReadOnly(true);
    field->setBackgroundRole(QPalette::Button);
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    field->setPalette(pal);
    return field;
}

FancyLabel *MakeCaption(QWidget *page, const char *name, const QString &caption)
{
    FancyLabel *label = Named(new FancyLabel(page), name);
    label->SetCaption(caption);
    label->setMinimumHeight(PxY(315));
    return label;
}

QPushButton *MakeButton(QWidget *page, const char *name, const QString &caption)
{
    return Named(new QPushButton(caption, page), name);
}

// "More Info": at least its designed width.
QPushButton *MakeDetailsButton(QWidget *page, const char *name)
{
    QPushButton *button = MakeButton(page, name, QStringLiteral("More Info"));
    button->setMinimumWidth(Px(1164));
    return button;
}

QHBoxLayout *Row(std::initializer_list<QWidget *> widgets)
{
    auto *box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        box->addWidget(w);
    box->addStretch(1);
    return box;
}

// Grids and the notes stand 100 twips inside their page.
QVBoxLayout *PageBox(QWidget *page)
{
    auto *box = new QVBoxLayout(page);
    const int m = Px(100);
    box->setContentsMargins(m, m, m, m);
    box->setSpacing(PxY(120));
    return box;
}

// Height that shows the header and rows up to lastRow without scrolling, with room
// for the horizontal scroll bar when the columns are wider than the grid.
int GridHeightFor(const FlexGrid *grid, int lastRow)
{
    int h = 2 * grid->frameWidth() + grid->horizontalHeader()->sizeHint().height();
    for (int r = grid->FixedRows(); r <= lastRow && r < grid->Rows(); ++r)
        h += grid->RowHidden(r) ? 0 : grid->RowHeight(r);
    int columns = 0;
    for (int c = 0; c < grid->Cols(); ++c)
        columns += grid->ColWidth(c);
    if (columns > grid->ClientWidth())
        h += grid->horizontalScrollBar()->sizeHint().height();
    return h + 2;
}

} // namespace

void frmDocument::BuildPages()
{
    setObjectName(QStringLiteral("frmDocument"));
    auto *outer = new QHBoxLayout(this);
    const int margin = Px(10);
    outer->setContentsMargins(margin, margin, margin, margin);
    SSTab1 = Named(new QTabWidget(this), "SSTab1");
    outer->addWidget(SSTab1, 1);

    static const char *const captions[DocumentPageCount] = {"General",        "Malts && Grains", "Extracts && Sugars",
                                                            "Hops",           "Water Profile",   "Carbon Dioxide",
                                                            "Other Adjuncts", "Brew Log",        "Misc. Notes"};
    for (int i = 0; i < DocumentPageCount; ++i) {
        ContainerBox[size_t(i)] = Named(new QWidget(), "ContainerBox");
        ContainerBox[size_t(i)]->setProperty("Index", i);
        SSTab1->addTab(ContainerBox[size_t(i)], QString::fromLatin1(captions[i]));
    }

    // ---- Page 0, General: one centred block of label, field, style-range and swatch
    //      columns under full-width group captions; scrolls when the window is short.
    QWidget *page0 = ContainerBox[0];
    auto *page0Box = new QVBoxLayout(page0);
    page0Box->setContentsMargins(0, 0, 0, 0);
    auto *scroller = Named(new QScrollArea(page0), "GeneralScroller");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setFocusPolicy(Qt::NoFocus);
    VScroll1 = Named<QScrollBar>(new PageScrollBar, "VScroll1");
    scroller->setVerticalScrollBar(VScroll1);
    VScroll1->setSingleStep(PxY(100));
    VScroll1->setPageStep(PxY(1000));
    page0Box->addWidget(scroller);
    auto *p = new QWidget;
    p->setObjectName(QStringLiteral("GeneralBlock"));
    scroller->setWidget(p);

    FancyLabel1 = MakeCaption(p, "FancyLabel1", QStringLiteral("Basic"));
    Label1 = MakeLabel(p, "Label1", QStringLiteral("Beer Name:"));
    txtName = MakeField(p, "txtName", 2988);
    Label2 = MakeLabel(p, "Label2", QStringLiteral("Beer Style:"));
    auto *styleBox = new DropDownComboBox(p);
    styleBox->onDropDown = [this] { GuardedCall(EditErrorBox(*this), [this] { cmbStyle_DropDown(); }); };
    cmbStyle = Named<QComboBox>(styleBox, "cmbStyle");
    cmbStyle->addItem(QStringLiteral("(None)"), 0);
    cmbStyle->setFixedWidth(Px(2988));
    cmdBrowseStyles = MakeButton(p, "cmdBrowseStyles", QStringLiteral("..."));
    cmdBrowseStyles->setFixedWidth(
        qMax(Px(276), cmdBrowseStyles->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 12));
    connect(cmdBrowseStyles, &QPushButton::clicked, this,
            Guarded(EditErrorBox(*this), [this] { cmdBrowseStyles_Click(); }));
    Label3 = MakeLabel(p, "Label3", QStringLiteral("Number of Batches:"));
    txtNumBatches = MakeField(p, "txtNumBatches");
    FancyLabel2 = MakeCaption(p, "FancyLabel2", QStringLiteral("Batch Size"));
    Label4 = MakeLabel(p, "Label4", QStringLiteral("Boil Volume (gal):"));
    txtBoilVol = MakeField(p, "txtBoilVol");
    Label5 = MakeLabel(p, "Label5", QStringLiteral("Total Volume (gal):"));
    txtTotalVol = MakeField(p, "txtTotalVol");
    FancyLabel3 = MakeCaption(p, "FancyLabel3", QStringLiteral("Strength"));
    Label6 = MakeLabel(p, "Label6", QStringLiteral("Original Gravity:"));
    txtOG = MakeDisplayField(p, "txtOG");
    lblOGStyle = MakeLabel(p, "lblOGStyle", QString());
    cmdStrengthDetails = MakeDetailsButton(p, "cmdStrengthDetails");
    Label7 = MakeLabel(p, "Label7", QStringLiteral("Finished Gravity:"));
    txtFG = MakeField(p, "txtFG");
    lblFGStyle = MakeLabel(p, "lblFGStyle", QString());
    Label8 = MakeLabel(p, "Label8", QStringLiteral("Alcohol Content:"));
    txtABV = MakeDisplayField(p, "txtABV");
    lblABVStyle = MakeLabel(p, "lblABVStyle", QString());
    FancyLabel4 = MakeCaption(p, "FancyLabel4", QStringLiteral("Appearance"));
    Label9 = MakeLabel(p, "Label9", QStringLiteral("Color:"));
    txtColor = MakeDisplayField(p, "txtColor");
    lblColorStyle = MakeLabel(p, "lblColorStyle", QString());
    Shape1 = Named(new QFrame(p), "Shape1");
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setAutoFillBackground(true);
    Shape1->setFixedSize(Px(1380), PxY(384));
    FancyLabel5 = MakeCaption(p, "FancyLabel5", QStringLiteral("Bitterness"));
    Label10 = MakeLabel(p, "Label10", QStringLiteral("IBUs:"));
    txtIBU = MakeDisplayField(p, "txtIBU");
    lblIBUStyle = MakeLabel(p, "lblIBUStyle", QString());
    cmdIBUDetails = MakeDetailsButton(p, "cmdIBUDetails");
    FancyLabel6 = MakeCaption(p, "FancyLabel6", QStringLiteral("Carbonation"));
    Label11 = MakeLabel(p, "Label11", QStringLiteral("CO2 Amount:"));
    txtCO2 = MakeDisplayField(p, "txtCO2");
    lblCO2Style = MakeLabel(p, "lblCO2Style", QString());
    for (QLabel *range : {lblOGStyle, lblFGStyle, lblABVStyle, lblColorStyle, lblIBUStyle, lblCO2Style})
        range->setMinimumWidth(Px(1152 - 120));

    // Columns: 0 and 5 take the spare width, so the block stays centred.
    enum { LeftEdge = 0, Labels = 1, Fields = 2, Ranges = 3, Swatch = 4, RightEdge = 5 };
    auto *general = new QGridLayout(p);
    general->setContentsMargins(Px(100), PxY(60), Px(100), PxY(200));
    general->setHorizontalSpacing(Px(120));
    general->setColumnStretch(LeftEdge, 1);
    general->setColumnStretch(RightEdge, 1);
    general->setColumnMinimumWidth(Labels, Px(1716 - 120));
    int r = 0;
    auto caption = [&](FancyLabel *label) { general->addWidget(label, r++, LeftEdge, 1, 6); };
    auto line = [&](QLabel *label, QWidget *field, int fieldSpan = 1) {
        general->addWidget(label, r, Labels);
        general->addWidget(field, r, Fields, 1, fieldSpan, Qt::AlignLeft);
    };
    caption(FancyLabel1);
    line(Label1, txtName, 2);
    ++r;
    line(Label2, cmbStyle, 2);
    general->addWidget(cmdBrowseStyles, r++, Swatch, Qt::AlignLeft);
    line(Label3, txtNumBatches);
    ++r;
    caption(FancyLabel2);
    line(Label4, txtBoilVol);
    ++r;
    line(Label5, txtTotalVol);
    ++r;
    caption(FancyLabel3);
    line(Label6, txtOG);
    general->addWidget(lblOGStyle, r, Ranges);
    general->addWidget(cmdStrengthDetails, r++, Swatch, Qt::AlignRight);
    line(Label7, txtFG);
    general->addWidget(lblFGStyle, r++, Ranges);
    line(Label8, txtABV);
    general->addWidget(lblABVStyle, r++, Ranges);
    caption(FancyLabel4);
    line(Label9, txtColor);
    general->addWidget(lblColorStyle, r, Ranges);
    general->addWidget(Shape1, r++, Swatch);
    caption(FancyLabel5);
    line(Label10, txtIBU);
    general->addWidget(lblIBUStyle, r, Ranges);
    general->addWidget(cmdIBUDetails, r++, Swatch, Qt::AlignRight);
    caption(FancyLabel6);
    line(Label11, txtCO2);
    general->addWidget(lblCO2Style, r++, Ranges);
    general->setRowStretch(r, 1);

    // ---- Page 1, Malts & Grains.
    QWidget *pg = ContainerBox[1];
    auto *grains = PageBox(pg);
    Label15 = MakeLabel(pg, "Label15", QStringLiteral("Extraction Rate (%):"));
    txtExtract = MakeField(pg, "txtExtract", 1284);
    gridGrain = Named(new FlexGrid(pg), "gridGrain");
    grains->addLayout(Row({Label15, txtExtract}));
    grains->addWidget(gridGrain, 1);

    // ---- Page 2, Extracts & Sugars.
    pg = ContainerBox[2];
    auto *extracts = PageBox(pg);
    gridExtract = Named(new FlexGrid(pg), "gridExtract");
    extracts->addWidget(gridExtract, 1);

    // ---- Page 3, Hops: two label-and-field lines with the IBU method beside them.
    pg = ContainerBox[3];
    auto *hops = PageBox(pg);
    Label16 = MakeLabel(pg, "Label16", QStringLiteral("Boil Gravity:"));
    txtBG = MakeDisplayField(pg, "txtBG", 1284);
    Label18 = MakeLabel(pg, "Label18", QStringLiteral("Extraction Constant:"));
    txtHopExtraction = MakeField(pg, "txtHopExtraction", 1284);
    Label17 = MakeLabel(pg, "Label17", QStringLiteral("IBU Method:"));
    frmIBUMethod = Named(new QGroupBox(pg), "frmIBUMethod");
    frmIBUMethod->setFlat(true);
    auto *methods = new QHBoxLayout(frmIBUMethod);
    methods->setContentsMargins(Px(24), 0, Px(24), 0);
    optTinseth = Named(new QRadioButton(QStringLiteral("Tinseth"), frmIBUMethod), "optTinseth");
    optRager = Named(new QRadioButton(QStringLiteral("Rager"), frmIBUMethod), "optRager");
    optGaretz = Named(new QRadioButton(QStringLiteral("Garetz"), frmIBUMethod), "optGaretz");
    for (QRadioButton *o : {optTinseth, optRager, optGaretz}) {
        o->setProperty("Tag", QStringLiteral("grpIBUMethod"));
        methods->addWidget(o);
    }
    gridHops = Named(new FlexGrid(pg), "gridHops");
    auto *hopFields = new QGridLayout;
    hopFields->setContentsMargins(0, 0, 0, 0);
    hopFields->setHorizontalSpacing(Px(120));
    hopFields->addWidget(Label16, 0, 0, Qt::AlignRight);
    hopFields->addWidget(txtBG, 0, 1);
    hopFields->addWidget(Label18, 1, 0, Qt::AlignRight);
    hopFields->addWidget(txtHopExtraction, 1, 1);
    hopFields->setColumnMinimumWidth(2, Px(600));
    hopFields->addWidget(Label17, 0, 3, 2, 1, Qt::AlignVCenter);
    hopFields->addWidget(frmIBUMethod, 0, 4, 2, 1, Qt::AlignVCenter);
    hopFields->setColumnStretch(5, 1);
    hops->addLayout(hopFields);
    hops->addWidget(gridHops, 1);

    // ---- Page 4, Water Profile: the water grid as tall as its rows, the button, then
    //      the treatment grid below.
    pg = ContainerBox[4];
    auto *water = PageBox(pg);
    water->setSpacing(PxY(90));
    gridWater = Named(new FlexGrid(pg), "gridWater");
    gridWater->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cmdCalcTreatment = MakeButton(pg, "cmdCalcTreatment", QStringLiteral("Calculate Treatment"));
    cmdCalcTreatment->setMinimumWidth(Px(2070));
    gridTreatment = Named(new FlexGrid(pg), "gridTreatment");
    water->addWidget(gridWater);
    water->addLayout(Row({cmdCalcTreatment}));
    water->addWidget(gridTreatment, 1);

    // ---- Page 5, Carbon Dioxide: a centred block of packaging fields, then the priming
    //      grid over the page or the pressure grid at half its width.
    pg = ContainerBox[5];
    auto *co2 = PageBox(pg);
    FancyLabel7 = MakeCaption(pg, "FancyLabel7", QStringLiteral("Packaging"));
    Label12 = MakeLabel(pg, "Label12", QStringLiteral("Method:"));
    optBottle = Named(new QRadioButton(QStringLiteral("Bottling"), pg), "optBottle");
    optKeg = Named(new QRadioButton(QStringLiteral("Kegging"), pg), "optKeg");
    for (QRadioButton *o : {optBottle, optKeg})
        o->setProperty("Tag", QStringLiteral("grpPkgMethod"));
    FancyLabel8 = MakeCaption(pg, "FancyLabel8", QStringLiteral("Packaging"));
    Label19 = MakeLabel(pg, "Label19", QStringLiteral("Temperature:"));
    txtTemp = MakeField(pg, "txtTemp");
    Label13 = MakeLabel(pg, "Label13", QStringLiteral("Dilution Additions (gal):"));
    txtDilutions = MakeField(pg, "txtDilutions");
    Label14 = MakeLabel(pg, "Label14", QStringLiteral("Final Volume (gal):"));
    txtFinalVol = MakeField(pg, "txtFinalVol");
    cmdFinalVolDetails = MakeDetailsButton(pg, "cmdFinalVolDetails");
    gridPriming = Named(new FlexGrid(pg), "gridPriming");
    gridPressure = Named(new FlexGrid(pg), "gridPressure");
    gridPressure->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *packaging = new QGridLayout;
    packaging->setContentsMargins(0, 0, 0, 0);
    packaging->setHorizontalSpacing(Px(120));
    packaging->setColumnStretch(0, 1);
    packaging->setColumnStretch(4, 1);
    auto *methodsRow = new QHBoxLayout;
    methodsRow->setContentsMargins(0, 0, 0, 0);
    methodsRow->addWidget(optBottle);
    methodsRow->addWidget(optKeg);
    methodsRow->addStretch(1);
    packaging->addWidget(Label12, 0, 1);
    packaging->addLayout(methodsRow, 0, 2, 1, 2);
    packaging->addWidget(Label19, 1, 1);
    packaging->addWidget(txtTemp, 1, 2);
    packaging->addWidget(Label13, 2, 1);
    packaging->addWidget(txtDilutions, 2, 2);
    packaging->addWidget(Label14, 3, 1);
    packaging->addWidget(txtFinalVol, 3, 2);
    packaging->addWidget(cmdFinalVolDetails, 3, 3, Qt::AlignLeft);
    packaging->setColumnMinimumWidth(3, Px(1164));

    auto *pressureRow = new QHBoxLayout;
    pressureRow->setContentsMargins(0, 0, 0, 0);
    pressureRow->addStretch(1);
    pressureRow->addWidget(gridPressure, 2);
    pressureRow->addStretch(1);

    co2->addWidget(FancyLabel7);
    co2->addLayout(packaging);
    co2->addWidget(FancyLabel8);
    co2->addWidget(gridPriming, 1);
    co2->addLayout(pressureRow);
    // Takes the page's height below the pressure grid while the priming grid is hidden.
    co2->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // ---- Page 6, Other Adjuncts.
    pg = ContainerBox[6];
    auto *adjuncts = PageBox(pg);
    gridAdjuncts = Named(new FlexGrid(pg), "gridAdjuncts");
    adjuncts->addWidget(gridAdjuncts, 1);

    // ---- Page 7, Brew Log; the calendar floats over the grid at its designed place.
    pg = ContainerBox[7];
    auto *log = PageBox(pg);
    gridLog = Named(new FlexGrid(pg), "gridLog");
    log->addWidget(gridLog, 1);
    MonthView1 = Named(new QCalendarWidget(pg), "MonthView1");
    MonthView1->setGeometry(Px(4485), PxY(315), qMax(Px(2700), MonthView1->sizeHint().width()),
                            qMax(PxY(2370), MonthView1->sizeHint().height()));
    MonthView1->hide();

    // ---- Page 8, Misc. Notes.
    pg = ContainerBox[8];
    auto *notes = PageBox(pg);
    txtNotes = Named(new QTextEdit(pg), "txtNotes");
    txtNotes->setAcceptRichText(false);
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notes->addWidget(txtNotes, 1);

    // The option buttons a new window starts with, before the defaults apply.
    optTinseth->setChecked(true);
    optBottle->setChecked(true);

    // The window's own events: resizing, the tab pages, the details buttons; its keys.
    WindowEvents = new DocumentWindowEvents(this);
    CreateShortcuts();
}

QSize frmDocument::sizeHint() const
{
    // Designed size, widened so that every tab shows without scrolling the tab strip.
    const int margin = Px(10);
    QSize size(qMax(Px(8500), SSTab1->tabBar()->sizeHint().width() + 2 * margin + Px(60)), PxY(8300));
    // Never larger than the main window's client area, which would have to scroll.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (QMdiArea *area = frame->mdiArea()) {
            const QSize room = area->viewport()->size() - (frame->size() - frame->contentsRect().size());
            if (room.isValid() && !room.isEmpty())
                size = size.boundedTo(room - QSize(Px(300), PxY(300)));
        }
    }
    return size;
}

void frmDocument::ArrangeControls()
{
    const int p = SSTab1->currentIndex();
    if (p < 0 || p >= DocumentPageCount)
        return;
    QWidget *page = ContainerBox[size_t(p)];
    if (page->layout())
        page->layout()->activate();
    switch (p) {
    case 1:
        FitGridColumns(*gridGrain);
        break;
    case 2:
        FitGridColumns(*gridExtract);
        break;
    case 3:
        FitGridColumns(*gridHops);
        break;
    case 4:
        // All six rows show without scrolling.
        FitGridColumns(*gridWater);
        gridWater->setFixedHeight(GridHeightFor(gridWater, WaterRow::Totals));
        FitGridColumns(*gridTreatment);
        break;
    case 5:
        FitGridColumns(*gridPriming);
        FitPressureGrid();
        break;
    case 6:
        FitGridColumns(*gridAdjuncts);
        break;
    case 7:
        FitGridColumns(*gridLog);
        break;
    default:
        break;
    }
    PageNeedsLayout[size_t(p)] = false;
}

void frmDocument::FitPressureGrid()
{
    FitGridColumns(*gridPressure);
    const int height = GridHeightFor(gridPressure, PressureRow::Keg);
    if (gridPressure->height() != height)
        gridPressure->setFixedHeight(height);
}
