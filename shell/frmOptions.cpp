/*
 * Runs the modal Options dialog, which edits an OptionsSettings object in place across three tabs:
 * brewhouse defaults, general settings and grid colours with icon and button styles. The
 * constructor builds the controls, then Form_Load copies each setting into its control through the
 * Bindings table, with ShowSetting picking how to show it from the control's type. cmdOK_Click
 * writes every binding back with StoreSetting, stores the water profile and the two styles,
 * records what changed in the outcome, and closes. Cancel closes without storing anything. An
 * event filter checks five text boxes as the focus leaves them, and opens a colour picker when a
 * swatch is clicked.
 */
#include "shell/frmOptions.h"

#include "core/ImageSets.h"
#include "core/QuantityTokens.h"
#include "editor/QuantityEntry.h"
#include "platform/Database.h"
#include "platform/GuardedCall.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"
#include "platform/SystemServices.h"
#include "shell/ContextHelp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The text colour of a swatch: near-black.
constexpr ColorNumber kDefaultText = 1;

// Always returns false, so a check can report and refuse in one `return Refuse(...)`.
bool Refuse(const QString &message)
{
    MsgBox(message, vbOKOnly, QStringLiteral("Invalid Entry"));
    return false;
}

// The parsed number is thrown away: only whether TakeQuantity takes the ParseVolume result decides
// acceptance.
bool AcceptVolume(const QString &text)
{
    double value = 0;
    return TakeQuantity(ParseVolume(text), value);
}

bool AcceptPercent(const QString &text)
{
    double value = 0;
    return TakeQuantity(ParsePercent(text), value);
}

// Zero is accepted and only values below it are refused, so "0" passes while "-1" gets the
// positive-number message.
bool AcceptHopExtraction(const QString &text)
{
    if (text.trimmed().isEmpty())
        return true; // counts as 0
    double value = 0;
    if (!TryParseDouble(text, value))
        return Refuse(QStringLiteral("Please enter a valid decimal number"));
    if (value < 0)
        return Refuse(QStringLiteral("Please enter a positive decimal number"));
    return true;
}

// Both ends are included, the same 1 to 60 the arrow buttons keep to: "60" passes, "61" and "0"
// are refused, and "2.5" fails as not whole.
bool AcceptInterval(const QString &text)
{
    double value = 0;
    if (!TryParseWholeNumber(text, value))
        return Refuse(QStringLiteral("Please enter a valid integer"));
    if (value < 1 || value > 60)
        return Refuse(QStringLiteral("Please enter an integer between 1 and 60"));
    return true;
}

QLineEdit *NewBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QComboBox *NewList(const char *name, const QStringList &items, QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->addItems(items);
    return list;
}

QCheckBox *NewCheck(const char *name, const QString &caption, QWidget *parent)
{
    auto *check = new QCheckBox(caption, parent);
    check->setObjectName(QLatin1String(name));
    return check;
}

// The frame gets a QVBoxLayout right away, so callers can add to box->layout() and cast it back to
// QVBoxLayout to nest rows.
QGroupBox *NewFrame(const QString &caption, QWidget *parent)
{
    auto *frame = new QGroupBox(caption, parent);
    new QVBoxLayout(frame);
    return frame;
}

// Swatches and sample labels fill their backgrounds automatically, so the Window role becomes
// their fill colour and WindowText their text colour.
void Paint(QWidget *widget, ColorNumber background, ColorNumber text = kDefaultText)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ColorFromNumber(background));
    palette.setColor(QPalette::WindowText, ColorFromNumber(text));
    widget->setPalette(palette);
}

} // namespace

// m_settings is a reference, so OK changes the caller's settings object itself. The three pages
// must exist before the Build functions fill them, and Form_Load runs last because Bindings reads
// controls those functions create.
frmOptions::frmOptions(OptionsSettings &settings, Database *db, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_db(db)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    // Context help comes from the help key in keyPressEvent, not from a title-bar button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    const QString tabs[3] = {QStringLiteral("Brewhouse Defaults"), QStringLiteral("Settings"),
                             QStringLiteral("Appearance")};
    // The pages are indexed 0 to 2. keyPressEvent relies on this order for its help topic (index
    // plus one) and for the Appearance tab (index 2).
    for (int i = 0; i < 3; ++i) {
        ContainerBox[i] = new QWidget;
        ContainerBox[i]->setObjectName(QStringLiteral("ContainerBox%1").arg(i));
        SSTab1->addTab(ContainerBox[i], tabs[i]);
    }
    BuildBrewhouseTab();
    BuildSettingsTab();
    BuildAppearanceTab();

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter in txtSaveInc is not consumed by the event filter, so it reaches this default button,
    // and cmdOK_Click then checks that box first.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    Form_Load();
    SSTab1->setCurrentIndex(0);
}

