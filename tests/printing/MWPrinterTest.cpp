// The printer wrapper: inches to device dots, lazily made fonts, the printer error, and
// PDF output that appears only when the job finishes with the whole file on the disk, says
// why where it could not be written, and leaves the printer to print the next PDF whole.
#include "EmulatedPrinter.h"
#include "FileSizeLimit.h"
#include "PrintTestSupport.h"
#include "TestFiles.h"

#include "core/FileInPlace.h"
#include "core/WorkingFile.h"
#include "platform/AppError.h"
#include "printing/MWPrinter.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

QString ErrorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const AppError &e) {
        EXPECT_EQ(e.number(), PrinterErrorNumber);
        EXPECT_EQ(e.source(), QStringLiteral("MWPrinter"));
        return e.description();
    }
    return QString();
}

class MWPrinterTest : public ::testing::Test
{
protected:
    QString File(const QString &name) const { return dir.filePath(name); }
    QStringList FolderEntries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    MWPrinter printer;
    double width = 0, height = 0;
};

TEST_F(MWPrinterTest, FontsAreAskedForByTheirPixelHeightAtTheDeviceResolution)
{
    struct Case {
        int dpi, points, pixels;
    };
    for (const Case &c : {Case{600, 12, 100}, Case{600, 10, 83}, Case{600, 8, 67}, Case{300, 18, 75}})
        EXPECT_EQ(MWPrinter::FontPixelHeight(c.points, c.dpi), c.pixels) << c.points << " pt at " << c.dpi;

    auto pdf = PdfPrinter(File("a.pdf"), QSizeF(8.0, 11.0), 0.0, 600);
    printer.BeginDoc(*pdf, "Sizes", width, height);
    EXPECT_DOUBLE_EQ(width, 8.0);
    EXPECT_DOUBLE_EQ(height, 11.0);
    EXPECT_EQ(printer.ResolutionY(), 600);
    printer.FontSize(10);
    const QSizeF size = printer.GetTextSize("Mash");
    EXPECT_EQ(printer.RealizedFont().pixelSize(), 83);
    EXPECT_GT(size.width(), 0.2);
    EXPECT_GT(size.height(), 10.0 / 72.0);
    EXPECT_LT(size.height(), 14.0 / 72.0);
    printer.FinishDoc();
}

TEST_F(MWPrinterTest, AFontIsMadeOnceAtTheNextTextOperationAfterARealChange)
{
    auto pdf = PdfPrinter(File("fonts.pdf"));
    printer.BeginDoc(*pdf, "Fonts", width, height);
    printer.FontSize(12); // the size it has: the first text operation makes the font all the same
    printer.GetTextSize("x");
    EXPECT_EQ(printer.FontsMade(), 1);
    printer.FontBold(true);
    printer.FontItalic(true);
    printer.FontSize(14);
    EXPECT_EQ(printer.FontsMade(), 1);
    printer.TextOut("x", 1, 1);
    printer.GetTextSize("x");
    EXPECT_EQ(printer.FontsMade(), 2);
    printer.FontBold(true);
    printer.FontFamily("Times New Roman");
    printer.GetTextSize("x");
    EXPECT_EQ(printer.FontsMade(), 2);
    printer.FontFamily("times new roman"); // another letter case is another face name
    printer.GetTextSize("x");
    EXPECT_EQ(printer.FontsMade(), 3);
    printer.FinishDoc();
}

TEST_F(MWPrinterTest, TheNamedFacesDrawWithTheirStandIns)
{
    if (!QFontDatabase::families().contains(QStringLiteral("Liberation Serif")))
        GTEST_SKIP() << "fonts-liberation is not installed";
    auto pdf = PdfPrinter(File("faces.pdf"));
    printer.BeginDoc(*pdf, "Faces", width, height);
    const std::pair<const char *, const char *> faces[] = {{"Arial", "Liberation Sans"},
                                                           {"Times New Roman", "Liberation Serif"}};
    for (const auto &[face, standIn] : faces) {
        printer.FontFamily(QLatin1String(face));
        printer.GetTextSize("x");
        EXPECT_EQ(printer.RealizedFont().family(), QLatin1String(face));
        EXPECT_EQ(QFontInfo(printer.RealizedFont()).family(), QLatin1String(standIn)) << face;
    }
    printer.FinishDoc();
}

