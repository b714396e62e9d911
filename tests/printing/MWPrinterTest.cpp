// The printer wrapper: inches to device dots, lazily made fonts, the printer error, and
// PDF output that appears only when the job finishes with the whole file on the disk.
#include "FileSizeLimit.h"
#include "PrintTestSupport.h"
#include "TestFiles.h"

#include "platform/AppError.h"
#include "printing/MWPrinter.h"
#include "printing/WholePdf.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

    auto missingFolder = PdfPrinter(File("no such folder/sheet.pdf"));
    EXPECT_EQ(ErrorOf([&] { printer.BeginDoc(*missingFolder, "Lost", width, height); }),
              QStringLiteral("Printer Error Occurred (StartDoc)"));

    PageRefusingPrinter refusing(QPrinter::HighResolution);
    refusing.setOutputFileName(File("refused.pdf"));
    printer.BeginDoc(refusing, "Refused", width, height);
    EXPECT_EQ(ErrorOf([&] { printer.NewPage(); }), QStringLiteral("Printer Error Occurred (StartPage)"));
    printer.KillDoc();
    EXPECT_TRUE(FolderEntries().isEmpty()) << FolderEntries().join(", ").toStdString();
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

// Qt's PDF engine says nothing of a write that failed: a PDF counts as written only when it
// is whole, by its own cross-reference table. A disk that fills up during the job leaves
// the earlier file as it was and nothing beside it; and a PDF that lost bytes anywhere is
// told from a whole one.
TEST_F(MWPrinterTest, OnlyAWholePdfTakesTheName)
{
    const QString path = File("sheet.pdf");
    WriteFile(path, "earlier sheet");
    auto pdf = PdfPrinter(path);
    const auto print = [&] {
        printer.BeginDoc(*pdf, "Sheet", width, height);
        printer.TextOut("a whole sheet", 1, 1);
        printer.NewPage();
        printer.TextOut("page two", 1, 1);
        printer.FinishDoc();
    };
    {
        FileSizeLimit full(4096);
        EXPECT_EQ(ErrorOf(print), QStringLiteral("Printer Error Occurred (EndDoc)"));
    }
    EXPECT_EQ(FileBytes(path), QByteArray("earlier sheet"));
    EXPECT_EQ(FolderEntries(), QStringList{"sheet.pdf"});

    print();
    const QByteArray whole = FileBytes(path);
    ASSERT_GT(whole.size(), 4096);
    const qsizetype table = whole.lastIndexOf("\nxref\n") + 1;
    ASSERT_GT(table, 0);
    const auto without = [&](qsizetype at, qsizetype bytes) { return QByteArray(whole).remove(at, bytes); };
    const struct {
        const char *name;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"whole", whole, true},
        {"cut in half", whole.left(whole.size() / 2), false},
        {"without its last line", whole.chopped(6), false},
        {"a byte lost before the table", without(whole.size() / 3, 1), false},
        {"a row of the table lost", without(table + 30, 20), false},
        {"bytes lost within a row", without(table + 30, 7), false},
        {"the trailer lost", without(whole.lastIndexOf("trailer"), 8), false},
        {"empty", QByteArray(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.bytes);
        EXPECT_EQ(WholePdf(path), c.whole);
    }
    EXPECT_FALSE(WholePdf(File("none.pdf")));
}

} // namespace