void frmOptions::BuildBrewhouseTab()
{
    QWidget *page = ContainerBox[0];
    fraHopUse = new QGroupBox(QStringLiteral("Hop Use"), page);
    // StoreSetting saves a list's current index, so item order is the stored meaning: Pellet is 0,
    // Plug 1, Leaf 2. Reordering items changes how saved numbers read. The same holds for the
    // other fixed lists.
    cmbHopForm =
        NewList("cmbHopForm", {QStringLiteral("Pellet"), QStringLiteral("Plug"), QStringLiteral("Leaf")}, page);
    chkHopSocks = NewCheck("chkHopSocks", QStringLiteral("Yes"), page);
    txtHopExtraction = NewBox("txtHopExtraction", page);
    auto *hops = new QFormLayout(fraHopUse);
    hops->addRow(QStringLiteral("Hop Form:"), cmbHopForm);
    hops->addRow(QStringLiteral("Hop Socks?:"), chkHopSocks);
    hops->addRow(QStringLiteral("Hop Extraction Constant:"), txtHopExtraction);

    cmbIBUMethod =
        NewList("cmbIBUMethod", {QStringLiteral("Tinseth"), QStringLiteral("Rager"), QStringLiteral("Garetz")}, page);
    txtExtract = NewBox("txtExtract", page);
    // Left empty here: PopulateWaterProfiles fills it from the database during Form_Load. It has
    // no binding because it is stored by text in cmdOK_Click.
    cmbWaterProfile = NewList("cmbWaterProfile", {}, page);
    cmbPackaging = NewList("cmbPackaging", {QStringLiteral("Bottling"), QStringLiteral("Kegging")}, page);
    txtBoilVol = NewBox("txtBoilVol", page);
    txtTotalVol = NewBox("txtTotalVol", page);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("IBU Method:"), cmbIBUMethod);
    form->addRow(QStringLiteral("Grain Extraction Rate (%):"), txtExtract);
    form->addRow(QStringLiteral("Source Water Profile:"), cmbWaterProfile);
    form->addRow(QStringLiteral("Packaging:"), cmbPackaging);
    form->addRow(QStringLiteral("Boil Volume (gal):"), txtBoilVol);
    form->addRow(QStringLiteral("Total Volume (gal):"), txtTotalVol);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(fraHopUse);
    layout->addLayout(form);
    layout->addStretch();
}

