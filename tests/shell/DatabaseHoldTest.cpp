// The recipe database stays the program's alone while it runs, whatever the brewer browses or
// chooses: the real file dialog, listing the data folder, opens the database to learn its
// type and closes it again (which ends every record lock the process holds on it), in this
// run and in the next, which starts in that folder; the print dialog's file box, whose
// completion lists the folder typed, does not; and the database, under any name that leads
// to it, is refused as a file to import, export to, print to or write a report into, before
// anything opens it, so that the hold stays where the system gives only plain record locks.
#include "MainWindowFixture.h"
#include "ScriptedMessages.h"
#include "TestFiles.h"

#include "core/FileInPlace.h"
#include "core/MainDatabase.h"
#include "library/ExchangeFile.h"
#include "library/ExportWorkingFile.h"
#include "library/NodeKey.h"
#include "library/RecipeChooser.h"
#include "library/frmImportExport.h"
#include "platform/HeldFiles.h"
#include "platform/UserDatabase.h"
#include "printing/MWPrinter.h"
#include "printing/ReportFile.h"
#include "printing/ReportFormat.h"
#include "tests/library/SqliteShell.h"
#include "tests/printing/PressPrint.h"
#include "tests/support/documents/DocumentAccess.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kDatabase = QStringLiteral("Maltwright.db");

// The files the file dialog's model asked the type or the icon of: it reads a file to learn them.
class TypeRecorder : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override
    {
        Note(info);
        return QFileIconProvider::icon(info);
    }
    QString type(const QFileInfo &info) const override
    {
        Note(info);
        return QFileIconProvider::type(info);
    }
    bool Typed(const QString &name) const
    {
        const std::lock_guard lock(m_mutex);
        return m_typed.contains(name);
    }

private:
    void Note(const QFileInfo &info) const
    {
        const std::lock_guard lock(m_mutex);
        m_typed.insert(info.fileName());
    }
    mutable std::mutex m_mutex;
    mutable QSet<QString> m_typed;
};

// Lets a file system model list what it was asked for until done() holds.
void ListUntil(QFileSystemModel &model, const std::function<bool()> &done)
{
    QEventLoop listed;
    QObject::connect(&model, &QFileSystemModel::directoryLoaded, &listed, &QEventLoop::quit);
    QObject::connect(&model, &QFileSystemModel::rowsInserted, &listed, &QEventLoop::quit);
    QObject::connect(&model, &QFileSystemModel::dataChanged, &listed, &QEventLoop::quit);
    while (!done())
        listed.exec();
}

// The next real file dialog, driven as the brewer drives it: where it starts elsewhere, the
// folder put into its name box and Return; once its model has listed the folder and typed
// the database, Escape, or the name `choose` put in and Open.
class BrewerAtFileDialog : public QObject
{
public:
    BrewerAtFileDialog(const QString &folder, const QString &choose = QString()) : m_folder(folder), m_choose(choose)
    {
        qApp->installEventFilter(this);
    }
    ~BrewerAtFileDialog() override { qApp->removeEventFilter(this); }

    QString startedIn;
    bool typed = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QFileDialog *>(watched);
        if (event->type() == QEvent::Show && dialog && startedIn.isEmpty()) {
            // Before the model hears of a file: it does so only once the dialog's loop runs.
            dialog->setIconProvider(&m_recorder);
            startedIn = dialog->directory().absolutePath();
            QMetaObject::invokeMethod(
                this, [this, dialog] { Drive(*dialog); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Drive(QFileDialog &dialog)
    {
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *model = dialog.findChild<QFileSystemModel *>();
        ASSERT_TRUE(name && model);
        // Put in at once, as pasted: keys typed one by one would open the completion's list,
        // which keeps Return from the box.
        if (QDir(startedIn) != QDir(m_folder)) {
            name->setText(m_folder);
            QTest::keyClick(name, Qt::Key_Return);
        }
        ListUntil(*model, [this] { return m_recorder.Typed(kDatabase); });
        typed = true;
        EXPECT_EQ(dialog.directory().absolutePath().toStdString(), QDir(m_folder).absolutePath().toStdString());
        if (m_choose.isEmpty()) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return;
        }
        // The file chosen (no longer the folder gone into) and Open: the dialog's button for it
        // follows its model, which lists a file the filter hides only at times; the name the
        // completion offers and Return take it, as here.
        dialog.selectFile(m_choose);
        name->setText(m_choose);
        static_cast<QDialog &>(dialog).accept();
    }

    QString m_folder, m_choose;
    TypeRecorder m_recorder;
};

class DatabaseHoldTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        previousFiles = SetFileDialogHandler({}); // the real dialog
        fixtureModal = SetModalHandler([this](QDialog &d) { return OnDialog(d); });
    }
    void TearDown() override
    {
        SetModalHandler(fixtureModal);
        SetFileDialogHandler(previousFiles);
        MainWindowFixture::TearDown();
    }

