/*
 * Draws a print job on one of two devices: BeginDoc picks a job-owned PDF writer over a
 * FileInPlace working file, or the printer itself, and reads its dots per inch. Every drawing call
 * turns inches into dots through Device and DeviceUnits. Font setters only set m_fontChanged, and
 * RealizeFont builds the QFont at the next measuring or drawing call. FinishDoc, KillDoc and
 * Abandon end the painter before DropPdf releases the writer, its output and the working file.
 */
#include "printing/MWPrinter.h"

#include "core/FileInPlace.h"
#include "platform/AppError.h"
#include "printing/FaceStandIns.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Non-finite input gives 0; anything else is clamped to int's range and rounded by nearbyint,
// halves to even in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int NearestEven(double v)
{
    if (!std::isfinite(v))
        return 0;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return int(std::nearbyint(std::clamp(v, lo, hi)));
}

// Width 0 makes a cosmetic pen, one device dot wide at any resolution.
QPen CosmeticPen(const QColor &c)
{
    QPen pen(c);
    pen.setWidth(0);
    return pen;
}

} // namespace

MWPrinter::MWPrinter()
{
    InstallFaceStandIns();
}

MWPrinter::~MWPrinter()
{
    // Abandon never raises, so destroying a live job does not throw: a printer's job is aborted, a
    // PDF's working file dropped.
    Abandon();
}

int MWPrinter::DeviceUnits(double inches, int resolution)
{
    return NearestEven(inches * resolution);
}

int MWPrinter::FontPixelHeight(int points, int resolution)
{
    // A point is 1/72 inch: 12 points at 300 dpi is 300 / 72 * 12 = 50 pixels.
    return NearestEven(double(resolution) / 72.0 * points);
}

AppError PdfFileRefusal(const QString &file, const QString &reason)
{
    return AppError(PrinterErrorNumber, QStringLiteral("MWPrinter"), CannotWriteText(file, reason));
}

[[noreturn]] void MWPrinter::Raise(const char *call)
{
    throw AppError(PrinterErrorNumber, QStringLiteral("MWPrinter"),
                   QStringLiteral("Printer Error Occurred (%1)").arg(QLatin1String(call)));
}

void MWPrinter::RequireActive(const char *call) const
{
    if (!m_painter.isActive())
        Raise(call);
}

QPoint MWPrinter::Device(double x, double y) const
{
    return QPoint(DeviceUnits(x, m_dpiX), DeviceUnits(y, m_dpiY));
}

QColor MWPrinter::Shade(ColorNumber c) const
{
    const QColor color = ColorFromNumber(c);
    if (!m_gray)
        return color;
    // qGray weights red, green and blue into one brightness, so each colour keeps its lightness as
    // a grey.
    const int gray = qGray(color.rgb());
    return QColor(gray, gray, gray);
}

void MWPrinter::BeginPdf(QPrinter &printer, const QString &docName)
{
    const QString given = printer.outputFileName();
    m_file.emplace(given, QByteArrayLiteral(".pdf"));
    if (m_file->Refused() != FileInPlace::Refusal::None) {
        // The reason is copied before the reset, since it belongs to the FileInPlace being
        // dropped.
        const QString reason = m_file->Reason();
        m_file.reset();
        throw PdfFileRefusal(given, reason);
    }
    m_given = given;
    // The output writes into the working file's descriptor and the writer into the output, hence
    // this order; DropPdf releases them in reverse.
    m_output.emplace(m_file->Descriptor());
    m_pdf = std::make_unique<QPdfWriter>(&*m_output);
    m_pdf->setPageLayout(printer.pageLayout());
    m_pdf->setResolution(printer.resolution());
    m_pdf->setPdfVersion(printer.pdfVersion());
    m_pdf->setTitle(docName);
    m_pdf->setCreator(printer.creator());
    m_gray = printer.colorMode() == QPrinter::GrayScale;
}

void MWPrinter::BeginDoc(QPrinter &printer, const QString &docName, double &pageWidth, double &pageHeight)
{
    // A job still open on this object is abandoned first, so BeginDoc may follow an unfinished
    // job.
    Abandon();
    m_printer = &printer;
    printer.setDocName(docName);
    m_gray = false;
    // A PDF printer with no file name is drawn on as the printer itself; only BeginPdf sets
    // m_gray, so a printer job draws in colour.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        BeginPdf(printer, docName);
    // Drawn on: the job's PDF writer, or the printer.
    QPaintDevice *device = m_pdf ? static_cast<QPaintDevice *>(m_pdf.get()) : &printer;
    if (!m_painter.begin(device)) {
        DropPdf();
        Raise("StartDoc");
    }
    m_font = PrinterFont();
    m_fontChanged = true;
    m_color = 0;
    // Applied after begin: Color only applies a colour to an active painter.
    ApplyColor(0);
    m_position = QPoint();
    m_dpiX = device->logicalDpiX();
    m_dpiY = device->logicalDpiY();
    // A device with no resolution would make every inch zero dots and divide by zero below.
    if (m_dpiX <= 0 || m_dpiY <= 0) {
        Abandon();
        Raise("GetDeviceCaps");
    }
    // Dots over dots per inch: 2550 dots at 300 dpi is 8.5 inches.
    pageWidth = double(device->width()) / m_dpiX;
    pageHeight = double(device->height()) / m_dpiY;
}

void MWPrinter::RequireWritten()
{
    if (m_output && m_output->Error() != 0)
        throw PdfFileRefusal(m_given, m_output->errorString());
}