void frmOptions::BuildSettingsTab()
{
    QWidget *page = ContainerBox[1];
    auto *layout = new QVBoxLayout(page);
    auto frame = [&](const QString &caption) {
        QGroupBox *box = NewFrame(caption, page);
        layout->addWidget(box);
        return box;
    };

    QGroupBox *print = frame(QStringLiteral("Print"));
    chkQuickPrint = NewCheck("chkQuickPrint", QStringLiteral("Do Quick Print From Toolbar"), print);
    print->layout()->addWidget(chkQuickPrint);

    QGroupBox *undo = frame(QStringLiteral("Undo/Redo"));
    chkAskNonUndoableChange =
        NewCheck("chkAskNonUndoableChange", QStringLiteral("Ask Before Applying a Change That Cannot Be Undone"), undo);
    undo->layout()->addWidget(chkAskNonUndoableChange);

    QGroupBox *autoSave = frame(QStringLiteral("Auto-Save"));
    chkAutoSave = NewCheck("chkAutoSave", QStringLiteral("Auto-Save Open Documents"), autoSave);
    LabelAutoSave1 = new QLabel(QStringLiteral("Every"), autoSave);
    LabelAutoSave1->setObjectName(QStringLiteral("LabelAutoSave1"));
    txtSaveInc = NewBox("txtSaveInc", autoSave);
    // Wide enough for five digits plus 12 pixels for the box's frame and margins.
    txtSaveInc->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    // A plain container for the two arrows, so enabling or disabling UpDown1 switches both arrows
    // at once.
    UpDown1 = new QWidget(autoSave);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1Up = new QToolButton(UpDown1);
    UpDown1Up->setArrowType(Qt::UpArrow);
    UpDown1Down = new QToolButton(UpDown1);
    UpDown1Down->setArrowType(Qt::DownArrow);
    for (QToolButton *arrow : {UpDown1Up, UpDown1Down}) {
        // Keeping the arrows out of the focus chain leaves the focus with txtSaveInc while they
        // are used.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFixedSize(16, 11);
    }
    auto *arrows = new QVBoxLayout(UpDown1);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(UpDown1Up);
    arrows->addWidget(UpDown1Down);
    LabelAutoSave2 = new QLabel(QStringLiteral("minutes"), autoSave);
    LabelAutoSave2->setObjectName(QStringLiteral("LabelAutoSave2"));
    auto *interval = new QHBoxLayout;
    interval->addSpacing(20);
    interval->addWidget(LabelAutoSave1);
    interval->addWidget(txtSaveInc);
    interval->addWidget(UpDown1);
    interval->addWidget(LabelAutoSave2);
    interval->addStretch();
    autoSave->layout()->addWidget(chkAutoSave);
    // The cast holds because NewFrame gives every frame a QVBoxLayout.
    static_cast<QVBoxLayout *>(autoSave->layout())->addLayout(interval);

    QGroupBox *clipboard = frame(QStringLiteral("Copy/Paste"));
    chkCopyHeaders =
        NewCheck("chkCopyHeaders", QStringLiteral("Include Grid Headers When Copying Entire Rows/Columns"), clipboard);
    chkPasteBlockSize = NewCheck("chkPasteBlockSize",
                                 QStringLiteral("Allow Pasting Into Grid With Mismatched Selection Size"), clipboard);
    clipboard->layout()->addWidget(chkCopyHeaders);
    clipboard->layout()->addWidget(chkPasteBlockSize);

    QGroupBox *reports = frame(QStringLiteral("Print Reports"));
    cmbReportType =
        NewList("cmbReportType", {QStringLiteral("Text"), QStringLiteral("HTML"), QStringLiteral("RichText")}, reports);
    auto *reportRow = new QHBoxLayout;
    reportRow->addWidget(new QLabel(QStringLiteral("Default Report Type:"), reports));
    reportRow->addWidget(cmbReportType);
    reportRow->addStretch();
    static_cast<QVBoxLayout *>(reports->layout())->addLayout(reportRow);
    layout->addStretch();

    // toggled fires only when the state changes, so Form_Load also calls chkAutoSave_Click
    // directly.
    connect(chkAutoSave, &QCheckBox::toggled, this, &frmOptions::chkAutoSave_Click);
    connect(txtSaveInc, &QLineEdit::textChanged, this, &frmOptions::txtSaveInc_Change);
    connect(UpDown1Up, &QToolButton::clicked, this, &frmOptions::UpDown1_UpClick);
    connect(UpDown1Down, &QToolButton::clicked, this, &frmOptions::UpDown1_DownClick);
}

