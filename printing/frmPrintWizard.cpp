/*
 * Runs a three-page report wizard in a stacked widget: units chosen with radio groups, recipes in
 * a RecipeChooser, and the output file type and name. ShowPage sets the caption, the Next/Finish
 * text, Back, the state of Next and the focus. Next on the last page calls Finish, which reloads
 * the type's saved format options, resolves the path, asks MayReplace and writes the report,
 * accepting only on success. The browse dialog and MayReplace share m_confirmedPath, so a file
 * already confirmed in the dialog is not asked about again.
 */
#include "printing/frmPrintWizard.h"

#include "core/AppSettings.h"
#include "core/FileInPlace.h"
#include "core/MainDatabase.h"
#include "core/NamedWidget.h"
#include "editor/DocumentHost.h"
#include "editor/frmDocument.h"
#include "library/MWTree.h"
#include "library/RecipeChooser.h"
#include "platform/FollowLinks.h"
#include "platform/GuardedCall.h"
#include "platform/MessageBox.h"
#include "platform/SystemServices.h"
#include "platform/ViewSizes.h"
#include "platform/WaitCursor.h"
#include "printing/ReportFile.h"
#include "printing/ReportFormat.h"
#include "printing/frmPrintFmtOptions.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// Indexed by page number in pgUnits, pgRecipes, pgOutput order.
const char *const PageCaptions[] = {"Choose Units", "Choose Recipes", "Choose Output"};

// slot is the member pointer that receives the created button.
struct OptionButton {
    QRadioButton **slot;
    const char *caption;
    const char *name;
};

// A frame of option buttons, the first one selected.
QGroupBox *OptionFrame(const QString &caption, std::initializer_list<OptionButton> options)
{
    // The frame is made without a parent; adding it to the grid gives it one.
    auto *frame = new QGroupBox(caption);
    auto *column = new QVBoxLayout(frame);
    for (const OptionButton &option : options) {
        *option.slot = Named(new QRadioButton(QLatin1String(option.caption), frame), option.name);
        column->addWidget(*option.slot);
    }
    (*options.begin()->slot)->setChecked(true);
    column->addStretch();
    return frame;
}

// The save dialog's filter of a report type.
QString TypeFilter(int type)
{
    // Rich text also serves any type other than text and HTML.
    switch (type) {
    case rtText:
        return QStringLiteral("Text Files (*.TXT *.txt);;All Files (*)");
    case rtHTML:
        return QStringLiteral("HTML Files (*.HTM *.HTML *.htm *.html);;All Files (*)");
    default:
        return QStringLiteral("RichText Files (*.RTF *.rtf);;All Files (*)");
    }
}

} // namespace

