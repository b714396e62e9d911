// The PDF file File > Print writes, through the real print dialog, as the report and the
// export write their files: a new file with the mode the umask gives, a file printed over
// keeping its mode and group, a link written through to the file it leads to and left a
// link, a name that leads nowhere or to the recipe database refused in the export's words,
// and nothing half-written under the name after a failure. The dialog's own checks of the
// name (a folder, a file it cannot make, a file there to replace) look at the file written.
#include "FileGroups.h"
#include "FileSizeLimit.h"
#include "PrintTestSupport.h"
#include "PrintThroughDialog.h"
#include "TestFiles.h"
#include "UmaskFor.h"

#include "platform/Colors.h"
#include "printing/MWPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMarginsF>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

class PdfFileTest : public PrintThroughDialog
{
protected:
    PdfFileTest()
    {
        sheets = dir.filePath(QStringLiteral("sheets"));
        elsewhere = dir.filePath(QStringLiteral("real"));
        QDir().mkpath(sheets);
        QDir().mkpath(elsewhere);
    }

    static mode_t Mode(const QString &path)
    {
        struct stat info {
        };
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    // An earlier sheet of that mode and group at path; none where mode is 0.
    static void Earlier(const QString &path, mode_t mode, gid_t group = ::getegid())
    {
        QFile::remove(path);
        if (mode == 0)
            return;
        WriteFile(path, "earlier sheet");
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid_t(-1), group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    // Every entry of folder, hidden ones (working files) too.
    static QStringList Entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
    static QString Refused(const QString &file, const QString &reason)
    {
        return QStringLiteral("Error:\r\nCould not write \"%1\": %2 (%3)").arg(file, reason).arg(PrinterErrorNumber);
    }
    // The toolkit's question before it lets a file be replaced.
    static QString Replace(const QString &file)
    {
        return QStringLiteral("%1 already exists.\nDo you want to overwrite it?").arg(file);
    }

    QString sheets, elsewhere;
};

// A new PDF gets the mode the umask gives, as any file a program makes for the brewer, and
// the group the system gives it (the writer's here); one printed over keeps its own mode,
// whatever the umask, and its group: a sheet in a shared group's folder stays the group's to
// write.
TEST_F(PdfFileTest, APdfHasTheModeAndGroupOfTheFileItReplacesOrTheOnesANewFileGets)
{
    frmDocument &pale = Recipe(QStringLiteral("Cascade Pale Ale"));
    const QString path = sheets + QStringLiteral("/sheet.pdf");
    const gid_t own = ::getegid(), other = GivableGroup();
    const struct {
        const char *name;
        mode_t umask;
        mode_t before; // 0: no file yet
        gid_t group;   // of the file before, where there is one, and after
        mode_t after;
    } cases[] = {
        {"a new file, umask 022", 022, 0, own, 0644},
        {"a new file, umask 077", 077, 0, own, 0600},
        {"a new file, umask 002", 002, 0, own, 0664},
        {"over a 0644 file, umask 077", 077, 0644, own, 0644},
        {"over a 0664 file of another group, umask 022", 022, 0664, other, 0664},
        {"over a 0600 file, umask 022", 022, 0600, own, 0600},
        {"over a 0640 file of another group, umask 002", 002, 0640, other, 0640},
    };
    PrinterSetup setup;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Earlier(path, c.before, c.group));
        {
            UmaskFor mask(c.umask);
            Print(pale, setup, path);
        }
        EXPECT_EQ(Mode(path), c.after);
        EXPECT_EQ(GroupOf(path), c.group);
        EXPECT_TRUE(FileBytes(path).startsWith("%PDF"));
        EXPECT_EQ(Entries(sheets), QStringList{QStringLiteral("sheet.pdf")});
    }
}

