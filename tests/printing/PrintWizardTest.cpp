// The report wizard: its pages and buttons, the recipe of the active document, the file
// type's extension, the report written on Finish, and the file that is there already or
// cannot be made.
#include "ChooserFit.h"
#include "DocumentFixture.h"
#include "ReportTestSupport.h"
#include "SaveDialogBrewer.h"
#include "ScriptedDialogs.h"
#include "SharedFolderLinks.h"
#include "ToldInChild.h"
#include "UnwritableNames.h"

#include "core/MainDatabase.h"
#include "library/MWTree.h"
#include "library/RecipeChooser.h"
#include "platform/SystemServices.h"
#include "printing/ReportFile.h"
#include "printing/frmPrintFmtOptions.h"
#include "printing/frmPrintWizard.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

class PrintWizardTest : public DocumentFixture
{
protected:
    PrintWizardTest()
    {
        UseFreshDatabase();
        ClearReportOptions();
        for (const char *name : {"Amber Ale", "Brown Ale", "Cream Ale"}) {
            db.run(QStringLiteral("INSERT INTO RECIPES (NAME, FOLDER_ID, STYLE_ID, OG_DATA, FG_DATA, ABV, BV, BV_DATA) "
                                  "VALUES (?1, 0, 0, 1.048, 1.012, '4.7% abv', '6.5 gal', 6.5)"),
                   QString::fromLatin1(name));
        }
        CreateRecipeTree();
        previousFileDialog = SetFileDialogHandler([this](const FileDialogRequest &r) {
            ++fileDialogs;
            lastRequest = r;
            return fileDialogAnswer;
        });
    }
    ~PrintWizardTest() override
    {
        wizard.reset();
        SetFileDialogHandler(previousFileDialog);
        DestroyRecipeTree();
        ClearReportOptions();
    }

    frmPrintWizard &Open()
    {
        wizard = std::make_unique<frmPrintWizard>();
        wizard->show();
        return *wizard;
    }
    // Next to the file page with these recipes chosen.
    void ToOutputPage(const QStringList &names)
    {
        wizard->cmdNext->click();
        wizard->Chooser->SetSelection(names);
        emit wizard->Chooser->SelectionChanged();
        wizard->cmdNext->click();
        ASSERT_EQ(wizard->CurrentPage(), frmPrintWizard::pgOutput);
    }
    void ChooseType(int type)
    {
        wizard->cmbFileType->setCurrentIndex(type);
        wizard->cmbFileType_Click();
    }
    QString File(const QString &name) const { return dir.filePath(name); }

    std::unique_ptr<frmPrintWizard> wizard;
    ScriptedDialogs dialogs;
    int fileDialogs = 0;
    FileDialogRequest lastRequest;
    QString fileDialogAnswer;
    std::function<QString(const FileDialogRequest &)> previousFileDialog;
};

TEST_F(PrintWizardTest, PagesChangeOnlyThroughBackAndNextWithTheirButtonStates)
{
    frmPrintWizard &w = Open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Print Report"));
    EXPECT_EQ(w.Chooser->Label2->text(), QStringLiteral("Recipes to Print:"));
    EXPECT_EQ(w.Chooser->SelectionCount(), 0) << "no document window: nothing chosen";
    struct Step {
        int page;
        const char *caption, *next;
        bool nextEnabled, backEnabled;
    };
    const auto expect = [&w](const Step &s) {
        EXPECT_EQ(w.CurrentPage(), s.page);
        EXPECT_EQ(w.lblPage->text(), QLatin1String(s.caption));
        EXPECT_EQ(w.cmdNext->text(), QLatin1String(s.next));
        EXPECT_EQ(w.cmdNext->isEnabled(), s.nextEnabled) << s.caption;
        EXPECT_EQ(w.cmdBack->isEnabled(), s.backEnabled) << s.caption;
    };
    expect({0, "Choose Units", "Next >", true, false});
    EXPECT_TRUE(w.optVolAsIs->isChecked() && w.optSGSG->isChecked() && w.optAlcBV->isChecked());
    w.cmdNext->click();
    expect({1, "Choose Recipes", "Next >", false, true});
    EXPECT_EQ(w.focusWidget(), w.Chooser->treeRecipes);

    // A recipe added in the tree enables Next.
    const QAbstractItemModel *tree = w.Chooser->treeRecipes->model();
    const QModelIndex amber =
        tree->match(tree->index(0, 0), Qt::DisplayRole, QStringLiteral("Amber Ale"), 1, Qt::MatchRecursive).value(0);
    ASSERT_TRUE(amber.isValid());
    emit w.Chooser->treeRecipes->doubleClicked(amber);
    expect({1, "Choose Recipes", "Next >", true, true});

    w.cmdNext->click();
    expect({2, "Choose Output", "Finish", false, true});
    w.txtFileName->setText(QStringLiteral("   "));
    EXPECT_FALSE(w.cmdNext->isEnabled()) << "blanks are no file name";
    w.txtFileName->setText(File("report"));
    EXPECT_TRUE(w.cmdNext->isEnabled());
    w.txtFileName->clear();
    w.cmdBack->click();
    expect({1, "Choose Recipes", "Next >", true, true});
    w.cmdBack->click();
    expect({0, "Choose Units", "Next >", true, false});
    w.cmdCancel->click();
    EXPECT_EQ(w.result(), int(QDialog::Rejected));
    EXPECT_FALSE(QFile::exists(File("report")));
}