void frmOptions::BuildAppearanceTab()
{
    QWidget *page = ContainerBox[2];
    Frame7 = new QGroupBox(QStringLiteral("Grid Colors"), page);
    Frame7->setObjectName(QStringLiteral("Frame7"));
    // The dialog filters each swatch's events, so a left-button release on one opens the colour
    // picker in eventFilter.
    auto swatch = [&](const char *name) {
        auto *frame = new QFrame(Frame7);
        frame->setObjectName(QLatin1String(name));
        frame->setFrameShape(QFrame::Box);
        frame->setAutoFillBackground(true);
        frame->setFixedSize(40, 22);
        frame->setToolTip(QStringLiteral("Click to Select Color"));
        frame->setCursor(Qt::PointingHandCursor);
        frame->installEventFilter(this);
        return frame;
    };
    picCalcForeground = swatch("picCalcForeground");
    picCalcBackground = swatch("picCalcBackground");
    picSumForeground = swatch("picSumForeground");
    picSumBackground = swatch("picSumBackground");
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Foreground"), Frame7), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Background"), Frame7), 0, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Read-Only"), Frame7), 1, 0);
    grid->addWidget(picCalcForeground, 1, 1, Qt::AlignCenter);
    grid->addWidget(picCalcBackground, 1, 2, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Total"), Frame7), 2, 0);
    grid->addWidget(picSumForeground, 2, 1, Qt::AlignCenter);
    grid->addWidget(picSumBackground, 2, 2, Qt::AlignCenter);

    auto *samples = new QGroupBox(QStringLiteral("Samples"), Frame7);
    auto *sampleLayout = new QVBoxLayout(samples);
    // Both sample labels get the same setup through pointers to their members; their colours come
    // later from SetSwatchColor.
    for (QLabel **label : {&lblCalc, &lblSum}) {
        *label = new QLabel(QStringLiteral("Sample"), samples);
        (*label)->setAutoFillBackground(true);
        (*label)->setAlignment(Qt::AlignCenter);
        (*label)->setMinimumWidth(70);
        sampleLayout->addWidget(*label);
    }
    lblCalc->setObjectName(QStringLiteral("lblCalc"));
    lblSum->setObjectName(QStringLiteral("lblSum"));
    auto *colors = new QHBoxLayout(Frame7);
    colors->addLayout(grid);
    colors->addWidget(samples);

    // Opened by a right click on the Grid Colors frame or by the Menu key while the Appearance tab
    // shows.
    mnuPopup = new QMenu(QStringLiteral("Popup"), this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuResetColors = mnuPopup->addAction(QStringLiteral("&Reset"));
    mnuResetColors->setObjectName(QStringLiteral("mnuResetColors"));
    connect(mnuResetColors, &QAction::triggered, this, &frmOptions::mnuResetColors_Click);
    // With a custom policy, the request arrives as a signal carrying a position in Frame7's
    // coordinates, mapped to the screen before the popup.
    Frame7->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Frame7, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ShowColorMenu(Frame7->mapToGlobal(pos)); });

    QGroupBox *icons = NewFrame(QStringLiteral("Icon Style"), page);
    const QString iconNames[3] = {QStringLiteral("Simple (16 color)"), QStringLiteral("High Color (256 color)"),
                                  QStringLiteral("XP Style (256 Color)")};
    for (int i = 0; i < 3; ++i) {
        optIcons[i] = new QRadioButton(iconNames[i], icons);
        optIcons[i]->setObjectName(QStringLiteral("optIcons%1").arg(i));
        // Each choice shows a few pictures of its own set.
        optIcons[i]->setIcon(ListIcon(i, ImageList::Toolbar, QStringLiteral("Open")));
        icons->layout()->addWidget(optIcons[i]);
    }
    QGroupBox *buttonStyle = NewFrame(QStringLiteral("Picture Button Style"), page);
    const QString buttonNames[2] = {QStringLiteral("Classic (3-D)"), QStringLiteral("Flat")};
    for (int i = 0; i < 2; ++i) {
        optButtons[i] = new QRadioButton(buttonNames[i], buttonStyle);
        optButtons[i]->setObjectName(QStringLiteral("optButtons%1").arg(i));
        buttonStyle->layout()->addWidget(optButtons[i]);
    }

    auto *lower = new QHBoxLayout;
    lower->addWidget(icons);
    lower->addWidget(buttonStyle);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Frame7);
    layout->addLayout(lower);
    layout->addStretch();
}

// Built fresh on each call from the current control pointers. Every key must name a row
// FindSetting knows, which the asserts in ShowSetting and StoreSetting check. Each control's class
// decides how the setting is shown and stored.
QList<frmOptions::Binding> frmOptions::Bindings() const
{
    // The control of each setting the dialog edits, by its key.
    return {
        {cmbHopForm, "HopForm"},
        {chkHopSocks, "HopSocks"},
        {cmbReportType, "ReportType"},
        {txtExtract, "GrainExtraction"},
        {txtHopExtraction, "HopExtraction"},
        {txtBoilVol, "BoilVol"},
        {txtTotalVol, "TotalVol"},
        {cmbIBUMethod, "IBUMethod"},
        {cmbPackaging, "Packaging"},
        {chkCopyHeaders, "CopyHeaders"},
        {chkPasteBlockSize, "PasteMismatchSize"},
        {chkAutoSave, "DoAutoSave"},
        {txtSaveInc, "DoAutoSaveEvery"},
        {chkAskNonUndoableChange, "AskBeforeNonUndoableChange"},
        {chkQuickPrint, "QuickPrintFromToolbar"},
        {picCalcForeground, "GridReadOnlyFg"},
        {picCalcBackground, "GridReadOnlyBg"},
        {picSumForeground, "GridTotalFg"},
        {picSumBackground, "GridTotalBg"},
    };
}

