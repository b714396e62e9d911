// The pages of a document window and the layout of its nine grids: columns, headers,
// closing rows, markers, formats and colours as a new window has them.
#include "recipe/frmDocument.h"

#include "core/FancyLabel.h"
#include "platform/Colors.h"
#include "platform/FlexGrid.h"
#include "shell/frmMain.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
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
    // Callback run just before the popup opens. An empty function leaves plain QComboBox
    // behaviour.
    std::function<void()> onDropDown;

    // Runs the callback before handing over to QComboBox::showPopup, so any items the callback
    // adds or replaces are already in the list when it opens.
    void showPopup() override
    {
        if (onDropDown)
            onDropDown();
        QComboBox::showPopup();
    }
};

// Sets the Qt object name and returns the same pointer with its own type W, so a widget can be
// created, named and stored in a typed member in one expression.
template <typename W> W *Named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *MakeLabel(QWidget *page, const char *name, const QString &caption)
{
    // The page becomes the parent, so the label belongs to it in Qt's object tree and is deleted
    // with it.
    return Named(new QLabel(caption, page), name);
}

QLineEdit *MakeField(QWidget *page, const char *name)
{
    return Named(new QLineEdit(page), name);
}

// Display-only fields: selectable and copyable, never typed into, on button face.
QLineEdit *MakeDisplayField(QWidget *page, const char *name)
{
    QLineEdit *field = MakeField(page, name);
    field->setReadOnly(true);
    // A line edit paints its text area with the Base role. Copying the Button colour into Base is
    // what gives the field the button face; the background role alone covers only the area around
    // it.
    field->setBackgroundRole(QPalette::Button);
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    field->setPalette(pal);
    return field;
}

FancyLabel *MakeCaption(QWidget *page, const char *name, const QString &caption)
{
    // FancyLabel takes its caption through SetCaption after construction rather than in its
    // constructor.
    FancyLabel *label = Named(new FancyLabel(page), name);
    label->SetCaption(caption);
    return label;
}

QPushButton *MakeButton(QWidget *page, const char *name, const QString &caption)
{
    return Named(new QPushButton(caption, page), name);
}

// Lays widgets side by side with zero margins, so a row lines up with the page's other contents.
// The trailing stretch keeps them at their natural width, pushed to the left.
QWidget *Row(QWidget *page, std::initializer_list<QWidget *> widgets)
{
    auto *row = new QWidget(page);
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        box->addWidget(w);
    box->addStretch(1);
    return row;
}

QColor Colour(quint32 number)
{
    return ColorFromNumber(number);
}

// Writes only into row 0, the fixed header row SetUpGrids gives every grid. It writes as many
// cells as there are headers, starting at column 0.
void SetHeaders(FlexGrid *grid, const QStringList &headers)
{
    for (int c = 0; c < headers.size(); ++c)
        grid->SetTextMatrix(0, c, headers.at(c));
}

// The "Total" row of the grain, extract and hop grids.
void SetUpTotalRow(FlexGrid *grid, const AppSettings &s, std::initializer_list<int> italicCols,
                   std::initializer_list<int> formatCols)
{
    // The closing row is always the grid's last row. For gridGrain, set to 2 rows, r is 1, so the
    // only row below the header becomes "Total".
    GridData &d = grid->Data();
    const int r = grid->Rows() - 1;
    const int last = grid->Cols() - 1;
    d.SetCellBackColor(r, 0, r, last, Colour(s.GridTotalBg));
    d.SetCellForeColor(r, 0, r, last, Colour(s.GridTotalFg));
    // Marking the whole row with ReadOnlyMarker is what sets it apart from the editable rows.
    d.SetRowData(r, ReadOnlyMarker);
    d.SetCellFontBold(r, 0, r, last, true);
    for (int c : italicCols)
        d.SetCellFontItalic(r, c, true);
    // The caption cell is left aligned and every number to its right is right aligned.
    d.SetCellAlignment(r, 0, flexAlignLeftTop);
    d.SetCellAlignment(r, 1, r, last, flexAlignRightTop);
    // SetColFormat applies to the whole column, not just the Total row. For the grain grid, Points
    // and HCU (columns 3 and 5) show one decimal.
    for (int c : formatCols)
        d.SetColFormat(c, QStringLiteral("#.0"));
    d.SetTextMatrix(r, 0, QStringLiteral("Total"));
}

} // namespace

