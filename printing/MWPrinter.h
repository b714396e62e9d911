#pragma once
// Draws one print job on a QPrinter. Callers place everything in inches from the
// top-left corner of the printable area; the class turns inches into device dots,
// keeps the job's font and colour, makes a new font only when an attribute really
// changed, and turns every failure Qt reports into the printer error
// "Printer Error Occurred (<call>)" (an AppError from "MWPrinter").
//
// A printer set to a PDF file is drawn on by a PDF writer of the job's own, with the
// printer's page, resolution, colour mode, title, creator and PDF version: Qt's engine
// keeps a failed write of its output for the life of its printer, which the main window
// keeps for the run, so one failed PDF would make every later one fail. The writer's
// output is a file written in place (core/FileInPlace.h), which takes the name only when
// the job finishes with every byte written and synced: a failed or abandoned job leaves
// nothing beside the name, and an earlier file of that name stays as it was. The writer's
// device keeps why a write failed, so a failure is told in words with its reason, as a
// file that cannot be made or a name that is refused is: 'Could not write "<file>":
// <reason>' (the system's reason, "It is the recipe database.", or the link's).
#include "core/FileInPlace.h"
#include "platform/AppError.h"
#include "platform/Colors.h"
#include "platform/DescriptorOutput.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QPdfWriter;
class QPrinter;

// The number every printer error carries.
constexpr int PrinterErrorNumber = int(ErrorCode::PrinterFailed);

// The printer error that refuses the PDF file named file: 'Could not write "<file>": <reason>'.
AppError PdfFileRefusal(const QString &file, const QString &reason);

// Face, size in points and style of the job's text.
struct PrinterFont {
    QString Family = QStringLiteral("Times New Roman");
    int Size = 12;
    bool Bold = false;
    bool Italic = false;
    bool operator==(const PrinterFont &) const = default;
};

class MWPrinter
{
public:
    MWPrinter();
    // Ends an unfinished job as an abandoned one (its working file is removed).
    ~MWPrinter();
    MWPrinter(const MWPrinter &) = delete;
    MWPrinter &operator=(const MWPrinter &) = delete;

    // Starts the document named docName and its first page on printer (which must stay
    // alive until the job ends) and returns the printable width and height in inches.
    // Resets the font to 12-point Times New Roman and the colour to black.
    void BeginDoc(QPrinter &printer, const QString &docName, double &pageWidth, double &pageHeight);
    // Ends the last page and the document.
    void FinishDoc();
    // Abandons the document: nothing of it is printed or kept.
    void KillDoc();
    // Ends the page and starts the next one; the current position goes to (0, 0).
    void NewPage();

    // Font setters only mark the font; it is made at the next measuring or drawing call.
    void FontSize(int sz);
    void FontBold(bool b);
    void FontItalic(bool i);
    // The face name as given, letter case included (another case is another font).
    void FontFamily(const QString &f);
    PrinterFont Font() const { return m_font; }
    void SetFont(const PrinterFont &font);
    // Colour of text, lines and fills.
    void Color(ColorNumber c);
    ColorNumber CurrentColor() const { return m_color; }

    // Width and height, in inches, of text in the current font.
    QSizeF GetTextSize(const QString &text);
    void MoveTo(double x, double y);
    // A line from the current position in the current colour, one device dot thick.
    void LineTo(double x, double y);
    // A rectangle filled and outlined in color; the current colour stays as it was.
    void Box(double left, double top, double right, double bottom, ColorNumber color);
    // Draws caption with the top-left corner of its first character cell at (x, y).
    void TextOut(const QString &caption, double x, double y);

    int ResolutionX() const { return m_dpiX; }
    int ResolutionY() const { return m_dpiY; }
    // The font made last, and how many fonts the job has made.
    const QFont &RealizedFont() const { return m_realized; }
    int FontsMade() const { return m_fontsMade; }
    // How many texts it has measured (GetTextSize): what laying out a sheet costs.
    int TextsMeasured() const { return m_textsMeasured; }

    // Inches as device dots: the nearest whole number, halves to even.
    static int DeviceUnits(double inches, int resolution);
    // Pixel height of a font of `points` at `resolution` dots per inch.
    static int FontPixelHeight(int points, int resolution);

private:
    void RealizeFont();
    void MarkFont(bool changed);
    // Raises the printer error for `call` unless the job's painter is active.
    void RequireActive(const char *call) const;
    [[noreturn]] static void Raise(const char *call);
    QPoint Device(double x, double y) const;
    void ApplyColor(ColorNumber c);
    // Ends the painter of an unfinished job and drops its working file; never raises.
    void Abandon();
    void DropPdf();
    // A PDF file's job: its working file and the writer drawing into it; the printer error in
    // words of why the file cannot be written where it fails.
    void BeginPdf(QPrinter &printer, const QString &docName);
    void RequireWritten();
    // Drops the PDF of a job that has ended and raises. The reason is a copy: it may be the
    // working file's own, which goes with the PDF.
    [[noreturn]] void RefusePdf(QString reason);
    QColor Shade(ColorNumber c) const;

    QPrinter *m_printer = nullptr;
    QPainter m_painter;
    int m_dpiX = 0;
    int m_dpiY = 0;
    PrinterFont m_font;
    bool m_fontChanged = true;
    QFont m_realized;
    int m_fontsMade = 0;
    int m_textsMeasured = 0;
    ColorNumber m_color = 0;
    QPoint m_position;
    bool m_gray = false; // colours drawn as greys
    QString m_given;     // the PDF file the job is for, as named
    std::optional<FileInPlace> m_file;          // where it is written until it is finished
    std::optional<DescriptorOutput> m_output;   // into the working file
    std::unique_ptr<QPdfWriter> m_pdf;          // draws the PDF
};