    // Export's choice of every recipe, and the print dialog's PDF file; the rest as the fixture.
    int OnDialog(QDialog &d)
    {
        if (auto *choice = qobject_cast<frmImportExport *>(&d)) {
            RecipeChooser *chooser = choice->RecipeChooser1;
            chooser->treeRecipes->setCurrentIndex(chooser->TreeIndex(Keys::AllRecipes));
            chooser->cmdAdd->click();
            choice->cmdNext->click();
            return choice->result();
        }
        if (auto *print = qobject_cast<QPrintDialog *>(&d))
            return atPrint ? atPrint(*print) : PressPrint(*print, pdf, press);
        return fixtureModal(d);
    }

    QString DataFolder() const { return QFileInfo(UserDatabasePath()).absolutePath(); }

    // What another program's change of the database says: empty where it went through.
    static QByteArray OtherProgramWrites()
    {
        SqliteShell shell(UserDatabasePath());
        return shell.Run("BEGIN IMMEDIATE; CREATE TABLE P (X); COMMIT;");
    }

    // A new recipe saved with File > Save, in no box but the ones expected.
    void SaveNewRecipe(const QString &name)
    {
        main->mnuFileNew->trigger();
        frmDocument *doc = main->ActiveChild();
        ASSERT_NE(doc, nullptr);
        Inside(doc)->txtName->setText(name);
        Inside(doc)->FolderID = 0;
        main->mnuFileSave->trigger();
        EXPECT_FALSE(Inside(doc)->Changed) << "the save was refused";
        EXPECT_EQ(MainDatabase()->scalar(QStringLiteral("SELECT count(*) FROM RECIPES WHERE NAME = ?1"), name).toInt(),
                  1);
    }

    std::function<QString(const FileDialogRequest &)> previousFiles;
    std::function<int(QDialog &)> fixtureModal;
    // The print dialog: with atPrint unset, pdf put into its file box and Print clicked.
    std::function<int(QPrintDialog &)> atPrint;
    QString pdf;
    PrintPress press;
};

// Where the system refuses locks of the open file description (true), as an older kernel does,
// the process holds the database by plain record locks, which any descriptor of the file
// closed in the process ends.
class DatabaseRefusedTest : public DatabaseHoldTest, public testing::WithParamInterface<bool>
{
protected:
    void TearDown() override
    {
        DatabaseHoldTest::TearDown();
        RefuseDescriptionLocks(false);
    }
};

const QByteArray kLocked = "Runtime error near line 1: database is locked (5)\n";

