// The names no PDF or report file can be written under (tests/support/UnwritableNames.h),
// given to the printer's PDF job and to a report replaced or appended to: each is refused in
// the words the export uses too, and nothing is written or left. (The print dialog's own
// check of them: PrintDialogChecksTest.cpp; the export's: tests/library.)
#include "UnwritableNames.h"
#include "ReportTestSupport.h"
#include "ToldInChild.h"

#include "core/FileInPlace.h"
#include "platform/MessageBox.h"
#include "printing/MWPrinter.h"
#include "printing/ReportFile.h"

#include <QPrinter>
#include <QTemporaryDir>

#include <chrono>

namespace {

using namespace std::chrono_literals;

class UnwritableNamesTest : public ReportTest
{
protected:
    // What a report of "Pale Ale" to path said, box after box.
    QString Report(const QString &path, bool append)
    {
        ReportFormat format = LoadReportFormat(rtText);
        format.Append = append;
        SaveReportFormat(rtText, format);
        QStringList told;
        const MessageResponder previous = SetMessageResponder([&](const MessageRequest &box) {
            told << box.text;
            return vbOK;
        });
        const bool written = WriteReportFile(db, path, rtText, {QStringLiteral("Pale Ale")}, ReportUnits());
        SetMessageResponder(previous);
        return written ? QStringLiteral("(written)") : told.join(QLatin1Char('\n'));
    }
    // What a PDF job to path said.
    static QString Pdf(const QString &path)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        MWPrinter job;
        try {
            double width = 0, height = 0;
            job.BeginDoc(printer, QStringLiteral("Pale Ale"), width, height);
            job.TextOut(QStringLiteral("Pale Ale"), 1, 1);
            job.FinishDoc();
        } catch (const AppError &e) {
            return e.description();
        }
        return QStringLiteral("(written)");
    }
};

TEST_F(UnwritableNamesTest, APdfAndAReportEitherWayAreRefusedInTheExportsWordsAndLeaveNothing)
{
    AddPaleAle();
    for (const UnwritableName &c : UnwritableNames()) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir root;
        const QString in = MakeUnwritableNames(root.path());
        const QStringList before = TreeOf(root.path());
        const QString path = c.Path(in), reason = c.Reason(in);
        EXPECT_EQ(Pdf(path), CannotWriteText(path, reason));
        EXPECT_EQ(TreeOf(root.path()), before);
        const QString refused = QStringLiteral("Could not create report file \"%1\":\r\n%2").arg(path, reason);
        EXPECT_EQ(Report(path, false), refused);
        EXPECT_EQ(TreeOf(root.path()), before);
        // Appended to: in a child, which a FIFO would keep waiting in its open.
        EXPECT_EQ(ToldInChild([&] { return std::optional<QString>(Report(path, true)); }, 60s), refused);
        EXPECT_EQ(TreeOf(root.path()), before);
    }
}

} // namespace