TEST_F(MWPrinterTest, FailuresRaiseThePrinterErrorNamingTheCall)
{
    struct Case {
        const char *call;
        std::function<void(MWPrinter &)> act;
    };
    const Case beforeBegin[] = {
        {"TextOut", [](MWPrinter &p) { p.TextOut("x", 1, 1); }},
        {"GetTextExtentPoint32", [](MWPrinter &p) { p.GetTextSize("x"); }},
        {"MoveToEx", [](MWPrinter &p) { p.MoveTo(1, 1); }},
        {"LineTo", [](MWPrinter &p) { p.LineTo(1, 1); }},
        {"Rectangle", [](MWPrinter &p) { p.Box(1, 1, 2, 2, 0); }},
        {"EndPage", [](MWPrinter &p) { p.NewPage(); }},
        {"EndPage", [](MWPrinter &p) { p.FinishDoc(); }},
        {"AbortDoc", [](MWPrinter &p) { p.KillDoc(); }},
    };
    for (const Case &c : beforeBegin) {
        MWPrinter fresh;
        EXPECT_EQ(ErrorOf([&] { c.act(fresh); }), QStringLiteral("Printer Error Occurred (%1)").arg(c.call));
    }

    // A PDF file that cannot be made is refused in words of why, not as a failed call.
    const QString lost = File("no such folder/sheet.pdf");
    auto missingFolder = PdfPrinter(lost);
    EXPECT_EQ(ErrorOf([&] { printer.BeginDoc(*missingFolder, "Lost", width, height); }),
              QStringLiteral("Could not write \"%1\": The folder \"%2\" does not exist.")
                  .arg(lost, File("no such folder")));
    EXPECT_TRUE(FolderEntries().isEmpty()) << FolderEntries().join(", ").toStdString();
}

