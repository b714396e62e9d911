#pragma once
// A printer of the system's, not a PDF file, as the program meets one: engines of its own
// that keep nothing of what is drawn, count the pages and the jobs ended and aborted, and can
// refuse the job's second page or fail at the job's end, as a spooler that lost its printer
// does (the job's end failing, or going through and leaving the printer in error).
#include <QPrinter>

#include <memory>

struct PrinterFaults {
    bool RefuseNextPage = false; // no page after the first
    bool FailEnd = false;        // the job's end fails and leaves the printer in error
    bool ErrorAtEnd = false;     // the job's end goes through, but leaves the printer in error
};
struct PrinterJobs {
    int Pages = 0; // begun, the first included
    int Ended = 0;
    int Aborted = 0;
};

class EmulatedPrinter : public QPrinter
{
public:
    explicit EmulatedPrinter(PrinterFaults faults = {});
    ~EmulatedPrinter() override;

    const PrinterJobs &Jobs() const;

private:
    class Engine;
    std::unique_ptr<Engine> m_engine;
};