TEST_F(DatabaseHoldTest, TheFileDialogsListingTheDataFolderLeaveTheDatabaseHeldInThisRunAndTheNext)
{
    Start();
    AddRecipe(QStringLiteral("Pale"));
    EXPECT_EQ(OtherProgramWrites(), kLocked);
    {
        SCOPED_TRACE("File > Import, Escape");
        BrewerAtFileDialog brewer(DataFolder());
        main->mnuFileImport->trigger();
        ASSERT_TRUE(brewer.typed);
        EXPECT_EQ(OtherProgramWrites(), kLocked);
    }
    {
        SCOPED_TRACE("File > Export, Escape");
        BrewerAtFileDialog brewer(DataFolder());
        main->mnuFileExport->trigger();
        ASSERT_TRUE(brewer.typed);
        EXPECT_EQ(OtherProgramWrites(), kLocked);
    }
    {
        SCOPED_TRACE("File > Import of the database itself");
        BrewerAtFileDialog brewer(DataFolder(), kDatabase);
        ScriptedMessages boxes;
        boxes.expect(NotRecognizedText(UserDatabasePath(), QStringLiteral("It is the recipe database.")), vbOK,
                     QStringLiteral("Error"));
        main->mnuFileImport->trigger();
        ASSERT_TRUE(brewer.typed);
        EXPECT_EQ(OtherProgramWrites(), kLocked);
    }
    // The next run: its dialogs start in the data folder, and listing it is enough.
    main.reset();
    SetMainForm(nullptr);
    EXPECT_EQ(OtherProgramWrites(), QByteArray()) << "the database was not let go at the end";
    main = std::make_unique<frmMain>();
    main->ProgramFolder = dir.path();
    Start();
    EXPECT_EQ(OtherProgramWrites(), kLocked);
    {
        SCOPED_TRACE("the next run's File > Import, Escape");
        BrewerAtFileDialog brewer(DataFolder());
        main->mnuFileImport->trigger();
        ASSERT_TRUE(brewer.typed);
        EXPECT_EQ(QDir(brewer.startedIn), QDir(DataFolder()));
        EXPECT_EQ(OtherProgramWrites(), kLocked);
    }
    // The program writes on.
    AddRecipe(QStringLiteral("Stout"));
    EXPECT_EQ(MainDatabase()->scalar(QStringLiteral("SELECT count(*) FROM RECIPES")).toInt(), 2);
}

// Wherever the brewer names a file, the database is refused under any name that leads to it,
// before anything opens, writes, replaces or renames over it; the print dialog refuses it
// itself, before the toolkit's check of the name would open it, and stays open. The program
// saves on.
TEST_P(DatabaseRefusedTest, TheDatabaseIsRefusedAsAFileUnderAnyNameThatLeadsToIt)
{
    RefuseDescriptionLocks(GetParam());
    Start();
    AddRecipe(QStringLiteral("Pale"));
    const QString link = dir.filePath(QStringLiteral("link.mwr")), hard = DataFolder() + QStringLiteral("/hard.mwr");
    MakeLinks({{UserDatabasePath(), link}});
    ASSERT_EQ(::link(QFile::encodeName(UserDatabasePath()).constData(), QFile::encodeName(hard).constData()), 0);
    struct stat held {
    };
    ASSERT_EQ(::stat(QFile::encodeName(UserDatabasePath()).constData(), &held), 0);
    SetFileDialogHandler([&](const FileDialogRequest &) { return pdf; });
    const QString itIs = QStringLiteral("It is the recipe database.");
    struct Way {
        const char *name;
        std::function<void(const QString &)> use;
        std::function<QString(const QString &)> words;
        QString title;
    };
    const std::vector<Way> ways = {
        {"File > Import", [&](const QString &) { main->mnuFileImport->trigger(); },
         [&](const QString &path) { return NotRecognizedText(path, itIs); }, QStringLiteral("Error")},
        {"a drop, the command line, a second start", [&](const QString &path) { main->ImportFiles({path}); },
         [&](const QString &path) { return NotRecognizedText(path, itIs); }, QStringLiteral("Error")},
        {"File > Export", [&](const QString &) { main->mnuFileExport->trigger(); },
         [&](const QString &path) { return CannotWriteText(path, itIs); }, QStringLiteral("Error")},
        {"a report file",
         [&](const QString &path) { WriteReportFile(*MainDatabase(), path, rtText, {QStringLiteral("Pale")}, {}); },
         [&](const QString &path) {
             return QStringLiteral("Could not create report file \"%1\":\r\n%2").arg(path, itIs);
         },
         QStringLiteral("Error")},
        {"a text report appended to",
         [&](const QString &path) {
             ReportFormat format = LoadReportFormat(rtText);
             format.Append = true;
             SaveReportFormat(rtText, format);
             WriteReportFile(*MainDatabase(), path, rtText, {QStringLiteral("Pale")}, {});
             format.Append = false;
             SaveReportFormat(rtText, format);
         },
         [&](const QString &path) {
             return QStringLiteral("Could not create report file \"%1\":\r\n%2").arg(path, itIs);
         },
         QStringLiteral("Error")},
        {"a PDF of the recipe sheet, in the print dialog",
         [&](const QString &) {
             main->NewDocumentWindow();
             main->mnuFilePrint->trigger();
             EXPECT_TRUE(press.stayedOpen);
             EXPECT_EQ(press.qtBoxes, QStringList());
         },
         [&](const QString &path) {
             return QStringLiteral("Error:\r\nCould not write \"%1\": %2 (%3)").arg(path, itIs).arg(PrinterErrorNumber);
         },
         QStringLiteral("Error During Print Job")},
    };
    for (const Way &way : ways) {
        for (const QString &name : {UserDatabasePath(), link, hard}) {
            SCOPED_TRACE(testing::Message() << way.name << ": " << name.toStdString());
            pdf = name;
            {
                ScriptedMessages boxes;
                boxes.expect(way.words(name), vbOK, way.title);
                way.use(name);
            }
            struct stat now {
            };
            ASSERT_EQ(::stat(QFile::encodeName(UserDatabasePath()).constData(), &now), 0);
            EXPECT_EQ(now.st_ino, held.st_ino) << "another file took the database's name";
            EXPECT_TRUE(now.st_mtim.tv_sec == held.st_mtim.tv_sec && now.st_mtim.tv_nsec == held.st_mtim.tv_nsec)
                << "the database was written";
            EXPECT_EQ(now.st_size, held.st_size);
            EXPECT_EQ(OtherProgramWrites(), kLocked);
        }
    }
    SaveNewRecipe(QStringLiteral("Saved After"));
}

