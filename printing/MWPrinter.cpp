#include "printing/MWPrinter.h"

#include "core/FileInPlace.h"
#include "platform/AppError.h"
#include "printing/FaceStandIns.h"
#include "printing/WholePdf.h"

#include <QFontMetricsF>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int NearestEven(double v)
{
    if (!std::isfinite(v))
        return 0;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return int(std::nearbyint(std::clamp(v, lo, hi)));
}

QPen CosmeticPen(ColorNumber c)
{
    QPen pen(ColorFromNumber(c));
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
    Abandon();
}

int MWPrinter::DeviceUnits(double inches, int resolution)
{
    return NearestEven(inches * resolution);
}

int MWPrinter::FontPixelHeight(int points, int resolution)
{
    return NearestEven(double(resolution) / 72.0 * points);
}

bool PdfFileRefusedInWords(FileInPlace::Refusal refused, bool throughLinks)
{
    return refused == FileInPlace::Refusal::RecipeDatabase
           || (refused == FileInPlace::Refusal::LeadsNowhere && throughLinks);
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

void MWPrinter::BeginDoc(QPrinter &printer, const QString &docName, double &pageWidth, double &pageHeight)
{
    Abandon();
    m_printer = &printer;
    printer.setDocName(docName);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString given = printer.outputFileName();
        m_file.emplace(given, QByteArrayLiteral(".pdf"));
        const FileInPlace::Refusal refused = m_file->Refused();
        if (refused != FileInPlace::Refusal::None) {
            const QString reason = m_file->Reason();
            const bool said = PdfFileRefusedInWords(refused, m_file->ThroughLinks());
            m_file.reset();
            if (said)
                throw PdfFileRefusal(given, reason);
            Raise("StartDoc");
        }
        m_given = given;
        printer.setOutputFileName(m_file->WorkingPath());
    }
    if (!m_painter.begin(&printer)) {
        DropPartialFile();
        Raise("StartDoc");
    }
    m_font = PrinterFont();
    m_fontChanged = true;
    m_color = 0;
    m_painter.setPen(CosmeticPen(0));
    m_painter.setBrush(ColorFromNumber(0));
    m_position = QPoint();
    m_dpiX = printer.logicalDpiX();
    m_dpiY = printer.logicalDpiY();
    if (m_dpiX <= 0 || m_dpiY <= 0) {
        Abandon();
        Raise("GetDeviceCaps");
    }
    pageWidth = double(printer.width()) / m_dpiX;
    pageHeight = double(printer.height()) / m_dpiY;
}

void MWPrinter::FinishDoc()
{
    RequireActive("EndPage");
    const bool ended = m_painter.end() && m_printer->printerState() != QPrinter::Error;
    if (!m_file) {
        if (!ended)
            Raise("EndDoc");
        return;
    }
    m_printer->setOutputFileName(m_given);
    const bool placed = ended && WholePdf(m_file->WorkingPath()) && m_file->PutInPlace();
    const QString refusal = m_file->Refused() == FileInPlace::Refusal::RecipeDatabase ? m_file->Reason() : QString();
    m_file.reset();
    if (placed)
        return;
    if (!refusal.isEmpty())
        throw PdfFileRefusal(m_given, refusal);
    Raise("EndDoc");
}

void MWPrinter::KillDoc()
{
    RequireActive("AbortDoc");
    const bool ownFile = m_file.has_value();
    // PDF output cannot always be aborted by Qt; dropping the working file does it instead.
    const bool aborted = m_printer->abort() || ownFile;
    m_painter.end();
    DropPartialFile();
    if (!aborted)
        Raise("AbortDoc");
}

void MWPrinter::NewPage()
{
    RequireActive("EndPage");
    if (!m_printer->newPage())
        Raise("StartPage");
    m_position = QPoint();
}

void MWPrinter::Abandon()
{
    if (m_painter.isActive()) {
        m_printer->abort();
        m_painter.end();
    }
    DropPartialFile();
}

void MWPrinter::DropPartialFile()
{
    if (!m_file)
        return;
    m_file.reset();
    if (m_printer)
        m_printer->setOutputFileName(m_given);
}

void MWPrinter::MarkFont(bool changed)
{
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
    m_painter.setPen(CosmeticPen(c));
    m_painter.setBrush(ColorFromNumber(c));
}

void MWPrinter::Color(ColorNumber c)
{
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
    const QFontMetricsF metrics(m_painter.font(), m_painter.device());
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
    m_painter.drawRect(QRect(topLeft, bottomRight - QPoint(1, 1)));
    ApplyColor(m_color);
}

void MWPrinter::TextOut(const QString &caption, double x, double y)
{
    RequireActive("TextOut");
    RealizeFont();
    const QPoint at = Device(x, y);
    const QFontMetricsF metrics(m_painter.font(), m_painter.device());
    m_painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), caption);
}