// A name that is a link is written through: the sheet takes the place of the file the last
// link leads to, in that file's folder and with its mode and group (not a link's), and every
// link stays as it was; a
// link to a file not there yet, in a folder that is, makes that file (the dialog's check of
// the name, which makes the file and removes it again, took the link away). A file there is
// replaced after the dialog's question, which names it.
TEST_F(PdfFileTest, APdfIsWrittenThroughLinksToTheFileTheyLeadTo)
{
    frmDocument &pale = Recipe(QStringLiteral("Cascade Pale Ale"));
    const QString target = elsewhere + QStringLiteral("/target.pdf");
    const QString link = sheets + QStringLiteral("/link.pdf"), between = sheets + QStringLiteral("/between.pdf");
    const gid_t own = ::getegid(), other = GivableGroup();
    const struct {
        const char *name;
        std::vector<LinkAt> links;
        mode_t before; // of the target; 0: none yet
        gid_t group;   // of the target before, where there is one, and after
        mode_t after;
    } cases[] = {
        {"a link, over a 0644 file", {{target, link}}, 0644, own, 0644},
        {"a relative link, over a 0640 file", {{QStringLiteral("../real/target.pdf"), link}}, 0640, own, 0640},
        {"a link to a link, over a 0664 file of another group",
         {{target, between}, {QStringLiteral("between.pdf"), link}},
         0664,
         other,
         0664},
        {"a link to a file not there yet", {{target, link}}, 0, own, 0644},
        {"a link to a link to a file not there yet",
         {{target, between}, {QStringLiteral("between.pdf"), link}},
         0,
         own,
         0644},
    };
    PrinterSetup setup;
    UmaskFor mask(022);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Earlier(target, c.before, c.group));
        ASSERT_NO_FATAL_FAILURE(MakeLinks(c.links));
        Print(pale, setup, link);
        EXPECT_EQ(press.qtBoxes, c.before ? QStringList{Replace(target)} : QStringList());
        for (const LinkAt &l : c.links) {
            EXPECT_EQ(LinkText(l.Path), QFile::encodeName(l.Text)) << "the link was replaced";
            ASSERT_TRUE(QFile::remove(l.Path));
        }
        EXPECT_TRUE(QFileInfo(target).isFile());
        EXPECT_TRUE(FileBytes(target).startsWith("%PDF"));
        EXPECT_EQ(Mode(target), c.after);
        EXPECT_EQ(GroupOf(target), c.group);
        EXPECT_EQ(Entries(sheets), QStringList());
        EXPECT_EQ(Entries(elsewhere), QStringList{QStringLiteral("target.pdf")});
    }
    // The next print proposes the name given, not where it led.
    Print(pale, setup, std::nullopt);
    EXPECT_EQ(proposed.last(), link);
}

// A link that leads into no folder, or a name that leads to the recipe database, is refused
// in the words an export uses as Print is clicked, before the dialog's own check of the name
// opens anything; the dialog stays open for another name, and every link stays as it was.
TEST_F(PdfFileTest, ANameThatLeadsNowhereOrToTheRecipeDatabaseIsRefusedInTheExportsWords)
{
    UseDatabaseCopy();
    const QString database = dir.filePath(QStringLiteral("Maltwright.db"));
    const QByteArray databaseBytes = FileBytes(database);
    frmDocument &pale = Recipe(QStringLiteral("Cascade Pale Ale"));
    const QString link = sheets + QStringLiteral("/link.pdf"), other = sheets + QStringLiteral("/other.pdf");
    const QString never = dir.filePath(QStringLiteral("never")), into = never + QStringLiteral("/sheet.pdf");
    const struct {
        const char *name;
        std::vector<LinkAt> links;
        QString reason;
    } cases[] = {
        {"a link into a folder not there",
         {{into, link}},
         QStringLiteral("It is a link to \"%1\", and the folder \"%2\" does not exist.").arg(into, never)},
        {"a link to a link into a folder not there",
         {{into, other}, {QStringLiteral("other.pdf"), link}},
         QStringLiteral("It is a link to \"%1\", and the folder \"%2\" does not exist.").arg(into, never)},
        {"links in a circle",
         {{QStringLiteral("other.pdf"), link}, {QStringLiteral("link.pdf"), other}},
         QStringLiteral("It is a link, and the links it leads through go round in a circle.")},
        {"the recipe database through a link", {{database, link}}, QStringLiteral("It is the recipe database.")},
        {"the recipe database through a link to a link",
         {{database, other}, {QStringLiteral("other.pdf"), link}},
         QStringLiteral("It is the recipe database.")},
    };
    PrinterSetup setup;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(MakeLinks(c.links));
        {
            ScriptedMessages boxes;
            boxes.expect(Refused(link, c.reason), vbOK, QStringLiteral("Error During Print Job"));
            Print(pale, setup, link, PrintResult::Cancelled);
        }
        EXPECT_TRUE(press.stayedOpen);
        EXPECT_EQ(press.nameLeft, link);
        EXPECT_EQ(press.qtBoxes, QStringList());
        for (const LinkAt &l : c.links) {
            EXPECT_EQ(LinkText(l.Path), QFile::encodeName(l.Text)) << "the link was replaced";
            ASSERT_TRUE(QFile::remove(l.Path));
        }
        EXPECT_FALSE(QFileInfo::exists(never));
        EXPECT_EQ(Entries(sheets), QStringList());
    }
    EXPECT_EQ(FileBytes(database), databaseBytes);
    EXPECT_EQ(Entries(dir.path()), (QStringList{"home", "Maltwright.db", "real", "sheets"}));
}