// The recipe page shows every name whole at the first size, in the tree with every
// branch open and once chosen in the list ("Brew Day Pale Ale" and "Brew Day Pale Ale 2"
// told apart), within the screen.
TEST_F(PrintWizardTest, TheRecipePageOpensWideEnoughForEveryName)
{
    DestroyRecipeTree();
    const qint64 folder = DeepRecipeFolder(db);
    for (const char *name : kLongNames)
        db.run(QStringLiteral("INSERT INTO RECIPES (NAME, FOLDER_ID, STYLE_ID) VALUES (?1, ?2, 0)"),
               QString::fromLatin1(name), folder);
    CreateRecipeTree();
    frmPrintWizard &w = Open();
    w.cmdNext->click();
    ExpectChooserShowsEveryName(w, *w.Chooser, 6);
}

TEST_F(PrintWizardTest, TheActiveDocumentsStoredRecipeIsChosenAlready)
{
    frmDocument &doc = NewWindow();
    Inside(doc).txtName->setText(QStringLiteral("brown ale"));
    frmPrintWizard &w = Open();
    EXPECT_EQ(w.Chooser->Selection(), QStringList{QStringLiteral("Brown Ale")});
    w.cmdNext->click();
    EXPECT_TRUE(w.cmdNext->isEnabled());

    Inside(doc).txtName->setText(QStringLiteral("Untitled brew"));
    EXPECT_EQ(Open().Chooser->SelectionCount(), 0);
}

TEST_F(PrintWizardTest, TheStoredReportTypeIsPreselected)
{
    for (const auto &[stored, shown] : {std::pair{1, 1}, {2, 2}, {0, 0}, {7, 0}, {-1, 0}}) {
        settings.ReportType = ReportKind(stored);
        EXPECT_EQ(Open().cmbFileType->currentIndex(), shown) << stored;
    }
    EXPECT_EQ(settings.ReportType, ReportKind(-1)) << "the wizard never writes the setting";
}

TEST_F(PrintWizardTest, TheFileTypeGivesTheFileNameItsExtension)
{
    struct Case {
        const char *typed;
        int type;
        const char *shown;
    };
    const Case cases[] = {
        {"report", rtHTML, "report.HTM"},
        {"report.txt", rtRTF, "report.RTF"},
        {"my.files/report", rtText, "my.files/report.TXT"},
        {"/home/me/my.files/report.old.htm", rtText, "/home/me/my.files/report.old.TXT"},
        {"report.", rtHTML, "report.HTM"},
        // A folder's name is left as typed, which Finish refuses as a folder.
        {"reports/", rtHTML, "reports/"},
        {"my.files/..", rtText, "my.files/.."},
        {"", rtRTF, ""},
        {"   ", rtHTML, "   "},
    };
    frmPrintWizard &w = Open();
    for (const Case &c : cases) {
        w.txtFileName->setText(QLatin1String(c.typed));
        ChooseType(c.type);
        EXPECT_EQ(w.txtFileName->text(), QLatin1String(c.shown)) << c.typed;
    }

    // A choice made with the keyboard does the same.
    ToOutputPage({QStringLiteral("Amber Ale")});
    ChooseType(rtText);
    w.txtFileName->setText(QStringLiteral("report"));
    QTest::keyClick(w.cmbFileType, Qt::Key_Down);
    EXPECT_EQ(w.cmbFileType->currentIndex(), rtHTML);
    EXPECT_EQ(w.txtFileName->text(), QStringLiteral("report.HTM"));
}