// A line edit shows the row's text accessor when there is one, otherwise its number. A check box
// is ticked for any non-zero number. A list index is clamped: a stored 7 in a three-item list
// selects index 2, and -1 selects 0. A swatch takes the number as its colour.
void frmOptions::ShowSetting(const Binding &binding, const AppSettings &s)
{
    const SettingRow *row = FindSetting(QLatin1String(binding.key));
    Q_ASSERT(row);
    if (auto *box = qobject_cast<QLineEdit *>(binding.control)) {
        box->setText(row->field.text ? row->field.text(s) : QString::number(row->field.number(s)));
    } else if (auto *check = qobject_cast<QCheckBox *>(binding.control)) {
        check->setChecked(row->field.number(s) != 0);
    } else if (auto *list = qobject_cast<QComboBox *>(binding.control)) {
        // Stored values may lie outside their lists: each is brought inside before use.
        list->setCurrentIndex(int(qBound(qint64(0), row->field.number(s), qint64(list->count() - 1))));
    } else if (auto *swatch = qobject_cast<QFrame *>(binding.control)) {
        SetSwatchColor(swatch, ColorNumber(row->field.number(s)));
    }
}

// The reverse of ShowSetting. A numeric line edit is parsed with the stored number passed to
// ParseOr as the fallback, then truncated to int, so "12.7" stores 12. Check boxes store 1 or 0,
// lists their current index, swatches their colour number.
void frmOptions::StoreSetting(const Binding &binding, AppSettings &s) const
{
    const SettingRow *row = FindSetting(QLatin1String(binding.key));
    Q_ASSERT(row);
    if (auto *box = qobject_cast<QLineEdit *>(binding.control)) {
        if (row->field.setText)
            row->field.setText(s, box->text());
        else
            row->field.setNumber(s, int(NumberText::ParseOr(box->text(), double(row->field.number(s)))));
    } else if (auto *check = qobject_cast<QCheckBox *>(binding.control)) {
        row->field.setNumber(s, check->isChecked() ? 1 : 0);
    } else if (auto *list = qobject_cast<QComboBox *>(binding.control)) {
        row->field.setNumber(s, list->currentIndex());
    } else if (auto *swatch = qobject_cast<QFrame *>(binding.control)) {
        row->field.setNumber(s, SwatchColor(swatch));
    }
}

// Values are shown before the filter is installed on the five checked boxes, so loading them
// triggers no check.
void frmOptions::Form_Load()
{
    const OptionsSettings &s = m_settings;
    for (const Binding &binding : Bindings())
        ShowSetting(binding, s);
    PopulateWaterProfiles();
    // IconSetForStyle gives a set number counted from 1, hence the minus one to reach the radio
    // button.
    optIcons[IconSetForStyle(s.IconStyle) - 1]->setChecked(true);
    // Any non-zero stored style shows Flat: a stored 5 shows as Flat, and OK then stores 1.
    optButtons[s.ButtonStyle != 0 ? 1 : 0]->setChecked(true);
    // If the box stays unticked, toggled never fires, so this call is what disables the interval
    // controls in that case.
    chkAutoSave_Click();

    for (QLineEdit *box : {txtExtract, txtHopExtraction, txtBoilVol, txtTotalVol, txtSaveInc})
        box->installEventFilter(this);
}