void MWPrinter::RefusePdf(QString reason)
{
    DropPdf();
    throw PdfFileRefusal(m_given, reason);
}

void MWPrinter::FinishDoc()
{
    RequireActive("EndPage");
    if (!m_pdf) {
        if (!m_painter.end() || m_printer->printerState() == QPrinter::Error)
            Raise("EndDoc");
        return;
    }
    // The painter ends before the flush so the writer has produced its last bytes; a failed flush
    // is told with the output's reason before a failed end raises EndDoc, and the file takes its
    // name only after both succeed.
    const bool ended = m_painter.end();
    if (!m_output->Flush())
        RefusePdf(m_output->errorString());
    if (!ended) {
        DropPdf();
        Raise("EndDoc");
    }
    if (!m_file->PutInPlace())
        RefusePdf(m_file->Reason());
    DropPdf();
}

void MWPrinter::KillDoc()
{
    RequireActive("AbortDoc");
    // A PDF is abandoned by dropping its working file; a printer's job is aborted.
    const bool aborted = m_pdf || m_printer->abort();
    m_painter.end();
    DropPdf();
    if (!aborted)
        Raise("AbortDoc");
}

void MWPrinter::NewPage()
{
    RequireActive("EndPage");
    const bool started = m_pdf ? m_pdf->newPage() : m_printer->newPage();
    // A write that failed during the page break is raised first, so its reason wins over
    // StartPage.
    RequireWritten();
    if (!started)
        Raise("StartPage");
    m_position = QPoint();
}

void MWPrinter::Abandon()
{
    if (m_painter.isActive()) {
        if (!m_pdf)
            m_printer->abort();
        m_painter.end();
    }
    DropPdf();
}

void MWPrinter::DropPdf()
{
    m_pdf.reset();
    m_output.reset();
    m_file.reset();
}

void MWPrinter::MarkFont(bool changed)
{
    // Only a real change marks the font, so setting a value it already has builds no new font and
    // adds nothing to FontsMade.
    if (changed)
        m_fontChanged = true;
}

void MWPrinter::FontSize(int sz)
{
    MarkFont(m_font.Size != sz);
    m_font.Size = sz;
}

void MWPrinter::FontBold(bool b)
{
    MarkFont(m_font.Bold != b);
    m_font.Bold = b;
}

void MWPrinter::FontItalic(bool i)
{
    MarkFont(m_font.Italic != i);
    m_font.Italic = i;
}

void MWPrinter::FontFamily(const QString &f)
{
    MarkFont(m_font.Family != f);
    m_font.Family = f;
}

void MWPrinter::SetFont(const PrinterFont &font)
{
    MarkFont(!(m_font == font));
    m_font = font;
}

void MWPrinter::RealizeFont()
{
    if (!m_fontChanged)
        return;
    QFont font(m_font.Family);
    // At least one pixel, so a size of zero or less still gives a usable font.
    font.setPixelSize(std::max(1, FontPixelHeight(m_font.Size, m_dpiY)));
    font.setWeight(m_font.Bold ? QFont::Bold : QFont::Normal);
    font.setItalic(m_font.Italic);
    m_painter.setFont(font);
    m_realized = font;
    ++m_fontsMade;
    m_fontChanged = false;
}

void MWPrinter::ApplyColor(ColorNumber c)
{
    const QColor shade = Shade(c);
    m_painter.setPen(CosmeticPen(shade));
    m_painter.setBrush(shade);
}

void MWPrinter::Color(ColorNumber c)
{
    // Before BeginDoc the colour is only stored, and BeginDoc sets it back to 0.
    if (c == m_color)
        return;
    m_color = c;
    if (m_painter.isActive())
        ApplyColor(c);
}

QSizeF MWPrinter::GetTextSize(const QString &text)
{
    RequireActive("GetTextExtentPoint32");
    RealizeFont();
    ++m_textsMeasured;
    const QFontMetricsF metrics(m_painter.font(), m_painter.device());
    // Measured on the painter's device, in dots, then divided by dots per inch into inches,
    // matching what TextOut draws.
    return QSizeF(metrics.horizontalAdvance(text) / m_dpiX, metrics.height() / m_dpiY);
}

void MWPrinter::MoveTo(double x, double y)
{
    RequireActive("MoveToEx");
    m_position = Device(x, y);
}

void MWPrinter::LineTo(double x, double y)
{
    RequireActive("LineTo");
    const QPoint to = Device(x, y);
    m_painter.drawLine(m_position, to);
    m_position = to;
}

void MWPrinter::Box(double left, double top, double right, double bottom, ColorNumber color)
{
    RequireActive("Rectangle");
    const QPoint topLeft = Device(left, top), bottomRight = Device(right, bottom);
    ApplyColor(color);
    // A QRect built from two corners includes the bottom-right one; taking one dot off makes right
    // and bottom exclusive, so boxes meeting at an edge do not overlap.
    m_painter.drawRect(QRect(topLeft, bottomRight - QPoint(1, 1)));
    ApplyColor(m_color);
}

void MWPrinter::TextOut(const QString &caption, double x, double y)
{
    RequireActive("TextOut");
    RealizeFont();
    const QPoint at = Device(x, y);
    const QFontMetricsF metrics(m_painter.font(), m_painter.device());
    // drawText puts the baseline at the point, so the ascent is added to put the top of the
    // character cell at y.
    m_painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), caption);
}