TEST_F(PrintWizardTest, FinishWritesTheChosenRecipesInTheChosenUnitsAndCloses)
{
    frmPrintWizard &w = Open();
    w.optVolLiters->setChecked(true);
    w.optSGPlato->setChecked(true);
    ToOutputPage({QStringLiteral("Cream Ale"), QStringLiteral("Amber Ale")});
    ChooseType(rtText);
    w.txtFileName->setText(File("report"));
    ChooseType(rtText);
    w.cmdNext->click();
    EXPECT_EQ(w.result(), int(QDialog::Accepted));

    const QString report = QString::fromUtf8(FileBytes(File("report.TXT")));
    EXPECT_LT(report.indexOf(QStringLiteral("Cream Ale")), report.indexOf(QStringLiteral("Amber Ale")));
    EXPECT_TRUE(report.contains(QStringLiteral("Boil Volume: 24.60 Liters")));
    EXPECT_TRUE(report.contains(QStringLiteral("Original Gravity: 11.899° Plato")));
    EXPECT_TRUE(report.contains(QStringLiteral("Alcohol Content: 4.7% abv")));
}

TEST_F(PrintWizardTest, ATypedNameOfAnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    const QString path = File("report.HTM");
    WriteFile(path, "keep me");
    frmPrintWizard &w = Open();
    ToOutputPage({QStringLiteral("Amber Ale")});
    ChooseType(rtHTML);
    w.txtFileName->setText(path);
    {
        ScriptedMessages msgs;
        msgs.expect(path + QStringLiteral(" already exists.\r\nDo you want to replace it?"), vbNo,
                    QStringLiteral("Print Report"));
        w.cmdNext->click();
    }
    EXPECT_EQ(FileBytes(path), QByteArray("keep me"));
    EXPECT_EQ(w.CurrentPage(), frmPrintWizard::pgOutput);
    EXPECT_TRUE(w.isVisible());
    {
        ScriptedMessages msgs;
        msgs.expectContaining(QStringLiteral(" already exists."), vbYes);
        w.cmdNext->click();
    }
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_TRUE(FileBytes(path).startsWith("<HTML>"));
}