// The print dialog's file box completes what is typed from a listing of its folder, which
// learns each file's type: typed as far as the data folder, the database listed there is
// not opened to learn it.
TEST_P(DatabaseRefusedTest, ThePrintDialogsFileBoxListingTheDataFolderLeavesTheDatabaseHeld)
{
    RefuseDescriptionLocks(GetParam());
    Start();
    EXPECT_EQ(OtherProgramWrites(), kLocked);
    bool typed = false;
    atPrint = [&](QPrintDialog &dialog) {
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.show();
        auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
        auto *model = box && box->completer() ? qobject_cast<QFileSystemModel *>(box->completer()->model()) : nullptr;
        EXPECT_NE(model, nullptr);
        if (!model)
            return int(QDialog::Rejected);
        // Typed as the brewer types a path, a folder at a time, each listed by the box's
        // completion before the next is typed; then the start of the database's name.
        QStringList listed;
        QObject::connect(model, &QFileSystemModel::directoryLoaded, model,
                         [&listed](const QString &folder) { listed << folder; });
        box->clear();
        QString folder = QStringLiteral("/");
        QTest::keyClicks(box, folder);
        ListUntil(*model, [&] { return listed.contains(folder); });
        for (const QString &name : DataFolder().split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            QTest::keyClicks(box, name + QLatin1Char('/'));
            folder = QDir(folder).filePath(name);
            ListUntil(*model, [&] { return listed.contains(folder); });
        }
        QTest::keyClicks(box, QStringLiteral("Malt"));
        EXPECT_EQ(box->completer()->currentCompletion(), UserDatabasePath());
        typed = true;
        EXPECT_EQ(OtherProgramWrites(), kLocked);
        return int(QDialog::Rejected);
    };
    main->NewDocumentWindow();
    main->mnuFilePrint->trigger();
    EXPECT_TRUE(typed);
    EXPECT_EQ(OtherProgramWrites(), kLocked);
    SaveNewRecipe(QStringLiteral("Saved After"));
}

INSTANTIATE_TEST_SUITE_P(Locks, DatabaseRefusedTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "PlainLocks" : "DescriptionLocks");
                         });

} // namespace
