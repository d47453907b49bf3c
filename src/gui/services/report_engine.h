#pragma once
// The report engine: the seam the print commands print through. It is given
// a print job (report/print_job.h) and where to send it; HtmlReportEngine
// prints it (report/print_out.h) on the printer the printer set-up dialog
// configures, a test installs an engine that records the job instead. Every
// failure comes back as a description; nothing is shown by the engine.

#include "report/print_job.h"
#include "report/print_out.h"
#include "services/lazy_printer.h"

#include <QString>
#include <optional>

class QWidget;

namespace brumalo::services {

using ReportDestination = report::Destination;

class ReportEngine {
public:
    virtual ~ReportEngine() = default;
    // Prints `job` to `target` now; the failure's description, or nothing.
    virtual std::optional<QString> print(const report::PrintJob& job,
                                         const report::PrintTarget& target, QWidget* parent) = 0;
};

class HtmlReportEngine final : public ReportEngine {
public:
    // `printer`: the printer the printer set-up dialog configures.
    explicit HtmlReportEngine(LazyPrinter& printer) : m_printer(printer) {}

    std::optional<QString> print(const report::PrintJob& job, const report::PrintTarget& target,
                                 QWidget* parent) override {
        return report::printJob(job, target, m_printer.get(), parent);
    }

private:
    LazyPrinter& m_printer;
};

} // namespace brumalo::services