// What the report refuses is refused before the question whether to replace it: a file its
// owner made read-only, a folder, and (where root makes one) another user's link in a shared
// folder to the brewer's file. The wizard stays on the file page and the file as it was.
TEST_F(PrintWizardTest, AFileTheReportRefusesIsNotAskedAboutFirst)
{
    const QString readOnly = File("kept.HTM"), folder = File("folder.HTM");
    WriteFile(readOnly, "keep me");
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    struct Case {
        QString path, reason;
    };
    std::vector<Case> cases = {
        {readOnly, QStringLiteral("It is read-only. Choose another file, or make this one writable first.")},
        {folder, QStringLiteral("It is a folder, not a file.")},
    };
    const SharedFolderLinks links{File("links")};
    if (::geteuid() == 0) {
        MakeSharedFolderLinks(links.root, kLinkMaker);
        WriteFile(links.Mine(), "mine");
        cases.push_back({links.AtTheLastName(), NotFollowedText(links.Shared())});
    }
    frmPrintWizard &w = Open();
    ToOutputPage({QStringLiteral("Amber Ale")});
    ChooseType(rtHTML);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        w.txtFileName->setText(c.path);
        {
            ScriptedMessages msgs;
            msgs.expect(QStringLiteral("Could not create report file \"%1\":\r\n%2").arg(c.path, c.reason), vbOK,
                        QStringLiteral("Error"));
            w.cmdNext->click();
        }
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.CurrentPage(), frmPrintWizard::pgOutput);
    }
    EXPECT_EQ(FileBytes(readOnly), QByteArray("keep me"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    if (::geteuid() == 0)
        EXPECT_EQ(FileBytes(links.Mine()), QByteArray("mine"));
}

// In the real dialog of "Browse...", what Finish would refuse is refused as it is chosen, in
// Finish's words and before the dialog asks whether to replace it, and the dialog stays open
// on it for another name: a FIFO, a read-only file, another user's link in a shared folder
// (where root makes one). A folder typed is gone into: a name typed next is a file in it. A file Finish would write over is asked about, and taken; so is a text
// report's file Finish would append to in a folder the brewer may not write (a brewer without
// the power to override permissions): an append makes no file there. Finish then writes it.
TEST_F(PrintWizardTest, BrowseRefusesWhatFinishWouldBeforeAskingToReplaceIt)
{
    const QString fifo = File("pipe.htm"), readOnly = File("kept.htm"), folder = File("my.files"),
                  old = File("my.files/old.htm"), locked = File("locked"), log = File("locked/log.TXT");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    WriteFile(readOnly, "kept");
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    // A folder whose name has an extension: the check would take it as named, not as a report
    // file given one.
    ASSERT_TRUE(QDir().mkdir(folder));
    WriteFile(old, "old");
    ASSERT_TRUE(QDir().mkdir(locked));
    WriteFile(log, "earlier\r\n");
    // As root, the brewer without that power is a child as nobody, whose own file the log is
    // and whose own settings (the test program's lie where only root may go) say to append.
    const bool root = ::geteuid() == 0;
    const QString brewersSettings = File("brewer");
    if (root) {
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_TRUE(QDir().mkdir(brewersSettings));
        for (const QString &own : {log, brewersSettings})
            ASSERT_EQ(::chown(QFile::encodeName(own).constData(), kPowerlessUser, kPowerlessGroup), 0);
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    }
    const auto refused = [](const QString &path, const QString &reason) {
        return QStringLiteral("Error: Could not create report file \"%1\":\r\n%2").arg(path, reason);
    };
    struct Case {
        const char *name;
        bool powerless; // a brewer without the power to override permissions
        int type;
        bool append;
        QStringList typed;
        QStringList told, stayedOpenOn; // the program's boxes ("<title>: <text>")
        QString taken;                  // asked about by the toolkit, and written by Finish
    };
    std::vector<Case> cases = {
        {"a FIFO, a read-only file, a folder gone into, a file in it replaced",
         false,
         rtHTML,
         false,
         {fifo, readOnly, folder, QStringLiteral("old.htm")},
         {refused(fifo, QStringLiteral("It is not a file.")), refused(readOnly, ReadOnlyFileText())},
         {fifo, readOnly, folder},
         old},
        {"a file appended to in a folder the brewer may not write", true, rtText, true, {log}, {}, {}, log},
    };
    if (root) { // who makes another user's link in a shared folder
        const SharedFolderLinks links = MakeSharedFolderLinks(File("links"), kLinkMaker);
        WriteFile(links.Mine(), "mine");
        const QString planted = links.AtTheLastName();
        cases.push_back({"another user's link in a shared folder, then a file replaced",
                         false,
                         rtHTML,
                         false,
                         {planted, old},
                         {refused(planted, NotFollowedText(links.Shared()))},
                         {planted},
                         old});
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto browse = [&] {
            if (c.powerless && root)
                QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, brewersSettings);
            ReportFormat format = LoadReportFormat(rtText);
            format.Append = c.append;
            SaveReportFormat(rtText, format);
            QStringList said;
            const MessageResponder previous = SetMessageResponder([&](const MessageRequest &box) {
                said << box.title + QStringLiteral(": ") + box.text;
                return vbOK;
            });
            frmPrintWizard &w = Open();
            ToOutputPage({QStringLiteral("Amber Ale")});
            ChooseType(c.type);
            w.txtFileName->setText(File("start"));
            const auto dialog = SetFileDialogHandler({}); // the real one
            {
                SaveDialogBrewer brewer(c.typed);
                w.cmdBrowse->click();
                said << QStringLiteral("stayed open on: ") + brewer.stayedOpenOn.join(QLatin1Char('|'));
                for (const QString &box : brewer.toolkitBoxes)
                    said << (box.contains(QFileInfo(c.taken).fileName()) ? QStringLiteral("asked about the file taken")
                                                                         : box);
            }
            SetFileDialogHandler(dialog);
            said << QStringLiteral("taken: ") + w.txtFileName->text();
            w.cmdNext->click(); // the save dialog has asked already
            said << QStringLiteral("finished: %1").arg(w.result() == QDialog::Accepted);
            SetMessageResponder(previous);
            return said.join(QLatin1Char('\n'));
        };
        const std::optional<QString> said = c.powerless && root ? ToldWithoutOverride(browse, 60s) : browse();
        const QStringList expected = QStringList(c.told)
                                     << QStringLiteral("stayed open on: ") + c.stayedOpenOn.join(QLatin1Char('|'))
                                     << QStringLiteral("asked about the file taken")
                                     << QStringLiteral("taken: ") + c.taken << QStringLiteral("finished: 1");
        EXPECT_EQ(said, expected.join(QLatin1Char('\n')));
    }
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    EXPECT_EQ(FileBytes(readOnly), QByteArray("kept"));
    EXPECT_TRUE(FileBytes(old).startsWith("<HTML>"));
    EXPECT_TRUE(FileBytes(log).startsWith("earlier\r\n"));
    EXPECT_TRUE(FileBytes(log).contains("Amber Ale"));
}