// The blank first item stands for no profile. m_profilesRead turns true only after the whole query
// has been read. With no database the list holds just the blank item.
void frmOptions::PopulateWaterProfiles()
{
    const QString &current = m_settings.WaterProfile;
    cmbWaterProfile->clear();
    cmbWaterProfile->addItem(QString());
    // A stored profile that no longer exists leaves nothing chosen; OK then stores none.
    cmbWaterProfile->setCurrentIndex(current.isEmpty() ? 0 : -1);
    m_profilesRead = false;
    if (!m_db)
        return;
    try {
        // Sorted by name, and the first name equal to the stored one becomes the current item.
        Statement rows = m_db->query(QStringLiteral("SELECT NAME FROM WATER_PROFILES ORDER BY NAME"));
        while (rows.next()) {
            const QString name = rows.text(0);
            cmbWaterProfile->addItem(name);
            if (name == current)
                cmbWaterProfile->setCurrentIndex(cmbWaterProfile->count() - 1);
        }
        m_profilesRead = true;
    } catch (...) {
        // After a failure the list keeps the blank item and any names added before the error, and
        // m_profilesRead stays false.
        ReportCurrentError(ErrorBox{.title = QStringLiteral("Options"),
                                    .lead = QStringLiteral("The water profiles could not be read:"),
                                    .style = vbOKOnly});
    }
}

// The dialog lives on the stack: its outcome is copied out after the modal loop ends and before
// the dialog is destroyed.
OptionsOutcome frmOptions::Run(OptionsSettings &settings, Database *db, QWidget *parent)
{
    frmOptions dialog(settings, db, parent);
    RunModal(dialog);
    return dialog.Outcome();
}

// The colour is kept as a dynamic property, so a swatch that has not been set yet reads as 0.
ColorNumber frmOptions::SwatchColor(const QFrame *swatch) const
{
    return swatch->property("colorNumber").toUInt();
}

// Each change repaints the sample label of its pair from both swatches. Bindings lists the
// foreground before the background, so while loading, the sample is briefly painted with a
// background of 0 until the second swatch is set.
void frmOptions::SetSwatchColor(QFrame *swatch, ColorNumber color)
{
    swatch->setProperty("colorNumber", color);
    Paint(swatch, color);
    if (swatch == picCalcForeground || swatch == picCalcBackground)
        Paint(lblCalc, SwatchColor(picCalcBackground), SwatchColor(picCalcForeground));
    else
        Paint(lblSum, SwatchColor(picSumBackground), SwatchColor(picSumForeground));
}

void frmOptions::cmdOK_Click()
{
    // Enter pressed in a checked box: its check runs first, and a refusal keeps the dialog open.
    if (auto *box = qobject_cast<QLineEdit *>(focusWidget()); box && IsCheckedBox(box) && !LeaveCheck(box))
        return;

    // All bindings are written before the water profile and styles, which are handled separately
    // below.
    OptionsSettings &s = m_settings;
    for (const Binding &binding : Bindings())
        StoreSetting(binding, s);
    // Profiles that could not be read say nothing of the stored one: it stays.
    if (m_profilesRead || cmbWaterProfile->currentIndex() >= 0)
        s.WaterProfile = cmbWaterProfile->currentText();

    // Finds the first ticked icon button. If none is ticked, the loop stops at 2, the test below
    // fails, and the style falls back to 0.
    int icons = 0;
    while (icons < 2 && !optIcons[icons]->isChecked())
        ++icons;
    if (!optIcons[icons]->isChecked())
        icons = 0;
    // Each style is compared with the stored value before being overwritten, so the outcome
    // reports real changes only.
    m_outcome.IconStyleChanged = icons != s.IconStyle;
    s.IconStyle = icons;
    const int buttons = optButtons[0]->isChecked() ? 0 : 1;
    m_outcome.ButtonStyleChanged = buttons != s.ButtonStyle;
    s.ButtonStyle = buttons;

    // Set before accept(), so Run's Outcome() sees the acceptance once the modal loop returns.
    m_outcome.Accepted = true;
    accept();
}

void frmOptions::chkAutoSave_Click()
{
    const bool on = chkAutoSave->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(LabelAutoSave1), static_cast<QWidget *>(LabelAutoSave2),
                       static_cast<QWidget *>(txtSaveInc), UpDown1})
        w->setEnabled(on);
}

// The arrows work only on numeric text; blank or letters disable them until the box holds a number
// again.
void frmOptions::txtSaveInc_Change()
{
    UpDown1->setEnabled(NumberText::IsNumeric(txtSaveInc->text()));
}

// Holds the upper bound that AcceptInterval checks: "59" becomes "60", and a click at "60" only
// beeps.
void frmOptions::UpDown1_UpClick()
{
    const int n = int(NumberText::ParseOr(txtSaveInc->text()));
    if (n < 60)
        txtSaveInc->setText(QString::number(n + 1));
    else
        Beep();
}