// A printer of the system's that refuses a page, or fails at the job's end, raises the printer
// error of that call; a refused page's job is then aborted, as the sheet aborts it, and a job
// that printed whole is ended and never aborted.
TEST_F(MWPrinterTest, APrintersRefusedPageOrFailedEndRaisesThePrinterErrorOfThatCall)
{
    const struct {
        const char *name;
        PrinterFaults faults;
        QString said; // at the second page or the job's end
        PrinterJobs jobs;
    } cases[] = {
        {"printed whole", {}, {}, {2, 1, 0}},
        {"a page refused", {.RefuseNextPage = true}, QStringLiteral("Printer Error Occurred (StartPage)"), {1, 1, 1}},
        {"the job's end failed", {.FailEnd = true}, QStringLiteral("Printer Error Occurred (EndDoc)"), {2, 1, 0}},
        {"the printer in error after the job's end",
         {.ErrorAtEnd = true},
         QStringLiteral("Printer Error Occurred (EndDoc)"),
         {2, 1, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EmulatedPrinter device(c.faults);
        MWPrinter job;
        job.BeginDoc(device, "On paper", width, height);
        EXPECT_DOUBLE_EQ(width, 8.0);
        EXPECT_DOUBLE_EQ(height, 10.5);
        QString said;
        try {
            job.TextOut("page one", 1, 1);
            job.NewPage();
            job.TextOut("page two", 1, 1);
            job.Box(1, 2, 2, 3, 0x3366CC);
            job.FinishDoc();
        } catch (const AppError &e) {
            said = e.description();
            EXPECT_EQ(e.number(), PrinterErrorNumber);
            ErrorOf([&] { job.KillDoc(); });
        }
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(device.Jobs().Pages, c.jobs.Pages);
        EXPECT_EQ(device.Jobs().Ended, c.jobs.Ended);
        EXPECT_EQ(device.Jobs().Aborted, c.jobs.Aborted);
    }
    EXPECT_TRUE(FolderEntries().isEmpty());
}

TEST_F(MWPrinterTest, APdfTakesItsNameOnlyWhenTheJobFinishes)
{
    const QString path = File("sheet.pdf");
    WriteFile(path, "earlier sheet");
    auto pdf = PdfPrinter(path);

    printer.BeginDoc(*pdf, "Killed", width, height);
    printer.TextOut("half a sheet", 1, 1);
    printer.KillDoc();
    EXPECT_EQ(FileBytes(path), QByteArray("earlier sheet"));
    EXPECT_EQ(FolderEntries(), QStringList{"sheet.pdf"});
    EXPECT_EQ(pdf->outputFileName(), path);

    {
        MWPrinter abandoned; // a job never ended is given up with its printer object
        abandoned.BeginDoc(*pdf, "Abandoned", width, height);
        abandoned.TextOut("lost", 1, 1);
    }
    EXPECT_EQ(FileBytes(path), QByteArray("earlier sheet"));
    EXPECT_EQ(FolderEntries(), QStringList{"sheet.pdf"});

    printer.BeginDoc(*pdf, "Finished", width, height);
    printer.TextOut("a whole sheet", 1, 1);
    printer.NewPage();
    printer.TextOut("page two", 1, 1);
    printer.FinishDoc();
    EXPECT_TRUE(FileBytes(path).startsWith("%PDF"));
    EXPECT_EQ(FolderEntries(), QStringList{"sheet.pdf"});
    const std::optional<QString> text = PdfText(path);
    if (text) {
        EXPECT_TRUE(text->contains("a whole sheet"));
        EXPECT_TRUE(text->contains("page two"));
    }
}

// A PDF drawn whole but not put in place, its sync failing, is refused with the reason and
// never taken for printed: the earlier file keeps its contents with nothing beside it, where
// the working file had no name and where it had one.
TEST_F(MWPrinterTest, APdfThatCannotBePutInPlaceIsRefusedAndTheEarlierFileStays)
{
    const QString path = File("sheet.pdf");
    WriteFile(path, "earlier sheet");
    auto pdf = PdfPrinter(path);
    const auto failingSync = [](int) {
        errno = EIO;
        return -1;
    };
    for (const bool nameless : {true, false}) {
        SCOPED_TRACE(nameless ? "a working file without a name" : "a named working file");
        SetWorkingFileFeatures({.NamelessFiles = nameless, .Sync = failingSync});
        printer.BeginDoc(*pdf, "Unsynced", width, height);
        printer.TextOut("a whole sheet", 1, 1);
        const QString told = ErrorOf([&] { printer.FinishDoc(); });
        SetWorkingFileFeatures({});
        EXPECT_EQ(told, QStringLiteral("Could not write \"%1\": Input/output error").arg(path));
        EXPECT_EQ(FileBytes(path), QByteArray("earlier sheet"));
        EXPECT_EQ(FolderEntries(), QStringList{"sheet.pdf"});
    }
}

// A PDF the disk has no room for, whether a page or the end of the job finds it full, is
// refused with the system's reason; the earlier file stays as it was with nothing beside it,
// and the same printer, as the main window keeps it for the run, prints the next PDF whole
// with its page as set (Qt's own engine keeps a failed write for the life of its printer).
TEST_F(MWPrinterTest, APdfTheDiskHasNoRoomForIsRefusedWithItsReasonAndTheNextIsWhole)
{
    const QString path = File("sheet.pdf");
    WriteFile(path, "earlier sheet");
    auto pdf = PdfPrinter(path, QSizeF(5.5, 8.5), 0.5);
    const QString noRoom = QStringLiteral("Could not write \"%1\": File too large").arg(path);
    const auto page = [&](int n) {
        for (int line = 0; line < 30; ++line)
            printer.TextOut(QStringLiteral("Page %1, line %2 of a sheet the disk fills up with").arg(n).arg(line), 0.5,
                            0.2 * line);
    };
    {
        FileSizeLimit full(4096);
        // At the end of a short job.
        printer.BeginDoc(*pdf, "Short", width, height);
        page(1);
        EXPECT_EQ(ErrorOf([&] { printer.FinishDoc(); }), noRoom);
        EXPECT_EQ(FileBytes(path), QByteArray("earlier sheet"));
        EXPECT_EQ(FolderEntries(), QStringList{"sheet.pdf"});
        // At a page of a long one, which the sheet then aborts.
        printer.BeginDoc(*pdf, "Long", width, height);
        QString told;
        for (int n = 1; n <= 400 && told.isEmpty(); ++n) {
            page(n);
            told = ErrorOf([&] { printer.NewPage(); });
        }
        EXPECT_EQ(told, noRoom);
        printer.KillDoc();
        EXPECT_EQ(FileBytes(path), QByteArray("earlier sheet"));
        EXPECT_EQ(FolderEntries(), QStringList{"sheet.pdf"});
    }
    MWPrinter next;
    next.BeginDoc(*pdf, "Next", width, height);
    EXPECT_DOUBLE_EQ(width, 4.5);
    EXPECT_DOUBLE_EQ(height, 7.5);
    for (int n = 1; n <= 60; ++n) {
        next.TextOut(QStringLiteral("Whole page %1").arg(n), 0.5, 0.5);
        if (n < 60)
            next.NewPage();
    }
    next.FinishDoc();
    EXPECT_EQ(FolderEntries(), QStringList{"sheet.pdf"});
    ASSERT_TRUE(FileBytes(path).startsWith("%PDF"));
    SKIP_WITHOUT_PDFTOTEXT();
    const QString text = PdfText(path).value_or(QString());
    EXPECT_TRUE(text.contains("Whole page 1\n")) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains("Whole page 60\n"));
    EXPECT_EQ(text.count(QLatin1Char('\f')), 60);
}

} // namespace