frmPrintWizard::frmPrintWizard(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintWizard"));
    setWindowTitle(QStringLiteral("Print Report"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lblPage = Named(new QLabel(this), "lblPage");
    QFont bold = lblPage->font();
    bold.setBold(true);
    lblPage->setFont(bold);
    SSTab1 = Named(new QStackedWidget(this), "SSTab1");
    // Pages are added in order, so each stack index equals its Page value and indexes FrameTab.
    for (int page = 0; page < int(FrameTab.size()); ++page) {
        FrameTab[size_t(page)] = Named(new QGroupBox(SSTab1), "FrameTab");
        FrameTab[size_t(page)]->setFlat(true);
        SSTab1->addWidget(FrameTab[size_t(page)]);
    }

    // Units.
    auto *units = new QGridLayout(FrameTab[pgUnits]);
    units->addWidget(OptionFrame(QStringLiteral("Volume"), {{&optVolAsIs, "As Is", "optVolAsIs"},
                                                            {&optVolGallons, "Gallons", "optVolGallons"},
                                                            {&optVolLiters, "Liters", "optVolLiters"}}),
                     0, 0);
    units->addWidget(OptionFrame(QStringLiteral("Grain/Extract Weight"), {{&optGrAsIs, "As Is", "optGrAsIs"},
                                                                          {&optGrPounds, "Pounds", "optGrPounds"},
                                                                          {&optGrKGs, "Kilograms", "optGrKGs"}}),
                     0, 1);
    units->addWidget(OptionFrame(QStringLiteral("Hop Weight"), {{&optHopAsIs, "As Is", "optHopAsIs"},
                                                                {&optHopOunces, "Ounces", "optHopOunces"},
                                                                {&optHopGrams, "Grams", "optHopGrams"}}),
                     0, 2);
    units->addWidget(OptionFrame(QStringLiteral("Gravity"), {{&optSGSG, "Specific Gravity", "optSGSG"},
                                                             {&optSGPlato, "Degrees Plato", "optSGPlato"}}),
                     1, 0);
    units->addWidget(OptionFrame(QStringLiteral("Alcohol"),
                                 {{&optAlcBV, "By Volume", "optAlcBV"}, {&optAlcBW, "By Weight", "optAlcBW"}}),
                     1, 1);

    // Recipes.
    auto *recipes = new QVBoxLayout(FrameTab[pgRecipes]);
    Chooser = new RecipeChooser(FrameTab[pgRecipes]);
    // The chooser cannot shrink below the size it was made with.
    Chooser->setMinimumSize(Chooser->size());
    Chooser->SetAction(QStringLiteral("Print"));
    recipes->addWidget(Chooser);

    // Output.
    auto *output = new QVBoxLayout(FrameTab[pgOutput]);
    auto *typeFrame = Named(new QGroupBox(QStringLiteral("Report File Type"), FrameTab[pgOutput]), "fraFileType");
    auto *typeRow = new QHBoxLayout(typeFrame);
    cmbFileType = Named(new QComboBox(typeFrame), "cmbFileType");
    cmbFileType->addItems({QStringLiteral("Text"), QStringLiteral("HTML"), QStringLiteral("RichText")});
    cmdConfigure = Named(new QPushButton(QStringLiteral("Configure"), typeFrame), "cmdConfigure");
    // Configure, Browse, Back and Cancel are never default buttons, so Enter always goes to
    // Next/Finish.
    cmdConfigure->setAutoDefault(false);
    typeRow->addWidget(cmbFileType, 1);
    typeRow->addWidget(cmdConfigure);
    auto *nameFrame = Named(new QGroupBox(QStringLiteral("Report File Name"), FrameTab[pgOutput]), "fraFileName");
    auto *nameRow = new QHBoxLayout(nameFrame);
    txtFileName = Named(new QLineEdit(nameFrame), "txtFileName");
    cmdBrowse = Named(new QPushButton(QStringLiteral("Browse"), nameFrame), "cmdBrowse");
    cmdBrowse->setAutoDefault(false);
    nameRow->addWidget(txtFileName, 1);
    nameRow->addWidget(cmdBrowse);
    output->addWidget(typeFrame);
    output->addWidget(nameFrame);
    output->addStretch();

    cmdBack = Named(new QPushButton(QStringLiteral("< &Back"), this), "cmdBack");
    cmdNext = Named(new QPushButton(QStringLiteral("Next >"), this), "cmdNext");
    cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    cmdBack->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    cmdNext->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdNext);
    buttons->addWidget(cmdCancel);
    auto *window = new QVBoxLayout(this);
    window->addWidget(lblPage);
    window->addWidget(SSTab1, 1);
    window->addLayout(buttons);

    // Finish writes the report from the database.
    connect(cmdNext, &QPushButton::clicked, this,
            Guarded(CommandErrorBox(QStringLiteral("report"), this), [this] { cmdNext_Click(); }));
    connect(cmdBack, &QPushButton::clicked, this, &frmPrintWizard::cmdBack_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmPrintWizard::cmdBrowse_Click);
    connect(cmdConfigure, &QPushButton::clicked, this, &frmPrintWizard::cmdConfigure_Click);
    // activated fires only on the user's choice, not on setCurrentIndex, so the call after loading
    // is made by hand.
    connect(cmbFileType, &QComboBox::activated, this, &frmPrintWizard::cmbFileType_Click);
    // A change of recipe selection or file name recomputes whether Next is allowed.
    connect(Chooser, &RecipeChooser::SelectionChanged, this, &frmPrintWizard::EnableNextForPage);
    connect(txtFileName, &QLineEdit::textChanged, this, &frmPrintWizard::EnableNextForPage);

    // Loading: the format options (kept hidden), the type last kept in the settings, the
    // recipes of the main database, and the active document's recipe chosen already.
    m_options = new frmPrintFmtOptions(this);
    const int type = int(SettingsOrDefaults().ReportType);
    // A saved type outside 0..2 falls back to text.
    cmbFileType->setCurrentIndex(type >= rtText && type <= rtRTF ? type : rtText);
    // With the file name still empty, this returns at once.
    cmbFileType_Click();
    if (Database *db = MainDatabase()) {
        Chooser->SetDB(db);
        Chooser->SetTree(gTree);
        // The wait cursor lasts while the recipes load and the names are fitted.
        const WaitCursor wait;
        Chooser->Initialize();
        // Wide enough for every name, within the screen.
        Chooser->FitNames();
        // The window grows to the size hint but never shrinks, and stays within the screen.
        resize(WithinScreen(*this, sizeHint().expandedTo(size())));
    }
    // The first page is shown after loading, so the state of Next is computed on the final
    // controls.
    ShowPage(pgUnits);
    if (const frmDocument *doc = Host().ActiveChild())
        Chooser->OpenTreeTo(doc->BeerName(), true);
}

int frmPrintWizard::CurrentPage() const
{
    return SSTab1->currentIndex();
}

ReportUnits frmPrintWizard::Units() const
{
    ReportUnits units;
    // Gallons wins over liters, and with neither checked the volume stays as is.
    units.Volume = optVolGallons->isChecked()  ? VolumeUnit::Gallons
                   : optVolLiters->isChecked() ? VolumeUnit::Liters
                                               : VolumeUnit::AsIs;
    units.Gravity = optSGPlato->isChecked() ? GravityUnit::Plato : GravityUnit::SpecificGravity;
    units.Alcohol = optAlcBW->isChecked() ? AlcoholUnit::ByWeight : AlcoholUnit::ByVolume;
    return units;
}

void frmPrintWizard::ShowPage(int page)
{
    SSTab1->setCurrentIndex(page);
    lblPage->setText(QLatin1String(PageCaptions[page]));
    // Next becomes Finish only on the output page.
    cmdNext->setText(page == pgOutput ? QStringLiteral("Finish") : QStringLiteral("Next >"));
    cmdBack->setEnabled(page != pgUnits);
    EnableNextForPage();
    // The focus goes to what the page asks for first.
    switch (page) {
    case pgUnits:
        // The focus goes to whichever volume button is checked.
        for (QRadioButton *volume : {optVolAsIs, optVolGallons, optVolLiters}) {
            if (volume->isChecked())
                volume->setFocus();
        }
        break;
    case pgRecipes:
        Chooser->treeRecipes->setFocus();
        break;
    default:
        txtFileName->setFocus();
        break;
    }
}

void frmPrintWizard::EnableNextForPage()
{
    switch (CurrentPage()) {
    case pgRecipes:
        // The recipes page needs at least one chosen recipe, and the output page a file name that
        // is not blank.
        cmdNext->setEnabled(Chooser->SelectionCount() >= 1);
        break;
    case pgOutput:
        cmdNext->setEnabled(!txtFileName->text().trimmed().isEmpty());
        break;
    default:
        cmdNext->setEnabled(true);
        break;
    }
}

void frmPrintWizard::cmdNext_Click()
{
    // On the output page Next finishes; elsewhere it moves one page on.
    if (CurrentPage() == pgOutput)
        Finish();
    else
        ShowPage(CurrentPage() + 1);
}

void frmPrintWizard::cmdBack_Click()
{
    // Guards against moving before the units page.
    if (CurrentPage() > pgUnits)
        ShowPage(CurrentPage() - 1);
}

QString frmPrintWizard::TypeExtension(int type)
{
    switch (type) {
    case rtText:
        return QStringLiteral("TXT");
    case rtHTML:
        return QStringLiteral("HTM");
    // Any type other than text and HTML gets "RTF".
    default:
        return QStringLiteral("RTF");
    }
}

QString frmPrintWizard::WithExtension(const QString &name, const QString &ext)
{
    // A name that NamesFolder accepts is returned unchanged.
    if (NamesFolder(name))
        return name;
    const qsizetype nameStart = name.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // No dot, or a dot only in a folder part, means no extension. For example, with "TXT",
    // "dir.v2/report" (nameStart 7, dot 3) becomes "dir.v2/report.TXT", while "notes.txt" becomes
    // "notes.TXT".
    if (dot < nameStart)
        return name + QLatin1Char('.') + ext;
    // Everything after the last dot is replaced, so ".profile" (dot 0, nameStart 0) becomes
    // ".HTM".
    return name.left(dot + 1) + ext;
}

void frmPrintWizard::cmbFileType_Click()
{
    // A blank name is left blank, so switching type never produces a bare extension.
    if (txtFileName->text().trimmed().isEmpty())
        return;
    txtFileName->setText(WithExtension(txtFileName->text(), TypeExtension(cmbFileType->currentIndex())));
}

void frmPrintWizard::cmdBrowse_Click()
{
    const int type = cmbFileType->currentIndex();
    FileDialogRequest request;
    request.save = true;
    request.caption = QStringLiteral("Select Report File");
    // The dialog starts from the name now in the box.
    request.directory = txtFileName->text();
    request.filter = TypeFilter(type);
    // The file the report is written to, once chosen: one given the default extension is new.
    const auto reportFile = [type](const QString &chosen) {
        // Only a chosen name whose file part has no dot gets the type's extension.
        return QFileInfo(chosen).fileName().contains(QLatin1Char('.')) ? chosen
                                                                       : WithExtension(chosen, TypeExtension(type));
    };
    // What Finish would refuse, refused in its words before the dialog asks to replace it.
    request.refuses = [&](const QString &chosen, QWidget *dialog) {
        // The check runs on the file that would be written, which may carry the added extension.
        // The lambda captures by reference, so it is valid only while GetFileName runs.
        return RefusedReportFile(reportFile(chosen), type, dialog);
    };
    const QString chosen = GetFileName(request, this);
    if (chosen.isEmpty())
        return;
    // The dialog asked about the name as chosen.
    if (reportFile(chosen) == chosen)
        m_confirmedPath = chosen;
    txtFileName->setText(reportFile(chosen));
}

void frmPrintWizard::cmdConfigure_Click()
{
    // Loads the saved options of the chosen type before the window opens.
    m_options->SetMode(cmbFileType->currentIndex());
    RunModal(*m_options);
}

QString frmPrintWizard::ReportPath() const
{
    const QString text = txtFileName->text().trimmed();
    // For example, "reports/a.txt" and "~/reports/a.txt" both become the home folder's
    // "reports/a.txt"; an absolute path stays as typed.
    if (text.startsWith(QStringLiteral("~/")))
        return QDir::home().filePath(text.mid(2));
    return QDir::isRelativePath(text) ? QDir::home().filePath(text) : text;
}

bool frmPrintWizard::MayReplace(const QString &path, int type)
{
    // Appending to a text report never needs the question.
    if (type == rtText && m_options->Append())
        return true;
    // What the report refuses (a folder, a read-only file, ...) is refused before the question.
    if (PlaceOfFile(path).Refused != FileInPlace::Refusal::None || !QFileInfo::exists(path) || path == m_confirmedPath)
        return true;
    // The second button (No) is the default, so Enter does not replace the file.
    return MsgBox(path + QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                  vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("Print Report"), this)
           == vbYes;
}

void frmPrintWizard::Finish()
{
    const int type = cmbFileType->currentIndex();
    // The options of the type as saved: the writers take the same.
    m_options->SetMode(type);
    const QString path = ReportPath();
    Database *db = MainDatabase();
    // The checks run in order, so MayReplace is asked only when a database exists, and the writing
    // only when the file may be written.
    if (db && MayReplace(path, type) && WriteReportFile(*db, path, type, Chooser->Selection(), Units(), this)) {
        accept();
        return;
    }
    // On any failure the wizard stays open with the focus on the file name.
    txtFileName->setFocus();
}