TEST_F(PrintWizardTest, ABrowsedFileIsAskedAboutOnceAndAppendingAsksNothing)
{
    const QString html = File("chosen.htm");
    WriteFile(html, "old");
    fileDialogAnswer = html;
    frmPrintWizard &w = Open();
    ToOutputPage({QStringLiteral("Amber Ale")});
    ChooseType(rtHTML);
    w.txtFileName->setText(File("start"));
    w.cmdBrowse->click();
    EXPECT_EQ(fileDialogs, 1);
    EXPECT_TRUE(lastRequest.save);
    EXPECT_TRUE(lastRequest.confirmOverwrite);
    EXPECT_EQ(lastRequest.caption, QStringLiteral("Select Report File"));
    EXPECT_EQ(lastRequest.directory, File("start"));
    EXPECT_TRUE(lastRequest.filter.startsWith(QStringLiteral("HTML Files (*.HTM *.HTML")));
    EXPECT_EQ(w.txtFileName->text(), html);
    w.cmdNext->click(); // the save dialog has asked already
    EXPECT_TRUE(FileBytes(html).startsWith("<HTML>"));

    // A name chosen without an extension gets the type's; a cancelled dialog changes nothing.
    Open();
    ToOutputPage({QStringLiteral("Amber Ale")});
    ChooseType(rtRTF);
    fileDialogAnswer = File("notes");
    wizard->cmdBrowse->click();
    EXPECT_EQ(wizard->txtFileName->text(), File("notes.RTF"));
    fileDialogAnswer.clear();
    wizard->cmdBrowse->click();
    EXPECT_EQ(wizard->txtFileName->text(), File("notes.RTF"));

    // Text reports set to append add to the file without asking.
    ReportFormat format = LoadReportFormat(rtText);
    format.Append = true;
    SaveReportFormat(rtText, format);
    const QString text = File("log.TXT");
    WriteFile(text, "earlier\r\n");
    Open();
    ToOutputPage({QStringLiteral("Amber Ale")});
    ChooseType(rtText);
    wizard->txtFileName->setText(text);
    wizard->cmdNext->click();
    EXPECT_EQ(wizard->result(), int(QDialog::Accepted));
    EXPECT_TRUE(FileBytes(text).startsWith("earlier\r\n"));
    EXPECT_TRUE(FileBytes(text).contains("Amber Ale"));
}

TEST_F(PrintWizardTest, AFileThatCannotBeMadeKeepsTheWizardOnTheFilePage)
{
    frmPrintWizard &w = Open();
    ToOutputPage({QStringLiteral("Amber Ale")});
    const QString missing = File("no such folder/report.TXT");
    ChooseType(rtText);
    w.txtFileName->setText(missing + QStringLiteral("  "));
    {
        ScriptedMessages msgs;
        msgs.expect(QStringLiteral("Could not create report file \"%1\":\r\nThe folder \"%2\" does not exist.")
                        .arg(missing, File("no such folder")),
                    vbOK, QStringLiteral("Error"));
        w.cmdNext->click();
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.CurrentPage(), frmPrintWizard::pgOutput);
    EXPECT_EQ(w.focusWidget(), w.txtFileName);
}

TEST_F(PrintWizardTest, NamesWithoutAFolderAreWrittenInTheHomeFolder)
{
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(dir.path()));
    for (const char *typed : {"relative.TXT", "~/tilde.TXT"}) {
        Open();
        ToOutputPage({QStringLiteral("Amber Ale")});
        ChooseType(rtText);
        wizard->txtFileName->setText(QLatin1String(typed));
        wizard->cmdNext->click();
        EXPECT_EQ(wizard->result(), int(QDialog::Accepted)) << typed;
    }
    qputenv("HOME", home);
    EXPECT_TRUE(QFile::exists(File("relative.TXT")));
    EXPECT_TRUE(QFile::exists(File("tilde.TXT")));
}

TEST_F(PrintWizardTest, ConfigureShowsTheOptionsOfTheChosenType)
{
    frmPrintWizard &w = Open();
    QStringList shown;
    dialogs.onModal = [&](QDialog &d) {
        EXPECT_EQ(&d, &w.FormatOptions());
        shown << d.windowTitle();
        return int(QDialog::Rejected);
    };
    for (int type : {rtText, rtHTML, rtRTF}) {
        ChooseType(type);
        w.cmdConfigure->click();
    }
    EXPECT_EQ(shown, (QStringList{"Text File Options", "HTML File Options", "Rich-Text File Options"}));
}

} // namespace