// Holds the lower bound of 1: "2" becomes "1", and a click at "1" only beeps.
void frmOptions::UpDown1_DownClick()
{
    const int n = int(NumberText::ParseOr(txtSaveInc->text()));
    if (n > 1)
        txtSaveInc->setText(QString::number(n - 1));
    else
        Beep();
}

// The picker opens on the swatch's current colour, and cancelling it leaves the swatch unchanged.
void frmOptions::PickSwatchColor(QFrame *swatch)
{
    QColorDialog dialog(ColorFromNumber(SwatchColor(swatch)), this);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    // When the dialog reports no valid selected colour, the colour showing when it closed is used.
    const QColor chosen = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
    const ColorNumber color = NumberFromColor(chosen);
    // 0 would read as "no colour" to the grids: black is kept as 1.
    SetSwatchColor(swatch, color == 0 ? 1 : color);
}

// Only the four swatches are reset, and only on screen: nothing reaches the settings until OK
// stores them.
void frmOptions::mnuResetColors_Click()
{
    // The colours of a first start.
    const AppSettings first;
    for (const Binding &binding : Bindings()) {
        if (qobject_cast<QFrame *>(binding.control))
            ShowSetting(binding, first);
    }
}

void frmOptions::ShowColorMenu(const QPoint &globalPos)
{
    mnuPopup->popup(globalPos);
}

// The same five boxes that Form_Load installs the filter on, so only these are checked and
// restored.
bool frmOptions::IsCheckedBox(const QObject *object) const
{
    return object == txtExtract || object == txtHopExtraction || object == txtBoilVol || object == txtTotalVol
           || object == txtSaveInc;
}

// txtBoilVol and txtTotalVol fall through to the volume check. On refusal the box gets back the
// text it had when it last gained focus, or when Enter was last accepted in it.
bool frmOptions::LeaveCheck(QLineEdit *box)
{
    const QString text = box->text();
    const bool accepted = box == txtSaveInc         ? AcceptInterval(text)
                          : box == txtHopExtraction ? AcceptHopExtraction(text)
                          : box == txtExtract       ? AcceptPercent(text)
                                                    : AcceptVolume(text);
    if (accepted)
        return true;
    box->setText(m_lastAccepted);
    if (box == txtSaveInc)
        txtSaveInc_Change();
    // Qt cannot refuse a focus change: the focus comes back once the current event is done.
    QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
    return false;
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees only the five boxes and the swatches, so the cast below applies to the boxes
    // alone.
    if (IsCheckedBox(watched)) {
        auto *box = static_cast<QLineEdit *>(watched);
        if (event->type() == QEvent::FocusIn) {
            // The text on entry is what a refused value is restored to.
            m_lastAccepted = box->text();
        } else if (event->type() == QEvent::FocusOut) {
            // A switch of window or a pop-up is no leaving; nor is Cancel, which stores nothing.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // The isVisible test skips focus lost while the dialog is hidden as it closes.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
                && QApplication::focusWidget() != cmdCancel && isVisible())
                LeaveCheck(box);
        } else if (event->type() == QEvent::KeyPress && box != txtSaveInc) {
            // Enter is consumed in these boxes, so it never presses OK directly. In txtSaveInc it
            // is let through to the default button, whose handler runs the same check.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // An accepted value becomes the new restore point, because the focus stays in the
                // box and no new FocusIn will record it.
                if (LeaveCheck(box))
                    m_lastAccepted = box->text();
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The left-button release is consumed, so the swatch does nothing more with the click.
        if (auto *swatch = qobject_cast<QFrame *>(watched)) {
            PickSwatchColor(swatch);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmOptions::keyPressEvent(QKeyEvent *event)
{
    // The help topic follows the open tab: "Tab1" to "Tab3" for tab indexes 0 to 2.
    if (IsContextHelpKey(event)) {
        ShowContextHelp(objectName(), QStringLiteral("Tab%1").arg(SSTab1->currentIndex() + 1));
        return;
    }
    // The keyboard route to the Reset menu, centred on the Grid Colors frame and only on the
    // Appearance tab.
    if (event->key() == Qt::Key_Menu && SSTab1->currentIndex() == 2) {
        ShowColorMenu(Frame7->mapToGlobal(Frame7->rect().center()));
        return;
    }
    QDialog::keyPressEvent(event);
}
