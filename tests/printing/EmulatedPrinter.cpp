/*
 * Provides a QPrinter for tests that draws nowhere and records what a print job did. One Engine
 * object serves as both the paint engine and the print engine. It ignores every drawing call,
 * reports a letter page at 600 DPI, and counts pages, ends and aborts in Jobs. PrinterFaults can
 * make end or newPage fail, or leave the printer in its Error state.
 */
#include "EmulatedPrinter.h"

#include <QPaintEngine>
#include <QPrintEngine>

class EmulatedPrinter::Engine : public QPaintEngine, public QPrintEngine
{
public:
    explicit Engine(PrinterFaults faults) : QPaintEngine(AllFeatures), m_faults(faults) {}

    PrinterJobs Jobs;

    // Painting: every drawing call the printer wrapper makes reaches one of these.
    bool begin(QPaintDevice *) override
    {
        m_state = QPrinter::Active;
        // A job starts on its first page, so Pages counts from 1 and each accepted newPage adds
        // one.
        Jobs.Pages = 1;
        return true;
    }
    bool end() override
    {
        ++Jobs.Ended;
        // FailEnd makes end report failure. ErrorAtEnd lets end succeed but leaves the Error
        // state, so code that checks the printer state afterwards sees an error in either case.
        m_state = m_faults.FailEnd || m_faults.ErrorAtEnd ? QPrinter::Error : QPrinter::Idle;
        return !m_faults.FailEnd;
    }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawTextItem(const QPointF &, const QTextItem &) override {}
    Type type() const override { return User; }

    // Printing: a letter page at 600 dots per inch.
    void setProperty(PrintEnginePropertyKey, const QVariant &) override {}
    QVariant property(PrintEnginePropertyKey) const override { return QVariant(); }
    bool newPage() override
    {
        // A refused page leaves the page count unchanged.
        if (m_faults.RefuseNextPage)
            return false;
        ++Jobs.Pages;
        return true;
    }
    bool abort() override
    {
        ++Jobs.Aborted;
        m_state = QPrinter::Aborted;
        return true;
    }
    int metric(QPaintDevice::PaintDeviceMetric id) const override
    {
        switch (id) {
        case QPaintDevice::PdmWidth:
            // 8 by 10.5 inches at 600 dots per inch gives 4800 by 6300 dots.
            return 8 * 600;
        case QPaintDevice::PdmHeight:
            return 10 * 600 + 300;
        case QPaintDevice::PdmWidthMM:
            return 203;
        case QPaintDevice::PdmHeightMM:
            return 267;
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY:
            return 600;
        case QPaintDevice::PdmDepth:
            return 32;
        case QPaintDevice::PdmNumColors:
            return 1 << 24;
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
    QPrinter::PrinterState printerState() const override { return m_state; }

private:
    PrinterFaults m_faults;
    QPrinter::PrinterState m_state = QPrinter::Idle;
};

EmulatedPrinter::EmulatedPrinter(PrinterFaults faults)
    : QPrinter(QPrinter::HighResolution), m_engine(std::make_unique<Engine>(faults))
{
    // QPrinter does not own the engines it is given, so m_engine keeps the single Engine alive as
    // long as the printer.
    setEngines(m_engine.get(), m_engine.get());
}

// Defined here, where Engine is a complete type, so the unique_ptr can delete it.
EmulatedPrinter::~EmulatedPrinter() = default;

const PrinterJobs &EmulatedPrinter::Jobs() const
{
    return m_engine->Jobs;
}