// Returns the nine grids in a fixed order. The pointers are null until BuildPages has run.
std::array<FlexGrid *, 9> frmDocument::Grids() const
{
    return {gridGrain, gridExtract, gridHops, gridWater, gridTreatment,
            gridPriming, gridPressure, gridAdjuncts, gridLog};
}

void frmDocument::BuildPages()
{
    setObjectName(QStringLiteral("frmDocument"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    // VScroll1 is in the layout but hidden. The tab widget gets stretch 1, so it takes all the
    // width while the scroll bar stays hidden.
    SSTab1 = Named(new QTabWidget(this), "SSTab1");
    VScroll1 = Named(new QScrollBar(Qt::Vertical, this), "VScroll1");
    VScroll1->hide();
    outer->addWidget(SSTab1, 1);
    outer->addWidget(VScroll1);

    // "&&" shows a literal ampersand, because a single & in tab text marks a keyboard mnemonic in
    // Qt.
    static const char *const captions[DocumentPageCount] = {
        "General", "Malts && Grains", "Extracts && Sugars", "Hops", "Water Profile",
        "Carbon Dioxide", "Other Adjuncts", "Brew Log", "Misc. Notes"};
    for (int i = 0; i < DocumentPageCount; ++i) {
        // Each page is created without a parent; addTab reparents it to the tab widget. The
        // "Index" property records the page's position, 0 to 8.
        ContainerBox[size_t(i)] = Named(new QWidget(), "ContainerBox");
        ContainerBox[size_t(i)]->setProperty("Index", i);
        SSTab1->addTab(ContainerBox[size_t(i)], QString::fromLatin1(captions[i]));
    }

    // Page 0, General.
    QWidget *p = ContainerBox[0];
    auto *general = new QGridLayout(p);
    FancyLabel1 = MakeCaption(p, "FancyLabel1", QStringLiteral("Basic"));
    Label1 = MakeLabel(p, "Label1", QStringLiteral("Beer Name:"));
    txtName = MakeField(p, "txtName");
    Label2 = MakeLabel(p, "Label2", QStringLiteral("Beer Style:"));
    auto *styleBox = new DropDownComboBox(p);
    // Captures this, so cmbStyle_DropDown runs on every drop-down of this window's style list.
    styleBox->onDropDown = [this] { cmbStyle_DropDown(); };
    // The explicit template argument makes Named return QComboBox*, the member's type.
    cmbStyle = Named<QComboBox>(styleBox, "cmbStyle");
    // The list starts with a single "(None)" entry whose item data is 0.
    cmbStyle->addItem(QStringLiteral("(None)"), 0);
    cmdBrowseStyles = MakeButton(p, "cmdBrowseStyles", QStringLiteral("..."));
    Label3 = MakeLabel(p, "Label3", QStringLiteral("Number of Batches:"));
    txtNumBatches = MakeField(p, "txtNumBatches");
    FancyLabel2 = MakeCaption(p, "FancyLabel2", QStringLiteral("Batch Size"));
    Label4 = MakeLabel(p, "Label4", QStringLiteral("Boil Volume (gal):"));
    txtBoilVol = MakeField(p, "txtBoilVol");
    Label5 = MakeLabel(p, "Label5", QStringLiteral("Total Volume (gal):"));
    txtTotalVol = MakeField(p, "txtTotalVol");
    FancyLabel3 = MakeCaption(p, "FancyLabel3", QStringLiteral("Strength"));
    Label6 = MakeLabel(p, "Label6", QStringLiteral("Original Gravity:"));
    // The computed values (OG, ABV, colour, IBUs, CO2) go in display fields; name, batches,
    // volumes and FG stay editable.
    txtOG = MakeDisplayField(p, "txtOG");
    lblOGStyle = MakeLabel(p, "lblOGStyle", QString());
    cmdStrengthDetails = MakeButton(p, "cmdStrengthDetails", QStringLiteral("More Info"));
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
    // Auto-fill makes the frame paint its palette background, so a colour set on Shape1 shows as a
    // swatch beside the colour figures.
    Shape1->setAutoFillBackground(true);
    Shape1->setMinimumSize(92, 26);
    FancyLabel5 = MakeCaption(p, "FancyLabel5", QStringLiteral("Bitterness"));
    Label10 = MakeLabel(p, "Label10", QStringLiteral("IBUs:"));
    txtIBU = MakeDisplayField(p, "txtIBU");
    lblIBUStyle = MakeLabel(p, "lblIBUStyle", QString());
    cmdIBUDetails = MakeButton(p, "cmdIBUDetails", QStringLiteral("More Info"));
    FancyLabel6 = MakeCaption(p, "FancyLabel6", QStringLiteral("Carbonation"));
    Label11 = MakeLabel(p, "Label11", QStringLiteral("CO2 Amount:"));
    txtCO2 = MakeDisplayField(p, "txtCO2");
    lblCO2Style = MakeLabel(p, "lblCO2Style", QString());

    // Shared row counter: both lambdas below capture r by reference and advance it, so each call
    // lands on the next grid row.
    int r = 0;
    // A section caption spans all four columns and takes a row of its own.
    auto caption = [&](FancyLabel *label) { general->addWidget(label, r++, 0, 1, 4); };
    // Label and field go in columns 0 and 1. A null third or fourth widget leaves that cell empty
    // but still uses up the row.
    auto line = [&](QLabel *label, QWidget *field, QWidget *third = nullptr, QWidget *fourth = nullptr) {
        general->addWidget(label, r, 0);
        general->addWidget(field, r, 1);
        if (third)
            general->addWidget(third, r, 2);
        if (fourth)
            general->addWidget(fourth, r, 3);
        ++r;
    };
    caption(FancyLabel1);
    line(Label1, txtName);
    line(Label2, cmbStyle, cmdBrowseStyles);
    line(Label3, txtNumBatches);
    caption(FancyLabel2);
    line(Label4, txtBoilVol);
    line(Label5, txtTotalVol);
    caption(FancyLabel3);
    line(Label6, txtOG, lblOGStyle, cmdStrengthDetails);
    line(Label7, txtFG, lblFGStyle);
    line(Label8, txtABV, lblABVStyle);
    caption(FancyLabel4);
    line(Label9, txtColor, lblColorStyle, Shape1);
    caption(FancyLabel5);
    line(Label10, txtIBU, lblIBUStyle, cmdIBUDetails);
    caption(FancyLabel6);
    line(Label11, txtCO2, lblCO2Style);
    // The stretch goes on the empty row after the last line, which pushes the whole form to the
    // top. Column 3 absorbs any extra width.
    general->setRowStretch(r, 1);
    general->setColumnStretch(3, 1);

    // Page 1, Malts & Grains.
    p = ContainerBox[1];
    auto *grains = new QVBoxLayout(p);
    Label15 = MakeLabel(p, "Label15", QStringLiteral("Extraction Rate (%):"));
    txtExtract = MakeField(p, "txtExtract");
    gridGrain = Named(new FlexGrid(p), "gridGrain");
    // The settings row keeps its natural height, and the grid's stretch 1 gives it the rest of the
    // page.
    grains->addWidget(Row(p, {Label15, txtExtract}));
    grains->addWidget(gridGrain, 1);

    // Page 2, Extracts & Sugars.
    p = ContainerBox[2];
    auto *extracts = new QVBoxLayout(p);
    gridExtract = Named(new FlexGrid(p), "gridExtract");
    extracts->addWidget(gridExtract, 1);

    // Page 3, Hops.
    p = ContainerBox[3];
    auto *hops = new QVBoxLayout(p);
    Label16 = MakeLabel(p, "Label16", QStringLiteral("Boil Gravity:"));
    txtBG = MakeDisplayField(p, "txtBG");
    Label18 = MakeLabel(p, "Label18", QStringLiteral("Extraction Constant:"));
    txtHopExtraction = MakeField(p, "txtHopExtraction");
    Label17 = MakeLabel(p, "Label17", QStringLiteral("IBU Method:"));
    // The three IBU method buttons share this group box as parent, so Qt's auto-exclusivity lets
    // only one of them be checked.
    frmIBUMethod = Named(new QGroupBox(p), "frmIBUMethod");
    auto *methods = new QHBoxLayout(frmIBUMethod);
    optTinseth = Named(new QRadioButton(QStringLiteral("Tinseth"), frmIBUMethod), "optTinseth");
    optRager = Named(new QRadioButton(QStringLiteral("Rager"), frmIBUMethod), "optRager");
    optGaretz = Named(new QRadioButton(QStringLiteral("Garetz"), frmIBUMethod), "optGaretz");
    // The "Tag" property groups the buttons under one name, "grpIBUMethod".
    for (QRadioButton *o : {optTinseth, optRager, optGaretz}) {
        o->setProperty("Tag", QStringLiteral("grpIBUMethod"));
        methods->addWidget(o);
    }
    gridHops = Named(new FlexGrid(p), "gridHops");
    hops->addWidget(Row(p, {Label16, txtBG}));
    hops->addWidget(Row(p, {Label18, txtHopExtraction, Label17, frmIBUMethod}));
    hops->addWidget(gridHops, 1);

    // Page 4, Water Profile.
    p = ContainerBox[4];
    auto *water = new QVBoxLayout(p);
    gridWater = Named(new FlexGrid(p), "gridWater");
    cmdCalcTreatment = MakeButton(p, "cmdCalcTreatment", QStringLiteral("Calculate Treatment"));
    gridTreatment = Named(new FlexGrid(p), "gridTreatment");
    water->addWidget(gridWater);
    water->addWidget(Row(p, {cmdCalcTreatment}));
    water->addWidget(gridTreatment, 1);

    // Page 5, Carbon Dioxide.
    p = ContainerBox[5];
    auto *co2 = new QVBoxLayout(p);
    FancyLabel7 = MakeCaption(p, "FancyLabel7", QStringLiteral("Packaging"));
    Label12 = MakeLabel(p, "Label12", QStringLiteral("Method:"));
    // Bottling and Kegging share the page as parent, so they are exclusive with each other; they
    // are the only radio buttons placed directly on this page.
    optBottle = Named(new QRadioButton(QStringLiteral("Bottling"), p), "optBottle");
    optKeg = Named(new QRadioButton(QStringLiteral("Kegging"), p), "optKeg");
    for (QRadioButton *o : {optBottle, optKeg})
        o->setProperty("Tag", QStringLiteral("grpPkgMethod"));
    FancyLabel8 = MakeCaption(p, "FancyLabel8", QStringLiteral("Packaging"));
    Label19 = MakeLabel(p, "Label19", QStringLiteral("Temperature:"));
    txtTemp = MakeField(p, "txtTemp");
    Label13 = MakeLabel(p, "Label13", QStringLiteral("Dilution Additions (gal):"));
    txtDilutions = MakeField(p, "txtDilutions");
    Label14 = MakeLabel(p, "Label14", QStringLiteral("Final Volume (gal):"));
    txtFinalVol = MakeField(p, "txtFinalVol");
    cmdFinalVolDetails = MakeButton(p, "cmdFinalVolDetails", QStringLiteral("More Info"));
    gridPriming = Named(new FlexGrid(p), "gridPriming");
    // Both CO2 grids get stretch 1 and share the page height, but SetUpGrids hides gridPressure at
    // start.
    gridPressure = Named(new FlexGrid(p), "gridPressure");
    co2->addWidget(FancyLabel7);
    co2->addWidget(Row(p, {Label12, optBottle, optKeg}));
    co2->addWidget(Row(p, {Label19, txtTemp}));
    co2->addWidget(Row(p, {Label13, txtDilutions}));
    co2->addWidget(Row(p, {Label14, txtFinalVol, cmdFinalVolDetails}));
    co2->addWidget(FancyLabel8);
    co2->addWidget(gridPriming, 1);
    co2->addWidget(gridPressure, 1);

    // Page 6, Other Adjuncts.
    p = ContainerBox[6];
    auto *adjuncts = new QVBoxLayout(p);
    gridAdjuncts = Named(new FlexGrid(p), "gridAdjuncts");
    adjuncts->addWidget(gridAdjuncts, 1);

    // Page 7, Brew Log.
    p = ContainerBox[7];
    auto *log = new QVBoxLayout(p);
    gridLog = Named(new FlexGrid(p), "gridLog");
    // The calendar is in the layout from the start but hidden.
    MonthView1 = Named(new QCalendarWidget(p), "MonthView1");
    MonthView1->hide();
    log->addWidget(gridLog, 1);
    log->addWidget(MonthView1);

    // Page 8, Misc. Notes.
    p = ContainerBox[8];
    auto *notes = new QVBoxLayout(p);
    txtNotes = Named(new QTextEdit(p), "txtNotes");
    // Only plain text can be entered; pasted formatting is dropped.
    txtNotes->setAcceptRichText(false);
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notes->addWidget(txtNotes, 1);

    // The option buttons a new window starts with, before the defaults apply.
    optTinseth->setChecked(true);
    optBottle->setChecked(true);
}

void frmDocument::SetUpGrids()
{
    const AppSettings defaults;
    // With no main form the built-in AppSettings defaults supply the grid colours, so the grids
    // can be set up in either case.
    const AppSettings &s = MainForm() ? static_cast<const AppSettings &>(*MainForm()) : defaults;
    const QColor readOnlyBg = Colour(s.GridReadOnlyBg);
    const QColor readOnlyFg = Colour(s.GridReadOnlyFg);
    const QColor totalBg = Colour(s.GridTotalBg);
    const QColor totalFg = Colour(s.GridTotalFg);

    struct Size {
        FlexGrid *grid;
        int rows;
        int cols;
    };
    for (const Size &z : {Size{gridGrain, 2, 6}, Size{gridExtract, 2, 6}, Size{gridHops, 2, 8},
                          Size{gridWater, 6, 8}, Size{gridTreatment, 1, 8}, Size{gridPriming, 3, 4},
                          Size{gridPressure, 2, 2}, Size{gridAdjuncts, 1, 4}, Size{gridLog, 1, 3}}) {
        // Columns come before rows. Every row count includes the header row, which is the one
        // fixed row: gridGrain's 2 rows are the header and Total, and gridTreatment, gridAdjuncts
        // and gridLog start with only a header.
        z.grid->SetCols(z.cols);
        z.grid->SetRows(z.rows);
        z.grid->SetFixedRows(1);
        z.grid->SetFixedCols(0);
    }
    // The water grid alone keeps column 0 fixed, for its row captions ("Source Water" and so on).
    gridWater->SetFixedCols(1);

    // Headers, each computed column marked right after its header.
    const QStringList grainHeaders = {QStringLiteral("Grain"), QStringLiteral("Amount (lbs)"),
                                      QStringLiteral("PPG"), QStringLiteral("Points"),
                                      QStringLiteral("Color (°L)"), QStringLiteral("HCU")};
    SetHeaders(gridGrain, grainHeaders);
    // Column data ReadOnlyMarker marks the computed columns, here Points (3) and HCU (5).
    gridGrain->SetColData(3, ReadOnlyMarker);
    gridGrain->SetColData(5, ReadOnlyMarker);
    // The extract grid copies the grain headers and renames only column 0.
    QStringList extractHeaders = grainHeaders;
    extractHeaders[0] = QStringLiteral("Extract");
    SetHeaders(gridExtract, extractHeaders);
    gridExtract->SetColData(3, ReadOnlyMarker);
    gridExtract->SetColData(5, ReadOnlyMarker);
    SetHeaders(gridHops, {QStringLiteral("Hop Variety"), QStringLiteral("AA%"), QStringLiteral("Hop Form"),
                          QStringLiteral("Hop Socks?"), QStringLiteral("Amount (oz)"),
                          QStringLiteral("Dry Hopped?"), QStringLiteral("Time (min)"), QStringLiteral("IBU")});
    gridHops->SetColData(7, ReadOnlyMarker);
    SetHeaders(gridPriming, {QStringLiteral("Priming Sugar"), QStringLiteral("Fermentable%"),
                             QStringLiteral("Amount (oz)"), QStringLiteral("CO2 Volumes")});
    gridPriming->SetColData(3, ReadOnlyMarker);
    SetHeaders(gridPressure, {QStringLiteral("Keg Pressure (psi)"), QStringLiteral("CO2 Volumes")});
    gridPressure->SetColData(1, ReadOnlyMarker);
    SetHeaders(gridAdjuncts, {QStringLiteral("Adjunct"), QStringLiteral("Amount"),
                              QStringLiteral("When Added"), QStringLiteral("Time")});
    SetHeaders(gridLog, {QStringLiteral("Date"), QStringLiteral("Action"), QStringLiteral("Notes")});

    // Grain and extract italicise Amount, Points and HCU in Total and format Points and HCU; hops
    // italicise Amount (4) and IBU (7) and format IBU.
    SetUpTotalRow(gridGrain, s, {1, 3, 5}, {3, 5});
    SetUpTotalRow(gridExtract, s, {1, 3, 5}, {3, 5});
    SetUpTotalRow(gridHops, s, {4, 7}, {7});

    // Water: source and target rows, a hidden spacer, then the two computed rows.
    GridData &w = gridWater->Data();
    // Alignment covers rows 1 to 5 in a 6-row grid: the profile name column is left aligned and
    // the six ion columns right aligned.
    w.SetCellAlignment(1, 1, 5, 1, flexAlignLeftTop);
    w.SetCellAlignment(1, 2, 5, 7, flexAlignRightTop);
    SetHeaders(gridWater, {QString(), QStringLiteral("Water Profile"), QStringLiteral("Calcium (Ca)"),
                           QStringLiteral("Carbonate (CO3)"), QStringLiteral("Chloride (Cl)"),
                           QStringLiteral("Magnesium (Mg)"), QStringLiteral("Sodium (Na)"),
                           QStringLiteral("Sulfate (SO4)")});
    w.SetTextMatrix(1, 0, QStringLiteral("Source Water"));
    w.SetTextMatrix(2, 0, QStringLiteral("Target Water"));
    // Row 3 is read-only, holds two spaces in columns 1 to 7 and is hidden, so it separates the
    // editable rows 1 and 2 from the computed rows 4 and 5.
    w.SetRowData(3, ReadOnlyMarker);
    w.SetCellFontItalic(3, 1, 3, 7, true);
    w.SetTextRange(3, 1, 3, 7, QStringLiteral("  "));
    w.SetRowHidden(3, true);
    w.SetTextMatrix(4, 0, QStringLiteral("Treatment Needed"));
    // Row 4 uses the read-only colours and starts at "0" in each ion column (2 to 7). Column 1
    // keeps the colours but stays blank.
    w.SetCellBackColor(4, 1, 4, 7, readOnlyBg);
    w.SetCellForeColor(4, 1, 4, 7, readOnlyFg);
    w.SetRowData(4, ReadOnlyMarker);
    w.SetCellFontItalic(4, 1, 4, 7, true);
    w.SetTextRange(4, 2, 4, 7, QStringLiteral("0"));
    w.SetTextMatrix(5, 0, QStringLiteral("Treatment Totals"));
    // Row 5 uses the total colours. Bold, italic and the starting "0" cover only the ion columns 2
    // to 7.
    w.SetCellBackColor(5, 1, 5, 7, totalBg);
    w.SetCellForeColor(5, 1, 5, 7, totalFg);
    w.SetRowData(5, ReadOnlyMarker);
    w.SetCellFontBold(5, 2, 5, 7, true);
    w.SetCellFontItalic(5, 2, 5, 7, true);
    w.SetTextRange(5, 2, 5, 7, QStringLiteral("0"));

    SetHeaders(gridTreatment, {QStringLiteral("Treatment"), QStringLiteral("Amount (grams)"),
                               QStringLiteral("Calcium (Ca)"), QStringLiteral("Carbonate (CO3)"),
                               QStringLiteral("Chloride (Cl)"), QStringLiteral("Magnesium (Mg)"),
                               QStringLiteral("Sodium (Na)"), QStringLiteral("Sulfate (SO4)")});
    // Only the ion columns are locked; Treatment and Amount (columns 0 and 1) can be edited.
    for (int c = 2; c <= 7; ++c)
        gridTreatment->SetColData(c, ReadOnlyMarker);

    // Priming: the "Residual" and "Total" rows close the grid.
    GridData &pr = gridPriming->Data();
    // With 3 rows, rows 1 and 2 are the only rows after the header: row 1 gets the read-only
    // colours, row 2 the total colours, and both are marked read-only.
    pr.SetCellAlignment(1, 0, 2, 0, flexAlignLeftTop);
    pr.SetCellAlignment(1, 1, 2, 3, flexAlignRightTop);
    pr.SetCellBackColor(1, 0, 1, 3, readOnlyBg);
    pr.SetCellForeColor(1, 0, 1, 3, readOnlyFg);
    pr.SetRowData(1, ReadOnlyMarker);
    pr.SetCellBackColor(2, 0, 2, 3, totalBg);
    pr.SetCellForeColor(2, 0, 2, 3, totalFg);
    pr.SetRowData(2, ReadOnlyMarker);
    pr.SetCellFontBold(1, 0, 2, 3, true);
    pr.SetCellFontItalic(1, 3, 2, 3, true);
    // CO2 volumes show two decimals across the whole column.
    pr.SetColFormat(3, QStringLiteral("#.00"));
    pr.SetTextMatrix(1, 0, QStringLiteral("Residual"));
    pr.SetTextMatrix(2, 0, QStringLiteral("Total"));

    // Keg pressure: one data row whose CO2 cell is computed.
    GridData &kp = gridPressure->Data();
    // Only row 1 follows the header. Its psi cell keeps normal colours, so it can be edited; the
    // CO2 cell takes the read-only look.
    kp.SetCellAlignment(1, 0, flexAlignLeftTop);
    kp.SetCellAlignment(1, 1, flexAlignRightTop);
    kp.SetCellBackColor(1, 1, readOnlyBg);
    kp.SetCellForeColor(1, 1, readOnlyFg);
    kp.SetCellFontItalic(1, 1, true);
    kp.SetColFormat(1, QStringLiteral("#.00"));

    for (FlexGrid *grid : {gridAdjuncts, gridLog}) {
        // Both grids have a single row, so last is 0 and the alignment falls on the header row
        // itself.
        const int last = grid->Rows() - 1;
        grid->Data().SetCellAlignment(last, 0, last, grid->Cols() - 1, flexAlignLeftTop);
        grid->setWordWrap(true);
    }

    // The keg grid starts hidden; only the priming grid shows on the CO2 page.
    gridPressure->setVisible(false);
}

void frmDocument::Form_Load()
{
    // Has to come first, because every step below uses the widgets it creates.
    BuildPages();

    // 1. The tab strip takes no part in the keyboard tab order.
    SSTab1->setFocusPolicy(Qt::NoFocus);

    // 2. Nothing stored yet.
    CreatedWhen = QDateTime();
    StoredName.clear();
    BoilVolText.clear();
    TotalVolText.clear();
    FinalVolText.clear();
    DilutionsText.clear();
    GrainExtractText.clear();
    HopExtractText.clear();
    FGText.clear();
    TempText.clear();

    // 3. The window state of the last resized document window.
    if (MainForm() && MainForm()->ChildState() == 2)
        setWindowState(windowState() | Qt::WindowMaximized);

    // 4. Pages are laid out when first shown; the new window is unchanged.
    PageNeedsLayout.fill(false);
    // A freshly loaded window has no unsaved changes, so the main form's save action is disabled.
    Changed = false;
    if (MainForm())
        MainForm()->EnableSave(false);

    // 5.-11. Grids.
    SetUpGrids();

    // 12.
    RegisterControls();
    ConnectEvents();
}