// The dialog's own checks of the name stay, made on the file the sheet is written to: the file
// a link leads to, and a relative name's file in the home folder, where it is printed (not in
// the current folder, the program's). A file there is replaced only after a Yes; the dialog
// stays open with the name given. A folder, or a file in a folder not there, is refused by
// the program's check before them (PrintDialogChecksTest.cpp), in the printer's words.
TEST_F(PdfFileTest, TheDialogsOwnChecksLookAtTheFileTheSheetIsWrittenTo)
{
    frmDocument &pale = Recipe(QStringLiteral("Cascade Pale Ale"));
    const QString sheet = sheets + QStringLiteral("/sheet.pdf"), inHome = home + QStringLiteral("/sheet.pdf");
    const QString target = elsewhere + QStringLiteral("/target.pdf"), link = sheets + QStringLiteral("/link.pdf");
    const QString never = dir.filePath(QStringLiteral("never")), inNever = never + QStringLiteral("/sheet.pdf");
    MakeLinks({{target, link}});
    const struct {
        const char *name;
        QString typed;
        QString earlier; // a file there before
        QMessageBox::StandardButton answer;
        QString asked;   // by the toolkit
        QString printed; // none where the dialog stayed open
        QString refused; // by the program, before the toolkit looks
    } cases[] = {
        {"a folder",
         sheets,
         {},
         QMessageBox::Ok,
         {},
         {},
         Refused(sheets, QStringLiteral("It is a folder, not a file."))},
        {"a file in a folder not there",
         inNever,
         {},
         QMessageBox::Ok,
         {},
         {},
         Refused(inNever, QStringLiteral("The folder \"%1\" does not exist.").arg(never))},
        {"a file there, kept", sheet, sheet, QMessageBox::No, Replace(sheet), {}, {}},
        {"a file there, replaced", sheet, sheet, QMessageBox::Yes, Replace(sheet), sheet, {}},
        {"a link to a file there, kept", link, target, QMessageBox::No, Replace(target), {}, {}},
        {"a link to a file there, replaced", link, target, QMessageBox::Yes, Replace(target), target, {}},
        {"a relative name, a file there in the home folder",
         QStringLiteral("sheet.pdf"),
         inHome,
         QMessageBox::Yes,
         Replace(inHome),
         inHome,
         {}},
    };
    PrinterSetup setup;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.earlier.isEmpty())
            ASSERT_NO_FATAL_FAILURE(Earlier(c.earlier, 0644));
        press.answer = c.answer;
        {
            ScriptedMessages boxes;
            if (!c.refused.isEmpty())
                boxes.expect(c.refused, vbOK, QStringLiteral("Error During Print Job"));
            Print(pale, setup, c.typed, c.printed.isEmpty() ? PrintResult::Cancelled : PrintResult::Printed);
        }
        EXPECT_EQ(press.qtBoxes, c.asked.isEmpty() ? QStringList() : QStringList{c.asked});
        EXPECT_EQ(press.stayedOpen, c.printed.isEmpty());
        EXPECT_EQ(press.nameLeft, c.printed.isEmpty() ? c.typed : QString());
        if (!c.earlier.isEmpty())
            EXPECT_EQ(FileBytes(c.earlier).startsWith("%PDF"), c.earlier == c.printed);
        EXPECT_EQ(LinkText(link), QFile::encodeName(target));
        EXPECT_FALSE(QFileInfo::exists(never));
        EXPECT_EQ(Entries(programFolder), QStringList());
        if (!c.earlier.isEmpty())
            ASSERT_TRUE(QFile::remove(c.earlier));
    }
    EXPECT_EQ(Entries(sheets), QStringList{QStringLiteral("link.pdf")});
    EXPECT_EQ(Entries(elsewhere), QStringList());
}

// A print that fails leaves nothing half-written under the name: the file printed over, by
// its name or through a link, keeps its contents and its mode, and no working file stays.
TEST_F(PdfFileTest, AFailedPrintLeavesTheFileAsItWas)
{
    frmDocument &pale = Recipe(QStringLiteral("Cascade Pale Ale"));
    const QString target = elsewhere + QStringLiteral("/target.pdf"), link = sheets + QStringLiteral("/link.pdf");
    MakeLinks({{target, link}});
    PrinterSetup setup;
    for (const QString &name : {target, link}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NO_FATAL_FAILURE(Earlier(target, 0644));
        {
            ScriptedMessages boxes;
            boxes.expect(Refused(name, QStringLiteral("File too large")), vbOK,
                         QStringLiteral("Error During Print Job"));
            FileSizeLimit full(4096);
            Print(pale, setup, name, PrintResult::Failed);
        }
        EXPECT_EQ(FileBytes(target), QByteArray("earlier sheet"));
        EXPECT_EQ(Mode(target), 0644u);
        EXPECT_EQ(Entries(elsewhere), QStringList{QStringLiteral("target.pdf")});
        EXPECT_EQ(Entries(sheets), QStringList{QStringLiteral("link.pdf")});
        EXPECT_EQ(LinkText(link), QFile::encodeName(target));
    }
}

// A print after one the disk had no room for, in the same run, writes its PDF whole, with the
// page and colour mode the brewer chose kept: the main window keeps one printer for the run,
// and Qt's PDF engine would keep the failed write for the life of that printer.
TEST_F(PdfFileTest, APrintAfterAFailedOneWritesItsPdfWholeWithTheSettingsChosen)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    frmDocument &pale = Recipe(QStringLiteral("Cascade Pale Ale"));
    // A colour box in a strong red, as the recipe window keeps its swatch.
    const ColorNumber red = RGBNumber(200, 40, 20);
    Inside(pale).Shape1->setProperty("FillColor", uint(red));
    PrinterSetup setup;
    setup.Obtained = true; // as chosen in an earlier dialog, which opens on them
    setup.Printer().setOutputFormat(QPrinter::PdfFormat);
    setup.Printer().setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape,
                                              QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    setup.Printer().setColorMode(QPrinter::GrayScale);
    const QString failed = sheets + QStringLiteral("/failed.pdf"), next = elsewhere + QStringLiteral("/next.pdf");
    {
        ScriptedMessages boxes;
        boxes.expect(Refused(failed, QStringLiteral("File too large")), vbOK, QStringLiteral("Error During Print Job"));
        FileSizeLimit full(4096);
        Print(pale, setup, failed, PrintResult::Failed);
    }
    EXPECT_EQ(Entries(sheets), QStringList());
    Print(pale, setup, next);
    const QByteArray bytes = FileBytes(next);
    ASSERT_TRUE(bytes.startsWith("%PDF")) << bytes.size();
    ASSERT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    // A5 across, in whole points.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 (\\d+)[.\\d]* (\\d+)[.\\d]*\\]"))
            .match(QString::fromLatin1(bytes));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_EQ(box.captured(1).toInt(), 595);
    EXPECT_EQ(box.captured(2).toInt(), 420);
    // Every pixel grey, the colour box's too: in the grey of its red.
    const QString image = dir.filePath(QStringLiteral("next"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-f"),
                                              QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                              QStringLiteral("-png"), QStringLiteral("-singlefile"), next, image});
    ASSERT_TRUE(render.waitForFinished(60000) && render.exitCode() == 0);
    const QImage page(image + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height());
    const int boxGrey = qGray(ColorFromNumber(red).rgb());
    int coloured = 0, dark = 0, boxGreys = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            coloured += qMax(qAbs(c.red() - c.green()), qAbs(c.green() - c.blue())) > 2;
            dark += c.lightness() < 128;
            boxGreys += qAbs(c.red() - boxGrey) <= 2 && qAbs(c.green() - boxGrey) <= 2 && qAbs(c.blue() - boxGrey) <= 2;
        }
    EXPECT_EQ(coloured, 0);
    EXPECT_GT(dark, 100);
    EXPECT_GE(boxGreys, 9); // the box, a few dots across at this resolution
    SKIP_WITHOUT_PDFTOTEXT();
    EXPECT_TRUE(PdfText(next).value_or(QString()).contains(QStringLiteral("Cascade Pale Ale")));
}

} // namespace
